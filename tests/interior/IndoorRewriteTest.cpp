// The interior figures of every corpus and fixture file against its rewrites: candela halved with
// the multiplier doubled give the same figures; the luminous dimensions in the other unit give
// the same unit-free figures and the same luminance (cd/m2) within the single precision.
#include <gtest/gtest.h>

#include <cmath>

#include "PhotometryRewrites.h"
#include "interior/IndoorFixture.h"

using namespace IndoorReportMod;

namespace {

// Snapshot of one run's results, copied out of the module's globals because the next run
// overwrites them. Dimensionless and lumen figures sit apart from the luminances, since a change
// of length unit may round only the latter.
struct IndoorFigures {
  std::string cie;
  int shape = 0;
  std::vector<double> unitFree, luminance;
};

IndoorFigures Figures() {
  IndoorFigures f{CIEType, LuminousShape, {}, {}};
  // LER keeps the previous run's value when a record has no watts, so it still agrees across the
  // runs of one file.
  for (double v : {double(LuminaireEfficiency), LampLumens, double(SpacingCriterion0_180), double(SpacingCriterion90_270),
                   double(SpacingCriterionDiagonal), double(LER)})
    f.unitFree.push_back(v);
  for (int k = 1; k <= TenDegreeZoneLumens.Count(); ++k) f.unitFree.push_back(TenDegreeZoneLumens(k));
  for (const ZoneRow& z : ZoneRows) f.unitFree.push_back(ZonalLumenSummary.*z.Field);
  for (int row = 1; row <= CUTable.Count(); ++row)
    for (int c = 1; c <= CUTable(row).Ceilings.Count(); ++c)
      for (int w = 1; w <= CUTable(row).Ceilings(c).Walls.Count(); ++w)
        f.unitFree.push_back(CUTable(row).Ceilings(c).Walls(w).Floors(1).CU);
  // Plane is the outer loop, so a failing index k means plane k / 5 + 1 and angle k % 5 + 1: k = 7
  // is plane 2, angle 3.
  for (int p = 1; p <= 3; ++p)
    for (int i = 1; i <= 5; ++i) f.luminance.push_back(LuminanceTable(p, i));
  return f;
}

class IndoorRewrite : public IndoorTest {
 protected:
  IndoorFigures calc(const PhotometricRecord& file) {
    // The maximum must be found before the calculation, which may convert the working copy to Type
    // C; the caller's record stays untouched for the next rewrite.
    show(AsReceived(file));
    CalcIndoorReport();
    return Figures();
  }
};

TEST_F(IndoorRewrite, EveryFileGivesTheSameFiguresForTheSameLuminaireWrittenOtherwise) {
  const auto& files = RewriteFiles();
  // Stops an empty or shrunken corpus from passing unnoticed.
  ASSERT_GE(files.size(), 60u);
  for (const RewriteFile& f : files) {
    const IndoorFigures written = calc(f.record);
    const IndoorFigures halved = calc(MultiplierRewrite(f.record));
    EXPECT_EQ(halved.cie, written.cie) << f.name;
    // Compared exactly, as scaling by two loses no bits in binary floating point.
    EXPECT_EQ(halved.unitFree, written.unitFree) << f.name << ": multiplier doubled, candela halved";
    EXPECT_EQ(halved.luminance, written.luminance) << f.name << ": multiplier doubled, candela halved";
    const IndoorFigures other = calc(UnitRewrite(f.record));
    EXPECT_EQ(other.shape, written.shape) << f.name;
    EXPECT_EQ(other.unitFree, written.unitFree) << f.name << ": the other length unit";
    // Guards the indexing below.
    ASSERT_EQ(other.luminance.size(), written.luminance.size());
    // A luminance of 2000 may differ by 0.021; the fixed 0.001 covers values near zero.
    for (size_t k = 0; k < written.luminance.size(); ++k)
      EXPECT_NEAR(other.luminance[k], written.luminance[k], 1e-5 * std::fabs(written.luminance[k]) + 1e-3)
          << f.name << ": luminance " << k << " in the other length unit";
  }
}

}  // namespace
