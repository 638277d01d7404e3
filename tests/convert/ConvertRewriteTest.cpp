// The conversion of every corpus and fixture file against its rewrites (candela halved with the
// multiplier doubled; the luminous dimensions in the other unit) on both default targets, and the
// warning of the flux the target sets cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PhotometryRewrites.h"
#include "tests/convert/MsgBoxLog.h"
#include "tools/convert/ConvertData.h"

namespace {

struct Converted {
  bool ok = false;
  std::vector<std::string> warnings;
  PhotometricRecord record;
};

Converted Convert(const PhotometricRecord& file, bool typeC) {
  const PhotometricRecord received = AsReceived(file);
  Converted c;
  c.ok = ConvertData::mfnConvertData(ConvertData::gfnDefaultChoices(typeC, received.PhotometricType), received,
                                     c.record, &c.warnings);
  return c;
}

void ExpectSame(const Converted& a, const Converted& b, const std::string& what) {
  EXPECT_EQ(a.ok, b.ok) << what;
  EXPECT_EQ(a.warnings, b.warnings) << what;
  if (!a.ok || !b.ok) return;
  ASSERT_EQ(a.record.NumHorAngles, b.record.NumHorAngles) << what;
  ASSERT_EQ(a.record.NumVertAngles, b.record.NumVertAngles) << what;
  EXPECT_EQ(a.record.Multiplier, b.record.Multiplier) << what;
  int differ = 0;
  for (int h = 1; h <= a.record.NumHorAngles; ++h)
    for (int v = 1; v <= a.record.NumVertAngles; ++v) differ += a.record.Candela(h, v) != b.record.Candela(h, v);
  EXPECT_EQ(differ, 0) << what;
}

class ConvertRewriteFile : public testing::TestWithParam<std::string> {};

TEST_P(ConvertRewriteFile, SameConversionForTheSameLuminaireWrittenOtherwise) {
  MsgBoxLog log;
  const std::optional<RewriteFile> f = ReadRewriteFile(GetParam());
  ASSERT_TRUE(f.has_value()) << GetParam() << " no longer reads without a finding";
  for (bool typeC : {true, false}) {
    const std::string to = typeC ? " to C" : " to B";
    const Converted written = Convert(f->record, typeC);
    ExpectSame(Convert(MultiplierRewrite(f->record), typeC), written, "multiplier doubled, candela halved" + to);
    const Converted other = Convert(UnitRewrite(f->record), typeC);
    ExpectSame(other, written, "the other length unit" + to);
    if (written.ok && other.ok) {
      EXPECT_EQ(other.record.UnitsType, UnitRewrite(f->record).UnitsType);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ConvertRewriteFile, testing::ValuesIn(CleanRewriteFilePaths()),
                         [](const testing::TestParamInfo<std::string>& info) { return RewriteTestName(info.param); });

const PhotometricRecord* File(const std::string& name) {
  for (const RewriteFile& f : RewriteFiles())
    if (f.name == name) return &f.record;
  return nullptr;
}

// The share named is what the sets leave out: all light above the horizontal for type B; for a
// type C target on a downward set, what lies above it.
TEST(ConvertRewrite, AConversionThatLosesFluxSaysHowMuch) {
  MsgBoxLog log;
  struct Case {
    const char* file;
    bool typeC;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"ldt_qle_floor_uplight.ldt", false,
       "Warning: 97.8 % of the luminous flux of this file lies outside the target angle sets and will be lost in "
       "the conversion."},
      {"ldt_qle_floor_uplight.ldt", true, ""},
      {"ies_pv_relative_photometry_with_multiplier.ies", false, ""},
      {"ies_pv_relative_photometry_with_multiplier.ies", true, ""},
  };
  for (const Case& c : cases) {
    const PhotometricRecord* r = File(c.file);
    ASSERT_NE(r, nullptr) << c.file;
    const Converted out = Convert(*r, c.typeC);
    EXPECT_TRUE(out.ok) << c.file;
    EXPECT_EQ(out.warnings, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.warning})
        << c.file << (c.typeC ? " to C" : " to B");
  }
  EXPECT_TRUE(log.shown.empty());  // the warning is the caller's to put to the user
}

TEST(ConvertRewrite, TheWarningNamesTheShareWithOneDecimal) {
  EXPECT_EQ(ConvertData::gfnFluxLossWarning(0), "");
  EXPECT_EQ(ConvertData::gfnFluxLossWarning(0.0004), "");
  EXPECT_EQ(ConvertData::gfnFluxLossWarning(0.014),
            "Warning: 1.4 % of the luminous flux of this file lies outside the target angle sets and will be lost "
            "in the conversion.");
  EXPECT_EQ(ConvertData::gfnFluxLossWarning(1).substr(0, 15), "Warning: 100.0 ");
}

}  // namespace
