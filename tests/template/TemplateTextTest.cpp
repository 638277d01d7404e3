// The layout data lines, the descriptive line, the keyword list and description, and the wrap.
#include "TemplateFixture.h"
#include "reportkit/ReportNumbers.h"

using namespace TemplateMod;

namespace {

// Checks the texts of the template and the helpers around them. The functions under test take much
// of their input from globals such as TemplateSettings, LuminaireList, KeywordList and the Current
// values, so a test sets those first, and later steps build on what earlier ones left. place()
// fills the luminaires, and lamps() builds the photometric record, where -1 lumens per lamp stands
// for absolute photometry. The last two tests turn to ReportSupport: splitting text into lines and
// trying whether a file can be written.
PhotometricRecord lamps(int count, float lumens) {
  PhotometricRecord r;
  r.Filename = "/data/files/Pole A.ies";
  r.NumLamps = count;
  r.LumensPerLamp = lumens;
  return r;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "|";
  return t;
}

}  // namespace

TEST_F(TemplateTest, SpecificationLinesFollowTheExampleRules) {
  TemplateSettings.Scale = 20;
  TemplateSettings.LLF = 0.8f;
  CurrentLumensPerLamp = 1000;
  CurrentArmLength = 6;
  CurrentOffset = 0;
  MaxCalculatedValue = 1.875f;
  place({at(0, 0, 25, 0, 10), at(5, 0, 25, 90, 10)});
  EXPECT_EQ(joined(gfnSpecificationLines(lamps(1, 1000), "N", true, true)),
            "Horizontal Footcandles|Scale: 1 Inch = 20 Ft.|Light Loss Factor = 0.80|Lumens Per Lamp = 1000|"
            "Total Lamp Lumens = 1000|Mounting Height = 25.00 Ft, Tilt = 10 Degrees|"
            "Maximum Calculated Value = 1.88 Fc|Arrangement: N|Arm Length = 6 Ft|");

  // A shared roll other than 0 adds the roll and switches to the short form starting with MH. Two
  // lamps of 1000 make the total 2000.
  place({at(0, 0, 25, 0, 10, 5), at(5, 0, 25, 0, 10, 5)});
  auto lines = gfnSpecificationLines(lamps(2, 1000), "N", true, true);
  EXPECT_EQ(lines[3], "Lumens Per Lamp = 1000 (2) Lamps");
  EXPECT_EQ(lines[4], "Total Lamp Lumens = 2000");
  EXPECT_EQ(lines[5], "MH = 25.00 Ft, Tilt = 10, Roll = 5 Degrees");

  // Differing tilts drop the tilt; differing rolls keep the long form.
  place({at(0, 0, 25, 0, 10, 5), at(5, 0, 25, 0, 12, 6)});
  EXPECT_EQ(gfnSpecificationLines(lamps(1, 1000), "N", true, true)[5], "Mounting Height = 25.00 Ft");

  // No arm: a line that starts with a blank; a disabled offset box; typed locations: no line.
  CurrentArmLength = 0;
  CurrentOffset = 2;
  EXPECT_EQ(gfnSpecificationLines(lamps(1, 1000), "N", true, true).back(), " Offset = 2 Ft");
  // Eight lines are the nine of the first check without the arm or offset line.
  EXPECT_EQ(gfnSpecificationLines(lamps(1, 1000), "N", true, false).size(), 8u);
  EXPECT_EQ(gfnSpecificationLines(lamps(1, 1000), "N", false, true).size(), 8u);

  TemplateSettings.InputUnits = 2;
  TemplateSettings.OutputUnits = 1;
  TemplateSettings.Scale = 240;
  // With -1 per lamp there is nothing to multiply, so the total comes from TotalLumens.
  PhotometricRecord absolute = lamps(1, -1);
  absolute.TotalLumens = 4321;
  lines = gfnSpecificationLines(absolute, "N", true, true);
  EXPECT_EQ(lines[0], "Horizontal Lux");
  EXPECT_EQ(lines[1], "Metric Ratio = 1:240");
  EXPECT_EQ(lines[3], "Lumens Per Lamp = N.A. (absolute photometry)");
  EXPECT_EQ(lines[4], "Luminaire Lumens = 4321");
  EXPECT_EQ(lines[6], "Maximum Calculated Value = 1.88 Lux");

  LuminaireList.ReDim(0);
  EXPECT_TRUE(gfnSpecificationLines(absolute, "N", true, true).empty());
}

TEST_F(TemplateTest, TheDescriptiveLineFollowsTheFirstLuminaireAndTheUnits) {
  const std::string file = "/data/files/Pole A.ies";
  place({at(0, 0, 25), at(1, 0, 25), at(2, 0, 30)});
  EXPECT_EQ(gfnTemplateDesc("typed", file), "Pole A: MH=Var");
  place({at(0, 0, 25, 0, 10), at(1, 0, 25, 0, 10), at(2, 0, 25, 0, 10)});
  EXPECT_EQ(gfnTemplateDesc("typed", file), "Pole A: MH=25.00ft Tilt=10");
  // Only another luminaire changed: the text stays.
  LuminaireList(3).Tilt = 20;
  EXPECT_EQ(gfnTemplateDesc("typed", file), "typed");
  // The change of units forces a new text, which now also takes in the third luminaire's tilt of
  // 20 as Tilt=Var. The height is only relabelled: 25.00 stays.
  TemplateSettings.InputUnits = 2;
  EXPECT_EQ(gfnTemplateDesc("typed", file), "Pole A: MH=25.00M Tilt=Var");
  LuminaireList.ReDim(0);
  EXPECT_EQ(gfnTemplateDesc("kept", file), "kept");
}

