// The Qt side of the platform layer without a display (offscreen).
#include "platform/CommonDialog.h"
#include "platform/FormSize.h"
#include "platform/ImageControl.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/Processes.h"
#include "platform/ScriptedActions.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"
#include "tests/FileNames.h"
#include "tests/FolderWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTabWidget>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QScreen>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace P = platform::Processes;
namespace W = platform::Windows;
using platform::MsgBoxScript::Shown;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "platform_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}
QList<QJsonObject> jsonLines(const QString& path) {
  QList<QJsonObject> out;
  for (const QByteArray& line : readAll(path).split('\n'))
    if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
  return out;
}

// Runs window_helper to its end and gives its exit code.
int runHelper(const QStringList& args) {
  std::vector<std::string> v;
  for (const QString& s : args) v.push_back(s.toStdString());
  auto r = P::Start(WINDOW_HELPER, v);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(P::Wait(r.pid, 30));
  return P::ExitCode(r.pid).value_or(-1);
}

class PlatformQt : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    platform::MsgBoxScript::Reset();
    platform::CommonDialogScript::Reset();
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    for (const char* v : {"VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG", "VELDRA_DIALOG_SCRIPT", "VELDRA_DIALOG_LOG",
                          "VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG"})
      unsetenv(v);
    rt::SetMsgBoxHook({});
  }
  QTemporaryDir dir_;
};

// ---- Windows-1252 ----------------------------------------------------------------------------

TEST(Cp1252, EveryByteMapsToItsCharacterAndBack) {
  struct Case {
    unsigned char byte;
    char16_t ch;
  } cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
      {0x83, 0x0192}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
      {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014},
      {0x99, 0x2122}, {0x9C, 0x0153}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xB0, 0x00B0},
      {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    const std::string byte(1, char(c.byte));
    const QString s = platform::ToQString(byte);
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].unicode(), c.ch) << int(c.byte);
    EXPECT_EQ(platform::FromQString(s), byte) << int(c.byte);
  }
  // All 256 bytes survive the round trip.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  EXPECT_EQ(platform::FromQString(platform::ToQString(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(platform::FromQString(QString::fromUtf8("\u0394 \u4E2D \U0001F600 \u20AC\u00E9")),
            std::string("? ? ? \x80\xE9"));
  EXPECT_EQ(platform::FromQString(QString()), "");
}

// ---- texts that carry file names ---------------------------------------------------------------

// A file name is UTF-8 inside the suite's Windows-1252 text: each well-formed sequence shows as
// its character, every other byte as the code page's. The expected texts are written as the
// characters a reader sees, not through either conversion.
TEST(NamesText, ANameShowsAsWrittenBesideTheCodePagesText) {
  const struct {
    const char* bytes;
    const char16_t* shown;
  } cases[] = {
      {"/data/plain.ies", u"/data/plain.ies"},
      {"/data/gr\xC3\xBCn_flood.ldt", u"/data/gr\u00FCn_flood.ldt"},
      {"B\xC3\xBCro Stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9.IES", u"B\u00FCro Stra\u00DFe \u00E9t\u00E9.IES"},
      {"\xE7\x85\xA7\xE6\x98\x8E.ies", u"\u7167\u660E.ies"},                 // a CJK name
      {"\xF0\x9F\x92\xA1.ies", u"\U0001F4A1.ies"},                               // four bytes
      {"Lamp \xB0 \x80 (\xC3\xBC)", u"Lamp \u00B0 \u20AC (\u00FC)"},         // the code page beside a name
      {"gr\xFCn.ies", u"gr\u00FCn.ies"},                                        // a name in the code page
      {"\xC3", u"\u00C3"},                                                      // a cut sequence
      {"\xC3(", u"\u00C3("},                                                    // a lead byte alone
      {"\xC0\xBC", u"\u00C0\u00BC"},                                           // an overlong form
      {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},                                // a surrogate
      {"\xE0\x80\xAF", u"\u00E0\u20AC\u00AF"},                                // an overlong three-byte form
  };
  for (const auto& c : cases) {
    const QString shown = QString::fromUtf16(c.shown);
    EXPECT_EQ(platform::NamesToQString(c.bytes), shown) << c.bytes;
    // A path shows the same, and its marks bring every byte back.
    EXPECT_EQ(WithoutByteMarks(platform::PathToQString(c.bytes)), shown) << c.bytes;
    EXPECT_EQ(platform::PathFromQString(platform::PathToQString(c.bytes)), c.bytes) << c.bytes;
  }
}

