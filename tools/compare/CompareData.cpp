// Compare: the report item values. gfnGetData routes a code to the file data and keyword codes
// answered here or to the interior, roadway and floodlight routines, each of which gives the
// item's label, category, description and value text.
#include <array>
#include <cmath>
#include <functional>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "reportkit/ReportNumbers.h"
#include "reportkit/RoadwayFigures.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"

namespace Compare {

namespace {

// Stands as the mode 4 description wherever an item has no text of its own: the file, keyword,
// interior and floodlight items, and the roadway codes that roadDescription does not name.
constexpr const char* Planet = "A small mostly harmless planet.";
// Shown in place of figures that need rated lamp lumens, when the photometry is absolute and there
// are none.
constexpr const char* Absolute = "N.A. (absolute)";
constexpr const char* NA = "N.A.";
// Shown by the LCS rows, the waste light ratio and the rating when the roadway figures have
// LcsAvailable false.
constexpr const char* NoUplight = "N.A. - No data above 90 vertical";

// The answer for a code without an item. It is given whatever the mode, so a caller asking for a
// label gets this text too.
std::string missing(int code) { return "Missing: " + std::to_string(code); }
// Marks the end of a run of codes and names the code where the next run starts; 412, for instance,
// answers with the marker followed by 501.
std::string skip(int next) { return SkipMarker + std::to_string(next); }

// Number texts of the report.
// The display conversion: the general form with a 0 before a leading point ("0.25", "-0.5").
std::string withZero(std::string text) {
  // rfind with position 0 can match at the start of the text alone, so a point further in, as in
  // "12.5", is left as it is.
  if (text.rfind('.', 0) == 0) return "0" + text;
  // The minus is dropped and written again before the zero: "-.5" gives "-0" + ".5", that is
  // "-0.5".
  if (text.rfind("-.", 0) == 0) return "-0" + text.substr(1);
  return text;
}
std::string general(float v) { return withZero(rt::CStr(v)); }
// The report's figures come from singles (the record's, the calculation's) and show their digits.
std::string general(double v) { return withZero(rt::CStrSingle(v)); }
std::string general(int v) { return rt::CStr(v); }
// Trim takes off the blank that Str keeps for the sign of a positive number. The text does not go
// through withZero, unlike that of general.
std::string point(float v) { return rt::Trim(rt::Str(v)); }
std::string point(int v) { return rt::Trim(rt::Str(v)); }
std::string D(double v, int decimals) { return ReportSupport::gfnFormatDecimals(v, decimals); }
// Rounds first and then writes the general form, whereas D leaves both the rounding and the layout
// to the decimals formatter.
std::string R(double v, int decimals) { return general(rt::Round(v, decimals)); }
// Rounds with the ToolFrame routine and not with rt::Round; the efficacy rating is the item that
// uses it.
std::string Q0(double v) { return general(ToolFrame::gfnRound(v, 0)); }
std::string angles(float h, float v) { return general(h) + " H x " + general(v) + " V"; }

// One item: its label and how its value is had.
struct Item {
  std::string label;
  // Held as a function so that nothing is read or worked out until mode 0 asks for the value.
  // Labels and descriptions can thus be had without touching the records, and an error in a value
  // arises when it is called.
  std::function<std::string()> value;
};

// The answer of an item by the mode, with the category's word and description.
std::string answer(const Item& item, int mode, const char* category, const std::string& description,
                   const std::string& mode2 = {}) {
  // Mode 0 is the value, 1 the label, 2 the extra text that codes 2000 and 3000 supply, 3 the
  // category and 4 the description. Any other mode gives an empty text.
  switch (mode) {
    case 0: return item.value();
    case 1: return item.label;
    case 2: return mode2;
    case 3: return category;
    case 4: return description;
    default: return {};
  }
}

const PhotometricRecord& record(int index) { return CompareRecords(index); }

// ---- file data and keywords -----------------------------------------------------------------

bool fileItem(int code, int f, Item& item) {
  // Fills item and returns true, or returns false with item untouched. Codes 403, 404 and 409 have
  // no case here, so gfnGetData answers them as missing.
  switch (code) {
    // The file index is captured by value, here and in the items below, because the function is
    // called after this routine has returned.
    case 400: item = {"Ballast Factor", [f] { return D(record(f).BallastFactor, 2); }}; return true;
    case 401:
      // Lumens per lamp of exactly -1 mark absolute photometry. The value is a set mark and not a
      // calculated figure, so comparing floats for equality is sound here.
      item = {"Cutoff", [f] { return record(f).LumensPerLamp == -1.0f ? std::string(Absolute) : record(f).Cutoff; }};
      return true;
    case 402: item = {"Date", [f] { return record(f).IssueDate; }}; return true;
    case 405: item = {"Lamp Geometry", [f] { return general(record(f).LampGeometry); }}; return true;
    case 406:
      item = {"Lumens Per Lamp", [f] {
                const PhotometricRecord& r = record(f);
                if (r.LumensPerLamp == -1.0f) return std::string(Absolute);
                // The figure stays the lumens of one lamp and is not multiplied by the count: 1800
                // lumens with 2 lamps reads "1800 (2 lamps)".
                if (r.NumLamps > 1) return point(r.LumensPerLamp) + " (" + point(r.NumLamps) + " lamps)";
                return point(r.LumensPerLamp) + " (1 lamp)";
              }};
      return true;
    case 407: item = {"Maximum Candela", [f] { return general(record(f).MaxCandela); }}; return true;
    case 408:
      item = {"Maximum Candela Angle",
              [f] { return angles(record(f).MaxCandelaHorAngle, record(f).MaxCandelaVertAngle); }};
      return true;
    case 410: item = {"Total Luminaire Watts", [f] { return general(record(f).InputWatts); }}; return true;
    case 411: item = {"Number Of Lamps", [f] { return general(record(f).NumLamps); }}; return true;
    default: return false;
  }
}

// The label is what the report shows; the keyword is what gfnKeywordValue looks for in the file's
// keyword lines.
struct KeywordCode {
  const char* label;
  const char* keyword;
};
// The position is the code less 501, so the first row answers 501 and the last 509. A row put in
// between would move the codes of all rows after it, and the range test in gfnGetData must match
// the length.
constexpr std::array<KeywordCode, 9> KeywordCodes = {{
    {"Reported Format Version", "LM-63"},
    {"[MANUFAC] keyword", "[MANUFAC]"},
    {"[LAMP] keyword", "[LAMP]"},
    {"[LAMPCAT] Lamp Catalog #", "[LAMPCAT]"},
    {"[TEST] keyword", "[TEST]"},
    {"[TESTLAB] keyword", "[TESTLAB]"},
    {"[LUMINAIRE] keyword", "[LUMINAIRE]"},
    {"[LUMCAT] keyword", "[LUMCAT]"},
    {"[ISSUEDATE] keyword", "[ISSUEDATE]"},
}};

// ---- interior ---------------------------------------------------------------------------------

const IndoorValue& indoor(int f) { return IndoorValues(f); }

// Indexed by the LuminousShape number, 0 to 12; the bounds test of code 1019 has to follow any
// change of length.
constexpr std::array<const char*, 13> ShapeNames = {
    "Unknown", "Point", "Rectangular", "Rectangular w/Sides", "Circular", "Circular w/ Sides", "Sphere",
    "Vertical Circle", "Hor. Cylinder Along Length", "Vertical Rectangle", "Hor. Cylinder Along Width",
    "Ellipse", "Ellipsoidal"};
// In the order of codes 1003 to 1010, which is also the order in which ZoneSums is read.
constexpr std::array<const char*, 8> ZoneSumNames = {"0-30", "0-40", "0-60", "0-90",
                                                     "90-120", "90-130", "90-150", "90-180"};
// Not sorted by angle: the order is that of codes 1054 to 1064 and of the ZoneLumens entries, so
// sorting the names would put them against the wrong figures.
constexpr std::array<const char*, 11> ZoneLumenNames = {"90-110", "0-20", "0-80", "10-90", "20-40", "20-50",
                                                        "40-70", "60-80", "70-80", "80-90", "110-180"};

// The test for zero is made on the formatted text, so a value that would print as zero, such as
// 0.004 at two decimals, also shows "N.A.".
std::string criterion(float value) {
  const std::string text = D(value, 2);
  return rt::Val(text) == 0 ? std::string(NA) : text;
}

// The member pointer lets width, length and height share one routine. The sign is dropped because
// IES files use negative dimensions to mark rounded shapes: a width of -1.5 in feet is shown as
// 1.5 ft. Units other than feet are labelled as metres.
std::string dimension(int f, float IndoorValue::*field) {
  const IndoorValue& v = indoor(f);
  return D(std::fabs(v.*field), 2) + (v.UnitsType == Photometric::Feet ? " ft" : " M");
}

// The runs of codes are worked out by arithmetic first and the single codes follow in the switch;
// the runs and the cases do not overlap. False leaves item unfilled.
bool indoorItem(int code, int f, Item& item) {
  if (code >= 1003 && code <= 1010) {
    const int n = code - 1003;
    // The sum of the unrounded ten-degree zones, rounded only for the cell.
    item = {std::string("Zonal Lumens ") + ZoneSumNames[n], [f, n] { return R(indoor(f).ZoneSums[size_t(n)], 2); }};
    return true;
  }
  if (code >= 1020 && code <= 1034) {
    // Five vertical angles for each of three horizontal ones, both counted from 1. Code 1027 gives
    // c = 7 / 5 + 1 = 2 and r = 7 % 5 + 1 = 3, which is labelled "65v, 45h".
    const int c = (code - 1020) / 5 + 1, r = (code - 1020) % 5 + 1;
    // Entry 0 of both lists is a filler, so that they take the same 1-based indexes as
    // LuminanceTable.
    static constexpr std::array<int, 6> vert = {0, 45, 55, 65, 75, 85};
    static constexpr std::array<int, 4> hor = {0, 0, 45, 90};
    item = {"Luminance Data " + std::to_string(vert[r]) + "v, " + std::to_string(hor[c]) + "h:",
            [f, c, r] {
              // The table holds a special mark where there is no luminance; it must be tested
              // before the number is turned into text.
              const float l = indoor(f).LuminanceTable[c][r];
              return l == photocalc::kNoLuminance ? std::string(NA) : general(l);
            }};
    return true;
  }
  if (code >= 1035 && code <= 1052) {
    // TenDegreeZones is read from 1: code 1035 is entry 1, labelled 0-10, and code 1052 is entry
    // 18, labelled 170-180.
    const int n = code - 1034;
    item = {"Zonal Lumens: " + std::to_string((code - 1035) * 10) + "-" + std::to_string((code - 1034) * 10),
            [f, n] { return R(indoor(f).TenDegreeZones[n], 2); }};
    return true;
  }
  // Code 1053, between this run and the last one, is the efficacy rating and is handled in the
  // switch.
  if (code >= 1054 && code <= 1064) {
    const int n = code - 1054;
    item = {std::string("Zonal Lumens ") + ZoneLumenNames[n], [f, n] { return R(indoor(f).ZoneLumens[n], 2); }};
    return true;
  }
  switch (code) {
    case 1000:
      item = {"Total Lamp Lumens", [f] {
                const double l = indoor(f).TotalLampLumens;
                return l > 0 ? general(l) : std::string(Absolute);
              }};
      return true;
    case 1001:
      item = {"Total Luminaire Efficiency", [f] {
                // Written as a negated comparison so that a lamp lumen figure that is not a number
                // gives "N.A." as well.
                if (!(indoor(f).TotalLampLumens > 0)) return std::string(NA);
                // The interior efficiency is a fraction, 0.8 for "80 %"; the roadway and
                // floodlight efficiencies are printed without this factor.
                const float percent = indoor(f).TotalEfficiency * 100.0f;
                return R(percent, 0) + " %";
              }};
      return true;
    case 1002: item = {"Luminaire Lumens", [f] { return R(indoor(f).LuminaireLumens, 0); }}; return true;
    case 1011: item = {"CIE Type", [f] { return indoor(f).CieType; }}; return true;
    case 1012:
    case 1013:
    case 1014: {
      static constexpr std::array<const char*, 3> names = {"Spacing Criterion (0-180)", "Spacing Criterion (90-270)",
                                                           "Spacing Criterion (Diagonal)"};
      // The three codes share one case; n picks both the name and the SpacingCriteria entry, 0 to
      // 2.
      const int n = code - 1012;
      item = {names[n], [f, n] { return criterion(indoor(f).SpacingCriteria[n]); }};
      return true;
    }
    case 1015:
      item = {"Luminaire Units", [f] { return std::string(indoor(f).UnitsType == Photometric::Feet ? "Feet" : "Meters"); }};
      return true;
    case 1016: item = {"Luminous Width (90-270)", [f] { return dimension(f, &IndoorValue::Width); }}; return true;
    case 1017: item = {"Luminous Length (0-180)", [f] { return dimension(f, &IndoorValue::Length); }}; return true;
    case 1018: item = {"Luminous Height", [f] { return dimension(f, &IndoorValue::Height); }}; return true;
    case 1019:
      item = {"Luminous Shape", [f] {
                // The number is checked before it indexes ShapeNames; a shape outside 0 to 12
                // gives an empty text.
                const int s = indoor(f).LuminousShape;
                return s >= 0 && s <= 12 ? std::string(ShapeNames[s]) : std::string();
              }};
      return true;
    case 1053:
      item = {"Luminaire Efficacy Rating (LER)", [f] {
                const PhotometricRecord& r = record(f);
                // The rating is shown only when watts, ballast factor and total lumens are all
                // above 0.
                if (r.InputWatts > 0 && r.BallastFactor > 0 && r.TotalLumens > 0) return Q0(indoor(f).Ler);
                return std::string(NA);
              }};
      return true;
    default: return false;
  }
}

// ---- roadway ----------------------------------------------------------------------------------

const Roadway::Figures& road(int f) { return RoadValues(f); }
// Relative photometry: the record's lumens per lamp are above 0; absolute photometry (-1) is not.
// (Whether the LCS zones could be worked out has nothing to do with it.)
bool relative(int f) { return record(f).LumensPerLamp > 0; }

// The order is shared with ZoneLumens and PctLuminaire: four front zones, four back zones, two
// uplight zones. roadItem finds the name and the figure by the same index.
constexpr std::array<const char*, 10> LcsZoneNames = {
    "Front-Low (0-30)", "Front-Medium (30-60)", "Front-High (60-80)", "Front-Very High (80-90)",
    "Back-Low (0-30)",  "Back-Medium (30-60)",  "Back-High (60-80)",  "Back-Very High (80-90)",
    "Uplight-Low (90-100)", "Uplight-High (100-180)"};

// percent is already a percentage and is only rounded here. The photometry decides the wording:
// 1200 candela at 15.5 reads "1200 (15.5% Lamp Lms.)" for relative and "% Lum. Lms.)" for absolute
// files.
std::string candelaPercent(int f, double candela, float percent) {
  return general(candela) + " (" + R(percent, 2) + (relative(f) ? "% Lamp Lms.)" : "% Lum. Lms.)");
}

std::string lcsValue(int f, int k, int kind) {
  const Roadway::Figures& v = road(f);
  // Asked before any zone is read, so all three kinds of row give the same notice when the zones
  // are not available.
  if (!v.LcsAvailable) return NoUplight;
  if (kind == 0) return Roadway::gfnZoneLumensText(v.ZoneLumens[size_t(k)]);
  if (kind == 1) return Roadway::gfnPctLampText(v, k);
  return Roadway::gfnLcsText(v.PctLuminaire[size_t(k)]);
}

// Works as indoorItem does: the LCS run by arithmetic, then the single codes, and false for a code
// without an item.
bool roadItem(int code, int f, Item& item) {
  if (code >= 2100 && code <= 2129) {
    // Three rows for each of the ten zones. Code 2105 gives k = 5 / 3 = 1 and kind = 5 % 3 = 2,
    // the %Luminaire row of Front-Medium.
    const int k = (code - 2100) / 3, kind = (code - 2100) % 3;
    static constexpr std::array<const char*, 3> kinds = {" Lumens", " %Lamp", " %Luminaire"};
    item = {std::string("LCS: ") + LcsZoneNames[k] + kinds[kind], [f, k, kind] { return lcsValue(f, k, kind); }};
    return true;
  }
  switch (code) {
    case 2000:
      item = {"Downward Total Efficiency",
              [f] { return relative(f) ? D(road(f).DownwardEfficiency, 0) + " %" : std::string(NA); }};
      return true;
    case 2001:
      item = {"Total Lamp Lumens",
              [f] { return relative(f) ? general(road(f).LampLumens) : std::string(Absolute); }};
      return true;
    case 2002:
      item = {"Total Luminaire Efficiency",
              [f] { return relative(f) ? D(road(f).LuminaireEfficiency, 0) + " %" : std::string(NA); }};
      return true;
    case 2003: item = {"Luminaire Lumens", [f] { return D(road(f).LuminaireLumens, 0); }}; return true;
    case 2050: item = {"Max. Candela (<90 Vert.)", [f] { return general(record(f).MaxCandelaBelow90); }}; return true;
    case 2051:
      item = {"Max. Candela Angle (<90 Vert.)", [f] {
                return angles(record(f).MaxCandelaBelow90HorAngle, record(f).MaxCandelaBelow90VertAngle);
              }};
      return true;
    // The downward totals have a fixed two decimals, so 0.5 prints as "0.50"; the upward totals of
    // 2063 and 2065 use the general form.
    case 2062:
      item = {"Total Downward Lumens Street Side", [f] { return rt::Format(road(f).StreetDownLumens, "#0.00"); }};
      return true;
    case 2063: item = {"Total Upward Lumens Street Side", [f] { return general(road(f).StreetUpLumens); }}; return true;
    case 2064:
      item = {"Total Downward Lumens House Side", [f] { return rt::Format(road(f).HouseDownLumens, "#0.00"); }};
      return true;
    case 2065: item = {"Total Upward Lumens House Side", [f] { return general(road(f).HouseUpLumens); }}; return true;
    case 2066: item = {"IES Classification", [f] { return road(f).LateralClass; }}; return true;
    case 2067: item = {"Longitudinal Classification", [f] { return road(f).LongitudinalClass; }}; return true;
    case 2068:
      item = {"Cutoff Classification (deprecated)",
              [f] { return relative(f) ? road(f).CutoffClass : std::string(Absolute); }};
      return true;
    case 2069:
      item = {"Max. Candela 80 to < 90 Vert.",
              [f] { return candelaPercent(f, road(f).MaxCd80To90, road(f).MaxCd80To90Pct); }};
      return true;
    case 2070:
      item = {"Max. Candela At 90 Degrees Vert.",
              [f] { return candelaPercent(f, road(f).MaxCdAt90, road(f).MaxCdAt90Pct); }};
      return true;
    case 2071:
      item = {"Upward Waste Light Ratio",
              [f] { return road(f).LcsAvailable ? D(road(f).UpwardWasteRatio, 2) : std::string(NoUplight); }};
      return true;
    case 2072:
      item = {"Avg. Glare Zone Flux 80-90", [f] {
                // Entry 9 is the 80-90 zone, as the entries count from 1. It comes from the
                // interior values, while the rest of this item uses the record and the roadway
                // figures.
                const float zone = IndoorValues(f).TenDegreeZones[9];
                const bool rel = relative(f);
                // Relative files are measured against the rated lumens of all lamps, absolute ones
                // against the luminaire's own lumens. With 300 lumens in the zone and 2 lamps of
                // 1500, the share is 300 / 3000, shown as 10 percent.
                const float divisor = rel ? static_cast<float>(record(f).NumLamps) * record(f).LumensPerLamp
                                          : road(f).LuminaireLumens;
                // A divisor that is not above 0 has no share to show (rather than a failure at
                // every fill of the grid).
                if (!(divisor > 0)) return std::string(NA);
                const float share = zone / divisor;
                return R(share * 100.0f, 2) + (rel ? " %Lamp Luminous Flux" : " %Lum. Luminous Flux");
              }};
      return true;
    case 2073:
      item = {"Avg. Glare Zone Max. Luminous Intensity 80-90", [f] {
                // The same percentage that code 2069 prints in brackets after its candela.
                return R(road(f).MaxCd80To90Pct, 2) + (relative(f) ? " %Lamp Luminous Flux" : " %Lum. Luminous Flux");
              }};
      return true;
    case 2130:
      // The sum of the zones as their rows print them, with their one decimal, as the roadway
      // report prints it (a whole number would not be the sum of the printed rows).
      item = {"LCS: Total Lumens", [f] {
                return road(f).LcsAvailable ? Roadway::gfnLcsTotalText(road(f).ZoneTotal) : std::string(NoUplight);
              }};
      return true;
    case 2131:
      item = {LCSRatingTitle, [f] { return road(f).LcsAvailable ? road(f).Rating : std::string(NoUplight); }};
      return true;
    default: return false;
  }
}

// The LCS rows, their total and the rating share one description with codes 2071 and 2073.
std::string roadDescription(int code) {
  if (code == 2071 || code == 2073 || (code >= 2100 && code <= 2131)) return "Uplight Waste Light Ratio";
  if (code == 2072) return "Glare Zone Flux 80-90";
  return Planet;
}

// ---- floodlight -------------------------------------------------------------------------------

const FloodValue& flood(int c) { return FloodValues(c); }

// Keeps the lamp lumens test in one place for the four efficiencies; without lamp lumens there is
// nothing to relate them to. The fields are taken as percentages already.
std::string efficiency(int c, float FloodValue::*field) {
  return flood(c).TotalLampLumens > 0 ? R(flood(c).*field, 0) + " %" : std::string(NA);
}

// c is the copy index, not the file number; gfnGetData passes the file index plus 3. It indexes
// both FloodValues and the records.
bool floodItem(int code, int c, Item& item) {
  switch (code) {
    case 3000:
      item = {"NEMA Type", [c] { return flood(c).NemaTypeH + " H x " + flood(c).NemaTypeV + " V"; }};
      return true;
    case 3001: item = {"Horizontal Beam Angle (50%)", [c] { return general(flood(c).HorBeamAngle); }}; return true;
    case 3002: item = {"Vertical Beam Angle (50%)", [c] { return general(flood(c).VertBeamAngle); }}; return true;
    case 3003: item = {"Horizontal Field Angle (10%)", [c] { return general(flood(c).HorFieldAngle); }}; return true;
    case 3004: item = {"Vertical Field Angle (10%)", [c] { return general(flood(c).VertFieldAngle); }}; return true;
    case 3005:
      item = {"Total Lamp Lumens", [c] {
                return flood(c).TotalLampLumens > 0 ? general(flood(c).TotalLampLumens) : std::string(Absolute);
              }};
      return true;
    case 3006: item = {"Luminaire Lumens", [c] { return R(flood(c).LuminaireLumens, 0); }}; return true;
    case 3007: item = {"Total Efficiency", [c] { return efficiency(c, &FloodValue::TotalEfficiency); }}; return true;
    case 3008: item = {"Beam Lumens", [c] { return R(flood(c).BeamLumens, 0); }}; return true;
    case 3009: item = {"Beam Efficiency", [c] { return efficiency(c, &FloodValue::BeamEfficiency); }}; return true;
    case 3010: item = {"Field Lumens", [c] { return R(flood(c).FieldLumens, 0); }}; return true;
    case 3011: item = {"Field Efficiency", [c] { return efficiency(c, &FloodValue::FieldEfficiency); }}; return true;
    case 3012:
      item = {"Spill Lumens", [c] { return R(flood(c).SpillLumens, 0); }};
      return true;
    case 3013: item = {"Spill Efficiency", [c] { return efficiency(c, &FloodValue::SpillEfficiency); }}; return true;
    // The candela and its angle are read from the record at the copy index, so they belong to the
    // same slot as the flood figures above.
    case 3014: item = {"Maximum Candela", [c] { return general(record(c).MaxCandela); }}; return true;
    case 3015:
      item = {"Maximum Candela Angle",
              [c] { return angles(record(c).MaxCandelaHorAngle, record(c).MaxCandelaVertAngle); }};
      return true;
    default: return false;
  }
}

}  // namespace

// These two give code outside this file the same number texts as the report cells, with the zero
// before a leading point.
std::string gfnGeneralText(float value) { return general(value); }
std::string gfnGeneralText(double value) { return general(value); }

// keyword is upper-cased in place, so the caller's string is changed. The file's lines are
// searched as they stand, and the first match is the answer.
std::string gfnKeywordValue(int fileIndex, std::string& keyword) {
  keyword = rt::UCase(keyword);
  const PhotometricRecord& r = record(fileIndex);
  for (int i = 1; i <= r.Keywords.UBound(); ++i) {
    const std::string& line = r.Keywords(i);
    const std::size_t at = line.find(keyword);
    // The keyword has to begin within the first three characters; a mention further along in
    // another keyword's text does not count.
    if (at == std::string::npos || at > 2) continue;
    const std::size_t bracket = line.rfind(']');
    // What follows the last bracket is returned with its leading blank: "[TEST] 1234" gives "
    // 1234". gfnGetData trims it. A line without a bracket is returned whole.
    return bracket == std::string::npos ? line : line.substr(bracket + 1);
  }
  return "missing";
}

std::string gfnGetIndoorData(int code, int mode, int fileIndex) {
  Item item;
  if (!indoorItem(code, fileIndex, item)) return missing(code);
  return answer(item, mode, "indoor", Planet);
}

std::string gfnGetRoadData(int code, int mode, int fileIndex) {
  // The first roadway codes end at 2003 and the next begin at 2050; the answer is the same in
  // every mode.
  if (code == 2004) return skip(2050);
  Item item;
  if (!roadItem(code, fileIndex, item)) return missing(code);
  // Code 2000 is the one roadway item with a mode 2 text; the others give an empty one.
  return answer(item, mode, "road", roadDescription(code), code == 2000 ? "69" : "");
}

std::string gfnGetFloodData(int code, int mode, int copyIndex) {
  Item item;
  if (!floodItem(code, copyIndex, item)) return missing(code);
  // In mode 2 the first floodlight item repeats its label, and the others give nothing.
  return answer(item, mode, "flood", Planet, code == 3000 ? item.label : "");
}

// Note the order of the arguments: the file index comes before the mode here, and after it in the
// three routines this one calls.
std::string gfnGetData(int code, int fileIndex, int mode) {
  const int kept = CurrentFileIndex;
  // The shared index is set to the file asked for while its item is worked out.
  CurrentFileIndex = fileIndex;
  std::string text;
  try {
    Item item;
    // Codes 0, 412 and 510 are not items but lead from one run to the next: to 400, then 501, then
    // 1000.
    if (code == 0) {
      text = skip(400);
    } else if (code == 412) {
      text = skip(501);
    } else if (code == 510) {
      text = skip(1000);
    } else if (code >= 400 && code <= 411) {
      // The condition runs first and fills item, which answer then reads.
      text = fileItem(code, fileIndex, item) ? answer(item, mode, "ies", Planet) : missing(code);
    } else if (code >= 501 && code <= 509) {
      const KeywordCode& k = KeywordCodes[code - 501];
      // k refers to a row of the constant table, which outlives the function, so capturing it by
      // reference is enough.
      item = {k.label, [fileIndex, &k] {
                // A copy of the keyword is needed because gfnKeywordValue writes to its argument.
                std::string keyword = k.keyword;
                return gfnKeywordValue(fileIndex, keyword);
              }};
      text = answer(item, mode, "ies", Planet);
    } else if (code >= 1000 && code <= 1999) {
      text = gfnGetIndoorData(code, mode, fileIndex);
    } else if (code >= 2000 && code <= 2999) {
      text = gfnGetRoadData(code, mode, fileIndex);
    } else if (code >= 3000 && code <= 3999) {
      // Files 1 to 3 find their floodlight copies in slots 4 to 6.
      text = gfnGetFloodData(code, mode, fileIndex + 3);
    } else {
      text = missing(code);
    }
  } catch (const std::exception& e) {
    // text is still empty at this point if an item's value failed, so after the message the cell
    // is blank.
    rt::MsgBox("Bomb gfnGetData: " + std::to_string(rt::errorNumberOf(e)) + " " + rt::errorTextOf(e), rt::vbOKOnly);
    return text;
  }
  CurrentFileIndex = kept;
  return rt::Trim(text);
}

}  // namespace Compare
