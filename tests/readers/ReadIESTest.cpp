/*
 * Feeds small IES files to gsbReadIESFile and checks two results: the findings text it hands back
 * and the first record of ScratchRecords, the global array it fills. The ies helper builds a valid
 * file from parts, so a test changes just the part it is about, and readIES writes the bytes to a
 * scratch folder and reads them. The IESChecks cases compare the findings alone, the IESRecord
 * tests look into the record, and the ReadByFormat tests cover the choice of reader by extension.
 * Because a further reading refills the same record, a test has to look at its results before it
 * reads again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers/ScratchDir.h"

namespace {

using VeldraMain::ScratchRecords;

// VELDRA_FIXTURES must come from the build as a string. The trailing slash lets tests append a
// bare file name.
const std::string kFixtures = std::string(VELDRA_FIXTURES) + "/readers/";

// Silences the repair notice and counts it.
struct QuietBoxes {
  // The hook captures this, so the object has to stay where it was built for as long as a box can
  // be shown. Keep it a plain local of the test.
  QuietBoxes() {
    rt::SetMsgBoxHook([this](const std::string&, int, const std::string&) {
      ++shown;
      return rt::vbOK;
    });
  }
  // Taking the hook out here keeps a later box from calling into a dead object. It installs an
  // empty hook and does not bring back an earlier one, so two of these cannot be nested.
  ~QuietBoxes() { rt::SetMsgBoxHook({}); }
  int shown = 0;
};

// Reads bytes written into a scratch folder; returns the error text.
struct Reading {
  std::string message;
  // Holds the path as the reader left it. After a repair of line ends that is the repaired copy
  // and not the file that was written.
  std::string path;
};
Reading readIES(const ScratchDir& dir, const std::string& bytes, const std::string& name = "t.ies") {
  Reading r;
  r.path = dir.write(name, bytes);
  // With 0 as the last argument, a file with wrong line ends is repaired and read. With 1 it is
  // refused with a finding, as LineEndsRepairedBeforeReading shows.
  VeldraMain::gsbReadIESFile(r.path, r.message, 0);
  return r;
}

// An IES file from its parts, CR LF after every line.
std::string ies(const std::string& lamp = "1 1000 1 3 2 1 1 0 0 0",
                const std::string& ballast = "1 1 100", const std::string& vert = "0 45 90",
                const std::string& hor = "0 90",
                const std::string& candela = "100 80 10\r\n100 70 5",
                const std::string& tilt = "TILT=NONE", const std::string& header = "[TEST] t") {
  // Some cases patch the default text by position. "[TEST] t" fills bytes 0 to 7, its line end 8
  // and 9, and "TILT=NONE" bytes 10 to 18, which is why they call replace(0, 8, ...) and
  // replace(10, 9, ...). A change to the default header or tilt line breaks those cases.
  std::string s = header + "\r\n" + tilt + "\r\n" + lamp + "\r\n" + ballast + "\r\n" + vert + "\r\n";
  // An empty part leaves its line out, so that a file can end early. An empty vert still writes a
  // blank line, which the reader passes over before it reports the end of the file.
  if (!hor.empty()) s += hor + "\r\n";
  if (!candela.empty()) s += candela + "\r\n";
  return s;
}

// The text echoed is what was last taken from the file, not always the value at fault. A count of
// 40000 does not fit 16 bits and is echoed itself, but a count of -3 shows up only after the
// ballast line is read, so "100" is echoed. The last value of a group takes the rest of its line,
// hence "100 7" for a line with one number too many.
std::string premature(const std::string& last) {
  return "Premature end of file. Check file format, data may not be delimited properly (Last "
         "value read - " + last + ").\r\n";
}

// Results count as well as the numbers written. A candela value of 4e37 fits a single, whose limit
// is about 3.4e38, but not once multiplied by 10, and lumens of 3e38 fail for two lamps. A number
// too small for a single, such as the width with 60 zeros after the point, gets the premature text
// instead.
std::string outOfRange(const std::string& last) {
  return "A value is beyond the range of a single precision number (Last value read - " + last + ").\r\n";
}

struct CheckCase {
  // Becomes part of the test's name, so it must be unique in the list and made of letters, digits
  // and underscores, as GoogleTest demands.
  const char* name;
  std::string bytes;
  std::string findings;  // each followed by CR LF
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class IESChecks : public ::testing::TestWithParam<CheckCase> {};

// Compares the whole text, so a finding that is missing, extra, reworded or out of order fails the
// case.
TEST_P(IESChecks, FindingsInOrder) {
  ScratchDir dir;
  QuietBoxes boxes;
  EXPECT_EQ(readIES(dir, GetParam().bytes).message, GetParam().findings);
}

const std::string kExponential =
    "File contains exponential data which is not allowed (for example: 3.14E-02). You will have "
    "to manually edit this file and replaced all exponential numbers with real numbers (for "
    "example: 3.14E-02 = 0.0314).\r\n";
// Starts with a blank because the cases put the keyword in front of it. For a [MORE] line that
// keyword is the one being continued, such as [LAMP].
const std::string kPipe =
    " keyword text contains a pipe (|) character. This is not allowed (it has special meaning "
    "when performing database queries).\r\n";
// Raised for type 3, which the cases use when they want a grid without the angle rules of types 1
// and 2.
const std::string kTypeCB = "Photometric type must be type C or type B.\r\n";

// Two cases rest on arithmetic. The pole values 100.000001 and 100.000002 are both 100 as singles,
// whose steps near 100 are about 0.0000076, so they count as equal. A grid of 34 x 30000 is
// 1,020,000 values and is refused by its counts, before the missing angles matter, while 300 x 300
// is 90,000, passes the cap and ends with the finding about vertical angles.
INSTANTIATE_TEST_SUITE_P(
    Messages, IESChecks,
    ::testing::Values(
        CheckCase{"Valid", ies(), ""},
        CheckCase{"AbsolutePhotometry", ies("1 -1 2 3 2 1 1 0 0 0"), ""},
        CheckCase{"LampsLumensMultiplierBallastInOrder", ies("0 0 0 3 2 1 1 0 0 0", "0 1 100"),
                  "Number of lamps must be >0.\r\nLumens must be > 0 or = -1 (absolute "
                  "photometry).\r\nMultiplier must be >0.\r\nBallast must be >0.\r\n"},
        CheckCase{"NegativeLumens", ies("1 -2 1 3 2 1 1 0 0 0"),
                  "Lumens must be > 0 or = -1 (absolute photometry).\r\n"},
        // Type A gets its finding but no angle rule, and the grid is still read.
        CheckCase{"TypeAWithoutAngleRules", ies("1 1000 1 3 2 3 1 0 0 0", "1 1 100", "10 45 80", "5 45"),
                  kTypeCB},
        CheckCase{"VerticalOrderOncePerPair", ies("1 1000 1 4 2 1 1 0 0 0", "1 1 100", "0 45 45 90",
                                                  "0 90", "1 2 3 4\r\n1 2 3 4"),
                  "Vertical angles are not in ascending order\r\n"},
        CheckCase{"TypeCFirstVertical", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "10 45 90"),
                  "First vertical must be 0 or 90.\r\n"},
        CheckCase{"TypeCLastVertical", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 80"),
                  "Last vertical angle must be 90 or 180.\r\n"},
        CheckCase{"TypeCUpperHemisphere", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "90 135 180",
                                              "0 90", "1 2 7\r\n3 4 7"), ""},
        CheckCase{"TypeBVerticals", ies("1 1000 1 3 2 2 1 0 0 0", "1 1 100", "10 45 80"),
                  "First vertical angle must be 0 or -90.\r\nLast vertical angle must be 90.\r\n"},
        CheckCase{"TypeBFullRanges", ies("1 1000 1 3 2 2 1 0 0 0", "1 1 100", "-90 0 90", "-90 90"), ""},
        CheckCase{"TypeCFirstHorizontal", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "10 90"),
                  "First horizontal angle must be 0 or 90.\r\n"},
        CheckCase{"TypeCHalfFrom90", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "90 270"), ""},
        CheckCase{"TypeCFrom90Not270", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "90 180"),
                  "Last horizontal must be 270 when first horizontal angles = 90.\r\n"},
        CheckCase{"TypeCFrom0Not90Multiple", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 45"),
                  "Last horizontal angle must be 0, 90, 180, or 360 when first horizontal angle = "
                  "0.\r\n"},
        CheckCase{"TypeCSingleHorizontal", ies("1 1000 1 3 1 1 1 0 0 0", "1 1 100", "0 45 90", "0",
                                               "100 80 10"), ""},
        CheckCase{"TypeBFirstHorizontal", ies("1 1000 1 3 2 2 1 0 0 0", "1 1 100", "0 45 90", "10 90"),
                  "First horizontal angle must be 0 or -90.\r\n"},
        CheckCase{"HorizontalOrder", ies("1 1000 1 3 3 1 1 0 0 0", "1 1 100", "0 45 90", "0 90 90",
                                         "1 2 3\r\n1 2 3\r\n1 2 3"),
                  "Horizontal angles are not in ascending order\r\n"},
        CheckCase{"EndReadingVertical", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "", "", ""),
                  "End of file reading vertical angles\r\n"},
        CheckCase{"EndReadingHorizontal", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0", ""),
                  "End of file reading horizontal angles\r\n"},
        CheckCase{"EndReadingCandela", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                           "100 80 10\r\n100"),
                  "End of file reading candela values.\r\n"},
        // The negative value ends the reading: the differing pole values are not reported.
        CheckCase{"NegativeCandelaStops", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                              "100 80 10\r\n99 -1 5"),
                  "File contains one or more negative candela values.\r\n"},
        CheckCase{"NadirDiffers", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                      "100 80 10\r\n99 70 5"),
                  "Nadir candela values are not equal.\r\n"},
        // Upper hemisphere: the pole is the last vertical angle.
        CheckCase{"ZenithDiffers", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "90 135 180", "0 90",
                                       "1 2 7\r\n1 2 8"),
                  "Nadir candela values are not equal.\r\n"},
        CheckCase{"PoleComparedInSinglePrecision", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90",
                                                       "0 90", "100.000001 80 10\r\n100.000002 70 5"),
                  ""},
        CheckCase{"ExponentAfterTilt", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                           "1.0E+02 80 10\r\n100 70 5"),
                  kExponential},
        CheckCase{"ExponentBeforeTiltIgnored", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                                   "100 80 10\r\n100 70 5", "TILT=NONE",
                                                   "[TEST] 1E+02"), ""},
        // The exponent rule ignores case and needs no sign.
        CheckCase{"LowerCaseExponentRefused", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90",
                                                  "0 90", "1e2 80 10\r\n100 70 5"), kExponential},
        CheckCase{"UnsignedExponentRefused", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90",
                                                 "0 90", "1E308 80 10\r\n100 70 5"), kExponential},
        // Written out in full, a value that leaves the single range after the multiplier.
        // A number beyond a single's range is told as such, not as a premature end.
        CheckCase{"CandelaBeyondASingleAfterTheMultiplier",
                  ies("1 1000 10 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                      "100 80 10\r\n100 40000000000000000000000000000000000000 5"),
                  outOfRange("40000000000000000000000000000000000000")},
        CheckCase{"LumensOfAllLampsBeyondASingle",
                  ies("2 300000000000000000000000000000000000000 1 3 2 1 1 0 0 0", "1 1 100"),
                  outOfRange("300000000000000000000000000000000000000")},
        CheckCase{"WidthBeyondASingle", ies("1 1000 1 3 2 1 1 400000000000000000000000000000000000000.5 0 0"),
                  outOfRange("400000000000000000000000000000000000000.5")},
        CheckCase{"TinyWidthIsNoNumberStill",
                  ies("1 1000 1 3 2 1 1 0." + std::string(60, '0') + "1 0 0"),
                  premature("0." + std::string(60, '0') + "1")},
        CheckCase{"PipeInSlot", ies() .replace(0, 8, "[LUMCAT] a|b"), "[LUMCAT]" + kPipe},
        CheckCase{"PipeInMoreNamesContinuedKeyword",
                  ies().replace(0, 8, "[LAMP] a\r\n[MORE] b|c"), "[LAMP]" + kPipe},
        CheckCase{"PipeOutsideSlotsAccepted", ies().replace(0, 8, "[OTHER] a|b"), ""},
        CheckCase{"ExternalTiltFile", ies().replace(10, 9, "TILT=lamp.tlt"),
                  "References an external tilt file (not allowed).\r\n"},
        CheckCase{"BlankAfterTiltIsNoNone", ies().replace(10, 9, "TILT= NONE"),
                  "References an external tilt file (not allowed).\r\n"},
        CheckCase{"NoTiltLine", "[TEST] t\r\n1 1000 1 3 2 1 1 0 0 0\r\n", premature("")},
        CheckCase{"ValueNoNumber", ies("1 1000 x 3 2 1 1 0 0 0"), premature("x")},
        CheckCase{"CountBeyond16Bits", ies("1 1000 1 40000 2 1 1 0 0 0"), premature("40000")},
        CheckCase{"NegativeCount", ies("1 1000 1 -3 2 1 1 0 0 0"), premature("100")},
        CheckCase{"TypeCWithoutVerticals", ies("1 1000 1 0 2 1 1 0 0 0", "1 1 100", "0 90", "",
                                               ""), premature("100")},
        CheckCase{"RestOfLineWithTwoNumbers", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100 7"),
                  premature("100 7")},
        CheckCase{"CandelaRowRunsIntoNext", ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                                "100 80 10 100\r\n70 5"),
                  premature("10 100")},
        // The counts alone must not make the reader allocate a grid of 30000 x 30000 values.
        CheckCase{"HugeCountsEndAtEndOfFile", ies("1 1000 1 300 300 1 1 0 0 0", "1 1 100", "", "", ""),
                  "End of file reading vertical angles\r\n"},
        CheckCase{"GridBeyondTheCap", ies("1 1000 1 30000 34 1 1 0 0 0", "1 1 100", "", "", ""),
                  "The candela grid (34 horizontal x 30000 vertical angles = 1020000 values) is larger "
                  "than the 1,000,000 values a photometric file may hold.\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IESRecord, FieldsOfAValidFile) {
  ScratchDir dir;
  std::string path = dir.file("type_c.ies");
  std::filesystem::copy_file(kFixtures + "type_c.ies", path);
  // Starts with some text to show that a reading without findings empties the message and does not
  // just leave it alone.
  std::string message = "old";
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
  // An ASSERT, since the element taken next would not exist if the reading had left no record.
  ASSERT_EQ(ScratchRecords.UBound(), 1);
  const PhotometricRecord& r = ScratchRecords(1);
  EXPECT_EQ(r.Filename, path);
  // The format line counts as the first keyword line, so two bracketed lines give a count of 3.
  // Indexes start at 1.
  EXPECT_EQ(r.Keywords.Count(), 3);
  EXPECT_EQ(r.Keywords(1), "IESNA:LM-63-1995");
  EXPECT_EQ(r.Keywords(3), "[MANUFAC] Acme");
  // The format line fits no keyword slot, so it also lands in the description.
  EXPECT_EQ(r.Description, "IESNA:LM-63-1995");
  EXPECT_EQ(r.Test, "T-100");
  EXPECT_EQ(r.Manufac, "Acme");
  EXPECT_EQ(r.TiltInclude, 0);
  // With TILT=NONE the tilt arrays are left unallocated, so code that uses them must ask first.
  EXPECT_FALSE(r.TiltAngles.IsAllocated());
  EXPECT_EQ(r.NumLamps, 2);
  EXPECT_EQ(r.LumensPerLamp, 1000.0f);
  EXPECT_EQ(r.Multiplier, 1.5f);
  EXPECT_EQ(r.NumVertAngles, 3);
  EXPECT_EQ(r.NumHorAngles, 2);
  EXPECT_EQ(r.PhotometricType, 1);
  EXPECT_EQ(r.UnitsType, 2);
  EXPECT_EQ(r.Width, 0.5f);
  // The f matters: the single nearest to 0.6 is not the double nearest to 0.6, so a comparison of
  // a single with plain 0.6 would fail.
  EXPECT_EQ(r.Length, 0.6f);
  EXPECT_EQ(r.Height, 0.1f);
  EXPECT_EQ(r.BallastFactor, 1.0f);
  EXPECT_EQ(r.InputWatts, 100.0f);
  EXPECT_EQ(r.VertAngles.Count(), 3);
  EXPECT_EQ(r.VertAngles(3), 90.0f);
  EXPECT_EQ(r.HorAngles(2), 90.0f);
  // The first index is the horizontal plane and the second the vertical angle, so 2 planes of 3
  // angles give bounds 2 and 3.
  EXPECT_EQ(r.Candela.UBound(1), 2);
  EXPECT_EQ(r.Candela.UBound(2), 3);
  EXPECT_EQ(r.Candela(2, 2), 70.5);  // the multiplier is not applied
  EXPECT_EQ(r.MaxCandela, 100.0);
  EXPECT_EQ(r.MaxCandelaVertAngle, 0.0f);
  EXPECT_EQ(r.MaxCandelaHorAngle, 0.0f);
}

TEST(IESRecord, KeywordSlotsAndMoreLines) {
  ScratchDir dir;
  std::string path = dir.file("keywords.ies");
  std::filesystem::copy_file(kFixtures + "keywords.ies", path);
  std::string message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  // One finding only: the pipe in the [OTHER] line passes because that keyword has no slot.
  EXPECT_EQ(message, "[LUMCAT]" + kPipe);
  const PhotometricRecord& r = ScratchRecords(1);
  // The text of a [MORE] line is joined to the slot with a single blank.
  EXPECT_EQ(r.Lamp, "Lamp A continued");
  EXPECT_EQ(r.IssueDate, "2001-05-04");
  EXPECT_EQ(r.LumCat, "CAT|1");
  // The blank after the closing bracket is one of the 132 characters kept, and trimming removes
  // it, which leaves 131.
  EXPECT_EQ(r.Luminaire, std::string(131, 'L')) << "cut to 132 characters, then trimmed";
  EXPECT_EQ(r.LampCat, "") << "a leading blank makes the keyword match no slot";
  // Lines that fit no slot are gathered here whole and in file order, with CR LF between them. A
  // [MORE] line follows the keyword it continues, so it lands here when that keyword has no slot.
  EXPECT_EQ(r.Description,
            "IESNA91\r\n[OTHER] x|y\r\n[MORE] more other\r\nfree line\r\n [LAMPCAT] leading "
            "blank\r\n[MORE] lone more");
  ASSERT_EQ(r.Keywords.Count(), 11);
  // Keyword lines are kept uncut, so the 140 characters survive here although the slot lost nine
  // of them.
  EXPECT_EQ(r.Keywords(9), "[LUMINAIRE] " + std::string(140, 'L'));
  EXPECT_EQ(r.Keywords(11), "[MORE] lone more");
}

// A header of tens of thousands of lines (a test report kept in keyword lines) is read whole with
// its data, past the 32,767 lines that a 16-bit count holds; only a header longer than 100,000
// lines, whose record would take many times the file's memory, is refused, and the message says so.
TEST(IESRecord, ALongHeaderIsReadWholeUpToAHundredThousandLines) {
  // The counts sit on both sides of two limits. 32767 is the largest signed 16-bit number, so a
  // counter of that width would fail at 32768, and 100000 is the last count accepted.
  const struct {
    int lines;  // before the TILT= line, the format line among them
    const char* message;
  } cases[] = {
      {32766, ""},
      {32767, ""},
      {32768, ""},
      {40000, ""},
      {100000, ""},
      {100001,
       "Line 100001: the header has more than 100000 lines before its TILT= line: no photometric file has a "
       "header that long.\r\n"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    // Adds the line count to a failure message, which otherwise would not tell which round of the
    // loop failed.
    SCOPED_TRACE(c.lines);
    std::string header = "IESNA:LM-63-2002";
    for (int i = 2; i <= c.lines; ++i) header += (i == 2 ? "\r\n[TEST] " : "\r\n[_REPORT] ") + std::to_string(i);
    const Reading r = readIES(dir, ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90", "100 80 10\r\n100 70 5",
                                       "TILT=NONE", header));
    EXPECT_EQ(r.message, c.message);
    // A refused header leaves no record worth checking, so the round ends with its message.
    if (*c.message != '\0') continue;
    const PhotometricRecord& rec = ScratchRecords(1);
    // A wrong count ends the whole test, not just this round, because the next check uses the
    // count as an index.
    ASSERT_EQ(rec.Keywords.Count(), c.lines);
    EXPECT_EQ(rec.Keywords(c.lines), "[_REPORT] " + std::to_string(c.lines));
    EXPECT_EQ(rec.Test, "2");
    // The last value of the grid, which shows that the data after the long header was read to its
    // end.
    EXPECT_EQ(rec.Candela(2, 3), 5.0);
    EXPECT_EQ(rec.MaxCandela, 100.0);
  }
}

TEST(IESRecord, MoreLineOnlyContinuesTheLastKeyword) {
  ScratchDir dir;
  // A [MORE] before any keyword and after a keyword without slot goes to the description, and a
  // later slot starts afresh.
  readIES(dir, ies().replace(0, 8, "[MORE] first\r\n[X] y\r\n[MORE] z\r\n[LAMP] own"));
  const PhotometricRecord& r = ScratchRecords(1);
  // The [MORE] line before [LAMP] belongs to [X], so nothing of it may leak into this slot.
  EXPECT_EQ(r.Lamp, "own");
  EXPECT_EQ(r.Description, "[MORE] first\r\n[X] y\r\n[MORE] z");
  // Fills the slot past its limit: 130 letters, a blank and 124 more make 255. The last six of the
  // second line and the whole third line are dropped.
  readIES(dir, ies().replace(0, 8, "[LAMP] " + std::string(130, 'a') + "\r\n[MORE] " +
                                       std::string(130, 'b') + "\r\n[MORE] c"));
  // Goes through ScratchRecords again, because r was taken before the second reading.
  EXPECT_EQ(ScratchRecords(1).Lamp, (std::string(130, 'a') + " " + std::string(124, 'b')))
      << "a continued slot keeps its first 255 characters";
}

TEST(IESRecord, TiltIncludeBlock) {
  ScratchDir dir;
  std::string path = dir.file("tilt.ies");
  std::filesystem::copy_file(kFixtures + "tilt_include.ies", path);
  std::string message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
  const PhotometricRecord& r = ScratchRecords(1);
  // INCLUDE is stored as -1 and NONE as 0, so test for nonzero and not for 1.
  EXPECT_EQ(r.TiltInclude, -1);
  EXPECT_EQ(r.LampGeometry, 1);
  EXPECT_EQ(r.TiltCount, 3);
  ASSERT_EQ(r.TiltAngles.Count(), 3);
  EXPECT_EQ(r.TiltAngles(2), 45.0f);
  EXPECT_EQ(r.TiltFactors(2), 0.95f);
  // Lumens of -1 mark absolute photometry. The value is kept as it stands and raises no finding.
  EXPECT_EQ(r.LumensPerLamp, -1.0f);
  EXPECT_EQ(r.Candela(1, 2), 20.0);
  // The lines of the tilt block are data and do not add to the keyword lines.
  EXPECT_EQ(r.Keywords.Count(), 2);
}

TEST(IESRecord, TiltValuesDoNotCountAsLastValue) {
  ScratchDir dir;
  // The file stops right after the tilt block, where the lamp line should begin. Its geometry 1
  // and count 2 are followed by two angles and two factors, yet the message echoes the count.
  const Reading r = readIES(dir, "[T]\r\nTILT=INCLUDE\r\n1 2\r\n0 90\r\n1 1\r\n");
  EXPECT_EQ(r.message, premature("2"));
}

TEST(IESRecord, FirstLargestValueIsTheMaximum) {
  ScratchDir dir;
  // The 9 occurs three times. The grid is searched plane by plane, so the first is at vertical 45
  // in plane 0, and a later equal value must not replace it.
  readIES(dir, ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90", "5 9 9\r\n5 9 1"));
  const PhotometricRecord& r = ScratchRecords(1);
  EXPECT_EQ(r.MaxCandela, 9.0);
  EXPECT_EQ(r.MaxCandelaVertAngle, 45.0f);
  EXPECT_EQ(r.MaxCandelaHorAngle, 0.0f);
  // A web of zeros is accepted, and its maximum is 0 at angle 0 and not left over from the reading
  // before.
  const Reading zeros = readIES(dir, ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                         "0 0 0\r\n0 0 0"));
  EXPECT_EQ(zeros.message, "");
  EXPECT_EQ(ScratchRecords(1).MaxCandela, 0.0);
  EXPECT_EQ(ScratchRecords(1).MaxCandelaHorAngle, 0.0f);
}

TEST(IESRecord, ValueLayouts) {
  ScratchDir dir;
  // Values run over lines and may be separated by commas; the last value of a group is the rest
  // of its line; the file may end without a line end.
  const Reading r = readIES(dir,
                            "[T] x\r\nTILT=NONE\r\n1,1000, 1\r\n3 2\r\n1 1 0 0   0  \r\n1 1 100\r\n"
                            "0\r\n45 90\r\n0 ,90\r\n100 80\r\n 10 \r\n100 70 5");
  EXPECT_EQ(r.message, "");
  // This value stands alone on a line with blanks on both sides, so it also shows that the rest of
  // a line is trimmed before it is turned into a number.
  EXPECT_EQ(ScratchRecords(1).Candela(1, 3), 10.0);
  EXPECT_EQ(ScratchRecords(1).Candela(2, 3), 5.0);
  // One vertical angle: the grid's second index runs 1 to 1.
  const Reading one = readIES(dir, ies("1 1000 1 1 1 3 1 0 0 0", "1 1 100", "0", "0", "7"));
  // Type 3 is used because a single vertical angle of 0 would break the type C rule that the last
  // one is 90 or 180. The type finding does not stop the reading, so the grid can still be
  // checked.
  EXPECT_EQ(one.message, kTypeCB);
  EXPECT_EQ(ScratchRecords(1).Candela.UBound(2), 1);
  EXPECT_EQ(ScratchRecords(1).Candela(1, 1), 7.0);
}

TEST(IESRecord, HugeCountsAllocateNoGrid) {
  ScratchDir dir;
  // 900 x 900 is 810,000 values, under the cap of 1,000,000, so it is not the cap that keeps the
  // grid from being allocated. The file ends before its angles, and the grid has to wait for them.
  readIES(dir, ies("1 1000 1 900 900 1 1 0 0 0", "1 1 100", "", "", ""));
  EXPECT_FALSE(ScratchRecords(1).Candela.IsAllocated());
  // The count from the lamp line stays in the record although the angles never came, so it does
  // not prove that the arrays exist.
  EXPECT_EQ(ScratchRecords(1).NumVertAngles, 900);
}

TEST(IESRecord, LineEndsRepairedBeforeReading) {
  ScratchDir dir;
  QuietBoxes boxes;
  std::string path = dir.file("lf.ies");
  std::filesystem::copy_file(kFixtures + "lf_only.ies", path);
  std::string message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
  // The caller's path is changed to the repaired copy, and the record takes its name from there.
  EXPECT_EQ(path, dir.file("lf_Repaired.ies"));
  EXPECT_EQ(ScratchRecords(1).Filename, path);
  EXPECT_EQ(ScratchRecords(1).Candela(1, 2), 5.0);
  EXPECT_EQ(boxes.shown, 1);

  // The repair wrote a new file, so lf.ies still has its bare line feeds and can be used again for
  // the refusal.
  std::string refused = dir.file("lf.ies");
  VeldraMain::gsbReadIESFile(refused, message, 1);
  EXPECT_EQ(message,
            "File does not contain proper delimiter (carriage return + line feed). Opening and "
            "saving the file using Veldra may correct the problem.\r\n");
  // A refusal leaves the caller's path as it was.
  EXPECT_EQ(refused, dir.file("lf.ies"));

  // A missing file is reported by the repair step, which is why the text speaks of delimiters.
  std::string absent = dir.file("absent.ies");
  VeldraMain::gsbReadIESFile(absent, message, 0);
  EXPECT_EQ(message, "Unable to repair (add delimiters) and save file: File not found\r\n");
}

TEST(IESRecord, EveryReadingStartsFromAClearedRecord) {
  ScratchDir dir;
  readIES(dir, ies());
  // Enlarges the array to show that a reading brings it back to one record.
  ScratchRecords.ReDim(3);
  const Reading r = readIES(dir, ies("1 1000 1 3 2 1 1 0 0 0", "1 1 100", "0 45 90", "0 90",
                                     "100 80 10\r\n100 70 5", "TILT=NONE", "[LAMP] only"));
  EXPECT_EQ(ScratchRecords.UBound(), 1);
  // The first file set this to "t". The second has no [TEST] line, so a record that was not
  // cleared would still show it.
  EXPECT_EQ(ScratchRecords(1).Test, "");
  EXPECT_EQ(ScratchRecords(1).Lamp, "only");
}

// The library tool's two forms of IES text have formats of their own, which the host does not read;
// the hints and messages that name extensions ask the same routine.
TEST(ReadByFormat, LibraryFormsAndNamedExtensionsComeFromTheOneRule) {
  EXPECT_EQ(FormatForPath("/a/lum.PPF"), PhotometricFormat::ScrambledIES);
  EXPECT_EQ(FormatForPath("lum.pde"), PhotometricFormat::LibraryIES);
  // The dot is in a folder name, so the file itself has no extension.
  EXPECT_EQ(FormatForPath("/pack.ppf/lum"), PhotometricFormat::None);
  for (PhotometricFormat f : {PhotometricFormat::None, PhotometricFormat::ScrambledIES, PhotometricFormat::LibraryIES})
    EXPECT_FALSE(HostReadsFormat(f));
  for (PhotometricFormat f : {PhotometricFormat::IES, PhotometricFormat::Eulumdat, PhotometricFormat::TM14})
    EXPECT_TRUE(HostReadsFormat(f));
  EXPECT_TRUE(IsEulumdat2Path("/a/b.exl"));
  EXPECT_FALSE(IsEulumdat2Path("/a/bexl"));
  for (const char* p : {"b.LDT", "b.exl", "b.cib", "b.TML"}) EXPECT_TRUE(IsEuropeanDataPath(p)) << p;
  // The first two are read as TM14 all the same, so this rule is narrower than the one that picks
  // the reader.
  for (const char* p : {"b.c1s", "b.CC", "b.ies", "/d.ldt/b"}) EXPECT_FALSE(IsEuropeanDataPath(p)) << p;

  ScratchDir dir;
  // The content begins like an IES file on purpose: the extension decides, and the text inside
  // does not change the answer.
  std::string path = dir.write("lum.ppf", "IESNA:LM-63-2002\r\n");
  std::string message;
  ReadPhotometricFile(path, message);
  EXPECT_EQ(message, NotPhotometricFileText(path));
}

TEST(ReadByFormat, ExtensionPicksTheReader) {
  EXPECT_EQ(FormatForPath("/a/b.ies"), PhotometricFormat::IES);
  EXPECT_EQ(FormatForPath("/a/b.IeS"), PhotometricFormat::IES);
  EXPECT_EQ(FormatForPath("b.ldt"), PhotometricFormat::Eulumdat);
  EXPECT_EQ(FormatForPath("b.EXL"), PhotometricFormat::Eulumdat);
  for (const char* p : {"b.cib", "b.TML", "b.c1s", "b.cc"}) EXPECT_EQ(FormatForPath(p), PhotometricFormat::TM14) << p;
  // Only the last extension of the file name counts, so .ies.bak is unknown.
  for (const char* p : {"b.txt", "b", "/d.ies/b", "b.ies.bak"}) EXPECT_EQ(FormatForPath(p), PhotometricFormat::None) << p;

  ScratchDir dir;
  // Puts a known record in place, so that the check below can tell whether the failed call touched
  // it.
  readIES(dir, ies());
  std::string path = dir.write("notes.txt", "x");
  std::string message;
  ReadPhotometricFile(path, message);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(ScratchRecords(1).Test, "t") << "an unknown extension leaves the records alone";
  std::string iesPath = dir.write("a.IES", ies());
  ReadPhotometricFile(iesPath, message);
  // The message still held the refusal of the call before, so this also shows that a good reading
  // clears it.
  EXPECT_EQ(message, "");
}

}  // namespace
