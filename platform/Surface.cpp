#include "platform/Surface.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace platform {

QColor ColorFromRGB(long rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

long RGBFromColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

Surface::Surface(PaintTarget& target) : target_(target) { ResetMapping(); }

void Surface::Scale(double left, double top, double width, double height) {
  winOrg_ = {left, top};
  winExt_ = {width, height};
  vpOrg_ = {0, 0};
  fullViewport_ = true;
}

void Surface::ResetMapping() {
  winOrg_ = vpOrg_ = {0, 0};
  winExt_ = vpExt_ = {1, 1};
  fullViewport_ = false;
}

QPointF Surface::ToPixels(double x, double y) const { return toPixels(x, y, PixelsPerUnitX(), PixelsPerUnitY()); }

QPointF Surface::toPixels(double x, double y, double ppuX, double ppuY) const {
  return {vpOrg_.x() + (x - winOrg_.x()) * ppuX, vpOrg_.y() + (y - winOrg_.y()) * ppuY};
}

QPointF Surface::FromPixels(QPointF px) const {
  return {winOrg_.x() + (px.x() - vpOrg_.x()) / PixelsPerUnitX(),
          winOrg_.y() + (px.y() - vpOrg_.y()) / PixelsPerUnitY()};
}

double Surface::PixelsPerUnitX() const {
  const double vp = fullViewport_ ? target_.PixelSize().width() : vpExt_.width();
  return winExt_.width() == 0 ? 0 : vp / winExt_.width();
}

double Surface::PixelsPerUnitY() const {
  const double vp = fullViewport_ ? target_.PixelSize().height() : vpExt_.height();
  return winExt_.height() == 0 ? 0 : vp / winExt_.height();
}

void Surface::Cls() {
  QPainter& p = target_.Painter();
  const QSizeF size = target_.PixelSize();
  p.fillRect(QRectF(QPointF(0, 0), size), ColorFromRGB(BackColor));
  CurrentX = CurrentY = 0;
}

static Qt::PenStyle qtStyle(int style) {
  switch (style) {
    case StyleDash: return Qt::DashLine;
    case StyleDot: return Qt::DotLine;
    default: return Qt::SolidLine;
  }
}

// The pen of a line or a curve: widthPx pixels wide (one pixel up to 1) in a line style.
QPen Surface::linePen(const QColor& color, double widthPx, int style) const {
  // A dotted or dashed line is at least as wide as a screen pixel: its dots and dashes, which
  // grow with the pen's width, then show on a printer's page as they do on the screen rather
  // than blurring into a solid hairline.
  if (style != StyleSolid) widthPx = std::max(widthPx, target_.DpiX() / 96.0);
  QPen pen(color);
  pen.setStyle(qtStyle(style));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (widthPx <= 1) {
    pen.setWidth(0);  // cosmetic: one pixel
    pen.setCosmetic(true);
  } else {
    pen.setWidthF(widthPx);
  }
  return pen;
}

void Surface::drawSegment(QPointF a, QPointF b, const QColor& color, double widthPx, int style) {
  QPainter& p = target_.Painter();
  p.setPen(linePen(color, widthPx, style));
  p.setRenderHint(QPainter::Antialiasing, false);
  if (a == b)
    p.drawPoint(a);
  else
    p.drawLine(a, b);
}

void Surface::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

void Surface::Line(double x1, double y1, double x2, double y2, long color) {
  drawSegment(ToPixels(x1, y1), ToPixels(x2, y2), ColorFromRGB(color), DrawWidth, DrawStyle);
  CurrentX = x2;
  CurrentY = y2;
}

void Surface::Circle(double x, double y, double radius, long color, double start, double end, double aspect) {
  // The radius is measured along the x axis; the aspect is the ratio of the vertical to the
  // horizontal extent, and the radius always belongs to the longer one.
  const double unit = std::abs(PixelsPerUnitX());
  double rx = std::abs(radius) * unit, ry = rx;
  if (aspect > 1) rx /= aspect;
  else ry *= std::abs(aspect);
  double span = 2 * M_PI;
  if (start != 0 || end != 0) {
    span = end - start;
    if (span <= 0) span += 2 * M_PI;
  }
  // A polyline with a step of about two pixels along the curve, so that a dotted pen runs on
  // without a break and the points lie on the curve for any target.
  const int steps = std::clamp(int(std::ceil(span * std::max(rx, ry) / 2)), 8, 1440);
  const QPointF c = ToPixels(x, y);
  QPolygonF points;
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = start + span * i / steps;  // counter-clockwise as seen on the screen
    points << QPointF(c.x() + rx * std::cos(t), c.y() - ry * std::sin(t));
  }
  QPainter& p = target_.Painter();
  p.setPen(linePen(ColorFromRGB(color), DrawWidth, DrawStyle));
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawPolyline(points);
  CurrentX = x;
  CurrentY = y;
}

static QFont pixelFont(const QFont& font, double dpiY) {
  QFont f(font);
  if (font.pointSizeF() > 0) f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * dpiY / 72))));
  return f;
}

