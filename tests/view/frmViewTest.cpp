// The viewer's window in process: the host commands, the self-close, the keyword view, the
// candela tab and the View Settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

#include "TestApp.h"
#include "UserInput.h"
#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "platform/Processes.h"
#include "platform/RichText.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Clock.h"
#include "tests/FileNames.h"
#include "tests/EventWait.h"
#include "tests/TabsFit.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/view/dlgSettings.h"
#include "tools/view/frmView.h"

namespace {

class ViewWindowTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    TView::ScratchRecords.ReDim(0);
    TView::ReceivedRecords.ReDim(0);
    TView::DataLoaded = false;
    TView::Run.HostWindow = 0;
    TView::Run.EmbedFlag = false;
    TView::Run.HostCommandKey = "VeldraZV";
    TView::Run.InstanceKey = "7";
    ToolFrame::FilesToRead = 1;
    TView::gsbLoadViewSettings();
  }
  void TearDown() override {
    ReportSupport::SetColorDialog({});
    ExchangeTest::TearDown();
  }
  // Writes records into the exchange section, as the host does.
  static void hostSends(std::vector<PhotometricRecord> records) {
    VeldraMain::ScratchRecords.ReDim(int(records.size()));
    for (int i = 1; i <= int(records.size()); ++i) VeldraMain::ScratchRecords(i) = records[i - 1];
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, int(records.size()), 1), int(records.size()));
  }
  // A form after its first fetch of record and "START".
  void startOn(frmView& form, const PhotometricRecord& record) {
    hostSends({record});
    form.Form_Load();
    ASSERT_TRUE(form.msbGetData());
    command(form, "Start");
  }
  static void command(frmView& form, const std::string& text) {
    form.lastCommand = text;
    form.msbCmd();
  }
  // Closes without the close notice, which waits 3 s for a host that is not there.
  static void quietClose(frmView& form) {
    TView::Run.HostCommandKey.clear();
    form.close();
  }
  static std::string log(const frmView& form) { return form.txtCmds->toPlainText().toStdString(); }
  static std::string cell(frmView& form, int row, int column) {
    return form.gridModel->data(form.gridModel->index(row, column), Qt::DisplayRole).toString().toStdString();
  }
};

PhotometricRecord record(const std::string& path, double scale = 1) {
  PhotometricRecord r = makeRecord(path, 2, 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) r.Candela(i, j) = scale * (100 * i + j);
  r.Keywords.ReDim(1);
  r.Keywords(1) = "IESNA:LM-63-2002";
  return r;
}

TEST_F(ViewWindowTest, StartShowsTheScaledRecordOnEveryTab) {
  PhotometricRecord r = record("/data/a.ies");
  r.Multiplier = 2;
  frmView form;
  startOn(form, r);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Glimpser a.ies");
  EXPECT_EQ(form.tabCore->currentIndex(), 3);
  // Twice the file's values, the multiplier kept.
  EXPECT_EQ(cell(form, 0, 1), "202");
  EXPECT_EQ(form.labMult->text(), "Multiplier=2");
  EXPECT_EQ(TView::ReceivedRecords(1).Candela(1, 1), 101);
  EXPECT_EQ(form.txtFiles->toPlainText(), "/data/a.ies\n");
  quietClose(form);
}

// Six start fields whose fifth (the host's file count) is no 16-bit whole number end the start-up
// with its message before any window is made.
TEST_F(ViewWindowTest, AFifthStartFieldThatIsNoWholeNumberEndsTheStartUp) {
  const struct {
    const char* field5;
    const char* message;
  } cases[] = {
      {"x", "died in startup. reason: #13 Msg: Type mismatch Glimpser"},
      {"", "died in startup. reason: #13 Msg: Type mismatch Glimpser"},
      {"40000", "died in startup. reason: #6 Msg: Overflow Glimpser"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field5);
    shown_.clear();
    std::string line = std::string("4242,0,VeldraZV,7,") + c.field5 + ",Data Exchange";
    char program[] = "Glimpser";
    char* argv[] = {program, line.data(), nullptr};
    EXPECT_EQ(TView::Main(2, argv), 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt, c.message);
    EXPECT_EQ(shown_[0].style, rt::vbOKOnly);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<frmView*>(w), nullptr);
  }
}

