// The report item values: labels of every item, the values over hand-filled records and result
// entries, the modes, skip and missing codes, keywords and the error path.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "CompareFixture.h"

using namespace Compare;

namespace {

// The labels of the items that are not built from a rule.
const std::vector<std::pair<int, const char*>> Labels = {
    {400, "Ballast Factor"}, {401, "Cutoff"}, {402, "Date"}, {405, "Lamp Geometry"}, {406, "Lumens Per Lamp"},
    {407, "Maximum Candela"}, {408, "Maximum Candela Angle"}, {410, "Total Luminaire Watts"},
    {411, "Number Of Lamps"}, {501, "Reported Format Version"}, {502, "[MANUFAC] keyword"},
    {503, "[LAMP] keyword"}, {504, "[LAMPCAT] Lamp Catalog #"}, {505, "[TEST] keyword"},
    {506, "[TESTLAB] keyword"}, {507, "[LUMINAIRE] keyword"}, {508, "[LUMCAT] keyword"},
    {509, "[ISSUEDATE] keyword"},
    {1000, "Total Lamp Lumens"}, {1001, "Total Luminaire Efficiency"}, {1002, "Luminaire Lumens"},
    {1003, "Zonal Lumens 0-30"}, {1004, "Zonal Lumens 0-40"}, {1005, "Zonal Lumens 0-60"},
    {1006, "Zonal Lumens 0-90"}, {1007, "Zonal Lumens 90-120"}, {1008, "Zonal Lumens 90-130"},
    {1009, "Zonal Lumens 90-150"}, {1010, "Zonal Lumens 90-180"}, {1011, "CIE Type"},
    {1012, "Spacing Criterion (0-180)"}, {1013, "Spacing Criterion (90-270)"},
    {1014, "Spacing Criterion (Diagonal)"}, {1015, "Luminaire Units"}, {1016, "Luminous Width (90-270)"},
    {1017, "Luminous Length (0-180)"}, {1018, "Luminous Height"}, {1019, "Luminous Shape"},
    {1020, "Luminance Data 45v, 0h:"}, {1021, "Luminance Data 55v, 0h:"}, {1022, "Luminance Data 65v, 0h:"},
    {1023, "Luminance Data 75v, 0h:"}, {1024, "Luminance Data 85v, 0h:"}, {1025, "Luminance Data 45v, 45h:"},
    {1027, "Luminance Data 65v, 45h:"}, {1029, "Luminance Data 85v, 45h:"}, {1030, "Luminance Data 45v, 90h:"},
    {1034, "Luminance Data 85v, 90h:"}, {1035, "Zonal Lumens: 0-10"}, {1043, "Zonal Lumens: 80-90"},
    {1052, "Zonal Lumens: 170-180"}, {1053, "Luminaire Efficacy Rating (LER)"},
    {1054, "Zonal Lumens 90-110"}, {1055, "Zonal Lumens 0-20"}, {1056, "Zonal Lumens 0-80"},
    {1057, "Zonal Lumens 10-90"}, {1058, "Zonal Lumens 20-40"}, {1059, "Zonal Lumens 20-50"},
    {1060, "Zonal Lumens 40-70"}, {1061, "Zonal Lumens 60-80"}, {1062, "Zonal Lumens 70-80"},
    {1063, "Zonal Lumens 80-90"}, {1064, "Zonal Lumens 110-180"},
    {2000, "Downward Total Efficiency"}, {2001, "Total Lamp Lumens"}, {2002, "Total Luminaire Efficiency"},
    {2003, "Luminaire Lumens"}, {2050, "Max. Candela (<90 Vert.)"}, {2051, "Max. Candela Angle (<90 Vert.)"},
    {2062, "Total Downward Lumens Street Side"}, {2063, "Total Upward Lumens Street Side"},
    {2064, "Total Downward Lumens House Side"}, {2065, "Total Upward Lumens House Side"},
    {2066, "IES Classification"}, {2067, "Longitudinal Classification"},
    {2068, "Cutoff Classification (deprecated)"}, {2069, "Max. Candela 80 to < 90 Vert."},
    {2070, "Max. Candela At 90 Degrees Vert."}, {2071, "Upward Waste Light Ratio"},
    {2072, "Avg. Glare Zone Flux 80-90"}, {2073, "Avg. Glare Zone Max. Luminous Intensity 80-90"},
    {2100, "LCS: Front-Low (0-30) Lumens"}, {2104, "LCS: Front-Medium (30-60) %Lamp"},
    {2108, "LCS: Front-High (60-80) %Luminaire"}, {2110, "LCS: Front-Very High (80-90) %Lamp"},
    {2112, "LCS: Back-Low (0-30) Lumens"}, {2116, "LCS: Back-Medium (30-60) %Lamp"},
    {2120, "LCS: Back-High (60-80) %Luminaire"}, {2121, "LCS: Back-Very High (80-90) Lumens"},
    {2125, "LCS: Uplight-Low (90-100) %Lamp"}, {2129, "LCS: Uplight-High (100-180) %Luminaire"},
    {2130, "LCS: Total Lumens"},
    {3000, "NEMA Type"}, {3001, "Horizontal Beam Angle (50%)"}, {3002, "Vertical Beam Angle (50%)"},
    {3003, "Horizontal Field Angle (10%)"}, {3004, "Vertical Field Angle (10%)"}, {3005, "Total Lamp Lumens"},
    {3006, "Luminaire Lumens"}, {3007, "Total Efficiency"}, {3008, "Beam Lumens"}, {3009, "Beam Efficiency"},
    {3010, "Field Lumens"}, {3011, "Field Efficiency"}, {3012, "Spill Lumens"}, {3013, "Spill Efficiency"},
    {3014, "Maximum Candela"}, {3015, "Maximum Candela Angle"},
};

// One row of the ItemValues table. A case sets only the fields its item reads, so a new case must
// name each field its expected text depends on and not lean on what another case has filled.
struct ValueCase {
  // The name becomes the last part of the test's name, so it must be unique in the table and hold
  // only letters, digits and underscores, or googletest refuses it.
  const char* name;
  int code;
  // Counted from 1, as the slots of CompareRecords are. The floodlight rows of file f read slot f
  // + 3, so a case for file 2 may fill slot 5.
  int file;
  std::function<void()> fill;  // what the case sets in the records and result entries
  const char* value;
};
// googletest finds this by the argument's type, so it must stay in the namespace of ValueCase.
// Without it a failure would print the struct's raw bytes, pointers included, instead of the
// case's name.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }


// Gives the slot itself and not a copy, so an assignment such as rec(2).NumLamps = 2 in a fill
// changes the global record that gfnGetData reads.
PhotometricRecord& rec(int i) { return CompareRecords(i); }

}  // namespace

