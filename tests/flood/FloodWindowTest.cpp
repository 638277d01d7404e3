// The floodlight report window in-process: the start through the mailbox fills the five tabs, the
// axial and isocandela handlers store and redraw (or only note the change), Clear Values and
// Replot, the copy buttons' texts, and the close that posts ReturnClose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <fstream>

#include "FloodFixture.h"
#include "GridTextGaps.h"
#include "TestApp.h"
#include "UserInput.h"
#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "reportkit/ReportToolFrame.h"
#include "runtime/Convert.h"
#include "tools/flood/frmFloodReport.h"
#include "tests/ReportDigits.h"
#include "platform/RichText.h"

using namespace FloodReportMod;

namespace {

class FloodWindow : public FloodTest {
 protected:
  void SetUp() override {
    FloodTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Arealux", "Flood Report", "ReturnClose,", 801,
                         "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."};
    ASSERT_TRUE(ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange"));
    ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
    ReportSupport::WorkingRecords.ReDim(0);
  }
  static void offer(const PhotometricRecord& r) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 25, 1), 1);
  }
  static void post(frmFloodReport& form, const std::string& command) {
    ToolFrame::gsbPostCommand("Arealux", "7", command);
    form.tmrDataExchange_Timer();
  }
  static PhotometricRecord typeC() {
    PhotometricRecord r = web(1, steps(0, 360, 15), steps(0, 180, 5),
                              [](double h, double v) { return v < 90 ? 1000 * std::cos(v * 0.0174533) + h : 0.0; });
    r.Filename = "/p/flood.ies";
    r.Keywords.ReDim(1);
    r.Keywords(1) = "[TEST] flood";
    return r;
  }
};

TEST_F(FloodWindow, StartFillsTheTabsAndCloseReturns) {
  offer(typeC());
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  EXPECT_EQ(form.FailedLoads, 0);
  EXPECT_EQ(form.windowTitle(), "Flood Report: flood.ies");
  for (int tab = 0; tab < 5; ++tab) EXPECT_TRUE(form.TabVisible(tab)) << tab;
  EXPECT_NE(form.rtbDesc->Text().indexOf("[TEST] flood"), -1);
  EXPECT_NE(form.rtbDesc->Text().indexOf("Note: Candela values converted from Type-C to Type-B"), -1);
  EXPECT_NE(form.rtbChars->Text().indexOf("NEMA Type"), -1);
  EXPECT_NE(form.rtbAxialCd->Text().indexOf("Axial Candela"), -1);
  const PhotometricRecord& r = gfnWorkingRecord();
  EXPECT_EQ(r.PhotometricType, 2);
  EXPECT_EQ(form.gCandelaCols, r.NumHorAngles + 1);
  EXPECT_EQ(form.gLumenRows, 2 * r.NumVertAngles);
  EXPECT_EQ(form.labBeamEdge->text().toStdString(), gfnCandelaEdgeLines()[1]);
  EXPECT_EQ(form.labLumensTotal->text().toStdString(), gfnLumenLabels()[0]);
  EXPECT_TRUE(form.optPolar->isChecked());
  EXPECT_EQ(form.AxialRedraws, 1);
  EXPECT_EQ(form.IsoRedraws, 1);
  EXPECT_TRUE(form.labPlotChanged->isHidden());
  EXPECT_GT(IsoSegments.Count(), 0);
  // The iso boxes show the fractions as they are stored and leave them unchanged.
  EXPECT_EQ(form.txtIsoVal[2]->text(), "0.3");
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal3")), 0.3f);

  // The settings dialog's Ok builds the report again and keeps the note and the grid's columns.
  const int rebuilds = form.GridRebuilds;
  const std::string script = home_ + "/actions.script";
  std::ofstream(script) << "[frmFloodReportSettings] cmdOk\n";
  setenv("VELDRA_ACTION_SCRIPT", script.c_str(), 1);
  form.cmdSettings->click();
  unsetenv("VELDRA_ACTION_SCRIPT");
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "InclIsoCd", ""), "True");
  EXPECT_NE(form.rtbDesc->Text().indexOf("Note: Candela values converted from Type-C to Type-B"), -1);
  EXPECT_EQ(form.GridRebuilds, rebuilds);

  form.cmdClose->click();
  EXPECT_TRUE(form.Unloaded());
  EXPECT_EQ(key("VeldraZV"), "ReturnClose,Arealux,7");
}

