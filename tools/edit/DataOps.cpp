/*
 * Moves a photometric record between scratch slot 1 and the edit window's boxes and grids, and
 * checks, rescales and pastes values on the way. gsbLoadData fills Boxes, the grids and the tilt
 * lists from the record, gfnCheckEdits tests them, and gfnSaveData writes them back to the same
 * record. gsbLoadData has to come first, since it sets glgVersion and the grid counts that the
 * rest works with. The grids are 1-based and hold display rows, which run opposite to the record's
 * rows unless the photometry is Type C. One undo copy of the record is kept apart from the window.
 */
#include "tools/edit/DataOps.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "exchange/DefaultKeywords.h"
#include "readers/IesKeywords.h"
#include "readers/VeldraMain.h"
#include "reportkit/TDBGridApp.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

// A plain number, or a text whose number is already known, returns Number at once. Other text is
// parsed again on each call, with the boxes' separator taken into account; Val takes over where
// IsNumeric refuses the text, so CDbl sees numeric text alone.
double WorkValue::Value() const {
  if (!IsText || TextRead) return Number;
  const std::string text = gfnPointText(Text, DataOps::DecimalPoint);
  return rt::IsNumeric(text) ? rt::CDbl(text) : rt::Val(text);
}

namespace DataOps {

EditBoxes Boxes;
// The separator in box and cell texts. Output passes through withBoxPoint and input through
// gfnPointText, so code that bypasses these two breaks when the separator is not a point.
char DecimalPoint = '.';
int glgVersion = 0;
int glgVertCount = 0;
int glgHorzCount = 0;
// Indexed by display row, as is the second index of gvCandela; gvCandela's first index is the
// horizontal angle.
rt::Array1<WorkValue> gvVertAngles;
rt::Array1<WorkValue> gvHorzAngles;
rt::Array2<WorkValue> gvCandela;
rt::Array1<float> gsgTiltAngles;
rt::Array1<float> gsgTiltFactors;
bool gbGridsLoaded = false;
// The peak of the candela grid. It goes with gsgMaxVertAngle, the vertical angle of the row where
// the peak was found, and gfnWriteCandela depends on that pair to decide when a new search is
// needed.
double gdbMaxCandela = 0;
float gsgMaxVertAngle = 0;
float gsgPlaneAngle = 0;
float gsgConeAngle = 0;

// Indexed by glgVersion, 0 to 3, in the order gfnEditionOf returns; gsbLoadData and gfnSaveData
// write these texts as the record's first keyword line.
const char* const EditionLines[4] = {"IESNA:LM-63-1986", "IESNA91", "IESNA:LM-63-1995", "IESNA:LM-63-2002"};
const char* const EditionItems[4] = {"IESNA: LM-63-1986", "IESNA: LM-63-1991", "IESNA: LM-63-1995",
                                     "IESNA: LM-63-2002"};
// The position is the shape index used by gsbApplyShapeSigns and gfnShapeFields, so the three must
// keep one order. Entries 0 to 8 have a sign pattern in the older editions too, 9 to 14 in the
// 2002 edition alone, and 15 has none.
const char* const ShapeItems[16] = {"Point",
                                    "Rectangle w/ Luminous Sides",
                                    "Circle",
                                    "Vertical Cylinder",
                                    "Vertical Ellipsoidal Cylinder",
                                    "Sphere",
                                    "Ellipsoidal Spheroid",
                                    "Horz Cylinder Along Photometric Horz.",
                                    "Horz Cylinder Perpendicular Photometric Horz.",
                                    "2002:Rectangle",
                                    "2002:Ellipse",
                                    "2002:Horz Ellipsoidal Cylinder Along Photometric Horz.",
                                    "2002:Horz Ellipsoidal Cylinder Perpendicular Photometric Horz.",
                                    "2002:Vertical Circle Facing Photometric Horizontal",
                                    "2002:Vertical Ellipse Facing Photometric Horizontal",
                                    "< Undefined >"};
// The list position is LampGeometry minus 1.
const char* const LampToLuminaireItems[3] = {"1 - Vertical", "2 - Horizontal Along The 90-degree Plane",
                                             "3 - Horizontal Along The 0-degree Plane"};

namespace {

PhotometricRecord& record1() { return VeldraMain::ScratchRecords(1); }
// Read from the record at the moment of use, so the row order follows the record and not a copy
// taken at load.
bool typeC() { return record1().PhotometricType == Photometric::TypeC; }
// The record's vertical index of display row r.
int recordRow(int r) { return typeC() ? r : glgVertCount - r + 1; }

// The text after the last "/" or "\" (the whole text without one).
std::string fileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// ---- Numbers in boxes ----------------------------------------------------------------------------

namespace {
// A number text with the boxes' decimal separator.
std::string withBoxPoint(std::string text) {
  // The runtime's number texts come with a point, so nothing needs replacing when the boxes use
  // one too.
  if (DecimalPoint != '.')
    for (char& c : text)
      if (c == '.') c = DecimalPoint;
  return text;
}
}  // namespace

std::string gfnBoxText(float value) { return withBoxPoint(rt::CStr(value)); }

bool gfnBoxIsNumeric(const std::string& text) { return rt::IsNumeric(gfnPointText(text, DecimalPoint)); }
// Meant for text that gfnBoxIsNumeric accepts, or for callers ready to catch a RuntimeError, as
// gfnSaveData is.
double gfnBoxDouble(const std::string& text) { return rt::CDbl(gfnPointText(text, DecimalPoint)); }
float gfnBoxSingle(const std::string& text) { return rt::CSng(gfnBoxDouble(text)); }

std::string gfnBoxFormat(double value, const char* pattern) { return withBoxPoint(rt::Format(value, pattern)); }

// ---- Record into the window ------------------------------------------------------------------

int gfnEditionOf(const std::string& firstLine) {
  // The tests run from the newest edition down and look for a part of the line, so both "IESNA91"
  // and "IESNA:LM-63-1991" give 1. A line without these marks gives 0, which therefore stands for
  // the 1986 edition and for a file with no edition line at all.
  if (firstLine.find("2002") != std::string::npos) return 3;
  if (firstLine.find("1995") != std::string::npos) return 2;
  if (firstLine.find("91") != std::string::npos) return 1;
  return 0;
}

// Order matters here: the edition is settled first because the shape code depends on it, the
// dimension boxes are filled before gsbShowShapeFields may zero some of them, and gbGridsLoaded is
// set last, once the grids are complete.
void gsbLoadData() {
  PhotometricRecord& r = record1();
  EditBoxes& b = Boxes;
  // A record without keyword lines is shown with an empty keyword text and the edition line alone.
  if (r.Keywords.Count() < 1) r.Keywords.ReDim(1);
  // Taken as a copy, because Keywords(1) is overwritten below and may have to be put back.
  const std::string received = r.Keywords(1);
  glgVersion = gfnEditionOf(received);
  b.VersionIndex = glgVersion;
  r.Keywords(1) = EditionLines[glgVersion];
  // Edition 0 is also the fallback for an unknown first line. Without "1986" in it that line is
  // the file's own text, so it replaces the edition line just written.
  if (glgVersion == 0 && received.find("1986") == std::string::npos) r.Keywords(1) = received;

  b.FileLabel = r.Filename;
  b.Caption = "Edit: " + fileNameOf(r.Filename);
  b.NumLamps = rt::CStr(r.NumLamps);
  b.LumPerLamp = gfnBoxText(r.LumensPerLamp);
  b.Multiplier = gfnBoxText(r.Multiplier);
  b.Ballast = gfnBoxText(r.BallastFactor);
  b.Watt = gfnBoxText(r.InputWatts);
  b.Feet = r.UnitsType == Photometric::Feet;
  b.ShapeIndex = glgVersion == 3 ? luminaireDimension::gfnShapeCode2002() : luminaireDimension::gfnShapeCode1995();
  // In the record the signs of the dimensions encode the shape. The boxes show magnitudes, and
  // gsbApplyShapeSigns puts the signs back on saving from the chosen shape index.
  b.Width = gfnBoxText(std::fabs(r.Width));
  b.Length = gfnBoxText(std::fabs(r.Length));
  b.Height = gfnBoxText(std::fabs(r.Height));
  gsbShowShapeFields(b.ShapeIndex);

  b.LampToLuminaire = 0;
  // A TiltInclude of -1 marks tilt data held in the record; gfnSaveData writes the same -1 for a
  // ticked box and 0 for an empty one.
  b.TiltChecked = r.TiltInclude == -1;
  if (b.TiltChecked) {
    if (r.LampGeometry >= 1 && r.LampGeometry <= 3) {
      b.LampToLuminaire = r.LampGeometry - 1;
    } else {
      // The load goes on: the list shows no choice and the message names the value.
      b.LampToLuminaire = -1;
      rt::MsgBox("The lamp-to-luminaire geometry of this file is " + rt::CStr(r.LampGeometry) +
                     "; it must be 1, 2 or 3. Choose one before you save.",
                 rt::vbExclamation);
    }
    b.NumTiltAngles = rt::CStr(r.TiltCount);
    if (r.TiltCount > 0) {
      gsgTiltAngles.ReDim(r.TiltCount);
      gsgTiltFactors.ReDim(r.TiltCount);
      // Bounded by both lists as well as by TiltCount, so a count larger than the stored lists
      // does not read past their ends.
      for (int i = 1; i <= r.TiltCount && i <= r.TiltAngles.Count() && i <= r.TiltFactors.Count(); ++i) {
        gsgTiltAngles(i) = r.TiltAngles(i);
        gsgTiltFactors(i) = r.TiltFactors(i);
      }
    }
  }

  b.KeywordLines.clear();
  const bool plain = glgVersion == 0 && r.Keywords(1).find("1986") == std::string::npos;
  for (int i = plain ? 1 : 2; i <= r.Keywords.UBound(); ++i) b.KeywordLines.push_back(r.Keywords(i));

  b.TypeLabel = typeC() ? "Type C Photometry" : "Type B Photometry";
  b.VertCount = rt::CStr(r.NumVertAngles);
  b.HorzCount = rt::CStr(r.NumHorAngles);
  glgVertCount = r.NumVertAngles;
  glgHorzCount = r.NumHorAngles;
  gvVertAngles.ReDim(glgVertCount);
  gvHorzAngles.ReDim(glgHorzCount);
  gvCandela.ReDim(glgHorzCount, glgVertCount);
  gdbMaxCandela = 0;
  for (int h = 1; h <= glgHorzCount; ++h) {
    gvHorzAngles(h) = WorkValue::Of(r.HorAngles(h));
    for (int v = 1; v <= glgVertCount; ++v) {
      // Turns the record's ascending angles upside down for the display unless the type is C: with
      // 5 angles, record row 1 goes to display row 5 and record row 5 to display row 1.
      const int row = typeC() ? v : glgVertCount - v + 1;
      // The vertical angles are shared by the horizontal planes, so the first pass fills them.
      if (h == 1) gvVertAngles(row) = WorkValue::Of(r.VertAngles(v));
      const double value = r.Candela(h, v);
      gvCandela(h, row) = WorkValue::Of(value);
      // A strict comparison: among equal peaks the first one met keeps its angle.
      if (value > gdbMaxCandela) {
        gdbMaxCandela = value;
        gsgMaxVertAngle = r.VertAngles(v);
        r.MaxCandela = value;
      }
    }
  }
  gbGridsLoaded = true;
}

// ---- Window into the record ------------------------------------------------------------------

void gsbApplyShapeSigns(PhotometricRecord& r, int shapeIndex, int version, float w, float l, float h) {
  // Capitals are magnitudes, to which the cases below give the sign; the lowercase w, l and h keep
  // the sign as typed.
  const float W = std::fabs(w), L = std::fabs(l), H = std::fabs(h);
  const bool v2002 = version == 3;
  auto set = [&](float a, float b, float c) {
    r.Width = a;
    r.Length = b;
    r.Height = c;
  };
  // Each case writes the three dimensions with the sign pattern that stands for its shape. The
  // 2002 edition often repeats a diameter where the older ones store 0: a circle of 1.5 is saved
  // as -1.5, -1.5, 0 in 2002 and as -1.5, 0, 0 before.
  switch (shapeIndex) {
    case 0: set(0, 0, 0); break;
    case 1: set(W, L, H); break;
    case 2: v2002 ? set(-W, -W, 0) : set(-W, 0, 0); break;
    case 3: v2002 ? set(-W, -W, h) : set(-W, 0, H); break;
    case 4: v2002 ? set(-W, -L, h) : set(-W, L, H); break;
    case 5: v2002 ? set(-W, -W, -W) : set(-W, 0, -W); break;
    case 6: set(-W, -L, -H); break;
    // For the two horizontal cylinders the Height box holds the diameter, which is why H also
    // lands in Width here and in Length in the next case.
    case 7: v2002 ? set(-H, L, -H) : set(0, L, -H); break;
    case 8: v2002 ? set(W, -H, -H) : set(W, 0, -H); break;
    default:
      // An index without a pattern for this edition leaves the record's dimensions as they were.
      if (!v2002 || shapeIndex > 14) return;
      switch (shapeIndex) {
        case 9: set(w, l, 0); break;
        case 10: set(-W, -L, 0); break;
        case 11: set(-W, L, -H); break;
        case 12: set(W, -L, -H); break;
        case 13: set(-W, 0, -W); break;
        case 14: set(-W, 0, -H); break;
      }
  }
}

// Writes straight into the scratch record, field by field. A conversion that raises ends in the
// catch below with the earlier fields already changed; nothing is rolled back here, so the caller
// has to heed a false result.
bool gfnSaveData() {
  PhotometricRecord& r = record1();
  const EditBoxes& b = Boxes;
  try {
    r.NumLamps = rt::CInt(gfnBoxDouble(b.NumLamps));
    r.LumensPerLamp = gfnBoxSingle(b.LumPerLamp);
    r.Multiplier = gfnBoxSingle(b.Multiplier);
    r.BallastFactor = gfnBoxSingle(b.Ballast);
    r.InputWatts = gfnBoxSingle(b.Watt);
    r.UnitsType = b.Feet ? 1 : 2;
    gsbApplyShapeSigns(r, b.ShapeIndex, glgVersion, gfnBoxSingle(b.Width), gfnBoxSingle(b.Length),
                       gfnBoxSingle(b.Height));
    if (!b.TiltChecked) {
      r.TiltInclude = 0;
    } else {
      r.TiltInclude = -1;
      // The list counts from 0 and the record from 1, the reverse of the step in gsbLoadData.
      r.LampGeometry = b.LampToLuminaire + 1;
      const int n = rt::CInt(gfnBoxDouble(b.NumTiltAngles));
      r.TiltCount = n;
      r.TiltAngles.ReDim(n < 0 ? 0 : n);
      r.TiltFactors.ReDim(n < 0 ? 0 : n);
      for (int i = 1; i <= n; ++i) {
        // When the count in the box is larger than the lists, the extra entries are saved as 0.
        r.TiltAngles(i) = i <= gsgTiltAngles.Count() ? gsgTiltAngles(i) : 0.0f;
        r.TiltFactors(i) = i <= gsgTiltFactors.Count() ? gsgTiltFactors(i) : 0.0f;
      }
    }
    std::vector<std::string> lines;
    for (const std::string& line : b.KeywordLines)
      if (!line.empty()) lines.push_back(line);
    const int first = glgVersion == 0 ? 1 : 2;
    // Without an edition line there must be at least one line of text. The raise goes to the catch
    // below, so the save fails with its message and returns false.
    if (glgVersion == 0 && lines.empty()) rt::raise(rt::errSubscriptOutOfRange);
    r.Keywords.ReDim(static_cast<int>(lines.size()) + first - 1);
    if (glgVersion != 0) r.Keywords(1) = EditionLines[glgVersion];
    for (std::size_t i = 0; i < lines.size(); ++i) r.Keywords(first + static_cast<int>(i)) = lines[i];

    const int nV = glgVertCount, nH = glgHorzCount;
    r.NumVertAngles = nV;
    r.NumHorAngles = nH;
    r.VertAngles.ReDim(nV);
    r.HorAngles.ReDim(nH);
    r.Candela.ReDim(nH, nV);
    for (int h = 1; h <= nH; ++h) r.HorAngles(h) = rt::CSng(gvHorzAngles(h).Value());
    for (int v = 1; v <= nV; ++v) {
      // The same mirror as in gsbLoadData. It is its own inverse (of 5 rows, 2 goes to 4 and 4 to
      // 2), so loading and saving give back the record's order.
      const int target = typeC() ? v : nV + 1 - v;
      r.VertAngles(target) = rt::CSng(gvVertAngles(v).Value());
      // Value() turns cells that hold text into numbers here, so the record receives numbers
      // alone.
      for (int h = 1; h <= nH; ++h) r.Candela(h, target) = gvCandela(h, v).Value();
    }
    return true;
  } catch (const rt::RuntimeError&) {
    // The callers stop here, so a record half taken from the window never reaches the host.
    rt::MsgBox("Error in SaveData");
    return false;
  }
}

// ---- Undo copy -------------------------------------------------------------------------------

namespace {
// The single undo slot: a new successful backup replaces the one before it.
PhotometricRecord BackupCopy;

// step, when given, names the stage reached: the sizing of the lists, then the copy of the values.
void copyEditedFields(const PhotometricRecord& from, PhotometricRecord& to, std::string* step = nullptr) {
  // Works in both directions, for the backup and for the restore. It leaves Keywords to the
  // callers, and a new record field must be added here to take part in undo.
  to.Filename = from.Filename;
  to.NumLamps = from.NumLamps;
  to.LumensPerLamp = from.LumensPerLamp;
  to.Multiplier = from.Multiplier;
  to.NumVertAngles = from.NumVertAngles;
  to.NumHorAngles = from.NumHorAngles;
  to.PhotometricType = from.PhotometricType;
  to.UnitsType = from.UnitsType;
  to.Width = from.Width;
  to.Length = from.Length;
  to.Height = from.Height;
  to.BallastFactor = from.BallastFactor;
  to.InputWatts = from.InputWatts;
  if (step) *step = "redim of units.";
  // Sizes come from the counts and not from the source lists, so the source must hold at least as
  // many entries as its counts say.
  to.VertAngles.ReDim(from.NumVertAngles);
  to.HorAngles.ReDim(from.NumHorAngles);
  to.Candela.ReDim(from.NumHorAngles, from.NumVertAngles);
  if (step) *step = "transfer of values.";
  for (int h = 1; h <= from.NumHorAngles; ++h) {
    to.HorAngles(h) = from.HorAngles(h);
    for (int v = 1; v <= from.NumVertAngles; ++v) to.Candela(h, v) = from.Candela(h, v);
  }
  for (int v = 1; v <= from.NumVertAngles; ++v) to.VertAngles(v) = from.VertAngles(v);
  to.TiltInclude = from.TiltInclude;
  // Without tilt data in the source, the target keeps whatever tilt count, geometry and lists it
  // had; TiltInclude alone tells whether they apply.
  if (from.TiltInclude != 0) {
    to.TiltCount = from.TiltCount;
    to.LampGeometry = from.LampGeometry;
    // A negative count is copied as it is, but the lists are sized to 0.
    const int n = from.TiltCount < 0 ? 0 : from.TiltCount;
    to.TiltAngles.ReDim(n);
    to.TiltFactors.ReDim(n);
    for (int i = 1; i <= n; ++i) {
      to.TiltAngles(i) = from.TiltAngles(i);
      to.TiltFactors(i) = from.TiltFactors(i);
    }
  }
}
}  // namespace

// Builds the copy in a local record and moves it into BackupCopy at the very end, so a failure
// halfway leaves the earlier backup intact.
bool gfnBackupRecord() {
  std::string step = "redim of backup file";
  try {
    const PhotometricRecord& r = record1();
    PhotometricRecord copy;
    if (r.Keywords.Count() > 0) {
      copy.Keywords.ReDim(r.Keywords.UBound());
      step = "backup of keywords transfer";
      for (int i = 1; i <= r.Keywords.UBound(); ++i) copy.Keywords(i) = r.Keywords(i);
    } else {
      // A record without keywords is backed up with one empty line, the same shape gsbLoadData
      // gives such a record.
      copy.Keywords.ReDim(1);
    }
    copyEditedFields(r, copy, &step);
    BackupCopy = std::move(copy);
    return true;
  } catch (const rt::RuntimeError&) {
    rt::MsgBox("gsbSaveData, failure at: " + step + "exiting...");
    return false;
  }
}

// Needs a successful gfnBackupRecord before it. It changes the record alone; the boxes and grids
// keep their values until gsbLoadData runs again.
void gsbRestoreBackup() {
  PhotometricRecord& r = record1();
  r.Keywords.ReDim(BackupCopy.Keywords.UBound());
  for (int i = 1; i <= BackupCopy.Keywords.UBound(); ++i) r.Keywords(i) = BackupCopy.Keywords(i);
  copyEditedFields(BackupCopy, r);
}

// ---- Validation ------------------------------------------------------------------------------

// The wizard's General page checks the same boxes, under its own labels and order.
bool gfnCheckEdits(WarnList& list) {
  const EditBoxes& b = Boxes;
  const char dp = DecimalPoint;
  // The list is the caller's and may hold warnings of an earlier check.
  list.Clear();
  gsbCheckLampFields(list, {b.NumLamps, b.LumPerLamp, b.Multiplier, b.Ballast, b.Watt},
                     {"General:Number of Lamps", "General:Lumens per Lamp", "General:Candela Multiplier",
                      "General:Ballast Factor", "General:Input Watts"},
                     dp);
  if (b.ShapeIndex > 8 && glgVersion != 3) list.Add("General: Fixture shape not valid for this version of LM-63");
  gsbCheckField(list, b.Width, "General:Width", 0, dp);
  gsbCheckField(list, b.Length, "General:Length", 0, dp);
  gsbCheckField(list, b.Height, "General:Height or Diameter", 0, dp);

  if (b.TiltChecked) {
    gsbCheckField(list, b.NumTiltAngles, "General:Number of Tilt Angles", CheckPositive | CheckWhole, dp);
    if (gfnBoxIsNumeric(b.NumTiltAngles)) {
      const double count = gfnBoxDouble(b.NumTiltAngles);
      // The range test comes before CInt, which would otherwise have to convert a count outside
      // the 16-bit range. A count of 40000 becomes 0, and the loop over the tilt entries is
      // skipped.
      const int n = (count > 32767 || count < -32768) ? 0 : rt::CInt(count);
      for (int i = 1; i <= n; ++i) {
        // Entries beyond the list count as 0, as gfnSaveData would store them, so the check sees
        // what would be saved.
        const float factor = i <= gsgTiltFactors.Count() ? gsgTiltFactors(i) : 0.0f;
        gsbCheckField(list, gfnBoxText(factor), "General:Tilt Factor " + rt::CStr(i), CheckPositive, dp);
        if (i >= 2 && i <= gsgTiltAngles.Count() && gsgTiltAngles(i) < gsgTiltAngles(i - 1))
          list.Add("General:Tilt Angles must be in ascending order");
      }
    }
  }

  // The longest line allowed; the comparison is strict, so a line of exactly this length passes.
  const std::size_t limit = glgVersion == 3 ? 254 : 82;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < b.KeywordLines.size(); ++i) {
    const std::string& line = b.KeywordLines[i];
    if (line.empty()) continue;
    lines.push_back(line);
    // Numbered by the place in the box with empty lines included, so the number matches what the
    // user sees.
    const std::string n = rt::CStr(static_cast<int>(i + 1));
    // Class 3 is the invalid one, shown in red. Edition 0 is exempt because its lines may be free
    // text without keywords.
    if (glgVersion != 0 && gfnKeywordClass(line) == 3) list.Add("Keyword: " + n + " is invalid: " + line);
    if (line.size() > limit)
      list.Add("Keyword: Line " + n + " exceeds " + std::to_string(limit) +
               " characters per line. Please continue on a [MORE] after.");
  }
  if (glgVersion == 3)
    for (const char* word : {"TEST", "TESTLAB", "MANUFAC", "ISSUEDATE"})
      if (!gfnLinesHold(lines, word))
        list.Add(std::string("Keyword: IESNA:LM-63-2002 files must contain [") + word + "]");

