// The diagnosing IES reader: for each finding of the catalogue the smallest file that raises it,
// with its finding line (line number, kind, code, text) and the open result.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "OpenFixture.h"
#include "runtime/RuntimeError.h"

using namespace opentest;

namespace {

struct FindingCase {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;
  const char* finding;  // the whole finding line
  int result;
};

void SetLamp(std::vector<std::string>& l, const char* s) { l[4] = s; }

const FindingCase kCases[] = {
    {"TiltGeometry",
     [](auto& l) {
       l[3] = "TILT=INCLUDE";
       l.insert(l.begin() + 4, {"4", "2", "0 90", "1 1"});
     },
     "Line:  5 ERROR: 2  invalid Lamp to Luminaire Geometry, must be 1, 2, or 3, read 4", 1},
    {"MissingTilt",
     [](auto& l) {
       l[3] = "1 1000 1 3 2 1 1 0.5 0.5 0 ";
       l.erase(l.begin() + 4);
     },
     "Line:  4 ERROR: 2   Missing TILT, ran headlong into numeric data.", 2},
    {"ExternalTiltMissing", [](auto& l) { l[3] = "TILT=none"; },
     "Line:  4 ERROR: 2   No external lamp to luminaire tilt file found.", 2},
    {"LampCount", [](auto& l) { SetLamp(l, "2.5 1000 1 3 2 1 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 3   Invalid number of lamps, must be a whole # greater than 0", 1},
    {"Lumens", [](auto& l) { SetLamp(l, "1 -1.6 1 3 2 1 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 4   Invalid Lumens Per Lamp, read: -1.6", 1},
    {"Multiplier", [](auto& l) { SetLamp(l, "1 1000 0 3 2 1 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 5   Invalid Candela Multiplier, read: 0", 1},
    {"PhotometricType", [](auto& l) { SetLamp(l, "1 1000 1 3 2 3 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 6   Invalid Photometric Type (B or C only), read: 3", 1},
    {"BallastFactor", [](auto& l) { l[5] = "0 1 100"; },
     "Line:  6 ERROR: 7   invalid Ballast Factor, read: 0", 1},
    {"VerticalOrder",
     [](auto& l) {
       SetLamp(l, "1 1000 1 4 2 1 1 0.5 0.5 0");
       l[6] = "0 50 45 90";
       l[8] = "100 50 40 0";
       l[9] = "100 50 40 0";
     },
     "Line:  7 ERROR: 9   Vertical angles not in ascending order, read 50 then 45", 2},
    {"FirstVerticalTypeC", [](auto& l) { l[6] = "5 45 90"; },
     "Line:  7 ERROR: 10  First vertical must be 0 or 90, read 5", 1},
    {"TypeFromFirstVertical", [](auto& l) { l[6] = "-90 0 90"; },
     "Line:  7 ERROR: 10  Incorrect Photometric type for distribution ", 1},
    {"LastVerticalTypeC", [](auto& l) { l[6] = "0 45 80"; },
     "Line:  7 ERROR: 11  Last vertical angle must be 90 or 180, read 80", 1},
    {"FirstVerticalTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[6] = "5 45 90";
     },
     "Line:  7 ERROR: 12  First vertical must be 0 or -90, read 5", 1},
    {"LastVerticalTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[6] = "0 45 135";
     },
     "Line:  7 ERROR: 13  Last vertical angle must be 90, read 135", 1},
    {"TypeFromLastVertical",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[6] = "0 90 180";
     },
     "Line:  7 ERROR: 13  Incorrect Photometric type for distribution", 1},
    {"HorizontalOrder",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 4 1 1 0.5 0.5 0");
       l[7] = "0 90 45 180";
       l.push_back("100 50 0");
       l.push_back("100 50 0");
     },
     "Line:  8 ERROR: 15  Horizontal angles not in ascending order", 2},
    {"FirstHorizontalMinus90", [](auto& l) { l[7] = "-90 90"; },
     "Line:  8 ERROR: 16  First horizontal angle is -90. Possible Type B not C", 1},
    {"FirstHorizontalTypeC", [](auto& l) { l[7] = "45 90"; },
     "Line:  8 ERROR: 16  First horizontal angle must be 0 or 90, read 45", 1},
    {"FirstHorizontalTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[7] = "5 90";
     },
     "Line:  8 ERROR: 16  First angle must be 0 or -90, read 5", 2},
    {"LastHorizontalAfter90", [](auto& l) { l[7] = "90 360"; },
     "Line:  8 ERROR: 17  Last horizontal angle must be 270 if first angle is 90, read 360", 1},
    {"LastHorizontalAfter0", [](auto& l) { l[7] = "0 270"; },
     "Line:  8 ERROR: 18  Last horizontal angle must be 90, 180 or 360 if first angle is 0, read 270", 1},
    {"LastHorizontalTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[7] = "0 45";
     },
     "Line:  8 ERROR: 19  last angle must be 90", 1},
    {"NegativeCandela", [](auto& l) { l[9] = "100 -5 0"; },
     "Line: 10 ERROR: 21 Negative candela value (-5) at H=90 V=45, can't suck light, setting to 0", 2},
    // A -99 the file holds is a negative value like any other, not the end of the file.
    {"NegativeCandelaOf99", [](auto& l) { l[9] = "100 -99 0"; },
     "Line: 10 ERROR: 21 Negative candela value (-99) at H=90 V=45, can't suck light, setting to 0", 2},
    {"AllZero",
     [](auto& l) {
       l[8] = "0 0 0";
       l[9] = "0 0 0";
     },
     "Line: 10 ERROR: 21 All candela values are = 0", 2},
    {"Nadir", [](auto& l) { l[9] = "101 50 0"; }, "Line: 10 ERROR: 22 Nadir Candela Values do not agree.", 1},
    {"PrematureEnd", [](auto& l) { l.pop_back(); },
     "Line: 10 ERROR: 23 Premature End of file", 2},
    {"Pipe", [](auto& l) { l[1] = "[TEST] a|b"; },
     "Line:  2 WARNING: 24  Descriptive string with pipe (|). hazardous to MS databases.", 3},
    {"InvalidKeyword", [](auto& l) { l[1] = "[XYZ] a"; }, "Line:  2 WARNING: 27 Invalid Keyword", 3},
    {"LowerCaseKeyword", [](auto& l) { l[1] = "[test] a"; }, "Line:  2 WARNING: 27 Invalid Keyword", 3},
    {"LineWithoutKeyword", [](auto& l) { l[1] = "free text"; },
     "Line:  2 WARNING: 27  Descriptive line without Keyword.", 3},
    {"EmptyHeaderLine", [](auto& l) { l[1] = ""; },
     "Line:  2 WARNING: 27  Descriptive line without Keyword.", 3},
    {"TiltNeverFound", [](auto& l) { l.resize(3); }, "Line:  3 ERROR: 28  TILT= line never found ", 2},
    {"VerticalCount", [](auto& l) { SetLamp(l, "1 1000 1 0 2 1 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 29  Invalid entry of Vertical Angles, read: 0", 2},
    {"HorizontalCount", [](auto& l) { SetLamp(l, "1 1000 1 3 0 1 1 0.5 0.5 0"); },
     "Line:  5 ERROR: 30  Invalid entry of Horizontal Angles, read: 0", 2},
    {"Units", [](auto& l) { SetLamp(l, "1 1000 1 3 2 1 3 0.5 0.5 0"); },
     "Line:  5 ERROR: 31  Invalid Units, read: 3", 1},
    {"Exponent", [](auto& l) { l[5] = "1 1 1.5E2"; },
     "Line:  6 ERROR: 32 Exponential value (1.5E2) = (150) found for input watts. Considered Harmful.", 1},
    {"NonNumeric", [](auto& l) { SetLamp(l, "1 1000 1 3 2 1 1 0.5- 0.5 0"); },
     "Line:  5 ERROR: 32 Non numeric value (0.5-) found for fixture width", 2},
    {"InputWatts", [](auto& l) { l[5] = "1 1 0"; }, "Line:  6 ERROR: 32  Invalid input watts, read: 0", 1},
    {"SinglePlaneTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 1 2 1 0.5 0.5 0");
       l[7] = "0";
       l.pop_back();
     },
     "Line:  5 ERROR: 33 File has 1 plane of horizontal data, but says it's Type B, this may be a mis-labeled Type C",
     1},
    {"Required2002Keywords", [](auto& l) { l[0] = "IESNA:LM-63-2002"; },
     "Line:  0 WARNING: 34 IES:LM-63-2002 files must have [TEST], [TESTLAB], [MANUFAC], and [ISSUEDATE] keywords.",
     3},
    {"Zenith",
     [](auto& l) {
       l[6] = "0 90 180";
       l[8] = "100 50 5";
       l[9] = "100 50 6";
     },
     "Line: 10 ERROR: 35 Zenith Candela Values do not agree.", 1},
    {"MissingZeroPlaneTypeB",
     [](auto& l) {
       SetLamp(l, "1 1000 1 3 2 2 1 0.5 0.5 0");
       l[7] = "-90 90";
     },
     "Line: 10 ERROR: 98 Missing Horizontal 0 degree plane of vertical candela values", 2},
};

class FindingCatalogue : public ::testing::TestWithParam<FindingCase> {};

TEST_P(FindingCatalogue, SmallestFileRaisesItsFinding) {
  std::vector<std::string> lines = CleanLines();
  GetParam().edit(lines);
  const ReadOutcome o = ReadText(Join(lines));
  EXPECT_NE(std::find(o.findings.begin(), o.findings.end(), GetParam().finding), o.findings.end())
      << AllFindings(o);
  EXPECT_EQ(o.result, GetParam().result) << AllFindings(o);
}

INSTANTIATE_TEST_SUITE_P(Ies, FindingCatalogue, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IesDiagnosis, CleanFileHasNoFindingAndFillsTheRecord) {
  const ReadOutcome o = ReadText(Join(CleanLines()));
  EXPECT_EQ(o.result, 0) << AllFindings(o);
  EXPECT_TRUE(o.findings.empty());
  EXPECT_EQ(o.record.Keywords.Count(), 3);
  EXPECT_EQ(o.record.NumVertAngles, 3);
  EXPECT_EQ(o.record.NumHorAngles, 2);
  EXPECT_EQ(o.record.InputWatts, 100);
  EXPECT_EQ(o.record.Candela(2, 2), 50);
}

TEST(IesDiagnosis, FindingLineLayout) {
  EXPECT_EQ(modOpen::gfnFindingLine(2, 5, "abc", 0), "Line:  5 ERROR: 2  abc");
  EXPECT_EQ(modOpen::gfnFindingLine(27, 12, "abc", -1), "Line: 12 WARNING: 27 abc");
  EXPECT_EQ(modOpen::gfnFindingLineNumber("Line: 1234 ERROR: 5   x"), 1234);
  EXPECT_EQ(modOpen::gfnFindingCode("Line:  3 ERROR: 5   x"), 5);
  EXPECT_EQ(modOpen::gfnFindingCode("Line: 30 WARNING: 27 x"), 27);
}

TEST(IesDiagnosis, FileWithoutFormatLineTakesEveryHeaderLine) {
  std::vector<std::string> l = CleanLines();
  l[0] = "free text";
  l[1] = "[XYZ] something";
  const ReadOutcome o = ReadText(Join(l));
  EXPECT_EQ(o.result, 0) << AllFindings(o);
  EXPECT_EQ(o.record.Keywords(2), "[XYZ] something");
}

TEST(IesDiagnosis, UserKeywordAcceptedAndTrailingBlankRule) {
  std::vector<std::string> l = CleanLines();
  l[1] = "[_USER] mine";
  EXPECT_EQ(ReadText(Join(l)).result, 0);
  // Ten values without a trailing blank are a description line; the TILT line is never found.
  l = CleanLines();
  l[3] = "1 1000 1 3 2 1 1 0.5 0.5 0";
  l.erase(l.begin() + 4, l.end());
  const ReadOutcome o = ReadText(Join(l));
  EXPECT_EQ(o.result, 2);
  EXPECT_NE(AllFindings(o).find("ERROR: 28"), std::string::npos) << AllFindings(o);
}

TEST(IesDiagnosis, NumberReaderForms) {
  struct Case { const char* text; float value; bool finding; };
  const Case cases[] = {{"0.123456789 ", 0.1234568f, false}, {"1.5E3 ", 1500, true},
                        {"-1.2 ", -1.2f, false}, {"1.5E+3 ", 1500, true}, {"12,", 12, false}};
  for (const Case& c : cases) {
    modOpen::gsbClearFindings();
    long long pos = 1;
    modOpen::gsReadItem = "x";
    EXPECT_FLOAT_EQ(modOpen::gfnReadNumber(c.text, pos), c.value) << c.text;
    EXPECT_EQ(!modOpen::gFindings.empty(), c.finding) << c.text;
  }
  // Past the end, or with only blanks and line ends left: the finding, and the reading ends.
  for (const char* text : {"1 2", "1 2 \r\n "}) {
    modOpen::gsbClearFindings();
    modOpen::glLineNumber = 0;
    long long pos = 4;
    try {
      modOpen::gfnReadNumber(text, pos);
      ADD_FAILURE() << "a number read past the end of " << text;
    } catch (const rt::RuntimeError& e) {
      EXPECT_TRUE(modOpen::gfnEndedByLineReader(e.number())) << e.number();
    }
    ASSERT_EQ(modOpen::gFindings.size(), 1u) << text;
    EXPECT_EQ(modOpen::gFindings[0].substr(9), "ERROR: 23 Premature End of file") << text;
  }
}

// A file that ends early names its end once, at the line where the values stop, and nothing that
// the reader would have taken for the values the file does not hold: no angle order, no negative
// candela.
TEST(IesDiagnosis, AFileCutShortGivesOnePrematureEnd) {
  struct Case {
    const char* where;
    std::function<void(std::vector<std::string>&)> cut;
    const char* finding;
  };
  const Case cases[] = {
      {"in the vertical angles",
       [](auto& l) {
         SetLamp(l, "1 1000 1 33 2 1 1 0.5 0.5 0");
         l.resize(7);
         l[6] = "0 2.5 5";
       },
       "Line:  8 ERROR: 23 Premature End of file"},
      {"in the lamp line",
       [](auto& l) {
         l.resize(5);
         l[4] = "1 1000 1 3";
       },
       "Line:  6 ERROR: 23 Premature End of file"},
      {"in the ballast line",
       [](auto& l) {
         l.resize(6);
         l[5] = "1 1";
       },
       "Line:  7 ERROR: 23 Premature End of file"},
      {"in the candela table", [](auto& l) { l.back() = "100"; }, "Line: 11 ERROR: 23 Premature End of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<std::string> lines = CleanLines();
    c.cut(lines);
    const ReadOutcome o = ReadText(Join(lines));
    EXPECT_EQ(o.findings, std::vector<std::string>{c.finding}) << AllFindings(o);
    EXPECT_EQ(o.result, 2);
  }
}

TEST(IesDiagnosis, LumensMinusOneRule) {
  for (const char* lumens : {"-1", "-1.2"}) {
    std::vector<std::string> l = CleanLines();
    l[4] = std::string("1 ") + lumens + " 1 3 2 1 1 0.5 0.5 0";
    const ReadOutcome o = ReadText(Join(l));
    EXPECT_EQ(o.result, 0) << lumens << AllFindings(o);
  }
}

TEST(IesDiagnosis, MissingTiltFileKeepsResultTwoDespiteRepairableFault) {
  std::vector<std::string> l = CleanLines();
  l[3] = "TILT=missing.tlt";
  l[4] = "2.5 1000 1 3 2 1 1 0.5 0.5 0";
  EXPECT_EQ(ReadText(Join(l)).result, 2);
}

TEST(IesDiagnosis, HugeCountsEndTheReadingInsteadOfAllocating) {
  std::vector<std::string> l = CleanLines();
  l[4] = "1 1000 1 30000 30000 1 1 0.5 0.5 0";
  const ReadOutcome o = ReadText(Join(l));
  EXPECT_EQ(o.result, 2) << AllFindings(o);
  l[4] = "1 1000 1 3 99999 1 1 0.5 0.5 0";  // beyond the 16-bit range
  EXPECT_EQ(ReadText(Join(l)).result, 2);
}

// A value the record cannot hold ends the reading with a sentence that names it, on its line.
TEST(IesDiagnosis, AStopSaysWhatStoppedIt) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    const char* finding;
  };
  const Case cases[] = {
      {"lamp count beyond 16 bits", [](auto& l) { SetLamp(l, "99999 1000 1 3 2 1 1 0.5 0.5 0"); },
       "Line:  5 ERROR: 23 Reading stopped: the value read for number of lamps is too large for its field."},
      {"tilt pairs beyond the text",
       [](auto& l) {
         l[3] = "TILT=INCLUDE";
         l.insert(l.begin() + 4, {"1", "30000", "0 90", "1 1"});
       },
       "Line:  6 ERROR: 23 Reading stopped: the value read for Included tilt factors asks for more values than the "
       "file holds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> l = CleanLines();
    c.edit(l);
    const ReadOutcome o = ReadText(Join(l));
    EXPECT_EQ(o.result, 2);
    ASSERT_FALSE(o.findings.empty());
    EXPECT_EQ(o.findings.back(), c.finding);
  }
}

// The opening tool reads a header as long as the host's reader takes (100,000 lines before the
// TILT= line), and a longer one ends its reading as it ends the host's, with the host's words.
TEST(IesDiagnosis, AHeaderLongerThanTheHostTakesEndsTheReading) {
  for (const int lines : {100000, 100001}) {
    SCOPED_TRACE(lines);
    std::vector<std::string> l = CleanLines();
    l.insert(l.begin() + 3, std::size_t(lines - 3), "[_REPORT] measured");
    const ReadOutcome o = ReadText(Join(l));
    if (lines == 100000) {
      EXPECT_NE(o.result, 2) << (o.findings.empty() ? "" : o.findings.back());
      EXPECT_EQ(o.record.Keywords.Count(), lines);
      continue;
    }
    EXPECT_EQ(o.result, 2);
    ASSERT_FALSE(o.findings.empty());
    EXPECT_NE(o.findings.back().find("100001 ERROR: 23 Reading stopped: the header has more than 100000 lines before "
                                     "its TILT= line: no photometric file has a header that long."),
              std::string::npos)
        << o.findings.back();
  }
}

}  // namespace