// A path from the file system comes back from a window as the same bytes, valid UTF-8 or not: the
// Latin-1 "caf\xE9" is not the UTF-8 "caf\xC3\xA9", a name that holds a byte mark itself keeps it,
// and the marks take no room on the screen.
TEST(NamesText, APathComesBackAsItsBytes) {
  const std::string names[] = {
      "/d/caf\xE9.ies", "/d/caf\xC3\xA9.ies", "/d/two\nlines.ies", "/d/\xF3\xA0\x84\x80 mark.ies",
      "/d/\xFF\xFE\x80\x9D.ies", "/d/\xE7\x85\xA7\xE6\x98\x8E.ies",
  };
  std::set<QString> shown;
  for (const std::string& n : names) {
    const QString s = platform::PathToQString(n);
    EXPECT_EQ(platform::PathFromQString(s), n) << n;
    shown.insert(s);
  }
  EXPECT_EQ(shown.size(), std::size(names));  // no two names look alike to the program
  EXPECT_EQ(WithoutByteMarks(platform::PathToQString("/d/caf\xE9.ies")), QString::fromUtf16(u"/d/caf\u00E9.ies"));

  app();
  const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 12));
  EXPECT_EQ(metrics.horizontalAdvance(platform::PathToQString("caf\xE9.ies")),
            metrics.horizontalAdvance(QString::fromUtf16(u"caf\u00E9.ies")));
}

// A text box's text goes back into the suite's code page where it can, and a character the code
// page lacks keeps its UTF-8 bytes, which show again as that character; a path from a window is
// UTF-8 whole.
TEST(NamesText, TextFromAWindowKeepsEveryLetter) {
  const QString typed = QString::fromUtf16(u"Desc \u00B0 gr\u00FCn \u7167\u660E \u20AC");
  const std::string kept = platform::NamesFromQString(typed);
  EXPECT_EQ(kept, "Desc \xB0 gr\xFCn \xE7\x85\xA7\xE6\x98\x8E \x80");
  EXPECT_EQ(platform::NamesToQString(kept), typed);
  EXPECT_EQ(platform::PathFromQString(QString::fromUtf16(u"/d/gr\u00FCn \u7167.ldt")), "/d/gr\xC3\xBCn \xE7\x85\xA7.ldt");
  EXPECT_EQ(platform::PathFromQString(platform::PathToQString("/d/-a b.c.ies")), "/d/-a b.c.ies");
}