// Mode 1 asks for the label. The calls pass file 0 and nothing is set up by compared() first, so a
// label has to come out without a loaded file.
TEST_F(CompareTest, EveryItemHasItsLabelWhateverTheFile) {
  for (const auto& [code, label] : Labels) {
    // EXPECT and not ASSERT, with the code in the message: the loop goes on after a wrong label,
    // and one run names every item that differs.
    EXPECT_EQ(gfnGetData(code, 0, 1), label) << code;
  }
  // The label of item 2131 is this variable and no fixed text, which is why the item is not in the
  // Labels table. It is set here so that the expected text is known.
  LCSRatingTitle = "BUG Rating";
  EXPECT_EQ(gfnGetData(2131, 0, 1), "BUG Rating");
  // An error inside gfnGetData ends in a message box, which the fixture records in shown_. An
  // empty list shows that no label came by way of the error path.
  EXPECT_TRUE(shown_.empty());
}

// Joins the fixture with the table's rows. Each ValueCase runs as a test of its own, with a new
// fixture object.
class ItemValues : public CompareTest, public ::testing::WithParamInterface<ValueCase> {};

// Mode 0 asks for the value as the grid's text. No photometric calculation runs here: the fill
// writes the results by hand, so the test covers the choice of field, the N.A. rules and the
// rounding, not the figures themselves.
TEST_P(ItemValues, ShowsTheValueText) {
  // The setup for three files comes before the fill, since the fills write to slots 1 to 3 and,
  // for the floodlight rows, to slots 4 and 5.
  compared(3);
  GetParam().fill();
  // Most cases ask for file 1 or 3, so a 2 found after the call shows that the index was put back.
  // For the cases of file 2 the check cannot tell the difference.
  CurrentFileIndex = 2;
  EXPECT_EQ(gfnGetData(GetParam().code, GetParam().file, 0), GetParam().value);
  EXPECT_EQ(CurrentFileIndex, 2);
  // Needed beside the text check because a failed call also answers with an empty string. The case
  // shape_outside expects exactly that, and only the lack of a message box tells its answer from
  // an error.
  EXPECT_TRUE(shown_.empty());
}

