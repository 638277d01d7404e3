// The LCS figures of every corpus and fixture file that gives LCS zones, as four programs print
// them: the roadway report's printed LCS block, the comparison's LCS rows as its print takes them,
// and the library tool's LCS summary of the library that the library builder writes, loaded as the
// library browser loads a row, both of the file rewritten as IES and of the file itself as the
// builder reads it (an LF file through its repaired copy). Zone lumens, their shares of the lamp
// lumens (one rule for "N.A."), the zone total and the BUG rating agree to the last printed digit, for every file: all rate by the lateral class, the
// library by the one it stores, and no file with zones is left out of any of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../platform_core/TempFolder.h"
#include "PhotometryRewrites.h"
#include "WriteAsIes.h"
#include "library/LibraryFixture.h"
#include "road/RoadPrinterFixture.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/PhotoDB.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"
#include "tools/road/RoadReportPages.h"
#include "ReportTestFiles.h"

namespace {

namespace fs = std::filesystem;

struct Printed {
  std::vector<std::string> zones;     // FL .. UH lumens
  std::vector<std::string> pctLamp;   // FL .. UH % of lamp lumens ("N.A." without lamp lumens)
  std::string total, rating;
  std::string lateral;  // the library's stored lateral class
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

  // The roadway report's printed LCS block: each zone's lumens and share of the lamp lumens, the
  // total and the rating.
  Printed road(const PhotometricRecord& file) {
    printer_->KillDoc();
    rec_.Clear();
    show(AsReceived(file));
    ::RoadReportMod::CalcRoadReport();
    ::RoadReportMod::gsbPrintSummaryPage(nullptr, nullptr);
    const auto texts = printed();
    Printed p;
    for (size_t i = 0; i + 2 < texts.size(); ++i) {
      const std::string t = texts[i].text.trimmed().toStdString();
      const std::string next = texts[i + 1].text.trimmed().toStdString();
      for (const char* zone : LCSRating::ZoneNames)
        if (t.rfind(std::string(zone) + " - ", 0) == 0) {
          p.zones.push_back(next);
          p.pctLamp.push_back(texts[i + 2].text.trimmed().toStdString());
        }
      if (t == "Total") p.total = next;
      if (!t.empty() && t == ::RoadReportMod::gLCSRatingTitle) p.rating = next;
    }
    return p;
  }

  // The comparison's LCS rows of the file as its only compared file, as its print takes them.
  static Printed compare(const PhotometricRecord& file) {
    Compare::ReceivedRecords.ReDim(1);
    Compare::ReceivedRecords(1) = file;
    Printed p;
    EXPECT_TRUE(Compare::gsbLoadFiles()) << file.Filename;
    for (int k = 0; k < LCSRating::ZoneCount; ++k) {
      p.zones.push_back(rt::Trim(Compare::gfnGetData(2100 + 3 * k, 1, 0)));
      p.pctLamp.push_back(rt::Trim(Compare::gfnGetData(2101 + 3 * k, 1, 0)));
    }
    p.total = rt::Trim(Compare::gfnGetData(2130, 1, 0));
    p.rating = rt::Trim(Compare::gfnGetData(2131, 1, 0));
    return p;
  }

