// The template calculation of every corpus and fixture file against its rewrites (candela halved
// with the multiplier doubled; the luminous dimensions in the other unit): the same maximum,
// isolines and tilt corrections, for luminaires turned every way.
#include <gtest/gtest.h>

#include "PhotometryRewrites.h"
#include "TemplateFixture.h"

using namespace TemplateMod;

namespace {

std::vector<double> Figures(PhotometricRecord r) {
  gsbCalcTemplate(r);
  std::vector<double> f = {MaxCalculatedValue, double(r.CandelaFactor), double(IsolineSegments.Count()),
                           double(IsolineLabels.Count())};
  for (int k = 1; k <= IsolineSegments.Count(); ++k)
    for (double v : {IsolineSegments(k).X1, IsolineSegments(k).Y1, IsolineSegments(k).X2, IsolineSegments(k).Y2})
      f.push_back(v);
  for (int k = 1; k <= LuminaireList.Count(); ++k) f.push_back(LuminaireList(k).TiltFactor);
  return f;
}

TEST_F(TemplateTest, EveryFileGivesTheSameTemplateForTheSameLuminaireWrittenOtherwise) {
  const auto& files = RewriteFiles();
  ASSERT_GE(files.size(), 60u);
  TemplateSettings.LLF = 0.9f;
  CurrentLumensPerLamp = 0;
  for (const RewriteFile& f : files) {
    place({at(0, 0, 12), at(15, 5, 12, 30, 20), at(-10, 8, 14, 90, 0, 15, 45)});
    const std::vector<double> written = Figures(AsReceived(f.record));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(Figures(AsReceived(MultiplierRewrite(f.record))), written) << f.name << ": multiplier doubled, candela halved";
    EXPECT_EQ(Figures(AsReceived(UnitRewrite(f.record))), written) << f.name << ": the other length unit";
  }
}

}  // namespace