// Esc presses Close wherever the focus is: on the tab bar after a click, in a text box, on the
// candela grid. The window unloads and tells the host.
TEST_F(FloodWindow, EscClosesTheWindowFromAnyControl) {
  struct Case {
    const char* where;
    std::function<void(frmFloodReport&)> focus;
  };
  const Case cases[] = {
      {"tab bar", [](frmFloodReport& f) { userinput::clickAt(f.sstIndoor->tabBar(), f.sstIndoor->tabBar()->tabRect(0).center()); }},
      {"iso value box", [](frmFloodReport& f) {
         userinput::clickAt(f.sstIndoor->tabBar(), f.sstIndoor->tabBar()->tabRect(f.sstIndoor->indexOf(f.tabPages[4])).center());
         userinput::clickAt(f.txtIsoVal[0]);
       }},
      {"candela grid", [](frmFloodReport& f) {
         userinput::clickAt(f.sstIndoor->tabBar(), f.sstIndoor->tabBar()->tabRect(f.sstIndoor->indexOf(f.tabPages[1])).center());
         userinput::clickCell(f.TDBGrid1, 0, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    offer(typeC());
    frmFloodReport form;
    form.Form_Load();
    form.msbGetData();
    post(form, "start");
    ASSERT_TRUE(userinput::showActive(form));
    c.focus(form);
    QApplication::processEvents();
    ASSERT_TRUE(form.isAncestorOf(QApplication::focusWidget()));
    userinput::press(Qt::Key_Escape);
    EXPECT_TRUE(form.Unloaded());
    EXPECT_EQ(key("VeldraZV"), "ReturnClose,Arealux,7");
  }
}

// A file with most of its light above the horizontal: the Summary gives the whole luminaire's
// lumens and maximum and says how much lies outside the hemisphere that the arrays show, also once
// the settings dialog has built the report again on the converted web. D |cos g| below and
// U |cos g| above give pi (D + U) lumens, pi U of them above, and the maximum U at the zenith.
TEST_F(FloodWindow, TheSummarySaysWhatLiesAboveTheHorizontal) {
  PhotometricRecord r = web(1, {0}, steps(0, 180, 1), [](double, double g) {
    return (g <= 90 ? 1000 : 3000) * std::fabs(std::cos(g * 3.14159265358979 / 180));
  }, 20000);
  r.Filename = "/p/updown.ies";
  offer(r);
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  const std::string script = home_ + "/actions.script";
  std::ofstream(script) << "[frmFloodReportSettings] cmdOk\n";
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    const QString desc = form.rtbDesc->Text(), chars = form.rtbChars->Text();
    EXPECT_NE(desc.indexOf("Note: 75.0 % of the luminaire lumens (9425 lm) lie above the horizontal."), -1) << desc.toStdString();
    EXPECT_NE(desc.indexOf("The maximum candela lies there too; the arrays and charts show the front hemisphere only."), -1);
    EXPECT_NE(chars.indexOf("Luminaire Lumens\t12566"), -1) << chars.toStdString();
    EXPECT_NE(chars.indexOf("Total Efficiency\t63 %"), -1);
    EXPECT_NE(chars.indexOf("Maximum Candela\t3000 (above the horizontal)"), -1);
    EXPECT_NE(chars.indexOf("Maximum Candela Angle\t0 H  180 V"), -1);
    // The tabs' 50 % and 10 % levels are those of the front hemisphere's largest candela, D = 1000
    // at the nadir.
    EXPECT_NE(desc.indexOf("Their 50 % and 10 % levels are those of its own largest candela, 1000 cd."), -1);
    EXPECT_EQ(form.labMaxCd->text(), "Front Hemisphere Maximum = 1000");
    EXPECT_EQ(form.labBeamEdge->text(), "Beam Edge = 500 Cd (50% of Max.)");
    EXPECT_EQ(form.labFieldEdge->text(), "Field Edge = 100 Cd (10% of Max.)");
    EXPECT_EQ(form.lab10PercentCd->text(), "(100 Cd)");
    EXPECT_EQ(form.lab50PercentCd->text(), "(500 Cd)");
    EXPECT_EQ(form.labMaxCdIso->text(), "Front Hemisphere Maximum = 1000");
    EXPECT_TRUE(form.labLumensTotal->text().startsWith("Total Luminaire Lumens (one side of beam, front hemisphere only) = "))
        << form.labLumensTotal->text().toStdString();
    setenv("VELDRA_ACTION_SCRIPT", script.c_str(), 1);
    form.cmdSettings->click();
    unsetenv("VELDRA_ACTION_SCRIPT");
  }
}

TEST_F(FloodWindow, AxialHandlersStoreAndRedrawIsocandelaOnlyNotes) {
  offer(typeC());
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "Start");
  const int axial = form.AxialRedraws;
  form.chkHorAxis->setChecked(false);
  EXPECT_FALSE(FloodReportSettings.Bool("HorTypeB"));
  form.optCartesian->setChecked(true);
  EXPECT_FALSE(FloodReportSettings.Bool("PolarTypeB"));
  form.txtPlotExtents->setText("2500");
  EXPECT_EQ(FloodReportSettings.Num("PlotExtentsStaticValue"), 2500);
  EXPECT_EQ(form.AxialRedraws, axial + 3);

  // The isocandela boxes store at once but only note the change until Replot.
  const int iso = form.IsoRedraws;
  const int segments = IsoSegments.Count();
  form.chk10PMaxCd->setChecked(false);
  EXPECT_FALSE(FloodReportSettings.Bool("10PMaxCd"));
  EXPECT_FALSE(form.labPlotChanged->isHidden());
  EXPECT_EQ(IsoSegments.Count(), segments);
  EXPECT_EQ(form.IsoRedraws, iso);
  form.chkIsoVal[0]->setChecked(true);
  form.txtIsoVal[0]->setText("0.25");
  EXPECT_TRUE(FloodReportSettings.Bool("IsoOn1"));
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal1")), 0.25f);
  form.cmdClearValues->click();
  EXPECT_FALSE(FloodReportSettings.Bool("IsoOn1"));
  EXPECT_EQ(FloodReportSettings.Num("IsoVal1"), 0);
  form.cmdReplot->click();
  EXPECT_TRUE(form.labPlotChanged->isHidden());
  EXPECT_EQ(form.IsoRedraws, iso + 1);
  // Only the 50 % line is left.
  ASSERT_GT(IsoSegments.Count(), 0);
  for (int i = 1; i <= IsoSegments.Count(); ++i) EXPECT_EQ(IsoSegments(i).Colour, FloodReportSettings.Color("50PMaxCdColor"));

  // The axial save writes group 2 only; the isocandela save group 3 only.
  form.cmdSaveSettings->click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "HorTypeB", ""), "False");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "10PMaxCd", ""), "");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "InclSummary", ""), "");
  form.cmdSaveIsoSettings->click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "10PMaxCd", ""), "False");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Arealux", "InclSummary", ""), "");
}

