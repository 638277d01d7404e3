#pragma once
// The strokes and texts of a report plot in either of its two modes, so that one drawing routine
// serves the picture box and the printer: on screen through the picture box's own methods (its
// DrawStyle, DrawWidth, ForeColor, Print), on paper through device-context calls with every point
// divided by the printer's twips per pixel and rounded, each element's pen selected for it and the
// first replaced pen put back at the end (also when the drawing stops on an error), texts through
// gsbDrawRotatedText in the device's text colour. The roadway report's isoline plot, the layout
// template tool's template and the floodlight isocandela chart use it; gfnDrawPlot runs a drawing
// in either mode and gives the printer's state back on every path.
#include <QSizeF>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace ReportSupport {

// A plot's texts are the suite's, and a file name they carry (a template's description line) shows
// as written (platform's NamesToQString).
// The width and height in plot units (both positive) of a text a plot writes: on a picture box in
// its font; on paper through gsbDrawRotatedText at textHeight logical units in font, the plot's
// units being tx and ty logical units apart.
inline QSizeF gfnPlotTextSize(const platform::Surface& box, const std::string& text) {
  const QString q = platform::NamesToQString(text);
  return {box.TextWidth(q), box.TextHeight(q)};
}
inline QSizeF gfnPlotTextSize(const platform::Surface& dc, double tx, double ty, int textHeight, const ReportFont& font,
                              const std::string& text) {
  platform::LogFont lf;
  lf.height = textHeight;
  lf.faceName = font.FaceName.substr(0, 31);
  const QSizeF logical = dc.TextOutSize(platform::NamesToQString(text), lf);
  return {logical.width() * std::abs(tx), logical.height() * std::abs(ty)};
}

class PlotDrawer {
 public:
  explicit PlotDrawer(platform::Surface& box) : s_(box), printer_(false) {}
  PlotDrawer(platform::Surface& dc, double tx, double ty, int textHeight, const ReportSupport::ReportFont& font)
      : s_(dc), printer_(true), tx_(tx), ty_(ty), textHeight_(textHeight), font_(font) {}
  ~PlotDrawer() { release(); }

  // The pen of the next element: width in pixels on screen, in logical units on paper.
  void Pen(long colour, int width, int style) {
    if (!printer_) {
      s_.DrawStyle = style;
      s_.DrawWidth = width;
      s_.ForeColor = colour;
      return;
    }
    const platform::Pen old = s_.SelectPen({colour, double(width), style});
    if (!selected_) previous_ = old;
    selected_ = true;
  }
  void Line(double x1, double y1, double x2, double y2) {
    if (!printer_) {
      s_.Line(x1, y1, x2, y2);
      return;
    }
    s_.MoveTo(rt::CLng(x1 / tx_), rt::CLng(y1 / ty_));
    s_.LineTo(rt::CLng(x2 / tx_), rt::CLng(y2 / ty_));
  }
  // On screen in colour (the box's drawing colour); on paper in the device's text colour.
  void Text(double x, double y, const std::string& text, long colour) {
    if (!printer_) {
      s_.ForeColor = colour;
      s_.CurrentX = x;
      s_.CurrentY = y;
      s_.Print(platform::NamesToQString(text));
      return;
    }
    int flags = 0, height = textHeight_;
    std::string t = text;
    double px = rt::CLng(x / tx_), py = rt::CLng(y / ty_);
    float angle = 0, sx = 1, sy = 1;
    ReportSupport::gsbDrawRotatedText(s_, font_, flags, t, px, py, height, angle, sx, sy);
  }
  // The width and height in plot units (both positive) of what Text writes for text.
  QSizeF TextSize(const std::string& text) const {
    return printer_ ? gfnPlotTextSize(s_, tx_, ty_, textHeight_, font_, text) : gfnPlotTextSize(s_, text);
  }
  void release() {
    if (selected_) s_.SelectPen(previous_);
    selected_ = false;
  }
  bool printer() const { return printer_; }
  platform::Surface& surface() { return s_; }

 private:
  platform::Surface& s_;
  bool printer_;
  double tx_ = 1, ty_ = 1;
  int textHeight_ = 0;
  ReportSupport::ReportFont font_;
  platform::Pen previous_;
  bool selected_ = false;
};

// Draws a plot through a PlotDrawer. Mode 0: on box, cleared, its scale set to the frame;
// mode 1: on hDC, the frame mapped into the page box left, top, width, height (twips) with texts of
// textPoints points, and the device context's saved state restored on every path, also after an
// error; any other mode draws nothing. Gives the description of the error the drawing stopped on,
// or an empty text.
inline std::string gfnDrawPlot(platform::Surface* hDC, platform::Surface& box, int mode, double frameLeft,
                                 double frameTop, double frameWidth, double frameHeight, int left, int top, int width,
                                 int height, const ReportFont& font, double textPoints,
                                 const std::function<void(PlotDrawer&)>& draw) {
  std::string errorText;
  bool saved = false;
  try {
    if (mode == 0) {
      box.Cls();
      box.Scale(frameLeft, frameTop, frameWidth, frameHeight);
      PlotDrawer d(box);
      draw(d);
    } else if (mode == 1 && hDC) {
      const FigureOnPage f = gfnMapFigureOntoPage(*hDC, frameLeft, frameTop, frameWidth, frameHeight, left, top,
                                                  width, height, textPoints);
      saved = true;
      PlotDrawer d(*hDC, f.tx, f.ty, f.textHeight, font);
      draw(d);
    }
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  if (saved) hDC->RestoreDC();
  return errorText;
}

}  // namespace ReportSupport
