// The raw text composer and parser of the Edit Raw dialog, window-free: the parser's rules on the
// smallest texts that show them, the composer's texts at the line limits, and every corpus IES
// file through the host's reader, the composer and the parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tools/edit/RawIES.h"
#include "tools/edit/SaveIES.h"

namespace fs = std::filesystem;

namespace {

// Composes a record holding only a keyword line 1 (none when empty), so that the keyword check
// looks into a reference text with or without "IESNA".
void setReference(const std::string& line1) {
  // The record is replaced, not extended, so nothing of an earlier case stays in it. The composed
  // text is thrown away here because the call matters for its side effect: the composer keeps its
  // last text, which gfnComposedText returns.
  VeldraMain::ScratchRecords.ReDim(1);
  PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  r.Keywords.ReDim(line1.empty() ? 0 : 1);
  if (!line1.empty()) r.Keywords(1) = line1;
  (void)SaveIES::gfnBuildIESText();
}

// One line for each of four keywords, closed by a line end so that a TILT line can be appended
// directly. The WithoutTestLab case spells its keywords out because it needs this set with one
// line less.
const std::string kKeys = "[TEST] t\r\n[TESTLAB] l\r\n[MANUFAC] m\r\n[ISSUEDATE] d\r\n";
// lamps, lumens, multiplier, NV, NH, type, units, W, L, H / ballast, 1, watts / V / H / candela.
const std::string kValues = "TILT=NONE\r\n1 1000 1.5 2 1 1 1 0.5 0.6 0.1\r\n1 1 50\r\n0 90\r\n0\r\n100 50";

// Only the ten-number lamp line varies. The rest is fixed at two vertical angles, one horizontal
// angle and two candela values, so a line meant to be accepted must give the counts as "2 1",
// vertical first.
std::string withLamp(const std::string& lampLine) {
  return kKeys + "TILT=NONE\r\n" + lampLine + "\r\n1 1 50\r\n0 90\r\n0\r\n100 50";
}

// One row of the rule table. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits. Several rows cut kValues by position: substr(9) drops "TILT=NONE",
// substr(11) drops its line end as well, size() - 2 drops the last "50" and size() - 6 drops "100
// 50". A change to kValues has to keep these offsets true.
struct ParseCase {
  const char* name;
  std::string text;
  bool valid;
  // Optional look at the stored values; left null where the answer alone is the point.
  std::function<void(const PhotometricRecord&)> check = nullptr;
  const char* reference = "IESNA:LM-63-2002";
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, AnswerAndStoredValues) {
  const ParseCase& c = GetParam();
  // Must come before the parse, since the keyword check reads the composed text and would
  // otherwise see the one left by the previous case.
  setReference(c.reference);
  PhotometricRecord r;
  // The record starts with a tilt table and its flag set, so a row can tell what the parser
  // overwrites from what it leaves: after TILT=NONE the flag is 0 while the count is still 1.
  r.TiltInclude = -1, r.TiltCount = 1, r.LampGeometry = 3;
  r.TiltAngles.ReDim(1), r.TiltFactors.ReDim(1);
  // These three fields are not part of the raw text. They have to come through unchanged whether
  // the text is accepted or refused.
  r.Filename = "/keep/me.ies", r.OptionalData = "opt", r.Saved = -1;
  EXPECT_EQ(RawIES::gfnParseIES(r, c.text, c.text.size()), c.valid);
  EXPECT_EQ(r.Filename, "/keep/me.ies");
  EXPECT_EQ(r.OptionalData, "opt");
  EXPECT_EQ(r.Saved, -1);
  // Runs after a refusal too: NegativeCandela uses this to show that the refused -5 was not stored
  // and the cell still reads 0.
  if (c.check) c.check(r);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParseTest,
    ::testing::Values(
        ParseCase{"Plain", kKeys + kValues, true,
                  [](const PhotometricRecord& r) {
                    // An assertion that stops the lambda, because the next line indexes the array
                    // and would fail on a shorter one.
                    ASSERT_EQ(r.Keywords.Count(), 4);
                    EXPECT_EQ(r.Keywords(2), "[TESTLAB] l");
                    EXPECT_EQ(r.TiltInclude, 0);
                    EXPECT_EQ(r.TiltCount, 1);  // NONE leaves the former table behind the flag
                    EXPECT_EQ(r.NumLamps, 1);
                    EXPECT_EQ(r.LumensPerLamp, 1000);
                    EXPECT_EQ(r.Multiplier, 1.5f);
                    // The lamp line gives the vertical count before the horizontal one, so "2 1"
                    // means two vertical angles and one horizontal.
                    EXPECT_EQ(r.NumVertAngles, 2);
                    EXPECT_EQ(r.NumHorAngles, 1);
                    EXPECT_EQ(r.Width, 0.5f);
                    EXPECT_EQ(r.Height, 0.1f);
                    EXPECT_EQ(r.InputWatts, 50);
                    EXPECT_EQ(r.VertAngles(2), 90);
                    // Candela is indexed horizontal first, then vertical. The text runs through
                    // the vertical angles of one horizontal angle, so the second number of "100
                    // 50" lands in (1, 2).
                    EXPECT_EQ(r.Candela(1, 2), 50);
                  }},
        ParseCase{"SeparatorsAnywhere", kKeys + "TILT=NONE\r\n1,1000\t1.5\r\n2 1 1\r\n1 0.5 0.6 0.1 1 1 50 0\r\n90 0 100,,50",
                  true, [](const PhotometricRecord& r) { EXPECT_EQ(r.Candela(1, 1), 100); }},
        ParseCase{"FormatLine2002", "IESNA:LM-63-2002\r\n" + kKeys + kValues, true},
        ParseCase{"WithoutTestLab", "IESNA:LM-63-2002\r\n[TEST] t\r\n[MANUFAC] m\r\n[ISSUEDATE] d\r\n" + kValues, false},
        ParseCase{"DescriptiveLineAfterFormatLine", "IESNA:LM-63-1995\r\nfree text\r\n" + kValues, false},
        ParseCase{"DescriptiveLineWithoutFormatLine", "free text\r\n  second line \r\n" + kValues, true,
                  [](const PhotometricRecord& r) {
                    // Without a format line, free text is kept as keyword lines, one element for
                    // each line before TILT.
                    ASSERT_EQ(r.Keywords.Count(), 2);
                    EXPECT_EQ(r.Keywords(2), "second line ");  // leading blanks gone, trailing kept
                  },
                  ""},
        ParseCase{"DeprecatedKeyword", "IESNA:LM-63-1995\r\n[BLOCK]\r\n" + kValues, false},
        ParseCase{"DeprecatedKeywordWithoutIESNA", "[BLOCK]\r\n" + kValues, true, nullptr, "[TEST] x"},
        ParseCase{"UserKeywordAndDate", "IESNA:LM-63-1995\r\n[_MINE] x\r\n[DATE] y\r\n" + kValues, true},
        ParseCase{"LowerCaseKeyword", "IESNA:LM-63-1995\r\n[test] x\r\n" + kValues, false},
        ParseCase{"EndsAfterKeywords", kKeys, false},
        ParseCase{"EndsAfterTilt", kKeys + "TILT=NONE\r\n", false},
        // The numeric data before any TILT line; the same line with one number less is a free line.
        ParseCase{"NumbersWithoutTilt", "[TEST] x\r\n1 1000 1 2 1 1 1 0.5 0.6 0.1 \r\n" + kValues, false, nullptr, ""},
        ParseCase{"NineNumbersAreAFreeLine", "[TEST] x\r\n1 1000 1 2 1 1 1 0.5 0.6 \r\n" + kValues, true, nullptr, ""},
        ParseCase{"LowerCaseTiltWord", kKeys + "tilt=NONE" + kValues.substr(9), true,
                  [](const PhotometricRecord& r) { EXPECT_EQ(r.TiltInclude, 0); }},
        ParseCase{"LowerCaseNone", kKeys + "TILT=none" + kValues.substr(9), true,
                  [](const PhotometricRecord& r) { EXPECT_EQ(r.TiltInclude, -1); }},
        ParseCase{"TiltInclude", kKeys + "TILT=INCLUDE\r\n4\r\n2\r\n0 90\r\n1 0.5\r\n" + kValues.substr(11), true,
                  [](const PhotometricRecord& r) {
                    // The preset flag is already -1, so the proof that the block was read lies in
                    // the values below: geometry 4, count 2, then the angles "0 90" and the
                    // factors "1 0.5", each replacing the one-element preset.
                    EXPECT_EQ(r.TiltInclude, -1);
                    EXPECT_EQ(r.LampGeometry, 4);  // stored whatever its value
                    ASSERT_EQ(r.TiltCount, 2);
                    EXPECT_EQ(r.TiltAngles(2), 90);
                    EXPECT_EQ(r.TiltFactors(2), 0.5f);
                  }},
        ParseCase{"TiltCountZero", kKeys + "TILT=INCLUDE\r\n1\r\n0\r\n" + kValues.substr(11), false},
        ParseCase{"AbsoluteLumens", withLamp("1 -1 1 2 1 1 1 0 0 0"), true,
                  [](const PhotometricRecord& r) { EXPECT_EQ(r.LumensPerLamp, -1); }},
        ParseCase{"LumensRoundingToMinusOneStoredAsMinusOne", withLamp("1 -0.7 1 2 1 1 1 0 0 0"), true,
                  [](const PhotometricRecord& r) { EXPECT_EQ(r.LumensPerLamp, -1); }},
        ParseCase{"LumensMinusTwo", withLamp("1 -2 1 2 1 1 1 0 0 0"), false},
        ParseCase{"FractionalLamps", withLamp("1.5 1000 1 2 1 1 1 0 0 0"), false},
        ParseCase{"TypeThree", withLamp("1 1000 1 2 1 3 1 0 0 0"), false},
        ParseCase{"UnitsZero", withLamp("1 1000 1 2 1 1 0 0 0 0"), false},
        ParseCase{"BallastZero", kKeys + "TILT=NONE\r\n1 1000 1 2 1 1 1 0 0 0\r\n0 1 50\r\n0 90\r\n0\r\n100 50", false},
        ParseCase{"WattsZero", kKeys + "TILT=NONE\r\n1 1000 1 2 1 1 1 0 0 0\r\n1 1 0\r\n0 90\r\n0\r\n100 50", false},
        ParseCase{"NegativeCandela", kKeys + kValues.substr(0, kValues.size() - 2) + "-5", false,
                  [](const PhotometricRecord& r) { EXPECT_EQ(r.Candela(1, 2), 0); }},
        ParseCase{"TypeBWithOneHorizontalAngle", withLamp("1 1000 1 2 1 2 1 0 0 0"), false},
        ParseCase{"TypeCFirstHorizontal45", kKeys + "TILT=NONE\r\n1 1000 1 2 1 1 1 0 0 0\r\n1 1 50\r\n0 90\r\n45\r\n100 50", false},
        ParseCase{"TypeCFirstVerticalMinus90", kKeys + "TILT=NONE\r\n1 1000 1 2 1 1 1 0 0 0\r\n1 1 50\r\n-90 90\r\n0\r\n100 50", false},
        ParseCase{"TypeBLastVertical180", kKeys + "TILT=NONE\r\n1 1000 1 2 2 2 1 0 0 0\r\n1 1 50\r\n0 180\r\n0 90\r\n1 2 3 4", false},
        ParseCase{"TypeBFallingInnerHorizontal", kKeys + "TILT=NONE\r\n1 1000 1 1 4 2 1 0 0 0\r\n1 1 50\r\n0\r\n0 50 40 90\r\n1 2 3 4", false},
        ParseCase{"CountsRoundHalfToEven", kKeys + "TILT=NONE\r\n1 1000 1 2.5 3.5 1 1 0 0 0\r\n1 1 50\r\n0 90\r\n0 90 180 270\r\n1 2 3 4 5 6 7 8", true,
                  [](const PhotometricRecord& r) {
                    // 2.5 becomes 2 and 3.5 becomes 4, which needs 2 x 4 = 8 candela values, just
                    // what the text holds. Rounding halves up would give 3 and 4 and ask for 12;
                    // cutting off would give 2 and 3.
                    EXPECT_EQ(r.NumVertAngles, 2);
                    EXPECT_EQ(r.NumHorAngles, 4);
                  }},
        ParseCase{"CandelaToThreeDecimals", kKeys + kValues.substr(0, kValues.size() - 2) + "12.3456 stray words 9 9", true,
                  [](const PhotometricRecord& r) { EXPECT_DOUBLE_EQ(r.Candela(1, 2), 12.346); }},
        ParseCase{"TokenShapes", kKeys + kValues.substr(0, kValues.size() - 6) + "1.5E2 2.5.5", true,
                  [](const PhotometricRecord& r) {
                    // An upper-case exponent is part of the number: 1.5E2 is 150.
                    EXPECT_EQ(r.Candela(1, 1), 150);
                    EXPECT_EQ(r.Candela(1, 2), 0);  // two points: not a number, read as 0
                  }},
        ParseCase{"HugeCountsInATinyText", "[TEST]\r\nTILT=NONE\r\n1 1 1 32767 32767 1 1 0 0 0 1 1 1", false},
        ParseCase{"HugeTiltCount", "[TEST]\r\nTILT=INCLUDE\r\n1 32767 0 0", false},
        ParseCase{"CountBeyond16Bits", withLamp("1 1000 1 40000 1 1 1 0 0 0"), false}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The counts claim 32767 x 32767, over a billion candela values, from a text of 40 characters. The
// parser has to refuse before it sizes the arrays.
TEST(RawParse, AHugeClaimIsRefusedWithoutAllocating) {
  setReference("");
  const std::string text = "TILT=NONE\r\n1 1 1 32767 32767 1 1 0 0 0\r\n";
  ASSERT_LE(text.size(), 40u);
  PhotometricRecord r;
  EXPECT_FALSE(RawIES::gfnParseIES(r, text, text.size()));
  // The false answer alone would not show when the refusal came; unallocated arrays show that it
  // came before any ReDim of them.
  EXPECT_FALSE(r.Candela.IsAllocated());
  EXPECT_FALSE(r.VertAngles.IsAllocated());
}

// Both readers take a position that counts from 1 and move it past what they read, so the calls
// below depend on their order. Running out of text throws Invalid.
TEST(RawParse, LineAndValueInput) {
  std::size_t p = 1;
  const std::string text = "ab\r\n\r\n ,\tcd\r\n";
  EXPECT_EQ(RawIES::gfnLineInput(text, p), "ab");
  // The empty line is skipped, and so are the blank, comma and tab in front of "cd".
  EXPECT_EQ(RawIES::gfnLineInput(text, p), "cd");
  // The text has 13 characters, so the position ends at 14, one past the last.
  EXPECT_EQ(p, text.size() + 1);
  EXPECT_THROW(RawIES::gfnLineInput(text, p), RawIES::Invalid);
  p = 1;
  const std::string values = "x-1.5e1+3 -";
  // The leading "x" is skipped, and the exponent is taken in: -1.5e1 is -15.
  EXPECT_EQ(RawIES::gfnValueInput(values, p), -15);
  EXPECT_EQ(RawIES::gfnValueInput(values, p), 3);  // "+" separates
  EXPECT_EQ(RawIES::gfnValueInput(values, p), 0);  // a lone minus
  EXPECT_THROW(RawIES::gfnValueInput(values, p), RawIES::Invalid);
  p = 1;
  EXPECT_THROW(RawIES::gfnValueInput("1E99", p), RawIES::Invalid);  // beyond a Single
}

// ---- The composer --------------------------------------------------------------------------------

PhotometricRecord composerRecord(const std::string& line1, int nv) {
  // Angles of 1 make each vertical value a single character, which lets the wrapping tests work
  // out line lengths by counting. The other angles and the candela values are left as ReDim makes
  // them.
  PhotometricRecord r;
  r.Filename = "/data/x.ies";
  r.Keywords.ReDim(line1.empty() ? 0 : 1);
  if (!line1.empty()) r.Keywords(1) = line1;
  r.NumLamps = 1, r.LumensPerLamp = 1000, r.Multiplier = 1, r.PhotometricType = 1, r.UnitsType = 2;
  r.BallastFactor = 1, r.InputWatts = 10;
  r.NumVertAngles = nv, r.NumHorAngles = 1;
  r.VertAngles.ReDim(nv), r.HorAngles.ReDim(1), r.Candela.ReDim(1, nv);
  for (int j = 1; j <= nv; ++j) r.VertAngles(j) = 1;
  return r;
}

std::string compose(const PhotometricRecord& r) {
  // Replaces record 1 and, through the composer, also the text that the parser's keyword check
  // would look at next.
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = r;
  return SaveIES::gfnBuildIESText();
}

// The vertical angle lines of a composed text (between the ballast line and the horizontal line).
std::vector<std::string> lines(const std::string& text) {
  // Splits at each CR LF and keeps the piece after the last one. The composed text has no closing
  // line end, so that piece is the final candela line.
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 2;
  }
}

// A line of count ones joined by blanks is 2 x count - 1 characters long.
std::string ones(int count) {
  std::string s = "1";
  for (int i = 1; i < count; ++i) s += " 1";
  return s;
}

// With 300 values the vertical angles would take 599 characters on one line, so they must wrap
// under either limit.
TEST(RawCompose, ValueLinesWrapAtTheLimitOfLineOne) {
  struct Row {
    const char* line1;
    std::size_t longest;
  };
  // Only the exact 2002 format line gives the long lines; the same text with a trailing blank
  // falls back to the short ones. Lines of ones have odd lengths, so 131 is the longest that fits
  // in 132.
  for (const Row& row : {Row{"IESNA:LM-63-2002", 255}, Row{"IESNA:LM-63-2002 ", 131}, Row{"IESNA91", 131},
                         Row{"IESNA:LM-63-1995", 131}, Row{"", 131}}) {
    SCOPED_TRACE(row.line1);
    const std::vector<std::string> l = lines(compose(composerRecord(row.line1, 300)));
    // The lines before the vertical angles are the keyword line, TILT, lamp and ballast, hence
    // index 4, or 3 when there is no keyword line.
    const std::size_t first = std::string(row.line1).empty() ? 3 : 4;  // the vertical angles' first line
    ASSERT_GT(l.size(), first + 1);
    EXPECT_EQ(l[first - 1], "1 1 10");
    // A longest line of 255 holds (255 + 1) / 2 = 128 ones, and one of 131 holds 66.
    EXPECT_EQ(l[first], ones(int(row.longest + 1) / 2));
    // After a wrap the line begins with the blank, a piece of its own.
    EXPECT_EQ(l[first + 1].substr(0, 3), " 1 ");
    for (const std::string& line : l) EXPECT_LE(line.size(), row.longest);
    if (!std::string(row.line1).empty()) {
      EXPECT_EQ(l[0], row.line1);
    }
  }
}

TEST(RawCompose, WholeTexts) {
  PhotometricRecord r = composerRecord("IESNA91", 3);
  r.VertAngles(1) = 0, r.VertAngles(2) = 45, r.VertAngles(3) = 90;
  r.HorAngles(1) = 0;
  // Candela values are written with at least two decimals and a third only when it is needed: 12.3
  // gives "12.30", 7.126 stays, 0 gives "0.00".
  r.Candela(1, 1) = 12.3, r.Candela(1, 2) = 7.126, r.Candela(1, 3) = 0;
  // A tilt count of 0 still writes the geometry and the count, but no angle or factor lines
  // follow.
  r.TiltInclude = -1, r.LampGeometry = 1, r.TiltCount = 0;
  r.Width = 0.5f, r.Length = -1.25f;
  EXPECT_EQ(compose(r),
            "IESNA91\r\nTILT=INCLUDE\r\n1\r\n0\r\n1 1000 1 3 1 1 2 0.5 -1.25 0\r\n1 1 10\r\n0 45 90\r\n0\r\n"
            "12.30 7.126 0.00");
  // The same record twice gives the same text.
  EXPECT_EQ(compose(r), compose(r));
  r.TiltInclude = 0;
  r.Keywords(1) = "[TEST] 1986 file";
  // A fourth decimal is rounded away, so the text again reads 7.126.
  r.Candela(1, 2) = 7.1264;
  EXPECT_EQ(compose(r), "[TEST] 1986 file\r\nTILT=NONE\r\n1 1000 1 3 1 1 2 0.5 -1.25 0\r\n1 1 10\r\n0 45 90\r\n0\r\n12.30 7.126 0.00");
}

TEST(RawCompose, HeaderLinesAreNeverBroken) {
  PhotometricRecord r = composerRecord("IESNA:LM-63-1995", 1);
  r.Keywords.ReDimPreserve(2);
  r.Keywords(2) = "[OTHER] " + std::string(200, 'x');
  // Written out without an exponent, each of these takes over 30 characters, which pushes the lamp
  // line past 132.
  r.LumensPerLamp = -1.234567e30f, r.Multiplier = 1.234567e30f;
  r.Width = r.Length = r.Height = -1.234567e30f;
  const std::vector<std::string> l = lines(compose(r));
  // "[OTHER] " is 8 characters, plus the 200: longer than the 1995 limit, yet still one line.
  EXPECT_EQ(l[1].size(), 208u);
  EXPECT_GT(l[3].size(), 132u);
  EXPECT_EQ(l[3].find("E"), std::string::npos);  // never an exponent
  EXPECT_EQ(l[3].substr(0, 2), "1 ");
}

TEST(RawCompose, AFailureAsksAndCancelGivesNothing) {
  PhotometricRecord r = composerRecord("IESNA:LM-63-2002", 3);
  r.NumHorAngles = 2;  // one more than the arrays hold
  std::vector<std::string> shown;
  // The hook holds this by reference, so changing it between two compositions changes the button
  // that is pressed.
  int answer = rt::vbOK;
  rt::SetMsgBoxHook([&](const std::string& prompt, int, const std::string& title) {
    shown.push_back(title + "|" + prompt);
    return answer;
  });
  // After OK the composer hands back what it had written before the failing subscript, and keeps
  // the same partial text as its composed text. Cancel gives an empty string instead.
  const std::string partial = compose(r);
  EXPECT_EQ(partial.substr(0, 27), "IESNA:LM-63-2002\r\nTILT=NONE");
  EXPECT_EQ(partial, SaveIES::gfnComposedText());
  answer = rt::vbCancel;
  EXPECT_EQ(compose(r), "");
  // One message for each composition: OK does not start a second attempt that would ask again.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Error saving /data/x.ies|Windows Error 9 Subscript out of range Amendor\r\nOK to Retry, Cancel to quit.");
  rt::SetMsgBoxHook(nullptr);
}

// ---- The corpus -----------------------------------------------------------------------------------

TEST(RawCorpus, EveryFileThroughReaderComposerAndParser) {
  const fs::path corpus = fs::path(VELDRA_CORPUS) / "ies";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  // Answers each message box with OK, so that a file the reader or composer complains about does
  // not stop the run at a dialog.
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path scratch = fs::temp_directory_path() / ("raw_corpus_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  int valid = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path copy = scratch / entry.path().filename();
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    std::string path = copy, message;
    // Emptied for each file, so that the count below tells whether this file gave a record and not
    // the one before it.
    VeldraMain::ScratchRecords.ReDim(0);
    VeldraMain::gsbReadIESFile(path, message, 0);
    if (!message.empty() || VeldraMain::ScratchRecords.Count() < 1) continue;
    // A copy of what the reader stored, taken before composing, to compare with at the end.
    const PhotometricRecord read = VeldraMain::ScratchRecords(1);
    const std::string text = SaveIES::gfnBuildIESText();
    PhotometricRecord back;
    // A corpus file may break the parser's rules, so a refusal is passed over and not counted as a
    // failure. Composing just before also makes this file's own text the reference of the keyword
    // check.
    if (!RawIES::gfnParseIES(back, text, text.size())) continue;
    ++valid;
    std::vector<std::string> expected;
    for (int i = 1; i <= read.Keywords.Count(); ++i) {
      std::string line = read.Keywords(i);
      // Mirrors the parser's line reading: lines after the first lose their leading blanks, commas
      // and tabs, so " ,[TEST] x" is expected as "[TEST] x". A line of separators alone becomes
      // empty and is left out below.
      if (i > 1) line.erase(0, line.find_first_not_of(" ,\t") == std::string::npos ? line.size() : line.find_first_not_of(" ,\t"));
      if (!line.empty()) expected.push_back(line);
    }
    ASSERT_EQ(back.Keywords.Count(), int(expected.size()));
    for (int i = 1; i <= back.Keywords.Count(); ++i) EXPECT_EQ(back.Keywords(i), expected[i - 1]);
    EXPECT_EQ(back.TiltInclude, read.TiltInclude);
    // With TILT=NONE the text carries no table, so there is nothing to compare beyond the flag.
    if (read.TiltInclude != 0) {
      EXPECT_EQ(back.TiltCount, read.TiltCount);
      EXPECT_EQ(back.TiltAngles, read.TiltAngles);
      EXPECT_EQ(back.TiltFactors, read.TiltFactors);
    }
    EXPECT_EQ(back.NumLamps, read.NumLamps);
    EXPECT_EQ(back.LumensPerLamp, read.LumensPerLamp);
    EXPECT_EQ(back.Multiplier, read.Multiplier);
    EXPECT_EQ(back.PhotometricType, read.PhotometricType);
    EXPECT_EQ(back.UnitsType, read.UnitsType);
    EXPECT_EQ(back.Width, read.Width); EXPECT_EQ(back.Length, read.Length); EXPECT_EQ(back.Height, read.Height);
    EXPECT_EQ(back.BallastFactor, read.BallastFactor);
    EXPECT_EQ(back.InputWatts, read.InputWatts);
    EXPECT_EQ(back.VertAngles, read.VertAngles);
    EXPECT_EQ(back.HorAngles, read.HorAngles);
    // Three written decimals put a value off by at most 0.0005. The relative part allows for
    // floating-point error in large values: at 20000 the tolerance is 0.0005 + 0.002 = 0.0025.
    for (int h = 1; h <= read.NumHorAngles; ++h)
      for (int v = 1; v <= read.NumVertAngles; ++v)
        EXPECT_NEAR(back.Candela(h, v), read.Candela(h, v), 0.0005 + 1e-7 * read.Candela(h, v)) << h << "," << v;
  }
  // Files can be passed over at several points above; without this check the test would succeed
  // even if none had been compared.
  EXPECT_GT(valid, 0);
  fs::remove_all(scratch);
  rt::SetMsgBoxHook(nullptr);
}

}  // namespace