TEST_F(FloodWindow, CopyButtonsPutTheirTexts) {
  offer(typeC());
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "Start");
  form.cmdCopy[5]->click();
  EXPECT_EQ(platform::Clipboard::GetText().toStdString(), gfnCandelaCopyText());
  EXPECT_EQ(form.Copied.labCopied->text(), "Tab Delimited Text Copied To Clipboard");
  form.cmdCopy[3]->click();
  EXPECT_EQ(platform::Clipboard::GetText().toStdString(), gfnLumenCopyText());
  form.cmdCopy[1]->click();  // no luminaire picture: nothing copied, confirmed all the same
  EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard");
  form.cmdCopy[8]->click();
  EXPECT_EQ(form.Copied.labCopied->text(), "Text Copied To Clipboard");
  EXPECT_NE(platform::Clipboard::GetText().indexOf("Axial Candela"), -1);

  FloodReportSettings.SetBool("DisableCopyButtons", true);
  form.LoadReport();
  for (QPushButton* b : form.cmdCopy) EXPECT_TRUE(b->isHidden());
}

// The warning ends the calculation: it comes before the tabs show the report, which then shows
// as usual.
TEST_F(FloodWindow, AnIndirectWebWarnsBeforeTheTabsShowTheReport) {
  PhotometricRecord r = web(2, steps(0, 90, 10), {90, 120, 150, 180}, [](double, double) { return 100.0; });
  r.Filename = "/p/up.ies";
  offer(r);
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  QString characteristicsWhenWarned = QStringLiteral("no warning");
  rt::SetMsgBoxHook([&](const std::string& prompt, int style, const std::string& title) {
    shown_.push_back({prompt, style, title});
    characteristicsWhenWarned = form.rtbChars->Text();
    return int(rt::vbOK);
  });
  post(form, "Start");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Flood Report");
  EXPECT_EQ(shown_[0].prompt,
            "The selected luminaire has a totally indirect distribution. This type of distribution will yield "
            "'undesirable' flood report results (i.e. - 0% efficiency). It is strongly suggested that you select a "
            "different luminaire (or different report type for this luminaire).");
  EXPECT_EQ(shown_[0].style, rt::vbExclamation | rt::vbSystemModal);
  EXPECT_EQ(characteristicsWhenWarned.indexOf("NEMA Type"), -1) << "the Summary was filled first";
  EXPECT_NE(form.rtbChars->Text().indexOf("NEMA Type"), -1);
}

