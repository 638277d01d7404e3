#pragma once
// What every reader (the host's, the opening tool's and the library tool's) holds a value or a
// header line to, and how its messages quote one: a number no longer than any file writes, a
// header line no longer than any format allows, a decimal comma told from a comma that separates
// values, and a short, printable piece of an offending text.
#include <cstddef>
#include <string>
#include <string_view>

namespace VeldraMain::detail {

// No photometric file writes a number of more characters ("-0.000123456789012345" is 21); a
// longer run is refused by its length before it is converted.
inline constexpr std::size_t kMaxNumberChars = 64;
// No format allows a longer header or text line (IES LM-63 allows 256 characters).
inline constexpr std::size_t kMaxHeaderLineChars = 1024;

// The UTF-8 byte-order mark that some editors put before the first line; never part of the text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Removes a byte-order mark at the start of text.
void DropByteOrderMark(std::string& text);

// Where a comma may separate values (IES and TM14 lines), the comma at text[comma] is a decimal
// comma, part of one value that is then no number, when a digit stands right before and after it
// on a line whose values are separated by blanks or tabs and none of whose commas stands beside
// anything but digits ("10 255,7 300"). On a line that separates its values by commas ("100,11,12",
// "0, 5, 10") it separates. The rule is decided once per line, which the object remembers.
class DecimalCommas {
 public:
  bool IsDecimalComma(std::string_view text, std::size_t comma);

 private:
  const char* data_ = nullptr;
  std::size_t begin_ = 0, end_ = 0;
  bool blankSeparated_ = false;
};

// A piece of text as a message quotes it: printable bytes as they are, a NUL as "<NUL>" and other
// control bytes as "<0x1B>"; beyond kMaxNumberChars characters the first of them, "..." and the
// whole length ("1111...1111... (1048576 characters)").
std::string ShortText(std::string_view text);

// The finding of a value longer than kMaxNumberChars, and of a header line longer than
// kMaxHeaderLineChars (without a line number: the caller gives it as its messages do).
std::string NumberTooLongText(std::string_view value);
std::string HeaderLineTooLongText(std::size_t length);

// The 1-based line that holds byte index `index` of text (lines end at CR): one more than the CRs
// before it.
long LineOfIndex(std::string_view text, std::size_t index);

}  // namespace VeldraMain::detail