// The status bar lies along the window's bottom edge, the whole width, at the start size and
// after a host's MOVEWIN; nothing is written to it.
TEST_F(ViewWindowTest, TheStatusBarRunsAlongTheBottomEdge) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  ASSERT_TRUE(form.isVisible());
  for (const char* move : {"", "MoveWin,10,20,700,520"}) {
    SCOPED_TRACE(move);
    if (*move) command(form, move);
    QApplication::processEvents();
    ASSERT_TRUE(form.sstBar->isVisible());
    EXPECT_EQ(form.sstBar->geometry(), QRect(0, form.height() - form.sstBar->height(), form.width(),
                                             form.sstBar->height()));
    EXPECT_GT(form.sstBar->height(), 0);
    EXPECT_EQ(form.sstBar->currentMessage(), "");
    // Nothing of the window lies under it.
    EXPECT_LE(form.tabCore->mapTo(&form, QPoint(0, form.tabCore->height())).y(), form.sstBar->y());
    EXPECT_LE(form.cmdCopy->mapTo(&form, QPoint(0, form.cmdCopy->height())).y(), form.sstBar->y());
  }
  quietClose(form);
}

TEST_F(ViewWindowTest, MoveWinSizesByTheStartOrTheRememberedSize) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  form.startWidthTwips = 7500;
  form.startHeightTwips = 4500;
  form.rememberedWidthTwips = 9000;
  form.rememberedHeightTwips = 6000;
  command(form, "MoveWin,10,20,0,300");
  EXPECT_EQ(form.size(), QSize(500, 300));
  command(form, "MoveWin,10,20,-1,-1");
  EXPECT_EQ(form.size(), QSize(600, 400));
  command(form, "MoveWin,10,20,640,480");
  EXPECT_EQ(form.size(), QSize(640, 480));
  command(form, "MoveWin,50,60");
  EXPECT_EQ(form.size(), QSize(640, 480));
  quietClose(form);
}

TEST_F(ViewWindowTest, DataChangedUsesOnlyTheSamePathAndKeepsTheRecordOnAFailedRead) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  EXPECT_EQ(cell(form, 0, 1), "101");

  hostSends({record("/DATA/A.IES", 3)});  // other letter case: not this file
  command(form, "DataChanged");
  EXPECT_NE(log(form).find("Data received but not used"), std::string::npos);
  EXPECT_EQ(cell(form, 0, 1), "101");

  ToolFrame::gsbClearRecords();
  command(form, "DataChanged");
  EXPECT_NE(log(form).find("No data or error -1"), std::string::npos);
  ASSERT_EQ(TView::ScratchRecords.Count(), 1);
  EXPECT_EQ(cell(form, 0, 1), "101") << "a failed re-read leaves the shown record";

  hostSends({record("/data/a.ies", 3)});
  command(form, "DataChanged");
  EXPECT_NE(log(form).find("Updated data received and used"), std::string::npos);
  EXPECT_EQ(cell(form, 0, 1), "303");
  EXPECT_EQ(TView::ReceivedRecords(1).Candela(1, 1), 101) << "the received records stay as first received";
  quietClose(form);
}

TEST_F(ViewWindowTest, OtherWordsOnlyReachTheLog) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  command(form, "Unsaved");
  command(form, "LoadedCount,3");
  EXPECT_FALSE(form.closed());
  EXPECT_NE(log(form).find("Unsaved"), std::string::npos);
  EXPECT_NE(log(form).find("LoadedCount,3"), std::string::npos);
  quietClose(form);
}

