// The library record's LCS rating with the shipped LCSRating.txt, worked by hand: the Glare
// category rates FVH, BVH, FH and BH; its FH row is 660, 1800, 5000 ... lumens in both tables,
// its BH row 110, 500, 1000, 2500 ... in the ordinary table and 660, 1800, 5000 ... in the Type V
// table, so FH = BH = 1800 lm gives G1 against Type V and G3 against the ordinary table. The
// stored lateral class chooses the table, as in the roadway report, whatever the zones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/TextFile.h"
#include "tools/library/Catalyx.h"

namespace {

class CatalyxRating : public ::testing::Test {
 protected:
  void SetUp() override {
    Catalyx::LCSRatingTable = {};
    std::string error;
    ASSERT_TRUE(LCSRating::gfnParseLCSRating(
        rt::ReadAllBytes(std::string(VELDRA_RESOURCES) + "/LCSRating.txt"), Catalyx::LCSRatingTable,
        error))
        << error;
    VeldraMain::ScratchRecords.ReDim(1);
    PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    r.FL = r.BL = 120.5f;
    r.FM = r.BM = 400;
    r.FH = r.BH = 1800;
    r.FVH = r.BVH = 50;
  }
  PhotometricRecord& record() { return VeldraMain::ScratchRecords(1); }
  std::string rate() {
    Catalyx::gsbCalcLCS(1);
    return Catalyx::LCSRatingText;
  }
};

TEST_F(CatalyxRating, TheStoredLateralClassChoosesTheTable) {
  // Backlight: BL 120.5 > 110, BM 400 <= 500 and BH 1800 <= 2500 in both tables: B3.
  struct Case { const char* lateral; const char* rating; } cases[] = {
      {"Type IV", "B3-U0-G3"},  // front and back equal, yet not a Type V: the ordinary table
      {"Type III", "B3-U0-G3"}, {"Type V", "B3-U0-G1"}, {"Type VS", "B3-U0-G1"},
      {"type v", "B3-U0-G3"},   // the class as the roadway report writes it, letter for letter
      {"", "B3-U0-G3"},
  };
  for (const Case& c : cases) {
    record().IESClass = c.lateral;
    EXPECT_EQ(rate(), c.rating) << c.lateral;
  }
  // Zones that differ front to back do not change the choice either.
  record().IESClass = "Type V";
  record().FM = 401;
  EXPECT_EQ(rate(), "B3-U0-G1");
}

TEST_F(CatalyxRating, UplightZonesDoNotChooseTheTable) {
  record().UL = 5;
  record().UH = 20;  // U2 by the larger of the two
  record().IESClass = "Type V";
  EXPECT_EQ(rate(), "B3-U2-G1");
}

TEST_F(CatalyxRating, ReadsTheProgramFoldersTableOnceWhenItFailsToOpen) {
  // The test program's folder has no LCSRating.txt: the warning, the title "N.A.", nothing rated,
  // and no second warning at the next rating.
  Catalyx::LCSRatingTable = {};
  int warnings = 0;
  rt::MsgBoxHook hook = [&](const std::string&, int, const std::string&) {
    ++warnings;
    return 1;
  };
  rt::SetMsgBoxHook(hook);
  EXPECT_EQ(rate(), "");
  EXPECT_EQ(rate(), "");
  rt::SetMsgBoxHook({});
  EXPECT_EQ(Catalyx::LCSRatingTable.Title, "N.A.");
  EXPECT_EQ(warnings, 1);
}

}  // namespace
