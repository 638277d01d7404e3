// The interior report window in-process: the start through the mailbox with its log lines, the
// tabs and boxes it fills, DATACHANGED and DELETEFILE by path, the Polar Curves tab's handlers and
// the copy buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <filesystem>
#include <fstream>
#include <regex>

#include "DialogPlace.h"
#include "IndoorFixture.h"
#include "TestApp.h"
#include "UserInput.h"
#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "reportkit/ReportToolFrame.h"
#include "runtime/Convert.h"
#include "tools/interior/IndoorLog.h"
#include "tools/interior/frmIndoorReport.h"

using namespace IndoorReportMod;

namespace {

class IndoorWindow : public IndoorTest {
 protected:
  void SetUp() override {
    IndoorTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Roomlux", "Razida Vuziva", "CloseRemove,", 601,
                         "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."};
    ReportFrame::gLogLine = ToolFrame::gsbLogLine;
    ASSERT_TRUE(ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange"));
    ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
    ReportSupport::WorkingRecords.ReDim(0);
  }
  void TearDown() override {
    ReportFrame::gLogLine = nullptr;
    IndoorTest::TearDown();
  }
  static void offer(const PhotometricRecord& r) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 25, 1), 1);
  }
  static void post(frmIndoorReport& form, const std::string& command) {
    ToolFrame::gsbPostCommand("Roomlux", "7", command);
    form.tmrDataExchange_Timer();
  }
  // The log's entries without their seconds.
  static std::vector<std::string> logEntries() {
    std::ifstream in(ToolFrame::gfnLogPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    const std::regex seconds(" [0-9]*\\.?[0-9]+$");
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(out.empty() ? "<date>" : std::regex_replace(text.substr(at, end - at), seconds, ""));
    return out;
  }
  static PhotometricRecord file(const std::string& path) {
    PhotometricRecord r = lambertian();
    r.Filename = path;
    r.Keywords.ReDim(1);
    r.Keywords(1) = "[TEST] interior";
    return r;
  }
};

TEST_F(IndoorWindow, StartFillsTheTabsAndLogsItsSteps) {
  offer(file("/p/room.ies"));
  ToolFrame::gsbStartLog();
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  EXPECT_EQ(form.FailedLoads, 0);
  EXPECT_EQ(form.windowTitle(), "Razida Vuziva: room.ies");
  EXPECT_EQ(logEntries(), (std::vector<std::string>{"<date>", "Load event", "Set defaults", "Reg get settings",
                                                    "Get data:  0", "Populate datatype", "Send data to DLL",
                                                    "Calc Report", "Calc done", "Start complete (show)"}));
  for (int tab = 0; tab < 5; ++tab) EXPECT_TRUE(form.TabVisible(tab)) << tab;
  EXPECT_NE(form.rtbChars->Text().indexOf("Luminaire Lumens"), -1);
  EXPECT_NE(form.rtbLumData->Text().indexOf("90-Deg"), -1);
  EXPECT_NE(form.rtbCUTable->Text().indexOf("Effective Floor Cavity Reflectance 0.20"), -1);
  EXPECT_EQ(form.gCandelaCols, 18);
  EXPECT_EQ(form.GridRebuilds, 1);
  EXPECT_FALSE(form.labCdMultFactor->isVisible());
  EXPECT_EQ(form.txtHorAngle2[0]->text(), "180");
  EXPECT_GE(form.PolarRedraws, 1);

  // A path that differs in letter case only: DATACHANGED keeps the record, DELETEFILE closes.
  PhotometricRecord changed = file("/P/ROOM.IES");
  changed.LumensPerLamp = 5000;
  offer(changed);
  post(form, "DataChanged");
  EXPECT_EQ(logEntries().back(), "Request Photo data:  0");
  EXPECT_EQ(gfnWorkingRecord().Filename, "/p/room.ies");
  EXPECT_EQ(form.GridRebuilds, 1);
  post(form, "DeleteFile,/P/ROOM.IES ");
  EXPECT_TRUE(form.Unloaded());
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Roomlux,7");
}