TEST_F(ViewWindowTest, DeleteFileClosesOnTheShownPathWhateverItsCaseAndBlanks) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  command(form, "DeleteFile,/data/b.ies");
  EXPECT_FALSE(form.closed());
  EXPECT_TRUE(form.rtbKeywords->Text().endsWith("got delfile for /data/b.ies"));
  command(form, "DeleteFile, /DATA/A.ies ");
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Glimpser,7");
}

TEST_F(ViewWindowTest, WithoutStartTheToolClosesItselfAndPostsOneNotice) {
  hostSends({record("/data/a.ies")});
  frmView form;
  form.Form_Load();
  ASSERT_TRUE(form.msbGetData());
  EXPECT_FALSE(form.isVisible());
  form.tmrSuicide.setInterval(20);
  form.tmrSuicide.start();
  // The host's side: takes every notice posted to its mailbox.
  std::vector<std::string> notices;
  QTimer host;
  QObject::connect(&host, &QTimer::timeout, [&] {
    const std::string taken = ToolFrame::gfnTakeCommand("VeldraZV", "");
    if (!taken.empty()) notices.push_back(taken);
  });
  host.start(10);
  const double end = rt::MonotonicSeconds() + 10;
  while (!form.closed() && rt::MonotonicSeconds() < end) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(form.closed());
  form.close();  // a second close posts nothing
  QApplication::processEvents();
  host.stop();
  EXPECT_EQ(notices, std::vector<std::string>{"CloseRemove,Glimpser,7"});
  EXPECT_FALSE(platform::GetSetting("VeldraDesk", "Glimpser", "CurFormWidth").empty());
}

