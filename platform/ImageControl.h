#pragma once
// An image control: holds one picture and shows it stretched over its own area, or into a
// destination rectangle clipped to a destination clip rectangle when those are set. Files are read
// with their size known before decoding, and a picture whose decoded size would pass the
// allocation limit is refused instead of loaded. Windows metafiles are read too (Metafile.h).
//
// Sizes and rectangles of the twips calls are in screen twips (15 to a pixel); the control keeps
// the size in twips it was given, so that fits and print sizes computed from it stay exact while
// the widget itself is as many whole pixels as come nearest.
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

namespace platform {

class ImageControl : public QWidget {
  Q_OBJECT
 public:
  explicit ImageControl(QWidget* parent = nullptr);

  // Bytes a decoded picture may take (width × height × 4); 256 MiB unless changed.
  static void SetAllocationLimit(qint64 bytes);
  static qint64 AllocationLimit();

  // The pixel size of an image file without decoding it; false when it is not a readable image.
  // A file's path is given as PathToQString gives it.
  static bool ReadImageSize(const QString& path, QSize& size);
  // Reads the first image of a file; false (picture unchanged) when it cannot be read or is
  // larger than the allocation limit, with the reason in error.
  bool Load(const QString& path, QString* error = nullptr);
  // The same for a file's bytes already read; format is a hint (say, the file name's suffix), the
  // bytes' own signature decides.
  static bool ReadImageSize(const QByteArray& bytes, const QByteArray& format, QSize& size);
  bool LoadData(const QByteArray& bytes, const QByteArray& format, QString* error = nullptr);
  bool SetPicture(const QImage& image);
  void ClearPicture();
  bool HasPicture() const { return !picture_.isNull(); }
  const QImage& Picture() const { return picture_; }
  // Writes the picture as a 24-bit BMP; false when there is none or the file cannot be written.
  bool SaveBmp24(const QString& path) const;
  void CopyToClipboard() const;
  // A picture on the clipboard that Paste would take.
  static bool ClipboardHasPicture();
  bool Paste();

  // Outer size in twips (also the inner drawing area: the control has no border).
  void SetSizeTwips(double width, double height);
  double WidthTwips() const;
  double HeightTwips() const;
  double ScaleWidthTwips() const { return WidthTwips(); }
  double ScaleHeightTwips() const { return HeightTwips(); }
  // Destination rectangle and destination clip rectangle, twips from the top-left corner. Until
  // one is set (or after ClearDestination) the picture fills the whole control.
  void SetDestinationTwips(const QRectF& dest, const QRectF& clip);
  void ClearDestination();
  bool HasDestination() const { return hasDest_; }
  QRectF DestinationTwips() const { return dest_; }
  // Draws the picture into a rectangle of any painter (printer, image).
  void Render(QPainter& painter, const QRectF& target) const;

  // The top-left fit of an image of w x h pixels into an area of cw x ch units, in single
  // precision: when h / w > ch / cw the drawn height is ch and the width w * ch / h, otherwise
  // the drawn width is cw and the height h * cw / w. An empty image or area gives an empty size.
  static QSizeF FitTopLeft(int w, int h, double cw, double ch);

 signals:
  void rightButtonPressed(QPoint at);
  void keyPressed(int key);
  void leftButtonClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool LoadFrom(QImageReader& reader, QString* error);
  bool LoadMetafile(const QByteArray& bytes, QString* error);

  QImage picture_;
  double widthTwips_ = -1;
  double heightTwips_ = -1;
  bool hasDest_ = false;
  QRectF dest_;
  QRectF clip_;
};

}  // namespace platform