// Esc presses Close wherever the focus is: on the tab bar after a click, in an angle box, on the
// candela grid. The window unloads and tells the host.
TEST_F(IndoorWindow, EscClosesTheWindowFromAnyControl) {
  struct Case {
    const char* where;
    std::function<void(frmIndoorReport&)> focus;
  };
  auto showTab = [](frmIndoorReport& f, int tab) {
    userinput::clickAt(f.sstIndoor->tabBar(), f.sstIndoor->tabBar()->tabRect(f.sstIndoor->indexOf(f.tabPages[size_t(tab)])).center());
  };
  const Case cases[] = {
      {"tab bar", [&](frmIndoorReport& f) { showTab(f, 0); }},
      {"angle box", [&](frmIndoorReport& f) {
         showTab(f, 4);
         userinput::clickAt(f.txtHorAngle[1]);
       }},
      {"candela grid", [&](frmIndoorReport& f) {
         showTab(f, 1);
         userinput::clickCell(f.TDBGrid1, 0, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    offer(file("/p/room.ies"));
    frmIndoorReport form;
    form.Form_Load();
    form.msbGetData();
    post(form, "start");
    ASSERT_TRUE(userinput::showActive(form));
    c.focus(form);
    QApplication::processEvents();
    ASSERT_TRUE(form.isAncestorOf(QApplication::focusWidget()));
    userinput::press(Qt::Key_Escape);
    EXPECT_TRUE(form.Unloaded());
    EXPECT_EQ(key("VeldraZV"), "CloseRemove,Roomlux,7");
  }
}

TEST_F(IndoorWindow, TheSameFileChangedRebuildsTheGridAndAReloadKeepsIt) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "Start");
  ASSERT_EQ(form.GridRebuilds, 1);
  form.LoadReport();  // the settings dialog's Ok
  EXPECT_EQ(form.GridRebuilds, 1);
  PhotometricRecord changed = file("/p/room.ies");
  changed.LumensPerLamp = 2 * changed.LumensPerLamp;
  changed.Multiplier = 0.92f;
  offer(changed);
  post(form, "DataChanged");
  EXPECT_EQ(form.GridRebuilds, 2);
  EXPECT_EQ(form.labCdMultFactor->text(), "Note: .92 Multiplier Applied To All Values");
  EXPECT_NE(form.rtbChars->Text().indexOf(QString::fromStdString(rt::CStr(changed.LumensPerLamp))), -1);
}

TEST_F(IndoorWindow, AnUnwritableLogIsSkipped) {
  std::filesystem::create_directories(ToolFrame::gfnLogPath());
  ToolFrame::gsbStartLog();
  ToolFrame::gsbLogLine("Start parse");
  EXPECT_TRUE(std::filesystem::is_directory(ToolFrame::gfnLogPath()));
  // A link in the log's place is removed, never written through.
  std::filesystem::remove(ToolFrame::gfnLogPath());
  const std::string target = home_ + "/elsewhere.txt";
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, ToolFrame::gfnLogPath());
  ToolFrame::gsbStartLog();
  ToolFrame::gsbLogLine("Start parse");
  std::ifstream in(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(ToolFrame::gfnLogPath()));
}

TEST_F(IndoorWindow, PolarTabHandlersStoreAndRedraw) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  // Before the first fill the handlers do nothing.
  form.txtHorAngle[1]->setText("45");
  EXPECT_EQ(IndoorReportSettings.Num("VertPlaneRange1Angle"), 0);
  post(form, "Start");
  const int redraws = form.PolarRedraws;
  form.txtHorAngle[1]->setText("200");
  EXPECT_EQ(form.txtHorAngle2[1]->text(), "20");
  EXPECT_EQ(IndoorReportSettings.Num("VertPlaneRange1Angle"), 200);
  EXPECT_EQ(form.PolarRedraws, redraws + 1);
  form.txtHorAngle[1]->setText("361");
  form.txtHorAngle[1]->setText("-1");
  EXPECT_EQ(IndoorReportSettings.Num("VertPlaneRange1Angle"), 200);
  EXPECT_EQ(form.txtHorAngle2[1]->text(), "20");
  EXPECT_EQ(form.PolarRedraws, redraws + 1);
  form.txtHorAngle[2]->setText("abc");
  EXPECT_EQ(form.txtHorAngle2[2]->text(), "180");
  form.txtHorAngle[1]->setText("360");
  EXPECT_EQ(form.txtHorAngle2[1]->text(), "180");
  form.chkVertAngles[2]->setChecked(true);
  EXPECT_TRUE(IndoorReportSettings.Bool("HorPlaneRange2"));
  form.optPlotExtentsStatic->click();
  EXPECT_TRUE(IndoorReportSettings.Bool("PlotExtentsStatic"));
  form.txtPlotExtents->setText("500");
  EXPECT_EQ(IndoorReportSettings.Num("PlotExtentsStaticValue"), 500);
  // Nothing of the tab is stored until Save Settings As Defaults.
  EXPECT_TRUE(platform::GetAllSettings("VeldraDesk", "Roomlux").empty());
  form.cmdSaveSettings_Click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "VertPlaneRange1Angle", ""), "360");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "PlotExtentsStaticValue", ""), "500");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "HorPlaneRange2", ""), "True");
}

TEST_F(IndoorWindow, SettingsOkAndCancelKeepTheTypeBNote) {
  PhotometricRecord b = web(steps(-90, 90, 10), steps(-90, 90, 10), [](double, double) { return 300.0; });
  b.PhotometricType = 2;
  b.Filename = "/p/flood.ies";
  offer(b);
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "Start");
  ASSERT_TRUE(userinput::showActive(form));
  const QString note = QStringLiteral("Note: Candela values converted from Type-B to Type-C");
  ASSERT_TRUE(form.rtbDesc->Text().contains(note));
  for (const char* button : {"cmdOk", "cmdCancel"}) {
    SCOPED_TRACE(button);
    userinput::clickInNextDialog(QString::fromLatin1(button));
    userinput::clickAt(form.cmdSettings);
    EXPECT_EQ(ReportSupport::gDialogCancelled, std::string(button) == "cmdOk" ? 0 : -1);
    EXPECT_TRUE(form.rtbDesc->Text().contains(note)) << "on the screen";
    EXPECT_EQ(ConvertedFromTypeB, -1) << "and for the printed report";
  }
}