// The host's process ends before "START": the poll hears "Close" and the viewer closes with its
// notice, as its self-close does; while the host runs it waits.
TEST_F(ViewWindowTest, TheEndOfItsHostClosesTheToolWithOneNotice) {
  namespace P = platform::Processes;
  const auto host = P::Start("/bin/sleep", {"30"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostSends({record("/data/a.ies")});
  frmView form;
  form.Form_Load();
  ASSERT_TRUE(form.msbGetData());
  ToolFrame::WatchedHost = {host.pid, P::StartTime(host.pid), TView::Run.InstanceKey};
  std::vector<std::string> notices;
  QTimer hostSide;
  QObject::connect(&hostSide, &QTimer::timeout, [&] {
    const std::string taken = ToolFrame::gfnTakeCommand("VeldraZV", "");
    if (!taken.empty()) notices.push_back(taken);
  });
  hostSide.start(10);
  auto runFor = [&](double seconds) {
    const double end = rt::MonotonicSeconds() + seconds;
    while (!form.closed() && rt::MonotonicSeconds() < end) QApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  runFor(0.35);  // three polls
  EXPECT_FALSE(form.closed());
  ASSERT_TRUE(P::Terminate(host.pid));
  runFor(10);
  ASSERT_TRUE(form.closed());
  QApplication::processEvents();
  hostSide.stop();
  EXPECT_EQ(notices, std::vector<std::string>{"CloseRemove,Glimpser,7"});
  EXPECT_EQ(form.txtCmds->toPlainText().trimmed(), "Close");  // as if the host had posted it
}

TEST_F(ViewWindowTest, AnEmptySectionEndsTheFirstFetchWithItsMessage) {
  frmView form;
  form.Form_Load();
  EXPECT_FALSE(form.msbGetData());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "No photometric was found in the calling application. Please try again.");
  EXPECT_EQ(shown_[0].title, "View Tool");
  EXPECT_TRUE(form.closed());
}

// The colour and weight of the character at a position of the keyword box's text.
struct TextRun {
  long color;
  bool bold;
};
TextRun runAt(platform::RichTextBox& box, const QString& text) {
  const int at = box.toPlainText().indexOf(text);
  EXPECT_GE(at, 0) << text.toStdString();
  QTextCursor c(box.document());
  c.setPosition(at + 1);
  const QTextCharFormat f = c.charFormat();
  return {platform::RGBFromColor(f.foreground().color()), f.fontWeight() >= QFont::Bold};
}

TEST_F(ViewWindowTest, KeywordLinesColouredByClassAsPlainText) {
  PhotometricRecord r = record("/data/<b>k.ies");
  const char* lines[] = {"IESNA:LM-63-2002", "[_MYKEY] x", "[Test] lab", "TILT=NONE", "[DATE] 1999", "[LAMP] <i>a</i>"};
  r.Keywords.ReDim(6);
  for (int i = 1; i <= 6; ++i) r.Keywords(i) = lines[i - 1];
  frmView form;
  startOn(form, r);
  platform::RichTextBox& box = *form.rtbKeywords;
  // The path first, then the format line; markup in the file stays text.
  EXPECT_TRUE(box.toPlainText().startsWith("/data/<b>k.ies\nIESNA:LM-63-2002"));
  EXPECT_TRUE(box.toPlainText().contains("[LAMP] <i>a</i>"));
  const TextRun format = runAt(box, "IESNA");
  EXPECT_TRUE(format.bold);
  const TextRun user = runAt(box, "[_MYKEY]");
  EXPECT_EQ(user.color, platform::RGB(0, 0, 255));
  EXPECT_TRUE(user.bold);
  const TextRun rest = runAt(box, " x");
  EXPECT_EQ(rest.color, 0);
  EXPECT_FALSE(rest.bold);
  const TextRun invalid = runAt(box, "[Test]");
  EXPECT_EQ(invalid.color, platform::RGB(255, 0, 0));
  EXPECT_TRUE(invalid.bold);
  const TextRun tilt = runAt(box, "TILT=NONE");
  EXPECT_EQ(tilt.color, platform::RGB(255, 0, 0));
  EXPECT_FALSE(tilt.bold);
  const TextRun date = runAt(box, "[DATE]");
  EXPECT_EQ(date.color, platform::RGB(136, 136, 136));
  EXPECT_TRUE(date.bold);
  EXPECT_EQ(form.rtbDesc->toPlainText(), "Colors: IESNA defined User defined Deprecated Invalid");
  quietClose(form);
}

// A keyword line in UTF-8 reads as UTF-8 and one in the code page by the code page, the keyword
// still bold in its colour; the title line shows the file's name as written.
TEST_F(ViewWindowTest, KeywordLinesReadByTheirOwnEncoding) {
  PhotometricRecord r = record("/data/B\xC3\xBCro caf\xE9.ies");
  const char* lines[] = {"IESNA:LM-63-2002", "[MORE] \xE2\x80\x9C" "B\xC3\xBCro\xE2\x80\x9D", "[MANUFAC] M\xFCller \x93x\x94"};
  r.Keywords.ReDim(3);
  for (int i = 1; i <= 3; ++i) r.Keywords(i) = lines[i - 1];
  frmView form;
  startOn(form, r);
  platform::RichTextBox& box = *form.rtbKeywords;
  EXPECT_EQ(WithoutByteMarks(box.toPlainText()),
            QString::fromUtf16(u"/data/B\u00FCro caf\u00E9.ies\nIESNA:LM-63-2002\n[MORE] \u201CB\u00FCro\u201D\n"
                               u"[MANUFAC] M\u00FCller \u201Cx\u201D"));
  EXPECT_TRUE(runAt(box, "[MORE]").bold);
  EXPECT_FALSE(runAt(box, QString::fromUtf16(u" \u201CB\u00FCro")).bold);
  EXPECT_TRUE(runAt(box, "[MANUFAC]").bold);
  quietClose(form);
}

TEST_F(ViewWindowTest, CopyOfTheCandelaTabAndHelpTopicsFollowTheTab) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  for (int tab = 0; tab <= 3; ++tab) {
    form.tabCore->setCurrentIndex(tab);
    EXPECT_EQ(form.HelpTopic(), 302 + tab);
  }
  form.tabCore->setCurrentIndex(1);
  form.cmdCopy_Click();
  EXPECT_EQ(platform::Clipboard::GetText(), "101, 102, 103,\r\n201, 202, 203,");
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "Comma delimited Candela values have been copied to the clipboard.");
  quietClose(form);
}