// A file's own text: each line that is valid UTF-8 reads as UTF-8, any other through the code
// page, so that a UTF-8 line never shows as "Ã¼" and a Windows-1252 line beside it keeps its
// letters; a box's text goes back into the code page where it can, else whole into UTF-8.
TEST(NamesText, HeaderLinesReadByTheirOwnEncoding) {
  const struct {
    const char* bytes;
    const char16_t* shown;
  } cases[] = {
      {"[MORE] \xE2\x80\x9C" "B\xC3\xBCro\xE2\x80\x9D", u"[MORE] \u201CB\u00FCro\u201D"},       // UTF-8
      {"[MORE] \x93" "B\xFCro\x94", u"[MORE] \u201CB\u00FCro\u201D"},                             // the code page
      {"[A] \xC3\x9C\r\n[B] \xDC\r\n", u"[A] \u00DC\r\n[B] \u00DC\r\n"},                        // one of each
      {"[C] \xC3\x9C \xDC", u"[C] \u00C3\u0153 \u00DC"},  // a line of both is no UTF-8
      {"plain\n", u"plain\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::HeaderToQString(c.bytes), QString::fromUtf16(c.shown)) << c.bytes;
  EXPECT_EQ(platform::HeaderFromQString(QString::fromUtf16(u"B\u00FCro \u20AC")), "B\xFCro \x80");
  EXPECT_EQ(platform::HeaderFromQString(QString::fromUtf16(u"B\u00FCro \u7167")), "B\xC3\xBCro \xE7\x85\xA7");
}

// A picture whose name is no UTF-8, or holds a newline, is read from its own file.
TEST(NamesText, APictureOpensByTheBytesOfItsName) {
  app();
  QTemporaryDir dir;
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  for (const std::string name : {"caf\xE9.png", "two\nlines.png", "gr\xC3\xBCn.png"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << png.toStdString();
    QSize size;
    EXPECT_TRUE(platform::ImageControl::ReadImageSize(platform::PathToQString(path), size));
    EXPECT_EQ(size, QSize(30, 20));
    platform::ImageControl control;
    EXPECT_TRUE(control.Load(platform::PathToQString(path)));
    EXPECT_EQ(control.Picture().size(), QSize(30, 20));
  }
  // Qt's own removal cannot name these files.
  std::filesystem::remove_all(dir.path().toStdString());
}

// ---- twips and colours -----------------------------------------------------------------------

TEST(Units, TwipsPixelsAndColours) {
  EXPECT_EQ(platform::TwipsToPixels(3000), 200);
  EXPECT_EQ(platform::TwipsToPixels(1762.5), 118);  // 117.5: halves to even
  EXPECT_EQ(platform::TwipsToPixels(1747.5), 116);  // 116.5
  EXPECT_EQ(platform::PixelsToTwips(200), 3000);
  EXPECT_DOUBLE_EQ(platform::TwipsToDevice(1440, 300), 300);
  const QColor c = platform::ColorFromLong(0x123456);  // &HBBGGRR
  EXPECT_EQ(c, QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(platform::LongFromColor(QColor(0x56, 0x34, 0x12)), 0x123456);
  EXPECT_EQ(platform::RGB(255, 0, 0), 255);
  EXPECT_EQ(platform::RGB(0, 0, 255), 0xFF0000);
}

// ---- message boxes ---------------------------------------------------------------------------

TEST_F(PlatformQt, ScriptedAnswersAndTheLogInProcess) {
  platform::InstallMsgBox();
  rt::SetAppTitle("VeldraDesk");
  platform::MsgBoxScript::Answer(rt::vbNo);
  platform::MsgBoxScript::Answer(rt::vbRetry);
  EXPECT_EQ(rt::MsgBox("Save \x80 changes?", rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal, "Close Tools"),
            rt::vbNo);
  EXPECT_EQ(platform::MsgBox("Disk error", rt::vbAbortRetryIgnore), rt::vbRetry);
  // Used up: the default button answers, Yes/No/Cancel with the second button as default -> No.
  EXPECT_EQ(platform::MsgBox("Again?", rt::vbYesNoCancel + rt::vbDefaultButton2), rt::vbNo);
  const auto& log = platform::MsgBoxScript::Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].prompt, QString::fromUtf8("Save \u20AC changes?"));
  EXPECT_EQ(log[0].style, 4148);
  EXPECT_EQ(log[0].title, "Close Tools");
  EXPECT_EQ(log[1].title, "VeldraDesk");  // no title: the program's
  EXPECT_EQ(log[2].answer, rt::vbNo);
  rt::SetAppTitle("");
}

// A message of the core that names a file shows the name as written, in its text and its title.
TEST_F(PlatformQt, ACoresMessageShowsTheNamesItCarries) {
  platform::InstallMsgBox();
  platform::MsgBoxScript::SetScripted(true);
  rt::MsgBox("Unable to open \xB0 /d/\xE7\x85\xA7 gr\xC3\xBCn.ies", rt::vbCritical, "/d/B\xC3\xBCro.IES");
  const auto& log = platform::MsgBoxScript::Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].prompt, QString::fromUtf16(u"Unable to open \u00B0 /d/\u7167 gr\u00FCn.ies"));
  EXPECT_EQ(log[0].title, QString::fromUtf16(u"/d/B\u00FCro.IES"));
}

TEST_F(PlatformQt, DefaultAnswersOfEachButtonSet) {
  platform::MsgBoxScript::SetScripted(true);
  struct Case {
    int style, answer;
  } cases[] = {
      {rt::vbOKOnly, rt::vbOK},          {rt::vbOKCancel, rt::vbOK},
      {rt::vbOKCancel + 256, rt::vbCancel}, {rt::vbAbortRetryIgnore, rt::vbAbort},
      {rt::vbAbortRetryIgnore + 512, rt::vbIgnore}, {rt::vbYesNoCancel + 512, rt::vbCancel},
      {rt::vbYesNo, rt::vbYes},          {rt::vbYesNo + 256, rt::vbNo},
      {rt::vbRetryCancel, rt::vbRetry},  {rt::vbOKOnly + 512, rt::vbOK},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MsgBox("x", c.style), c.answer) << c.style;
}