// The cases follow the code ranges: the file's own data from 400, indoor results from 1000,
// roadway from 2000, floodlight from 3000. The lambda at the end names the tests, so one case can
// be run alone with the filter Cases/ItemValues.ShowsTheValueText/ballast_1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemValues,
    ::testing::Values(
        ValueCase{"ballast_1", 400, 1, [] { rec(1).BallastFactor = 1; }, "1.00"},
        ValueCase{"ballast_095", 400, 1, [] { rec(1).BallastFactor = 0.95f; }, "0.95"},
        ValueCase{"cutoff_absolute", 401, 1, [] { rec(1).LumensPerLamp = -1; }, "N.A. (absolute)"},
        ValueCase{"lumens_absolute", 406, 1, [] { rec(1).LumensPerLamp = -1; }, "N.A. (absolute)"},
        ValueCase{"lumens_two_lamps", 406, 2, [] { rec(2).LumensPerLamp = 3200; rec(2).NumLamps = 2; },
                  "3200 (2 lamps)"},
        ValueCase{"lumens_one_lamp", 406, 2, [] { rec(2).LumensPerLamp = 3200; rec(2).NumLamps = 1; }, "3200 (1 lamp)"},
        ValueCase{"lumens_no_lamp", 406, 2, [] { rec(2).LumensPerLamp = 3200; rec(2).NumLamps = 0; }, "3200 (1 lamp)"},
        ValueCase{"max_angle", 408, 3, [] { rec(3).MaxCandelaHorAngle = 0; rec(3).MaxCandelaVertAngle = 67.5f; },
                  "0 H x 67.5 V"},
        ValueCase{"watts", 410, 1, [] { rec(1).InputWatts = 62.5f; }, "62.5"},
        ValueCase{"efficiency_82", 1001, 1,
                  [] { IndoorValues(1).TotalLampLumens = 1000; IndoorValues(1).TotalEfficiency = 0.8234f; }, "82 %"},
        ValueCase{"efficiency_absolute", 1001, 1, [] { IndoorValues(1).TotalLampLumens = -1; }, "N.A."},
        ValueCase{"lamp_lumens_absolute", 1000, 1, [] { IndoorValues(1).TotalLampLumens = -1; }, "N.A. (absolute)"},
        ValueCase{"luminaire_812", 1002, 1, [] { IndoorValues(1).LuminaireLumens = 812.5; }, "812"},
        // A sum of ten-degree zones is the unrounded sum, rounded for the cell: three zones of a
        // small downlight that print 0.00 each (0.004 lm) sum to 0.012, shown 0.01; nine zones
        // that print 0.13 each (0.126 lm) sum to 1.134, shown 1.13, not the 1.17 of their rows.
        ValueCase{"zonal_sum_of_zones_shown_zero", 1003, 1,
                  [] {
                    // Zone z covers the ten degrees that end at 10 * z, so entry 0 is a filler and
                    // entries 1 to 3 are 0-10, 10-20 and 20-30 degrees.
                    IndoorValues(1).TenDegreeZones = {0, 0.004f, 0.004f, 0.004f};
                    // Set apart from the zones because nothing adds them up in this test. Entry 0
                    // belongs to item 1003, the first of the zonal sums.
                    IndoorValues(1).ZoneSums[0] = 0.012;
                  },
                  "0.01"},
        ValueCase{"zonal_upward_sum", 1010, 1,
                  [] {
                    // Zones 10 to 18 are the nine from 90-100 up to 170-180 degrees, the upper
                    // half that item 1010 reports.
                    for (int z = 10; z <= 18; ++z) IndoorValues(1).TenDegreeZones[size_t(z)] = 0.126f;
                    // The sums lie in the order of their items from 1003 on, so item 1010 is entry
                    // 1010 - 1003 = 7. The product is made in double, 1.134, and is rounded only
                    // for the cell.
                    IndoorValues(1).ZoneSums[7] = 9 * 0.126;
                  },
                  "1.13"},
        ValueCase{"criterion_small", 1012, 1, [] { IndoorValues(1).SpacingCriteria[0] = 0.004f; }, "N.A."},
        ValueCase{"criterion", 1014, 1, [] { IndoorValues(1).SpacingCriteria[2] = 1.3f; }, "1.30"},
        ValueCase{"units_meters", 1015, 1, [] { IndoorValues(1).UnitsType = 3; }, "Meters"},
        ValueCase{"width_feet", 1016, 1, [] { IndoorValues(1).UnitsType = 1; IndoorValues(1).Width = -1.5f; }, "1.50 ft"},
        ValueCase{"width_meters", 1016, 1, [] { IndoorValues(1).UnitsType = 2; IndoorValues(1).Width = -1.5f; }, "1.50 M"},
        ValueCase{"shape", 1019, 1, [] { IndoorValues(1).LuminousShape = 5; }, "Circular w/ Sides"},
        ValueCase{"shape_outside", 1019, 1, [] { IndoorValues(1).LuminousShape = 13; }, ""},
        ValueCase{"luminance_cell", 1027, 1, [] { IndoorValues(1).LuminanceTable[2][3] = 1234.5f; }, "1234.5"},
        ValueCase{"ten_degree_zone_9", 1043, 1, [] { IndoorValues(1).TenDegreeZones[9] = 12.344f; }, "12.34"},
        ValueCase{"ler", 1053, 1,
                  [] { rec(1).InputWatts = 40; rec(1).BallastFactor = 1; rec(1).TotalLumens = 3000;
                       // The cell shows the stored rating and does not work it out from the
                       // inputs: 3000 lm at 40 W would give 75, but the text is 61.5 rounded to
                       // 62. The inputs are filled too, as the rating is N.A. in the next case,
                       // which has no watts.
                       IndoorValues(1).Ler = 61.5f; }, "62"},
        ValueCase{"ler_without_watts", 1053, 1, [] { rec(1).BallastFactor = 1; rec(1).TotalLumens = 3000; }, "N.A."},
        ValueCase{"downward_absolute", 2000, 1, [] { rec(1).LumensPerLamp = -1; }, "N.A."},
        // Relative photometry is lumens per lamp above 0, whether or not the LCS zones (and their
        // shares of the lamp lumens) could be worked out.
        ValueCase{"lamp_lumens_relative_without_lcs", 2001, 1,
                  [] { rec(1).LumensPerLamp = 155000; rec(1).NumLamps = 1; RoadValues(1).LampLumens = 155000;
                       RoadValues(1).PctLampAvailable = false; }, "155000"},
        ValueCase{"cutoff_relative_without_lcs", 2068, 1,
                  [] { rec(1).LumensPerLamp = 155000; RoadValues(1).CutoffClass = "Non-Cutoff"; }, "Non-Cutoff"},
        ValueCase{"downward_relative_without_lcs", 2000, 1,
                  [] { rec(1).LumensPerLamp = 155000; RoadValues(1).DownwardEfficiency = 62.83f; }, "63 %"},
        ValueCase{"road_lamp_lumens_absolute", 2001, 1, [] { rec(1).LumensPerLamp = -1; }, "N.A. (absolute)"},
        ValueCase{"street_down", 2062, 1, [] { RoadValues(1).StreetDownLumens = 234.5f; }, "234.50"},
        ValueCase{"street_up", 2063, 1, [] { RoadValues(1).StreetUpLumens = 12.5f; }, "12.5"},
        ValueCase{"max_80_90", 2069, 1,
                  [] { rec(1).LumensPerLamp = 1000; RoadValues(1).PctLampAvailable = true;
                       // The share keeps at most two decimals and drops a closing zero: 1.505
                       // becomes 1.50 and shows as 1.5, while the 0.25 of the next case keeps both
                       // digits.
                       RoadValues(1).MaxCd80To90 = 150; RoadValues(1).MaxCd80To90Pct = 1.505f; },
                  "150 (1.5% Lamp Lms.)"},
        ValueCase{"max_at_90_absolute", 2070, 1,
                  [] { rec(1).LumensPerLamp = -1; RoadValues(1).MaxCdAt90 = 20; RoadValues(1).MaxCdAt90Pct = 0.25f; },
                  "20 (0.25% Lum. Lms.)"},
        ValueCase{"waste_no_uplight", 2071, 1, [] { RoadValues(1).LcsAvailable = false; },
                  "N.A. - No data above 90 vertical"},
        ValueCase{"glare_zone", 2072, 1,
                  [] { rec(1).NumLamps = 2; rec(1).LumensPerLamp = 3000; RoadValues(1).PctLampAvailable = true;
                       // Entry 9 is the 80-90 degree zone. The base is the lumens of all lamps, 2
                       // * 3000 = 6000, so 12 lm is 0.2 %. With one lamp's 3000 as the base it
                       // would be 0.4.
                       IndoorValues(1).TenDegreeZones[9] = 12; },
                  "0.2 %Lamp Luminous Flux"},
        ValueCase{"glare_zone_no_lamps", 2072, 1, [] { rec(1).NumLamps = 0; rec(1).LumensPerLamp = 3000; }, "N.A."},
        ValueCase{"glare_zone_no_luminaire_lumens", 2072, 1, [] { rec(1).LumensPerLamp = -1; }, "N.A."},
        ValueCase{"glare_zone_absolute", 2072, 1,
                  [] { rec(1).LumensPerLamp = -1; RoadValues(1).LuminaireLumens = 4000;
                       // With absolute photometry there are no lamp lumens to divide by, so the
                       // base is the luminaire's 4000 lm: 10 / 4000 is 0.25 %, and the unit text
                       // changes with the base.
                       IndoorValues(1).TenDegreeZones[9] = 10; }, "0.25 %Lum. Luminous Flux"},
        ValueCase{"lcs_below_005", 2100, 1,
                  [] { RoadValues(1).LcsAvailable = true; RoadValues(1).ZoneLumens[0] = 0.04f; }, "< 0.05"},
        ValueCase{"lcs_zero", 2100, 1, [] { RoadValues(1).LcsAvailable = true; }, "0.0"},
        ValueCase{"lcs_005", 2112, 1,
                  [] { RoadValues(1).LcsAvailable = true; RoadValues(1).ZoneLumens[4] = 0.05f; }, "0.1"},
        ValueCase{"lcs_pct_lamp_absolute", 2101, 1,
                  [] { rec(1).LumensPerLamp = -1; RoadValues(1).LcsAvailable = true; }, "N.A."},
        ValueCase{"lcs_pct_luminaire", 2129, 1,
                  [] { RoadValues(1).LcsAvailable = true; RoadValues(1).PctLuminaire[9] = 2.25f; }, "2.3"},
        ValueCase{"lcs_no_uplight", 2130, 1, [] {}, "N.A. - No data above 90 vertical"},
        // The total of the zones' printed lumens with their decimal, as the roadway report prints it.
        ValueCase{"lcs_total", 2130, 1, [] { RoadValues(1).LcsAvailable = true; RoadValues(1).ZoneTotal = 1234.5f; },
                  "1234.5"},
        ValueCase{"lcs_rating", 2131, 1,
                  [] { RoadValues(1).LcsAvailable = true; RoadValues(1).Rating = "B1 U2 G1"; }, "B1 U2 G1"},
        ValueCase{"nema", 3000, 2, [] { FloodValues(5).NemaTypeH = "6"; FloodValues(5).NemaTypeV = "5"; }, "6 H x 5 V"},
        ValueCase{"beam_42", 3009, 1,
                  [] { FloodValues(4).TotalLampLumens = 1000; FloodValues(4).BeamEfficiency = 42.5f; }, "42 %"},
        ValueCase{"beam_44", 3009, 1,
                  [] { FloodValues(4).TotalLampLumens = 1000; FloodValues(4).BeamEfficiency = 43.5f; }, "44 %"},
        ValueCase{"flood_absolute", 3005, 1, [] { FloodValues(4).TotalLampLumens = -1; }, "N.A. (absolute)"},
        ValueCase{"flood_efficiency_absolute", 3013, 1, [] { FloodValues(4).TotalLampLumens = -1; }, "N.A."},
        // The spill is the unrounded luminaire less field lumens: 100.4 - 50.6 = 49.8, shown 50
        // (not the 100 - 51 of the rows as shown).
        ValueCase{"spill_unrounded", 3012, 1,
                  [] { FloodValues(4).LuminaireLumens = 100.4f; FloodValues(4).FieldLumens = 50.6f;
                       FloodValues(4).SpillLumens = 100.4f - 50.6f; }, "50"},
        // File 2's floodlight rows read its working copy at slot 5, not its own record.
        ValueCase{"flood_max_from_copy", 3014, 2, [] { rec(2).MaxCandela = 900; rec(5).MaxCandela = 875.5; }, "875.5"},
        ValueCase{"file_max_from_own_record", 407, 2, [] { rec(2).MaxCandela = 900; rec(5).MaxCandela = 875.5; }, "900"},
        ValueCase{"flood_angle_from_copy", 3015, 2,
                  [] { rec(5).MaxCandelaHorAngle = -12.5f; rec(5).MaxCandelaVertAngle = 3; }, "-12.5 H x 3 V"}),
    [](const auto& info) { return std::string(info.param.name); });