TEST_F(IndoorWindow, CopyButtonsAndTheirNotice) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "Start");
  // An empty luminaire picture and banner: nothing is copied, and it is confirmed all the same.
  for (int button : {1, 4}) {
    platform::Clipboard::SetText(QStringLiteral("kept"));
    form.cmdCopy_Click(button);
    ASSERT_NE(form.Copied.labCopied, nullptr) << button;
    EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard") << button;
    EXPECT_EQ(platform::Clipboard::GetText(), QStringLiteral("kept"));
  }
  form.cmdCopy_Click(5);
  EXPECT_EQ(form.Copied.labCopied->text(), "Tab Delimited Text Copied To Clipboard");
  EXPECT_TRUE(platform::Clipboard::GetText().startsWith(" \t 0\t 22.5\t"));
  form.cmdCopy_Click(2);
  EXPECT_EQ(form.Copied.labCopied->text(), "Text Copied To Clipboard");
  EXPECT_TRUE(platform::Clipboard::GetRtf().contains("Characteristics"));
  form.cmdCopy_Click(9);
  EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard");

  IndoorReportSettings.SetBool("DisableCopyButtons", true);
  IndoorReportSettings.SetBool("InclPolar", false);
  form.LoadReport();
  for (QPushButton* b : form.cmdCopy) EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
  EXPECT_FALSE(form.TabVisible(4));
}

// The Polar Curves tab stands in its frame "Polar Curve Display". Its locked boxes (the rows
// through the maximum, the opposite angles, the maximum and its angles) show on the button face
// and take no typing; the boxes a user types into keep the box colour.
TEST_F(IndoorWindow, ThePolarTabsFrameAndItsLockedBoxes) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.sstIndoor->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(form.sstIndoor->indexOf(form.tabPages[4])).center());
  ASSERT_EQ(form.sstIndoor->currentWidget(), form.tabPages[4]);

  const auto frames = form.tabPages[4]->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0]->title(), "Polar Curve Display");
  EXPECT_TRUE(frames[0]->isVisible());
  for (QWidget* control : std::initializer_list<QWidget*>{form.picPhotoMore, form.txtMaxCd, form.cmdSaveSettings, form.chkHorAngles[0]})
    EXPECT_TRUE(frames[0]->isAncestorOf(control)) << control->objectName().toStdString();

  auto base = [](const QLineEdit* box) { return box->palette().color(QPalette::Base); };
  const QColor face = form.palette().color(QPalette::Button);
  for (QLineEdit* locked : {form.txtHorAngle[0], form.txtVertAngle[0], form.txtHorAngle2[0], form.txtHorAngle2[1],
                            form.txtHorAngle2[2], form.txtHorAngle2[3], form.txtMaxCd, form.txtMaxCdHorAngle,
                            form.txtMaxCdVertAngle}) {
    SCOPED_TRACE(locked->objectName().toStdString());
    EXPECT_EQ(base(locked), face);
    const QString before = locked->text();
    userinput::clickAt(locked);
    userinput::press(Qt::Key_End);
    userinput::typeKeys(QStringLiteral("9"));
    EXPECT_EQ(locked->text(), before);
  }
  for (QLineEdit* open : {form.txtHorAngle[1], form.txtVertAngle[3], form.txtPlotExtents}) {
    SCOPED_TRACE(open->objectName().toStdString());
    EXPECT_NE(base(open), face);
    userinput::clickAt(open);
    userinput::press(Qt::Key_End);
    userinput::typeKeys(QStringLiteral("9"));
    EXPECT_TRUE(open->text().endsWith('9'));
  }
}

// The Zonal Lumens tab's boxes at their design widths: the combined zones 4545 twips, the
// ten-degree zones 4035.
TEST_F(IndoorWindow, TheZonalLumenBoxesHaveTheirWidths) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.sstIndoor->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(form.sstIndoor->indexOf(form.tabPages[2])).center());
  ASSERT_TRUE(form.rtbZonalLum2->isVisible());
  EXPECT_EQ(form.rtbZonalLum1->width(), 303);  // 4545 / 15
  EXPECT_EQ(form.rtbZonalLum2->width(), 269);  // 4035 / 15
}

// The settings dialog is fixed and opens centred on the screen, not on the report window (here at
// the screen's corner).
TEST_F(IndoorWindow, TheSettingsDialogIsFixedAndCentredOnTheScreen) {
  offer(file("/p/room.ies"));
  frmIndoorReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  form.move(0, 0);
  ASSERT_TRUE(userinput::showActive(form));
  std::string wrong = "not seen";
  userinput::clickInNextDialog(QStringLiteral("cmdCancel"), [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Settings");
    wrong = NotFixedAndCentred(*dialog);
  });
  userinput::clickAt(form.cmdSettings);
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
}

}  // namespace