// A shown box is at least as wide as its title needs beside the title bar's icon and buttons, so
// that no desktop cuts the title short, however short the question.
TEST_F(PlatformQt, AShownBoxIsWideEnoughForItsWholeTitle) {
  QMainWindow window;
  window.show();
  QApplication::setActiveWindow(&window);
  struct Case {
    const char* title;
    const char* prompt;
    int style;
  } cases[] = {
      {"Data has changed", "Undo changes?", rt::vbYesNo},
      {"A title a good deal longer than the question it asks", "Go?", rt::vbOKOnly},
      {"Convert", "Warning: This file has already been converted.", rt::vbExclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    int width = 0;
    QString title;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      title = box->windowTitle();
      parent = box->parentWidget();
      box->done(0);
    });
    platform::MsgBox(QString::fromLatin1(c.prompt), c.style, QString::fromLatin1(c.title));
    EXPECT_EQ(title, QString::fromLatin1(c.title));
    EXPECT_EQ(parent, &window) << "the active window owns the box";
    QFont bold = QApplication::font("QMessageBox");
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
  }
}

// A prompt of megabytes on one line, or of thousands of lines, gives a box that fits its
// screen and says how much it leaves out; a short prompt is shown whole.
TEST_F(PlatformQt, NoBoxIsTallerThanItsScreen) {
  QMainWindow window;
  window.show();
  QApplication::setActiveWindow(&window);
  QString lines;
  for (int i = 1; i <= 2000; ++i) lines += QStringLiteral("Vertical angles are not in ascending order\r\n");
  const struct {
    const char* what;
    QString prompt;
    bool cut;
  } cases[] = {
      {"800 KB on one line", QStringLiteral("Last value read - ") + QString(800000, QLatin1Char('7')), true},
      {"800 KB of words", QString(QStringLiteral("word ")).repeated(160000), true},
      {"2000 lines", lines, true},
      {"short", QStringLiteral("File is too big."), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int height = 0, screenHeight = 0;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      height = box->frameGeometry().height();
      screenHeight = box->screen()->availableGeometry().height();
      shown = box->text();
      box->done(0);
    });
    platform::MsgBox(c.prompt, rt::vbExclamation, QStringLiteral("Problem"));
    EXPECT_GT(height, 0);
    EXPECT_LE(height, screenHeight);
    EXPECT_EQ(shown.contains(QStringLiteral("more characters not shown")), c.cut) << shown.left(200).toStdString();
    if (!c.cut) EXPECT_EQ(shown, c.prompt);
    EXPECT_LE(shown.size(), 3100);
  }
}

TEST_F(PlatformQt, AnswersTheBoxDoesNotOfferTakeTheDefault) {
  platform::MsgBoxScript::Answer(rt::vbYes);
  EXPECT_EQ(platform::MsgBox("Only OK", rt::vbOKOnly), rt::vbOK);
}

TEST_F(PlatformQt, ChildProgramsAnswersComeFromTheScriptFile) {
  const QString script = dir_.filePath("script"), log = dir_.filePath("log"), out = dir_.filePath("out");
  writeFile(script, "yes\n\n2\r\nmaybe\n");
  setenv("VELDRA_MSGBOX_SCRIPT", script.toLocal8Bit(), 1);
  setenv("VELDRA_MSGBOX_LOG", log.toLocal8Bit(), 1);
  ASSERT_EQ(runHelper({"msgbox", out, "Load Data", "4", "1"}), 0);
  EXPECT_EQ(readAll(out), "6 2");
  EXPECT_EQ(readAll(script), "maybe\n");  // taken lines are gone; the next process goes on here
  // An answer line that is no answer: a clear message, and the default button.
  ASSERT_EQ(runHelper({"msgbox", out, "Load Data", "292"}), 0);
  EXPECT_EQ(readAll(out), "7");
  EXPECT_EQ(readAll(script), "");
  const QList<QJsonObject> shown = jsonLines(log);
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0]["prompt"].toString(), QString::fromUtf8("Box 1: caf\u00E9 \u20AC"));
  EXPECT_EQ(shown[0]["title"].toString(), "Load Data");
  EXPECT_EQ(shown[0]["style"].toInt(), 4);
  EXPECT_EQ(shown[1]["answer"].toInt(), 2);
  EXPECT_EQ(shown[2]["style"].toInt(), 292);
}

// ---- scripted actions on a program's own forms --------------------------------------------------

