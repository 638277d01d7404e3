#pragma once
// Reading a photometric text file held in memory both ways the EULUMDAT and TM14 readers need:
// whole lines (a line ends at CR, a LF right after it is skipped, a lone LF stays in the line)
// and items (the next value, line ends skipped before it; it ends at a comma, a blank, a tab or a
// line end, and the comma or line end that closes it is taken with it). Reading past the end
// raises 62 "Input past end of file".
#include <cstddef>
#include <string>

namespace VeldraMain::detail {

class LineItemInput {
 public:
  explicit LineItemInput(std::string bytes) : text_(std::move(bytes)) {}

  std::string ReadLine();
  std::string ReadItem();
  // No further item: only blanks, tabs and line ends remain (or nothing).
  bool NoMoreItems() const;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// Number conversions of a line or item text; anything but a finite number raises 13 "Type
// mismatch", a value outside its field raises 6 "Overflow".
double NumberOf(const std::string& text);
float SingleOf(const std::string& text);
int Int16Of(const std::string& text);
int Int32Of(const std::string& text);

// The file's date and time of last change in the general date form ("5/1/2023 3:04:05 PM").
std::string FileDateTimeText(const std::string& path);

}  // namespace VeldraMain::detail
