#pragma once
// The roadway figures of one luminaire, worked out once for every program that shows or stores
// them (the roadway and comparison tools, the library builder, photodump): the IES roadway
// classes, the maxima near the horizontal, the street- and house-side coefficients of utilisation
// and flux split, the efficiencies and upward waste light ratio, the ten LCS zone lumens with
// their shares, total and BUG rating, and the luminaire efficacy rating; and the one number rule
// of the LCS texts, so that a zone prints the same digits in every program. Display-free.
//
// A figure that cannot be formed because a divisor is 0 (no lamp lumens, no luminaire lumens, no
// watts) stays 0 with its flag false; a web that ends at exactly 90 degrees with light there gives
// no LCS figures and no rating (nothing was measured above the horizontal).
#include <functional>
#include <string>

#include "photocalc/PhotometricCalculator.h"
#include "readers/PhotometricRecord.h"
#include "reportkit/LCSRating.h"
#include "runtime/Array.h"

namespace Roadway {

inline constexpr int RatioCount = 20;  // street width / mounting height 0.25, 0.50 .. 5.00

struct Figures {
  std::string LateralClass, LongitudinalClass, CutoffClass;
  double MaxCd80To90 = 0, MaxCdAt90 = 0;
  double LampLumens = 0;          // lamps x lumens per lamp; absolute photometry: TotalLumens
  bool LampPctAvailable = false;  // LampLumens > 0: the maxima's percentages and the efficiencies
  float MaxCd80To90Pct = 0, MaxCdAt90Pct = 0;
  rt::Array1<float> WidthRatios, CUHouseSide, CUStreetSide;  // 1..RatioCount
  float StreetDownLumens = 0, StreetUpLumens = 0, HouseDownLumens = 0, HouseUpLumens = 0;
  float LuminaireLumens = 0;                           // the file's, what those four add up to
  float DownwardEfficiency = 0, LuminaireEfficiency = 0;  // % of LampLumens
  float UpwardWasteRatio = 0;                          // fraction of LuminaireLumens
  bool ULRAvailable = false;                           // LuminaireLumens > 0

  bool LcsAvailable = false;
  LCSRating::ZoneLumens ZoneLumens{};  // FL FM FH FVH BL BM BH BVH UL UH, unrounded
  float ZoneTotal = 0;                 // the zones' sum, each first rounded by gfnLcsRound
  LCSRating::ZoneLumens PctLamp{};     // % of lamps x lumens per lamp
  bool PctLampAvailable = false;       // gfnHasLampShares: relative, lamps x lumens per lamp > 0
  LCSRating::ZoneLumens PctLuminaire{};  // % of ZoneTotal (0 when it is 0)
  std::string RatingTitle, Rating;     // the rating table's title and the rating

  float LER = 0;
  bool LERAvailable = false;  // watts, ballast factor and total lumens > 0
};

// The figures of record r (its TotalLumens already the lamp lumens, or for absolute photometry the
// luminaire lumens; candela with the file's multiplier applied). A Type B record is converted in
// place to Type C, after which findMaxima sets its maxima by the caller's tie rule. Rating the
// zones reads table from the program folder while its title is empty; the lateral class picks the
// threshold table (the Type V table for "Type V" and "Type VS"), in every program.
Figures gfnCalcRoadwayFigures(PhotometricRecord& r, const std::function<void(PhotometricRecord&)>& findMaxima,
                              LCSRating::LCSRatingTable& table);

// The one rule for shares of lamp lumens (the LCS zones' %Lamp), wherever zones are shown: a file
// of relative photometry (lumens per lamp not -1) whose lamp lumens, lamps x lumens per lamp, are
// above 0; any other file's shares read "N.A.".
bool gfnHasLampShares(float lumensPerLamp, double lampLumens);

// The roadway tool's maxima of r: MaxCandela and MaxCandelaBelow90 with their angles; among equal
// values the last in scan order (horizontal outer, vertical inner) wins.
void gsbFindRoadMaxCandela(PhotometricRecord& r);

// ---- the LCS number rule ----------------------------------------------------------------------
// An LCS figure is a single and counts with its seven significant digits: that value rounded half
// up to 1 decimal (0 stays 0), so 120.45 gives 120.5 and 0.35 gives 0.4 in every program.
double gfnLcsRound(float value);
// An LCS figure's text: gfnLcsRound's value with 1 decimal ("120.5").
std::string gfnLcsText(float value);
// A zone's lumens: "< 0.05" for light that rounds to 0, else gfnLcsText.
std::string gfnZoneLumensText(float lumens);
// A total of rounded figures (ZoneTotal, gfnPctLampTotal) with 1 decimal.
std::string gfnLcsTotalText(double total);
// Zone k's % of lamp lumens, and their total of values each first rounded by gfnLcsRound; "N.A."
// without lamp lumens (absolute photometry).
std::string gfnPctLampText(const Figures& f, int k);
std::string gfnPctLampTotalText(const Figures& f);

}  // namespace Roadway
