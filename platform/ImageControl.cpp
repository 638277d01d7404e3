#include "platform/ImageControl.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Clipboard.h"
#include "platform/Metafile.h"
#include "platform/QtText.h"

namespace platform {

static qint64 gAllocationLimit = qint64(256) * 1024 * 1024;

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void ImageControl::SetAllocationLimit(qint64 bytes) { gAllocationLimit = bytes; }
qint64 ImageControl::AllocationLimit() { return gAllocationLimit; }

namespace {
// The picture file at path (a path as PathToQString gives it), opened by the path's bytes, so that
// a name outside UTF-8 opens its own file; the reader takes the format from the contents, else
// from the name's extension.
struct FileImage {
  QFile file;
  QImageReader reader;
  explicit FileImage(const QString& path) {
    const int fd = ::open(PathFromQString(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      if (fd >= 0) ::close(fd);
      reader.setFileName(path);  // fails with Qt's own reason ("File not found" ...)
      return;
    }
    reader.setDevice(&file);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
  }
};

bool readSize(QImageReader& reader, QSize& size) {
  if (!reader.canRead()) return false;
  size = reader.size();
  return size.isValid();
}

// Qt has no reader of Windows metafiles: a file that begins as one is read whole (it is small;
// one larger than the allocation limit is not read) and drawn by libwmf.
bool readMetafile(FileImage& image, QByteArray& bytes) {
  QFile& file = image.file;
  if (!file.isOpen()) return false;
  if (!Metafile::IsMetafile(file.peek(18))) return false;
  if (file.size() > gAllocationLimit) return false;
  bytes = file.readAll();
  return true;
}
}  // namespace

bool ImageControl::ReadImageSize(const QString& path, QSize& size) {
  FileImage image(path);
  if (QByteArray bytes; readMetafile(image, bytes)) return Metafile::ReadSize(bytes, size);
  return readSize(image.reader, size);
}

bool ImageControl::ReadImageSize(const QByteArray& bytes, const QByteArray& format, QSize& size) {
  if (Metafile::IsMetafile(bytes)) return Metafile::ReadSize(bytes, size);
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  return readSize(reader, size);
}

static bool withinLimit(QSize size) {
  return size.isValid() && qint64(size.width()) * qint64(size.height()) * 4 <= gAllocationLimit;
}

bool ImageControl::Load(const QString& path, QString* error) {
  FileImage image(path);
  if (QByteArray bytes; readMetafile(image, bytes)) return LoadMetafile(bytes, error);
  return LoadFrom(image.reader, error);
}

bool ImageControl::LoadData(const QByteArray& bytes, const QByteArray& format, QString* error) {
  if (Metafile::IsMetafile(bytes)) return LoadMetafile(bytes, error);
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  return LoadFrom(reader, error);
}

bool ImageControl::LoadFrom(QImageReader& reader, QString* error) {
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    if (error) *error = reader.errorString();
    return false;
  }
  if (!withinLimit(size)) {
    if (error) *error = QStringLiteral("The picture is too large.");
    return false;
  }
  reader.setAllocationLimit(int(std::max<qint64>(1, gAllocationLimit / (1024 * 1024))));
  QImage image = reader.read();
  if (image.isNull()) {
    if (error) *error = reader.errorString();
    return false;
  }
  picture_ = image;
  update();
  return true;
}

bool ImageControl::LoadMetafile(const QByteArray& bytes, QString* error) {
  const QImage image = Metafile::Render(bytes, gAllocationLimit, error);
  return !image.isNull() && SetPicture(image);
}

bool ImageControl::SetPicture(const QImage& image) {
  if (!image.isNull() && !withinLimit(image.size())) return false;
  picture_ = image;
  update();
  return true;
}

void ImageControl::ClearPicture() {
  picture_ = QImage();
  update();
}

bool ImageControl::SaveBmp24(const QString& path) const {
  if (picture_.isNull()) return false;
  QImageWriter writer(path, "bmp");
  return writer.write(picture_.convertToFormat(QImage::Format_RGB888));
}

void ImageControl::CopyToClipboard() const {
  if (!picture_.isNull()) Clipboard::SetImage(picture_);
}

bool ImageControl::ClipboardHasPicture() {
  return Clipboard::HasImage() && withinLimit(Clipboard::GetImage().size());
}

bool ImageControl::Paste() {
  if (!ClipboardHasPicture()) return false;
  return SetPicture(Clipboard::GetImage());
}

void ImageControl::SetSizeTwips(double width, double height) {
  widthTwips_ = width;
  heightTwips_ = height;
  resize(std::max(0, int(std::lround(width / 15))), std::max(0, int(std::lround(height / 15))));
}

double ImageControl::WidthTwips() const { return widthTwips_ >= 0 ? widthTwips_ : width() * 15.0; }
double ImageControl::HeightTwips() const { return heightTwips_ >= 0 ? heightTwips_ : height() * 15.0; }

void ImageControl::SetDestinationTwips(const QRectF& dest, const QRectF& clip) {
  hasDest_ = true;
  dest_ = dest;
  clip_ = clip;
  update();
}

void ImageControl::ClearDestination() {
  hasDest_ = false;
  update();
}

void ImageControl::Render(QPainter& painter, const QRectF& target) const {
  if (picture_.isNull() || target.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, picture_);
  painter.restore();
}

QSizeF ImageControl::FitTopLeft(int w, int h, double cw, double ch) {
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return {};
  const float fw = float(w), fh = float(h), fcw = float(cw), fch = float(ch);
  if (fh / fw > fch / fcw) return QSizeF(double(fw * fch / fh), double(fch));
  return QSizeF(double(fcw), double(fh * fcw / fw));
}

void ImageControl::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!hasDest_) {
    p.drawImage(rect(), picture_);
    return;
  }
  auto px = [](const QRectF& r) { return QRectF(r.x() / 15, r.y() / 15, r.width() / 15, r.height() / 15); };
  p.setClipRect(px(clip_));
  p.drawImage(px(dest_), picture_);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) emit leftButtonClicked();
  QWidget::mouseReleaseEvent(event);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) emit rightButtonPressed(event->pos());
  QWidget::mousePressEvent(event);
}

void ImageControl::keyPressEvent(QKeyEvent* event) {
  emit keyPressed(event->key());
  QWidget::keyPressEvent(event);
}

}  // namespace platform
