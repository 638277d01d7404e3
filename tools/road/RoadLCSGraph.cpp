#include "tools/road/RoadLCSGraph.h"

#include <algorithm>
#include <initializer_list>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadGraphFont.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

namespace {

const long kScreenGrey = platform::RGB(192, 192, 192);
const long kPaperGrey = platform::RGB(160, 160, 160);

struct Label {
  const char* text;
  double x, y;
  bool bold;
};
// The side names and angle labels; the title goes first at (20, 990).
const Label kLabels[] = {
    {"Front", 910, 40, true}, {"Back", 20, 40, true},  {"Uplight", 460, 990, true},
    {"0", 490, 40, false},    {"30", 720, 100, false}, {"60", 900, 280, false},
    {"80", 955, 430, false},  {"90", 960, 510, false}, {"100", 950, 610, false},
    {"30", 250, 100, false},  {"60", 60, 280, false},  {"80", 15, 430, false},
    {"90", 5, 510, false},    {"100", 0, 610, false},
};

// The chart's strokes and texts on one of the two targets.
class GraphTarget : public LCSChart::Target {
 public:
  virtual void Text(double x, double y, const std::string& text, bool bold) = 0;
  virtual void TextColourBlack() = 0;
};

// The picture box draws through reportkit's box target, with the screen grey.
class BoxTarget : public GraphTarget {
 public:
  explicit BoxTarget(platform::Surface& box) : box_(box), chart_(box, kScreenGrey) {}
  void SetPen(Stroke stroke, long colour) override { chart_.SetPen(stroke, colour); }
  void Line(double x1, double y1, double x2, double y2) override { chart_.Line(x1, y1, x2, y2); }
  void TextColourBlack() override { box_.ForeColor = 0; }
  void Text(double x, double y, const std::string& text, bool bold) override {
    chart_.Text(x, y, text, bold);
  }

 private:
  platform::Surface& box_;
  LCSChart::BoxTarget chart_;
};

// On paper every chart coordinate is divided by the printer's twips per pixel and rounded half up.
class PaperTarget : public GraphTarget {
 public:
  PaperTarget(platform::Surface& dc, double tx, double ty, int textHeight, const std::string& face)
      : dc_(dc), tx_(tx), ty_(ty), textHeight_(textHeight) {
    font_.FaceName = face;
  }
  // The pen that was selected before the drawing goes back in place, on the error path too.
  ~PaperTarget() override {
    if (selected_) dc_.SelectPen(previous_);
  }
  void SetPen(Stroke stroke, long colour) override {
    switch (stroke) {
      case Stroke::Sector: select({colour, 3, platform::StyleSolid}); break;
      case Stroke::Outline: select({kPaperGrey, 1, platform::StyleSolid}); break;
      case Stroke::Grid: select({0, 0, platform::StyleSolid}); break;
    }
  }
  void Line(double x1, double y1, double x2, double y2) override {
    dc_.MoveTo(unitX(x1), unitY(y1));
    dc_.LineTo(unitX(x2), unitY(y2));
  }
  void TextColourBlack() override { dc_.TextColor = 0; }
  void Text(double x, double y, const std::string& text, bool bold) override {
    int flags = bold ? 1 : 0;
    std::string t = text;
    double px = x, py = y;
    int height = textHeight_;
    float angle = 0, sx = float(tx_), sy = float(ty_);
    ReportSupport::gsbDrawRotatedText(dc_, font_, flags, t, px, py, height, angle, sx, sy);
  }
 private:
  double unitX(double x) const { return rt::Int(x / tx_ + 0.5); }
  double unitY(double y) const { return rt::Int(y / ty_ + 0.5); }
  void select(const platform::Pen& pen) {
    const platform::Pen old = dc_.SelectPen(pen);
    if (!selected_) previous_ = old;
    selected_ = true;
  }
  platform::Surface& dc_;
  double tx_, ty_;
  int textHeight_;
  ReportSupport::ReportFont font_;
  platform::Pen previous_;
  bool selected_ = false;
};

void drawChart(GraphTarget& g, const LCSChart::ZoneValues& values, const LCSChart::ZoneColors& colours,
               double s, int displayType) {
  LCSChart::gsbDrawSectors(g, values, colours, s);
  g.TextColourBlack();
  const bool percent = displayType == 0 || displayType == 1;
  for (int i = 1; i <= LCSChart::RingCount; ++i)
    g.Text(LCSChart::CentreX, LCSChart::gfnRingValueY(i), LCSChart::gfnRingValue(i, s, percent), false);
  g.SetPen(LCSChart::Target::Stroke::Grid, 0);
  LCSChart::gsbDrawGrid(g);
  g.TextColourBlack();
  g.Text(20, 990, gfnLCSGraphTitle(displayType), true);
  for (const Label& l : kLabels) g.Text(l.x, l.y, l.text, l.bold);
}

// One line of zone values: prefix, then name=value pairs joined by ", " with the unit after each
// value; "N.A." in place of every value when there are none.
std::string zoneLine(const std::string& prefix, std::initializer_list<const char*> names, int first,
                     const LCSChart::ZoneValues* values, const char* unit) {
  std::string line = prefix;
  int zone = first;
  for (const char* name : names) {
    if (zone != first) line += ", ";
    line += name;
    line += values ? ReportSupport::gfnFormatDecimals((*values)[size_t(zone)], 1) + unit : std::string("N.A.");
    ++zone;
  }
  return line;
}

// The values a display type lists (null: lamp percentages that absolute photometry does not
// give), and the unit after each; false for another display type.
bool listedValues(int displayType, LCSChart::ZoneValues& values, bool& available, const char*& unit) {
  if (displayType < 0 || displayType > 2) return false;
  values = gfnLCSPlotValues(displayType);
  available = displayType != 0 || gLCSPctLampAvailable;
  unit = displayType == 2 ? "" : "%";
  return true;
}

}  // namespace

