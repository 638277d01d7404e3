// The opening tool's windows driven in this process: the Repair Console, the automatic-repair
// dialog, the manual-repair window with its findings, source view and EULUMDAT legend, the save
// dialog for repaired files, and the tool's build of the line-end check.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "OpenWindowsFixture.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "tests/FileNames.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/dlgEulumdat.h"
#include "tools/open/frmOpen.h"

#include <functional>
#include <memory>

using namespace opentest;

namespace {

bool Has(const std::vector<std::string>& v, const std::string& part) {
  for (const std::string& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(platform::FromQString(list->item(i)->text()));
  return out;
}

// ---- Repair Console ---------------------------------------------------------------------------

TEST_F(OpenWindows, ConsoleButtonsAndStatusFollowTheOpenResult) {
  struct Case {
    int result;
    bool automatic, manual, cancel, ok;
    const char* status;
  };
  const Case cases[] = {
      {modOpen::AutoFixable, true, true, true, false, "Open has encountered errors, but they can be automatically fixed."},
      {modOpen::NotFixable, false, true, true, false, "Open has encountered errors that it cannot automatically fix."},
      {modOpen::WarningsOnly, false, true, false, true, "Open has some warnings about the descriptive keywords in this file."},
      {modOpen::Encrypted, false, false, true, false, "Open cannot decrypt encrypted files."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    console->Prepare(c.result, "Repair Console: lamp", false);
    EXPECT_EQ(console->cmdAuto->isEnabled(), c.automatic);
    EXPECT_EQ(console->cmdManual->isEnabled(), c.manual);
    EXPECT_EQ(console->cmdCancel->isEnabled(), c.cancel);
    EXPECT_EQ(console->cmdOK->isEnabled(), c.ok);
    EXPECT_EQ(console->labStatus->text().toStdString(), c.status);
    EXPECT_EQ(console->windowTitle().toStdString(), "Repair Console: lamp");
  }
}

TEST_F(OpenWindows, ConsoleReturnsTheButtonPressedAndCancelWhenClosed) {
  console->Prepare(modOpen::AutoFixable, "Repair Console: x", false);
  struct Case {
    QPushButton* button;
    int choice;
  };
  const Case cases[] = {{console->cmdAuto, modOpen::ChooseAutomatic},
                        {console->cmdManual, modOpen::ChooseManual},
                        {console->cmdCancel, modOpen::ChooseCancel},
                        {nullptr, modOpen::ChooseCancel}};  // closed from the title bar
  for (const Case& c : cases) {
    When(console.get(), [&] { c.button ? c.button->click() : (void)console->close(); });
    EXPECT_EQ(console->Hang(), c.choice);
    EXPECT_FALSE(console->isVisible());
    EXPECT_TRUE(StepsDone());
  }
  console->Prepare(modOpen::WarningsOnly, "Repair Console: x", false);
  When(console.get(), [&] { console->cmdOK->click(); });
  EXPECT_EQ(console->Hang(), modOpen::ChooseOK);
}

TEST_F(OpenWindows, FindingsShowInBothListsInTheirOrder) {
  std::vector<std::string> l = CleanLines();
  l[1] = "[XYZ] x";
  l.insert(l.begin() + 2, "free text");
  std::string path = Write("warn.ies", Join(l));
  std::vector<std::string> inConsole, inMain;
  When(console.get(), [&] {
    inConsole = Items(console->lstChoice);
    inMain = Items(main->lstError);
    console->close();  // warnings only: no Cancel button, the title bar's close refuses the file
  });
  EXPECT_EQ(Open(path), 0);
  ASSERT_EQ(modOpen::gFindings.size(), 2u);
  EXPECT_EQ(inConsole, modOpen::gFindings);
  EXPECT_EQ(inMain, modOpen::gFindings);
  EXPECT_EQ(modOpen::gFindings[0], "Line:  2 WARNING: 27 Invalid Keyword");
}

TEST_F(OpenWindows, IgnoreWarningsIsWrittenOnlyByTheUsersClick) {
  const auto setting = [] { return platform::GetSetting("VeldraDesk", "Unfurlor", "IgnoreWarnings", ""); };
  console->Prepare(modOpen::WarningsOnly, "Repair Console: x", true);
  EXPECT_TRUE(console->chkIgnoreWarn->isChecked());
  EXPECT_EQ(setting(), "");  // setting up the console writes nothing
  console->chkIgnoreWarn->setChecked(false);
  std::string afterOn, afterOff;
  When(console.get(), [&] {
    console->chkIgnoreWarn->click();
    afterOn = setting();
    console->chkIgnoreWarn->click();
    afterOff = setting();
    console->cmdOK->click();
  });
  EXPECT_EQ(console->Hang(), modOpen::ChooseOK);
  EXPECT_EQ(afterOn, "True");
  EXPECT_EQ(afterOff, "False");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Ignoring Warnings.: Warnings can be turned back on from Tools->Global System Settings Menu");
}

TEST_F(OpenWindows, HelpButtonsOpenTheirTopicsOrSayHelpIsNotInstalled) {
  console->cmdHelp->click();
  main->butHelp->click();
  autoRepair->glgHelp = 131;
  autoRepair->cmdHelp->click();
  main->lstError->addItem(platform::ToQString(modOpen::gfnFindingLine(5, 3, "x", 0)));
  main->lstError->addItem(platform::ToQString(modOpen::gfnFindingLine(5, 30, "x", 0)));
  main->lstError->addItem(platform::ToQString(modOpen::gfnFindingLine(27, 12, "x", -1)));
  for (int row = 0; row < 3; ++row) {
    main->lstError->setCurrentRow(row);
    main->lstError_DblClick();
  }
  const std::string folder = home_ + "/VeldraDesk-HTML/";
  const std::vector<std::string> expected = {"101", "102", "131", "114", "114", "136"};
  ASSERT_EQ(boxes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(boxes[i].find(": Help is not installed (" + folder + expected[i] + ".htm)."), std::string::npos)
        << boxes[i];
}

TEST_F(OpenWindows, ConsoleAndRepairDialogCentreThemselvesOnTheHostWindow) {
  QWidget host;
  host.setWindowTitle("Lamp Desk");
  host.setGeometry(100, 80, 800, 600);
  host.show();
  platform::Windows::Publish(&host);
  QCoreApplication::processEvents();
  const QRect rect = platform::Windows::Rect(platform::Windows::FindByCaption("Lamp Desk"));
  ASSERT_FALSE(rect.isEmpty());
  console->HostCaption = "Lamp Desk";
  autoRepair->HostCaption = "Lamp Desk";
  for (QDialog* d : {static_cast<QDialog*>(console.get()), static_cast<QDialog*>(autoRepair.get())}) {
    const QSize size = d->size();
    d == console.get() ? console->Form_Load() : autoRepair->Form_Load();
    EXPECT_EQ(d->pos(), QPoint(rect.left() + rect.width() / 2 - size.width() / 2,
                               rect.top() + rect.height() / 2 - size.height() / 2));
    EXPECT_EQ(d->size(), size);
  }
}

// ---- Automatic repair ---------------------------------------------------------------------------

std::string LampCountFault() {
  std::vector<std::string> l = CleanLines();
  l[4] = "2.5 1000 1 3 2 1 1 0.5 0.5 0";
  return Join(l);
}

TEST_F(OpenWindows, AutomaticRepairTakesTheEditedAnswerAndSavesTheRepairedFile) {
  std::string path = Write("fault.ies", LampCountFault());
  const std::string target = dir + "/fixed.ies";
  platform::CommonDialogScript::Answer(platform::PathToQString(target));
  std::string title, error, suggestion;
  long help = 0;
  When(console.get(), [&] { console->cmdAuto->click(); });
  When(autoRepair.get(), [&] {
    title = autoRepair->windowTitle().toStdString();
    error = autoRepair->txtError->text().toStdString();
    suggestion = autoRepair->txtSol->text().toStdString();
    help = autoRepair->glgHelp;
    autoRepair->txtSol->setText("4");
    autoRepair->cmdChange->click();
  });
  EXPECT_EQ(Open(path), 1);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(title, "Automatic Repair: fault.ies");
  EXPECT_EQ(error, "Invalid Number of Lamps");
  EXPECT_EQ(suggestion, "1");
  EXPECT_EQ(help, 112);
  EXPECT_EQ(record.NumLamps, 4);
  EXPECT_FALSE(Has(modOpen::gFindings, "ERROR: 3 "));
  EXPECT_FALSE(modOpen::gbUnsavedRepair);
  EXPECT_EQ(record.Filename, target);
  const std::string written = Read(target);
  EXPECT_EQ(written.rfind("IESNA:LM-63-1995\r\n", 0), 0u) << written;
  EXPECT_NE(written.find("\r\n4 1000 1 3 2 1 1"), std::string::npos) << written;
  EXPECT_EQ(Read(path), LampCountFault());  // the original stays as it was
  const auto& dialogs = platform::CommonDialogScript::Log();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title.toStdString(), "Save Repaired File As...");
  EXPECT_EQ(dialogs[0].filter.toStdString(), "IES files (*.ies)|*.ies");
  EXPECT_EQ(dialogs[0].fileName.toStdString(), path);
}

TEST_F(OpenWindows, EveryWayOfCancellingARepairRefusesTheFile) {
  struct Case {
    const char* name;
    std::function<void(dlgAutoRepair&)> act;
    std::deque<int> answers;
  };
  const Case cases[] = {
      {"cancel button", [](dlgAutoRepair& d) { d.cmdCancel->click(); }, {}},
      {"typed mark", [](dlgAutoRepair& d) { d.txtSol->setText("Cancelled"); d.cmdChange->click(); }, {}},
      {"close box, yes", [](dlgAutoRepair& d) { d.close(); }, {rt::vbYes}},
      {"escape, yes", [](dlgAutoRepair& d) { d.reject(); }, {rt::vbYes}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write("fault.ies", LampCountFault());
    answers = c.answers;
    boxes.clear();
    When(console.get(), [&] { console->cmdAuto->click(); });
    When(autoRepair.get(), [&] { c.act(*autoRepair); });
    EXPECT_EQ(Open(path), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_FALSE(autoRepair->isVisible());
    EXPECT_TRUE(platform::CommonDialogScript::Log().empty());  // nothing to save
    if (!c.answers.empty()) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], "Cancel AutoRepair: This will cancel opening the file, are you sure?");
    }
  }
}

// An EULUMDAT file with Isym 2 (three stored planes) whose nadir values are 100, <second>, 100,
// one value a line from line 50: the second plane's nadir stands on line 53.
std::string NadirEulumdat(const std::string& second) {
  std::vector<std::string> l = {"Maker", "1", "2", "4", "90", "3", "45", "R-1", "Lum", "CAT", "f.ldt", "2024",
                                "1200", "200", "80", "600", "300", "50", "51", "52", "53", "95.5", "80.25",
                                "1.0", "0", "1", "1", "T5", "1000", "840", "1B", "60"};
  for (int i = 0; i < 10; ++i) l.push_back("0.5");
  for (const char* a : {"0", "90", "180", "270", "0", "45", "90"}) l.push_back(a);
  for (const std::string& v : {std::string("100"), std::string("50"), std::string("10"), second, std::string("40"),
                               std::string("5"), std::string("100"), std::string("30"), std::string("0")})
    l.push_back(v);
  return Join(l);
}

// A table that did not read is never changed by a repair the user may take with Enter: the nadir
// of a file with a decimal comma is not put to the user, and Enter in the console leads only to
// the manual window, never to an opened file.
TEST_F(OpenWindows, EnterNeverOpensAnEulumdatTableThatDidNotRead) {
  std::string path = Write("comma.ldt", NadirEulumdat("509,64"));
  int repairs = 0;
  const modOpen::AutoRepairHandler dialog = modOpen::gAutoRepairHandler;
  modOpen::gAutoRepairHandler = [&](const std::string& t, const std::string& s, const std::string& d, int h,
                                    const std::string& p) {
    ++repairs;
    return dialog(t, s, d, h, p);
  };
  std::vector<std::string> findings;
  bool automatic = true;
  Then([&] {
    // A repair box, were one shown, takes the user's Enter as well.
    for (QWidget* box : {static_cast<QWidget*>(autoRepair.get()), static_cast<QWidget*>(console.get())}) {
      if (!box->isVisible()) continue;
      if (box == console.get()) {
        findings = Items(console->lstChoice);
        automatic = console->cmdAuto->isEnabled();
      }
      if (!userinput::showActive(*box)) return false;
      userinput::press(Qt::Key_Return);
      return box == console.get();
    }
    return false;
  });
  bool manual = false;
  When(main.get(), [&] {
    manual = true;
    userinput::clickAt(main->butCancel);
  });
  EXPECT_EQ(Open(path), 0);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(repairs, 0);
  EXPECT_FALSE(automatic);
  EXPECT_TRUE(manual);
  EXPECT_EQ(findings, std::vector<std::string>{"Line: 53 ERROR: 32 Non numeric value (509,64) found for candela value "
                                               "H=90 V=0"});
}

// A nadir the user averages with Enter in the repair box opens a record that is not the file's:
// it goes to the host as not saved.
TEST_F(OpenWindows, AnAveragedNadirIsOpenedAsNotSaved) {
  std::string path = Write("nadir.ldt", NadirEulumdat("101"));
  std::string suggestion;
  When(autoRepair.get(), [&] {
    suggestion = autoRepair->txtSol->text().toStdString();
    ASSERT_TRUE(userinput::showActive(*autoRepair));
    userinput::press(Qt::Key_Return);
  });
  EXPECT_EQ(Open(path), 1);
  EXPECT_TRUE(StepsDone());
  EXPECT_EQ(suggestion, "100.3333");
  for (int h = 1; h <= 3; ++h) EXPECT_NEAR(record.Candela(h, 1), 100.3333, 1e-4);
  EXPECT_TRUE(modOpen::gbUnsavedRepair);
}

TEST_F(OpenWindows, CloseBoxAnsweredNoKeepsTheSameRepairOpen) {
  std::string path = Write("fault.ies", LampCountFault());
  platform::CommonDialogScript::Answer(platform::PathToQString(dir + "/fixed.ies"));
  answers = {rt::vbNo};
  bool stillOpen = false;
  std::string sameRepair;
  When(console.get(), [&] { console->cmdAuto->click(); });
  When(autoRepair.get(), [&] { autoRepair->close(); });
  Then([&] {
    stillOpen = autoRepair->isVisible();
    sameRepair = autoRepair->txtError->text().toStdString();
    autoRepair->cmdChange->click();
    return true;
  });
  EXPECT_EQ(Open(path), 1);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(sameRepair, "Invalid Number of Lamps");
  EXPECT_EQ(record.NumLamps, 1);
}

// ---- Manual repair and saving ------------------------------------------------------------------

// A file without its TILT line: finding 28, nothing the automatic repair can fix.
std::string NoTilt() {
  std::vector<std::string> l = CleanLines();
  l.erase(l.begin() + 3);
  return Join(l);
}

TEST_F(OpenWindows, ManualRepairShowsTheFileAndReadsTheEditedTextAgain) {
  std::string path = Write("notilt.ies", NoTilt());
  const std::string target = dir + "/edited.ies";
  platform::CommonDialogScript::Answer(platform::PathToQString(target));
  std::string caption;
  std::vector<std::string> findings;
  bool legendShown = true;
  When(console.get(), [&] { console->cmdManual->click(); });
  When(main.get(), [&] {
    caption = main->windowTitle().toStdString();
    findings = Items(main->lstError);
    legendShown = main->rtbLineNo->isVisible() || main->Label2->isVisible();
    QTextCursor c(main->rtbSource->document()->findBlockByNumber(3));
    c.insertText("TILT=NONE\n");
    main->butRetry->click();
  });
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(caption, "Errors with: " + path);
  EXPECT_TRUE(Has(findings, "ERROR: 28  TILT= line never found ")) << findings.size();
  EXPECT_FALSE(legendShown);
  EXPECT_EQ(record.NumHorAngles, 2);
  EXPECT_EQ(record.Filename, target);
  EXPECT_FALSE(modOpen::gbUnsavedRepair);
  EXPECT_NE(Read(target).find("TILT=NONE\r\n1 1000 1 3 2 1 1"), std::string::npos) << Read(target);
}

TEST_F(OpenWindows, AManualRepairThatIsNotSavedIsSentAsUnsaved) {
  struct Case {
    const char* name;
    const char* insert;      // what the edit puts in place of the missing TILT line
    bool consoleAgain;       // the edited text still has warnings: OK in the console
  };
  const Case cases[] = {
      {"save cancelled", "TILT=NONE\n", false},
      {"warnings acknowledged", "[XYZ] not a keyword\nTILT=NONE\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write("notilt.ies", NoTilt());
    modOpen::gbUnsavedRepair = false;
    platform::CommonDialogScript::Reset();
    platform::CommonDialogScript::SetScripted(true);  // the save dialog is cancelled
    When(console.get(), [&] { console->cmdManual->click(); });
    When(main.get(), [&] {
      QTextCursor cur(main->rtbSource->document()->findBlockByNumber(3));
      cur.insertText(c.insert);
      main->butRetry->click();
    });
    if (c.consoleAgain) When(console.get(), [&] { console->cmdOK->click(); });
    EXPECT_EQ(Open(path), 1);
    EXPECT_TRUE(StepsDone());
    EXPECT_TRUE(modOpen::gbUnsavedRepair);
    EXPECT_EQ(record.Filename, path);
    EXPECT_EQ(Read(path), NoTilt());  // nothing was written over the file
  }
}

TEST_F(OpenWindows, LeavingTheManualWindowWithoutRetryRefusesTheFile) {
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose);
    std::string path = Write("notilt.ies", NoTilt());
    When(console.get(), [&] { console->cmdManual->click(); });
    When(main.get(), [&] { byClose ? (void)main->close() : main->butCancel->click(); });
    EXPECT_EQ(Open(path), 0);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->lstError->count(), 0);
  }
}