// The candela columns are fitted when the Candela tab is opened, and again on new data while it
// is open: every value shows whole.
TEST_F(ViewWindowTest, CandelaColumnsFitTheWidestValueWhenTheTabIsSeen) {
  frmView form;
  startOn(form, record("/data/a.ies", 1e11));
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.tabCore->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(1).center());
  ASSERT_EQ(form.tabCore->currentIndex(), 1);
  platform::GridView* grid = form.TDBGrid1;
  auto expectWhole = [&](const char* when) {
    std::size_t characters = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 1; c <= 2; ++c) characters = std::max(characters, cell(form, r, c).size());
    const int widest = grid->WidthForCharacters(int(characters));
    ASSERT_GT(widest, grid->horizontalHeader()->defaultSectionSize()) << "wider than an unfitted column";
    for (int c = 1; c <= 2; ++c) EXPECT_GE(grid->columnWidth(c), widest) << when << ", column " << c;
  };
  expectWhole("on the tab's click");
  hostSends({record("/data/a.ies", 1e12)});
  command(form, "DataChanged");
  ASSERT_EQ(cell(form, 0, 1), "101000000000000");
  expectWhole("on new data");
  quietClose(form);
}

TEST_F(ViewWindowTest, SettingsDialogCancelRestoresAndOkKeepsAnAngleThatIsNoNumber) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  TView::gsbSaveViewSettings();
  {
    dlgSettings dialog(form);
    dialog.sliOrient->setValue(9);
    EXPECT_EQ(TView::TumbleOrient, 9) << "a slider acts at once";
    ReportSupport::SetColorDialog([](QWidget*, long, long& chosen) {
      chosen = 8388736;  // the colour of horizontal cone 0
      return true;
    });
    dialog.Text1_Click();
    EXPECT_EQ(TView::BackColor, 8388736);
    EXPECT_EQ(dlgSettings::BoxColor(dialog.txtHorzColor[0]), 0) << "a curve in the background's colour turns black";
    dialog.CancelButton_Click();
  }
  EXPECT_EQ(TView::TumbleOrient, 2);
  EXPECT_EQ(TView::BackColor, 0);
  {
    dlgSettings dialog(form);
    dialog.txtVert[1]->setText("abc");
    dialog.txtVert[2]->setText("33.5");
    dialog.chkVert[2]->setChecked(true);
    dialog.OKButton_Click();
  }
  EXPECT_EQ(TView::VertPlaneChoices[1].Angle, 90);
  EXPECT_EQ(TView::VertPlaneChoices[2].Angle, 33.5f);
  EXPECT_EQ(TView::VertPlaneChoices[2].Checked, 1);
  EXPECT_EQ(form.txtVertFar[2]->text(), "213.5");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Glimpser", "vertAngle2"), "33.5");
  quietClose(form);
}

