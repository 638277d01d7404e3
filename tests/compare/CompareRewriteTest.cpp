// The comparison's interior, roadway and floodlight items of every corpus and fixture file against
// its rewrites: candela halved with the multiplier doubled give the same item texts; the luminous
// dimensions in the other unit give the same texts for every item that holds no length.
#include <gtest/gtest.h>

#include "CompareFixture.h"
#include "PhotometryRewrites.h"

using namespace Compare;

namespace {

// Every interior, roadway and floodlight item's label and value text of compared file 1.
std::vector<std::pair<std::string, std::string>> Items(const PhotometricRecord& file) {
  ReceivedRecords.ReDim(1);
  ReceivedRecords(1) = file;
  EXPECT_TRUE(gsbLoadFiles());
  std::vector<std::pair<std::string, std::string>> items;
  for (int code = 1000; code <= 3999; ++code) {
    std::string label = gfnGetData(code, 1, 1);
    if (label.empty()) continue;
    items.emplace_back(std::move(label), gfnGetData(code, 1, 0));
  }
  return items;
}

bool HoldsALength(const std::string& label) {
  for (const char* word : {"Width", "Length", "Height", "Luminance", "Shape", "Dimension", "Units"})
    if (label.find(word) != std::string::npos) return true;
  return false;
}

class CompareRewriteFile : public CompareTest, public testing::WithParamInterface<std::string> {};

TEST_P(CompareRewriteFile, SameItemsForTheSameLuminaireWrittenOtherwise) {
  const std::optional<RewriteFile> f = ReadRewriteFile(GetParam());
  ASSERT_TRUE(f.has_value()) << GetParam() << " no longer reads without a finding";
  compared(1);
  const auto written = Items(f->record);
  ASSERT_GT(written.size(), 50u);
  EXPECT_EQ(Items(MultiplierRewrite(f->record)), written) << "multiplier doubled, candela halved";
  const auto other = Items(UnitRewrite(f->record));
  ASSERT_EQ(other.size(), written.size());
  for (size_t k = 0; k < written.size(); ++k) {
    if (!HoldsALength(written[k].first)) {
      EXPECT_EQ(other[k], written[k]) << "the other length unit";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CompareRewriteFile, testing::ValuesIn(CleanRewriteFilePaths()),
                         [](const testing::TestParamInfo<std::string>& info) { return RewriteTestName(info.param); });

}  // namespace
