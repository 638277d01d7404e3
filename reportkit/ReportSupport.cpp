/*
 * Looks up candela in a photometric web, draws rotated text, maps figures onto a printed page,
 * completes lamp lumens and converts number texts to and from the desktop's decimal separator. The
 * candela overloads all end in the one that takes a CandelaWeb: it folds the direction into the
 * measured range, brackets both angles and interpolates between up to four table values. The
 * shortest overload reads record 1 of the shared WorkingRecords, so that must be filled first. The
 * page mapping leaves the device context changed, for its caller to draw in and then restore.
 */
#include "reportkit/ReportSupport.h"
#include "platform/QtText.h"

#include "photocalc/PhotometricCalculator.h"
#include "platform/KnownFolders.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ReportSupport {

PhotometricRecords WorkingRecords;
int PolarLineWeight = 1;
float BodyTextSize = 11;
std::string gLumImageFilename;
int gDialogCancelled = 0;

// --- candela lookup ---------------------------------------------------------------------------

namespace {
// Indexes count from 1. Equal lower and upper mean that no interpolation is done along that axis.
struct Brackets {
  int lower;
  int upper;
  int firstAbove;  // 0 when no angle lies above the value
};

// The bracket of value in a list: the first entry above it (below it for a descending list).
Brackets bracket(const rt::Array1<float>& angles, int count, float value, bool descending = false) {
  int j = 0;
  for (int i = 1; i <= count; ++i)
    if (descending ? angles(i) < value : angles(i) > value) { j = i; break; }
  // Beyond either end of the list both indexes name the end entry, so the lookup holds the edge
  // value rather than extrapolating.
  if (j == 0) return {count, count, 0};
  if (j == 1) return {1, 1, 1};
  // A value within 0.1 of the entry before it takes that entry alone: for 0, 10, 20 the value
  // 10.05 gives lower 2, upper 2, firstAbove 3.
  const int upper = std::fabs(angles(j - 1) - value) <= 0.1f ? j - 1 : j;
  return {j - 1, upper, j};
}
}  // namespace

float gfnCandelaAt(float h, float v) { return gfnCandelaAt(WorkingRecords(1), h, v); }

// The web refers to the record's angle lists and candela table, so it must not outlive r.
CandelaWeb WebOf(const PhotometricRecord& r) {
  return {r.PhotometricType, r.HorAngles, r.NumHorAngles, r.VertAngles, r.NumVertAngles, r.Candela, false};
}

float gfnCandelaAt(const PhotometricRecord& r, float h, float v) { return gfnCandelaAt(WebOf(r), h, v); }

