// The LCS figures of every corpus and fixture file that gives LCS zones, as three programs print
// them: the roadway report's printed LCS block, the comparison's LCS rows, and the library
// browser's LCS summary of the library that the library builder writes. Zone lumens, the zone
// total and the BUG rating agree to the last printed digit, for every file: all four rate by the
// lateral class, the library by the one it stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../platform_core/TempFolder.h"
#include "PhotometryRewrites.h"
#include "WriteAsIes.h"
#include "library/LibraryFixture.h"
#include "road/RoadPrinterFixture.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/road/RoadReportPages.h"

namespace {

namespace fs = std::filesystem;

struct Printed {
  std::vector<std::string> zones;  // FL .. UH lumens
  std::string total, rating;
};

class RoadwayFiguresAgree : public RoadPrinterTest {
 protected:
  void SetUp() override {
    RoadPrinterTest::SetUp();
    Compare::gsbResetState();
    Compare::SymmetryCodes.ReDim(6);
    Compare::gsbDefaultDrivers();
    const std::string table = std::string(VELDRA_RESOURCES) + "/LCSRating.txt";
    Compare::RoadReportMod::LCSRatingTable = {};
    LCSRating::gsbReadLCSRating(Compare::RoadReportMod::LCSRatingTable, table);
    Catalyx::LCSRatingTable = {};
    LCSRating::gsbReadLCSRating(Catalyx::LCSRatingTable, table);
    Compare::gWindow = {};
    Compare::FactoryTemplateFile = home_ + "/program/Reports-Factory-v1dot91.txt";
    Compare::UserTemplateFile = home_ + "/user/Reports-User-v1dot91.txt";
    fs::create_directories(home_ + "/program");
    fs::create_directories(home_ + "/user");
  }

  // The roadway report's printed LCS block: each zone's lumens, the total and the rating.
  Printed road(const PhotometricRecord& file) {
    printer_->KillDoc();
    rec_.Clear();
    show(AsReceived(file));
    ::RoadReportMod::CalcRoadReport();
    ::RoadReportMod::gsbPrintSummaryPage(nullptr, nullptr);
    const auto texts = printed();
    Printed p;
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
      const std::string t = texts[i].text.trimmed().toStdString();
      const std::string next = texts[i + 1].text.trimmed().toStdString();
      for (const char* zone : LCSRating::ZoneNames)
        if (t.rfind(std::string(zone) + " - ", 0) == 0) p.zones.push_back(next);
      if (t == "Total") p.total = next;
      if (!t.empty() && t == ::RoadReportMod::gLCSRatingTitle) p.rating = next;
    }
    return p;
  }

  // The comparison's LCS rows of the file as its only compared file.
  static Printed compare(const PhotometricRecord& file) {
    Compare::ReceivedRecords.ReDim(1);
    Compare::ReceivedRecords(1) = file;
    Printed p;
    if (!Compare::gsbLoadFiles()) return p;
    for (int k = 0; k < LCSRating::ZoneCount; ++k)
      p.zones.push_back(rt::Trim(Compare::gfnGetRoadData(2100 + 3 * k, 0, 1)));
    p.total = rt::Trim(Compare::gfnGetRoadData(2130, 0, 1));
    p.rating = rt::Trim(Compare::gfnGetRoadData(2131, 0, 1));
    return p;
  }