bool gfnLCSLabelTexts(int displayType, std::array<std::string, 4>& texts) {
  LCSChart::ZoneValues values;
  bool available;
  const char* unit;
  if (!listedValues(displayType, values, available, unit)) return false;
  const LCSChart::ZoneValues* v = available ? &values : nullptr;
  static const char* const captions[3] = {"Percent Lamp Lumens", "Percent Luminaire Lumens", "Luminaire Lumens"};
  texts = {captions[displayType], zoneLine("", {"FL=", "FM=", "FH=", "FVH="}, 0, v, unit),
           zoneLine("", {"BL=", "BM=", "BH=", "BVH="}, 4, v, unit), zoneLine("", {"UL=", "UH="}, 8, v, unit)};
  return true;
}

bool gfnLCSPageLines(int displayType, std::array<std::string, 4>& lines) {
  LCSChart::ZoneValues values;
  bool available;
  const char* unit;
  if (!listedValues(displayType, values, available, unit)) return false;
  // Absolute photometry gives no lamp percentages: the lines say so, as the tab's labels do.
  const LCSChart::ZoneValues* v = available ? &values : nullptr;
  static const char* const headings[3] = {"Percent Lamp Lumens:", "Percent Luminaire Lumens:", "Luminaire Lumens:"};
  lines = {headings[displayType], zoneLine("Front: ", {"Low=", "Medium=", "High=", "Very High="}, 0, v, unit),
           zoneLine("Back: ", {"Low=", "Medium=", "High=", "Very High="}, 4, v, unit),
           zoneLine("Uplight: ", {"Low=", "High="}, 8, v, unit)};
  return true;
}

std::string gfnLCSRatingLine() { return gLCSRatingTitle + ": " + gLCSRating; }

std::string gfnLCSGraphTitle(int displayType) {
  switch (displayType) {
    case 0: return "% Lamp Lumens";
    case 1: return "% Luminaire Lumens";
    case 2: return "Luminaire Lumens";
    default: return "";
  }
}

