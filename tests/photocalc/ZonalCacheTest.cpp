// What the calculator keeps of one loaded photometry (zonal lumens, spacing curves, whole flux,
// the roadway's side lumens) gives what working it out afresh gives, and a new load or a
// conversion replaces it.
#include <gtest/gtest.h>

#include <cmath>

#include "photocalc/PhotometricCalculator.h"
#include "tests/photocalc/CorpusRecord.h"

using namespace photocalc;

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

// The flux integral of CGrid::Flux with the trigonometry worked out cell by cell, as it was
// first written: the reference for the version that works it out once per vertical interval.
double CellByCellFlux(const CGrid& grid, double g1, double g2, double c1, double c2) {
  const auto& c = grid.c;
  const auto& g = grid.g;
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    double ca = c[i], cb = c[i + 1];
    double x0 = std::max(ca, c1), x1 = std::min(cb, c2);
    if (x1 <= x0 || cb <= ca) continue;
    double span = cb - ca;
    double wB = ((x1 - ca) * (x1 - ca) - (x0 - ca) * (x0 - ca)) / (2 * span) * kRad;
    double wA = (x1 - x0) * kRad - wB;
    for (std::size_t j = 0; j + 1 < g.size(); ++j) {
      double ga = g[j], gb = g[j + 1];
      double y0 = std::max(ga, g1), y1 = std::min(gb, g2);
      if (y1 <= y0 || gb <= ga) continue;
      double r0 = y0 * kRad, r1 = y1 * kRad, ra = ga * kRad, rb = gb * kRad;
      double s0 = std::cos(r0) - std::cos(r1);
      double s1 = (std::sin(r1) - r1 * std::cos(r1)) - (std::sin(r0) - r0 * std::cos(r0));
      double uB = (s1 - ra * s0) / (rb - ra);
      double uA = s0 - uB;
      total += wA * (uA * grid.cd[i][j] + uB * grid.cd[i][j + 1]) +
               wB * (uA * grid.cd[i + 1][j] + uB * grid.cd[i + 1][j + 1]);
    }
  }
  return total;
}

void ExpectSameRoadway(const RoadwayUtilization& a, const RoadwayUtilization& b) {
  EXPECT_EQ(a.StreetDownLumens, b.StreetDownLumens);
  EXPECT_EQ(a.HouseUpLumens, b.HouseUpLumens);
  for (int k = 1; k <= a.StreetSideCU.Count(); ++k) {
    EXPECT_EQ(a.StreetSideCU(k), b.StreetSideCU(k)) << "ratio " << k;
    EXPECT_EQ(a.HouseSideCU(k), b.HouseSideCU(k)) << "ratio " << k;
  }
}

rt::Array1<float> Ratios() {
  rt::Array1<float> r(4);
  for (int k = 1; k <= 4; ++k) r(k) = 0.75f * k;
  return r;
}

void ExpectSameZonal(const ZonalLumensResult& a, const ZonalLumensResult& b) {
  EXPECT_EQ(a.DownwardEfficiency, b.DownwardEfficiency);
  EXPECT_EQ(a.UpwardEfficiency, b.UpwardEfficiency);
  EXPECT_EQ(a.DirectRatio, b.DirectRatio);
  EXPECT_EQ(a.CIEType, b.CIEType);
  EXPECT_EQ(a.LuminaireLumens, b.LuminaireLumens);
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(a.ZonalLumens(k), b.ZonalLumens(k)) << "zone " << k;
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(a.Spacing.Line[p], b.Spacing.Line[p]) << "plane " << 90 * p;
    EXPECT_EQ(a.Spacing.Square[p], b.Spacing.Square[p]) << "plane " << 45 + 90 * p;
  }
}

ZonalLumensResult FreshZonal(const PhotometricRecord& r, float rcr, float scale = 1.0f) {
  PhotometricCalculator::ClearHeldState();
  PhotometricRecord copy = r;
  copy.CandelaFactor = scale;
  PhotometricCalculator calc;
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(copy));
  return calc.CalcZonalLumens(rcr);
}

// Rotational, bilateral and full webs, small and large.
const char* const kFiles[] = {"eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", "pv_label_lines.ies",
                              "pv_rectangular_opening_with_height.ies",
                              "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"};

