#include "readers/ValueText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "readers/ItemBytes.h"

namespace VeldraMain::detail {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The index of the first byte a or b in text[from, to), or to.
std::size_t findEither(std::string_view text, std::size_t from, std::size_t to, char a, char b) {
  const char* const t = text.data();
  const void* atA = std::memchr(t + from, a, to - from);
  const std::size_t endA = atA ? static_cast<std::size_t>(static_cast<const char*>(atA) - t) : to;
  const void* atB = std::memchr(t + from, b, endA - from);
  return atB ? static_cast<std::size_t>(static_cast<const char*>(atB) - t) : endA;
}
}  // namespace

void DropByteOrderMark(std::string& text) {
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) text.erase(0, kByteOrderMark.size());
}

bool DecimalCommas::IsDecimalComma(std::string_view text, std::size_t comma) {
  if (comma == 0 || comma + 1 >= text.size() || !isDigit(text[comma - 1]) || !isDigit(text[comma + 1]))
    return false;
  if (data_ != text.data() || comma < begin_ || comma >= end_) {
    std::size_t b = comma;
    while (b > 0 && !isLineEnd(text[b - 1])) --b;
    const std::size_t e = findEither(text, comma, text.size(), '\r', '\n');
    // Blanks between values, and every comma of the line between two digits.
    std::size_t first = b, last = e;
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    // A line without blanks between its values (most lines that hold commas) is decided by the
    // first look for one.
    const bool blanks = findEither(text, first, last, ' ', '\t') < last;
    bool commasInside = true;
    for (std::size_t i = first; blanks && commasInside && i < last; ++i)
      if (text[i] == ',' && (i == first || i + 1 == last || !isDigit(text[i - 1]) || !isDigit(text[i + 1])))
        commasInside = false;
    data_ = text.data();
    begin_ = b;
    end_ = e;
    blankSeparated_ = blanks && commasInside;
  }
  return blankSeparated_;
}

std::string ShortText(std::string_view text) {
  // Any value short enough to be a number is shown whole.
  constexpr std::size_t kShown = kMaxNumberChars;
  std::string out;
  const std::size_t shown = std::min(text.size(), kShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0) {
      out += "<NUL>";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<0x%02X>", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "... (" + std::to_string(text.size()) + " characters)";
  return out;
}

std::string NumberTooLongText(std::string_view value) {
  return "a value of " + std::to_string(value.size()) + " characters (\"" + ShortText(value) +
         "\") is no number: no number in a photometric file is longer than " +
         std::to_string(kMaxNumberChars) + " characters";
}

std::string HeaderLineTooLongText(std::size_t length) {
  return "the line is " + std::to_string(length) + " characters long: no header line of a photometric file " +
         "is longer than " + std::to_string(kMaxHeaderLineChars) + " characters";
}

long LineOfIndex(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(index), '\r'));
}

}  // namespace VeldraMain::detail
