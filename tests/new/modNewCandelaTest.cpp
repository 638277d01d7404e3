// The candela page without its window: the entry checks, the running maximum, copy and paste, the
// re-layout after the angles changed, and the checks on Next.
#include <gtest/gtest.h>

#include "runtime/Convert.h"
#include "tools/new/modNew.h"

namespace {

// The counts are taken from the list lengths, so they cannot disagree with the angles. The
// record's arrays start at 1 and the vectors at 0, hence the i - 1. Candela is left unset, since
// the tests fill values through the page.
PhotometricRecord angles(int type, std::vector<float> h, std::vector<float> v) {
  PhotometricRecord r;
  r.PhotometricType = type;
  r.NumHorAngles = static_cast<int>(h.size());
  r.NumVertAngles = static_cast<int>(v.size());
  r.HorAngles.ReDim(r.NumHorAngles);
  r.VertAngles.ReDim(r.NumVertAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = h[static_cast<std::size_t>(i - 1)];
  for (int i = 1; i <= r.NumVertAngles; ++i) r.VertAngles(i) = v[static_cast<std::size_t>(i - 1)];
  return r;
}

struct Page {
  // r has been moved from by the time the body runs, so gsbStart is given the member record. The
  // mirror starts out empty and is filled by the page from here on.
  explicit Page(PhotometricRecord r) : record(std::move(r)) { page.gsbStart(record, mirror); }
  // An empty result means the text was accepted. The horizontal index comes first, and the decimal
  // separator is fixed at a point, so the tests do not depend on the desktop's locale.
  std::optional<modNew::CandelaPage::Refusal> write(int h, int v, const std::string& text) {
    return page.gfnWriteCell(h, v, text, '.', mirror);
  }
  PhotometricRecord record, mirror;
  modNew::CandelaPage page;
};

TEST(CandelaEntry, RefusesWordsNegativesAndTenMillionAndStoresTheRest) {
  Page p(angles(1, {0, 90}, {0, 45, 90}));
  struct Case {
    const char* text;
    const char* message;
    const char* title;
  };
  // 10000000 is refused here and 9999999 is accepted below, which puts the limit exactly at ten
  // million, itself excluded.
  for (const Case& c : {Case{"abc", "Not a number I know.", "Invalid entry"},
                        Case{"1D500", "Not a number I know.", "Invalid entry"},
                        Case{"-1", "candela values cannot be negative!", ""},
                        Case{"10000000", "candel values must be less than 10 million.", ""}}) {
    const auto refusal = p.write(1, 2, c.text);
    // This must be an ASSERT: the next lines dereference the refusal and would be undefined on an
    // empty one.
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->Text, c.message);
    EXPECT_EQ(refusal->Title, c.title);
    EXPECT_FALSE(p.page.Cell(1, 2)) << "a refused entry stores nothing";
  }
  EXPECT_FALSE(p.write(1, 2, "9999999"));
  // A float holds every whole number up to 16777216 exactly, so this comparison needs no
  // tolerance.
  EXPECT_EQ(p.page.Cell(1, 2), 9999999.0f);
  EXPECT_EQ(p.mirror.Candela(1, 2), 9999999.0);
  EXPECT_EQ(p.page.CellText(1, 2, '.'), "9999999");
  // A cell that was never entered shows as one space, not as an empty string or 0. The copied text
  // uses the same space.
  EXPECT_EQ(p.page.CellText(1, 1, '.'), " ");
}

TEST(CandelaEntry, TheRunningMaximumFollowsItsRowAndRescans) {
  Page p(angles(1, {0, 90}, {0, 45, 90}));
  EXPECT_EQ(p.page.MaxCandela(), 0);
  p.write(1, 2, "500");
  EXPECT_EQ(p.page.MaxCandela(), 500);
  EXPECT_EQ(p.page.MaxAngle(), 45);
  p.write(2, 3, "300");
  p.write(2, 3, "100");  // another row: the maximum stays
  EXPECT_EQ(p.page.MaxCandela(), 500);
  p.write(1, 2, "200");  // the maximum's row: rescanned
  EXPECT_EQ(p.page.MaxCandela(), 200);
  EXPECT_EQ(p.page.MaxAngle(), 45);
  // These four writes leave 0.05, 0.05 and 0 as the only entered values. None exceeds 0.1, so the
  // scan ends on its floor: 0.1 at angle 0, not 0.05.
  p.write(2, 1, "0.05");
  p.write(1, 2, "0.1");
  p.write(2, 3, "0");
  p.write(1, 2, "0.05");
  EXPECT_FLOAT_EQ(p.page.MaxCandela(), 0.1f) << "nothing above 0.1";
  EXPECT_EQ(p.page.MaxAngle(), 0);
}

TEST(CandelaClipboard, CopyIsOneLinePerVerticalAngleAndPasteTakesItBack) {
  Page p(angles(1, {0, 90}, {0, 45, 90}));
  p.write(1, 1, "1500");
  p.write(2, 1, "22.5");
  p.write(1, 2, "0.75");
  p.write(2, 2, "1234567.8");  // eight digits: copied with seven
  // Cell (2, 3) is left unentered on purpose. It must appear in the copy as a single space after
  // the tab, so that the line still has two fields.
  p.write(1, 3, "1");
  const std::string copied = p.page.gfnCopyText('.');
  EXPECT_EQ(copied, "1500\t22.5\r\n0.75\t1234568\r\n1\t \r\n");
  Page q(angles(1, {0, 90}, {0, 45, 90}));
  EXPECT_EQ(q.page.gfnPaste(copied, '.', q.mirror), "");
  EXPECT_EQ(q.page.gfnCopyText('.'), copied);
  EXPECT_EQ(q.page.MaxCandela(), 1234568.0f) << "a paste rescans the maximum";
  EXPECT_EQ(q.mirror.Candela(2, 1), 22.5);
  // One value a line, LF line ends, no final line end: the same table.
  Page lf(angles(1, {0, 90}, {0, 45, 90}));
  // The text ends in a line feed and a space. That space is the sixth value, the blank cell;
  // without it only five would be counted.
  EXPECT_EQ(lf.page.gfnPaste("1500\n22.5\n0.75\n1234568\n1\n ", '.', lf.mirror), "");
  EXPECT_EQ(lf.page.gfnCopyText('.'), copied);
  // A comma desktop writes and reads its own separator.
  EXPECT_EQ(q.page.gfnCopyText(',').substr(0, 12), "1500\t22,5\r\n0");
}

TEST(CandelaClipboard, AWrongCountOrAWordChangesNothing) {
  Page p(angles(1, {0, 90}, {0, 45, 90}));
  p.write(1, 1, "7");
  struct Case {
    std::string text, message;
  };
  // One final line end is ignored but a second adds an empty value, hence 7. An empty field
  // between two tabs counts towards the six and then fails as a number, whereas a single space is
  // taken as a blank cell.
  for (const Case& c : {Case{"", "0 values read; need 6"}, Case{"1\t2\t3\t4\t5", "5 values read; need 6"},
                        Case{"1\t2\t3\t4\t5\t6\r\n\r\n", "7 values read; need 6"},
                        Case{"1\t2\t3\tfour\t5\t6", "Not a number I know."},
                        Case{"1\t2\t\t4\t5\t6", "Not a number I know."},
                        Case{"1D500\t2\t3\t4\t5\t6", "Not a number I know."}}) {
    EXPECT_EQ(p.page.gfnPaste(c.text, '.', p.mirror), c.message) << c.text;
    // The word in the fourth case comes after three good numbers, yet cell (1, 1) keeps its 7. The
    // text must therefore be checked as a whole before any of it is stored.
    EXPECT_EQ(p.page.Cell(1, 1), 7.0f);
    EXPECT_FALSE(p.page.Cell(2, 1));
  }
  EXPECT_EQ(p.page.gfnPaste("-5\t2\t3\t4\t5\t6\r\n", '.', p.mirror), "") << "a paste takes negatives; Next reports them";
  WarnList list;
  EXPECT_FALSE(p.page.gfnNext(list, p.record));
  // The first pasted line holds both nadirs, -5 for H 0 and 2 for H 90, so they also differ.
  // Complaints about single cells come before the comparison of planes.
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"value H:0 V:0 is less than zero.",
                                                    "Nadir Candela do not agree  H:90 not equal to H:0"}));
}