TEST(ZonalCache, RepeatedCallsGiveWhatAFreshLoadAndTheCellByCellIntegralGive) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const auto r = corpustest::ReadCorpusIES(name);
    if (!r) GTEST_SKIP() << "no corpus file " << name;
    ZonalLumensResult fresh[11];
    for (int rcr = 0; rcr <= 10; ++rcr) fresh[rcr] = FreshZonal(*r, static_cast<float>(rcr));

    PhotometricCalculator::ClearHeldState();
    PhotometricCalculator calc;
    calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(*r));
    for (int rcr = 10; rcr >= 0; --rcr) {  // the other way round: no ratio's direct ratio is kept
      SCOPED_TRACE(rcr);
      ExpectSameZonal(calc.CalcZonalLumens(static_cast<float>(rcr)), fresh[rcr]);
    }

    const CGrid grid = CGrid::FromWeb(PhotometricCalculator::HeldWeb());
    const ZonalLumensResult z = calc.CalcZonalLumens(0);
    for (int k = 1; k <= 18; ++k)
      EXPECT_EQ(z.ZonalLumens(k), static_cast<float>(CellByCellFlux(grid, 10.0 * (k - 1), 10.0 * k, 0, 360)));
    const double whole = CellByCellFlux(grid, 0, 180, 0, 360);
    EXPECT_NEAR(PhotometricCalculator::HeldLuminaireLumens(), whole, 1e-12 * whole);
    EXPECT_EQ(calc.CalcZoneLumens(12.5f, 77.3f), static_cast<float>(CellByCellFlux(grid, 12.5f, 77.3f, 0, 360)));
    const LcsZones lcs = calc.CalcLcsZoneLumens();
    // The front is the half about C 0, the back the half about C 180.
    EXPECT_FLOAT_EQ(lcs.FM, static_cast<float>(CellByCellFlux(grid, 30, 60, 270, 360) + CellByCellFlux(grid, 30, 60, 0, 90)));
    EXPECT_FLOAT_EQ(lcs.BH, static_cast<float>(CellByCellFlux(grid, 60, 80, 90, 270)));
    for (int p = 0; p < 4; ++p)
      for (std::size_t i = 0; i < z.Spacing.Line[p].size(); i += 37) {
        const double line = std::atan(i * SpacingData::kStep / 2.0) / kRad;
        const double square = std::atan(i * SpacingData::kStep / std::sqrt(2.0)) / kRad;
        EXPECT_EQ(z.Spacing.Line[p][i], PhotometricCalculator::HeldIntensityC(90.0 * p, line));
        EXPECT_EQ(z.Spacing.Square[p][i], PhotometricCalculator::HeldIntensityC(45.0 + 90.0 * p, square));
      }
  }
}

