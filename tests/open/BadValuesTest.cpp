// A value that is no number, in each reader of the opening tool: one finding on the line that
// holds it, the values after it read in their places (never a value split in two, which shifts
// the table), and the record not opened as sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/open/OpenFixture.h"
#include "tools/open/modOpen.h"

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

struct BadValue {
  const char* what;
  std::string text;
  std::string shown;  // how the finding quotes it
};

void PrintTo(const BadValue& b, std::ostream* os) { *os << b.what; }

// A million digits: the finding gives its length and a bounded piece of it.
const std::string kMillionDigits(1000000, '7');

const BadValue kBadValues[] = {
    {"decimal comma", "255,7", "(255,7)"},
    {"letters", "12ab", "(12ab)"},
    {"x between digits", "2x6", "(2x6)"},
    {"a word", "abc", "(abc)"},
    {"a NUL", std::string("2\0" "6", 3), "(2<NUL>6)"},
    {"a million digits", kMillionDigits,
     ": a value of 1000000 characters (\"" + std::string(64, '7') + "... (1000000 characters)\") is no number"},
};

class OpeningToolBadValue : public ::testing::TestWithParam<BadValue> {
 protected:
  void TearDown() override { modOpen::gAutoRepairHandler = nullptr; }
  // The findings hold one code-32 finding on the line, which quotes the value as expected.
  static void expectOneFinding(const std::vector<std::string>& findings, long line, const std::string& item) {
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
    const std::string prefix = modOpen::gfnFindingLine(32, line, "Non numeric value", 0);
    EXPECT_EQ(findings[0].rfind(prefix, 0), 0u) << findings[0];
    EXPECT_NE(findings[0].find(GetParam().shown), std::string::npos) << findings[0];
    EXPECT_NE(findings[0].find(item), std::string::npos) << findings[0];
    EXPECT_EQ(findings[0].find('\0'), std::string::npos);
    EXPECT_LT(findings[0].size(), 300u);
  }
};

TEST_P(OpeningToolBadValue, IesCandelaValue) {
  std::vector<std::string> l = opentest::CleanLines();
  l[8] = "100 " + GetParam().text + " 0";  // line 9: the first plane
  const opentest::ReadOutcome o = opentest::ReadText(joinLines(l));
  expectOneFinding(o.findings, 9, "found for candela value V=45 H=0");
  // Automatic repair cannot give the file's value back: the file is not fixable, not sound.
  EXPECT_EQ(o.result, modOpen::NotFixable);
  EXPECT_EQ(o.record.Candela(1, 3), 0);
  EXPECT_EQ(o.record.Candela(2, 1), 100);
  EXPECT_EQ(o.record.Candela(2, 2), 50);
}

TEST_P(OpeningToolBadValue, IesLampLineValue) {
  std::vector<std::string> l = opentest::CleanLines();
  l[4] = "1 1000 1 3 2 1 1 " + GetParam().text + " 0.5 0";  // line 5: the width
  const opentest::ReadOutcome o = opentest::ReadText(joinLines(l));
  expectOneFinding(o.findings, 5, "found for fixture width");
  EXPECT_EQ(o.result, modOpen::NotFixable);
  EXPECT_FLOAT_EQ(o.record.Length, 0.5f);
  EXPECT_EQ(o.record.InputWatts, 100);
}

TEST_P(OpeningToolBadValue, EulumdatIntensity) {
  int asked = 0;
  modOpen::gAutoRepairHandler = [&](const std::string&, const std::string& s, const std::string&, int,
                                    const std::string&) {
    ++asked;
    return s;
  };
  // Isym 2, C 0 90 180 270, gamma 0 45 90: three stored planes, one value a line from line 50.
  std::vector<std::string> l = {"Maker", "1", "2", "4", "90", "3", "45", "R-1", "Lum", "CAT", "f.ldt", "2024",
                                "1200", "200", "80", "600", "300", "50", "51", "52", "53", "95.5", "80.25",
                                "1.0", "0", "1", "1", "T5", "1000", "840", "1B", "60"};
  for (int i = 0; i < 10; ++i) l.push_back("0.5");
  for (const char* a : {"0", "90", "180", "270", "0", "45", "90"}) l.push_back(a);
  for (const char* v : {"100", "50", "10", "101", "40", "5", "100", "30", "0"}) l.push_back(v);
  l[53] = GetParam().text;  // line 54: plane 2 at gamma 45
  std::string text = joinLines(l);
  PhotometricRecord r;
  modOpen::gsbClearRecord(r);
  r.Filename = "/nowhere/f.ldt";
  long long pos = 1;
  const int result = modOpen::gfnOpenEULUM(r, text, static_cast<long long>(text.size()), pos, 0);
  expectOneFinding(modOpen::gFindings, 54, "found for candela value H=90 V=45");
  EXPECT_EQ(result, modOpen::NotFixable);
  EXPECT_DOUBLE_EQ(r.Candela(2, 3), 5);
  EXPECT_DOUBLE_EQ(r.Candela(3, 2), 30);
  // The uneven nadir (100, 101, 100) of a table that did not read is never put to the user.
  EXPECT_EQ(asked, 0);
}