// A failed write names its error by the writers' error table and asks to retry: Cancel brings the
// save dialog back with the failed name proposed.
TEST_F(OpenWindows, FailedWriteAsksAgainWithTheFailedNameProposed) {
  std::filesystem::create_directories(dir + "/a-folder");
  Write("a-file", "x");
  struct Case {
    const char* target;
    const char* message;
  } cases[] = {
      {"/no-such-folder/lamp.ies", "File not found. funny, I've got it!"},
      {"/a-folder", "File is Read-Only. Cannot save."},
      {"/a-file/lamp.ies", "Path not found. Please be sure to select a valid mounted device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    PhotometricRecord r = ReadText(Join(CleanLines())).record;
    r.Filename = dir + "/lamp.ies";
    const std::string failing = dir + c.target;
    boxes.clear();
    std::vector<int> styles;
    rt::SetMsgBoxHook([&](const std::string& prompt, int style, const std::string& title) {
      boxes.push_back(title + ": " + prompt);
      styles.push_back(style);
      return int(rt::vbCancel);
    });
    platform::CommonDialogScript::Reset();
    platform::CommonDialogScript::Answer(platform::PathToQString(failing));
    platform::CommonDialogScript::Answer("CANCEL");
    modOpen::gbUnsavedRepair = false;
    modOpen::gsbSaveRepairedAs(r);
    const auto& dialogs = platform::CommonDialogScript::Log();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].fileName.toStdString(), dir + "/lamp.ies");
    EXPECT_EQ(dialogs[1].fileName.toStdString(), failing);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error saving " + failing + ": " + c.message + "\r\nOK to Retry, Cancel to quit.");
    EXPECT_EQ(styles, std::vector<int>{rt::vbOKCancel});
    EXPECT_TRUE(modOpen::gbUnsavedRepair);
    EXPECT_EQ(r.Filename, failing);
    EXPECT_FALSE(std::filesystem::exists(dir + "/lamp.ies"));
  }
}

