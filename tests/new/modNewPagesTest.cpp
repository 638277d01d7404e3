// The wizard's pages 1 to 4 without their window: the field checks and what Next stores, the
// shapes' dimensions, the tilt rules, the keyword rules with the shared template, the presets.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "exchange/DefaultKeywords.h"
#include "platform/SettingsStore.h"
#include "readers/IesKeywords.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/new/modNew.h"

namespace {

using modNew::AngleSet;

std::vector<std::string> lines(const WarnList& list) { return list.Lines(); }

// Each box holds a value its check accepts, so a test changes just the boxes it is about and any
// line in the list comes from that change.
modNew::GeneralPage filled() {
  modNew::GeneralPage p;
  p.NumLamps = "1", p.LumPerLamp = "2000", p.Multiplier = "1", p.Ballast = "1", p.Watt = "50";
  p.Width = "0", p.Length = "0", p.Height = "0";
  return p;
}

TEST(GeneralPage, NextOnAFreshPageListsTheFiveEmptyLampBoxes) {
  modNew::GeneralPage p;
  // With a number in the three dimension boxes the expected list is about the lamp boxes alone.
  // The lines must come in the order shown, since the vectors are compared element by element.
  p.Width = p.Length = p.Height = "0";
  WarnList list;
  PhotometricRecord r;
  EXPECT_FALSE(modNew::gfnGeneralNext(p, list, r, '.'));
  EXPECT_EQ(lines(list), (std::vector<std::string>{"Number of Lamps is empty.", "Lumens per Lamp is empty.",
                                                   "Candela Multiplier is empty.", "Ballast Factor is empty.",
                                                   "Watts is empty."}));
}

// name becomes the last part of the test's name in gtest, which takes only letters, digits and
// underscores there and needs each one to be unique within the suite. An empty expected means that
// the page passes without a line.
struct FieldCase {
  const char* name;
  std::string numLamps, lumens;
  std::vector<std::string> expected;
};
class GeneralFields : public ::testing::TestWithParam<FieldCase> {};
TEST_P(GeneralFields, ChecksEachBoxByItsRule) {
  modNew::GeneralPage p = filled();
  p.NumLamps = GetParam().numLamps;
  p.LumPerLamp = GetParam().lumens;
  WarnList list;
  PhotometricRecord r;
  modNew::gfnGeneralNext(p, list, r, '.');
  EXPECT_EQ(lines(list), GetParam().expected);
}
// Each bad value gives one line, so the order of the checks matters: -3 is reported as not
// positive and not also as not whole. 40000 is a whole number but lies above 32767, the top of a
// signed 16-bit integer, and gets the whole-number line. For lumens the text -1 is accepted while
// -1.0 is refused, so the exception for absolute photometry goes by the typed text and not by the
// numeric value.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralFields,
    ::testing::Values(
        FieldCase{"half_lamp_is_not_whole", "2.5", "2000", {"Number of Lamps must be a whole number (1, 2, 3...)"}},
        FieldCase{"zero_lamps", "0", "2000", {"Number of Lamps must be greater than zero."}},
        FieldCase{"negative_lamps_only_positive_line", "-3", "2000", {"Number of Lamps must be greater than zero."}},
        FieldCase{"lamps_past_16_bits_not_whole", "40000", "2000",
                  {"Number of Lamps must be a whole number (1, 2, 3...)"}},
        FieldCase{"absolute_photometry_passes", "1", "-1", {}},
        FieldCase{"minus_one_point_zero_refused", "1", "-1.0", {"Lumens per Lamp must be positve or -1"}},
        FieldCase{"zero_lumens_refused", "1", "0", {"Lumens per Lamp must be positve or -1"}},
        FieldCase{"letters", "abc", "2000", {"Number of Lamps is not a number."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneralPage, NextStoresLampPowerUnitsAndTiltUnderACommaLocale) {
  modNew::GeneralPage p = filled();
  // The decimal sign is the last argument of Next, so "1500,5" must be read as 1500.5 whatever
  // locale the test process runs under.
  p.NumLamps = "2", p.LumPerLamp = "1500,5", p.Multiplier = "0,5", p.Watt = "72,25";
  p.Meters = true;
  p.IncludeTilt = true;
  WarnList list;
  PhotometricRecord r;
  ASSERT_TRUE(modNew::gfnGeneralNext(p, list, r, ',')) << list.Text();
  EXPECT_EQ(r.NumLamps, 2);
  EXPECT_FLOAT_EQ(r.LumensPerLamp, 1500.5f);
  EXPECT_FLOAT_EQ(r.Multiplier, 0.5f);
  EXPECT_FLOAT_EQ(r.InputWatts, 72.25f);
  EXPECT_EQ(r.UnitsType, 2);
  EXPECT_EQ(r.TiltInclude, -1);
  // The second Next writes into the same record. Units must go back from 2 to 1 and the tilt flag
  // from -1 to 0, so both choices of each box have to be stored, not just the ticked one.
  p.Meters = p.IncludeTilt = false;
  ASSERT_TRUE(modNew::gfnGeneralNext(p, list, r, ','));
  EXPECT_EQ(r.UnitsType, 1);
  EXPECT_EQ(r.TiltInclude, 0);
}

TEST(GeneralPage, AValueASingleCannotHoldIsAFault) {
  modNew::GeneralPage p = filled();
  // 1E+300 is a valid Double, but the largest Single is about 3.4E+38, so the fault lies in the
  // narrowing and not in reading the text.
  p.Watt = "1E+300";
  WarnList list;
  PhotometricRecord r;
  EXPECT_FALSE(modNew::gfnGeneralNext(p, list, r, '.'));
  EXPECT_EQ(lines(list), (std::vector<std::string>{"Watts is too large."}));
  p.Watt = "1D500";  // past the Double range: said, never raised
  EXPECT_FALSE(modNew::gfnGeneralNext(p, list, r, '.'));
  // The same list has now been through two failed presses and must hold one line, not two. The
  // size is asserted first because the next line indexes element 0, and only the start of the
  // message is compared.
  ASSERT_EQ(list.Lines().size(), 1u);
  EXPECT_EQ(list.Lines()[0].rfind("Watts ", 0), 0u) << list.Text();
}

// Typed w, l, h and what each shape stores: the LM-63-2002 luminous-opening table (negative for a
// round extent). The typed values are negative, so every sign comes from the shape alone.
struct ShapeCase {
  // An index into ShapeNames, 0 to 14 in the table below. The three floats are the stored results,
  // not the typed values.
  int shape;
  float width, length, height;
};
class ShapeDimensions : public ::testing::TestWithParam<ShapeCase> {};
TEST_P(ShapeDimensions, StoresTheShapesSignsWhateverSignWasTyped) {
  const ShapeCase& c = GetParam();
  // 9 appears nowhere in the table, so an output that the call leaves unwritten fails the
  // comparison, even for shape 0 where all three results are 0.
  float w = 9, l = 9, h = 9;
  ASSERT_TRUE(modNew::gfnShapeDimensions(c.shape, -1.5f, -3, -0.5f, w, l, h));
  EXPECT_EQ(w, c.width) << modNew::ShapeNames[c.shape];
  EXPECT_EQ(l, c.length) << modNew::ShapeNames[c.shape];
  EXPECT_EQ(h, c.height) << modNew::ShapeNames[c.shape];
  // The second call types the same sizes without the minus signs. Equal results show that a typed
  // sign is dropped before the shape sets its own.
  float w2 = 9, l2 = 9, h2 = 9;
  modNew::gfnShapeDimensions(c.shape, 1.5f, 3, 0.5f, w2, l2, h2);
  EXPECT_EQ(std::make_tuple(w, l, h), std::make_tuple(w2, l2, h2)) << "typed positive gives the same";
}
// Typed sizes are 1.5 wide, 3 long and 0.5 high. A round shape takes one typed size for several
// extents: shape 3 stores -1.5 for both width and length and ignores the typed 3, shape 7 uses the
// width for all three, and shape 9 uses the height 0.5 for width and height, giving -0.5, 3, -0.5.
// Shape 11 does the same with length and height.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeDimensions,
    ::testing::Values(ShapeCase{0, 0, 0, 0}, ShapeCase{1, 1.5f, 3, 0}, ShapeCase{2, 1.5f, 3, 0.5f},
                      ShapeCase{3, -1.5f, -1.5f, 0}, ShapeCase{4, -1.5f, -3, 0}, ShapeCase{5, -1.5f, -1.5f, 0.5f},
                      ShapeCase{6, -1.5f, -3, 0.5f}, ShapeCase{7, -1.5f, -1.5f, -1.5f},
                      ShapeCase{8, -1.5f, -3, -0.5f}, ShapeCase{9, -0.5f, 3, -0.5f}, ShapeCase{10, -1.5f, 3, -0.5f},
                      ShapeCase{11, 1.5f, -0.5f, -0.5f}, ShapeCase{12, 1.5f, -3, -0.5f},
                      ShapeCase{13, -1.5f, 0, -1.5f}, ShapeCase{14, -1.5f, 0, -0.5f}),
    [](const auto& info) {
      std::string name = modNew::ShapeNames[info.param.shape];
      // Shape names may hold characters that gtest refuses in a test name, so these become
      // underscores. The cast is needed because isalnum is undefined for a negative char.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ShapeBoxes, PointDisablesAllRectangleBlanksItsHeightAndAnUnknownShapeSetsNothing) {
  const auto& point = modNew::gfnShapeBoxes(0);
  EXPECT_EQ(point.Width.State, modNew::BoxState::ZeroDisabled);
  EXPECT_EQ(point.Height.State, modNew::BoxState::ZeroDisabled);
  EXPECT_EQ(modNew::gfnShapeBoxes(1).Height.State, modNew::BoxState::BlankZero);
  // For shape 9 the typed height is the diameter, which is why its width box is disabled: the
  // table above fills the width from the height.
  EXPECT_STREQ(modNew::gfnShapeBoxes(9).Height.Caption, "Diameter > 0");
  EXPECT_EQ(modNew::gfnShapeBoxes(9).Width.State, modNew::BoxState::ZeroDisabled);
  // A refused shape must leave the outputs alone, so the caller's 7 has to survive the call.
  float w = 7, l = 7, h = 7;
  EXPECT_FALSE(modNew::gfnShapeDimensions(-1, 1, 1, 1, w, l, h));
  EXPECT_EQ(w, 7);
}

// ---- Tilt ----

modNew::TiltPage tilt(const std::string& count, std::vector<float> angles, int geometry = 1) {
  modNew::TiltPage p;
  p.Count = count;
  // This call makes the rows from the count text, so it has to come after Count is set and before
  // any angle is written.
  modNew::gfnTiltCountChanged(p, '.');
  // The second bound keeps the loop inside the rows that exist: a count of "0" or "" must not lead
  // to a write. The vector counts from 0 and the rows from 1, hence the + 1.
  for (std::size_t i = 0; i < angles.size() && static_cast<int>(i) < p.Angles.Count(); ++i)
    p.Angles(static_cast<int>(i) + 1) = angles[i];
  p.Geometry = geometry;
  return p;
}

// geometry 0 stands for no choice made, which Next reports; the values 1 to 3 used here are
// accepted.
struct TiltCase {
  const char* name;
  std::string count;
  std::vector<float> angles;
  int geometry;
  std::vector<std::string> expected;
};
class TiltRules : public ::testing::TestWithParam<TiltCase> {};
TEST_P(TiltRules, ListEveryFaultOfOnePress) {
  const TiltCase& c = GetParam();
  WarnList list;
  PhotometricRecord r;
  const bool passed = modNew::gfnTiltNext(tilt(c.count, c.angles, c.geometry), list, r, '.');
  EXPECT_EQ(lines(list), c.expected);
  // The result and the list must agree: Next passes exactly when it has written no line.
  EXPECT_EQ(passed, c.expected.empty());
}
// A lone angle has to be both start and end, and 0 is no valid end, so it cannot pass. Equal
// neighbours count as out of order here, with the same wording as a fall, although the angle page
// further down lets them pass. In 0, 50, 30, 10, 90 both #2 and #3 are followed by a smaller
// angle, but only the first is reported. A bad count ends the checks early: with geometry 0 and no
// angles there is still just the line about the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiltRules,
    ::testing::Values(
        TiltCase{"one_angle_never_passes", "1", {0}, 1, {"Tilt Angles must end at 90 or 180"}},
        TiltCase{"three_faults_together", "3", {5, 40, 85}, 0,
                 {"Please select a lamp to luminaire geometry.", "Tilt Angles must start at 0",
                  "Tilt Angles must end at 90 or 180"}},
        TiltCase{"equal_neighbours_one_order_line", "4", {0, 20, 20, 90}, 2,
                 {"Angles must be in ascending order, #2 greater than #3"}},
        TiltCase{"only_the_first_fall", "5", {0, 50, 30, 10, 90}, 2,
                 {"Angles must be in ascending order, #2 greater than #3"}},
        TiltCase{"zero_count_only_the_field_check", "0", {}, 0, {"Number of Tilt Angles must be greater than zero."}},
        TiltCase{"empty_count", "", {}, 0, {"Number of Tilt Angles is empty."}},
        TiltCase{"zero_to_180", "2", {0, 180}, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TiltPage, ACountMakesZeroRowsAndNextStoresTheBlock) {
  modNew::TiltPage p = tilt("3", {0, 45, 90}, 3);
  p.Factors(1) = 1, p.Factors(2) = 0.95f, p.Factors(3) = 0.9f;
  // None of these gives a count of at least one; "0.4" is positive as typed but rounds to 0. Each
  // must be refused without touching the rows, because the user may be halfway through typing a
  // new count.
  for (const char* bad : {"", "x", "0", "-2", "0.4"}) {
    p.Count = bad;
    EXPECT_FALSE(modNew::gfnTiltCountChanged(p, '.')) << bad;
  }
  EXPECT_EQ(p.Angles(2), 45) << "a count that is no positive number keeps the rows";
  // The loop left "0.4" in the box, and Next checks the count text again, so it has to match the
  // three rows before the press.
  p.Count = "3";
  WarnList list;
  PhotometricRecord r;
  ASSERT_TRUE(modNew::gfnTiltNext(p, list, r, '.')) << list.Text();
  EXPECT_EQ(r.TiltInclude, -1);
  EXPECT_EQ(r.TiltCount, 3);
  EXPECT_EQ(r.LampGeometry, 3);
  EXPECT_EQ(r.TiltAngles(3), 90);
  EXPECT_FLOAT_EQ(r.TiltFactors(2), 0.95f);
  // 2.5 lies midway between 2 and 3 and is rounded to the even one. The count is rounded here,
  // while the lamp box refuses 2.5 as not whole.
  p.Count = "2.5";
  EXPECT_TRUE(modNew::gfnTiltCountChanged(p, '.'));
  EXPECT_EQ(p.Angles.Count(), 2) << "halves to the even neighbour";
  EXPECT_EQ(p.Angles(1), 0);
}

// ---- Keywords ----

std::vector<modNew::KeywordRow> rowsOf(std::vector<std::pair<std::string, std::string>> pairs) {
  std::vector<modNew::KeywordRow> rows;
  for (auto& [k, d] : pairs) rows.push_back({k, d});
  return rows;
}

// Each row is a keyword cell and its text cell, in that order. The line numbers in the expected
// messages count the rows from 1.
struct KeyCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::string> expected;
};
class KeyVerify : public ::testing::TestWithParam<KeyCase> {};
TEST_P(KeyVerify, OneLinePerBrokenRule) {
  WarnList list;
  modNew::gfnKeyVerify(rowsOf(GetParam().rows), list);
  EXPECT_EQ(lines(list), GetParam().expected);
}
// Sized for the length rule, counting keyword and text without any space between them. "[ABC" has
// 4 characters and makes 254, so that row is refused for its keyword alone; "[MORE]" has 6 and
// makes 256, so that row is refused for its length.
const std::string k250(250, 'x');
// Row 1 has its own rule: it must be a format line with an empty text cell. Text beside a valid
// format line gives two messages, one for the row and one for the file, while a plain keyword in
// row 1 gives only the file's. Below row 1 a format line is just an unknown keyword. Keywords are
// compared with their case, names that start with an underscore are user keywords, and a wholly
// blank row passes, but text without a keyword does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyVerify,
    ::testing::Values(
        KeyCase{"valid_rows", {{"IESNA:LM-63-1995", ""}, {"[_MINE]", "text"}, {"[MORE]", "more"}, {"", ""}}, {}},
        KeyCase{"format_line_with_text", {{"IESNA:LM-63-2002", "x"}},
                {"line: 1  first line must contain only IESNA:LM-63-2002 or IESNA:LM-63-1995",
                 "file must start with IES version number (i.e. IESNA:LM-63-1995)"}},
        KeyCase{"first_row_a_keyword", {{"[TEST]", "a"}},
                {"file must start with IES version number (i.e. IESNA:LM-63-1995)"}},
        KeyCase{"lower_case_and_old_keywords", {{"IESNA91", ""}, {"[test]", ""}, {"[DATE]", "1990"}},
                {"line:2 [test] not a valid IES or user keyword.", "line:3 [DATE] not a valid IES or user keyword."}},
        KeyCase{"format_line_below_row_one", {{"IESNA91", ""}, {"IESNA:LM-63-2002", ""}},
                {"line:2 IESNA:LM-63-2002 not a valid IES or user keyword."}},
        KeyCase{"text_without_keyword", {{"IESNA91", ""}, {"", "lost"}},
                {"line:2 value must have a keyword, like [MORE] or [OTHER]."}},
        KeyCase{"254_allowed", {{"IESNA91", ""}, {"[ABC", k250}}, {"line:2 [ABC not a valid IES or user keyword."}},
        KeyCase{"255_too_long", {{"IESNA91", ""}, {"[MORE]", k250}},
                {"line:2 must be less than 254 characters total. please use a [MORE]"}},
        KeyCase{"no_rows", {}, {"file must start with IES version number (i.e. IESNA:LM-63-1995)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordPage, TheTwentyKeywordsInTheDropDownsOrderAndTheLinesOfTheRows) {
  const std::vector<std::string> expected = {
      "[TEST]",     "[TESTLAB]",    "[TESTDATE]",  "[NEARFIELD]",     "[MANUFAC]",       "[LUMCAT]",  "[LUMINAIRE]",
      "[LAMPCAT]",  "[LAMP]",       "[BALLAST]",   "[BALLASTCAT]",    "[MAINTCAT]",      "[DISTRIBUTION]",
      "[FLASHAREA]", "[COLORCONSTANT]", "[LAMPPOSITION]", "[ISSUEDATE]", "[OTHER]",     "[SEARCH]",  "[MORE]"};
  EXPECT_EQ(IesKeywords::Defined(), expected);
  // The result is the keyword's place in the list counted from 1, so the last of twenty gives 20
  // and 0 is free to mean not found.
  EXPECT_EQ(modNew::gfnIsValidKeyword("[MORE]"), 20);
  EXPECT_EQ(modNew::gfnIsValidKeyword("[more]"), 0);
  // Here lines is a local array that hides the helper above. The format line gets no trailing
  // space, a keyword with empty text keeps its space, and a blank row stays as an empty line, so
  // four rows give four lines.
  const auto lines = modNew::gfnKeywordLines(rowsOf({{"IESNA:LM-63-2002", ""}, {"[LAMPCAT]", ""}, {"", ""}, {"[TEST]", "12345"}}));
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines(1), "IESNA:LM-63-2002");
  EXPECT_EQ(lines(2), "[LAMPCAT] ");
  EXPECT_EQ(lines(3), "");
  EXPECT_EQ(lines(4), "[TEST] 12345");
}

// These tests read and write the settings store through the fixture. The first one relies on
// finding no saved template there.
class KeywordDefaults : public ExchangeTest {};

TEST_F(KeywordDefaults, NothingSavedGivesTheNineStandardRowsAndTheySaveUnderBToJ) {
  const auto rows = modNew::gfnKeyDefaultRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (modNew::KeywordRow{"IESNA:LM-63-2002", ""}));
  EXPECT_EQ(rows[8], (modNew::KeywordRow{"[LAMP]", ""}));
  std::string message;
  ASSERT_TRUE(modNew::gfnKeyDefaultSave(rows, message)) << message;
  // A row is stored under a key made of a letter and the keyword, with the text as the value. The
  // letter keeps the order of the rows: the first row gets B and the ninth gets J, eight letters
  // on.
  const auto saved = platform::GetAllSettings(DefaultKeywords::Application, DefaultKeywords::Section);
  ASSERT_EQ(saved.size(), 9u);
  EXPECT_EQ(saved.front(), (std::pair<std::string, std::string>{"BIESNA:LM-63-2002", ""}));
  EXPECT_EQ(saved.back(), (std::pair<std::string, std::string>{"J[LAMP]", ""}));
  EXPECT_EQ(modNew::gfnKeyDefaultRows(), rows);
}

TEST_F(KeywordDefaults, OneSavedEntryLoadsAndRepeatedKeywordsBothSurvive) {
  std::string message;
  ASSERT_TRUE(modNew::gfnKeyDefaultSave(rowsOf({{"[TEST]", "12345"}}), message));
  EXPECT_EQ(modNew::gfnKeyDefaultRows(), rowsOf({{"[TEST]", "12345"}}));
  // Rows 1 and 33 would get prefixes "B" and "b", one key to the store.
  std::vector<modNew::KeywordRow> many(33, modNew::KeywordRow{"[OTHER]", ""});
  // Counting on from B, code 66, by 32 gives 98, which is b. A clash also needs the same keyword
  // after the letter, so rows 1 and 33 both use [MORE] and the rows between use [OTHER]. If the
  // store took the two keys for one, a row would be lost and the count below would be 32.
  many[0] = {"[MORE]", "first"};
  many[32] = {"[MORE]", "thirty-third"};
  ASSERT_TRUE(modNew::gfnKeyDefaultSave(many, message)) << message;
  const auto back = modNew::gfnKeyDefaultRows();
  ASSERT_EQ(back.size(), 33u);
  EXPECT_EQ(back[0].Description, "first");
  EXPECT_EQ(back[32].Description, "thirty-third");
  // 191 rows are refused. The check has to come before the old template is replaced, since the 33
  // rows must still load afterwards.
  EXPECT_FALSE(modNew::gfnKeyDefaultSave(std::vector<modNew::KeywordRow>(191), message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(modNew::gfnKeyDefaultRows().size(), 33u) << "a refused save changes nothing";
}

TEST_F(KeywordDefaults, TheEditorsTemplateLoadsAsTheWizardsRowsAndBack) {
  // The editor saves whole lines in the wizard's layout.
  std::string message;
  // Both sides share one stored layout: a line is split at its keyword when the editor saves it,
  // and the wizard reads the parts back as a row's two cells.
  ASSERT_TRUE(DefaultKeywords::gfnSave({DefaultKeywords::gfnEntryFromLine("IESNA:LM-63-2002"),
                                        DefaultKeywords::gfnEntryFromLine("[TEST] 12345")},
                                       message));
  EXPECT_EQ(modNew::gfnKeyDefaultRows(), rowsOf({{"IESNA:LM-63-2002", ""}, {"[TEST]", "12345"}}));
  // An older template with the format line under the bare prefix still gives row 1.
  platform::DeleteSetting(DefaultKeywords::Application, DefaultKeywords::Section);
  // Normally the format line is part of the key, as in "BIESNA:LM-63-2002" with an empty value.
  // Here the key is the letter alone and the line is the value, so the loader has to take row 1's
  // keyword from the value.
  platform::SaveSetting(DefaultKeywords::Application, DefaultKeywords::Section, "B", "IESNA:LM-63-1995");
  platform::SaveSetting(DefaultKeywords::Application, DefaultKeywords::Section, "C[TEST]", "x");
  EXPECT_EQ(modNew::gfnKeyDefaultRows(), rowsOf({{"IESNA:LM-63-1995", ""}, {"[TEST]", "x"}}));
  // The wizard's row loads in the editor as one line.
  ASSERT_TRUE(modNew::gfnKeyDefaultSave(rowsOf({{"IESNA:LM-63-2002", ""}, {"[TEST]", "12345"}}), message));
  const auto entries = DefaultKeywords::gfnLoad();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(DefaultKeywords::gfnLineFromEntry(entries[0]), "IESNA:LM-63-2002");
  EXPECT_EQ(DefaultKeywords::gfnLineFromEntry(entries[1]), "[TEST] 12345");
}

// ---- Angle sets ----

std::vector<float> numbers(const AngleSet& set) {
  std::vector<float> out;
  // An entry without a number becomes -999, which is no angle, so it keeps its place and cannot be
  // taken for a real value.
  for (const auto& e : set) out.push_back(e.Number.value_or(-999));
  return out;
}

// Every preset of every box: its count, first and last angle read from its own text.
TEST(AnglePresets, EveryItemGivesTheSetItsTextNames) {
  // typeB and vertical select one of the four preset lists, and items is the length that list must
  // have.
  struct Box {
    bool typeB, vertical;
    std::size_t items;
  };
  for (const Box& box : {Box{true, true, 6}, Box{true, false, 6}, Box{false, true, 9}, Box{false, false, 12}}) {
    const auto& items = modNew::gfnPresets(box.typeB, box.vertical);
    ASSERT_EQ(items.size(), box.items);
    for (const std::string& item : items) {
      // Starts as true so that the check below proves that the call clears it and does not merely
      // leave it alone.
      bool reset = true;
      const auto set = modNew::gfnCountBoxSet(item, box.typeB, box.vertical, reset);
      ASSERT_TRUE(set) << item;
      EXPECT_FALSE(reset) << item;
      // stoi stops at the comma, so "05, Quad Symmetric 0 to 90, 22.5 degree increment" gives 5.
      const int count = std::stoi(item);
      ASSERT_EQ(static_cast<int>(set->size()), count) << item;
      // "<count>, [words] <first> to <last>, <step> degree ..." (the lateral item: 0 alone).
      const std::size_t to = item.find(" to ");
      // In that item " to " begins at index 20. The last angle starts four characters on, at 24,
      // and stof stops at the comma, giving 90. For the first angle the search goes back from
      // index 19 to the space at 18, so the text from 19 on gives 0. A minus sign is kept, since
      // it follows the space: "-90 to 90" gives -90.
      const float last = to == std::string::npos ? 0 : std::stof(item.substr(to + 4));
      const float first = to == std::string::npos ? 0 : std::stof(item.substr(item.rfind(' ', to - 1) + 1));
      EXPECT_EQ(set->front().Number, first) << item;
      EXPECT_EQ(set->back().Number, last) << item;
    }
  }
  EXPECT_EQ(modNew::gfnPresets(false, false)[1], "05, Quad Symmetric 0 to 90, 22.5 degree increment");
}

struct CountCase {
  const char* name;
  std::string text;
  bool typeB;
  std::size_t size;
  bool reset;
};
class CountBox : public ::testing::TestWithParam<CountCase> {};
// Text that cannot be used still gives a set, with a single cell, and reset tells the caller that
// this was a fallback and not a typed 1.
TEST_P(CountBox, TextGivesASetOrTheResetToOne) {
  bool reset = false;
  const auto set = modNew::gfnCountBoxSet(GetParam().text, GetParam().typeB, true, reset);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->size(), GetParam().size);
  EXPECT_EQ(reset, GetParam().reset);
}
// 1000 is the largest count accepted. A text that merely looks like a preset gains nothing by it:
// "5000, 0 to 90" falls back to one cell, and so does a genuine type C item while type B is
// chosen, because an item counts only in the lists of its own type.
INSTANTIATE_TEST_SUITE_P(Cases, CountBox,
                         ::testing::Values(CountCase{"twelve_blank", "12", false, 12, false},
                                           CountCase{"half_to_even", "2.5", false, 2, false},
                                           CountCase{"thousand_allowed", "1000", false, 1000, false},
                                           CountCase{"over_a_thousand", "1001", false, 1, true},
                                           CountCase{"preset_like_over_a_thousand", "5000, 0 to 90", false, 1, true},
                                           CountCase{"zero", "0", false, 1, true},
                                           CountCase{"negative", "-3", false, 1, true},
                                           CountCase{"letters", "abc", false, 1, true},
                                           CountCase{"empty", "", false, 1, true},
                                           CountCase{"past_the_double_range", "1D500", false, 1, true},
                                           CountCase{"type_c_item_under_type_b", "10, Downlight 0 to 90, 10 degree increments",
                                                     true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountBox, ThePromptChangesNothing) {
  // Starts as true to show that the prompt clears it. No set together with no reset differs from
  // the one-cell fallback that unusable text gives.
  bool reset = true;
  EXPECT_FALSE(modNew::gfnCountBoxSet(modNew::CountPrompt, false, true, reset));
  EXPECT_FALSE(reset);
}

AngleSet set(std::vector<std::string> cells) {
  AngleSet s;
  // A cell that is blank or no number still gets an entry, so the cell numbers in the messages
  // match the position in the list.
  for (const auto& c : cells) s.push_back(modNew::gfnAngleEntry(c, '.'));
  return s;
}

struct AnglesCase {
  const char* name;
  bool typeB;
  // No value means that a count was never chosen for that direction, which is a different fault
  // from a set whose cells are blank.
  std::optional<AngleSet> vert, horz;
  std::vector<std::string> expected;
};
class AnglesNext : public ::testing::TestWithParam<AnglesCase> {};
TEST_P(AnglesNext, RulesOfTheType) {
  WarnList list;
  PhotometricRecord r;
  EXPECT_EQ(modNew::gfnAnglesNext(GetParam().typeB, GetParam().vert, GetParam().horz, list, r),
            GetParam().expected.empty());
  EXPECT_EQ(lines(list), GetParam().expected);
}
// Unlike the tilt page, equal neighbours pass and each fall is listed: 30, 20, 10 gives 2 > 3 and
// 3 > 4. A cell without a number takes no part in the order check, so "x" between 0 and 90 gives
// one line. If it is first or last, the start or end rule fails as well, which is why three blank
// cells give five lines. A single vertical 90 passes for type C, being both a valid start and a
// valid end. The space after "90 " belongs to the type B message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnglesNext,
    ::testing::Values(
        AnglesCase{"never_set", false, set({"0", "90"}), std::nullopt,
                   {"All fields not complete.", "Vertical and Horizontal values needed before Next screen."}},
        AnglesCase{"equal_neighbours_pass", false, set({"0", "10", "10", "90"}), set({"0"}), {}},
        AnglesCase{"two_falls", false, set({"0", "30", "20", "10", "90"}), set({"0"}),
                   {"Vert: Angles not in ascending order, 2 > 3", "Vert: Angles not in ascending order, 3 > 4"}},
        AnglesCase{"a_word_only_its_cell", false, set({"0", "x", "90"}), set({"0"}),
                   {"Vert: cell 2 is empty or not a number"}},
        AnglesCase{"blank_cells", false, set({" ", " ", " "}), set({"0"}),
                   {"Vertical angles must start at 0 or 90", "Vertical angles must end at 90 or 180",
                    "Vert: cell 1 is empty or not a number", "Vert: cell 2 is empty or not a number",
                    "Vert: cell 3 is empty or not a number"}},
        AnglesCase{"type_c_horizontal_270", false, set({"0", "90"}), set({"0", "270"}),
                   {"Horizontal angles must end at 0, 90, 180 or 360"}},
        AnglesCase{"type_b_judges_a_type_c_set", true, set({"0", "90"}), set({"0", "360"}),
                   {"Horizontal angles must end at 90 "}},
        AnglesCase{"type_b_one_horizontal_never_passes", true, set({"-90", "90"}), set({"0"}),
                   {"Horizontal angles must end at 90 "}},
        AnglesCase{"type_c_single_vertical_90", false, set({"90"}), set({"0"}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnglesNext, StoresTypeCountsAndAngles) {
  bool reset = false;
  const auto v = modNew::gfnCountBoxSet("37, Downlight 0 to 90, 2.5 degree increments", false, true, reset);
  const auto h = modNew::gfnCountBoxSet("01, Laterally Symmetric, No increment", false, false, reset);
  WarnList list;
  PhotometricRecord r;
  ASSERT_TRUE(modNew::gfnAnglesNext(false, v, h, list, r)) << list.Text();
  EXPECT_EQ(r.PhotometricType, 1);
  EXPECT_EQ(r.NumVertAngles, 37);
  // The stored arrays count from 1: element 2 is one step of 2.5, and element 37 is 36 steps,
  // which is 90.
  EXPECT_EQ(r.VertAngles(2), 2.5f);
  EXPECT_EQ(r.VertAngles(37), 90);
  EXPECT_EQ(r.NumHorAngles, 1);
  EXPECT_EQ(r.HorAngles(1), 0);
  const auto b = modNew::gfnCountBoxSet("19, -90 to 90, 10 degree increments", true, true, reset);
  // The same record is used again, so the type B set must replace the earlier angles. HorAngles
  // had one element and now needs 19, running from -90 in 18 steps of 10 to 90.
  ASSERT_TRUE(modNew::gfnAnglesNext(true, b, b, list, r)) << list.Text();
  EXPECT_EQ(r.PhotometricType, 2);
  EXPECT_EQ(numbers(*b).front(), -90);
  EXPECT_EQ(r.HorAngles(19), 90);
  EXPECT_EQ(modNew::gfnAngleEntry("22,5", ',').Number, 22.5f);
}

TEST(FinishNames, UnnamedFileAndChosenFolder) {
  // The number in the name is one more than the argument.
  EXPECT_EQ(modNew::gfnUnnamedName(3), "new_file_4");
  // The folder keeps its closing separator, so a file name can be appended directly. Both the
  // slash and the backslash count as separators.
  EXPECT_EQ(modNew::gfnFolderOf("/data/lamp.ies"), "/data/");
  EXPECT_EQ(modNew::gfnFolderOf("C:\\data\\lamp.ies"), "C:\\data\\");
  EXPECT_EQ(modNew::gfnHostCommand("SendNewDataClose*", "7"), "SendNewDataClose*,Genesor,7");
}

}  // namespace
