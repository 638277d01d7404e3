#pragma once
// The strokes and texts of a report plot in either of its two modes, so that one drawing routine
// serves the picture box and the printer: on screen through the picture box's own methods (its
// DrawStyle, DrawWidth, ForeColor, Print), on paper through device-context calls with every point
// divided by the printer's twips per pixel and rounded, each element's pen selected for it and the
// first replaced pen put back at the end (also when the drawing stops on an error), texts through
// gsbDrawRotatedText in the device's text colour. The roadway report's isoline plot and the layout
// template tool's template use it.
#include <string>

#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"

namespace ReportSupport {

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
      s_.Print(platform::ToQString(text));
      return;
    }
    int flags = 0, height = textHeight_;
    std::string t = text;
    double px = rt::CLng(x / tx_), py = rt::CLng(y / ty_);
    float angle = 0, sx = 1, sy = 1;
    ReportSupport::gsbDrawRotatedText(s_, font_, flags, t, px, py, height, angle, sx, sy);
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

}  // namespace ReportSupport
