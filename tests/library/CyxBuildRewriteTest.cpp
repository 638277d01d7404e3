// The library builder's calculated columns for every corpus and fixture file: the same for the file
// and its rewrites (candela halved with the multiplier doubled; the luminous dimensions in the
// other unit), and the LCS columns by the roadway tool's rule, the multiplier taken once (a web
// without data above the horizontal gets LCSSet 0 and no zones, as the roadway report says "Not
// calculated").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../platform_core/TempFolder.h"
#include "LibraryFixture.h"
#include "photocalc/LcsZoneInput.h"
#include "runtime/MessageHook.h"
#include "tests/PhotometryRewrites.h"
#include "tests/WriteAsIes.h"

namespace {

namespace fs = std::filesystem;

// The columns a calculation fills; the unit rewrite changes none of them either.
const char* const kCalculated[] = {"CIEType", "IESClass", "LongClass", "Cutoff", "NemaTypeH", "NemaTypeV", "LCSSet",
                                   "FL", "FM", "FH", "FVH", "BL", "BM", "BH", "BVH", "UL", "UH", "FLptLum", "UHptLum",
                                   "FLptLamp", "UHptLamp", "LumLumens", "LumEff", "TotalLumens", "LER"};

TEST(CyxBuildRewrite, CalculatedColumnsFollowTheRoadwayRuleAndTheSameLuminaireGivesTheSameRow) {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  const auto& files = RewriteFiles();
  ASSERT_GE(files.size(), 60u);
  TempFolder scratch;
  const fs::path root = scratch.path();
  const char* const forms[] = {"written", "multiplier", "unit"};
  for (const char* form : forms) fs::create_directories(root / form / "Files");
  for (const RewriteFile& f : files) {
    const std::string name = f.name + ".ies";
    WriteAsIes(f.record, root / "written" / "Files" / name);
    WriteAsIes(MultiplierRewrite(f.record), root / "multiplier" / "Files" / name);
    WriteAsIes(UnitRewrite(f.record), root / "unit" / "Files" / name);
  }
  std::map<std::string, std::map<std::string, libfixture::Columns>> built;
  for (const char* form : forms) {
    const std::string cyx = root / (std::string(form) + ".cyx");
    ASSERT_EQ(libfixture::CyxBuild(root / form, cyx, {"--calc"}), "") << form;
    built[form] = libfixture::FileRows(cyx);
  }
  const auto& written = built["written"];
  ASSERT_EQ(written.size(), files.size());
  int withoutZones = 0;
  for (const RewriteFile& f : files) {
    const std::string stored = f.name + ".ies";
    ASSERT_TRUE(written.count(stored)) << stored;
    const libfixture::Columns& row = written.at(stored);
    for (const char* form : {"multiplier", "unit"})
      for (const char* column : kCalculated) {
        const auto& other = built[form].at(stored);
        EXPECT_EQ(other.count(column) ? other.at(column) : "<Null>", row.count(column) ? row.at(column) : "<Null>")
            << f.name << " " << column << " (" << form << ")";
      }

    // The roadway tool's zones of the same record: the web as it holds it, the multiplier once.
    PhotometricRecord r = AsReceived(f.record);
    r.CandelaFactor = 1;
    photocalc::PhotometricCalculator calc;
    calc.SetUnits(0, 0, 0);
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, r.PhotometricType == 2 ? -1 : 0));
    const std::optional<photocalc::LcsZones> zones = photocalc::HeldLcsZones(calc);
    ASSERT_TRUE(row.count("LCSSet")) << f.name;
    EXPECT_EQ(row.at("LCSSet"), zones ? "-1" : "0") << f.name;
    if (!zones) {
      ++withoutZones;
      EXPECT_FALSE(row.count("FL") || row.count("UHptLum")) << f.name << ": no zones, no zone columns";
      continue;
    }
    const float expected[] = {zones->FL, zones->FM, zones->FH, zones->FVH, zones->BL,
                              zones->BM, zones->BH, zones->BVH, zones->UL, zones->UH};
    const char* const names[] = {"FL", "FM", "FH", "FVH", "BL", "BM", "BH", "BVH", "UL", "UH"};
    for (int k = 0; k < 10; ++k)
      EXPECT_NEAR(std::atof(row.at(names[k]).c_str()), expected[k], 1e-5 * (std::abs(expected[k]) + 1))
          << f.name << " " << names[k];
  }
  EXPECT_GT(withoutZones, 0) << "a web without data above the horizontal among the files";
  rt::SetMsgBoxHook({});
}

}  // namespace
