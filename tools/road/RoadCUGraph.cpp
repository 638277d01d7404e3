#include "tools/road/RoadCUGraph.h"

#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadReportMod.h"

namespace RoadReportMod {

namespace {

const long kRed = platform::RGB(255, 0, 0);
const long kBlue = platform::RGB(0, 0, 255);

// The passes' lines and texts on one of the two targets.
class Plot {
 public:
  virtual ~Plot() = default;
  // Pass 1 to 4.
  virtual void Pass(int pass) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Text(double x, double y, const std::string& text) = 0;
};

class BoxPlot : public Plot {
 public:
  explicit BoxPlot(platform::Surface& box) : box_(box) {}
  void Pass(int pass) override {
    static const long colours[4] = {platform::RGB(192, 192, 192), 0, kRed, kBlue};
    box_.DrawStyle = platform::StyleSolid;
    box_.DrawWidth = pass <= 2 ? 1 : 2;
    box_.ForeColor = colours[pass - 1];
  }
  void Line(double x1, double y1, double x2, double y2) override { box_.Line(x1, y1, x2, y2); }
  void Text(double x, double y, const std::string& text) override {
    box_.CurrentX = x;
    box_.CurrentY = y;
    box_.Print(platform::ToQString(text));
  }

 private:
  platform::Surface& box_;
};

// On paper every frame coordinate is divided by the printer's twips per pixel and rounded half up.
class PaperPlot : public Plot {
 public:
  PaperPlot(platform::Surface& dc, double tx, double ty, int textHeight, const ReportSupport::ReportFont& font)
      : dc_(dc), tx_(tx), ty_(ty), textHeight_(textHeight), font_(font) {}
  // The pen selected before the drawing goes back in place, on the error path too.
  ~PaperPlot() override {
    if (selected_) dc_.SelectPen(previous_);
  }
  void Pass(int pass) override {
    static const long colours[4] = {0, 0, kRed, kBlue};
    const double width = pass == 1 ? 0 : ReportSupport::gfnRoundQuotient(pass == 2 ? 2 : 4, float(tx_));
    const platform::Pen old = dc_.SelectPen({colours[pass - 1], width, platform::StyleSolid});
    if (!selected_) previous_ = old;
    selected_ = true;
  }
  void Line(double x1, double y1, double x2, double y2) override {
    dc_.MoveTo(unit(x1 / tx_), unit(y1 / ty_));
    dc_.LineTo(unit(x2 / tx_), unit(y2 / ty_));
  }
  void Text(double x, double y, const std::string& text) override {
    int flags = 0, height = textHeight_;
    std::string t = text;
    double px = x / tx_, py = y / ty_;
    float angle = 0, sx = 1, sy = 1;
    ReportSupport::gsbDrawRotatedText(dc_, font_, flags, t, px, py, height, angle, sx, sy);
  }

 private:
  static double unit(double v) { return rt::Int(v + 0.5); }
  platform::Surface& dc_;
  double tx_, ty_;
  int textHeight_;
  const ReportSupport::ReportFont& font_;
  platform::Pen previous_;
  bool selected_ = false;
};

void drawPasses(Plot& p) {
  const double right = CUOriginX + 5 * CUUnitX, top = CUOriginY + CUUnitY;
  p.Pass(1);
  for (int k = 0; k <= 39; ++k) p.Line(CUOriginX, CUOriginY + 22.5 * k, right, CUOriginY + 22.5 * k);
  for (int k = 0; k <= 19; ++k) p.Line(CUOriginX + CUUnitX / 4 * k, CUOriginY, CUOriginX + CUUnitX / 4 * k, top);
  p.Pass(2);
  for (int k = 0; k <= 10; ++k) {
    p.Line(CUOriginX, CUOriginY + 90 * k, right, CUOriginY + 90 * k);
    p.Text(100, CUOriginY + 90 * k, ReportSupport::gfnFormatDecimals(k / 10.0, 1));
  }
  for (int k = 0; k <= 5; ++k) {
    p.Line(CUOriginX + CUUnitX * k, CUOriginY, CUOriginX + CUUnitX * k, top);
    p.Text(CUOriginX + CUUnitX * k, CUOriginY, rt::CStr(k));
  }
  p.Text(175, 50, "Street Width / Mounting Height");
  p.Text(5, 600, "Coeff.");
  p.Text(5, 565, "Of");
  p.Text(5, 530, "Utiliz.");
  const int n = gWidthRatios.Count();
  for (int side = 0; side < 2; ++side) {
    const rt::Array1<float>& cu = side == 0 ? gCUStreetSide : gCUHouseSide;
    p.Pass(3 + side);
    double x = CUOriginX, y = CUOriginY;
    for (int i = 1; i <= n; ++i) {
      const double nx = CUOriginX + CUUnitX * gWidthRatios(i), ny = CUOriginY + CUUnitY * cu(i);
      p.Line(x, y, nx, ny);
      x = nx;
      y = ny;
    }
    if (side == 0)
      p.Text(x, y + 35, " SS");
    else
      p.Text(x, y, " HS");
  }
}

}  // namespace

void gsbDrawCUGraph(platform::Surface* hDC, platform::PictureBox* target, int, int, int mode, int left, int top,
                    int width, int height, const ReportSupport::ReportFont& font, std::string& errorText) {
  errorText.clear();
  bool saved = false;
  try {
    if (mode == 0 && target) {
      platform::Surface& box = target->surface();
      box.Cls();
      box.Scale(0, 1000, 1001, -1000);
      BoxPlot plot(box);
      drawPasses(plot);
    } else if (mode == 1 && hDC) {
      const ReportSupport::FigureOnPage f = ReportSupport::gfnMapFigureOntoPage(
          *hDC, 0, 1000, 1001, -1000, left, top, width, height, ReportPages::gGraphFontSize);
      saved = true;
      PaperPlot plot(*hDC, f.tx, f.ty, f.textHeight, font);
      drawPasses(plot);
    }
  } catch (const std::exception& e) {
    errorText = rt::errorTextOf(e);
  }
  if (saved) hDC->RestoreDC();
}

}  // namespace RoadReportMod
