// The Edit Raw dialog over the editing window: the text shown, a valid edit taken back into record
// 1 and the window, an invalid one refused with the dialog kept open, Cancel, and an OK on the text
// as composed that leaves record 1 as it was.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "tests/TestApp.h"
#include "tests/edit/EditFixture.h"
#include "tools/edit/SaveIES.h"
#include "tools/edit/dlgPreview.h"
#include "tools/edit/frmEdit.h"

namespace {

class RawEditTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
    rt::SetMsgBoxHook([this](const std::string& prompt, int, const std::string&) {
      shown_.push_back(prompt);
      return int(rt::vbOK);
    });
    dlgWarn::ShowHook = [this](const std::vector<std::string>& lines) { warnings_ = lines; };
    form_ = std::make_unique<frmEdit>();
    EXPECT_TRUE(EditCore::gfnStart("", *form_));  // on the sample, then on the test's record
    VeldraMain::ScratchRecords(1) = makeEditRecord(1, "IESNA:LM-63-2002");
    VeldraMain::ScratchRecords(1).Candela(2, 3) = 7.1264;
    form_->gsbLoadWindow();
  }
  void TearDown() override {
    dlgWarn::ShowHook = nullptr;
    form_.reset();
    EditTest::TearDown();
  }
  // Presses Edit Raw; once the dialog runs, act on it.
  void editRaw(std::function<void(dlgPreview&)> act) {
    QTimer::singleShot(0, form_.get(), [this, act] { act(form_->Preview()); });
    form_->cmdPreview_Click();
  }
  static void replace(dlgPreview& d, const std::string& from, const std::string& to) {
    std::string text = d.Text();
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    d.SetText(text.replace(at, from.size(), to));
  }
  std::vector<std::string> shown_, warnings_;
  std::unique_ptr<frmEdit> form_;
};

TEST_F(RawEditTest, AValidEditReachesRecordAndWindow) {
  form_->txtNumLamps->setText(QStringLiteral("3"));  // stored into the record before the text is made
  std::string opened;
  editRaw([&](dlgPreview& d) {
    opened = d.Text();
    replace(d, "[MANUFAC] Maker", "[MANUFAC] Other maker");
    replace(d, "\r\n3 1500 ", "\r\n4 1500 ");
    d.OKButton->click();
  });
  EXPECT_EQ(opened, SaveIES::gfnComposedText());
  EXPECT_EQ(opened.substr(0, 18), "IESNA:LM-63-2002\r\n");
  EXPECT_FALSE(form_->Preview().isVisible());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(record1().Keywords(4), "[MANUFAC] Other maker");
  EXPECT_EQ(record1().NumLamps, 4);
  EXPECT_EQ(form_->txtNumLamps->text(), QStringLiteral("4"));
  EXPECT_EQ(record1().Filename, "/data/lum/Lum.ies");
  // Read back from its text: three decimals.
  EXPECT_DOUBLE_EQ(record1().Candela(2, 3), 7.126);
}

TEST_F(RawEditTest, AnInvalidTextIsRefusedAndCancelKeepsTheStoredRecord) {
  PhotometricRecord before;
  editRaw([&](dlgPreview& d) {
    before = record1();
    replace(d, " 1 72.5\r\n", " 1 0\r\n");
    d.OKButton->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.Text().find(" 1 0\r\n"), std::string::npos);  // as the user left it
    d.cmdCancel->click();
  });
  EXPECT_EQ(shown_, std::vector<std::string>{"This is no longer a valid file."});
  EXPECT_FALSE(form_->Preview().isVisible());
  EXPECT_EQ(record1().InputWatts, before.InputWatts);
  EXPECT_EQ(record1().Candela, before.Candela);
  EXPECT_EQ(record1().Keywords, before.Keywords);
}

TEST_F(RawEditTest, OkOnTheTextAsComposedLeavesTheRecordAsItWas) {
  editRaw([](dlgPreview& d) { d.OKButton->click(); });
  EXPECT_TRUE(shown_.empty());
  EXPECT_DOUBLE_EQ(record1().Candela(2, 3), 7.1264);
}

TEST_F(RawEditTest, AFaultOnTheFormKeepsTheDialogShut) {
  form_->txtWatt->setText(QStringLiteral("0"));
  bool opened = false;
  QTimer::singleShot(0, form_.get(), [&] { opened = form_->Preview().isVisible(); });
  form_->cmdPreview_Click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(warnings_.empty());
}

}  // namespace