TEST_F(PlatformQt, ScriptedActionsTypeTickChooseAndPress) {
  QWidget form;
  auto* name = new QLineEdit(&form);
  name->setObjectName("txtName");
  auto* tick = new QCheckBox(&form);
  tick->setObjectName("chkGrid");
  auto* combo = new QComboBox(&form);
  combo->setObjectName("cboUnits");
  combo->addItems({"feet", "metres"});
  auto* go = new QPushButton("&Copy", &form);
  go->setObjectName("cmdCopy");
  auto* off = new QPushButton("Off", &form);
  off->setEnabled(false);
  int pressed = 0;
  QObject::connect(go, &QPushButton::clicked, [&] { ++pressed; });

  const platform::ScriptedActions a = platform::ParseScriptedActions("copy=x|txtName=a|b|chkGrid=1|cboUnits=2");
  EXPECT_EQ(a.press, "copy");
  EXPECT_EQ(a.text.value_or(""), "x");
  ASSERT_EQ(a.sets.size(), 3u);  // "b" alone is no set
  EXPECT_TRUE(platform::ApplyScriptedActions(&form, a));
  EXPECT_EQ(name->text(), "a");
  EXPECT_TRUE(tick->isChecked());
  EXPECT_EQ(combo->currentText(), "metres");
  EXPECT_EQ(pressed, 1);  // by caption, its "&" ignored
  EXPECT_TRUE(platform::ApplyScriptedActions(&form, platform::ParseScriptedActions("CMDCOPY|chkGrid=False")));
  EXPECT_FALSE(tick->isChecked());
  EXPECT_EQ(pressed, 2);
  // A disabled button, an unknown control and an empty press press nothing.
  EXPECT_FALSE(platform::ApplyScriptedActions(&form, platform::ParseScriptedActions("Off")));
  EXPECT_FALSE(platform::ApplyScriptedActions(&form, platform::ParseScriptedActions("cmdCopy|txtNone=1")));
  EXPECT_EQ(pressed, 3);
  EXPECT_FALSE(platform::ApplyScriptedActions(&form, platform::ParseScriptedActions("")));

  // A shown window takes every line of the action script and logs each.
  const QString script = dir_.filePath("actions"), log = dir_.filePath("actions.log");
  writeFile(script, "cmdCopy\nnothing\n");
  EXPECT_EQ(platform::RunScriptedActions(&form, "frmTest"), 0);  // no script in use
  setenv("VELDRA_ACTION_SCRIPT", script.toLocal8Bit(), 1);
  setenv("VELDRA_ACTION_LOG", log.toLocal8Bit(), 1);
  EXPECT_EQ(platform::RunScriptedActions(&form, "frmTest"), 2);
  EXPECT_EQ(pressed, 4);
  const QList<QJsonObject> shown = jsonLines(log);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]["form"].toString(), "frmTest");
  EXPECT_TRUE(shown[0]["done"].toBool());
  EXPECT_FALSE(shown[1]["done"].toBool());

  // A form asking the message-box script: none in use, then the next line, then a used-up script.
  EXPECT_FALSE(platform::TakeScriptedActions(platform::MsgBoxScriptVar, platform::MsgBoxLogVar, {}));
  writeFile(script, "Change=4\n");
  setenv("VELDRA_MSGBOX_SCRIPT", script.toLocal8Bit(), 1);
  const auto first = platform::TakeScriptedActions(platform::MsgBoxScriptVar, platform::MsgBoxLogVar, {});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->press, "Change");
  const auto used = platform::TakeScriptedActions(platform::MsgBoxScriptVar, platform::MsgBoxLogVar, {});
  ASSERT_TRUE(used);
  EXPECT_TRUE(used->press.isEmpty());
}