// The View Settings dialog that the Settings button opens: fixed at its size, centred on the
// screen (not over the main window, which stands at the screen's corner), and the boxes that take
// no typing, with the rows of the maximum, on the button face.
TEST_F(ViewWindowTest, TheSettingsDialogIsFixedCentredOnTheScreenWithItsMaximumRowsOnTheButtonFace) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  form.move(0, 0);
  ASSERT_TRUE(userinput::showActive(form));
  bool seen = false;
  userinput::clickInNextDialog(QStringLiteral("Cancel"), [&](QWidget* w) {
    auto* dialog = qobject_cast<dlgSettings*>(w);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a dialog of a fixed size";
    EXPECT_EQ(dialog->size(), dialog->minimumSize());
    const QRect screen = dialog->screen()->availableGeometry();
    const QRect shown = dialog->frameGeometry();
    EXPECT_TRUE(screen.contains(shown));
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 2);
    auto base = [](const QLineEdit* box) { return box->palette().color(QPalette::Base); };
    const QColor face = dialog->palette().color(QPalette::Button);
    ASSERT_NE(base(dialog->txtVert[0]), face) << "the typed rows keep the box colour";
    EXPECT_EQ(base(dialog->txtVert[3]), face);
    EXPECT_TRUE(dialog->txtVert[3]->isReadOnly());
    EXPECT_EQ(base(dialog->txtHorz[3]), face);
    EXPECT_FALSE(dialog->txtHorz[3]->isReadOnly());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(base(dialog->txtVertFar[i]), face) << i;
  });
  userinput::clickAt(form.butSetting);
  EXPECT_TRUE(seen);
  quietClose(form);
}

TEST_F(ViewWindowTest, ADoubleClickOnAnAngleBoxSetsItsColourAndTheMaximumRowsAreLabelled) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.tabCore->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  ASSERT_EQ(form.tabCore->currentIndex(), 2) << "the 2-D tab";
  ASSERT_TRUE(form.frame2D->isVisible());
  EXPECT_EQ(form.chkVert[3]->text(), QStringLiteral("Max."));
  EXPECT_EQ(form.chkHorz[3]->text(), QStringLiteral("Max."));
  long offered = -1;
  long answer = 255;
  ReportSupport::SetColorDialog([&](QWidget*, long initial, long& chosen) {
    offered = initial;
    chosen = answer;
    return answer >= 0;
  });
  struct Case {
    QLineEdit* box;
    long* colour;
    const char* setting;
    QLineEdit* twin;
  } cases[] = {
      {form.txtVert[1], &TView::VertPlaneChoices[1].Color, "vertColor1", form.txtVertFar[1]},
      {form.txtVertFar[2], &TView::VertPlaneChoices[2].Color, "vertColor2", form.txtVert[2]},
      {form.txtVert[3], &TView::VertPlaneChoices[3].Color, "vertColor3", nullptr},
      {form.txtHorz[0], &TView::HorzConeChoices[0].Color, "horzColor0", nullptr},
      {form.txtHorz[3], &TView::HorzConeChoices[3].Color, "horzColor3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const long before = *c.colour;
    answer = before == 255 ? 65280 : 255;
    userinput::doubleClickAt(c.box);
    EXPECT_EQ(offered, before) << "the dialog starts at the entry's colour";
    EXPECT_EQ(*c.colour, answer);
    EXPECT_EQ(c.box->palette().color(QPalette::Text), platform::ColorFromRGB(answer));
    if (c.twin) {
      EXPECT_EQ(c.twin->palette().color(QPalette::Text), platform::ColorFromRGB(answer));
    }
    EXPECT_EQ(platform::GetSetting("VeldraDesk", "Glimpser", c.setting), std::to_string(answer));
  }
  // A cancel keeps the colour.
  const long kept = TView::HorzConeChoices[1].Color;
  answer = -1;
  userinput::doubleClickAt(form.txtHorz[1]);
  EXPECT_EQ(TView::HorzConeChoices[1].Color, kept);
  quietClose(form);
}

}  // namespace

