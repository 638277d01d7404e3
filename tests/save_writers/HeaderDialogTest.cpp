// The header dialogs as a user meets them: centred on the host window found by its caption, and
// answered by the dialog script that tests use to drive the saving tool's process.
#include <stdlib.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/Windows.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/save_writers/WriterTestSupport.h"
#include "tools/save/HeaderDialogPlacement.h"
#include "tools/save/HeaderDialogScript.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/SaveTM14.h"
#include "tools/save/WriterShim.h"
#include "tests/UserInput.h"
#include "tools/save/SaveIES.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmIESLabels.h"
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
    frmIESLabels::ShowHook = nullptr;
    unsetenv("VELDRA_DIALOG_SCRIPT");
    unsetenv("VELDRA_DIALOG_LOG");
    WriterTest::TearDown();
  }
  std::string script_;
};

TEST_F(ScriptedHeaderDialogs, AnswersTypeIntoTheBoxesOrCancel) {
  dir.write("dialogs.txt", "OK|txtDA=7|Combo1=1|txtBase=0.5\nCANCEL\nOK|txtManufac=Maker\nOK|txtTestLab=Lab 9\n");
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

  // The IES dialog offers the one keyword the record lacks of those LM-63-2002 requires.
  PhotometricRecord tm14 = r;
  tm14.Keywords(1) = "CIBSE/1";
  tm14.Keywords(3) = "[MANUFAC] m";
  tm14.Keywords(4) = "[ISSUEDATE] d";
  Current(tm14, "e.ies");
  ASSERT_TRUE(SaveIES::gfnWriteIESFile());
  EXPECT_NE(readBytes(dir.file("e.ies")).find("\r\n[TESTLAB] Lab 9\r\n"), std::string::npos);

  // A used-up script cancels.
  Current(TypeC({0, 90}, {0, 90}, [](float, float) { return 50.0; }), "d.ldt");
  EXPECT_FALSE(SaveEULUMDAT::gfnWriteEULUMDATFile());

  // The log names each dialog with what it offered and the answer taken.
  const std::string log = readBytes(dir.file("dialogs.log"));
  EXPECT_EQ(splitLines(log).size(), 5u) << log;
  EXPECT_NE(log.find("\"boxes\":{\"txtTestLab\":\"\"},\"dialog\":\"frmIESLabels\""), std::string::npos) << log;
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
  EXPECT_FALSE(frmIESLabels::ShowHook);
}

// The TM14 dialog's OK with required fields left empty, as a user meets it: the message names
// every field still to fill in (the volt-amps must be a number), the cursor goes to the first, the
// dialog stays and nothing is stored; filled in, OK stores the lines and closes it.
TEST_F(WriterTest, Tm14DialogNamesTheFieldsStillToFillIn) {
  PhotometricRecord r = TypeC({0}, {0, 90}, [](float, float) { return 50.0; });
  Current(r, "names.tml");
  frmTM14 d;
  d.ClearFields();
  ASSERT_TRUE(userinput::showActive(d));
  const struct { QLineEdit* box; const char* typed; } typed[] = {
      {d.txtTEST, "T-1"}, {d.txtLUMINAIRE, "Lum"}, {d.txtLAMP, "LED"}, {d.txtVA, "abc"},
      {d.txtBase, "0.5"}, {d.txtSide, "0.1"}, {d.txtEnd, "0.1"}};
  for (const auto& t : typed) {
    userinput::clickAt(t.box);
    userinput::typeKeys(QString::fromLatin1(t.typed));
  }
  userinput::clickAt(d.cmdOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt,
            "Some of the required fields have not been filled out.\r\n\r\nPlease fill in: Line 3: [LUMCAT], Input "
            "Volt-Amps (a number), Design Attitude.");
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.txtLUMCAT->hasFocus());
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Keywords, r.Keywords) << "nothing stored";

  userinput::typeKeys(QStringLiteral("CAT-9"));
  userinput::clickAt(d.txtVA);
  userinput::press(Qt::Key_A, Qt::ControlModifier);
  userinput::typeKeys(QStringLiteral("33"));
  userinput::clickAt(d.txtDA);
  userinput::typeKeys(QStringLiteral("0"));
  userinput::clickAt(d.cmdOK);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(SaveIES::gfnFindKeyword("[LUMCAT] CAT-9"), 3);
  EXPECT_NE(d.RtnStr().find("\r\nCAT-9\r\n"), std::string::npos);
}