// OK writes once more; when that fails too the save ends as if its dialog were cancelled, without
// a further question or dialog.
TEST_F(OpenWindows, RetryThatFailsAgainEndsTheSaveUnsaved) {
  PhotometricRecord r = ReadText(Join(CleanLines())).record;
  const std::string failing = dir + "/no-such-folder/lamp.ies";
  r.Filename = dir + "/lamp.ies";
  platform::CommonDialogScript::Answer(platform::PathToQString(failing));
  answers = {rt::vbOK};
  modOpen::gsbSaveRepairedAs(r);
  EXPECT_EQ(platform::CommonDialogScript::Log().size(), 1u);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(modOpen::gbUnsavedRepair);
  EXPECT_FALSE(std::filesystem::exists(failing));
}

// ---- Findings list and source view -------------------------------------------------------------

TEST_F(OpenWindows, ClickOnAFindingSelectsItsLineOfTheSource) {
  std::string text;
  for (int i = 1; i <= 1300; ++i) text += "source line " + std::to_string(i) + "\r\n";
  main->SetSourceText(text);
  for (const long line : {7L, 123L, 1234L}) {
    SCOPED_TRACE(line);
    main->lstError->clear();
    main->lstError->addItem(platform::ToQString(modOpen::gfnFindingLine(2, line, " x", 0)));
    main->lstError->setCurrentRow(0);
    main->lstError_Click();
    EXPECT_EQ(main->rtbSource->textCursor().selectedText().toStdString(), "source line " + std::to_string(line));
    EXPECT_EQ(main->txtLineNo->text().toStdString(), std::to_string(line));
  }
  EXPECT_EQ(main->SourceText(), text);  // the text comes back with its CR LF line ends
}

