// The floodlight figures of every corpus and fixture file against its rewrites (candela halved with
// the multiplier doubled; the luminous dimensions in the other unit), and the printed maximum
// candela against the file's own.
#include <gtest/gtest.h>

#include <memory>

#include "PhotometryRewrites.h"
#include "flood/FloodPrinterFixture.h"
#include "platform/ImageControl.h"
#include "tools/flood/FloodReportPages.h"

using namespace FloodReportMod;

namespace {

struct FloodFigures {
  std::string nema;
  std::vector<double> numbers;
  bool operator==(const FloodFigures&) const = default;
};

FloodFigures Figures() {
  const PhotometricRecord& r = gfnWorkingRecord();
  FloodFigures f{NemaTypeH + " x " + NemaTypeV, {}};
  for (double v : {double(HorBeamAngle), double(VertBeamAngle), double(HorFieldAngle), double(VertFieldAngle),
                   double(BeamLumens), double(FieldLumens), double(LuminaireLumens), double(SpillLumens),
                   double(BeamEfficiency), double(FieldEfficiency), double(TotalEfficiency), r.MaxCandela,
                   double(r.MaxCandelaHorAngle), double(r.MaxCandelaVertAngle), double(BeamAxisHorIndex), double(BeamAxisVertIndex),
                   double(IsoSegments.Count())})
    f.numbers.push_back(v);
  for (int i = 0; i <= LumenGrid.UBound(1); ++i)
    for (int j = 0; j <= LumenGrid.UBound(2); ++j) f.numbers.push_back(LumenGrid(i, j));
  return f;
}

class FloodRewrite : public FloodPrinterTest {
 protected:
  FloodFigures calc(const PhotometricRecord& file) {
    ConvertedFromTypeC = ConvertedToStandardArray = false;
    show(AsReceived(file));
    CalcFloodReport();
    return Figures();
  }
  // The "Maximum Candela" value of the printed summary page.
  double printedMaximum() {
    printer_->KillDoc();
    rec_.Clear();
    platform::ImageControl banner, picture;
    gsbPrintSummaryPage(banner, picture);
    const auto texts = printed();
    for (size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i].text.trimmed() == "Maximum Candela") return texts[i + 1].text.trimmed().remove(',').toDouble();
    return -1;
  }
};

// One value for every direction: a type C web whose 0 and 360 planes agree, and whose nadir and
// zenith hold one value each. Otherwise the file's largest value may stand for a direction that
// another of its values describes too, and no lookup can hold both.
bool OneValuePerDirection(const PhotometricRecord& r) {
  if (r.PhotometricType != 1 || r.NumHorAngles < 2) return true;
  const int n = r.NumHorAngles;
  for (int v = 1; v <= r.NumVertAngles; ++v) {
    if (r.HorAngles(1) == 0 && r.HorAngles(n) == 360 && r.Candela(1, v) != r.Candela(n, v)) return false;
    if (r.VertAngles(v) == 0 || r.VertAngles(v) == 180)
      for (int h = 2; h <= n; ++h)
        if (r.Candela(h, v) != r.Candela(1, v)) return false;
  }
  return true;
}

class FloodRewriteFile : public FloodRewrite, public testing::WithParamInterface<std::string> {};

// The same figures for the same luminaire written otherwise; and the printed maximum candela is
// the file's own: the web brought into type B form about the beam axis holds the direction of the
// file's largest value (a maximum above the horizontal lies outside the floodlight's hemisphere
// and is not asked for).
TEST_P(FloodRewriteFile, SameFiguresWrittenOtherwiseAndTheFilesOwnMaximum) {
  const std::optional<RewriteFile> f = ReadRewriteFile(GetParam());
  ASSERT_TRUE(f.has_value()) << GetParam() << " no longer reads without a finding";
  const PhotometricRecord& r = f->record;
  const FloodFigures written = calc(r);
  EXPECT_EQ(calc(MultiplierRewrite(r)), written) << "multiplier doubled, candela halved";
  EXPECT_EQ(calc(UnitRewrite(r)), written) << "the other length unit";

  const double own = r.MaxCandela * r.Multiplier;
  if ((r.PhotometricType == 1 && r.MaxCandelaVertAngle > 90) || !(own > 0) || !OneValuePerDirection(r)) return;
  calc(r);
  EXPECT_NEAR(printedMaximum(), own, 0.005 * own) << (ConvertedFromTypeC || ConvertedToStandardArray ? "converted" : "");
}

INSTANTIATE_TEST_SUITE_P(Files, FloodRewriteFile, testing::ValuesIn(CleanRewriteFilePaths()),
                         [](const testing::TestParamInfo<std::string>& info) { return RewriteTestName(info.param); });

}  // namespace
