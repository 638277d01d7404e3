// A value that is no number in the data of each host reader (which the library tool's builds
// share): the file is refused, never read as a table with the value split in two, and the
// message quotes a short piece of the value, names its line where the format's reader can tell,
// and holds no byte of the file that cannot be shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers_eulum_tm14/LdtText.h"
#include "tests/readers_eulum_tm14/Tm14Text.h"

namespace {

struct BadValue {
  const char* what;
  std::string text;
  std::string shown;  // the piece of it the message quotes
};
void PrintTo(const BadValue& b, std::ostream* os) { *os << b.what; }

const BadValue kBadValues[] = {
    {"decimal comma", "255,7", "255,7"},
    {"letters", "12ab", "12ab"},
    {"x between digits", "2x6", "2x6"},
    {"a word", "abc", "abc"},
    {"a NUL", std::string("2\0" "6", 3), "2<NUL>6"},
    {"a million digits", std::string(1000000, '7'), std::string(64, '7') + "... (1000000 characters)"},
};

class HostBadValue : public ::testing::TestWithParam<BadValue> {
 protected:
  HostBadValue() {
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  }
  ~HostBadValue() override { rt::SetMsgBoxHook({}); }

  void expectRefused(const std::string& message, const std::string& line) {
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.find(GetParam().shown), std::string::npos) << message;
    EXPECT_NE(message.find(line), std::string::npos) << message;
    EXPECT_EQ(message.find('\0'), std::string::npos);
    EXPECT_LT(message.size(), 300u);
  }
  ScratchDir dir_;
};

TEST_P(HostBadValue, IesCandelaValue) {
  // Two planes of three values; the bad value inside the first, on line 7.
  const std::string text = "[TEST] t\r\nTILT=NONE\r\n1 1000 1 3 2 1 1 0 0 0\r\n1 1 100\r\n0 45 90\r\n0 90\r\n"
                           "100 " + GetParam().text + " 10\r\n100 70 5\r\n";
  std::string path = dir_.write("t.ies", text), message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  // A value that is no number ends the reading with the premature-end finding, which names the
  // value; one longer than any number is named with its line.
  expectRefused(message, GetParam().text.size() > 64 ? "Line 7: " : "Last value read - ");
}

TEST_P(HostBadValue, EulumdatIntensity) {
  Ldt l;
  l.intensities = {"50", "11", "12", "50", GetParam().text, "22", "50", "31", "32", "50", "41", "42"};
  std::string path = dir_.write("l.ldt", l.text()), message;
  VeldraMain::gsbReadEulumdatFile(path, message, 0);
  // Header 26, a lamp set 6, ratios 10, C angles 4 and gammas 3 lines: the fifth value is line 54.
  expectRefused(message, "Line 54");
}

TEST_P(HostBadValue, Tm14Intensity) {
  Tm t;
  t.cd = {"100 11 12", "100 " + GetParam().text + " 22", "100 31 32"};
  std::string path = dir_.write("t.cib", t.text()), message;
  VeldraMain::gsbReadTM(path, message, 0);
  // 19 lines to the counts, 3 vertical and 3 horizontal angles: the second plane is line 27.
  expectRefused(message, "Line 27");
}

INSTANTIATE_TEST_SUITE_P(Values, HostBadValue, ::testing::ValuesIn(kBadValues), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
  return name;
});

// Commas that separate values are still read as separators by the readers whose formats use them.
TEST(HostCommas, SeparatingCommasStillSeparate) {
  ScratchDir dir;
  std::string message;
  std::string path = dir.write("t.ies", "[TEST] t\r\nTILT=NONE\r\n1,1000,1,3,2,1,1,0,0,0\r\n1, 1, 100\r\n"
                                        "0,45,90\r\n0, 90\r\n100,80,10\r\n100, 70, 5\r\n");
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Candela(2, 2), 70);
  Tm t;
  t.cd = {"100,11,12", "100, 21, 22", "100,31,32"};
  path = dir.write("t.cib", t.text());
  VeldraMain::gsbReadTM(path, message, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Candela(2, 3), 22);
}

// A byte-order mark before the first line is no part of it in any reader: the format line, the
// maker's name and the TM14 identifier are read as the file writes them.
TEST(ByteOrderMark, IsNoPartOfTheFirstLine) {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  ScratchDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  std::string message;
  std::string path = dir.write("t.ies", bom + "IESNA:LM-63-2002\r\n[MANUFAC] Maker\r\nTILT=NONE\r\n"
                                        "1 1000 1 3 2 1 1 0 0 0\r\n1 1 100\r\n0 45 90\r\n0 90\r\n100 80 10\r\n100 70 5\r\n");
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Keywords(1), "IESNA:LM-63-2002");
  Ldt l;
  path = dir.write("l.ldt", bom + l.text());
  VeldraMain::gsbReadEulumdatFile(path, message, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Keywords(2), "[MANUFAC] Maker & Co.");
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Manufac, "Maker & Co.");
  Tm t;
  path = dir.write("t.cib", bom + t.text());
  VeldraMain::gsbReadTM(path, message, 0);
  EXPECT_EQ(message, "");  // "CIBSE/1" is found behind the mark
  rt::SetMsgBoxHook({});
}

}  // namespace