// Each header dialog shown for real, as a user ends it: its Cancel button, Esc and a close of its
// window cancel the save, OK answers it, and each ends the modal showing. It is centred on the
// host when first shown and again after its window was closed; otherwise it comes back where the
// user moved it.
TEST_F(WriterTest, HeaderDialogsEndByTheirButtonsEscOrACloseAndComeBackWhereTheyWere) {
  testApp();
  const OwnHome home;
  Stashor::HostCaption = "Veldra host for the header dialogs";
  QWidget host;
  host.setWindowTitle(QString::fromStdString(Stashor::HostCaption));
  host.setGeometry(20, 20, 760, 560);
  platform::Windows::Publish(&host);
  Current(TypeC({0, 90}, {0, 90}, [](float, float) { return 50.0; }), "dialogs.ldt");

  frmIESLabels ies;
  ies.PrepareForRecord({"[TEST]"});
  frmTM14 tm14;
  tm14.ClearFields();
  // Every field TM14 requires, so that OK is taken.
  for (QLineEdit* box : {tm14.txtTEST, tm14.txtLUMCAT, tm14.txtLUMINAIRE, tm14.txtLAMP, tm14.txtVA, tm14.txtDA,
                         tm14.txtBase, tm14.txtSide, tm14.txtEnd})
    box->setText(QStringLiteral("1"));
  frmEULUMDAT eulumdat;
  eulumdat.PrepareForRecord();
  struct Dialog {
    const char* name;
    QDialog* window;
    QPushButton *ok, *cancel;
    std::function<void()> showModal;
  };
  const Dialog dialogs[] = {
      {"IES", &ies, ies.cmdOK, ies.cmdCancel, [&] { ies.ShowModal(); }},
      {"TM14", &tm14, tm14.cmdOK, tm14.cmdCancel, [&] { tm14.ShowModal(); }},
      {"EULUMDAT", &eulumdat, eulumdat.cmdOK, eulumdat.cmdCancel, [&] { eulumdat.ShowModal(); }},
  };
  enum class Hand { CancelButton, Esc, CloseWindow, OkButton };
  const QPoint moved(40, 30);
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    std::optional<QPoint> placed;
    // Placed and moved by the user at the first showing; where it was moved at the next two; placed
    // afresh after the third's close.
    const struct { Hand hand; bool cancelled; bool atPlaced; } showings[] = {
        {Hand::CancelButton, true, true}, {Hand::Esc, true, false}, {Hand::CloseWindow, true, false},
        {Hand::OkButton, false, true}};
    for (const auto& s : showings) {
      SCOPED_TRACE(int(s.hand));
      gDialogCancelled = !s.cancelled;
      std::optional<QPoint> shownAt;
      const userinput::ModalHands hands([&](QWidget* w) {
        if (w != d.window) return;
        shownAt = w->pos();
        if (!placed) {
          placed = w->pos();
          w->move(*placed + moved);
        }
        switch (s.hand) {
          case Hand::CancelButton: return userinput::clickAt(d.cancel);
          case Hand::Esc: return QTest::keyClick(w, Qt::Key_Escape);
          case Hand::CloseWindow: w->windowHandle()->close(); return;
          case Hand::OkButton: return userinput::clickAt(d.ok);
        }
      });
      d.showModal();
      ASSERT_TRUE(shownAt) << "the dialog did not show";
      EXPECT_EQ(*shownAt, s.atPlaced ? *placed : *placed + moved);
      EXPECT_EQ(gDialogCancelled, s.cancelled);
      EXPECT_FALSE(d.window->isVisible());
    }
    const QRect r = platform::Windows::Rect(platform::Windows::HandleOf(&host));
    ASSERT_TRUE(placed);
    // Centred across the host; upright the taller dialogs are kept on the test's small screen.
    EXPECT_NEAR(placed->x() + d.window->width() / 2, r.center().x(), 2);
  }
  Stashor::HostCaption = "VeldraDesk";
}

// The EULUMDAT and TM14 dialogs open with their headings, in bold, whole.
TEST_F(WriterTest, HeaderDialogsShowTheirHeadings) {
  frmEULUMDAT eulumdat;
  frmTM14 tm14;
  frmIESLabels ies;
  const std::pair<QWidget*, const char*> cases[] = {
      {&eulumdat, "EULUMDAT Format Requires These Labels To Be Included:"},
      {&tm14, "TM-14 Format Requires Including These Labels:"},
      {&ies, "IES LM-63-2002 Format Requires These Labels To Be Included:"}};
  for (const auto& [dialog, heading] : cases) {
    SCOPED_TRACE(heading);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 30000));
    QLabel* found = nullptr;
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->text() == QString::fromLatin1(heading)) found = l;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isVisible());
    EXPECT_TRUE(found->font().bold());
    EXPECT_GE(found->width(), found->sizeHint().width()) << "cut at its right";
    for (QGroupBox* frame : dialog->findChildren<QGroupBox*>())
      EXPECT_LT(found->geometry().top(), frame->geometry().top()) << "above the boxes";
    dialog->hide();
  }
}

}  // namespace