// The Candela Array, Lumen Array and Axial Display tabs each stand in their frame, which holds
// every control of the tab.
TEST_F(FloodWindow, TheTabsStandInTheirFrames) {
  struct Case {
    int tab;
    const char* caption;
    std::function<QWidget*(frmFloodReport&)> held;
  };
  const Case cases[] = {
      {1, "Candela Array", [](frmFloodReport& f) -> QWidget* { return f.TDBGrid1; }},
      {2, "Lumen Array", [](frmFloodReport& f) -> QWidget* { return f.TDBGrid2; }},
      {3, "Axial Candela Display", [](frmFloodReport& f) -> QWidget* { return f.picPhotoMore; }},
  };
  offer(typeC());
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.sstIndoor->tabBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    userinput::clickAt(tabs, tabs->tabRect(form.sstIndoor->indexOf(form.tabPages[size_t(c.tab)])).center());
    ASSERT_EQ(form.sstIndoor->currentWidget(), form.tabPages[size_t(c.tab)]);
    const auto frames = form.tabPages[size_t(c.tab)]->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]->title(), c.caption);
    EXPECT_TRUE(frames[0]->isVisible());
    EXPECT_TRUE(frames[0]->isAncestorOf(c.held(form)));
    EXPECT_EQ(form.tabPages[size_t(c.tab)]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
  }
}

// The lumen grid's columns: the zones' values as wide as the vertical angles' column, the columns
// between them (captioned with the bounding angles) two thirds of it; every text whole.
TEST_F(FloodWindow, TheLumenGridsAngleColumnsAreTwoThirdsOfTheFirst) {
  offer(typeC());
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.sstIndoor->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(form.sstIndoor->indexOf(form.tabPages[2])).center());
  ASSERT_TRUE(form.TDBGrid2->isVisible());
  ASSERT_GT(form.gLumenCols, 3);
  const int first = form.TDBGrid2->columnWidth(0);
  for (int c = 1; c < form.gLumenCols; ++c)
    EXPECT_EQ(form.TDBGrid2->columnWidth(c), c % 2 == 1 ? first * 2 / 3 : first) << c;
  EXPECT_EQ(GapsBetweenCellTexts(*form.TDBGrid2, 1).cut, 0);
}

