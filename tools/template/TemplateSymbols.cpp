/*
 * Reads a luminaire symbol's file into line segments, measures how far they reach when seen at 45
 * degrees, and copies them to the luminaires of LuminaireList. Data runs from the bytes through
 * gfnParseSymbol into SymbolOutline, and from there through gsbPlacePoint into SymbolSegments, so
 * a symbol must be loaded before a placement can show it. The Cur... variables hold the symbol now
 * chosen; they are copied from and to TemplateSettings, and can be noted and given back. Parsing
 * fills a local list and raises on bad input, which is why a failed load leaves the old outline in
 * place.
 */
#include "tools/template/TemplateSymbols.h"

#include <cmath>

#include "exchange/ToolFrame.h"
#include "platform/KnownFolders.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

rt::Array1<SymbolLine> SymbolOutline(0);
rt::Array1<SymbolSegment> SymbolSegments(0);
std::string CurSymbolName;
int CurSymbolType = 0;
float CurSymbolScaleX = 1, CurSymbolScaleY = 1, CurSymbolScaleZ = 1;
long CurSymbolColor = 0;
float CurSymbolExtentH = 0, CurSymbolExtentV = 0;
std::string SymbolsFolder;

namespace {

constexpr double kDegToRad = 0.01745329;

// A symbol file read as the old program did: whole lines while it looks for a keyword, free-format
// number fields inside a part (blanks and line ends before a field skipped; a field ends at a comma,
// a blank or a line end). A line ends at CR (a LF after it belongs to it) or at a lone LF.
class SymbolReader {
 public:
  explicit SymbolReader(const std::string& bytes) : s_(bytes) {}
  // Takes the text up to the next CR or LF and one line end after it, so a blank line comes back
  // as an empty string and a last line without a line end is still returned.
  bool ReadLine(std::string& line) {
    if (pos_ >= s_.size()) return false;
    const std::size_t end = s_.find_first_of("\r\n", pos_);
    line = s_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    pos_ = end == std::string::npos ? s_.size() : end;
    skipLineEnd();
    return true;
  }
  double Number() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
    if (pos_ >= s_.size()) rt::raise(rt::errInputPastEndOfFile);
    const std::size_t end = s_.find_first_of(", \t\r\n", pos_);
    const std::string field = s_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    pos_ = end == std::string::npos ? s_.size() : end;
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    // One separator goes with the field: in "1.5 , 2" the blank and the comma are passed here and
    // the next call starts at " 2". After the last number of a line the line end goes too, so
    // ReadLine resumes with a whole line.
    if (pos_ < s_.size() && s_[pos_] == ',') ++pos_;
    else skipLineEnd();
    if (!rt::IsNumeric(field)) rt::raise(rt::errTypeMismatch);
    const double v = rt::CDbl(field);
    if (!std::isfinite(v)) rt::raise(rt::errOverflow);
    return v;
  }
  int Count() { return rt::CInt(Number()); }  // 16-bit: a larger count raises 6

 private:
  void skipLineEnd() {
    if (pos_ < s_.size() && s_[pos_] == '\r') {
      ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    } else if (pos_ < s_.size() && s_[pos_] == '\n') {
      ++pos_;
    }
  }
  // A reference, not a copy: the bytes must outlive the reader.
  const std::string& s_;
  std::size_t pos_ = 0;
};

struct Point {
  double x, y, z;
};

}  // namespace

// A keyword must match its whole line exactly, in capitals and without blanks around it; other
// lines between parts are skipped. Inside a part the counts alone decide how many numbers are
// read.
std::vector<SymbolLine> gfnParseSymbol(const std::string& bytes, long luminousColor, long housingColor, float scaleX,
                                       float scaleY, float scaleZ) {
  std::vector<SymbolLine> lines;
  SymbolReader in(bytes);
  long entity = 0;
  auto point = [&] {
    // Three statements, so that x, y and z are taken from the file in this order.
    Point p{};
    p.x = in.Number() * scaleX;
    p.y = in.Number() * scaleY;
    p.z = in.Number() * scaleZ;
    return p;
  };
  auto add = [&](const Point& a, const Point& b, long color) {
    if (int(lines.size()) >= MaxSymbolSegments) rt::raise(rt::errOverflow);
    lines.push_back(SymbolLine{float(a.x), float(a.y), float(a.z), float(b.x), float(b.y), float(b.z), color, entity});
  };
  std::string line;
  while (in.ReadLine(line)) {
    if (line == "END_ENTITY") break;
    if (line != "LUMINOUS" && line != "HOUSING") continue;
    const long color = line == "LUMINOUS" ? luminousColor : housingColor;
    const int entities = in.Count();
    for (int n = 1; n <= entities; ++n) {
      ++entity;
      const int e = in.Count();
      if (e > 0) {
        // The points are kept only as they are read: a count promises nothing.
        std::vector<Point> points;
        for (int i = 1; i <= e; ++i) {
          points.push_back(point());
          if (int(points.size()) > MaxSymbolSegments) rt::raise(rt::errOverflow);
        }
        // The modulo closes the outline: 4 points give 1-2, 2-3, 3-4 and 4-1. A single point gives
        // one segment of no length.
        for (int i = 0; i < e; ++i) add(points[size_t(i)], points[size_t((i + 1) % e)], color);
      } else {
        // Here two points make one segment: -4 reads four points and gives 1-2 and 3-4, and 0
        // reads none.
        for (int i = 1; i <= -e; i += 2) {
          const Point a = point();
          add(a, point(), color);
        }
      }
    }
  }
  return lines;
}

