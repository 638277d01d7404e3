// Automatic repair of fixtures with faults it repairs gives files that the host's reader takes
// without an error text; the repaired-file writer's number forms and wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "OpenFixture.h"
#include "tests/readers/ScratchDir.h"
#include "readers/VeldraMain.h"

using namespace opentest;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RepairedFile : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("veldra_repaired_" + std::to_string(::getpid()) + "_" + GetParam());
    std::filesystem::create_directories(dir);
    modOpen::gAutoRepairHandler = [](const std::string&, const std::string& s, const std::string&,
                                     int, const std::string&) { return s; };
  }
  void TearDown() override {
    modOpen::gAutoRepairHandler = nullptr;
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_P(RepairedFile, HostReaderTakesTheRepairedFile) {
  const std::string text = ReadFile(std::filesystem::path(VELDRA_FIXTURES) / "open" / GetParam());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ReadText(text).result, 1) << "the fixture needs an automatic repair";
  ReadOutcome o = ReadText(text, -1);
  ASSERT_EQ(o.result, 0) << AllFindings(o);
  o.record.Filename = (dir / "repaired.ies").string();
  ASSERT_TRUE(modOpen::gfnWriteIESFile(o.record));
  std::string path = o.record.Filename, message;
  VeldraMain::gsbReadIESFile(path, message, -1);
  EXPECT_EQ(message, "") << ReadFile(o.record.Filename);
  // And the opening tool's own reader finds nothing left to repair.
  const ReadOutcome again = ReadText(ReadFile(o.record.Filename));
  EXPECT_EQ(again.result, 0) << AllFindings(again);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RepairedFile,
                         ::testing::Values("lamp_line_faults.ies", "web_incomplete.ies", "nadir_zenith.ies"),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

TEST(RepairedFileWriter, NumberFormsAndWrap) {
  std::vector<std::string> l = CleanLines();
  l[4] = "1 1000 1 40 1 1 1 0.5 0.5 0";
  std::string angles, candela;
  for (int i = 0; i < 40; ++i) {
    angles += std::to_string(i * 2.5).substr(0, std::to_string(i * 2.5).find('.') + 2) + " ";
    candela += i == 0 ? "123.5678 " : "12 ";
  }
  l[6] = angles;
  l[7] = "0";
  l[8] = candela;
  l.pop_back();
  l[6].back() = ' ';
  ReadOutcome o = ReadText(Join(l));
  ASSERT_EQ(o.record.NumVertAngles, 40) << AllFindings(o);
  const std::string text = modOpen::gfnComposeIESText(o.record);
  EXPECT_NE(text.find("\r\n0.00 2.50 5.00 "), std::string::npos);
  EXPECT_NE(text.find("123.568 12.00 "), std::string::npos);
  EXPECT_NE(text.find("\r\n1 1000 1 40 1 1 1 0.5 0.5 0\r\n1 1 100\r\n"), std::string::npos) << text;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::size_t len = (end == std::string::npos ? text.size() : end) - start;
    EXPECT_LT(len, 132u);
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

// Lamp and ballast line values of any size are written in full, never in exponent form, which
// the host's reader refuses: each file reads back with the value as written. Ordinary values
// keep their usual text.
TEST(RepairedFileWriter, LargeAndSmallValuesWithoutExponent) {
  struct Case {
    const char* field;
    float value;
    const char* lampLine;     // the lamp line as written
    const char* ballastLine;  // the ballast line as written
  } cases[] = {
      {"lumens", 12345678.0f, "1 12345680 1 3 2 1 1 0.5 0.5 0", "1 1 100"},
      {"lumens", 1000.0f, "1 1000 1 3 2 1 1 0.5 0.5 0", "1 1 100"},
      {"multiplier", 0.00005f, "1 1000 0.00005 3 2 1 1 0.5 0.5 0", "1 1 100"},
      {"multiplier", 20000000.0f, "1 1000 20000000 3 2 1 1 0.5 0.5 0", "1 1 100"},
      {"width", 0.5f, "1 1000 1 3 2 1 1 0.5 0.5 0", "1 1 100"},
      {"height", 0.000025f, "1 1000 1 3 2 1 1 0.5 0.5 0.000025", "1 1 100"},
      {"length", -0.5f, "1 1000 1 3 2 1 1 0.5 -0.5 0", "1 1 100"},
      {"watts", 15000000.0f, "1 1000 1 3 2 1 1 0.5 0.5 0", "1 1 15000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.lampLine);
    ReadOutcome o = ReadText(Join(CleanLines()));
    ASSERT_EQ(o.result, 0) << AllFindings(o);
    PhotometricRecord& r = o.record;
    const std::string field = c.field;
    float& target = field == "lumens"       ? r.LumensPerLamp
                    : field == "multiplier" ? r.Multiplier
                    : field == "width"      ? r.Width
                    : field == "length"     ? r.Length
                    : field == "height"     ? r.Height
                                            : r.InputWatts;
    target = c.value;
    const std::string text = modOpen::gfnComposeIESText(r);
    EXPECT_NE(text.find(std::string("TILT=NONE\r\n") + c.lampLine + "\r\n" + c.ballastLine + "\r\n"),
              std::string::npos) << text;

    ScratchDir dir;
    r.Filename = dir.file("repaired.ies");
    ASSERT_TRUE(modOpen::gfnWriteIESFile(r));
    std::string path = r.Filename, message;
    VeldraMain::gsbReadIESFile(path, message, -1);
    ASSERT_EQ(message, "") << ReadFile(path);
    const PhotometricRecord& back = VeldraMain::ScratchRecords(1);
    const float read = field == "lumens"       ? back.LumensPerLamp
                       : field == "multiplier" ? back.Multiplier
                       : field == "width"      ? back.Width
                       : field == "length"     ? back.Length
                       : field == "height"     ? back.Height
                                               : back.InputWatts;
    EXPECT_NEAR(read, c.value, 1e-6 * std::fabs(c.value));
  }
}

}  // namespace