// Everything that replaces the held photometry replaces what is kept of it.
TEST(ZonalCache, ANewLoadOrAConversionReplacesWhatIsKept) {
  const auto indoor = corpustest::ReadCorpusIES(kFiles[0]);
  const auto road = corpustest::ReadCorpusIES(kFiles[3]);
  if (!indoor || !road) GTEST_SKIP() << "no corpus";
  const ZonalLumensResult roadFresh = FreshZonal(*road, 3);
  const ZonalLumensResult indoorDoubled = FreshZonal(*indoor, 3, 2.0f);
  PhotometricCalculator calc;
  FreshZonal(*road, 0);
  const double roadLumens = PhotometricCalculator::HeldLuminaireLumens();
  const RoadwayUtilization roadUtilization = calc.CalcRoadwayUtilization(Ratios());

  // The indoor web loaded and everything that is kept of it worked out.
  auto loadIndoor = [&] {
    calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(*indoor));
    PhotometricCalculator::HeldLuminaireLumens();
    calc.CalcRoadwayUtilization(Ratios());
    return calc.CalcZonalLumens(3);
  };

  const ZonalLumensResult indoorZonal = loadIndoor();
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(*road));
  ExpectSameZonal(calc.CalcZonalLumens(3), roadFresh);
  EXPECT_EQ(PhotometricCalculator::HeldLuminaireLumens(), roadLumens);
  ExpectSameRoadway(calc.CalcRoadwayUtilization(Ratios()), roadUtilization);

  loadIndoor();
  PhotometricRecord doubled = *indoor;
  doubled.CandelaFactor = 2.0f;  // the same web at another scale
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(doubled));
  ExpectSameZonal(calc.CalcZonalLumens(3), indoorDoubled);
  EXPECT_NEAR(calc.CalcZonalLumens(3).LuminaireLumens, 2 * indoorZonal.LuminaireLumens,
              1e-6 * indoorZonal.LuminaireLumens);

  // A tilted conversion: what a fresh load of the converted web gives.
  loadIndoor();
  calc.ConvertWeb({0, "0,360,5", "0,180,2.5", 0, 40, 0, 0});
  const ZonalLumensResult converted = calc.CalcZonalLumens(3);
  const double convertedLumens = PhotometricCalculator::HeldLuminaireLumens();
  const RoadwayUtilization convertedRoadway = calc.CalcRoadwayUtilization(Ratios());
  const PhotometricWebOut w = calc.GetPhotometricWeb();
  LoadPhotometryArgs again = LoadPhotometryArgs::FromRecord(*indoor);
  again.PhotometricType = w.PhotometricType;
  again.NumHorAngles = w.NumHorAngles;
  again.NumVertAngles = w.NumVertAngles;
  again.HorAngles = w.HorAngles;
  again.VertAngles = w.VertAngles;
  again.Candela = w.Candela;
  PhotometricCalculator::ClearHeldState();
  calc.LoadPhotometry(again);
  ExpectSameZonal(converted, calc.CalcZonalLumens(3));
  EXPECT_EQ(convertedLumens, PhotometricCalculator::HeldLuminaireLumens());
  ExpectSameRoadway(convertedRoadway, calc.CalcRoadwayUtilization(Ratios()));
  EXPECT_LT(converted.DownwardEfficiency, indoorZonal.DownwardEfficiency);  // tilted 40 degrees: less light down
}

}  // namespace

// A web of the held web's shape goes into the held web in place: what is kept of the web before
// must not outlive it, whichever cells changed, and the record it was loaded from stays as it is.
TEST(ZonalCache, AWebOfTheHeldShapeReplacesWhatIsKept) {
  const auto indoor = corpustest::ReadCorpusIES(kFiles[0]);
  if (!indoor) GTEST_SKIP() << "no corpus";
  PhotometricRecord tilted = *indoor;  // more light toward the horizontal, the same angles
  for (int h = 1; h <= tilted.NumHorAngles; ++h)
    for (int v = 1; v <= tilted.NumVertAngles; ++v) tilted.Candela(h, v) *= 1.0 + v / 10.0;
  PhotometricRecord oneCell = *indoor;  // one value of the web changed, as an edit leaves it
  oneCell.Candela(1, 2) += 100;
  const ZonalLumensResult indoorFresh = FreshZonal(*indoor, 3);
  const double indoorLumens = PhotometricCalculator::HeldLuminaireLumens();
  const ZonalLumensResult tiltedFresh = FreshZonal(tilted, 3);
  const ZonalLumensResult oneCellFresh = FreshZonal(oneCell, 3);
  EXPECT_GT(tiltedFresh.UpwardEfficiency, indoorFresh.UpwardEfficiency);

  PhotometricCalculator calc;
  const PhotometricRecord* const order[] = {&*indoor, &tilted, &oneCell, &*indoor};
  for (const PhotometricRecord* r : order) {
    calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(*r));
    const ZonalLumensResult& fresh = r == &tilted ? tiltedFresh : r == &oneCell ? oneCellFresh : indoorFresh;
    ExpectSameZonal(calc.CalcZonalLumens(3), fresh);
    EXPECT_EQ(calc.GetPhotometricWeb().Candela(1, 2), r->Candela(1, 2));
  }
  EXPECT_EQ(PhotometricCalculator::HeldLuminaireLumens(), indoorLumens);

  LoadPhotometryArgs args = LoadPhotometryArgs::FromRecord(*indoor);
  args.Candela(1, 2) = -5;
  EXPECT_EQ(indoor->Candela(1, 2), oneCell.Candela(1, 2) - 100);
  calc.LoadPhotometry(args);
  EXPECT_EQ(calc.GetPhotometricWeb().Candela(1, 2), -5);
}
