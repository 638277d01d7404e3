#include "runtime/Text.h"

#include <algorithm>
#include <vector>

#include "runtime/RuntimeError.h"

namespace rt {
namespace {

unsigned char upper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

unsigned char lower1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void checkNotNegative(long long n) {
  if (n < 0) raise(errInvalidProcedureCall);
}

// Like: matches s from si against pattern from pi, with backtracking for "*".
bool likeFrom(std::string_view s, std::size_t si, std::string_view p, std::size_t pi) {
  while (pi < p.size()) {
    char pc = p[pi];
    if (pc == '*') {
      while (pi < p.size() && p[pi] == '*') ++pi;
      if (pi == p.size()) return true;
      for (std::size_t k = si; k <= s.size(); ++k)
        if (likeFrom(s, k, p, pi)) return true;
      return false;
    }
    if (si >= s.size()) {
      // Still check the rest of the pattern for a malformed list.
      if (pc == '[' && p.find(']', pi) == std::string_view::npos) raise(93, "Invalid pattern string");
      return false;
    }
    unsigned char c = static_cast<unsigned char>(s[si]);
    if (pc == '?') {
      ++pi;
    } else if (pc == '#') {
      if (c < '0' || c > '9') return false;
      ++pi;
    } else if (pc == '[') {
      std::size_t close = p.find(']', pi + 1);
      if (close == std::string_view::npos) raise(93, "Invalid pattern string");
      std::string_view list = p.substr(pi + 1, close - pi - 1);
      bool negate = !list.empty() && list[0] == '!';
      if (negate) list.remove_prefix(1);
      bool found = false;
      for (std::size_t k = 0; k < list.size(); ++k) {
        unsigned char lo = static_cast<unsigned char>(list[k]);
        if (k + 2 < list.size() && list[k + 1] == '-') {
          unsigned char hi = static_cast<unsigned char>(list[k + 2]);
          if (lo > hi) raise(93, "Invalid pattern string");
          if (c >= lo && c <= hi) found = true;
          k += 2;
        } else if (c == lo) {
          found = true;
        }
      }
      // "[]" matches nothing (an empty list), "[!]" anything.
      if (found == negate) return false;
      pi = close + 1;
    } else {
      if (static_cast<unsigned char>(pc) != c) return false;
      ++pi;
    }
    ++si;
  }
  return si == s.size();
}

}  // namespace

std::string LTrim(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::string();
  std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string Left(std::string_view s, long long n) {
  checkNotNegative(n);
  return std::string(s.substr(0, static_cast<std::size_t>(std::min<long long>(n, s.size()))));
}

std::string Right(std::string_view s, long long n) {
  checkNotNegative(n);
  std::size_t k = static_cast<std::size_t>(std::min<long long>(n, s.size()));
  return std::string(s.substr(s.size() - k));
}

std::string Mid(std::string_view s, long long start) {
  if (start < 1) raise(errInvalidProcedureCall);
  if (start > static_cast<long long>(s.size())) return std::string();
  return std::string(s.substr(static_cast<std::size_t>(start - 1)));
}

std::string Mid(std::string_view s, long long start, long long length) {
  if (start < 1) raise(errInvalidProcedureCall);
  checkNotNegative(length);
  if (start > static_cast<long long>(s.size())) return std::string();
  return std::string(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

long long Len(std::string_view s) { return static_cast<long long>(s.size()); }

long long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find, false); }

long long InStr(long long start, std::string_view s, std::string_view find, bool textCompare) {
  if (start < 1) raise(errInvalidProcedureCall);
  long long n = static_cast<long long>(s.size());
  if (start > n + 1) return 0;
  if (find.empty()) return start;
  std::size_t from = static_cast<std::size_t>(start - 1);
  if (!textCompare) {
    std::size_t pos = s.find(find, from);
    return pos == std::string_view::npos ? 0 : static_cast<long long>(pos) + 1;
  }
  if (find.size() > s.size()) return 0;
  for (std::size_t i = from; i + find.size() <= s.size(); ++i) {
    std::size_t k = 0;
    while (k < find.size() && lowerAscii(s[i + k]) == lowerAscii(find[k])) ++k;
    if (k == find.size()) return static_cast<long long>(i) + 1;
  }
  return 0;
}

long long InStrRev(std::string_view s, std::string_view find, long long start) {
  if (start == 0 || start < -1) raise(errInvalidProcedureCall);
  long long n = static_cast<long long>(s.size());
  if (start == -1) start = n;
  if (start > n) return 0;
  if (find.empty()) return start;
  if (static_cast<long long>(find.size()) > start) return 0;
  // The match has to end at or before position start.
  std::size_t pos = s.substr(0, static_cast<std::size_t>(start)).rfind(find);
  return pos == std::string_view::npos ? 0 : static_cast<long long>(pos) + 1;
}

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(upper1252(static_cast<unsigned char>(c)));
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(lower1252(static_cast<unsigned char>(c)));
  return out;
}

std::string Space(long long n) {
  checkNotNegative(n);
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(long long n, char c) {
  checkNotNegative(n);
  return std::string(static_cast<std::size_t>(n), c);
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  if (delimiter.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  std::size_t from = 0;
  while (true) {
    std::size_t pos = s.find(delimiter, from);
    if (pos == std::string_view::npos) {
      parts.emplace_back(s.substr(from));
      return parts;
    }
    parts.emplace_back(s.substr(from, pos - from));
    from = pos + delimiter.size();
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += delimiter;
    out += parts[i];
  }
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  while (true) {
    std::size_t pos = s.find(find, from);
    if (pos == std::string_view::npos) break;
    out.append(s.substr(from, pos - from));
    out.append(with);
    from = pos + find.size();
  }
  out.append(s.substr(from));
  return out;
}

bool Like(std::string_view s, std::string_view pattern) { return likeFrom(s, 0, pattern, 0); }

int Asc(std::string_view s) {
  if (s.empty()) raise(errInvalidProcedureCall);
  return static_cast<unsigned char>(s[0]);
}

std::string Chr(int code) {
  if (code < 0 || code > 255) raise(errInvalidProcedureCall);
  return std::string(1, static_cast<char>(code));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

void gsbSplitPath(std::string& path, std::string& folder, std::string& extension) {
  if (path.size() > 32767) raise(errOverflow);
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  extension = dot == std::string::npos ? std::string() : path.substr(dot);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    path = path.substr(start, dot - start);
  else
    path = path.substr(start);
}

std::size_t Utf8SequenceAt(std::string_view s) {
  if (s.empty()) return 0;
  const auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = at(0);
  const std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (length == 0 || s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((at(i) & 0xC0) != 0x80) return 0;
  // The second byte's range where the first allows less than every continuation byte.
  const unsigned char second = at(1);
  if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
      (b == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

std::size_t Utf8CharStart(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return pos;
  for (std::size_t back = 1; back <= 3 && back <= pos; ++back)
    if (Utf8SequenceAt(text.substr(pos - back)) > back) return pos - back;
  return pos;
}

std::string Utf8Of(char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

char32_t Cp1252Char(unsigned char b) {
  // The characters of the bytes 0x80-0x9F.
  static constexpr char32_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
  };
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else if (const std::size_t n = Utf8SequenceAt(text.substr(i))) {
      i += n;
    } else {
      return false;
    }
  }
  return true;
}

std::string InOneEncoding(std::string_view text) {
  std::vector<std::string_view> lines;
  bool someUtf8 = false, someOther = false;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) (IsUtf8(line) ? someUtf8 : someOther) = true;
    lines.push_back(line);
    if (end == text.size()) break;
    lines.push_back(text.substr(end, 1));  // the line end as it stands
    start = end + 1;
  }
  if (!someUtf8 || !someOther) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const std::string_view line : lines) {
    if (IsUtf8(line)) {
      out.append(line);
      continue;
    }
    for (const char c : line) out += Utf8Of(Cp1252Char(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string NameAsUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (const std::size_t n = Utf8SequenceAt(name.substr(i))) {
      out.append(name.substr(i, n));
      i += n;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(name[i++]);
    out += Utf8Of(Cp1252Char(b));
  }
  return out;
}

namespace {
// The capital of a Latin letter of U+00E0..U+017F, else c.
char32_t latinCapital(char32_t c) {
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  const bool evenCapital = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenCapital && c % 2 == 1) || (oddCapital && c % 2 == 0)) return c - 1;
  return c;
}
}  // namespace

std::string UCaseName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = Utf8SequenceAt(name.substr(i));
    if (n != 2) {  // the capitals this knows are all two-byte characters
      if (n == 0) {
        out += static_cast<char>(upper1252(static_cast<unsigned char>(name[i++])));
      } else {
        out.append(name.substr(i, n));
        i += n;
      }
      continue;
    }
    const char32_t c = (char32_t(name[i] & 0x1F) << 6) | char32_t(name[i + 1] & 0x3F);
    const char32_t upper = latinCapital(c);
    out += static_cast<char>(0xC0 | (upper >> 6));
    out += static_cast<char>(0x80 | (upper & 0x3F));
    i += 2;
  }
  return out;
}

}  // namespace rt