  const int nV = glgVertCount, nH = glgHorzCount;
  // Narrowed to float, the type in which angles are saved and in which the allowed limits are
  // written, so the == in oneOf compares like with like; whole angles such as 90 are exact.
  auto V = [](int i) { return static_cast<float>(gvVertAngles(i).Value()); };
  auto H = [](int i) { return static_cast<float>(gvHorzAngles(i).Value()); };
  auto oneOf = [](float x, std::initializer_list<float> allowed) {
    for (float a : allowed)
      if (x == a) return true;
    return false;
  };
  if (nV >= 1 && nH >= 1) {
    if (typeC()) {
      if (!oneOf(V(1), {0, 90})) list.Add("Photometric: First vertical angle must be 0 or 90");
      if (!oneOf(V(nV), {90, 180})) list.Add("Photometric: Last vertical angle must be 90 or 180");
      if (!oneOf(H(1), {0, 90})) list.Add("Photometric: First Horizontal angle must be 0 or 90.");
      if (!oneOf(H(nH), {0, 90, 180, 270, 360}))
        list.Add("Photometric: Last Horizontal angles must be 0,90,180,270, or 360");
    } else {
      // Display rows run from the highest angle down here, so the first vertical angle is in row
      // nV and the last in row 1.
      if (!oneOf(V(nV), {-90, 0})) list.Add("Photometric: First vertical angle must be 0 or -90");
      if (!oneOf(V(1), {0, 90})) list.Add("Photometric: Last vertical angle must be 0 or 90");
      if (!oneOf(H(1), {-90, 0})) list.Add("Photometric: First Horizontal angles must be -90 or 0");
      if (!oneOf(H(nH), {0, 90})) list.Add("Photometric: Last Horizontal angles must be 0 or 90");
    }
  }
  for (int i = 1; i < nV; ++i) {
    // Neighbours are compared in display order, hence the two directions. Equal angles pass, and
    // the loop stops at the first fault so that one slip does not fill the list.
    const bool fault = typeC() ? V(i + 1) < V(i) : V(i + 1) > V(i);
    if (fault) {
      list.Add("Photometric: Vertical angles must be in ascending order: " + rt::CStr(i) + "(" +
               rt::CStr(V(i)) + ")" + (typeC() ? " > " : " < ") + rt::CStr(i + 1) + "(" + rt::CStr(V(i + 1)) + ")");
      break;
    }
  }
  for (int i = 1; i < nH; ++i)
    if (H(i + 1) < H(i)) {
      list.Add("Photometric: Horizontal angles must be in ascending order.");
      break;
    }
  // In Type C the planes meet at vertical angle 0, so that row describes one direction and its
  // values must agree. Comparing neighbours is enough, since equality carries from column to
  // column.
  if (nV >= 1 && nH >= 2 && V(1) == 0)
    for (int h = 1; h < nH; ++h)
      if (gvCandela(h, 1).Value() != gvCandela(h + 1, 1).Value()) {
        list.Add("Candela: Nadir values must be equal.");
        break;
      }
  return list.Clean();
}

// ---- Keywords --------------------------------------------------------------------------------

int gfnKeywordClass(const std::string& line) {
  return IesKeywords::gfnKeywordClass(line, IesKeywords::EditorRule);
}

// The bytes run blue, green, red from the top, the order of Windows colour values, which is why
// 0xFF0000 is blue.
long gfnClassColour(int keywordClass) {
  switch (keywordClass) {
    case 1: return 0xFF0000;  // blue
    case 2: return 0x888888;  // grey
    case 3: return 0x0000FF;  // red
    default: return 0;        // black
  }
}

int gfnFindKeywordLine(const PhotometricRecord& r, const std::string& text) {
  for (int i = 0; i <= r.Keywords.Count(); ++i)
    if (r.Keywords.IsAllocated() && r.Keywords(i).find(text) != std::string::npos) return i;
  return -1;
}

bool gfnLinesHold(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

namespace {
KeywordLine colourLine(const std::string& line) {
  const int cls = gfnKeywordClass(line);
  const long colour = gfnClassColour(cls);
  // A class 4 line stays in one black piece, without a split at "]".
  if (cls == 4) return {{line, 0, true}};
  const std::size_t close = line.find(']');
  // Without "]" the keyword part is empty: the line is plain, red for an invalid one.
  if (close == std::string::npos) return {{line, cls == 3 ? colour : 0, false}};
  // For example, "[TEST] 123" of class 1 becomes "[TEST]" in blue and " 123" in black. A line that
  // ends at its "]" gives a single piece, with no empty one behind it.
  KeywordLine pieces{{line.substr(0, close + 1), colour, true}};
  if (close + 1 < line.size()) pieces.push_back({line.substr(close + 1), 0, false});
  return pieces;
}
}  // namespace

std::vector<KeywordLine> gfnColourKeywords() {
  std::vector<KeywordLine> lines;
  const PhotometricRecord& r = record1();
  for (int i = 2; i <= r.Keywords.Count(); ++i) lines.push_back(colourLine(r.Keywords(i)));
  return lines;
}

KeywordLine gfnKeywordLegend() {
  // Colours come from gfnClassColour, so the legend follows a change made there.
  return {{"Colors: IESNA defined", 0, false},
          {" User defined", gfnClassColour(1), false},
          {" Deprecated", gfnClassColour(2), false},
          {" Invalid", gfnClassColour(3), false}};
}

std::vector<KeywordLine> gfnKeywordText() {
  const PhotometricRecord& r = record1();
  if (glgVersion == 0 && r.Keywords.Count() >= 1 && r.Keywords(1).find("1986") == std::string::npos) {
    std::vector<KeywordLine> lines;
    for (int i = 1; i <= r.Keywords.Count(); ++i) lines.push_back({{r.Keywords(i), 0, false}});
    return lines;
  }
  return gfnColourKeywords();
}

bool gfnSaveDefaultKeywords(std::string& message) {
  const PhotometricRecord& r = record1();
  std::vector<DefaultKeywords::Entry> entries;
  // The edition line is passed on with the others; gsbLoadDefaultKeywords leaves format lines out
  // when the template is read back.
  for (int i = 1; i <= r.Keywords.Count(); ++i) entries.push_back(DefaultKeywords::gfnEntryFromLine(r.Keywords(i)));
  return DefaultKeywords::gfnSave(entries, message);
}

void gsbLoadDefaultKeywords() {
  std::vector<DefaultKeywords::Entry> entries = DefaultKeywords::gfnLoad();
  // A template of a single value adds nothing.
  if (entries.size() == 1) return;
  // An empty result from gfnLoad means there is no saved template to use, so the built-in one
  // steps in. The flag is kept because entries is refilled at once, and the extra empty line
  // further down goes with the built-in template alone.
  const bool builtIn = entries.empty();
  if (builtIn) entries = DefaultKeywords::gfnBuiltInTemplate();
  std::vector<std::string> lines;
  for (const DefaultKeywords::Entry& e : entries) {
    const std::string line = DefaultKeywords::gfnLineFromEntry(e);
    // The file keeps its own edition line; a second one would be written into its header.
    if (DefaultKeywords::gfnIsFormatLine(line)) continue;
    lines.push_back(line);
  }
  if (builtIn) lines.emplace_back();
  PhotometricRecord& r = record1();
  const int k = r.Keywords.Count();
  r.Keywords.ReDimPreserve(k + static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) r.Keywords(k + 1 + static_cast<int>(i)) = lines[i];
}

// ---- Shape fields ----------------------------------------------------------------------------

ShapeFields gfnShapeFields(int i) {
  struct Row {
    const char* w;
    bool wOn;
    const char* l;
    bool lOn;
    const char* h;
    bool hOn;
  };
  // One row per shape index from 0 to 14, in the order of ShapeItems. A flag of false means the
  // shape does not use that box, and gsbShowShapeFields then sets it to "0".
  static const Row rows[15] = {
      {"Width: (90-270)", false, "Length: (0-180)", false, "Height:", false},
      {"Width: (90-270)", true, "Length: (0-180)", true, "Height:", true},
      {"Diameter > 0", true, "Length: (0-180)", false, "Height:", false},
      {"Diameter > 0", true, "Length: (0-180)", false, "Height:", true},
      {"Width (90-270)", true, "Length: (0-180)", true, "Height:", true},
      {"Diameter > 0", true, "Length: (0-180)", false, "Vertical Diameter > 0", false},
      {"Width (90-270)", true, "Length: (0-180)", true, "Height", true},
      {"Width:", false, "Length: (0-180)", true, "Diameter > 0", true},
      {"Width:", true, "Length: (0-180)", false, "Diameter > 0", true},
      {"Width: (90-270)", true, "Length: (0-180)", true, "Height:", false},
      {"Width > 0", true, "Length: (0-180)", true, "Height:", false},
      {"Width:", true, "Length: (0-180)", true, "Height", true},
      {"Width: (90-270)", true, "Length: (0-180)", true, "Height", true},
      {"Diameter", true, "Length: (0-180)", false, "Height", false},
      {"Width: (90-270)", true, "Length: (0-180)", false, "Height", true},
  };
  ShapeFields f;
  // Outside the table, as for "< Undefined >", the caller is told to leave the labels and boxes
  // alone.
  if (i < 0 || i > 14) {
    f.Unchanged = true;
    return f;
  }
  const Row& r = rows[i];
  f.WidthLabel = r.w;
  f.WidthOn = r.wOn;
  f.LengthLabel = r.l;
  f.LengthOn = r.lOn;
  f.HeightLabel = r.h;
  f.HeightOn = r.hOn;
  return f;
}

int gsbShowShapeFields(int shapeIndex) {
  int index = shapeIndex;
  if (index > 10 && index < 15 && glgVersion != 3) {
    rt::MsgBox("This version of LM-63 doesn't include 2002 definitions of luminous shape.");
    index = 0;
  }
  // The return value is the index really shown. Boxes.ShapeIndex is not touched here, so a caller
  // that wants the list to follow has to store it.
  const ShapeFields f = gfnShapeFields(index);
  if (f.Unchanged) return index;
  Boxes.Shape = f;
  // Unused boxes are zeroed so that no size left over from the previous shape is saved.
  if (!f.WidthOn) Boxes.Width = "0";
  if (!f.LengthOn) Boxes.Length = "0";
  if (!f.HeightOn) Boxes.Height = "0";
  return index;
}

// ---- Lamp-change rescaling ------------------------------------------------------------------

std::optional<double> gfnLampFactor(bool multiplierChanged, const std::string& lamps, const std::string& lumens,
                                    const std::string& multiplier, const PhotometricRecord& r) {
  // Tested for both kinds of change, so an empty multiplier box stops rescaling after a lamp
  // change too.
  if (multiplier.empty()) return std::nullopt;
  if (multiplierChanged) {
    if (!gfnBoxIsNumeric(multiplier)) return std::nullopt;
    // The comparison below is written as !(m > 0) so that a NaN is refused together with 0 and
    // negative values.
    const double m = gfnBoxSingle(multiplier);
    // A multiplier of 0 or below gives no factor, so no value is divided by it.
    if (!(m > 0)) return std::nullopt;
    // Old over new keeps multiplier times candela constant: going from 1 to 2 gives 0.5, which
    // halves the candela values.
    return r.Multiplier / m;
  }
  if (!gfnBoxIsNumeric(lamps) || !gfnBoxIsNumeric(lumens)) return std::nullopt;
  // Total lamp lumens, new against old: one lamp of 1000 lumens changed to two gives 2000 / 1000,
  // a factor of 2.
  const double newLumens = gfnBoxDouble(lamps) * gfnBoxSingle(lumens);
  const double oldLumens = static_cast<double>(r.NumLamps) * r.LumensPerLamp;
  // Absolute photometry (-1) and a record without lamp lumens have no lamp lumens to scale by.
  if (r.LumensPerLamp == -1.0f || !(oldLumens > 0) || !(newLumens > 0)) return std::nullopt;
  return newLumens / oldLumens;
}

namespace {

// The mantissa has up to 53 bits and 5^18 needs 42, so their product can reach 95 bits and would
// overflow a 64-bit integer.
__extension__ typedef unsigned __int128 Wide;

template <int N>
constexpr std::array<std::uint64_t, N> powers(std::uint64_t base) {
  std::array<std::uint64_t, N> p{1};
  for (int i = 1; i < N; ++i) p[i] = p[i - 1] * base;
  return p;
}
// Index 18 is reached by the smallest input: for 0.001 the first guess of e is -4, so k is 18.
constexpr auto kPow5 = powers<19>(5);
constexpr auto kPow10 = powers<16>(10);

// The thousandths of "#0.00#" for a magnitude of 0 or from 0.001 up to below 10^11, worked out in
// whole numbers: rounded half away from zero on the exact value to 15 significant digits, and that
// again to thousandths, as rt::Format rounds. Nothing outside that range.
std::optional<std::uint64_t> formatThousandths(double a) {
  if (a == 0) return 0;
  if (!(a >= 0.001 && a < 1e11)) return std::nullopt;
  int binary = 0;
  // frexp gives a fraction from 0.5 to below 1, so scaling by 2^53 yields a whole number without
  // loss.
  const double fraction = std::frexp(a, &binary);
  // a is exactly mantissa * 2^(binary - 53).
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  // The decimal exponent: the binary exponent's guess (at most one too small), put right below.
  int e = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
  std::uint64_t digits15 = 0;
  // Runs once when the guess of e is right and again after a correction. For 0.001 the guess -4
  // gives at least 10^15, one digit too many, and e moves to -3.
  for (;;) {
    // a * 10^(14 - e) = mantissa * 5^(14 - e) / 2^shift: 15 digits before its point when e is right.
    const int k = 14 - e;
    const Wide product = static_cast<Wide>(mantissa) * kPow5[k];
    // Stays positive over the accepted range (12 for values just below 10^11), which the shift by
    // shift - 1 below relies on.
    const int shift = 53 - binary - k;
    const auto whole = static_cast<std::uint64_t>(product >> shift);
    if (whole < kPow10[14]) {
      --e;
    } else if (whole >= kPow10[15]) {
      ++e;
    } else {
      // The first bit after the point tells a remainder of a half or more.
      digits15 = whole + static_cast<std::uint64_t>((product >> (shift - 1)) & 1);
      break;
    }
  }
  // digits15 * 10^(e - 14) to thousandths: digits15 over 10^(11 - e), a half rounding up.
  const std::uint64_t unit = kPow10[11 - e];
  // For 1.2345 digits15 is 123450000000000 and unit is 10^11; adding half a unit and dividing
  // gives 1235. The first rounding to 15 digits removes the binary error that could pull such a
  // half down.
  return (digits15 + unit / 2) / unit;
}

}  // namespace

// Rescaling fills the whole grid, so the common range is formatted with integers. Values outside
// it take the slower path through Format and are read back from the text, so that in both cases
// the number belongs to the text shown.
WorkValue gfnRescaledCell(double value) {
  const std::optional<std::uint64_t> thousandths = formatThousandths(std::fabs(value));
  if (!thousandths) {
    std::string text = gfnBoxFormat(value, "#0.00#");
    const double number = WorkValue::Typed(text).Value();
    return WorkValue::Written(std::move(text), number);
  }
  const std::uint64_t t = *thousandths;
  char buffer[32];
  char* end = buffer;
  // Decided on the value itself, since the thousandths were worked out from its magnitude.
  if (value < 0) *end++ = '-';
  end = std::to_chars(end, buffer + sizeof buffer, t / 1000).ptr;
  *end++ = DecimalPoint;
  const auto rest = static_cast<unsigned>(t % 1000);
  *end++ = static_cast<char>('0' + rest / 100);
  *end++ = static_cast<char>('0' + rest / 10 % 10);
  // The third decimal appears when it is not 0, as the "#" in the pattern asks: 2500 thousandths
  // give "2.50" and 1235 give "1.235".
  if (rest % 10 != 0) *end++ = static_cast<char>('0' + rest % 10);
  // The text's own number: the double nearest t / 1000, which one division gives.
  const double number = static_cast<double>(t) / 1000.0;
  return WorkValue::Written(std::string(buffer, end), value < 0 ? -number : number);
}

// Mode 0 answers a lamp change by rewriting the multiplier box, mode 1 by rescaling the candela
// grid. The step text is updated before each stage, so a caller that catches an error can tell
// where it arose.
Rescaled gfnLampChanged(bool multiplierChanged, int mode, std::string* stepName) {
  std::string ownStep;
  std::string& step = stepName ? *stepName : ownStep;
  step = "start";
  if (mode != 0 && mode != 1) return Rescaled::Nothing;
  // In mode 0 the multiplier is the result, so a change to the multiplier itself leaves nothing to
  // compute.
  if (multiplierChanged && mode == 0) return Rescaled::Nothing;
  const PhotometricRecord& r = record1();
  step = multiplierChanged ? "ismult" : "not mult";
  const std::optional<double> factor =
      gfnLampFactor(multiplierChanged, Boxes.NumLamps, Boxes.LumPerLamp, Boxes.Multiplier, r);
  if (!factor) return Rescaled::Nothing;
  if (!multiplierChanged) step = "built mult";
  if (mode == 0) {
    step = "change mult";
    Boxes.Multiplier = gfnBoxFormat(static_cast<double>(r.Multiplier) * *factor, "#0.00000");
    return Rescaled::Multiplier;
  }
  step = "change cda";
  // Starts from the record's values and not from the grid, so repeated changes do not multiply up:
  // factors of 2 and then 3 give three times the record, not six. Values that stand in the grid
  // alone are replaced.
  for (int i = 1; i <= glgHorzCount; ++i)
    for (int j = 1; j <= glgVertCount; ++j)
      gvCandela(i, j) = gfnRescaledCell(*factor * r.Candela(i, recordRow(j)));
  step = "set maxx";
  // Scaled rather than searched; the factor multiplies the cells alike, so gsgMaxVertAngle can
  // stay as it is.
  gdbMaxCandela = *factor * r.MaxCandela;
  return Rescaled::Candela;
}

// ---- Candela cells ---------------------------------------------------------------------------

std::string gfnCandelaEntryProblem(const std::string& text) {
  // Must come first, because the conversion below expects numeric text.
  if (!gfnBoxIsNumeric(text)) return "Not a number I know.";
  const double value = gfnBoxDouble(text);
  if (value < 0) return "Candela values cannot be negative!";
  // The limit itself is refused: 9999999 fails and 9999998 passes.
  if (value >= 9999999.0) return "Candela values must be less than 10 million.";
  return {};
}

// Reads the grid as it stands, cells with text included. A grid without a value above 0 gives a
// peak of 0 and leaves gsgMaxVertAngle unchanged.
void gsbFindMaximum() {
  gdbMaxCandela = 0;
  for (int h = 1; h <= glgHorzCount; ++h)
    for (int v = 1; v <= glgVertCount; ++v) {
      const double value = gvCandela(h, v).Value();
      if (value > gdbMaxCandela) {
        gdbMaxCandela = value;
        gsgMaxVertAngle = static_cast<float>(gvVertAngles(v).Value());
      }
    }
}

std::string gfnCandelaText(const WorkValue& cell) {
  const double value = cell.Value();
  const float single = static_cast<float>(value);
  std::string text = rt::CStrLeadingZero(single);
  const std::size_t point = text.find('.');
  // 12.5 has one decimal and is filled up to "12.50", while 1234.567 has three and goes through
  // the exact formatting at the end.
  const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
  // Below 10,000 a value lies within a thousandth of the text its Single shows (seven digits), nearer
  // than the half hundredth that two decimals could round it by: where that text has two decimals
  // or fewer, the two-decimal form is that text filled up with zeros, without the slower rounding
  // of the exact value.
  if (decimals <= 2 && single != 0 && std::fabs(value) < 10000 && text.find_first_of("Ee") == std::string::npos) {
    if (point == std::string::npos) text += '.';
    text.append(2 - decimals, '0');
    return withBoxPoint(text);
  }
  return gfnBoxFormat(value, "#0.00");
}

bool gfnWriteCandela(int column, int row, const std::string& text, std::string& problem) {
  problem.clear();
  // Text equal to the cell's display means no edit took place. Writing it would replace a finer
  // stored value by its rounded form, for example 12.346 by 12.35.
  if (rt::Trim(text) == gfnCandelaText(gvCandela(column, row))) return true;
  problem = gfnCandelaEntryProblem(text);
  if (!problem.empty()) return false;
  const double value = gfnBoxDouble(text);
  gvCandela(column, row) = WorkValue::Of(value);
  const float rowAngle = static_cast<float>(gvVertAngles(row).Value());
  if (value > gdbMaxCandela) {
    gdbMaxCandela = value;
    gsgMaxVertAngle = rowAngle;
  } else if (rowAngle == gsgMaxVertAngle) {
    // The cell lies in a row with the peak's angle and may have held the peak itself, now lowered,
    // so the whole grid is searched again. In other rows a value at or below the peak cannot
    // change it.
    gsbFindMaximum();
  }
  return true;
}

// Copies the stored text or the full number and not the two-decimal display, so a copy and paste
// does not round the values.
std::string gfnCopyCandela() {
  return TDBGridApp::gfnTabCopy(glgVertCount, glgHorzCount, [](int row, int column) {
    const WorkValue& cell = gvCandela(column, row);
    return cell.IsText ? cell.Text : withBoxPoint(rt::CStr(cell.Number));
  });
}

bool gfnPasteCandela(const std::string& text, std::string& message) {
  const auto values = TDBGridApp::gfnTabPasteValues(text, glgHorzCount * glgVertCount, true, message);
  if (!values) return false;
  // Every value passes the cell check before any cell changes, so a bad paste changes nothing.
  for (std::size_t i = 0; i < values->size(); ++i) {
    const std::string problem = gfnCandelaEntryProblem(rt::Trim((*values)[i]));
    if (!problem.empty()) {
      message = "Value " + std::to_string(i + 1) + " of the pasted text (\"" + (*values)[i] + "\"): " + problem +
                " Nothing was pasted.";
      return false;
    }
  }
  // Pasted values go into the record as well as the grid, so a later gfnLampChanged scales from
  // them.
  PhotometricRecord& r = record1();
  std::size_t next = 0;
  for (int row = 1; row <= glgVertCount; ++row)
    for (int column = 1; column <= glgHorzCount; ++column) {
      // Values are consumed row by row across the columns, in display order; recordRow then finds
      // the matching place in the record.
      const double value = gfnBoxDouble(rt::Trim((*values)[next++]));
      gvCandela(column, row) = WorkValue::Of(value);
      // The grid may be larger than the record's candela table, so places outside the table are
      // skipped.
      if (column <= r.Candela.UBound(1) && recordRow(row) <= r.Candela.UBound(2))
        r.Candela(column, recordRow(row)) = value;
    }
  // Searched once after the loop, since a paste can lower the old peak as well as bring a new one.
  gsbFindMaximum();
  return true;
}

}  // namespace DataOps
