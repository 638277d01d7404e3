#pragma once
// One drawing model for a picture box and for the printer. A Surface maps logical coordinates
// onto the pixels of a paint target through a window (origin, extent) and a viewport (origin,
// extent); the old "user scale" of a picture box (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight)
// is the window with the viewport covering the whole target. Everything is drawn in target
// pixels, so text never comes out mirrored when the y axis runs upward.
//
// Two sets of calls share the mapping:
// - the picture-box methods: Line, Circle, Print, PaintPicture, Cls with CurrentX/CurrentY,
//   ForeColor, DrawWidth (pixels) and DrawStyle (solid, dash, dot);
// - the device-context calls: SaveDC/RestoreDC, SetWindowOrg/Ext, SetViewportOrg/Ext, SelectPen
//   (width in logical units, 0 is one pixel), MoveTo/LineTo and TextOut with a LogFont (height in
//   logical units, escapement in tenths of a degree counter-clockwise). The background of text is
//   always left as it is (transparent).
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include "platform/Units.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The old 32-bit colour value (red in the lowest byte, &HBBGGRR) and QColor.
QColor ColorFromRGB(long rgb);
long RGBFromColor(const QColor& color);

// Something a Surface paints on: an image or a printer page. The painter is started on first use.
class PaintTarget {
 public:
  virtual ~PaintTarget() = default;
  // The painter for the next output; marks the current page as having output.
  virtual QPainter& Painter() = 0;
  virtual QSizeF PixelSize() const = 0;
  virtual double DpiX() const = 0;
  virtual double DpiY() const = 0;
};

// A font as the device-context calls describe it.
struct LogFont {
  int height = 0;        // logical units; > 0 cell height, < 0 character height
  int escapement = 0;    // tenths of a degree, counter-clockwise
  int weight = 400;      // 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string faceName;  // empty: the default proportional TrueType face
};

// Line styles of the picture box's DrawStyle and of a device-context pen (the same codes).
enum LineStyle { StyleSolid = 0, StyleDash = 1, StyleDot = 2 };

// A pen for the device-context calls.
struct Pen {
  long color = 0;
  double width = 0;  // logical units; 0 draws one pixel wide
  int style = StyleSolid;
};

class Surface {
 public:
  explicit Surface(PaintTarget& target);
  virtual ~Surface() = default;
  PaintTarget& Target() { return target_; }

  // --- mapping -------------------------------------------------------------------------------
  // The user scale of a picture box: the window becomes (left, top, width, height), the viewport
  // the whole target.
  void Scale(double left, double top, double width, double height);
  double ScaleLeft() const { return winOrg_.x(); }
  double ScaleTop() const { return winOrg_.y(); }
  double ScaleWidth() const { return winExt_.width(); }
  double ScaleHeight() const { return winExt_.height(); }
  void SetWindowOrg(double x, double y) { winOrg_ = {x, y}; }
  void SetWindowExt(double w, double h) { winExt_ = {w, h}; }
  void SetViewportOrg(double x, double y) { vpOrg_ = {x, y}; fullViewport_ = false; }
  void SetViewportExt(double w, double h) { vpExt_ = {w, h}; fullViewport_ = false; }
  // Identity mapping: logical units are target pixels (a device context's default).
  void ResetMapping();
  QPointF ToPixels(double x, double y) const;
  QPointF FromPixels(QPointF px) const;
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;

  // --- picture-box methods ----------------------------------------------------------------------
  double CurrentX = 0;
  double CurrentY = 0;
  long ForeColor = 0;
  long BackColor = 0xFFFFFF;
  int DrawWidth = 1;  // pixels
  int DrawStyle = StyleSolid;  // lines and circles of the picture-box methods
  QFont Font{QStringLiteral("Arial"), 8};