LCSChart::ZoneValues gfnLCSPlotValues(int displayType) {
  LCSChart::ZoneValues v{};
  switch (displayType) {
    case 0:
      // Absolute photometry has no lamp percentages: the graph shows none, as the labels say N.A.
      if (gLCSPctLampAvailable) std::copy(gLCSPctLamp.begin(), gLCSPctLamp.end(), v.begin());
      break;
    case 1: std::copy(gLCSPctLuminaire.begin(), gLCSPctLuminaire.end(), v.begin()); break;
    case 2: std::copy(gLCSZoneLumens.begin(), gLCSZoneLumens.end(), v.begin()); break;
    default: break;
  }
  return v;
}

double gfnLCSScale(int scalingBasis, int displayType) {
  switch (scalingBasis) {
    case 0: {
      float m = 0;
      for (float v : gfnLCSPlotValues(displayType))
        if (v > m) m = v;
      return m;
    }
    case 1: return displayType == 2 ? gLampLumens : 100.0;
    case 2: {
      const double value = RoadReportSettings.Num("LCSScalingValue");
      return value > 0 ? value : gLampLumens;
    }
    default: return 0;
  }
}

void gsbDrawLCSGraph(platform::Surface* hDC, platform::PictureBox& picLCS, int target, int left, int top,
                     int width, int height, const std::string& faceName, int scalingBasis, int displayType,
                     const LCSChart::ZoneColors& colours, std::string& errorText) {
  errorText.clear();
  bool saved = false;
  try {
    const LCSChart::ZoneValues values = gfnLCSPlotValues(displayType);
    const double s = gfnLCSScale(scalingBasis, displayType);
    if (target == 0) {
      platform::Surface& box = picLCS.surface();
      box.Cls();
      box.Scale(0, 1000, 1001, -1000);
      box.DrawStyle = platform::StyleSolid;
      box.DrawWidth = 1;
      box.ForeColor = kScreenGrey;
      BoxTarget g(box);
      drawChart(g, values, colours, s, displayType);
    } else if (target == 1 && hDC) {
      const ReportSupport::FigureOnPage f = ReportSupport::gfnMapFigureOntoPage(
          *hDC, 0, 1000, 1001, -1000, left, top, width, height, ReportPages::gGraphFontSize);
      saved = true;
      PaperTarget g(*hDC, f.tx, f.ty, f.textHeight, faceName);
      g.SetPen(LCSChart::Target::Stroke::Grid, 0);
      g.Line(0, 0, 1000, 0);
      g.Line(1000, 0, 1000, 1000);
      g.Line(1000, 1000, 0, 1000);
      g.Line(0, 1000, 0, 0);
      drawChart(g, values, colours, s, displayType);
    }
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  // The device state is given back on the error path too, so the text below the graph prints.
  if (saved) hDC->RestoreDC();
}

LCSChart::ZoneColors gfnLCSZoneColours() {
  LCSChart::ZoneColors c{};
  for (size_t z = 0; z < c.size(); ++z)
    c[z] = RoadReportSettings.Color(std::string("LCS") + LCSRating::ZoneNames[z] + "Color");
  return c;
}

void gsbPrintLCSPage() {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  platform::Surface& page = printer.surface();
  gColumnWidth = gColumnNarrow;
  page.Font.setPointSizeF(gBodyFontSize);
  page.CurrentY = gTopMargin;
  gsbPrintReportTitle();
  gsbPrintAtColumn("LUMINAIRE CLASSIFICATION SYSTEM (LCS) GRAPH\r\n", 0, -1, 0);
  const int displayType = int(RoadReportSettings.Num("LCSPlotType"));
  platform::PictureBox unused;
  std::string error;
  gsbDrawLCSGraph(&printer.hDC(), unused, 1, gLeftMargin, gTopMargin + 1152, 10080, 10080, gGraphFont.FaceName,
                  int(RoadReportSettings.Num("LCSScalingOpt")), displayType, gfnLCSZoneColours(), error);
  page.CurrentY = 12240;
  std::array<std::string, 4> lines;
  if (gfnLCSPageLines(displayType, lines))
    for (const std::string& line : lines) gsbPrintAtColumn(line + "\r\n", 0, 0, 0);
  gsbPrintAtColumn("\r\n", 0, 0, 0);
  gsbPrintAtColumn(gfnLCSRatingLine() + "\r\n", 0, 0, 0);
  gsbPrintPageFooter();
}

}  // namespace RoadReportMod
