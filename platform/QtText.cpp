/*
 * Converts text between the core's bytes and QString, in four pairs that differ in how they treat
 * mixed encodings. The plain pair goes byte by byte through the single-byte table. The names pair
 * chooses per character, the header pair per line going in and per whole text coming back, and the
 * path pair marks stray bytes so that they survive the return. No state is kept between calls.
 */
#include "platform/QtText.h"

#include <QList>
#include <algorithm>

#include "runtime/Text.h"

namespace platform {
namespace {

// The Windows-1252 byte of c, or -1 where that code page has none.
int byteOf(char32_t c) {
  // Outside 0x80 to 0x9F the code point is the byte itself, so only those 32 are searched: U+20AC
  // is found at 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int b = 0x80; b < 0xA0; ++b)
    if (rt::Cp1252Char(static_cast<unsigned char>(b)) == c) return b;
  return -1;
}

QChar charOf(unsigned char b) { return QChar(char16_t(rt::Cp1252Char(b))); }

// The invisible marks of the bytes that a path holds outside UTF-8: U+E0100 + (byte - 0x80).
constexpr char32_t kByteMark = 0xE0100;
bool isByteMark(char32_t c) { return c >= kByteMark && c < kByteMark + 0x80; }

char toByte(char32_t c) {
  const int b = byteOf(c);
  return b < 0 ? '?' : char(b);
}

}  // namespace

QString ToQString(std::string_view bytes) {
  // Each byte gives exactly one UTF-16 unit, so the loop fills every uninitialised place.
  QString out(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* c = out.data();
  for (unsigned char b : bytes) *c++ = charOf(b);
  return out;
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  // Whole code points are taken, so a surrogate pair gives one "?" and not two.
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
    // The single byte wins where there is one: é leaves as E9, while 日 leaves as E6 97 A5.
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

QString HeaderToQString(std::string_view text) {
  QString out;
  out.reserve(qsizetype(text.size()));
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    out += rt::IsUtf8(line) ? QString::fromUtf8(line.data(), qsizetype(line.size())) : ToQString(line);
    // The line's end as it stands.
    std::size_t next = end;
    while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) out += QChar(text[next++]);
    start = next;
  }
  return out;
}

std::string HeaderFromQString(const QString& text) {
  const QList<uint> chars = text.toUcs4();
  // One character without a byte turns the whole text to UTF-8, so the result never mixes the two
  // encodings.
  if (std::all_of(chars.begin(), chars.end(), [](uint c) { return byteOf(c) >= 0; })) return FromQString(text);
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), size_t(utf8.size()));
}

QString PathToQString(std::string_view path) {
  QString out;
  out.reserve(qsizetype(path.size()));
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t n = rt::Utf8SequenceAt(path.substr(i));
    if (n > 0) {
      const QString c = QString::fromUtf8(path.data() + i, qsizetype(n));
      // A mark already in the name is split: U+E0100 goes on as F3, A0, 84 and 80, each marked, or
      // the way back would read it as byte 0x80.
      if (!isByteMark(c.toUcs4().value(0))) {
        out += c;
        i += n;
        continue;
      }
    }
    // A byte outside UTF-8 (or one of a mark that the name holds itself): shown, and marked.
    const auto b = static_cast<unsigned char>(path[i++]);
    out += charOf(b);
    if (b >= 0x80) {
      const char32_t mark = kByteMark + (b - 0x80);
      out += QString::fromUcs4(&mark, 1);
    }
  }
  return out;
}

std::string PathFromQString(const QString& path) {
  const QList<uint> chars = path.toUcs4();
  std::string out;
  out.reserve(size_t(chars.size()));
  for (qsizetype i = 0; i < chars.size(); ++i) {
    // The mark alone decides the byte and the character before it is dropped: é with U+E0169 gives
    // 0x80 + 0x69 = 0xE9.
    if (i + 1 < chars.size() && isByteMark(chars[i + 1])) {
      out.push_back(char(0x80 + (chars[++i] - kByteMark)));
      continue;
    }
    if (isByteMark(chars[i])) {
      out.push_back(char(0x80 + (chars[i] - kByteMark)));
      continue;
    }
    out += rt::Utf8Of(chars[i]);
  }
  return out;
}

}  // namespace platform