TEST_P(OpeningToolBadValue, Tm14Intensity) {
  // Planes of three values a line, blank-separated, from line 26.
  std::vector<std::string> l = {"CIBSE/1", "TR", "LC", "Lum", "Lamp", "More", "", "", "1", "1", "0.6", "0.3",
                                "0.1", "1", "58", "65", "3", "3", "3", "0", "90", "180", "0", "90", "180",
                                "100 50 10", "100 " + GetParam().text + " 5", "100 30 0",
                                "1.2", "0.5", "0.25", "0.125"};
  const std::string text = joinLines(l);
  PhotometricRecord r;
  modOpen::gsbClearRecord(r);
  const int result = modOpen::gfnOpenTM14(r, text);
  expectOneFinding(modOpen::gFindings, 27, "found for candela values");
  EXPECT_EQ(result, modOpen::NotFixable);
}

INSTANTIATE_TEST_SUITE_P(Values, OpeningToolBadValue, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

// A header line longer than any format allows ends each reader at that line, with one finding
// that gives its length; nothing of it is copied into the record.
TEST(OpeningToolHeaderLines, ALineLongerThanAnyHeaderEndsTheReading) {
  const std::string longLine = "[MORE] " + std::string(2000, 'a');
  const std::string expected = modOpen::gfnFindingLine(42, 2, "Reading stopped: the line is 2007 characters long: "
      "no header line of a photometric file is longer than 1024 characters.", 0);
  {
    std::vector<std::string> l = opentest::CleanLines();
    l[1] = longLine;
    const opentest::ReadOutcome o = opentest::ReadText(joinLines(l));
    EXPECT_EQ(o.findings, std::vector<std::string>{expected});
    EXPECT_EQ(o.result, modOpen::NotFixable);
  }
  {
    const std::string text = joinLines({"Maker", longLine, "0", "4"});
    PhotometricRecord r;
    modOpen::gsbClearRecord(r);
    long long pos = 1;
    EXPECT_EQ(modOpen::gfnOpenEULUM(r, text, static_cast<long long>(text.size()), pos, 0), modOpen::NotFixable);
    EXPECT_EQ(modOpen::gFindings, std::vector<std::string>{expected});
  }
  {
    const std::string text = joinLines({"CIBSE/1", longLine, "LC"});
    PhotometricRecord r;
    modOpen::gsbClearRecord(r);
    EXPECT_EQ(modOpen::gfnOpenTM14(r, text), modOpen::NotFixable);
    EXPECT_EQ(modOpen::gFindings, std::vector<std::string>{expected});
  }
}

// Values that are numbers in every reader's form, and the commas that separate values.
TEST(OpeningToolNumbers, FormsAndSeparators) {
  struct Case {
    const char* text;
    std::vector<float> values;
    bool finding;
  };
  const Case cases[] = {
      {"+5 -2.5 .75 3. ", {5, -2.5f, 0.75f, 3}, false},
      {"1.5E+3 ", {1500}, true},               // an exponent: taken, and a finding
      {"100,11,12\r\n", {100, 11, 12}, false},  // a line of comma-separated values
      {"0, 5, 10\r\n", {0, 5, 10}, false},
      {"10 255,7 300\r\n", {10, 0, 300}, true},  // a decimal comma on a blank-separated line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    modOpen::gsbClearFindings();
    modOpen::gsReadItem = "x";
    long long pos = 1;
    for (const float expected : c.values) EXPECT_FLOAT_EQ(modOpen::gfnReadNumber(c.text, pos), expected);
    EXPECT_EQ(!modOpen::gFindings.empty(), c.finding) << ::testing::PrintToString(modOpen::gFindings);
  }
}

// A byte-order mark before the first line: the opening tool reads the format line as written
// (no "Descriptive line without Keyword." for it) and the EULUMDAT maker without the mark.
TEST(OpeningToolFiles, AByteOrderMarkIsNoPartOfTheFirstLine) {
  const std::string dirName = ::testing::TempDir() + "/veldra_bom_" + std::to_string(::getpid());
  std::filesystem::create_directories(dirName);
  const std::string bom = "\xEF\xBB\xBF";
  modOpen::gConsoleHandler = [](int, const std::string&) { return modOpen::ChooseCancel; };
  {
    std::string path = dirName + "/bom.ies";
    std::ofstream(path, std::ios::binary) << bom + joinLines(opentest::CleanLines());
    PhotometricRecord r;
    EXPECT_EQ(modOpen::gfnOpenFile(r, path), 1) << ::testing::PrintToString(modOpen::gFindings);
    EXPECT_EQ(r.Keywords(1), "IESNA:LM-63-1995");
  }
  {
    const modOpen::ReaderOutcome o = modOpen::gfnReadEulumdatPath([&] {
      std::vector<std::string> l = {"Maker", "1", "1", "1", "0", "3", "45", "R-1", "Lum", "CAT", "f.ldt", "2024",
                                    "1200", "200", "80", "600", "300", "50", "51", "52", "53", "95.5", "80.25",
                                    "1.0", "0", "1", "1", "T5", "1000", "840", "1B", "60"};
      for (int i = 0; i < 10; ++i) l.push_back("0.5");
      for (const char* v : {"0", "0", "45", "90", "100", "50", "10"}) l.push_back(v);
      const std::string path = dirName + "/bom.ldt";
      std::ofstream(path, std::ios::binary) << bom + joinLines(l);
      return path;
    }());
    EXPECT_EQ(o.result, modOpen::Clean) << ::testing::PrintToString(o.findings);
    EXPECT_EQ(o.record.Keywords(2), "[MANUFAC] Maker");
  }
  modOpen::gConsoleHandler = nullptr;
  std::filesystem::remove_all(dirName);
}

}  // namespace
