// The roadway figures of every corpus and fixture file against its rewrites (candela halved with
// the multiplier doubled; the luminous dimensions in the other unit), and the printed LCS block of
// the road files against a rewrite with another multiplier.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "PhotometryRewrites.h"
#include "road/RoadPrinterFixture.h"
#include "tools/road/RoadReportPages.h"

using namespace RoadReportMod;

namespace {

// What the roadway calculation leaves for the report, as one comparable value.
struct RoadFigures {
  std::string lateral, longitudinal, cutoff, rating;
  int lcsAvailable = 0;
  std::vector<double> numbers;
  bool operator==(const RoadFigures&) const = default;
};

RoadFigures Figures() {
  RoadFigures f{gLateralClass, gLongitudinalClass, gCutoffClass, gLCSRatingTitle + ": " + gLCSRating, gLCSAvailable, {}};
  auto add = [&](double v) { f.numbers.push_back(v); };
  for (double v : {double(gLuminaireLumens), double(gDownwardEfficiency), double(gLuminaireEfficiency),
                   double(gUpwardWasteRatio), gMaxCd80To90, gMaxCdAt90, double(gMaxCd80To90Pct),
                   double(gMaxCdAt90Pct), double(gLCSZoneTotal), double(gLER), gMaxCdPoint.X, gMaxCdPoint.Y})
    add(v);
  for (int k = 1; k <= gCUStreetSide.Count(); ++k) add(gCUStreetSide(k)), add(gCUHouseSide(k));
  for (size_t k = 0; k < gLCSZoneLumens.size(); ++k)
    add(gLCSZoneLumens[k]), add(gLCSPctLamp[k]), add(gLCSPctLuminaire[k]);
  add(gIsoSegments.Count());
  add(gHalfMaxSegments.Count());
  return f;
}

class RoadRewrite : public RoadTest {
 protected:
  RoadFigures calc(const PhotometricRecord& file) {
    show(AsReceived(file));
    CalcRoadReport();
    return Figures();
  }
};

class RoadRewriteFile : public RoadRewrite, public testing::WithParamInterface<std::string> {};

TEST_P(RoadRewriteFile, SameFiguresForTheSameLuminaireWrittenOtherwise) {
  const std::optional<RewriteFile> f = ReadRewriteFile(GetParam());
  ASSERT_TRUE(f.has_value()) << GetParam() << " no longer reads without a finding";
  const RoadFigures written = calc(f->record);
  EXPECT_EQ(calc(MultiplierRewrite(f->record)), written) << "multiplier doubled, candela halved";
  EXPECT_EQ(calc(UnitRewrite(f->record)), written) << "the other length unit";
}

INSTANTIATE_TEST_SUITE_P(Files, RoadRewriteFile, testing::ValuesIn(CleanRewriteFilePaths()),
                         [](const testing::TestParamInfo<std::string>& info) { return RewriteTestName(info.param); });

// ---- the printed LCS block of the road files ----------------------------------------------------------

class RoadRewritePrint : public RoadPrinterTest {
 protected:
  // The LCS block's zone rows (lumens, % lamp, % luminaire) and the rating line, as printed.
  struct Block {
    std::vector<double> lumens;
    std::string rating;
  };
  Block print(const PhotometricRecord& file) {
    printer_->KillDoc();
    rec_.Clear();
    show(AsReceived(file));
    CalcRoadReport();
    gsbPrintSummaryPage(nullptr, nullptr);
    const auto texts = printed();
    Block b;
    for (size_t i = 0; i < texts.size(); ++i) {
      const QString t = texts[i].text.trimmed();
      if (t == QString::fromStdString(gLCSRatingTitle) && !t.isEmpty() && i + 1 < texts.size())
        b.rating = texts[i + 1].text.trimmed().toStdString();
      for (const char* zone : LCSRating::ZoneNames)
        if (t.startsWith(QString::fromLatin1(zone) + " - ") && i + 1 < texts.size())
          b.lumens.push_back(texts[i + 1].text.trimmed().remove(',').toDouble());
    }
    return b;
  }
};

TEST_F(RoadRewritePrint, HeldOutRoadFilesPrintTheSameZonesAndRatingWithAnotherMultiplier) {
  int seen = 0, without = 0;
  for (const RewriteFile& f : RewriteFiles()) {
    if (f.name.find("Roadway") == std::string::npos && f.name.find("road_luminaire") == std::string::npos) continue;
    ++seen;
    PhotometricRecord other = f.record;
    for (int h = 1; h <= other.NumHorAngles; ++h)
      for (int v = 1; v <= other.NumVertAngles; ++v) other.Candela(h, v) /= 1.5;
    other.Multiplier *= 1.5f;
    const Block written = print(f.record);
    const double luminaire = gLuminaireLumens;
    const bool zones = gLCSAvailable == -1;
    const Block rewritten = print(other);
    if (!zones) {  // a web cut at 90 degrees with light there: no LCS block, however it is written
      ++without;
      EXPECT_TRUE(written.lumens.empty() && rewritten.lumens.empty() && rewritten.rating.empty()) << f.name;
      continue;
    }
    ASSERT_EQ(written.lumens.size(), 10u) << f.name;
    EXPECT_FALSE(written.rating.empty()) << f.name;
    EXPECT_EQ(rewritten.rating, written.rating) << f.name;
    ASSERT_EQ(rewritten.lumens.size(), 10u) << f.name;
    for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(rewritten.lumens[k], written.lumens[k], 0.1) << f.name << " " << k;
    // The downward and upward zones hold the luminaire lumens, once.
    EXPECT_NEAR(std::accumulate(written.lumens.begin(), written.lumens.end(), 0.0), luminaire, 0.001 * luminaire + 1)
        << f.name;
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(without, 1);  // the EULUMDAT road file ends at 90 degrees, lit
}

}  // namespace