TEST(CandelaLayout, ARelayoutKeepsAValueOnlyWhereItsAnglesRemain) {
  Page p(angles(1, {0, 90}, {0, 45, 90}));
  p.write(1, 1, "100");
  p.write(2, 3, "900");
  p.write(2, 2, "450");
  // Back to the angles page: the vertical set now 0, 30, 60, 90 and one more plane.
  p.record = angles(1, {0, 45, 90}, {0, 30, 60, 90});
  // The second start uses the same page and the same mirror, so values have to be carried over by
  // angle. Cell (2, 3), H 90 and V 90, moves to (3, 4) because both lists have grown.
  p.page.gsbStart(p.record, p.mirror);
  ASSERT_EQ(p.page.H(), 3);
  ASSERT_EQ(p.page.V(), 4);
  EXPECT_EQ(p.page.Cell(1, 1), 100.0f);
  EXPECT_EQ(p.page.Cell(3, 4), 900.0f) << "the value of H 90, V 90 follows its angles";
  EXPECT_FALSE(p.page.Cell(3, 2)) << "H 90, V 45 is gone; no cell takes its 450";
  EXPECT_FALSE(p.page.Cell(2, 2)) << "a new cell is empty, never 0";
  EXPECT_EQ(p.mirror.Candela(3, 4), 900.0);
  EXPECT_EQ(p.mirror.NumVertAngles, 4);
  EXPECT_EQ(p.mirror.VertAngles(2), 30);
  EXPECT_EQ(p.page.MaxCandela(), 900) << "the maximum is found again among the cells that remain";
  WarnList list;
  EXPECT_FALSE(p.page.gfnNext(list, p.record)) << "cells never entered do not pass";
}

