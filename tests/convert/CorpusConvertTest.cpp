// Every corpus web without upward light keeps its luminaire lumens through a conversion to
// Type B and to Type C on the default target sets.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "tests/convert/MsgBoxLog.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/convert/ConvertData.h"

namespace {

double Lumens(const PhotometricRecord& r, double* upward = nullptr) {
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r));
  if (upward) *upward = calc.CalcZoneLumens(90, 180);
  return photocalc::PhotometricCalculator::HeldLuminaireLumens();
}

TEST(CorpusConvert, WebsWithoutUpwardLightKeepTheirLumensThroughEitherType) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(VELDRA_CORPUS) / "ies";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == corpustest::kLargestWeb) continue;  // the benchmark's; too slow for a test
    std::optional<PhotometricRecord> read = corpustest::ReadCorpusIES(name);
    if (!read || read->PhotometricType == 3) continue;
    PhotometricRecords received(1), working(1);
    received(1) = *read;
    ToolFrame::gsbCopyRecord(received, 1, working, 1, -1);  // candela times the multiplier, as fetched
    photocalc::PhotometricCalculator::ClearHeldState();
    double upward = 0;
    const double lumens = Lumens(working(1), &upward);
    if (!(lumens > 0) || upward > 1e-6 * lumens) continue;
    SCOPED_TRACE(name);
    for (bool typeC : {true, false}) {
      MsgBoxLog boxes;
      PhotometricRecord converted;
      ASSERT_TRUE(ConvertData::mfnConvertData(ConvertData::gfnDefaultChoices(typeC, working(1).PhotometricType), working(1), converted))
          << (boxes.shown.empty() ? "" : boxes.shown[0].prompt);
      EXPECT_NEAR(Lumens(converted), lumens, 0.01 * lumens) << (typeC ? "to Type C" : "to Type B");
    }
    ++checked;
  }
  RecordProperty("checked", checked);
  EXPECT_GT(checked, 0);
}

}  // namespace
