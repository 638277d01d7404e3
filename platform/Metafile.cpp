#include "platform/Metafile.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <QtEndian>
#include <cstring>

namespace platform::Metafile {

namespace {

// Metafiles are drawn at the screen's resolution.
constexpr double kDotsPerInch = 96;

// One metafile opened in libwmf and scanned for its bounds; closed and freed with the object.
class Player {
 public:
  explicit Player(const QByteArray& bytes) : bytes_(bytes) {
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    // Non-fatal faults of a record are passed over, as a viewer passes over them; libwmf's own
    // messages stay off the terminal.
    const unsigned long flags = WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
      if (api_) wmf_api_destroy(api_);
      api_ = nullptr;
      return;
    }
    auto* data = reinterpret_cast<unsigned char*>(bytes_.data());
    if (wmf_mem_open(api_, data, long(bytes_.size())) != wmf_E_None) return;
    opened_ = true;
    unsigned int w = 0, h = 0;
    if (wmf_scan(api_, 0, &bounds_) != wmf_E_None) return;
    if (wmf_display_size(api_, &w, &h, kDotsPerInch, kDotsPerInch) != wmf_E_None) return;
    size_ = QSize(int(w), int(h));
    ok_ = w > 0 && h > 0 && w <= 32767 && h <= 32767;
  }
  ~Player() {
    if (!api_) return;
    if (opened_) wmf_mem_close(api_);
    wmf_api_destroy(api_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  bool ok() const { return ok_; }
  QSize size() const { return size_; }

  QImage play() {
    wmf_gd_t* gd = WMF_GD_GetData(api_);
    gd->type = wmf_gd_image;
    gd->bbox = bounds_;
    gd->width = unsigned(size_.width());
    gd->height = unsigned(size_.height());
    if (wmf_play(api_, 0, &bounds_) != wmf_E_None || !gd->gd_image) return {};
    const int* pixels = wmf_gd_image_pixels(gd->gd_image);
    if (!pixels) return {};
    // gd's true-colour pixels: 7 bits of transparency (0 opaque) above red, green and blue.
    QImage image(size_, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < size_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < size_.width(); ++x) {
        const unsigned p = unsigned(pixels[std::size_t(y) * std::size_t(size_.width()) + std::size_t(x)]);
        const int alpha = 255 - int((p >> 24) & 0x7f) * 255 / 127;
        auto over = [alpha](unsigned c) { return int((c * unsigned(alpha) + 255u * unsigned(255 - alpha)) / 255u); };
        line[x] = qRgb(over((p >> 16) & 0xff), over((p >> 8) & 0xff), over(p & 0xff));
      }
    }
    return image;
  }

 private:
  QByteArray bytes_;  // libwmf reads from this copy while it lives
  wmfAPI* api_ = nullptr;
  wmfD_Rect bounds_{};
  QSize size_;
  bool opened_ = false;
  bool ok_ = false;
};

}  // namespace

bool IsMetafile(const QByteArray& bytes) {
  if (bytes.size() < 18) return false;
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
  if (qFromLittleEndian<quint32>(b) == 0x9AC6CDD7u) return true;  // placeable
  const quint16 type = qFromLittleEndian<quint16>(b), header = qFromLittleEndian<quint16>(b + 2),
                version = qFromLittleEndian<quint16>(b + 4);
  return (type == 1 || type == 2) && header == 9 && (version == 0x0100 || version == 0x0300);
}

bool ReadSize(const QByteArray& bytes, QSize& size) {
  if (!IsMetafile(bytes)) return false;
  Player player(bytes);
  if (!player.ok()) return false;
  size = player.size();
  return true;
}

QImage Render(const QByteArray& bytes, qint64 maxBytes, QString* error) {
  auto fail = [error](const char* why) {
    if (error) *error = QString::fromLatin1(why);
    return QImage();
  };
  if (!IsMetafile(bytes)) return fail("The file is not a Windows metafile.");
  Player player(bytes);
  if (!player.ok()) return fail("The metafile cannot be read.");
  if (qint64(player.size().width()) * player.size().height() * 4 > maxBytes) return fail("The picture is too large.");
  QImage image = player.play();
  if (image.isNull()) return fail("The metafile cannot be drawn.");
  return image;
}

}  // namespace platform::Metafile