// Lines meant for a form by name: a form that runs the script once stops at another form's line,
// and a watching form takes only its own, whenever they come; a menu command is pressed by its
// object name, and a tab is chosen by its number.
TEST_F(PlatformQt, ScriptLinesMeantForAFormWaitForIt) {
  QMainWindow host;
  auto* menu = host.menuBar()->addMenu("&File");
  auto* checkAll = menu->addAction("Check All");
  checkAll->setObjectName("ID_CheckAll");
  auto* tabs = new QTabWidget(&host);
  tabs->setObjectName("tabCore");
  for (const char* t : {"Keywords", "Candela", "2D"}) tabs->addTab(new QWidget, t);
  host.setCentralWidget(tabs);
  int checked = 0;
  QObject::connect(checkAll, &QAction::triggered, [&] { ++checked; });

  const platform::ScriptedActions a = platform::ParseScriptedActions(" [frmVeldra] ID_CheckAll|tabCore=2");
  EXPECT_EQ(a.form, "frmVeldra");
  EXPECT_EQ(a.press, "ID_CheckAll");
  EXPECT_TRUE(platform::ApplyScriptedActions(&host, a));
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(tabs->currentIndex(), 1);

  const QString script = dir_.filePath("actions"), log = dir_.filePath("actions.log");
  setenv("VELDRA_ACTION_SCRIPT", script.toLocal8Bit(), 1);
  setenv("VELDRA_ACTION_LOG", log.toLocal8Bit(), 1);
  writeFile(script, "[frmEdit] cmdOk\n[frmVeldra] ID_CheckAll\n");
  EXPECT_EQ(platform::RunScriptedActions(&host, "frmVeldra"), 0);  // the editor's line comes first
  EXPECT_EQ(readAll(script), "[frmEdit] cmdOk\n[frmVeldra] ID_CheckAll\n");

  writeFile(script, "[frmVeldra] ID_CheckAll|tabCore=3\nanyone\n");
  platform::WatchScriptedActions(&host, "frmVeldra");
  auto waitUntil = [](const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  };
  EXPECT_TRUE(waitUntil([&] { return checked == 2; }));
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(readAll(script), "anyone\n");  // a line for any form is left to the forms that run once
  // A line added later is taken too.
  writeFile(script, "[frmVeldra] ID_CheckAll\n");
  EXPECT_TRUE(waitUntil([&] { return checked == 3; }));
  const QList<QJsonObject> shown = jsonLines(log);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[1]["form"].toString(), "frmVeldra");
  EXPECT_TRUE(shown[1]["done"].toBool());
}

// A modal dialog answered by the action script: a press of one of its buttons, and a line that
// presses nothing of it runs the cancel given.
TEST_F(PlatformQt, ModalDialogAnsweredByTheActionScript) {
  const QString script = dir_.filePath("dialog-actions"), log = dir_.filePath("dialog-actions.log");
  writeFile(script, "Ok|txtName=abc\nNoSuchButton\n");
  setenv("VELDRA_ACTION_SCRIPT", script.toLocal8Bit(), 1);
  setenv("VELDRA_ACTION_LOG", log.toLocal8Bit(), 1);
  QDialog dlg;
  auto* name = new QLineEdit(&dlg);
  name->setObjectName("txtName");
  auto* ok = new QPushButton("Ok", &dlg);
  int pressed = 0, cancelled = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
  platform::ExecOrScripted(dlg, "dlgTest", [&] { ++cancelled; });
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(name->text(), "abc");
  platform::ExecOrScripted(dlg, "dlgTest", [&] { ++cancelled; });
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(cancelled, 1);
  const QList<QJsonObject> shown = jsonLines(log);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]["form"].toString(), "dlgTest");
  EXPECT_EQ(shown[0]["answer"].toString(), "Ok|txtName=abc");
}

// ---- common dialogs --------------------------------------------------------------------------

TEST(CommonDialogFilter, OldFilterTextBecomesNameFilters) {
  EXPECT_EQ(platform::CommonDialog::NameFilters("Image Files (*.bmp, *.wmf, *.jpg)|*.bmp;*.wmf;*.jpg|All|*.*"),
            QStringList({"Image Files (*.bmp, *.wmf, *.jpg) (*.bmp *.wmf *.jpg)", "All (*.*)"}));
  EXPECT_EQ(platform::CommonDialog::NameFilters(""), QStringList());
  EXPECT_EQ(platform::CommonDialog::NameFilters("Odd|"), QStringList({"Odd ()"}));
}

TEST_F(PlatformQt, ScriptedFileDialogs) {
  namespace S = platform::CommonDialogScript;
  platform::CommonDialog d;
  d.DialogTitle = "Select Image File";
  d.Filter = "Images|*.bmp|All|*.*";
  d.Flags = platform::cdlOFNFileMustExist | platform::cdlOFNHideReadOnly;
  d.FileName = "/old/name.bmp";
  S::Answer("/data/a.bmp | /data/b c.bmp | filter=2");
  S::Answer("CANCEL");
  S::Answer("/data/report");
  S::Answer("/data/report.txt|filter=1");

  auto r = d.ShowOpen();
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.files, QStringList({"/data/a.bmp", "/data/b c.bmp"}));
  EXPECT_EQ(r.filterIndex, 2);
  EXPECT_EQ(d.FileName, "/data/a.bmp");
  EXPECT_EQ(d.FilterIndex, 2);

  r = d.ShowOpen();  // cancelled: nothing changes
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(d.FileName, "/data/a.bmp");
  EXPECT_EQ(d.FilterIndex, 2);

  d.DefaultExt = "txt";
  r = d.ShowSave();  // the default extension joins a name without one
  EXPECT_EQ(r.fileName(), "/data/report.txt");
  r = d.ShowSave();
  EXPECT_EQ(r.fileName(), "/data/report.txt");
  EXPECT_EQ(r.filterIndex, 1);

  r = d.ShowOpen();  // nothing left: cancelled, no dialog shown
  EXPECT_TRUE(r.cancelled);

  const auto& log = S::Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].dialog, "open");
  EXPECT_EQ(log[0].title, "Select Image File");
  EXPECT_EQ(log[0].fileName, "/old/name.bmp");
  EXPECT_EQ(log[0].flags, 4100);
  EXPECT_EQ(log[1].answer, "CANCEL");
  EXPECT_EQ(log[2].dialog, "save");
  EXPECT_EQ(log[4].answer, "CANCEL");
}