float gfnCandelaAt(const CandelaWeb& w, float h, float v) {
  const int nh = w.NH;
  const int nv = w.NV;
  const auto& H = w.H;
  const auto& V = w.V;
  if (w.PhotometricType == Photometric::TypeC) {
    // The last horizontal angle tells which symmetry the web was measured with, and h is mirrored
    // into the measured part. Ending at 90, h 135 reads 45, 200 reads 20 and 300 reads 60; ending
    // at 270, 30 reads 150 and 300 reads 240. With any other last angle h is used as it is.
    const float last = H(nh);
    if (last == 90) {
      if (h > 90 && h <= 180) h = 180 - h;
      else if (h > 180 && h < 270) h = h - 180;
      else if (h >= 270 && h <= 360) h = 360 - h;
    } else if (last == 180) {
      if (h > 180 && h <= 360) h = 360 - h;
    } else if (last == 270) {
      if (h >= 0 && h < 90) h = 180 - h;
      else if (h > 270 && h <= 360) h = 540 - h;
    }
    // A list that starts at 90 holds nothing below it; without this return the bracket would give
    // such directions the value at 90.
    if (v < 90 && V(1) == 90) return 0;
    // A list that ends at 90 gives 0 between 90 and 270, and v from 270 up is mirrored: 300 reads
    // 60.
    if (V(nv) == 90) {
      if (v > 90 && v < 270) return 0;
      if (v >= 270 && v <= 360) v = 360 - v;
    } else if (V(nv) == 180) {
      if (v > 180 && v <= 360) v = 360 - v;
    }
  } else if (w.PhotometricType == Photometric::TypeB) {
    // A type B list whose lowest angle is 0 covers one side only, so a negative angle reads its
    // mirror image: -15 reads 15. In a descending vertical list the lowest angle is the last
    // entry.
    if (h <= 0 && H(1) == 0) h = std::fabs(h);
    if (v <= 0 && V(w.VertDescending ? nv : 1) == 0) v = std::fabs(v);
  }
  const Brackets bh = bracket(H, nh, h);
  const Brackets bv = bracket(V, nv, v, w.VertDescending);
  // With a type C list starting at 0 this catches a v below 0, which gets the first table value
  // whatever h is.
  if (bv.firstAbove != 0 && V(bv.firstAbove) == 0 && w.PhotometricType == Photometric::TypeC)
    return static_cast<float>(w.C(1, 1));
  const int hl = bh.lower, hu = bh.upper, vl = bv.lower, vu = bv.upper;
  // The fraction comes out negative, which the reversed difference below cancels: v 12 between 10
  // and 20 gives -0.2, and candela 100 and 50 give 100 - 0.2 x 50 = 90. Equal indexes are tested
  // first because they would divide by zero.
  const float fv = vl == vu ? 0.0f : (v - V(vl)) / (V(vl) - V(vu));
  const float c1 = static_cast<float>(w.C(hl, vl) + fv * (w.C(hl, vl) - w.C(hl, vu)));
  const float c2 = static_cast<float>(w.C(hu, vl) + fv * (w.C(hu, vl) - w.C(hu, vu)));
  const float fh = hl == hu ? 0.0f : (h - H(hl)) / (H(hl) - H(hu));
  // Each of the two planes has been interpolated vertically by now; this blends them horizontally.
  return c1 + fh * (c1 - c2);
}

// --- rotated text -------------------------------------------------------------------------------

void gsbSplitFontFlags(int flags, int& bold, int& italic, int& underline, int& strikeout) {
  bold = italic = underline = strikeout = 0;
  if (flags & 1) bold = -1;
  if (flags & 2) italic = -1;
  if (flags & 4) underline = -1;
  if (flags & 8) strikeout = -1;
}

// Report texts hold Windows-1252 bytes, and the file names they carry (a template's description
// line) their own.
static QString windowText(const std::string& bytes) {
  return platform::NamesToQString(bytes);
}

void gsbDrawRotatedText(platform::Surface& dc, const ReportFont& font, int& flags, std::string& text,
                        double& x, double& y, int& height, float& angle, float& xScale,
                        float& yScale) {
  if (rt::Trim(text).empty()) return;
  // This runs before the height test, so angle is written back reduced even when a height of 0
  // draws nothing.
  if (angle >= 360) angle -= 360;
  if (height == 0) return;
  int bold, italic, underline, strikeout;
  gsbSplitFontFlags(flags, bold, italic, underline, strikeout);
  platform::LogFont lf;
  lf.height = height;
  // Escapement is in tenths of a degree counterclockwise, hence the negative factor: 90 degrees
  // clockwise becomes -900.
  lf.escapement = rt::CLng(double(angle) * -10.0);
  lf.weight = bold == -1 ? 700 : 400;
  lf.italic = italic == -1;
  lf.underline = underline == -1;
  lf.strikeOut = strikeout == -1;
  // A Windows logical font has room for 31 characters of face name and the terminator.
  lf.faceName = font.FaceName.substr(0, 31);
  // Positions are divided by the scale and rounded half up: x 100 with scale 15 gives 7.
  x = rt::Int(rt::Divide(x, xScale) + 0.5);
  y = rt::Int(rt::Divide(y, yScale) + 0.5);
  dc.TextOut(x, y, windowText(text), lf);
}

// --- figures on the printed page ---------------------------------------------------------------

