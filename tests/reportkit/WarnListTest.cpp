// The warning list's field check and the candela grids' TAB copy, paste and keys.
#include <gtest/gtest.h>

#include "reportkit/TDBGridApp.h"
#include "reportkit/WarnList.h"

namespace {

struct FieldCase {
  const char* name;
  const char* text;
  int flags;
  std::vector<std::string> lines;  // after the label
};

class CheckFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CheckFieldTest, AddsTheLinesOfItsRules) {
  const FieldCase& c = GetParam();
  WarnList list;
  gsbCheckField(list, c.text, "General:Number of Lamps", c.flags);
  std::vector<std::string> expected;
  for (const std::string& l : c.lines) expected.push_back("General:Number of Lamps" + l);
  EXPECT_EQ(list.Lines(), expected);
  EXPECT_EQ(list.Clean(), expected.empty());
}

const std::string kZero = " must be greater than zero.";
const std::string kWhole = " must be a whole number (1, 2, 3...)";
const std::string kMinusOne = " must be positve or -1";

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckFieldTest,
    ::testing::Values(
        FieldCase{"count_zero", "0", 3, {kZero}}, FieldCase{"count_half", "2.5", 3, {kWhole}},
        FieldCase{"count_negative_half_gives_both", "-1.5", 3, {kZero, kWhole}},
        FieldCase{"count_two", "2", 3, {}},
        // A count that a 16-bit field cannot hold fails, so its write-back cannot overflow.
        FieldCase{"count_past_16_bits", "40000", 3, {kWhole}}, FieldCase{"count_at_16_bits", "32767", 3, {}},
        FieldCase{"lumens_minus_one_text", "-1", 5, {}}, FieldCase{"lumens_minus_one_point_zero", "-1.0", 5, {kMinusOne}},
        FieldCase{"lumens_positive", "1200", 5, {}}, FieldCase{"letters", "abc", 0, {" is not a number."}},
        FieldCase{"empty", "", 3, {" is empty."}}, FieldCase{"negative_width_present", "-0.5", 0, {}},
        // Past the Double or the Single range: said once, never raised.
        FieldCase{"past_double_range", "1D500", 3, {" is too large."}},
        FieldCase{"past_single_range", "-1E39", 0, {" is too large."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WarnList, KeepsLinesInOrderUntilCleared) {
  WarnList list;
  list.Add("first");
  list.Add("second");
  EXPECT_EQ(list.Text(), "first\r\nsecond\r\n");
  EXPECT_FALSE(list.Clean());
  list.Clear();
  EXPECT_TRUE(list.Clean());
}

TEST(CheckField, ReadsTheLocaleSeparator) {
  WarnList list;
  gsbCheckField(list, "2,5", "L", 3, ',');
  EXPECT_EQ(list.Lines(), std::vector<std::string>{"L" + kWhole});
}

TEST(TabCopyPaste, CopyIsRowsOfTabSeparatedValuesEachEndedByCrLf) {
  const std::string text = TDBGridApp::gfnTabCopy(2, 3, [](int r, int c) { return std::to_string(r * 10 + c); });
  EXPECT_EQ(text, "11\t12\t13\r\n21\t22\t23\r\n");
  std::string message;
  const auto values = TDBGridApp::gfnTabPasteValues(text, 6, false, message);
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, (std::vector<std::string>{"11", "12", "13", "21", "22", "23"}));
}

struct PasteCase {
  const char* name;
  const char* text;
  bool bareLf;
  int needed;
  const char* message;  // empty: accepted
};

class TabPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(TabPasteTest, CountsTheValues) {
  const PasteCase& c = GetParam();
  std::string message;
  const auto values = TDBGridApp::gfnTabPasteValues(c.text, c.needed, c.bareLf, message);
  EXPECT_EQ(message, c.message);
  EXPECT_EQ(values.has_value(), std::string(c.message).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TabPasteTest,
    ::testing::Values(PasteCase{"without_final_break", "1\t2\r\n3\t4", false, 4, ""},
                      PasteCase{"one_column", "1\r\n2\r\n3\r\n4\r\n", false, 4, ""},
                      PasteCase{"two_final_breaks_is_one_too_many", "1\t2\r\n3\t4\r\n\r\n", false, 4,
                                "5 values read; need 4"},
                      PasteCase{"ten_for_twelve", "1\t2\t3\t4\t5\r\n6\t7\t8\t9\t10\r\n", false, 12,
                                "10 values read; need 12"},
                      PasteCase{"bare_lf_without_the_option_joins", "1\t2\n3\t4\n", false, 4, "3 values read; need 4"},
                      PasteCase{"bare_lf_splits_with_the_option", "1\t2\n3\t4\n", true, 4, ""},
                      PasteCase{"empty_text", "", false, 4, "0 values read; need 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabCopyPaste, ValuesSplitAtTabsAndLineBreaksOnlyAsTheOptionSays) {
  const struct {
    const char* text;
    bool bareLf;
    std::vector<std::string> values;
  } cases[] = {
      {"1\t\r\n\t2", false, {"1", "", "", "2"}},
      {"a\r\r\nb\n", false, {"a\r", "b\n"}},
      {"a\r\r\nb\n", true, {"a\r", "b"}},
      {"\r\n", false, {""}},
      {"x\t", false, {"x", ""}},
  };
  for (const auto& c : cases) {
    std::string message;
    const auto values = TDBGridApp::gfnTabPasteValues(c.text, int(c.values.size()), c.bareLf, message);
    ASSERT_TRUE(values) << c.text << ": " << message;
    EXPECT_EQ(*values, c.values) << c.text;
  }
}

TEST(TabCopyPaste, ASpreadsheetSizedPasteIntoASmallTableIsRefusedByItsCount) {
  // 18 MB of a spreadsheet's rows: 1,000 columns a row, CR LF after each.
  std::string row;
  for (int c = 0; c < 1000; ++c) row += (c ? "\t" : "") + std::to_string(1000 + c % 9000) + ".5";
  row += "\r\n";
  std::string text;
  while (text.size() < 18u << 20) text += row;
  const long long values = (long long)(text.size() / row.size()) * 1000;
  std::string message;
  EXPECT_FALSE(TDBGridApp::gfnTabPasteValues(text, 6, true, message));
  EXPECT_EQ(message, std::to_string(values) + " values read; need 6");
}

struct KeyCase {
  const char* name;
  int key;
  bool shift;
  int row, column;
  int passedKey;
  bool follow;
  int followColumn, followRow;
  bool flip;
};

class CandelaKeyTest : public ::testing::TestWithParam<KeyCase> {};

// A grid of 4 rows and 3 columns whose wrap goes to row 4 (a type B file's first angle).
TEST_P(CandelaKeyTest, MovesPlaneAndCone) {
  const KeyCase& c = GetParam();
  const TDBGridApp::GridKeyMove m = TDBGridApp::gfnCandelaGridKey(c.key, c.shift, c.row, c.column, 4, 3, 4);
  EXPECT_EQ(m.Key, c.passedKey);
  EXPECT_EQ(m.Follow, c.follow);
  if (c.follow) {
    EXPECT_EQ(m.Column, c.followColumn);
    EXPECT_EQ(m.Row, c.followRow);
  }
  EXPECT_EQ(m.Flip, c.flip);
}

using namespace TDBGridApp;
INSTANTIATE_TEST_SUITE_P(
    Keys, CandelaKeyTest,
    ::testing::Values(KeyCase{"enter_moves_down", KeyEnter, false, 2, 1, KeyEnter, true, 1, 3, false},
                      KeyCase{"tab_is_enter", KeyTab, false, 2, 1, KeyEnter, true, 1, 3, false},
                      KeyCase{"shift_tab_is_up", KeyTab, true, 2, 1, KeyUp, true, 1, 1, false},
                      KeyCase{"shift_tab_on_row_one_does_nothing", KeyTab, true, 1, 2, KeyUp, false, 0, 0, false},
                      KeyCase{"foot_of_column_wraps", KeyDown, false, 4, 2, KeyRight, true, 3, 4, true},
                      KeyCase{"foot_of_last_column_stays", KeyEnter, false, 4, 3, KeyEnter, false, 0, 0, false},
                      KeyCase{"right_in_last_column_stays", KeyRight, false, 2, 3, KeyRight, false, 0, 0, false},
                      KeyCase{"left_moves_plane", KeyLeft, false, 2, 3, KeyLeft, true, 2, 2, false},
                      KeyCase{"left_in_first_column_stays", KeyLeft, false, 2, 1, KeyLeft, false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
