// The wizard's link to its host: a DATACHANGED that replaces a loaded record leaves the loaded
// files' names in the hidden box txtFiles, one a line and as written; one that replaces none
// leaves the box alone.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "readers/VeldraMain.h"
#include "tests/TestApp.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/new/frmSample.h"

namespace {

class WizardHostLinkTest : public ExchangeTest {
 protected:
  void SetUp() override {
    testApp();
    ExchangeTest::SetUp();
    VeldraMain::ScratchRecords.ReDim(1);
    form = std::make_unique<frmSample>();
    form->Form_Load();
    form->tmrDataExchange.stop();
  }
  void TearDown() override {
    form.reset();
    ExchangeTest::TearDown();
  }
  // What the host writes into the exchange section before it sends DATACHANGED.
  static void hostSends(const std::vector<PhotometricRecord>& records) {
    VeldraMain::ScratchRecords.ReDim(int(records.size()));
    for (int i = 1; i <= int(records.size()); ++i) VeldraMain::ScratchRecords(i) = records[size_t(i - 1)];
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, int(records.size()), 1), int(records.size()));
  }
  QStringList filesShown() const {
    return form->txtFiles->toPlainText().remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  std::unique_ptr<frmSample> form;
};

}  // namespace

TEST_F(WizardHostLinkTest, AUsedDataChangedListsTheLoadedFilesInTheHiddenFilesBox) {
  VeldraMain::LoadedRecords.ReDim(2);
  VeldraMain::LoadedRecords(1) = makeRecord("/data/a.ies", 2, 3);
  VeldraMain::LoadedRecords(2) = makeRecord("/data/b.ies", 2, 3);
  EXPECT_TRUE(form->txtFiles->isHidden());
  EXPECT_TRUE(filesShown().isEmpty());

  hostSends({makeRecord("/DATA/A.IES", 2, 3)});  // another letter case: no loaded file
  form->msbCmd("DataChanged");
  EXPECT_TRUE(form->txtCmds->toPlainText().contains(QStringLiteral("Data received but not used")));
  EXPECT_TRUE(filesShown().isEmpty());

  hostSends({makeRecord("/data/b.ies", 3, 3)});
  form->msbCmd("DataChanged");
  EXPECT_TRUE(form->txtCmds->toPlainText().contains(QStringLiteral("Updated data received and used")));
  EXPECT_EQ(filesShown(), (QStringList{QStringLiteral("/data/a.ies"), QStringLiteral("/data/b.ies")}));
  EXPECT_EQ(VeldraMain::LoadedRecords(2).NumHorAngles, 3);
  EXPECT_TRUE(form->txtFiles->isHidden());

  // A name is the file system's bytes (UTF-8), shown as written.
  const std::string named = "/data/Stra\xc3\x9f" "e \xe2\x82\xac.ies";  // "Straße €.ies"
  VeldraMain::LoadedRecords(1) = makeRecord(named, 2, 3);
  hostSends({makeRecord(named, 2, 4)});
  form->msbCmd("DataChanged");
  EXPECT_EQ(filesShown(), (QStringList{QString::fromUtf8(named.c_str()), QStringLiteral("/data/b.ies")}));
}