// Types 0 and 1 look the base name up in the Symbols folder. CurSymbolName and the zeroed extents
// are set before the file is read, so they change on a failure too; SymbolOutline does not.
void gsbLoadSymbol(const std::string& name, bool scaled, bool& failed) {
  failed = false;
  std::string path;
  const std::string bare = ToolFrame::gfnBaseFileName(name);
  if (CurSymbolType == 0 || CurSymbolType == 1) {
    const std::string folder = SymbolsFolder.empty() ? platform::KnownFolders::ProgramResource("Symbols") : SymbolsFolder;
    path = platform::KnownFolders::FindNoCase(folder, bare + (CurSymbolType == 0 ? ".sym" : ".nsm"));
  } else {
    path = name;
  }
  CurSymbolName = ToolFrame::gfnBaseFileName(path);
  CurSymbolExtentH = CurSymbolExtentV = 0;
  std::vector<SymbolLine> read;
  try {
    read = gfnParseSymbol(rt::ReadAllBytes(path, 4 << 20), 0, CurSymbolColor, scaled ? CurSymbolScaleX : 1,
                          scaled ? CurSymbolScaleY : 1, scaled ? CurSymbolScaleZ : 1);
  } catch (const rt::RuntimeError&) {
    failed = true;
    return;
  }
  SymbolOutline.ReDim(int(read.size()));
  for (std::size_t i = 0; i < read.size(); ++i) SymbolOutline(int(i) + 1) = read[i];
  // The view is turned by 45 degrees and then raised: h is 0.707 * (x + y) and v is 0.5 * (x - y)
  // + 0.707 * z, so (1, 0, 0) gives 0.707 and 0.5. The largest absolute values are kept, so the
  // extents are half-sizes around the origin.
  const double a = 45 * kDegToRad, s45 = std::sin(a), c45 = std::cos(a);
  float eh = 0, ev = 0;
  for (const SymbolLine& l : read)
    for (const Point& p : {Point{l.X1, l.Y1, l.Z1}, Point{l.X2, l.Y2, l.Z2}}) {
      double h = p.x * s45 + p.y * c45;
      double v = p.x * c45 * c45 - p.y * s45 * c45 + p.z * s45;
      // An outline read unscaled gets its scales here, X across and Y upwards. With three equal
      // scales the result matches the extents of the scaled outline.
      if (!scaled) {
        h *= CurSymbolScaleX;
        v *= CurSymbolScaleY;
      }
      eh = std::max(eh, float(std::fabs(h)));
      ev = std::max(ev, float(std::fabs(v)));
    }
  CurSymbolExtentH = eh;
  CurSymbolExtentV = ev;
}

void gsbSymbolFromSettings() {
  const TemplateSettingsValues& s = TemplateSettings;
  CurSymbolName = s.SymbolFilename;
  CurSymbolColor = s.SymbolHousingColor;
  CurSymbolScaleX = s.SymbolScaleX;
  CurSymbolScaleY = s.SymbolScaleY;
  CurSymbolScaleZ = s.SymbolScaleZ;
  CurSymbolType = s.SymbolType;
}

void gsbSymbolToSettings() {
  TemplateSettingsValues& s = TemplateSettings;
  s.SymbolFilename = CurSymbolName;
  s.SymbolScaleX = CurSymbolScaleX;
  s.SymbolScaleY = CurSymbolScaleY;
  s.SymbolScaleZ = CurSymbolScaleZ;
  s.SymbolHousingColor = CurSymbolColor;
  s.SymbolType = CurSymbolType;
}