  // The library browser's LCS summary of the open library's row at fullpath, loaded as the browser
  // loads a row, and the rating it shows with it; nothing when the row has no LCS values.
  static std::optional<Printed> library(const std::string& fullpath) {
    PhotoDB::gsbLoadRecord(fullpath);
    if (VeldraMain::ScratchRecords.UBound() < 1) {
      ADD_FAILURE() << "no row " << fullpath;
      return std::nullopt;
    }
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    if (r.LCSSet != -1) return std::nullopt;
    Catalyx::gsbCalcLCS(1);
    Printed p;
    p.rating = Catalyx::LCSRatingText;
    p.lateral = r.IESClass;
    for (const std::string& line : rt::Split(Catalyx::gfnLCSSummaryText(r, {}), "\r\n")) {
      std::vector<std::string> cells;
      for (const std::string& c : rt::Split(line, "\t"))
        if (!c.empty()) cells.push_back(c);
      if (cells.size() < 2) continue;
      if (cells[0] == "Total") p.total = cells[1];
      else if (cells[0].find('(') != std::string::npos && cells.size() > 2) {
        p.zones.push_back(cells[1]);
        p.pctLamp.push_back(cells[2]);
      }
    }
    return p;
  }
};

TEST_F(RoadwayFiguresAgree, RoadReportComparisonAndLibraryPrintTheSameZonesTotalAndRating) {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  const auto& files = RewriteFiles();
  TempFolder scratch;
  const fs::path root = scratch.path();
  // Each file twice in the library: written as IES ("Written"), and as it is ("Files").
  fs::create_directories(root / "library" / "Written");
  fs::create_directories(root / "library" / "Files");
  for (const RewriteFile& f : files) WriteAsIes(f.record, root / "library" / "Written" / (f.name + ".ies"));
  for (const std::string& path : RewriteFilePaths())
    if (ReadRewriteFile(path)) fs::copy_file(path, root / "library" / "Files" / fs::path(path).filename());
  const std::string cyx = (root / "library.cyx").string();
  ASSERT_EQ(libfixture::CyxBuild((root / "library").string(), cyx, {"--calc"}), "");
  const auto rows = libfixture::FileRows(cyx);
  Catalyx::LibraryAppName = Catalyx::FileSystemAppName;
  Catalyx::CurrentLibraryFolder = root.string() + "/";
  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::NodeArrays nodes;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(""), nodes);

  int withZones = 0, libraryRows = 0, unreadable = 0;
  for (const RewriteFile& f : files) {
    const Printed printed = road(f.record);
    if (::RoadReportMod::gLCSAvailable != -1) continue;
    ++withZones;
    SCOPED_TRACE(f.name);
    const std::string lateral = ::RoadReportMod::gLateralClass;
    const Printed shown = compare(f.record);
    ASSERT_EQ(printed.zones.size(), 10u);
    EXPECT_EQ(shown.zones, printed.zones);
    EXPECT_EQ(shown.pctLamp, printed.pctLamp);
    EXPECT_EQ(shown.total, printed.total);
    EXPECT_FALSE(printed.rating.empty());
    EXPECT_EQ(shown.rating, printed.rating);

    // The library's row of the file itself is the file, or its repaired copy; a file that the
    // library tool does not read even with CR LF line ends (its EULUMDAT reader takes no absolute
    // photometry) has none.
    const fs::path name(f.name);
    const std::string repaired = name.stem().string() + "_Repaired" + name.extension().string();
    std::vector<std::string> fullpaths = {"Written\\" + f.name + ".ies"};
    if (rows.count(f.name) || rows.count(repaired)) {
      fullpaths.push_back("Files\\" + (rows.count(f.name) ? f.name : repaired));
    } else {
      fs::create_directories(root / "crlf");
      libfixture::CopyWithCrLf((root / "library" / "Files" / f.name).string(), (root / "crlf" / f.name).string());
      std::string error;
      VeldraMain::ScratchRecords.ReDim(1);
      Catalyx::gfnReadLibraryFile((root / "crlf").string(), "\\" + f.name, error);
      EXPECT_NE(error, "") << "left out of the library though the library tool reads it";
      ++unreadable;
    }
    for (const std::string& fullpath : fullpaths) {
      SCOPED_TRACE(fullpath);
      const std::optional<Printed> stored = library(fullpath);
      ASSERT_TRUE(stored) << "a file with zones has LCS values in the library";
      ++libraryRows;
      ASSERT_EQ(stored->zones.size(), 10u);
      for (size_t k = 0; k < 10; ++k)  // the library's summary shows light that rounds to 0 as 0.0
        EXPECT_EQ(stored->zones[k], printed.zones[k] == "< 0.05" ? "0.0" : printed.zones[k]) << k;
      EXPECT_EQ(stored->pctLamp, printed.pctLamp);
      EXPECT_EQ(stored->total, printed.total);
      EXPECT_EQ(stored->lateral, lateral);
      EXPECT_EQ(stored->rating, printed.rating);
    }
  }
  PhotoDB::gsbCloseLibrary();
  EXPECT_GE(withZones, 20);
  EXPECT_EQ(libraryRows + unreadable, 2 * withZones);
  rt::SetMsgBoxHook({});
}