namespace {

class ViewUserPathTest : public ViewWindowTest {};

// A click selects the whole angle, a second click too (it lands inside the selection), so that
// what the user types next replaces the angle.
TEST_F(ViewUserPathTest, AClickOnAnAngleBoxSelectsItsWholeText) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  ASSERT_TRUE(userinput::showActive(form));
  QTabBar* tabs = form.tabCore->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  ASSERT_TRUE(form.frame2D->isVisible());
  for (QLineEdit* box : {form.txtVert[0], form.txtVert[1], form.txtVert[2], form.txtVert[3], form.txtHorz[0],
                         form.txtHorz[1], form.txtHorz[2], form.txtHorz[3]}) {
    SCOPED_TRACE(box->text().toStdString());
    ASSERT_FALSE(box->text().isEmpty());
    for (int click = 1; click <= 2; ++click) {
      // Near the right edge, where a caret would land at the end and select nothing.
      userinput::clickAt(box, QPoint(box->width() - 4, box->height() / 2));
      EXPECT_TRUE(box->hasFocus());
      EXPECT_EQ(box->selectedText(), box->text()) << "click " << click;
    }
  }
  userinput::clickAt(form.txtVert[1], QPoint(form.txtVert[1]->width() - 4, form.txtVert[1]->height() / 2));
  userinput::typeKeys(QStringLiteral("45"));
  EXPECT_EQ(form.txtVert[1]->text(), QStringLiteral("45"));
  EXPECT_EQ(TView::VertPlaneChoices[1].Angle, 45.0f);
  quietClose(form);
}

}  // namespace

namespace {

class ViewLayoutTest : public ViewWindowTest {};

TEST_F(ViewLayoutTest, TheSampleOpensCartesianWithItsTenKeywordLines) {
  TView::gsbLoadDummy(TView::ScratchRecords);
  frmView form;
  form.mfnLoadData();
  EXPECT_TRUE(form.rdo2DCartesian->isChecked());
  EXPECT_FALSE(TView::PlotPolar);
  // The path, then the ten lines.
  EXPECT_EQ(form.rtbKeywords->toPlainText().count('\n'), 10);
  EXPECT_EQ(form.txtVert[3]->text(), "-45") << "the plane through the first maximum";
  EXPECT_EQ(form.txtHorz[3]->text(), "45");
  quietClose(form);
}

TEST_F(ViewLayoutTest, BelowTheLeastSizeTheControlsStayWhereTheyWere) {
  frmView form;
  startOn(form, record("/data/a.ies"));
  form.resize(platform::TwipsToPixels(9000), platform::TwipsToPixels(6000));
  QApplication::processEvents();
  const QSize tabs = form.tabCore->size();
  const QPoint copy = form.cmdCopy->pos();
  EXPECT_EQ(tabs, QSize(platform::TwipsToPixels(9000 - 1665), platform::TwipsToPixels(6000 - 630)));
  form.resize(platform::TwipsToPixels(6990), platform::TwipsToPixels(6000));
  QApplication::processEvents();
  EXPECT_EQ(form.tabCore->size(), tabs);
  EXPECT_EQ(form.cmdCopy->pos(), copy);
  EXPECT_EQ(form.Canvas2d->width(), form.Canvas2d->height()) << "the plot stays square";
  quietClose(form);
}

// Every window of the viewer at its starting size on a real file, each tab in turn, and each
// dialog its buttons open: no child clipped or over another.
TEST_F(ViewLayoutTest, EveryWindowGivesEveryChildTheRoomItNeeds) {
  const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES("eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  ASSERT_TRUE(r);
  frmView form;
  startOn(form, *r);
  EXPECT_EQ(LayoutFaultsOfEachTab(form, *form.tabCore), "");
  for (QPushButton* b : {form.butSetting, form.cmdAbout}) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_EQ(LayoutFaultsOfWhatOpens([b] { userinput::clickAt(b); }), "");
  }
  quietClose(form);
}

}  // namespace

