// The angle combos' presets, combo texts turned into grid rows, the target sets and their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photocalc/PhotometricWeb.h"
#include "runtime/Convert.h"
#include "tests/convert/MsgBoxLog.h"
#include "tools/convert/ConvertAngles.h"
#include "tools/convert/ConvertData.h"

namespace {

using namespace ConvertAngles;

// Walks the columns of row key " 0" and narrows each cell's number to float, so a row can be
// compared exactly with float literals. A store with no columns gives an empty vector.
std::vector<float> rowOf(const TDBGrid::Store& store) {
  std::vector<float> row;
  for (int c = 0; c < store.Columns; ++c)
    row.push_back(float(TDBGrid::gfnCellNumber(TDBGrid::gfnFetchCell(store, " 0", c))));
  return row;
}

// The arrays under test count from 1, so element i of the vector lands at i + 1.
rt::Array1<float> array(const std::vector<float>& angles) {
  rt::Array1<float> a(static_cast<int>(angles.size()));
  for (std::size_t i = 0; i < angles.size(); ++i) a(int(i) + 1) = angles[i];
  return a;
}

// Each entry is checked against its own text: the count before the colon and the end after " to "
// must match the row built from it. The row then goes through gfnAngleSetText and ParseAngleSet
// and must come back angle for angle.
TEST(AnglePresets, EveryPresetGivesItsCountOfAnglesEndingAtItsLastAngle) {
  struct List {
    const PresetList& list;
    std::size_t size;
    const char* defaultEntry;
  };
  const List lists[] = {
      {HorPresetsTypeC(), 13, "145: 0 to 360, 2.5 Degree Increment"},
      {VertPresetsTypeC(), 9, "73: 0 to 180, 2.5 Degree Increment"},
      {HorPresetsTypeB(), 7, "73: -90 to 90, 2.5 Degree Increment"},
      {VertPresetsTypeB(), 7, "73: -90 to 90, 2.5 Degree Increment"},
  };
  for (const List& l : lists) {
    EXPECT_EQ(l.list.Entries.size(), l.size);
    EXPECT_EQ(l.list.DefaultEntry(), l.defaultEntry);
    for (const std::string& entry : l.list.Entries) {
      SCOPED_TRACE(entry);
      TDBGrid::Store store;
      msbUpdateGrid(store, entry);
      const std::vector<float> row = rowOf(store);
      ASSERT_EQ(store.Rows, 1);
      const bool ies = entry.find("IES") != std::string::npos;
      // "145: 0 to 360, 2.5 Degree Increment" must give 145 columns. An IES entry has a fixed set
      // of 45 instead.
      EXPECT_EQ(row.size(), ies ? 45u : std::size_t(rt::Val(entry)));
      const auto to = entry.find(" to ");
      // The + 4 steps over " to ", so Val starts at "360, 2.5..." and reads 360. An entry without
      // a range is expected to end at 0.
      const double last = ies ? 90 : to == std::string::npos ? 0 : rt::Val(entry.substr(to + 4));
      EXPECT_EQ(row.back(), last);
      // The calculation component expands the grid's text back to the grid's angles.
      const std::vector<double> expanded =
          photocalc::ParseAngleSet(ConvertData::gfnAngleSetText(array(row), int(row.size())));
      // Stops here on a length mismatch, since the loop below indexes both vectors by the same i.
      ASSERT_EQ(expanded.size(), row.size());
      for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(expanded[i], row[i], 1e-6) << i;
    }
  }
}

TEST(AnglePresets, ComboTextsGiveCountFirstAndStep) {
  struct Case {
    std::string text;
    std::vector<float> angles;
  };
  const Case cases[] = {
      {"5: 0 to 90, 22.5 Degree Increment", {0, 22.5f, 45, 67.5f, 90}},
      {"1: 0, No Increment", {0}},
      {"4: 90 to 120, 10 Degree Increment", {90, 100, 110, 120}},
      {"3", {0, 0, 0}},                       // a bare count: angles to fill in by hand
      {"0.4", {}},                            // rounds to no angles at all
      {"3: 1 , 0.1 Degree", {1, 1.1f, 1.2f}},  // blanks ignored, a running Single sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDBGrid::Store store;
    msbUpdateGrid(store, c.text);
    // Vector equality has no tolerance, so a sum that differs in its last bit fails.
    EXPECT_EQ(rowOf(store), c.angles);
    // With no angles the grid has no row at all, not one empty row.
    EXPECT_EQ(store.Rows, c.angles.empty() ? 0 : 1);
  }
  const std::vector<float> ies = gfnPresetAngles("my IES set");
  ASSERT_EQ(ies.size(), 45u);
  EXPECT_EQ(ies.front(), -90);
  // Index 22 is the middle of 45 angles, with 22 on either side.
  EXPECT_EQ(ies[22], 0);
  EXPECT_EQ(ies.back(), 90);
  EXPECT_EQ(gfnPresetAngles("ies").size(), 0u);  // "IES" is matched in its own letter case
}

// 255 is the last count accepted and 256 the first refused. A refusal shows one box and hands back
// "1", while zero, negative and non-numeric texts give no value and no box.
TEST(AnglePresets, TypedCountsAboveTheLimitAreRefusedWithTheirCombosMessage) {
  struct Case {
    std::string text;
    bool horizontal;
    std::optional<std::string> built;
    std::string message, title;
  };
  const Case cases[] = {
      {"256", true, "1", "The maximum allowed number of horizontal angles is 255. Please try again.",
       "Horizontal Angles"},
      {"300: 0 to 90", false, "1", "The maximum allowed number of vertical angles is 255. Please try again.",
       "Vertical Angles"},
      {"255", true, "255", "", ""},
      {"12", false, "12", "", ""},
      {"0", true, std::nullopt, "", ""},
      {"-3", true, std::nullopt, "", ""},
      {"abc", false, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MsgBoxLog boxes;
    EXPECT_EQ(gfnComboChangeText(c.text, c.horizontal), c.built);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].prompt, c.message);
      EXPECT_EQ(boxes.shown[0].title, c.title);
      EXPECT_EQ(boxes.shown[0].style, rt::vbExclamation + rt::vbSystemModal);
    }
  }
}

