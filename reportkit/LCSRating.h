#pragma once
// The luminaire classification system (LCS) rating of IES TM-15-11 with its Addendum A (backlight,
// uplight and glare, "BUG"): the rating table read from LCSRating.txt in the program folder and the
// rating of a luminaire's ten LCS zone lumens against it. Display-free (library
// veldra_reportkit_core); the roadway, comparison and library tools use it, each choosing the
// threshold table (the ordinary one or the one for Type V distributions) by its own rule.
//
// LCSRating.txt is read as the old program's "Line Input" and "Input" statements read it: a whole
// line, or an input field (leading blanks skipped; ended by a comma or the line end, which is
// consumed with it; a field in double quotes may hold commas). The order:
//   Header (line), Title (line), Separator (field), category count C (field), then per category:
//   Name (line), N and the N level labels, M and the M zone names, M x N thresholds (zone by zone,
//   one zone's levels in a row), M x N Type V thresholds in the same order.
// Thresholds are lumens: a zone's level n holds lumens up to and including Thresholds[m][n].
//
// A file with any fault (missing, cut short, a field that is no number, more than 16 categories or
// levels, more than 10 zones, no levels or zones, a zone name not among the ten) is refused whole:
// the table keeps the title "N.A." and no categories, so that no rating is made from half a file.
#include <array>
#include <string>

#include "runtime/Array.h"

namespace LCSRating {

// The ten zones in the order the calculation gives their lumens (gLCSZoneLumens 1..10).
inline constexpr int ZoneCount = 10;
inline constexpr std::array<const char*, ZoneCount> ZoneNames = {"FL", "FM", "FH", "FVH", "BL",
                                                                 "BM", "BH", "BVH", "UL", "UH"};
// Zone lumens indexed 0..9 in ZoneNames' order.
using ZoneLumens = std::array<float, ZoneCount>;

inline constexpr int MaxCategories = 16;
inline constexpr int MaxLevels = 16;
inline constexpr int MaxZones = ZoneCount;

// One rating category (Backlight, Uplight, Glare).
struct LCSRatingCategory {
  std::string Rating;                   // the level label the last rating gave
  std::string Name;                     // the category's name
  int LevelCount = 0;                   // N
  rt::Array1<std::string> Levels;       // 1..N, level 1 first
  int ZoneCount = 0;                    // M
  rt::Array1<std::string> ZoneNames;    // 1..M, among ZoneNames above
  rt::Array2<float> Thresholds;         // [1..M][1..N], lumens
  rt::Array2<float> ThresholdsTypeV;    // the same for Type V distributions

  // The one accessor of the thresholds: zone m (1..M), level n (1..N).
  float Threshold(int zone, int level, bool typeV) const {
    return typeV ? ThresholdsTypeV(zone, level) : Thresholds(zone, level);
  }
};

struct LCSRatingTable {
  std::string Header;                          // line 1, not used
  std::string Title;                           // line 2; "N.A." after a failed read, empty until read
  std::string Separator;                       // between the categories' labels
  rt::Array1<LCSRatingCategory> Categories;    // 1..C
  std::string RatingText;                      // the last rating
};

// The text of the read-failure warning for an error description.
std::string gfnReadFailureMessage(const std::string& description);

// Reads the table from the file's bytes. False with the error's description when the file has a
// fault; the table then holds the title "N.A." and no categories.
bool gfnParseLCSRating(const std::string& bytes, LCSRatingTable& table, std::string& error);

// Reads the file at path into the table; any fault shows the warning (exclamation, the program's
// title) through rt::MsgBox.
void gsbReadLCSRating(LCSRatingTable& table, const std::string& path);

// The table file of the program folder (its name compared without letter case).
std::string gfnLCSRatingPath();

// True for the lateral classes whose rating takes the Type V table: exactly "Type V" or "Type VS".
bool gfnUsesTypeVTable(const std::string& lateralClass);

// Rates the zone lumens: each category's level is the worst over its zones (the first level whose
// threshold the lumens do not exceed; above all of them, the last level). Fills each category's
// Rating and the table's RatingText (labels joined by Separator); no categories give "".
void gsbCalcLCSRating(LCSRatingTable& table, const ZoneLumens& lumens, bool typeV);

}  // namespace LCSRating
