/*
 * Checks the general and tilt pages of the wizard and stores their values in the new record, and
 * supplies the text and number helpers that the angle sets also use. Box texts come in as typed;
 * gfnNumber reads them and a WarnList gathers the faults. The record is written after the last
 * test of that list, so a refused page leaves the record as it was. The tilt rows are sized by
 * gfnTiltCountChanged, which has to follow each change of the count box before gfnTiltNext reads
 * them.
 */
#include "tools/new/modNew.h"

#include <cfloat>
#include <cmath>

#include "readers/SaveIES.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace modNew {

const std::array<const char*, 6> PageCaptions = {
    "New Photometric file: (1 of 6) General Info",
    "New Photometric file: (2 of 6) Lamp Tilt Info",
    "New Photometric file: (3 of 6) Descriptive Information",
    "New Photometric file: (4 of 6) Photometric Distribution",
    "New Photometric file: (5 of 6) Candela Values",
    "New Photometric file: (6 of 6) Complete!"};

std::string gfnHostCommand(const std::string& verb, const std::string& instanceKey) {
  return verb + "," + ToolName + "," + instanceKey;
}

std::string gfnUnnamedName(int hostLoadedCount) { return "new_file_" + std::to_string(hostLoadedCount + 1); }

// Either separator counts, whichever comes last: "a/b\c.ies" gives "a/b\". A bare file name has no
// folder and gives an empty string.
std::string gfnFolderOf(const std::string& path) {
  const std::size_t last = path.find_last_of("/\\");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string gfnShortText(float value, char decimalPoint) {
  std::string text = rt::CStrLeadingZero(value);
  // The number text is built with a point and changed afterwards, so 22.5 becomes "22,5" on a
  // desktop that uses the comma.
  if (decimalPoint != '.')
    for (char& c : text)
      if (c == '.') c = decimalPoint;
  return text;
}

std::optional<double> gfnNumber(const std::string& text, char decimalPoint) {
  const std::string number = gfnPointText(text, decimalPoint);
  try {
    // The whole text has to be numeric before Val sees it, because Val is content with a leading
    // number: "12abc" would otherwise pass as 12.
    if (rt::Trim(number).empty() || !rt::IsNumeric(number)) return std::nullopt;
    const double value = rt::Val(number);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const rt::RuntimeError&) {
    return std::nullopt;  // a number beyond the Double range
  }
}

namespace {

// The number of a box's text that passed its check (0 for one beyond the Double range).
double number(const std::string& text, char decimalPoint) { return gfnNumber(text, decimalPoint).value_or(0); }

void check(WarnList& list, const std::string& value, const std::string& label, int flags, char decimalPoint) {
  gsbCheckField(list, value, label, flags, decimalPoint);
}

// A checked value as a Single; a value past the Single range is said in list (and gives 0).
float single(const std::string& text, const std::string& label, char decimalPoint, WarnList& list) {
  // Meant for texts that have passed check(). A text that gives no number becomes HUGE_VAL and so
  // takes the same path as a value that is too large. For example, 1e39 fits a Double but not a
  // Single: it adds the warning and returns 0, and the caller must test the list again before
  // using that 0.
  const std::optional<double> read = gfnNumber(text, decimalPoint);
  const double value = read.value_or(HUGE_VAL);
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
    list.Add(label + " is too large.");
    return 0;
  }
  return static_cast<float>(value);
}

}  // namespace

// ---- Page 1 ------------------------------------------------------------------------------------

const std::array<const char*, 15> ShapeNames = {
    "Point",
    "Rectangle",
    "Rectangle w/ Luminous Sides",
    "Circle",
    "Ellipse",
    "Vertical Cylinder",
    "Vertical Ellipsoidal Cylinder",
    "Sphere",
    "Ellipsoidal Spheroid",
    "Horz Cylinder along Photometric Horz.",
    "Horz Ellipsoidal Cylinder along Photometric Horz.",
    "Horz Cylinder Perpendicular to Photometric Horz.",
    "Horz Ellipsoidal Cylinder Perpendicular to Photometric Horz.",
    "Vertical Circle Facing Photometric Horizontal",
    "Vertical Ellipse Facing Photometric Horizontal"};