// An EULUMDAT text: line 2 type, 3 symmetry, 4 Mc, 6 Ng, 26 lamp sets; the rest filler.
std::string Eulumdat(int type, int sym, int mc, int ng, int sets, int extraLines = 0) {
  std::vector<std::string> l(26, "0");
  l[0] = "Maker";
  l[1] = std::to_string(type);
  l[2] = std::to_string(sym);
  l[3] = " " + std::to_string(mc) + " ";
  l[5] = std::to_string(ng);
  l[25] = std::to_string(sets);
  for (int i = 0; i < extraLines; ++i) l.push_back("1");
  return Join(l);
}

std::vector<std::string> LegendLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t at = text.find("\r\n", start);
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  return out;
}

TEST_F(OpenWindows, EulumdatLegendNamesEveryLineOfTheFile) {
  const auto legend = frmOpen::gfnLegendText(Eulumdat(1, 0, 4, 3, 2));
  ASSERT_TRUE(legend);
  const std::vector<std::string> l = LegendLines(*legend);
  ASSERT_EQ(l.size(), 67u);
  EXPECT_EQ(l[0], " 1: Company Ident.");
  EXPECT_EQ(l[1], " 2: (1) pt. source");
  EXPECT_EQ(l[2], " 3: no sym.");
  EXPECT_EQ(l[4], " 5: horz. angle amt. ");
  EXPECT_EQ(l[25], "26: defined lamps");
  EXPECT_EQ(l[26], "27:1: # lamps");
  EXPECT_EQ(l[37], "38:2: wattage");
  EXPECT_EQ(l[38], "39: DR (k=0.6)");
  EXPECT_EQ(l[47], "48: DR (k=5)");
  EXPECT_EQ(l[48], "49: horz. angle #1");
  EXPECT_EQ(l[52], "53: vert. angle #1");
  EXPECT_EQ(l[55], "56 H:1 V:1");
  EXPECT_EQ(l[66], "67 H:4 V:3");
  EXPECT_EQ(legend->substr(legend->size() - 2), "\r\n");

  // A type outside 1 to 3 has no line: the symmetry line stands beside source line 2.
  const std::vector<std::string> five = LegendLines(*frmOpen::gfnLegendText(Eulumdat(5, 4, 4, 3, 2)));
  EXPECT_EQ(five[1], " 3: quad sym");
  EXPECT_EQ(five.size(), 66u - 12u + 6u);

  // Fewer than 26 lines, or a count that is not a whole number: no legend.
  std::vector<std::string> short25(25, "1");
  EXPECT_FALSE(frmOpen::gfnLegendText(Join(short25)));
  std::string bad = Eulumdat(1, 0, 4, 3, 2);
  bad.replace(bad.find(" 4 "), 3, "4.5");
  EXPECT_FALSE(frmOpen::gfnLegendText(bad));
}