TEST_F(TemplateTest, KeywordListAndTheDescriptionFromKeywords) {
  // A missing file leaves one built-in entry rather than an empty list.
  gsbReadKeywordList(home_ + "/none.txt");
  ASSERT_EQ(KeywordList.Count(), 1);
  EXPECT_EQ(KeywordList(1), "[MANUFAC]");
  writeFile(home_ + "/Keywords.txt", "[MANUFAC]\r\n  [LUMCAT] \r\n\r\n<Blank>\r\n");
  gsbReadKeywordList(home_ + "/Keywords.txt");
  ASSERT_EQ(KeywordList.Count(), 4);
  EXPECT_EQ(KeywordList(2), "[LUMCAT]");
  EXPECT_EQ(KeywordList(3), "");

  rt::Array1<std::string> keys(4);
  keys(1) = "[MANUFAC] Lumens Inc.";
  keys(2) = "[LUMCAT] RX-100";
  keys(3) = "[MORE] with shield";
  keys(4) = "[LAMP] 100W";
  TemplateSettings.KeywordLineOn = {false, true, true, true, true, true, false, false, false};
  TemplateSettings.KeywordLine[5] = "<Blank>";
  TemplateSettings.KeywordLine[4] = "[LAMP]";
  TemplateSettings.KeywordLine[2] = "[LUMCAT]";
  TemplateSettings.KeywordLine[3] = "[NOPE]";
  EXPECT_EQ(gfnKeywordDescription(keys), "Lumens Inc.\r\nRX-100\r\nwith shield\r\n100W\r\n\r\n");
  TemplateSettings.KeywordDescOnly = false;
  EXPECT_EQ(gfnKeywordDescription(keys).substr(0, 23), "[MANUFAC] Lumens Inc.\r\n");
  for (int n = 1; n <= 4; ++n) TemplateSettings.KeywordLine[size_t(n)] = "[NOPE]";
  // The <Blank> line alone does not count as data, so the notice follows it.
  EXPECT_EQ(gfnKeywordDescription(keys), std::string("\r\n") + NoKeywordDataLine + "\r\n");
  TemplateSettings.DescByKeyword = false;
  EXPECT_EQ(gfnKeywordDescription(keys), keys(1) + "\r\n" + keys(2) + "\r\n" + keys(3) + "\r\n" + keys(4) + "\r\n");
}

TEST_F(TemplateTest, TheDescriptionWrapsAtTheTemplatesWidth) {
  // One unit of width a character.
  auto width = [](const std::string& s) { return double(s.size()); };
  std::string text = "short\r\nthe quick brown fox";
  int caret = 25;  // after "brown fo"
  ASSERT_TRUE(gfnWrapDescription(text, 11, width, caret));
  EXPECT_EQ(text, "short\r\nthe quick \r\nbrown fox\r\n");
  EXPECT_EQ(caret, 27);  // one line end more before it
  text = "short\r\nthe quick brown fox";
  // A line has to stay below the width: "the quick " has 10 characters, which fits under 11 but
  // not under 10, so the break moves before quick.
  ASSERT_TRUE(gfnWrapDescription(text, 10, width, caret));
  EXPECT_EQ(text, "short\r\nthe \r\nquick \r\nbrown fox\r\n");
  std::string word = "abcdefghijklmnopqrstuvwxyz";
  caret = 0;
  ASSERT_TRUE(gfnWrapDescription(word, 10, width, caret));
  // A word without blanks is cut after 9 characters, the most that stay below 10: 26 letters give
  // 9, 9 and 8.
  EXPECT_EQ(word, "abcdefghi\r\njklmnopqr\r\nstuvwxyz\r\n");
  std::string fits = "fits";
  EXPECT_FALSE(gfnWrapDescription(fits, 10, width, caret));
  EXPECT_EQ(gfnWrapWidth(0), 5472);
  EXPECT_EQ(gfnWrapWidth(2), 16992);
  EXPECT_EQ(gfnWrapWidth(7), 5472);
}

TEST_F(TemplateTest, LinesAreSplitAtLineFeedsAndCut) {
  std::string text = "one\r\ntwo";
  rt::Array1<std::string> lines;
  ReportSupport::gsbSplitLines(text, lines);
  ASSERT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines(2), "two");
  // The text is passed by reference and left holding the last line split off, so a caller that
  // needs the whole must copy it first.
  EXPECT_EQ(text, "two");
  text = "one\r\n" + std::string(300, 'x') + "\r\n";
  ReportSupport::gsbSplitLines(text, lines);
  // The 300 characters are cut at 255 and the rest is dropped, not carried to a new line; the
  // final line end opens an empty third line.
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines(2).size(), 255u);
  EXPECT_EQ(lines(3), "");
}

TEST_F(TemplateTest, AWriteTestTouchesNoFileOfThatName) {
  const std::string path = home_ + "/drawing.dxf";
  writeFile(path, "keep me");
  auto files = [this] {
    return std::distance(std::filesystem::directory_iterator(home_), std::filesystem::directory_iterator());
  };
  // Counting the folder's entries before and after shows a trial file left behind, which reading
  // the target alone would miss.
  const auto before = files();
  std::string error;
  EXPECT_EQ(ReportSupport::gfnCanWriteFile(path, error), -1);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "keep me");
  EXPECT_EQ(files(), before);
  EXPECT_EQ(ReportSupport::gfnCanWriteFile(home_ + "/no/such/folder/x.dxf", error), 0);
  EXPECT_FALSE(error.empty());
}