CurrentSymbol gfnCurrentSymbol() {
  return {CurSymbolName,  CurSymbolType,    CurSymbolScaleX,  CurSymbolScaleY, CurSymbolScaleZ,
          CurSymbolColor, CurSymbolExtentH, CurSymbolExtentV, SymbolOutline};
}

// Leaves the outline and the extents alone, so these still belong to the symbol loaded last.
void gsbRestoreSymbolChoice(const CurrentSymbol& s) {
  CurSymbolName = s.Name;
  CurSymbolType = s.Type;
  CurSymbolScaleX = s.ScaleX;
  CurSymbolScaleY = s.ScaleY;
  CurSymbolScaleZ = s.ScaleZ;
  CurSymbolColor = s.Color;
}

void gsbRestoreSymbol(const CurrentSymbol& s) {
  gsbRestoreSymbolChoice(s);
  CurSymbolExtentH = s.ExtentH;
  CurSymbolExtentV = s.ExtentV;
  SymbolOutline = s.Outline;
}

// The products are four turns in a fixed order: spin about z, roll about x, tilt about y (lifting
// the +x side), orient about z, then the shift to (x, y, z). With tilt 90 and the other angles 0
// the point (0, 0, -1) lands at (x + 1, y, z); with orient 90 as well, at (x, y + 1, z).
void gsbPlacePoint(double x, double y, double z, float orient, float tilt, float roll, float spin, double px,
                   double py, double pz, double& outX, double& outY, double& outZ) {
  const double o = orient * kDegToRad, t = tilt * kDegToRad, r = roll * kDegToRad, sp = spin * kDegToRad;
  const double co = std::cos(o), so = std::sin(o), ct = std::cos(t), st = std::sin(t);
  const double cr = std::cos(r), sr = std::sin(r), cs = std::cos(sp), ss = std::sin(sp);
  outX = x + px * (co * ct * cs + (-so * cr - co * st * sr) * ss) + py * (-co * ct * ss + (-so * cr - co * st * sr) * cs) +
         pz * (so * sr - co * st * cr);
  outY = y + px * (so * ct * cs + (co * cr - so * st * sr) * ss) + py * (-so * ct * ss + (co * cr - so * st * sr) * cs) +
         pz * (-co * sr - so * st * cr);
  outZ = z + px * (st * cs + ct * sr * ss) + py * (-st * ss + ct * sr * cs) + pz * (ct * cr);
}

void gsbPlaceSymbols(bool drawArms) {
  std::vector<SymbolSegment> placed;
  const float width = float(TemplateSettings.SymbolLineWidth);
  for (int n = 1; n <= LuminaireList.Count(); ++n) {
    const LuminaireLocation& l = LuminaireList(n);
    // Rounded to single precision once, so that the symbol and the arm meet at the same point.
    const double X = float(l.X), Y = float(l.Y), Z = float(l.Z);
    for (int k = 1; k <= SymbolOutline.Count(); ++k) {
      const SymbolLine& p = SymbolOutline(k);
      SymbolSegment seg;
      gsbPlacePoint(X, Y, Z, l.Orient, l.Tilt, l.Roll, l.Spin, p.X1, p.Y1, p.Z1, seg.X1, seg.Y1, seg.Z1);
      gsbPlacePoint(X, Y, Z, l.Orient, l.Tilt, l.Roll, l.Spin, p.X2, p.Y2, p.Z2, seg.X2, seg.Y2, seg.Z2);
      seg.Color = p.Color;
      seg.Width = width;
      placed.push_back(seg);
    }
    if (!drawArms) continue;
    const long color = TemplateSettings.SymbolHousingColor;
    // With an offset the arm has a corner: for a luminaire at X 3, Y 2 it runs from (3, 2) to (0,
    // 2) and on to (0, 0). Without one it is a straight line from (0, 0). Both lie at the
    // luminaire's height.
    if (CurrentOffset != 0) {
      placed.push_back(SymbolSegment{0, Y, Z, X, Y, Z, color, 0, width});
      placed.push_back(SymbolSegment{0, Y, Z, 0, 0, Z, color, 0, width});
    } else {
      placed.push_back(SymbolSegment{0, 0, Z, X, Y, Z, color, 0, width});
    }
  }
  SymbolSegments.ReDim(int(placed.size()));
  for (std::size_t i = 0; i < placed.size(); ++i) SymbolSegments(int(i) + 1) = placed[i];
}

}  // namespace TemplateMod