TEST_F(OpenWindows, LegendPlanesFollowTheSymmetry) {
  struct Case {
    int sym, mc, planes;
  };
  const Case cases[] = {{0, 24, 24}, {1, 24, 1}, {2, 24, 13}, {3, 24, 13}, {4, 24, 7}, {7, 24, 1}, {2, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sym) + " " + std::to_string(c.mc));
    const std::vector<std::string> l = LegendLines(*frmOpen::gfnLegendText(Eulumdat(2, c.sym, c.mc, 2, 1)));
    ASSERT_EQ(l.size(), static_cast<std::size_t>(26 + 6 + 10 + c.mc + 2 + 2 * c.planes));
    EXPECT_NE(l.back().find(" H:" + std::to_string(c.planes) + " V:2"), std::string::npos) << l.back();
  }
  EXPECT_EQ(LegendLines(*frmOpen::gfnLegendText(Eulumdat(2, 7, 4, 2, 0)))[2], " 3: ? unknown sym");
}

// EULUMDAT text stands beside its legend, which shows every line whole in this desktop's font;
// IES text takes the legend's room. The source ends where the window's width puts it.
TEST_F(OpenWindows, ManualWindowLayoutFollowsTheFileType) {
  main->resize(750, 500);
  const int w = 750 * 15;
  struct Case {
    PhotometricFormat type;
    bool legend;
  };
  for (const Case& c : {Case{PhotometricFormat::Eulumdat, true}, Case{PhotometricFormat::IES, false}}) {
    SCOPED_TRACE(int(c.type));
    main->SetSourceText(Eulumdat(1, 0, 4, 3, 2, 41));
    main->rtbLineNo->setPlainText("old");
    bool legendVisible = false, labelVisible = false;
    QRect source, legend;
    int legendRoom = 0, widestLegendLine = 0;
    std::string legendStart;
    bool fixedPitch = false;
    When(main.get(), [&] {
      legendVisible = main->rtbLineNo->isVisible();
      // The file text and its legend show in a font of fixed pitch, so that columns line up.
      fixedPitch = QFontInfo(main->rtbSource->font()).fixedPitch() && QFontInfo(main->rtbLineNo->font()).fixedPitch();
      labelVisible = main->Label2->isVisible();
      source = main->rtbSource->geometry();
      legend = main->rtbLineNo->geometry();
      legendRoom = main->rtbLineNo->viewport()->width() - 2 * int(main->rtbLineNo->document()->documentMargin());
      const QFontMetrics metrics(main->rtbLineNo->font());
      for (QTextBlock b = main->rtbLineNo->document()->begin(); b.isValid(); b = b.next())
        widestLegendLine = std::max(widestLegendLine, metrics.horizontalAdvance(b.text()));
      legendStart = main->rtbLineNo->document()->firstBlock().text().toStdString();
      main->butRetry->click();
    });
    main->lstError->addItem("Line:  1 ERROR: 2  x");
    EXPECT_EQ(main->Hang(c.type), -1);
    EXPECT_EQ(main->lstError->count(), 0);
    EXPECT_EQ(legendVisible, c.legend);
    EXPECT_EQ(labelVisible, c.legend);
    EXPECT_TRUE(fixedPitch);
    if (c.legend) {
      EXPECT_LE(widestLegendLine, legendRoom) << "a legend line is cut";
      EXPECT_EQ(source.left(), legend.right() + 1);
      EXPECT_EQ(source.left() + source.width(), platform::TwipsToPixels(w - 1620));
      EXPECT_LE(main->Label3->geometry().left(), source.left() + platform::TwipsToPixels(60));
      EXPECT_GE(main->Label3->geometry().left(), source.left());
    } else {
      EXPECT_EQ(source.left(), 4);
      EXPECT_EQ(source.width(), platform::TwipsToPixels(w - 1740));
    }
    EXPECT_EQ(legendStart, c.legend ? " 1: Company Ident." : "old");
    EXPECT_FALSE(main->tmrScrollParity.isActive());
  }
  // 4800 twips or narrower: the layout stays as it was, whatever the type.
  main->resize(320, 500);
  const QRect before = main->rtbSource->geometry();
  const bool legendBefore = main->rtbLineNo->isVisibleTo(main.get());
  When(main.get(), [&] { main->butCancel->click(); });
  EXPECT_EQ(main->Hang(PhotometricFormat::Eulumdat), 0);
  EXPECT_EQ(main->rtbSource->geometry().left(), before.left());
  EXPECT_EQ(main->rtbSource->geometry().width(), before.width());
  EXPECT_EQ(main->rtbLineNo->isVisibleTo(main.get()), legendBefore);
}