  void Cls();
  // A line in ForeColor (or the colour given) and DrawWidth; CurrentX/Y move to its end.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, long color);
  // A circle or ellipse, or an arc of it from start to end (radians, counter-clockwise on the
  // screen from the direction to the right; start and end both 0 draw the whole curve), in
  // DrawWidth and DrawStyle. The radius is in units of the x axis and belongs to the longer
  // extent: aspect (vertical / horizontal extent) up to 1 makes the vertical radius
  // radius * aspect, above 1 the horizontal radius radius / aspect.
  void Circle(double x, double y, double radius, long color, double start = 0, double end = 0, double aspect = 1);
  void Circle(double x, double y, double radius) { Circle(x, y, radius, ForeColor); }
  // Text in Font and ForeColor with its top-left corner at CurrentX/CurrentY; afterwards CurrentX
  // is ScaleLeft again and CurrentY one line further down.
  void Print(const QString& text);
  // The same without a line end of its own: each CR LF in the text ends a line (CurrentX back to
  // ScaleLeft, CurrentY one line down); after the last piece CurrentX stands at its end.
  void PrintText(const QString& text);
  // The same for text whose next output is placed anew (the next cell of a table row): CurrentX is
  // left at the start of the last piece, whose width is not measured.
  void PrintTextPlacedAnew(const QString& text);
  double TextWidth(const QString& text) const;
  // The largest TextWidth of texts (0 for none). Many texts of a few plain characters (a table's
  // numbers) are not each measured whole: when every two of their characters measure together as
  // the two apart (no kerning or joining between them), each text is taken to measure its
  // characters' sum, and the one of the largest sum, measured whole, must keep to it.
  double WidestTextWidth(const std::vector<QString>& texts) const;
  double TextHeight(const QString& text) const;
  void PaintPicture(const QImage& picture, double x, double y, double width, double height);

  // --- device-context calls -------------------------------------------------------------------------
  void SaveDC();
  void RestoreDC();
  // Selects a pen and gives back the one it replaces.
  Pen SelectPen(const Pen& pen);
  long TextColor = 0;
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Text with its top-left corner at (x, y), turned by the font's escapement about that point.
  void TextOut(double x, double y, const QString& text, const LogFont& font);
  // The width and height (ascent and descent) in user units, both positive, of what TextOut writes
  // for text in font, unrotated.
  QSizeF TextOutSize(const QString& text, const LogFont& font) const;

 private:
  struct State {
    QPointF winOrg, vpOrg;
    QSizeF winExt, vpExt;
    Pen pen;
    QPointF pos;
    bool fullViewport;
  };
  // Font at the target's resolution, with its metrics; the last few are kept, so that a font
  // asked for again looks its engine up once, not at every text.
  struct PixelFont {
    QFont from;  // Font as it was
    double dpi = 0;
    QFont font;
    std::optional<QFontMetricsF> metrics;
  };
  static constexpr std::size_t kPixelFonts = 4;
  const PixelFont& pixelFontOfFont() const;
  // Sets a pixel font on the painter unless it holds it from the last call.
  void usePixelFont(QPainter& p, const QFont& f);
  void printPieces(const QString& text, bool advance);
  QPointF toPixels(double x, double y, double ppuX, double ppuY) const;
  QPen linePen(const QColor& color, double widthPx, int style) const;
  void drawSegment(QPointF a, QPointF b, const QColor& color, double widthPx, int style);

  PaintTarget& target_;
  QPointF winOrg_{0, 0}, vpOrg_{0, 0};
  QSizeF winExt_{1, 1}, vpExt_{1, 1};
  bool fullViewport_ = false;  // the viewport follows the target's size (user scale)
  Pen pen_;
  QPointF pos_{0, 0};
  std::vector<State> saved_;
  mutable std::array<PixelFont, kPixelFonts> pixelFonts_;  // the one used last first
  const QPainter* fontPainter_ = nullptr;                  // the painter given fontGiven_, which made it fontHeld_
  QFont fontGiven_, fontHeld_;
};

// A target that is an image in memory (the picture box's persistent picture).
class ImageTarget : public PaintTarget {
 public:
  explicit ImageTarget(QSize size, QColor fill = Qt::white);
  ~ImageTarget() override;
  QPainter& Painter() override;
  QSizeF PixelSize() const override { return image_.size(); }
  double DpiX() const override { return 96; }
  double DpiY() const override { return 96; }
  // Ends painting and gives the picture as it stands.
  const QImage& Image();
  void Resize(QSize size, QColor fill);

 private:
  void end();
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

// The picture box: a widget that shows the picture its Surface draws (kept like AutoRedraw).
// Its user scale starts as twips, 15 to a pixel. Whatever is drawn through surface() shows at the
// box's next paint, which the call asks for: a drawing never waits on screen for another window to
// paint over the box.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  Surface& surface() {
    sync();
    update();
    return surface_;
  }
  QImage Picture() { sync(); return target_.Image(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The picture follows the box's size, also while the box is hidden.
  void sync();
  ImageTarget target_;
  Surface surface_;
};

}  // namespace platform