TEST_F(PlatformQt, ScriptedColourPrinterAndFolder) {
  namespace S = platform::CommonDialogScript;
  platform::CommonDialog d;
  d.Color = 255;
  for (const char* a : {"&HFF8000", "16777216", "CANCEL", "123", "file=/tmp/out.pdf|copies=3", "Office Laser",
                        "/data/photometry"})
    S::Answer(a);
  struct Case {
    bool cancelled;
    long color;
  } colours[] = {{false, 0xFF8000}, {true, 0xFF8000}, {true, 0xFF8000}, {false, 123}};
  for (const Case& c : colours) {
    const auto r = d.ShowColor();
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_EQ(d.Color, c.color);
  }
  auto p = d.ShowPrinter();
  EXPECT_FALSE(p.cancelled);
  EXPECT_EQ(p.printFile, "/tmp/out.pdf");
  EXPECT_EQ(p.printerName, "");
  EXPECT_EQ(p.copies, 3);
  p = d.ShowPrinter();
  EXPECT_EQ(p.printerName, "Office Laser");
  EXPECT_EQ(p.copies, 3);
  const auto f = d.ShowFolder();
  EXPECT_FALSE(f.cancelled);
  EXPECT_EQ(f.folder, "/data/photometry");
}

TEST_F(PlatformQt, ChildProgramsDialogsComeFromTheScriptFile) {
  const QString script = dir_.filePath("script"), log = dir_.filePath("log"), out = dir_.filePath("out");
  writeFile(script, "/data/x.ies|filter=1\n&H00FF00\n");
  setenv("VELDRA_DIALOG_SCRIPT", script.toLocal8Bit(), 1);
  setenv("VELDRA_DIALOG_LOG", log.toLocal8Bit(), 1);
  ASSERT_EQ(runHelper({"dialog", out}), 0);
  EXPECT_EQ(readAll(out), "/data/x.ies 1\n65280");
  const QList<QJsonObject> shown = jsonLines(log);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]["dialog"].toString(), "open");
  EXPECT_EQ(shown[0]["title"].toString(), "Pick");
  EXPECT_EQ(shown[0]["filter"].toString(), "IES (*.ies)|*.ies|All|*.*");
  EXPECT_EQ(shown[1]["dialog"].toString(), "color");
  EXPECT_EQ(shown[1]["answer"].toString(), "&H00FF00");
}

// ---- the window directory (no X11) -----------------------------------------------------------

TEST_F(PlatformQt, WindowsOfOtherProgramsAreFoundThroughTheDirectory) {
  ASSERT_FALSE(W::HasX11());
  setenv("VELDRA_HOME", dir_.path().toLocal8Bit(), 1);
  const QString state = dir_.filePath("state");
  std::vector<std::string> args = {"publish", "Stashor", state.toStdString()};
  auto r = P::Start(WINDOW_HELPER, args);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(waitForFolder(dir_.path().toStdString(), [&] { return !readAll(state).isEmpty(); }));
  const W::Handle h = readAll(state).split(' ').value(0).toLongLong();
  ASSERT_GT(h, 0);
  EXPECT_LT(h, W::Handle(1) << 31);
  EXPECT_EQ(W::FindByCaption("STASHOR"), h);
  EXPECT_TRUE(W::Exists(h));
  EXPECT_TRUE(W::ActivateByProcessId(r.pid));
  EXPECT_FALSE(W::Embed(nullptr, h));

  // A caption change reaches the directory.
  writeFile(state + ".cmd", "Unfurlor");
  waitForFolder(platform::KnownFolders::UserDataFolder() + "/windows",
                [&] { return W::FindByCaption("Unfurlor") == h; });
  EXPECT_EQ(W::FindByCaption("unfurlor"), h);
  EXPECT_EQ(W::FindByCaption("Stashor"), 0);

  // A window of this process is found too, and its entry goes with it.
  {
    QWidget own;
    own.setWindowTitle("Own Window");
    W::Publish(&own);
    EXPECT_EQ(W::FindByCaption("own window"), W::HandleOf(&own));
    EXPECT_FALSE(W::Embed(&own, h));  // no X11: stays top-level
  }
  EXPECT_EQ(W::FindByCaption("Own Window"), 0);

  // An ended program's windows are gone, even though it left its entry behind.
  ASSERT_TRUE(P::Terminate(r.pid));
  EXPECT_FALSE(W::Exists(h));
  EXPECT_EQ(W::FindByCaption("Unfurlor"), 0);
  EXPECT_FALSE(W::ActivateByProcessId(r.pid));
  unsetenv("VELDRA_HOME");
}

}  // namespace

