#include "platform/RecordingTarget.h"

#include <cmath>

#include <QPaintEngine>
#include <QTextItem>

namespace platform {

namespace {

class RecordingEngine : public QPaintEngine {
 public:
  explicit RecordingEngine(RecordingTarget& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    if (state.state() & DirtyPen) pen_ = state.pen();
    if (state.state() & DirtyTransform) transform_ = state.transform();
    if (state.state() & DirtyBrush) brush_ = state.brush();
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) addLine(transform_.map(lines[i].p1()), transform_.map(lines[i].p2()));
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) addLine(transform_.map(QPointF(lines[i].p1())), transform_.map(QPointF(lines[i].p2())));
  }
  void drawPoints(const QPointF* points, int count) override {
    for (int i = 0; i < count; ++i) addLine(transform_.map(points[i]), transform_.map(points[i]));
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) addFill(brush_.color());
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) addFill(brush_.color());
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (mode == PolylineMode) {
      for (int i = 1; i < count; ++i) addLine(transform_.map(points[i - 1]), transform_.map(points[i]));
    } else {
      addFill(brush_.color());
    }
  }
  void drawPath(const QPainterPath&) override {}
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override { addImage(r, pm.size()); }
  void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
    addImage(r, image.size());
  }
  void drawTextItem(const QPointF& baseline, const QTextItem& item) override {
    RecordingTarget::TextCall t;
    // The item stands on its baseline; the record keeps its top-left corner, as Print places it.
    t.topLeft = transform_.map(QPointF(baseline.x(), baseline.y() - item.ascent()));
    t.text = item.text();
    t.width = item.width() * transform_.m11();
    t.height = (item.ascent() + item.descent()) * std::abs(transform_.m22());
    t.color = RGBFromColor(pen_.color());
    owner_.calls.push_back({RecordingTarget::Call::Text, owner_.texts.size()});
    owner_.texts.push_back(t);
  }

 private:
  void addLine(QPointF a, QPointF b) {
    RecordingTarget::LineCall l;
    l.from = a;
    l.to = b;
    l.color = RGBFromColor(pen_.color());
    l.width = pen_.widthF();
    l.style = pen_.style();
    owner_.calls.push_back({RecordingTarget::Call::Line, owner_.lines.size()});
    owner_.lines.push_back(l);
  }
  void addImage(const QRectF& r, QSize size) {
    owner_.calls.push_back({RecordingTarget::Call::Image, owner_.images.size()});
    owner_.images.push_back({transform_.mapRect(r), size});
  }
  void addFill(const QColor& color) {
    owner_.calls.push_back({RecordingTarget::Call::Fill, owner_.fills.size()});
    owner_.fills.push_back(RGBFromColor(color));
  }

  RecordingTarget& owner_;
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
};

}  // namespace

class RecordingTarget::Device : public QPaintDevice {
 public:
  Device(RecordingTarget& owner, QSize size) : engine_(owner), size_(size) {}
  QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }
  QSize size() const { return size_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  RecordingEngine engine_;
  QSize size_;
};

RecordingTarget::RecordingTarget(QSize size) : device_(std::make_unique<Device>(*this, size)) {}

RecordingTarget::~RecordingTarget() {
  if (painter_) painter_->end();
}

QPainter& RecordingTarget::Painter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(device_.get());
  return *painter_;
}

QSizeF RecordingTarget::PixelSize() const { return device_->size(); }

void RecordingTarget::Clear() {
  lines.clear();
  texts.clear();
  fills.clear();
  images.clear();
  calls.clear();
}

}  // namespace platform