const ShapeBoxes& gfnShapeBoxes(int shape) {
  using S = BoxState;
  // The rows stand in the order of ShapeNames, since the shape's list index picks the row
  // directly. A shape added or moved in one table has to be added or moved in the other, and in
  // the switch of gfnShapeDimensions.
  static const std::array<ShapeBoxes, 15> boxes = {{
      {{"Width: (90-270)", S::ZeroDisabled}, {"Length: (0-180)", S::ZeroDisabled}, {"Height:", S::ZeroDisabled}},
      {{"Width: (90-270)", S::Kept}, {"Length: (0-180)", S::Kept}, {"Height:", S::BlankZero}},
      {{"Width: (90-270)", S::Kept}, {"Length: (0-180)", S::Kept}, {"Height:", S::Kept}},
      {{"Diameter > 0", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Height:", S::ZeroDisabled}},
      {{"Width > 0", S::Emptied}, {"Length: (0-180)", S::Kept}, {"Height:", S::ZeroDisabled}},
      {{"Diameter > 0", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Height:", S::Emptied}},
      {{"Width (90-270)", S::Emptied}, {"Length: (0-180)", S::Emptied}, {"Height:", S::Emptied}},
      {{"Diameter > 0", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Vertical Diameter > 0", S::ZeroDisabled}},
      {{"Width (90-270)", S::Emptied}, {"Length: (0-180)", S::Emptied}, {"Height", S::Emptied}},
      {{"Width:", S::ZeroDisabled}, {"Length: (0-180)", S::Emptied}, {"Diameter > 0", S::Emptied}},
      {{"Width:", S::Emptied}, {"Length: (0-180)", S::Emptied}, {"Height", S::Emptied}},
      {{"Width:", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Diameter > 0", S::Emptied}},
      {{"Width: (90-270)", S::Emptied}, {"Length: (0-180)", S::Emptied}, {"Height", S::Emptied}},
      {{"Diameter", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Height", S::ZeroDisabled}},
      {{"Width: (90-270)", S::Emptied}, {"Length: (0-180)", S::ZeroDisabled}, {"Height", S::Emptied}},
  }};
  // The test comes before the cast to an unsigned index, so the -1 of an empty choice raises the
  // error instead of turning into a huge index.
  if (shape < 0 || shape >= static_cast<int>(boxes.size())) rt::raise(rt::errSubscriptOutOfRange);
  return boxes[static_cast<std::size_t>(shape)];
}

// Maps the three typed boxes to the stored extents. Boxes that a shape does not use are ignored,
// and a round shape repeats its one diameter in each extent it covers. With w = 2, l = 5 and h =
// 1, the circle (3) stores -2, -2, 0 and the rectangle with sides (2) stores 2, 5, 1.
bool gfnShapeDimensions(int shape, float w, float l, float h, float& width, float& length, float& height) {
  const float W = std::fabs(w), L = std::fabs(l), H = std::fabs(h);
  // Every extent is stored by its magnitude with the sign the shape gives it, so that a negative
  // entry never turns a rectangle or a vertical cylinder's height into another shape's code.
  switch (shape) {
    case 0: width = 0, length = 0, height = 0; break;
    case 1: width = W, length = L, height = 0; break;
    case 2: width = W, length = L, height = H; break;
    case 3: width = -W, length = -W, height = 0; break;
    case 4: width = -W, length = -L, height = 0; break;
    case 5: width = -W, length = -W, height = H; break;
    case 6: width = -W, length = -L, height = H; break;
    case 7: width = -W, length = -W, height = -W; break;
    case 8: width = -W, length = -L, height = -H; break;
    // For the horizontal cylinders the height box holds the diameter, so it fills the extent
    // across the axis as well as the height. With l = 4 and h = 0.5 this stores -0.5, 4, -0.5; the
    // length along the axis keeps its positive sign.
    case 9: width = -H, length = L, height = -H; break;
    case 10: width = -W, length = L, height = -H; break;
    case 11: width = W, length = -H, height = -H; break;
    case 12: width = W, length = -L, height = -H; break;
    case 13: width = -W, length = 0, height = -W; break;
    case 14: width = -W, length = 0, height = -H; break;
    default: return false;
  }
  // No negative zero reaches the file ("-0").
  width += 0.0f, length += 0.0f, height += 0.0f;
  return true;
}

// Works in two passes: first the texts are checked field by field, then the numbers are converted
// and tested against the Single range. The record is written after both passes are clean.
bool gfnGeneralNext(const GeneralPage& p, WarnList& list, PhotometricRecord& r, char dp) {
  list.Clear();
  gsbCheckLampFields(list, {p.NumLamps, p.LumPerLamp, p.Multiplier, p.Ballast, p.Watt},
                     {"Number of Lamps", "Lumens per Lamp", "Candela Multiplier", "Ballast Factor", "Watts"}, dp);
  check(list, p.Width, "Width", 0, dp);
  check(list, p.Length, "Length", 0, dp);
  check(list, p.Height, "Height", 0, dp);
  // Stopping here keeps single() away from texts that have already failed, which would otherwise
  // be reported a second time as too large.
  if (!list.Clean()) return false;
  // A value that passes its check but that a Single cannot hold is a fault like the others.
  const float lumens = single(p.LumPerLamp, "Lumens per Lamp", dp, list);
  const float multiplier = single(p.Multiplier, "Candela Multiplier", dp, list);
  const float ballast = single(p.Ballast, "Ballast Factor", dp, list);
  const float watts = single(p.Watt, "Watts", dp, list);
  const float w = single(p.Width, "Width", dp, list);
  const float l = single(p.Length, "Length", dp, list);
  const float h = single(p.Height, "Height", dp, list);
  if (!list.Clean()) return false;
  r.NumLamps = rt::CInt(number(p.NumLamps, dp));
  r.LumensPerLamp = lumens;
  r.Multiplier = multiplier;
  r.BallastFactor = ballast;
  r.InputWatts = watts;
  // With no shape chosen (-1) the call sets nothing and the record keeps the dimensions it had.
  gfnShapeDimensions(p.Shape, w, l, h, r.Width, r.Length, r.Height);
  // These are the LM-63 unit codes: 1 for feet, 2 for metres.
  r.UnitsType = p.Meters ? 2 : 1;
  // True is stored as -1, the same value gfnTiltNext writes. Clearing the flag does not clear tilt
  // rows stored earlier in the record.
  r.TiltInclude = p.IncludeTilt ? -1 : 0;
  return true;
}

// ---- Page 2 ------------------------------------------------------------------------------------

bool gfnTiltCountChanged(TiltPage& page, char dp) {
  const std::optional<double> read = gfnNumber(page.Count, dp);
  if (!read) return false;
  const double value = *read;
  // A count that rounds to no row, or past what a 16-bit count holds, leaves the rows as they are.
  if (!(value > 0) || value > 32767) return false;
  const int n = rt::CInt(value);
  // Half rounds to even, so a count of 0.5 passes the test above but becomes 0 and is refused
  // here, while 2.5 gives 2 rows.
  if (n < 1) return false;
  // Both lists are remade together so that row i of one belongs to row i of the other. Values
  // already typed are lost, even when the new count equals the old one.
  page.Angles.ReDim(n);
  page.Factors.ReDim(n);
  return true;
}

// Unlike the first page, this one gathers the geometry and angle faults together, so one press of
// Next can show several. The count has to be good first, since n decides which row is the last.
bool gfnTiltNext(const TiltPage& page, WarnList& list, PhotometricRecord& r, char dp) {
  list.Clear();
  check(list, page.Count, "Number of Tilt Angles", CheckPositive | CheckWhole, dp);
  if (!list.Clean()) return false;
  const int n = rt::CInt(number(page.Count, dp));
  // The lists follow the count box, so they hold n rows; a row past them reads 0.
  auto angle = [&](int i) { return i <= page.Angles.Count() ? page.Angles(i) : 0.0f; };
  auto factor = [&](int i) { return i <= page.Factors.Count() ? page.Factors(i) : 0.0f; };
  if (page.Geometry < 1 || page.Geometry > 3) list.Add("Please select a lamp to luminaire geometry.");
  if (angle(1) != 0) list.Add("Tilt Angles must start at 0");
  // With n = 1 the first and last row are the same, and one angle cannot be both 0 and 90 or 180,
  // so a table of one row is refused.
  if (angle(n) != 90 && angle(n) != 180) list.Add("Tilt Angles must end at 90 or 180");
  // Equal neighbours are refused as well as falling ones. The search stops at the first bad pair:
  // 0, 45, 45, 90 reports #2 and #3.
  for (int i = 1; i < n; ++i)
    if (angle(i) >= angle(i + 1)) {
      list.Add("Angles must be in ascending order, #" + std::to_string(i) + " greater than #" + std::to_string(i + 1));
      break;
    }
  if (!list.Clean()) return false;
  r.TiltInclude = -1;
  r.TiltCount = n;
  r.TiltAngles.ReDim(n);
  r.TiltFactors.ReDim(n);
  // The factors are copied as they stand; no rule above looks at them.
  for (int i = 1; i <= n; ++i) {
    r.TiltAngles(i) = angle(i);
    r.TiltFactors(i) = factor(i);
  }
  r.LampGeometry = page.Geometry;
  return true;
}

}  // namespace modNew
