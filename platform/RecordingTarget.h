#pragma once
// A paint target that draws nothing and records what a Surface painted on it: every line with its
// pen, every text with its top-left corner, and every clear. Positions are target pixels; a test
// maps them back to the surface's user units with Surface::FromPixels. For tests of plots.
#include <QColor>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Surface.h"

namespace platform {

class RecordingTarget : public PaintTarget {
 public:
  struct LineCall {
    QPointF from, to;  // pixels
    long color = 0;    // the pen's colour, &HBBGGRR
    double width = 0;  // the pen's width in pixels (0 for a one-pixel pen)
    Qt::PenStyle style = Qt::SolidLine;
  };
  struct TextCall {
    QPointF topLeft;  // pixels
    QString text;
    long color = 0;
    double width = 0;  // pixels: the text's advance in its font
    double height = 0;  // pixels: the text's ascent and descent in its font
  };
  struct ImageCall {
    QRectF rect;  // pixels
    QSize size;   // the picture's own size in pixels
  };
  // Every call in the order it came; a Page call marks where a printer page began (index: the
  // page's number), when a Printer records into this target.
  struct Call {
    enum Kind { Line, Text, Fill, Image, Page } kind;
    std::size_t index;  // into lines, texts, fills or images
  };

  explicit RecordingTarget(QSize size);
  ~RecordingTarget() override;
  QPainter& Painter() override;
  QSizeF PixelSize() const override;
  double DpiX() const override { return 96; }
  double DpiY() const override { return 96; }

  std::vector<LineCall> lines;
  std::vector<TextCall> texts;
  std::vector<long> fills;  // the colour of each area filled (a clear)
  std::vector<ImageCall> images;
  std::vector<Call> calls;
  void Clear();

  class Device;
 private:
  std::unique_ptr<Device> device_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace platform