// A window placed by its top-left corner comes to lie on the screen's available area, moved the
// least; one larger than the area keeps its top-left corner on it.
TEST(FormPlacement, OnScreenMovesAWindowTheLeastOntoTheScreen) {
  app();
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize s(300, 200);
  struct Case {
    const char* what;
    QPoint wanted, placed;
  } cases[] = {
      {"inside stays", a.topLeft() + QPoint(10, 20), a.topLeft() + QPoint(10, 20)},
      {"off the top left (centred over a small window)", a.topLeft() + QPoint(-246, -70), a.topLeft()},
      {"off the right", QPoint(a.right() - 100, a.top() + 5), QPoint(a.right() + 1 - 300, a.top() + 5)},
      {"off the bottom", QPoint(a.left() + 5, a.bottom()), QPoint(a.left() + 5, a.bottom() + 1 - 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::OnScreen(c.wanted, s), c.placed) << c.what;
  EXPECT_EQ(platform::OnScreen(a.topLeft() + QPoint(50, 50), a.size() + QSize(100, 100)), a.topLeft())
      << "larger than the screen";
}

// The design size is the starting size, grown where a child needs more; children placed by position
// grow to their minimum size hints and the window holds them.
TEST(FormPlacement, StartAtDesignSizeGrowsToWhatTheChildrenNeed) {
  app();
  QWidget form;
  auto* label = new QLabel(QStringLiteral("A caption that is wider than its box"), &form);
  label->setGeometry(8, 8, 20, 4);
  platform::StartAtDesignSize(form, 600, 450, true);  // 40 x 30 pixels
  EXPECT_GE(label->width(), label->minimumSizeHint().width());
  EXPECT_GE(label->height(), label->minimumSizeHint().height());
  EXPECT_GE(form.width(), label->geometry().right() + 1);
  EXPECT_GE(form.height(), label->geometry().bottom() + 1);
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed";

  QWidget roomy;
  auto* small = new QLabel(QStringLiteral("x"), &roomy);
  small->setGeometry(8, 8, 40, 20);
  platform::StartAtDesignSize(roomy, 3000, 1500, false);
  EXPECT_EQ(roomy.size(), QSize(200, 100)) << "what fits keeps the design size";
  EXPECT_EQ(small->size(), QSize(40, 20));
}

// A child that its own code sizes keeps the size it has, and so do the children it holds; the
// children beside it grow as ever.
TEST(FormPlacement, FittingLeavesAChildThatSizesItself) {
  app();
  QWidget form;
  auto* box = new QWidget(&form);
  box->setGeometry(0, 0, 30, 10);
  auto* inside = new QLabel(QStringLiteral("A caption that is wider than its box"), box);
  inside->setGeometry(0, 0, 20, 4);
  auto* own = new QLabel(QStringLiteral("A placeholder that is wider than its box"), &form);
  own->setGeometry(0, 20, 20, 4);
  auto* beside = new QLabel(QStringLiteral("A caption that is wider than its box"), &form);
  beside->setGeometry(0, 40, 20, 4);
  platform::KeepOwnSize(*box);
  platform::KeepOwnSize(*own);
  platform::FitChildren(form);
  EXPECT_EQ(box->size(), QSize(30, 10));
  EXPECT_EQ(inside->size(), QSize(20, 4));
  EXPECT_EQ(own->size(), QSize(20, 4));
  EXPECT_EQ(own->minimumSize(), QSize(0, 0)) << "free to take the size its own code gives it";
  EXPECT_GE(beside->width(), beside->minimumSizeHint().width());
}