const Surface::PixelFont& Surface::pixelFontOfFont() const {
  const double dpi = target_.DpiY();
  auto same = [&](const PixelFont& k) {
    return k.metrics && k.dpi == dpi && k.from.resolveMask() == Font.resolveMask() && k.from == Font;
  };
  std::size_t at = 0;
  while (at < kPixelFonts && !same(pixelFonts_[at])) ++at;
  if (at == kPixelFonts) {
    at = kPixelFonts - 1;  // the one used longest ago makes way
    PixelFont& made = pixelFonts_[at];
    made.from = Font;
    made.dpi = dpi;
    made.font = pixelFont(Font, dpi);
    made.metrics.emplace(made.font);
  }
  std::rotate(pixelFonts_.begin(), pixelFonts_.begin() + std::ptrdiff_t(at), pixelFonts_.begin() + std::ptrdiff_t(at) + 1);
  return pixelFonts_.front();
}

void Surface::usePixelFont(QPainter& p, const QFont& f) {
  // A font given again, on a painter that still holds it, is not set anew: a font set anew looks
  // its engine up again for each text drawn in it.
  if (&p == fontPainter_ && p.font() == fontHeld_ && f.resolveMask() == fontGiven_.resolveMask() && f == fontGiven_)
    return;
  p.setFont(f);
  fontPainter_ = &p;
  fontGiven_ = f;
  fontHeld_ = p.font();
}

void Surface::Print(const QString& text) {
  QPainter& p = target_.Painter();
  const PixelFont& pf = pixelFontOfFont();
  const QFontMetricsF& fm = *pf.metrics;
  usePixelFont(p, pf.font);
  p.setPen(ColorFromRGB(ForeColor));
  const QPointF at = ToPixels(CurrentX, CurrentY);
  p.drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
  CurrentX = ScaleLeft();
  const double ppu = PixelsPerUnitY();
  if (ppu != 0) CurrentY += fm.height() / ppu;
}

void Surface::printPieces(const QString& text, bool advance) {
  const PixelFont& pf = pixelFontOfFont();
  const QFont& f = pf.font;
  const QFontMetricsF& fm = *pf.metrics;
  const double ppuX = PixelsPerUnitX(), ppuY = PixelsPerUnitY();
  const QLatin1StringView lineEnd("\r\n");
  for (qsizetype from = 0;;) {
    const qsizetype end = text.indexOf(lineEnd, from);
    const QString piece = text.mid(from, end < 0 ? -1 : end - from);
    if (!piece.isEmpty()) {
      QPainter& p = target_.Painter();
      usePixelFont(p, f);
      p.setPen(ColorFromRGB(ForeColor));
      const QPointF at = toPixels(CurrentX, CurrentY, ppuX, ppuY);
      p.drawText(QPointF(at.x(), at.y() + fm.ascent()), piece);
      if (ppuX != 0 && advance && end < 0) CurrentX += fm.horizontalAdvance(piece) / ppuX;
    }
    if (end < 0) break;
    from = end + lineEnd.size();
    CurrentX = ScaleLeft();
    if (ppuY != 0) CurrentY += fm.height() / ppuY;
  }
}

void Surface::PrintText(const QString& text) { printPieces(text, true); }

void Surface::PrintTextPlacedAnew(const QString& text) { printPieces(text, false); }

double Surface::TextWidth(const QString& text) const {
  const QFontMetricsF& fm = *pixelFontOfFont().metrics;
  const double ppu = PixelsPerUnitX();
  return ppu == 0 ? 0 : std::abs(fm.horizontalAdvance(text) / ppu);
}

double Surface::WidestTextWidth(const std::vector<QString>& texts) const {
  const QFontMetricsF& fm = *pixelFontOfFont().metrics;
  const double ppu = PixelsPerUnitX();
  if (ppu == 0) return 0;
  auto whole = [&](const QString& t) { return std::abs(fm.horizontalAdvance(t) / ppu); };
  auto measureAll = [&] {
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, whole(t));
    return widest;
  };
  // The characters, printable ASCII only (one script, one font engine).
  std::array<bool, 128> used{};
  std::vector<char16_t> chars;
  for (const QString& t : texts)
    for (const QChar c : t) {
      const char16_t u = c.unicode();
      if (u < 0x21 || u > 0x7e) return measureAll();
      if (!used[u]) chars.push_back(u);
      used[u] = true;
    }
  const std::size_t k = chars.size();
  if (texts.size() <= 4 * (k * k + k)) return measureAll();
  // Advances in pixels are whole 64ths, so that their sums are exact.
  std::array<double, 128> advance{};
  for (const char16_t a : chars) advance[a] = fm.horizontalAdvance(QString(QChar(a)));
  for (const char16_t a : chars)
    for (const char16_t b : chars) {
      const QChar pair[2] = {QChar(a), QChar(b)};
      if (fm.horizontalAdvance(QString(pair, 2)) != advance[a] + advance[b]) return measureAll();
    }
  const QString* longest = nullptr;
  double most = -1;
  for (const QString& t : texts) {
    double sum = 0;
    for (const QChar c : t) sum += advance[c.unicode()];
    if (sum > most) {
      most = sum;
      longest = &t;
    }
  }
  // The widest measured whole keeps to its sum, or every text is measured.
  return fm.horizontalAdvance(*longest) == most ? std::abs(most / ppu) : measureAll();
}

