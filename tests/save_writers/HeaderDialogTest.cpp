// The header dialogs as a user meets them: centred on the host window found by its caption, and
// answered by the dialog script that tests use to drive the saving tool's process.
#include <stdlib.h>

#include <QComboBox>
#include <cmath>
#include <QLineEdit>
#include <QWidget>

#include "platform/Windows.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/save_writers/WriterTestSupport.h"
#include "tools/save/HeaderDialogPlacement.h"
#include "tools/save/HeaderDialogScript.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/SaveTM14.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmSave.h"
#include "tools/save/frmTM14.h"

namespace {

// The window directory of a test's windows, in per-user folders of its own.
struct OwnHome {
  ScratchDir home;
  OwnHome() { setenv("VELDRA_HOME", home.path().c_str(), 1); }
  ~OwnHome() { unsetenv("VELDRA_HOME"); }
};

TEST(HeaderDialogPlacement, CentredOnTheWindowWithTheHostCaption) {
  testApp();
  const OwnHome home;
  Stashor::HostCaption = "Veldra host for placement";
  QWidget dialog;
  dialog.resize(200, 100);
  dialog.move(7, 9);
  // No such window: the dialog stays where it is.
  Stashor::gsbPlaceOverHost(dialog);
  EXPECT_EQ(dialog.pos(), QPoint(7, 9));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);

  QWidget host;
  host.setWindowTitle("VELDRA HOST FOR PLACEMENT");  // captions compare without letter case
  host.setGeometry(100, 50, 801, 600);
  platform::Windows::Publish(&host);
  const QRect r = platform::Windows::Rect(platform::Windows::HandleOf(&host));
  ASSERT_FALSE(r.isEmpty());
  Stashor::gsbPlaceOverHost(dialog);
  EXPECT_EQ(dialog.pos(), QPoint(int(std::lround(r.left() + r.width() / 2.0 - 100)), r.top() + r.height() / 2 - 50));
  EXPECT_EQ(dialog.size(), QSize(200, 100));
  Stashor::HostCaption = "VeldraDesk";
}

class ScriptedHeaderDialogs : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    script_ = dir.file("dialogs.txt");
    setenv("VELDRA_DIALOG_SCRIPT", script_.c_str(), 1);
    setenv("VELDRA_DIALOG_LOG", dir.file("dialogs.log").c_str(), 1);
  }
  void TearDown() override {
    frmTM14::ShowHook = nullptr;
    frmEULUMDAT::ShowHook = nullptr;
    unsetenv("VELDRA_DIALOG_SCRIPT");
    unsetenv("VELDRA_DIALOG_LOG");
    WriterTest::TearDown();
  }
  std::string script_;
};

TEST_F(ScriptedHeaderDialogs, AnswersTypeIntoTheBoxesOrCancel) {
  dir.write("dialogs.txt", "OK|txtDA=7|Combo1=1|txtBase=0.5\nCANCEL\nOK|txtManufac=Maker\n");
  Stashor::gsbScriptHeaderDialogs();
  ASSERT_TRUE(frmTM14::ShowHook);
  ASSERT_TRUE(frmEULUMDAT::ShowHook);

  // A record with the four required descriptive lines only: the TM14 dialog shows.
  PhotometricRecord r = TypeC({0, 90}, {0, 90}, [](float, float) { return 50.0; });
  r.Keywords.ReDim(5);
  r.Keywords(2) = "[TEST] t";
  r.Keywords(3) = "[LUMCAT] c";
  r.Keywords(4) = "[LUMINAIRE] l";
  r.Keywords(5) = "[LAMP] p";
  Current(r, "a.tml");
  ASSERT_TRUE(SaveTM14::gfnWriteTM14File());
  const auto lines = splitLines(readBytes(dir.file("a.tml")));
  EXPECT_EQ(lines[10], "7");
  EXPECT_EQ(lines.back().rfind("1.00 0.50 ", 0), 0u) << lines.back();

  // The next answer cancels: nothing is written.
  Current(r, "b.tml");
  EXPECT_FALSE(SaveTM14::gfnWriteTM14File());

  Current(TypeC({0, 90}, {0, 90}, [](float, float) { return 50.0; }), "c.ldt");
  ASSERT_TRUE(SaveEULUMDAT::gfnWriteEULUMDATFile());
  EXPECT_EQ(splitLines(readBytes(dir.file("c.ldt")))[0], "Maker");

  // A used-up script cancels.
  Current(TypeC({0, 90}, {0, 90}, [](float, float) { return 50.0; }), "d.ldt");
  EXPECT_FALSE(SaveEULUMDAT::gfnWriteEULUMDATFile());

  // The log names each dialog with what it offered and the answer taken.
  const std::string log = readBytes(dir.file("dialogs.log"));
  EXPECT_EQ(splitLines(log).size(), 4u) << log;
  EXPECT_NE(log.find("\"dialog\":\"frmTM14\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"txtVA\":\"30\""), std::string::npos) << log;  // the input watts offered
  EXPECT_NE(log.find("\"answer\":\"CANCEL\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"dialog\":\"frmEULUMDAT\""), std::string::npos) << log;
}

TEST_F(ScriptedHeaderDialogs, NothingChangesWithoutAScript) {
  unsetenv("VELDRA_DIALOG_SCRIPT");
  Stashor::gsbScriptHeaderDialogs();
  EXPECT_FALSE(frmTM14::ShowHook);
  EXPECT_FALSE(frmEULUMDAT::ShowHook);
}

}  // namespace
