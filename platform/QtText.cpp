#include "platform/QtText.h"

#include <QList>

#include "runtime/Text.h"

namespace platform {
namespace {

// The Windows-1252 byte of c, or -1 where that code page has none.
int byteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int b = 0x80; b < 0xA0; ++b)
    if (rt::Cp1252Char(static_cast<unsigned char>(b)) == c) return b;
  return -1;
}

QChar charOf(unsigned char b) { return QChar(char16_t(rt::Cp1252Char(b))); }

char toByte(char32_t c) {
  const int b = byteOf(c);
  return b < 0 ? '?' : char(b);
}

}  // namespace

QString ToQString(std::string_view bytes) {
  QString out(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* c = out.data();
  for (unsigned char b : bytes) *c++ = charOf(b);
  return out;
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (char32_t c : text.toUcs4()) out.push_back(toByte(c));
  return out;
}

QString NamesToQString(std::string_view text) {
  QString out;
  out.reserve(qsizetype(text.size()));
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = rt::Utf8SequenceAt(text.substr(i))) {
      out += QString::fromUtf8(text.data() + i, qsizetype(n));
      i += n;
      continue;
    }
    out += charOf(static_cast<unsigned char>(text[i++]));
  }
  return out;
}

std::string NamesFromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (char32_t c : text.toUcs4()) {
    const int b = byteOf(c);
    if (b >= 0) {
      out.push_back(char(b));
      continue;
    }
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
  }
  return out;
}

std::string PathFromQString(const QString& path) {
  const QByteArray utf8 = path.toUtf8();
  return std::string(utf8.constData(), size_t(utf8.size()));
}

}  // namespace platform