// One keyword search: the file's keyword lines, the item asked for and the text expected, which is
// "missing" when no line matches.
struct KeywordCase {
  const char* name;
  // The order counts, since the search stops at the first line that matches.
  std::vector<std::string> lines;
  int code;
  const char* value;
};
// Serves the same end as the one for ValueCase. The raw bytes here would include the vector's
// addresses, which say nothing about the lines.
void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.name; }


class KeywordValues : public CompareTest, public ::testing::WithParamInterface<KeywordCase> {};

// Runs one search over the keyword lines of file 1, in mode 0.
TEST_P(KeywordValues, FindsTheFirstMatchingLine) {
  compared(1);
  auto& k = rec(1).Keywords;
  // The array has to be sized before it is filled, and to exactly the number of lines. Keywords
  // that were never sized make gfnGetData fail, as the last test of this file shows.
  k.ReDim(int(GetParam().lines.size()));
  // The vector counts from 0 and Keywords from 1, hence the shift by one.
  for (std::size_t i = 0; i < GetParam().lines.size(); ++i) k(int(i) + 1) = GetParam().lines[i];
  EXPECT_EQ(gfnGetData(GetParam().code, 1, 0), GetParam().value);
}

// The cases pin three rules. The tag must match in case and stand near the line's start: after one
// blank it is found, after three it is not. The value is what follows the last closing bracket, so
// "[MANUFAC] Acme [EU] Division" gives "Division". A line without a bracket is given whole, as
// "LM-63-1995" is.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordValues,
    ::testing::Values(
        KeywordCase{"manufac", {"[TEST] T1", "[MANUFAC] Acme Lighting"}, 502, "Acme Lighting"},
        KeywordCase{"last_bracket", {"[MANUFAC] Acme [EU] Division"}, 502, "Division"},
        KeywordCase{"first_line_wins", {"[LAMP] first", "[LAMP] second"}, 503, "first"},
        KeywordCase{"lamp_not_lampcat", {"[LAMPCAT] C-12"}, 503, "missing"},
        KeywordCase{"test_one_blank", {" [TEST] T-77"}, 505, "T-77"},
        KeywordCase{"test_three_blanks", {"   [TEST] T-77"}, 505, "missing"},
        KeywordCase{"test_three_blanks_then_match", {"   [TEST] T-77", "[TEST] T-78"}, 505, "T-78"},
        KeywordCase{"lower_case", {"[manufac] acme"}, 502, "missing"},
        KeywordCase{"format_line_far", {"IESNA:LM-63-2002"}, 501, "missing"},
        KeywordCase{"no_bracket", {"LM-63-1995"}, 501, "LM-63-1995"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 3 gives the item's category, mode 4 its description and mode 2 a text that only a few items
// have. All are asked for file 0, so none of them may need a loaded file.
TEST_F(CompareTest, ModesGiveCategoryDescriptionAndReservedTexts) {
  struct Row {
    int code, mode;
    const char* text;
  };
  // In mode 2, items 2000 and 3000 answer with a text but 3001, 1000 and 407 with none. The modes
  // 5 and 7 stand for unknown ones, which give an empty string.
  for (const Row& r : std::vector<Row>{
           {400, 3, "ies"}, {505, 3, "ies"}, {1011, 3, "indoor"}, {2062, 3, "road"}, {3003, 3, "flood"},
           {400, 4, "A small mostly harmless planet."}, {1002, 4, "A small mostly harmless planet."},
           {2071, 4, "Uplight Waste Light Ratio"}, {2073, 4, "Uplight Waste Light Ratio"},
           {2125, 4, "Uplight Waste Light Ratio"}, {2072, 4, "Glare Zone Flux 80-90"},
           {2001, 4, "A small mostly harmless planet."}, {2000, 2, "69"}, {3000, 2, "NEMA Type"}, {3001, 2, ""},
           {1000, 2, ""}, {407, 2, ""}, {407, 7, ""}, {2000, 5, ""}}) {
    // The rows have no test names of their own, so the message carries the code and the mode.
    EXPECT_EQ(gfnGetData(r.code, 0, r.mode), r.text) << r.code << " mode " << r.mode;
  }
}

// A skip answer is the marker followed by the code at which the next run of items starts, so a
// walk that counts up by one can jump there. It stands at 0 and right after some runs, such as 412
// after 411. If an item is added at 412, the skip has to move behind it.
TEST_F(CompareTest, SkipAndMissingCodesAnswerTheSameInEveryMode) {
  compared(1);
  // Held as a std::string so that adding "400" below joins two texts.
  const std::string marker = SkipMarker;
  struct Row {
    int code;
    std::string text;
  };
  // Not every gap is a skip: 412 leads on to 501, but 450 in the same gap is "Missing: 450". The
  // codes after the last items, 1065, 2132 and 3016, are missing too, as are negative ones.
  for (const Row& r : std::vector<Row>{{0, marker + "400"}, {412, marker + "501"}, {510, marker + "1000"},
                                       {2004, marker + "2050"}, {403, "Missing: 403"}, {404, "Missing: 404"},
                                       {409, "Missing: 409"}, {1065, "Missing: 1065"}, {2500, "Missing: 2500"},
                                       {2131 + 1, "Missing: 2132"}, {3016, "Missing: 3016"}, {4000, "Missing: 4000"},
                                       {-3, "Missing: -3"}, {450, "Missing: 450"}}) {
    // A caller can look for the marker or the missing text in whichever of the modes 0 to 4 it
    // asks, without a separate call first.
    for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(gfnGetData(r.code, 1, mode), r.text) << r.code << " " << mode;
  }
  // No label the template editor lists begins with the marker.
  for (const auto& [code, label] : Labels) EXPECT_NE(std::string(label).rfind(marker, 0), 0u) << code;
}

// File 7 is one past slot 6, the last that three files and their floodlight copies need. The error
// does not leave gfnGetData: it becomes a message box and an empty string.
TEST_F(CompareTest, AFileBeyondTheArraysEndsInTheBombBox) {
  compared(1);
  // Starts at 1 so that the 7 expected below can only come from the failed call.
  CurrentFileIndex = 1;
  EXPECT_EQ(gfnGetData(1002, 7, 0), "");
  // ASSERT, because the next line reads shown_[0], which must not happen on an empty list.
  ASSERT_EQ(shown_.size(), 1u);
  // The prompt is built from the function's name, the error number and the error's text, so a
  // rename of gfnGetData or a change to either of the others shows up here.
  EXPECT_EQ(shown_[0].prompt, "Bomb gfnGetData: 9 Subscript out of range");
  // Unlike a call that succeeds, a failed one leaves the index at the file it was asked for. Code
  // that goes on after an error must set CurrentFileIndex itself.
  EXPECT_EQ(CurrentFileIndex, 7);
  // Keyword lines that were never sized fail the same way.
  CompareRecords(1).Keywords = {};
  // File 1 is a valid slot here, so the failure comes from the unsized keyword array alone. It
  // differs from a sized array without a match, which answers "missing" and shows no box.
  EXPECT_EQ(gfnGetData(502, 1, 0), "");
  // The list still holds the first box, so 2 means that the second call added exactly one.
  EXPECT_EQ(shown_.size(), 2u);
}
