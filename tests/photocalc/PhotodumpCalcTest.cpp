// photodump --calc prints the interior, roadway and floodlight figures of a file as JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/WriteAsIes.h"
#include "photocalc/PhotometricCalculator.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"

namespace {

std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

TEST(PhotodumpCalc, PrintsTheInteriorFigures) {
  const std::string file = std::string(VELDRA_CORPUS) + "/ies/eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus file " << file;
  int status = -1;
  const std::string out = RunCommand(std::string(VELDRA_BIN_DIR) + "/photodump --calc '" + file + "' 2>/dev/null", status);
  EXPECT_EQ(status, 0);
  for (const char* key : {"\"LuminaireLumens\"", "\"ZonalLumens\": [[0, 10, ", "[170, 180, ", "\"LcsZones\"",
                          "\"FL\"", "\"UH\"", "\"CU\"", "\"SpacingCriteria\"", "\"LuminanceTable\"",
                          "\"Roadway\": {\"Lateral\": \"Type ", "\"Longitudinal\"", "\"Cutoff\"", "\"StreetSideLumens\"",
                          "\"HouseSideLumens\"", "\"Floodlight\": {\"BeamH\"", "\"BeamV\"", "\"FieldH\"",
                          "\"FieldV\"", "\"NemaH\"", "\"NemaV\""})
    EXPECT_NE(out.find(key), std::string::npos) << key;
  int bad = -1;
  RunCommand(std::string(VELDRA_BIN_DIR) + "/photodump --calc /nonexistent/x.ies 2>/dev/null", bad);
  EXPECT_NE(bad, 0);
}

// The value after "key": in photodump's JSON.
double JsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// The report tools hand the component candela with the file's multiplier applied; so does
// photodump --calc. A file with multiplier 1.5 gives 1.5 times the lumens of its bare candela.
TEST(PhotodumpCalc, AppliesTheCandelaMultiplierAsTheReportsDo) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(VELDRA_CORPUS) / "ies" / "pv_absolute_photometry_with_multiplier.ies";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus file " << file;
  int status = -1;
  const std::string out =
      RunCommand(std::string(VELDRA_BIN_DIR) + "/photodump --calc '" + file.string() + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);

  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  const fs::path scratch = fs::temp_directory_path() / ("veldra-mult-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::string path = (scratch / file.filename()).string(), message;
  fs::copy_file(file, path, fs::copy_options::overwrite_existing);
  VeldraMain::gsbReadIESFile(path, message, 0);
  fs::remove_all(scratch);
  ASSERT_TRUE(message.empty()) << message;
  PhotometricRecord r = VeldraMain::ScratchRecords(1);
  ASSERT_NE(r.Multiplier, 1.0f);  // the fixture must carry a multiplier to show anything
  r.CandelaFactor = 1.0f;
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, 0));
  const double bare = calc.CalcZonalLumens(0).LuminaireLumens;
  ASSERT_GT(bare, 0);
  EXPECT_NEAR(JsonNumber(out, "LuminaireLumens"), r.Multiplier * bare, 1e-4 * r.Multiplier * bare);
}

