#pragma once
// The comparison module on a private store: the module's arrays at start-up, the default drivers
// with the shipped LCS rating table, no window hooks, template files in the test's own folder, and
// hand-filled compared records.
#include <filesystem>
#include <fstream>
#include <string>

#include "WebRecord.h"
#include "exchange/ExchangeFixture.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

class CompareTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    using namespace Compare;
    gsbResetState();
    SymmetryCodes.ReDim(6);
    gsbDefaultDrivers();
    RoadReportMod::LCSRatingTable = {};
    LCSRating::gsbReadLCSRating(RoadReportMod::LCSRatingTable, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
    gWindow = {};
    FactoryTemplateFile = home_ + "/program/Reports-Factory-v1dot91.txt";
    UserTemplateFile = home_ + "/user/Reports-User-v1dot91.txt";
    std::filesystem::create_directories(home_ + "/program");
    std::filesystem::create_directories(home_ + "/user");
  }
  // n compared files with empty keyword lines, their copies at i + 3.
  static void compared(int n) {
    using namespace Compare;
    CompareFileCount = n;
    CompareRecords.ReDim(6);
    for (int i = 1; i <= 6; ++i) CompareRecords(i).Keywords.ReDim(0);
  }
  static void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A type C quarter web (0 to 90 horizontal, 0 to 180 vertical in 45s) of one lamp.
  static PhotometricRecord quarterWeb(const std::string& path, float lumensPerLamp = 1000, int lamps = 1) {
    PhotometricRecord r = WebByIndex(1, {0, 90}, {0, 45, 90, 135, 180},
                                     [](int h, int v) { return v >= 4 ? 0.0 : 100.0 * h + 10.0 * v + 0.125; });
    r.Filename = path;
    r.Keywords.ReDim(1);
    r.Keywords(1) = "[MANUFAC] Maker of " + path;
    r.NumLamps = lamps;
    r.LumensPerLamp = lumensPerLamp;
    r.UnitsType = 1;
    r.BallastFactor = 1;
    r.InputWatts = 40;
    return r;
  }
};