// column1 holds the values at H 0 and column2 those at H 90, one per entry of v. An empty expected
// list means that Next must pass.
struct NextCase {
  const char* name;
  int type;
  std::vector<float> v;
  std::vector<std::string> column1, column2;
  std::vector<std::string> expected;
};
class CandelaNext : public ::testing::TestWithParam<NextCase> {};
TEST_P(CandelaNext, ChecksNadirZenithAndEveryCell) {
  const NextCase& c = GetParam();
  Page p(angles(c.type, {0, 90}, c.v));
  for (int v = 1; v <= static_cast<int>(c.v.size()); ++v) {
    // The refusal is not looked at, because a blank is meant to end up as a cell that Next
    // reports.
    p.write(1, v, c.column1[static_cast<std::size_t>(v - 1)]);
    p.write(2, v, c.column2[static_cast<std::size_t>(v - 1)]);
  }
  WarnList list;
  EXPECT_EQ(p.page.gfnNext(list, p.record), c.expected.empty());
  EXPECT_EQ(list.Lines(), c.expected);
  if (c.expected.empty()) {
    // Values reach the record only when Next passes, so they are compared only then.
    EXPECT_EQ(p.record.Candela(2, 2), static_cast<double>(std::stof(c.column2[1])));
    EXPECT_EQ(p.record.Candela(0, 0), 0);
  }
}
// Only the row at V 0 or V 180 is compared between planes: in the first case 1 and 2 differ at V
// 90 without complaint. A blank against 11 counts as a difference, two blanks do not, and type 2
// skips the comparison altogether.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandelaNext,
    ::testing::Values(
        NextCase{"downlight_nadirs_agree", 1, {0, 45, 90}, {"10", "5", "1"}, {"10", "6", "2"}, {}},
        NextCase{"downlight_nadirs_differ", 1, {0, 45, 90}, {"10", "5", "1"}, {"11", "6", "2"},
                 {"Nadir Candela do not agree  H:90 not equal to H:0"}},
        NextCase{"blank_first_nadir", 1, {0, 45, 90}, {" ", "5", "1"}, {"11", "6", "2"},
                 {"value H:0 V:0 is not a valid numeric value.", "Nadir Candela do not agree  H:90 not equal to H:0"}},
        NextCase{"indirect_zenith_only", 1, {90, 135, 180}, {"10", "5", "1"}, {"11", "6", "2"},
                 {"Zenith (Top) Candela do not agree.  H:90 not equal to H:0"}},
        NextCase{"two_blank_zeniths", 1, {90, 180}, {"10", " "}, {"11", " "},
                 {"value H:0 V:180 is not a valid numeric value.", "value H:90 V:180 is not a valid numeric value."}},
        NextCase{"type_b_neither", 2, {0, 45, 90}, {"10", "5", "1"}, {"11", "6", "2"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Next hands the file the values as they were typed, with a single's digits: never the extra
// digits of a single widened to a double (1234.567, not 1234.56701660156).
TEST(CandelaEntry, NextHandsOnTheTypedDigits) {
  Page p(angles(1, {0}, {0, 90}));
  ASSERT_FALSE(p.write(1, 1, "1234.567"));
  ASSERT_FALSE(p.write(1, 2, "0.1"));
  WarnList list;
  ASSERT_TRUE(p.page.gfnNext(list, p.record));
  // The comparison is exact by intent. A float 0.1 widened to a double is about 0.10000000149 and
  // would fail the line below.
  EXPECT_EQ(p.record.Candela(1, 1), 1234.567);
  EXPECT_EQ(p.record.Candela(1, 2), 0.1);
  EXPECT_EQ(rt::CStrLeadingZero(p.record.Candela(1, 1)), "1234.567");
}

}  // namespace