FigureOnPage gfnMapFigureOntoPage(platform::Surface& dc, double frameLeft, double frameTop, double frameWidth,
                                  double frameHeight, int left, int top, int width, int height, double textPoints) {
  FigureOnPage f;
  // There are 1440 twips to the inch, so a 600 dpi printer has 2.4 twips per pixel.
  f.tx = 1440.0 / dc.Target().DpiX();
  f.ty = 1440.0 / dc.Target().DpiY();
  // The frame-to-box ratio cancels the mapping set below, so the text keeps its point size on
  // paper. 11 points are 220 twips, or 91.67 pixels at 2.4; a frame 1000 high in a box 2000 high
  // halves that to -46. The negative sign asks for character height rather than cell height.
  f.textHeight = rt::CLng(-textPoints / 72.0 * 1440.0 / f.ty * rt::Divide(frameHeight, height));
  // The page is opened before the state is saved, so that a printer that fails here leaves none.
  if (auto* printer = dynamic_cast<platform::Printer*>(&dc.Target())) printer->surface().Print(" ");
  dc.SaveDC();
  dc.SetWindowOrg(rt::CLng(frameLeft / f.tx), rt::CLng(frameTop / f.ty));
  dc.SetWindowExt(rt::CLng(frameWidth / f.tx), rt::CLng(frameHeight / f.ty));
  dc.SetViewportOrg(rt::CLng(left / f.tx), rt::CLng(top / f.ty));
  dc.SetViewportExt(rt::CLng(width / f.tx), rt::CLng(height / f.ty));
  return f;
}

// --- text helpers -----------------------------------------------------------------------------

void gsbSelectAll(QLineEdit* textBox) {
  if (textBox) textBox->setSelection(0, int(textBox->text().size()));
}

void gsbCompleteTotalLumens(PhotometricRecord& r) {
  if (r.LumensPerLamp == -1 && r.TotalLumens == 0) {
    // The mark must be set before FromRecord reads the record, so that the load sees the lumens as
    // unknown.
    r.TotalLumens = -1;
    photocalc::PhotometricCalculator calc;
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0));
    // The lumens are asked for by type alone, without calc, so this has to follow the load.
    r.TotalLumens = photocalc::LuminaireLumens(r.PhotometricType);
    // A completion that gives nothing leaves 0, not the -1 that marked the lumens as unknown.
    if (r.TotalLumens < 0) r.TotalLumens = 0;
  } else if (r.LumensPerLamp > 0 && r.TotalLumens == 0) {
    r.TotalLumens = float(r.NumLamps) * r.LumensPerLamp;
  }
}

// --- local number texts ---------------------------------------------------------------------------

std::string gfnLocalNumberText(double value, bool single, const std::string& separator) {
  // The single-precision digits, not those of the value widened to double (58.22, not
  // 58.220001220703125); never an exponent.
  std::string t = single ? rt::CStrLeadingZero(static_cast<float>(value)) : rt::CStrLeadingZero(value);
  const auto point = t.find('.');
  if (point != std::string::npos) t.replace(point, 1, separator);
  return t;
}

std::string gfnRegionalSeparator() { return platform::FromQString(QLocale::system().decimalPoint()); }

std::string gfnRegionalNumberText(double value, bool single) {
  return gfnLocalNumberText(value, single, gfnRegionalSeparator());
}

std::string gfnRegionalToPoint(const std::string& text) {
  const std::string separator = gfnRegionalSeparator();
  std::string t = text;
  // An empty separator is excluded because find would match it at every position and the loop
  // would keep inserting points. Points already in the text stay, and the search resumes after
  // each replacement.
  if (separator != "." && !separator.empty())
    for (std::size_t at = t.find(separator); at != std::string::npos; at = t.find(separator, at + 1))
      t.replace(at, separator.size(), ".");
  return t;
}

// Where the separator is a comma, "12,5 ft" becomes "12.5 ft" and reads as 12.5; without the
// replacement the reading would stop at 12.
double gfnValRegional(const std::string& text) { return rt::Val(gfnRegionalToPoint(text)); }

// --- scratch files ------------------------------------------------------------------------------------

std::string ScratchFolder() { return platform::KnownFolders::UserDataFolder(true); }

}  // namespace ReportSupport