TEST(TargetSets, FromGridsOriginalOrCompleteExploration) {
  TDBGrid::Store hor, vert;
  TDBGrid::gsbSetOneRow(hor, {TDBGrid::Cell(0.0), TDBGrid::Cell(std::string("45 deg")), TDBGrid::Cell(),
                              TDBGrid::Cell(std::string("x"))});
  msbUpdateGrid(vert, "3: 0 to 90, 45 Degree Increment");
  TargetSets t = msbUnloadAngles(hor, vert);
  // The count follows the grid's columns, not the cells that hold numbers: "45 deg" reads as 45,
  // and the empty cell and "x" stay in the set as 0.
  ASSERT_EQ(t.TargetHorCount, 4);
  EXPECT_EQ(t.TargetHorAngles(2), 45);
  EXPECT_EQ(t.TargetHorAngles(3), 0);
  EXPECT_EQ(t.TargetHorAngles(4), 0);
  ASSERT_EQ(t.TargetVertCount, 3);
  EXPECT_EQ(t.TargetVertAngles(3), 90);

  // No horizontal angles: the vertical grid is not read.
  t = msbUnloadAngles(TDBGrid::Store{}, vert);
  EXPECT_EQ(t.TargetHorCount, 0);
  EXPECT_EQ(t.TargetVertCount, 0);

  // Steps of 2.5 with both ends included: 360 / 2.5 + 1 = 145 horizontal and 180 / 2.5 + 1 = 73
  // vertical. For type 2 both directions span -90 to 90, which is again 73.
  const TargetSets c = msbCompleteAngleSet(1);
  EXPECT_EQ(c.TargetHorCount, 145);
  EXPECT_EQ(c.TargetHorAngles(145), 360);
  EXPECT_EQ(c.TargetVertCount, 73);
  EXPECT_EQ(c.TargetVertAngles(73), 180);
  const TargetSets b = msbCompleteAngleSet(2);
  EXPECT_EQ(b.TargetHorCount, 73);
  EXPECT_EQ(b.TargetVertCount, 73);
  EXPECT_EQ(b.TargetHorAngles(1), -90);
  EXPECT_EQ(b.TargetVertAngles(73), 90);
}

// The text is a list of start, end, step triples. A run ends where the step changes, and the next
// starts at the following angle: in 0, 10, 20, 25 the run 0 to 20 closes and 25 is left alone,
// written as 25, 25 with step 1. Numbers that aren't negative carry a blank where the minus sign
// would be.
TEST(AngleSetText, RunsOfEqualSteps) {
  struct Case {
    const char* name;
    std::vector<float> angles;
    std::string text;
  };
  const Case cases[] = {
      {"one run", gfnPresetAngles("145: 0 to 360, 2.5"), " 0, 360, 2.5"},
      {"a lone last angle", {0, 10, 20, 25}, " 0, 20, 10, 25, 25, 1"},
      {"a lone angle", {0}, " 0, 0, 1"},
      {"two angles", {-.5f, .5f}, "-.5, .5, 1"},
      {"the IES set", IESStandardAngles(),
       "-90,-85, 5,-75,-55, 10,-47.5,-37.5, 5,-33,-29, 4,-25.5,-19.5, 3,-17,-1, 2, 0, 1, 1, 3, 17, 2, 19.5, 25.5, 3,"
       " 29, 33, 4, 37.5, 47.5, 5, 55, 85, 10, 90, 90, 1"},
      {"seven typed steps", {0, 25.7143f, 51.4286f, 77.1429f, 102.8571f, 128.5714f, 154.2857f, 180},
       " 0, 180, 25.714"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertData::gfnAngleSetText(array(c.angles), int(c.angles.size())), c.text);
  }
  // The seven typed steps come back ending at the zenith.
  const std::vector<double> seven = photocalc::ParseAngleSet(" 0, 180, 25.714");
  // The step is written to three decimals, and 7 x 25.714 = 179.998 falls short of 180. The
  // expansion must still give eight angles, with the last exactly 180.
  ASSERT_EQ(seven.size(), 8u);
  EXPECT_EQ(seven.back(), 180);
}

}  // namespace