#include "tools/view/CXXX.h"
#include "view3d/Figures.h"
#include "view3d/mMain.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The canvas rectangle (x to the right, y down, in pixels) that each label of the reference system
// covers, with its colour: the box of every stroke end of its glyphs, projected through the view's
// camera and turns.
struct LabelRect {
  std::string name;
  QRectF rect;
  QRgb color;
};
std::vector<LabelRect> labelRects(CXXX& scene, const view3d::Figure& figure) {
  std::vector<LabelRect> rects;
  if (!mMain::gfnMakeCurrent()) return rects;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  scene.Camera->Update();
  scene.ApplyTurns();
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glPopMatrix();
  for (const view3d::Primitive& p : figure) {
    if (p.part.rfind("label ", 0) != 0) continue;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const view3d::Vertex& v : p.vertices) {
      GLdouble x = 0, y = 0, z = 0;
      gluProject(v.x, v.y, v.z, model, projection, viewport, &x, &y, &z);
      const double down = viewport[3] - y;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, down), bottom = std::max(bottom, down);
    }
    rects.push_back({p.part.substr(6), QRectF(QPointF(left, top), QPointF(right, bottom)),
                     qRgb(int(p.red * 255), int(p.green * 255), int(p.blue * 255))});
  }
  return rects;
}

// What the canvas shows of each label: a label that leaves the canvas, and one with no pixel of
// its colour in its box (a pixel around it counted, since an edge-on label is a line).
std::string labelFaults(CXXX& scene, platform::PictureBox& canvas) {
  const std::vector<LabelRect> rects = labelRects(scene, View3DGeometry::BuildWRS_C());
  if (rects.empty()) return "no labels measured";
  const QImage picture = canvas.Picture();
  std::string faults;
  for (const LabelRect& label : rects) {
    const QRect box = label.rect.toAlignedRect().adjusted(-1, -1, 1, 1);
    const std::string at = "\"" + label.name + "\" at (" + std::to_string(box.left()) + ", " +
                           std::to_string(box.top()) + ") to (" + std::to_string(box.right()) + ", " +
                           std::to_string(box.bottom()) + ")";
    if (!picture.rect().contains(box)) faults += at + " leaves the canvas\n";
    int pixels = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        pixels += picture.rect().contains(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == (label.color & 0xFFFFFF);
    if (pixels == 0) faults += at + " is not drawn\n";
  }
  return faults;
}

// The reference system of the 3-D view at the window's starting size on a real type C file, with
// "HUD" checked: every label is drawn, also those seen edge-on (0 and 180 as the view opens) or
// from behind (90 behind 270), each inside the canvas, as the view opens and turned; unchecked by
// a click, none is.
TEST_F(ViewLayoutTest, WithHudCheckedEveryLabelOfTheReferenceSystemIsDrawnInsideTheCanvas) {
  const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES("eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->PhotometricType, 1);
  frmView form;
  startOn(form, *r);
  ASSERT_EQ(form.tabCore->currentIndex(), 3);
  // The view is made once the window has been exposed.
  ASSERT_TRUE(waitFor([&] { return form.view3D != nullptr; }));
  CXXX* scene = form.view3D ? form.view3D->Scene() : nullptr;
  ASSERT_TRUE(scene && scene->Camera);
  ASSERT_TRUE(form.chkHUD->isChecked());
  EXPECT_EQ(labelFaults(*scene, *form.Canvas3D), "") << "as it opens";
  // The first box of the orientation frame is Orient's.
  const QList<QLineEdit*> boxes = form.frameOrient->findChildren<QLineEdit*>();
  ASSERT_FALSE(boxes.isEmpty());
  userinput::clickAt(boxes.first());
  boxes.first()->selectAll();
  QTest::keyClicks(boxes.first(), QStringLiteral("45"));
  QApplication::processEvents();
  ASSERT_EQ(scene->OrientAngle, 45);
  EXPECT_EQ(labelFaults(*scene, *form.Canvas3D), "") << "turned by 45 degrees";
  userinput::clickAt(form.chkHUD);
  QApplication::processEvents();
  ASSERT_FALSE(form.chkHUD->isChecked());
  const std::string hidden = labelFaults(*scene, *form.Canvas3D);
  int notDrawn = 0;
  for (std::size_t at = hidden.find("is not drawn"); at != std::string::npos; at = hidden.find("is not drawn", at + 1))
    ++notDrawn;
  EXPECT_EQ(notDrawn, 6) << hidden;
  quietClose(form);
}

}  // namespace