// Manual in the console opens the window laid out for the format the file's name gives, whatever
// the letter case of the name: the legend beside EULUMDAT text (EULUMDAT/2 is read as EULUMDAT),
// none beside IES text, even under a name that holds another format's extension inside it.
TEST_F(OpenWindows, ManualWindowFromTheConsoleIsLaidOutForTheFormatOfTheName) {
  main->resize(750, 500);
  struct Case {
    const char* name;
    std::string text;
    bool legend;
  };
  const Case cases[] = {
      {"lamp.LDT", "not a eulumdat file\r\n", true},
      {"lamp.Exl", "not a eulumdat file\r\n", true},
      {"lamp.ldt.ies", NoTilt(), false},
      {"lamp.IES", NoTilt(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.name, c.text);
    bool legendVisible = !c.legend, labelVisible = !c.legend;
    When(console.get(), [&] { userinput::clickAt(console->cmdManual); });
    When(main.get(), [&] {
      legendVisible = main->rtbLineNo->isVisible();
      labelVisible = main->Label2->isVisible();
      userinput::clickAt(main->butCancel);
    });
    EXPECT_EQ(Open(path), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(legendVisible, c.legend);
    EXPECT_EQ(labelVisible, c.legend);
    EXPECT_FALSE(main->isVisible());
  }
}

TEST_F(OpenWindows, CaretLineIsMarkedInTheLegendAndTheLegendScrollsInStep) {
  main->SetSourceText(Eulumdat(1, 0, 24, 19, 1, 515));
  main->resize(750, 500);
  main->FileType = PhotometricFormat::Eulumdat;
  main->rtbLineNo->show();
  main->show();
  main->lsbUpdatemarker();
  QCoreApplication::processEvents();
  auto put = [&](int line) {
    QTextCursor c(main->rtbSource->document()->findBlockByNumber(line));
    main->rtbSource->setTextCursor(c);
    main->rtbSource_Click();
  };
  auto format = [&](int line) {
    QTextCursor c(main->rtbLineNo->document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
  };
  put(39);
  EXPECT_EQ(main->txtLineNo->text().toStdString(), "40");
  EXPECT_EQ(format(39).fontWeight(), QFont::Bold);
  EXPECT_EQ(format(39).foreground().color(), QColor(0, 0, 255));
  put(40);
  EXPECT_EQ(main->txtLineNo->text().toStdString(), "41");
  EXPECT_EQ(format(39).fontWeight(), QFont::Normal);
  EXPECT_EQ(format(39).foreground().color(), QColor(0, 0, 0));
  EXPECT_EQ(format(40).fontWeight(), QFont::Bold);

  // Five lines down in the source: one tick brings the legend five lines down too, and back.
  QScrollBar* source = main->rtbSource->verticalScrollBar();
  ASSERT_GT(source->maximum(), 10);
  const int start = frmOpen::FirstVisibleLine(main->rtbLineNo);
  source->setValue(frmOpen::FirstVisibleLine(main->rtbSource) + 5);
  main->tmrScrollParity_Timer();
  EXPECT_EQ(frmOpen::FirstVisibleLine(main->rtbLineNo), frmOpen::FirstVisibleLine(main->rtbSource));
  EXPECT_NE(frmOpen::FirstVisibleLine(main->rtbLineNo), start);
  source->setValue(0);
  main->tmrScrollParity_Timer();
  EXPECT_EQ(frmOpen::FirstVisibleLine(main->rtbLineNo), 0);
  main->hide();
}

// ---- Open dialog -------------------------------------------------------------------------------

TEST_F(OpenWindows, IgnoreWarningsChosenInTheConsoleCountsFromTheNextFileOn) {
  std::vector<std::string> l = CleanLines();
  l[1] = "[XYZ] x";
  const std::string a = Write("a.ies", Join(l)), b = Write("b.ies", Join(l));
  platform::CommonDialogScript::Answer(platform::PathToQString(a + "|" + b));
  int consoles = 0;
  When(console.get(), [&] {
    ++consoles;
    console->chkIgnoreWarn->click();
    console->cmdOK->click();
  });
  PhotometricRecords records(25);
  int opened = 0;
  EXPECT_EQ(modOpen::gsbShowOpenDialog(main->dlgCommon, 0, records, opened), 1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(consoles, 1);
  EXPECT_EQ(records(1).Filename, a);
  EXPECT_EQ(records(2).Filename, b);
  EXPECT_FALSE(modOpen::gbUnsavedRepair);
}

TEST_F(OpenWindows, OpenDialogKeepsTheHostAtTwentyFiveAndRemembersTheFolder) {
  QString answer;
  std::vector<std::string> paths;
  for (int i = 1; i <= 5; ++i) {
    paths.push_back(Write("f" + std::to_string(i) + ".ies", Join(CleanLines())));
    answer += (i > 1 ? "|" : "") + platform::PathToQString(paths.back());
  }
  platform::CommonDialogScript::Answer(answer);
  platform::CommonDialogScript::Answer("CANCEL");
  PhotometricRecords records(25);
  int opened = 0;
  EXPECT_EQ(modOpen::gsbShowOpenDialog(main->dlgCommon, 23, records, opened), 1);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(records(2).Filename, paths[1]);
  EXPECT_TRUE(Has(boxes, "Veldra has loaded it's maximum number of files.  Only the first 2 files will be added."));
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Unfurlor", "OpenInitDir"), dir);
  // The next run starts in that folder; its cancel opens nothing.
  EXPECT_EQ(modOpen::gsbShowOpenDialog(main->dlgCommon, 0, records, opened), 0);
  const auto& dialogs = platform::CommonDialogScript::Log();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].title.toStdString(), "Open Photometric File ");
  EXPECT_EQ(dialogs[1].initDir.toStdString(), dir);
}

// Each written name, in a folder of such a name, opened through the real Open dialog as a user
// does: the name typed into the dialog's name box and Return pressed, then, in the next run, its
// entry in the dialog's list double-clicked. The dialog starts in the folder the first run kept,
// the file opens by its own bytes and without a message, and the Repair Console that a warning
// brings up names it as written.
TEST_F(OpenWindows, WrittenNamesOpenThroughTheDialogTypedAndDoubleClicked) {
  platform::CommonDialogScript::SetScripted(false);
  const std::string folder = dir + "/" + kWrittenFolder;
  const QString folderShown = QDir(QString::fromUtf8(dir.c_str())).filePath(QString::fromUtf16(kWrittenFolderShown));
  std::vector<std::string> warned = CleanLines();
  warned.insert(warned.begin() + 1, "[XYZ] x");  // a keyword of no kind: a warning
  for (const WrittenName& n : WrittenNames()) {
    const bool ies = rt::UCase(std::string(n.bytes)).find(".IES") != std::string::npos;
    for (const bool doubleClick : {false, true}) {
      SCOPED_TRACE(std::string(n.bytes) + (doubleClick ? ", double-clicked" : ", typed"));
      const std::string path = CopyAsWritten(n, folder);
      // The IES names hold the small clean file, and on the double-click a warning as well.
      if (ies) std::ofstream(path, std::ios::binary | std::ios::trunc) << Join(doubleClick ? warned : CleanLines());
      if (!doubleClick) platform::SaveSetting("VeldraDesk", "Unfurlor", "OpenInitDir", folder);
      boxes.clear();
      QString startedIn, consoleTitle;
      userinput::ModalHands hands([&](QWidget* w) {
        if (w == console.get()) {
          consoleTitle = console->windowTitle();
          userinput::clickAt(console->cmdOK);
          return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return;
        startedIn = dialog->directory().absolutePath();
        if (!doubleClick) {
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(name, nullptr);
          name->setFocus();
          userinput::typeKeys(n.Shown());
          userinput::press(Qt::Key_Return);
          return;
        }
        // The view the dialog shows (its list or its details); it fills as the folder is read,
        // so the entry is looked for until it is there.
        QAbstractItemView* list = nullptr;
        for (const QString& view : {QStringLiteral("listView"), QStringLiteral("treeView")})
          if (auto* v = dialog->findChild<QAbstractItemView*>(view); v && v->isVisible()) list = v;
        ASSERT_NE(list, nullptr);
        auto* look = new QTimer(dialog);
        QObject::connect(look, &QTimer::timeout, dialog, [list, look, &n] {
          const QAbstractItemModel* model = list->model();
          for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex at = model->index(row, 0, list->rootIndex());
            if (at.data().toString() != n.Shown()) continue;
            look->stop();
            list->scrollTo(at);
            userinput::doubleClickAt(list->viewport(), list->visualRect(at).center());
            return;
          }
        });
        look->start(10);
      });
      PhotometricRecords records(25);
      int opened = 0;
      ASSERT_EQ(modOpen::gsbShowOpenDialog(main->dlgCommon, 0, records, opened), 1);
      EXPECT_EQ(startedIn, folderShown);
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(records(1).Filename, path);
      EXPECT_GT(records(1).NumVertAngles, 1) << "the file's own data";
      EXPECT_TRUE(boxes.empty()) << boxes.front();
      EXPECT_EQ(platform::GetSetting("VeldraDesk", "Unfurlor", "OpenInitDir"), folder);
      if (ies && doubleClick) {
        const QString shown = n.Shown();
        EXPECT_EQ(consoleTitle, QStringLiteral("Repair Console: ") + shown.left(shown.lastIndexOf(QLatin1Char('.'))));
      } else {
        EXPECT_TRUE(consoleTitle.isEmpty()) << consoleTitle.toStdString();
      }
    }
  }
}

// ---- The tool's build of the line-end check -----------------------------------------------------

TEST_F(OpenWindows, ToolsLineEndCheckDiffersFromTheHostsOnlyInItsMessages) {
  const std::string delimiter =
      "File does not contain proper delimiter (carriage return + line feed). Opening and saving the file "
      "using Veldra may correct the problem.";
  struct Case {
    const char* name;
    const char* text;  // nullptr: no such file
    int noRepair;
    int result;
    const char* hostMessage;  // "" : left as it was ("before")
    const char* toolMessage;
    bool repaired;
  };
  const Case cases[] = {
      {"clean", "a\r\nb\r\n", 0, -1, "before", "before", false},
      {"repaired", "a\nb\n", 0, -1, "before", "Newfile", true},
      {"repair forbidden", "a\nb\n", 1, 0, delimiter.c_str(), "before", false},
      {"missing file, repair forbidden", nullptr, 1, 0, delimiter.c_str(), "before", false},
      {"missing file", nullptr, 0, 0, "Unable to repair (add delimiters) and save file: File not found",
       "Unable to repair (add delimiters) and save file: File not found", false},
  };
  for (const Case& c : cases) {
    for (const auto build : {VeldraMain::LineEndBuild::Host, VeldraMain::LineEndBuild::OpeningTool}) {
      const bool tool = build == VeldraMain::LineEndBuild::OpeningTool;
      SCOPED_TRACE(std::string(c.name) + (tool ? " (tool)" : " (host)"));
      const std::string original = dir + "/" + (tool ? "t" : "h") + std::to_string(&c - cases) + ".ies";
      if (c.text) Write(original.substr(dir.size() + 1), c.text);
      std::string path = original, message = "before";
      boxes.clear();
      EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, c.noRepair, build), c.result);
      EXPECT_EQ(message, tool ? c.toolMessage : c.hostMessage);
      const std::string copy = original.substr(0, original.size() - 4) + "_Repaired.ies";
      EXPECT_EQ(path, c.repaired ? copy : original);
      EXPECT_EQ(std::filesystem::exists(copy), c.repaired);
      if (c.repaired) {
        EXPECT_EQ(Read(copy), "a\r\nb\r\n\r\n");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("This file has been automagically repaired and saved as: \r" + copy), std::string::npos);
      }
    }
  }
}

}  // namespace