double Surface::TextHeight(const QString& text) const {
  const QFontMetricsF& fm = *pixelFontOfFont().metrics;
  const double ppu = PixelsPerUnitY();
  return ppu == 0 ? 0 : std::abs(fm.height() / ppu);
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  QPainter& p = target_.Painter();
  const QRectF r(ToPixels(x, y), ToPixels(x + width, y + height));
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(r.normalized(), picture);
}

void Surface::SaveDC() { saved_.push_back({winOrg_, vpOrg_, winExt_, vpExt_, pen_, pos_, fullViewport_}); }

void Surface::RestoreDC() {
  if (saved_.empty()) return;
  const State s = saved_.back();
  saved_.pop_back();
  winOrg_ = s.winOrg;
  vpOrg_ = s.vpOrg;
  winExt_ = s.winExt;
  vpExt_ = s.vpExt;
  pen_ = s.pen;
  pos_ = s.pos;
  fullViewport_ = s.fullViewport;
}

Pen Surface::SelectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

void Surface::MoveTo(double x, double y) { pos_ = {x, y}; }

void Surface::LineTo(double x, double y) {
  const double widthPx = pen_.width * std::abs(PixelsPerUnitX());
  drawSegment(ToPixels(pos_.x(), pos_.y()), ToPixels(x, y), ColorFromRGB(pen_.color), widthPx, pen_.style);
  pos_ = {x, y};
}

namespace {

// The font TextOut writes with for a height of heightPx pixels.
QFont textOutFont(const LogFont& lf, double heightPx) {
  QFont f(lf.faceName.empty() ? QStringLiteral("Arial") : QString::fromLatin1(lf.faceName.c_str()));
  f.setStyleStrategy(QFont::PreferOutline);
  f.setPixelSize(1000);
  const QFontMetricsF probe(f);
  // A positive height is the whole cell (ascent and descent), a negative one the em height.
  const double pixelSize = lf.height > 0 ? heightPx * 1000 / (probe.ascent() + probe.descent()) : heightPx;
  f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  f.setBold(lf.weight >= 700);
  f.setItalic(lf.italic);
  f.setUnderline(lf.underline);
  f.setStrikeOut(lf.strikeOut);
  return f;
}

}  // namespace

QSizeF Surface::TextOutSize(const QString& text, const LogFont& lf) const {
  const double heightPx = std::abs(lf.height * PixelsPerUnitY());
  const double ppx = std::abs(PixelsPerUnitX()), ppy = std::abs(PixelsPerUnitY());
  if (heightPx < 0.5 || text.isEmpty() || ppx == 0 || ppy == 0) return {};
  const QFontMetricsF fm(textOutFont(lf, heightPx));
  return {fm.horizontalAdvance(text) / ppx, (fm.ascent() + fm.descent()) / ppy};
}

void Surface::TextOut(double x, double y, const QString& text, const LogFont& lf) {
  const double heightPx = std::abs(lf.height * PixelsPerUnitY());
  if (heightPx < 0.5 || text.isEmpty()) return;
  const QFont f = textOutFont(lf, heightPx);
  QPainter& p = target_.Painter();
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(f);
  p.setPen(ColorFromRGB(TextColor));
  p.translate(ToPixels(x, y));
  p.rotate(-lf.escapement / 10.0);
  p.drawText(QPointF(0, QFontMetricsF(f).ascent()), text);
  p.restore();
}

// --- ImageTarget --------------------------------------------------------------------------------

ImageTarget::ImageTarget(QSize size, QColor fill)
    : image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
  image_.fill(fill);
}

ImageTarget::~ImageTarget() { end(); }

QPainter& ImageTarget::Painter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  return *painter_;
}

void ImageTarget::end() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

const QImage& ImageTarget::Image() {
  end();
  return image_;
}

void ImageTarget::Resize(QSize size, QColor fill) {
  end();
  QImage next(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  next.fill(fill);
  {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
}

// --- PictureBox ---------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), target_(QSize(1, 1)), surface_(target_) {
  surface_.Scale(0, 0, 15, 15);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, target_.Image());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  sync();
  QWidget::resizeEvent(event);
}

void PictureBox::sync() {
  const QSize now = size().expandedTo(QSize(1, 1));
  const QSize old = target_.PixelSize().toSize();
  if (now == old) return;
  const bool twips = surface_.ScaleLeft() == 0 && surface_.ScaleTop() == 0 &&
                     surface_.ScaleWidth() == 15.0 * old.width() &&
                     surface_.ScaleHeight() == 15.0 * old.height();
  target_.Resize(now, ColorFromRGB(surface_.BackColor));
  if (twips) surface_.Scale(0, 0, 15.0 * now.width(), 15.0 * now.height());
}

}  // namespace platform