  // The library browser's LCS summary of a builder's row, and the rating it shows with it.
  static Printed library(const std::map<std::string, std::string>& row) {
    VeldraMain::ScratchRecords.ReDim(1);
    PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    auto value = [&](const std::string& column) {
      return row.count(column) ? float(std::atof(row.at(column).c_str())) : 0.0f;
    };
    float* const fields[][3] = {{&r.FL, &r.FLptLamp, &r.FLptLum}, {&r.FM, &r.FMptLamp, &r.FMptLum},
                                {&r.FH, &r.FHptLamp, &r.FHptLum}, {&r.FVH, &r.FVHptLamp, &r.FVHptLum},
                                {&r.BL, &r.BLptLamp, &r.BLptLum}, {&r.BM, &r.BMptLamp, &r.BMptLum},
                                {&r.BH, &r.BHptLamp, &r.BHptLum}, {&r.BVH, &r.BVHptLamp, &r.BVHptLum},
                                {&r.UL, &r.ULptLamp, &r.ULptLum}, {&r.UH, &r.UHptLamp, &r.UHptLum}};
    for (int k = 0; k < LCSRating::ZoneCount; ++k) {
      const std::string zone = LCSRating::ZoneNames[size_t(k)];
      *fields[k][0] = value(zone);
      *fields[k][1] = value(zone + "ptLamp");
      *fields[k][2] = value(zone + "ptLum");
    }
    r.LumensPerLamp = value("LumensPerLamp");
    r.IESClass = row.count("IESClass") ? row.at("IESClass") : "";
    Catalyx::gsbCalcLCS(1);
    Printed p;
    p.rating = Catalyx::LCSRatingText;
    for (const std::string& line : rt::Split(Catalyx::gfnLCSSummaryText(r, ""), "\r\n")) {
      std::vector<std::string> cells;
      for (const std::string& c : rt::Split(line, "\t"))
        if (!c.empty()) cells.push_back(c);
      if (cells.size() < 2) continue;
      if (cells[0] == "Total") p.total = cells[1];
      else if (cells[0].find('(') != std::string::npos) p.zones.push_back(cells[1]);
    }
    return p;
  }
};

TEST_F(RoadwayFiguresAgree, RoadReportComparisonAndLibraryPrintTheSameZonesTotalAndRating) {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  const auto& files = RewriteFiles();
  TempFolder scratch;
  const fs::path root = scratch.path();
  fs::create_directories(root / "written" / "Files");
  for (const RewriteFile& f : files) WriteAsIes(f.record, root / "written" / "Files" / (f.name + ".ies"));
  const std::string cyx = (root / "written.cyx").string();
  ASSERT_EQ(libfixture::CyxBuild((root / "written").string(), cyx, {"--calc"}), "");
  const auto rows = libfixture::FileRows(cyx);

  int withZones = 0;
  for (const RewriteFile& f : files) {
    const Printed printed = road(f.record);
    if (::RoadReportMod::gLCSAvailable != -1) continue;
    ++withZones;
    const std::string lateral = ::RoadReportMod::gLateralClass;
    const Printed shown = compare(f.record);
    ASSERT_TRUE(rows.count(f.name + ".ies")) << f.name;
    const auto& row = rows.at(f.name + ".ies");
    const Printed stored = library(row);

    ASSERT_EQ(printed.zones.size(), 10u) << f.name;
    ASSERT_EQ(stored.zones.size(), 10u) << f.name;
    EXPECT_EQ(shown.zones, printed.zones) << f.name;
    for (size_t k = 0; k < 10; ++k)  // the library's summary shows light that rounds to 0 as 0.0
      EXPECT_EQ(stored.zones[k], printed.zones[k] == "< 0.05" ? "0.0" : printed.zones[k]) << f.name << " " << k;
    EXPECT_EQ(stored.total, printed.total) << f.name;
    EXPECT_EQ(shown.total, printed.total) << f.name;

    EXPECT_FALSE(printed.rating.empty()) << f.name;
    EXPECT_EQ(shown.rating, printed.rating) << f.name;
    EXPECT_EQ(row.count("LCSRating") ? row.at("LCSRating") : "<Null>", stored.rating) << f.name;
    EXPECT_EQ(row.count("IESClass") ? row.at("IESClass") : "", lateral) << f.name;
    EXPECT_EQ(stored.rating, printed.rating) << f.name;
  }
  EXPECT_GE(withZones, 20);
  rt::SetMsgBoxHook({});
}

}  // namespace