// Every window of the tool at its starting size: no label, box or row smaller than it needs.
TEST_F(OpenWindows, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> cases[] = {
      {"Repair Console",
       [] {
         auto console = std::make_unique<dlgChoice>();
         console->Prepare(modOpen::WarningsOnly, "Repair Console For lamp.ies", false);
         return std::unique_ptr<QWidget>(std::move(console));
       }},
      {"Automatic repair", [] { return std::unique_ptr<QWidget>(new dlgAutoRepair); }},
      {"Lamp sets", [] { return std::unique_ptr<QWidget>(new dlgEulumdat); }},
      {"Manual repair", [] { return std::unique_ptr<QWidget>(new frmOpen); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> w = make();
    EXPECT_EQ(LayoutFaults(*w), "");
  }
  // The manual-repair window as it shows a corpus file, laid out for its type.
  const std::pair<const char*, PhotometricFormat> files[] = {
      {"ies/pv_relative_photometry.ies", PhotometricFormat::IES},
      {"ldt/pv_multiple_lamp_sets.ldt", PhotometricFormat::Eulumdat}};
  for (const auto& [file, type] : files) {
    SCOPED_TRACE(file);
    frmOpen form;
    form.SetSourceText(Read(std::string(VELDRA_CORPUS) + "/" + file));
    EXPECT_EQ(LayoutFaultsOfWhatOpens([&form, type = type] { form.Hang(type); }), "");
  }
}