// The road files written as IES text as they read, and with their candela divided by a multiplier
// that the file then carries: photodump --calc gives the same LCS zones for each (the multiplier
// enters once), and the zones below and above the horizontal hold the luminaire lumens.
TEST(PhotodumpCalc, RoadFilesGiveTheSameLcsZonesWhateverMultiplierCarriesTheirCandela) {
  namespace fs = std::filesystem;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  const fs::path scratch = fs::temp_directory_path() / ("veldra-lcs-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const char* const zones[] = {"FL", "FM", "FH", "FVH", "BL", "BM", "BH", "BVH", "UL", "UH"};
  int withZones = 0;
  for (const char* name :
       {"ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", "ldt/qle_road_luminaire.ldt"}) {
    const fs::path file = fs::path(VELDRA_CORPUS) / name;
    if (!fs::exists(file)) GTEST_SKIP() << "no corpus file " << file;
    std::string path = (scratch / file.filename()).string(), message;
    fs::copy_file(file, path, fs::copy_options::overwrite_existing);
    VeldraMain::ScratchRecords.ReDim(0);
    ReadPhotometricFile(path, message);
    ASSERT_TRUE(message.empty()) << name << ": " << message;
    const PhotometricRecord read = VeldraMain::ScratchRecords(1);
    std::vector<double> first;
    bool hasZones = false;
    for (float multiplier : {1.0f, 1.5f, 2.0f}) {
      PhotometricRecord r = read;
      for (int h = 1; h <= r.NumHorAngles; ++h)
        for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(h, v) /= multiplier;
      r.Multiplier *= multiplier;
      const std::string written = (scratch / ("written-" + std::to_string(int(multiplier * 10)) + ".ies")).string();
      WriteAsIes(r, written);
      int status = -1;
      const std::string out =
          RunCommand(std::string(VELDRA_BIN_DIR) + "/photodump --calc '" + written + "' 2>&1", status);
      ASSERT_EQ(status, 0) << out;
      // A web cut at 90 degrees with light there has no zones, whatever its multiplier.
      const bool has = out.find("\"LcsZones\": null") == std::string::npos;
      if (multiplier == 1.0f) {
        hasZones = has;
        withZones += has;
      }
      EXPECT_EQ(has, hasZones) << name << " with multiplier " << r.Multiplier;
      if (!has) continue;
      std::vector<double> lcs;
      double sum = 0;
      for (const char* zone : zones) {
        lcs.push_back(JsonNumber(out, zone));
        sum += lcs.back();
      }
      const double luminaire = JsonNumber(out, "LuminaireLumens");
      EXPECT_NEAR(sum, luminaire, 1e-4 * luminaire) << name << " with multiplier " << r.Multiplier;
      if (first.empty()) {
        first = lcs;
        continue;
      }
      for (size_t k = 0; k < lcs.size(); ++k)
        EXPECT_NEAR(lcs[k], first[k], 1e-5 * luminaire)
            << name << " " << zones[k] << " with multiplier " << r.Multiplier;
    }
  }
  EXPECT_EQ(withZones, 1) << "the IES road file has zones, the EULUMDAT one ends at 90 degrees lit";
  fs::remove_all(scratch);
}

}  // namespace

// A round downlight of 1995 (corpus: width -0.120, length and height 0, absolute candela, one
// plane) is a circle of d = 0.12 m: its luminance is I / (pi d^2 / 4 cos gamma) in every plane, by
// hand 40.1 cd at 45 degrees giving 5014 cd/m2, 14.0 at 55 2158, 10.0 at 65 2092, and the 0 cd at
// 75 and 85 a true 0.
TEST(PhotodumpCalc, ARoundOpeningOf1995HasItsLuminance) {
  const std::string file = std::string(VELDRA_CORPUS) + "/ies/pv_round_opening.ies";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus file " << file;
  int status = -1;
  const std::string out = RunCommand(std::string(VELDRA_BIN_DIR) + "/photodump --calc '" + file + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(JsonNumber(out, "LuminousShape"), 4);
  const std::size_t at = out.find("\"LuminanceTable\": [");
  ASSERT_NE(at, std::string::npos) << out;
  const char* p = out.c_str() + at + std::string("\"LuminanceTable\": [").size();
  constexpr double kPi = 3.14159265358979323846, area = kPi * 0.12 * 0.12 / 4;
  const double candela[5] = {40.1, 14.0, 10.0, 0.0, 0.0};
  for (int plane = 0; plane < 3; ++plane) {
    for (int i = 0; i < 5; ++i) {
      while (*p == '[' || *p == ',' || *p == ' ' || *p == ']') ++p;
      char* end = nullptr;
      const double value = std::strtod(p, &end);
      ASSERT_NE(end, p) << out.substr(at, 200);
      p = end;
      const double expected = candela[i] / (area * std::cos((45 + 10 * i) * kPi / 180));
      EXPECT_NEAR(value, expected, 1e-3 * expected + 1e-6) << plane << ", " << 45 + 10 * i;
    }
  }
}