// A maximum in the millions shows whole in its box, and the shown report figures keep a single's
// digits (the candela scaled by a single multiplier, the lamp lumens).
TEST_F(FloodWindow, TheMaximumShowsWholeAndFiguresKeepASinglesDigits) {
  PhotometricRecord r = web(1, steps(0, 360, 15), steps(0, 180, 5), [](double h, double v) {
    return v < 90 ? (2170232.5 - 100 * v - h) * double(0.9137f) / 0.9137 : 0.0;
  });
  r.Filename = "/p/big.ies";
  r.NumLamps = 3;
  r.LumensPerLamp = 3051.9f;
  offer(r);
  frmFloodReport form;
  form.Form_Load();
  form.msbGetData();
  post(form, "start");
  form.show();
  QApplication::processEvents();
  const QString shown = form.txtMaxCd->text();
  // A single's seven digits ("2170233"): its leading digits in view.
  EXPECT_TRUE(shown.startsWith(QStringLiteral("217023"))) << shown.toStdString();
  EXPECT_EQ(LongNumbers(shown), "");
  EXPECT_GE(form.txtMaxCd->contentsRect().width(), form.txtMaxCd->fontMetrics().horizontalAdvance(shown));
  for (platform::RichTextBox* box : form.findChildren<platform::RichTextBox*>())
    EXPECT_EQ(LongNumbers(box->Text()), "") << box->objectName().toStdString();
  for (QLabel* label : form.findChildren<QLabel*>())
    EXPECT_EQ(LongNumbers(label->text()), "") << label->objectName().toStdString();
  // The axial table's four columns, the vertical candela last, within its box.
  EXPECT_EQ(form.rtbAxialCd->horizontalScrollBar()->maximum(), 0)
      << form.rtbAxialCd->document()->idealWidth() << " wide in " << form.rtbAxialCd->viewport()->width();
}

// The Candela Array tab of a bright floodlight, seven-digit values with the "* " of the values
// above a tenth of the maximum, at the window's start size in this desktop's font and in one of
// twice its size: the grid draws every text whole, and those of neighbouring cells a blank's width
// apart at the least.
TEST_F(FloodWindow, CandelaGridKeepsABlankBetweenNeighbouringValues) {
  const QFont desktop = QApplication::font();
  struct Restore { QFont font; ~Restore() { QApplication::setFont(font); } } restore{desktop};
  for (double enlarged : {1.0, 2.0}) {
    SCOPED_TRACE(enlarged);
    QFont font = desktop;
    font.setPointSizeF(desktop.pointSizeF() * enlarged);
    QApplication::setFont(font);
    offer(web(2, steps(-90, 90, 5), steps(-90, 90, 5), [](double h, double v) { return 1234567.8 - 10 * std::fabs(v) - std::fabs(h); }));
    frmFloodReport form;
    form.Form_Load();
    form.msbGetData();
    post(form, "start");
    ASSERT_TRUE(userinput::showActive(form));
    userinput::clickAt(form.sstIndoor->tabBar(), form.sstIndoor->tabBar()->tabRect(form.sstIndoor->indexOf(form.tabPages[1])).center());
    ASSERT_TRUE(form.TDBGrid1->isVisible());
    const QString value = form.TDBGrid1Model->data(form.TDBGrid1Model->index(10, 2), Qt::DisplayRole).toString();
    ASSERT_TRUE(value.startsWith("* 123")) << value.toStdString();
    const CellTextGaps gaps = GapsBetweenCellTexts(*form.TDBGrid1, 1);
    EXPECT_EQ(gaps.cut, 0);
    ASSERT_NE(gaps.narrowest, INT_MAX);
    EXPECT_GE(gaps.narrowest, form.TDBGrid1->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    form.cmdClose->click();
  }
}

}  // namespace