// One figure per file: the roadway, interior and floodlight reports and the comparison print one
// luminaire lumens and one maximum candela for a file, whatever web each resamples it to (a type B
// file becomes type C for the roadway and interior figures and the standard type B array for the
// floodlight's; a file with light above the horizontal keeps it in every one). The maximum is the
// file's largest value times its multiplier, found here by a scan of the file (the lumens against
// closed forms: CorpusLumensTest and the tools' own calculation tests).
TEST_F(RoadwayFiguresAgree, EveryReportPrintsTheFilesMaximumAndLumens) {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  // The floodlight's Summary says where the maximum lies when it is above the horizontal, outside
  // the hemisphere its arrays show: the uplighter's, which sends 98 % of its light up.
  const struct {
    std::string path;
    bool above;
  } files[] = {{std::string(VELDRA_FIXTURES) + "/flood/gauss_beam.ies", false},
               {UplightReportFile(), true},
               {BrightFloodFixture(), false}};
  auto valueOf = [](const auto& rows, const std::string& label) {
    for (const auto& row : rows)
      if (row.Label == label) return rt::Trim(row.Value);
    return std::string("missing " + label);
  };
  for (const auto& [path, above] : files) {
    SCOPED_TRACE(path);
    std::string message;
    const PhotometricRecord file = ReportTestFile(path, message);
    ASSERT_EQ(message, "");
    double largest = 0;
    for (int h = 1; h <= file.NumHorAngles; ++h)
      for (int v = 1; v <= file.NumVertAngles; ++v) largest = std::max(largest, file.Candela(h, v));
    const std::string maximum = rt::CStrSingle(largest);

    show(file);
    ::RoadReportMod::CalcRoadReport();
    const auto road = ::RoadReportMod::gfnPrintedCharacteristics();
    const std::string lumens = valueOf(road, "Luminaire Lumens");
    EXPECT_EQ(valueOf(road, "Maximum Candela"), maximum);

    ReportSupport::WorkingRecords(1) = file;
    IndoorReportMod::gsbDefaultSettings();
    IndoorReportMod::gsbFindMaxCandela();
    IndoorReportMod::CalcIndoorReport();
    EXPECT_EQ(valueOf(IndoorReportMod::gfnCharacteristicRows(true), "Luminaire Lumens"), lumens);
    EXPECT_EQ(rt::CStrSingle(ReportSupport::WorkingRecords(1).MaxCandela), maximum);

    ReportSupport::WorkingRecords(1) = file;
    FloodReportMod::gsbDefaultSettings();
    FloodReportMod::ConvertedFromTypeC = FloodReportMod::ConvertedToStandardArray = false;
    FloodReportMod::gsbFindMaxCandela();
    FloodReportMod::CalcFloodReport();
    const auto flood = FloodReportMod::gfnCharacteristicRows();
    EXPECT_EQ(valueOf(flood, "Luminaire Lumens"), lumens);
    EXPECT_EQ(valueOf(flood, "Maximum Candela"), maximum + (above ? " (above the horizontal)" : ""));

    Compare::ReceivedRecords.ReDim(1);
    Compare::ReceivedRecords(1) = file;
    ASSERT_TRUE(Compare::gsbLoadFiles());
    for (int code : {1002, 2003, 3006}) EXPECT_EQ(rt::Trim(Compare::gfnGetData(code, 1, 0)), lumens) << code;
    for (int code : {407, 3014}) EXPECT_EQ(rt::Trim(Compare::gfnGetData(code, 1, 0)), maximum) << code;

  }
  rt::SetMsgBoxHook({});
}

}  // namespace
