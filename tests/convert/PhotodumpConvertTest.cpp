// photodump --convert B|C prints the record as the conversion tool turns it on its default target
// sets, and with --calc the component's figures of the converted record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string run(const std::string& args, int& status) {
  std::string out;
  FILE* p = popen((std::string(VELDRA_BIN_DIR) + "/photodump " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

double number(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

TEST(PhotodumpConvert, EitherTypeOnTheDefaultPresetsKeepsTheLumens) {
  const std::string file = "'" + std::string(VELDRA_CORPUS) + "/ies/pv_relative_photometry_with_multiplier.ies'";
  if (!std::filesystem::exists(std::string(VELDRA_CORPUS) + "/ies/pv_relative_photometry_with_multiplier.ies"))
    GTEST_SKIP() << "no corpus";
  int status = -1;
  const std::string toC = run("--convert C " + file, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(number(toC, "PhotometricType"), 1);
  EXPECT_EQ(number(toC, "NumHorAngles"), 145);
  EXPECT_EQ(number(toC, "NumVertAngles"), 73);
  EXPECT_EQ(number(toC, "Multiplier"), 1);
  EXPECT_NE(toC.find("\"[_CONVERT] Photometric web converted from original test data\""), std::string::npos) << toC;
  const std::string toB = run("--convert B " + file, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(number(toB, "PhotometricType"), 2);
  EXPECT_EQ(number(toB, "NumHorAngles"), 73);
  EXPECT_NE(toB.find("\"[_CONVERT] Photometric type and web converted from original test data\""), std::string::npos);

  // The file has no upward light: its luminaire lumens (multiplier applied) come through.
  const double lumens = number(run("--calc " + file, status), "LuminaireLumens");
  ASSERT_GT(lumens, 0);
  for (const char* type : {"C", "B"}) {
    const double converted = number(run(std::string("--convert ") + type + " --calc " + file, status), "LuminaireLumens");
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(converted, lumens, 0.01 * lumens) << type;
  }
  // A wrong type is refused with the usage.
  run("--convert A " + file, status);
  EXPECT_NE(status, 0);
}

// The texts the tool puts to the user before sending are listed under "Warnings": the share of
// the flux a type B web cannot hold for a file with upward light, nothing for a downlight.
TEST(PhotodumpConvert, ListsTheWarningOfTheFluxTheSetsCannotHold) {
  const std::string uplight = std::string(VELDRA_CORPUS) + "/ldt/qle_floor_uplight.ldt";
  const std::string downlight = std::string(VELDRA_CORPUS) + "/ies/pv_relative_photometry_with_multiplier.ies";
  if (!std::filesystem::exists(uplight) || !std::filesystem::exists(downlight)) GTEST_SKIP() << "no corpus";
  int status = -1;
  const std::string lost = run("--convert B '" + uplight + "'", status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(lost.find("\"Warnings\": [\"Warning: 97.8 % of the luminous flux of this file lies outside the target "
                      "angle sets and will be lost in the conversion.\"]"),
            std::string::npos)
      << lost.substr(0, 400);
  const std::string kept = run("--convert B '" + downlight + "'", status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(kept.find("\"Warnings\": []"), std::string::npos) << kept.substr(0, 400);
  // Without a conversion there is no such list.
  EXPECT_EQ(run("'" + downlight + "'", status).find("\"Warnings\""), std::string::npos);
}

}  // namespace
