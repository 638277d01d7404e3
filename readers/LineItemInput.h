#pragma once
// Reading a photometric text file held in memory both ways the EULUMDAT and TM14 readers need:
// whole lines (a line ends at CR, a LF right after it is skipped, a lone LF stays in the line)
// and items (the next value, line ends skipped before it; it ends at a comma, a blank, a tab or a
// line end, and the comma or line end that closes it is taken with it). Reading past the end
// raises 62 "Input past end of file".
#include <cstddef>
#include <string>
#include <string_view>

#include "readers/ValueText.h"
#include "runtime/RuntimeError.h"

namespace VeldraMain::detail {

class LineItemInput {
 public:
  // Whether a comma ends an item: in TM14 text it does, unless it is a decimal comma
  // (ValueText.h); in EULUMDAT text, one value a line, it never does, so that "509,64" is one
  // item that is no number instead of two numbers.
  enum class Commas { Separate, NeverSeparate };
  explicit LineItemInput(std::string bytes, Commas commas = Commas::Separate);

  // A line longer than any header line, or an item longer than any number, raises a
  // FileRefused (PhotometricFile.h) that says so with its line.
  std::string ReadLine();
  std::string ReadItem() { return std::string(NextItem()); }
  // The next item as a view into the text, valid as long as this input lives.
  std::string_view NextItem();
  // No further item: only blanks, tabs and line ends remain (or nothing).
  bool NoMoreItems() const;
  // The most items the rest of the text can hold: each takes a byte and all but the last a
  // delimiter.
  std::size_t MostItemsLeft() const { return (text_.size() - pos_ + 1) / 2; }

  // The 1-based line of the line or item read last, and its text.
  long LastLine() const { return lastLine_; }
  std::string_view LastText() const { return lastText_; }
  // A failed conversion of the text read last, or the end of the text, in a sentence that names
  // the line ("Line 4 holds "x" where a number belongs."); other failures keep their description
  // after the line.
  std::string Explain(const rt::RuntimeError& e) const;

 private:
  void advanceTo(std::size_t pos);  // moves pos_, counting the CRs passed

  std::string text_;
  std::size_t pos_ = 0;
  long line_ = 1;  // the line of pos_
  long lastLine_ = 1;
  std::string_view lastText_;  // into text_
  Commas commas_;
  DecimalCommas decimalCommas_;
};

// Number conversions of a line or item text; anything but a finite number raises 13 "Type
// mismatch", a value outside its field raises 6 "Overflow".
double NumberOf(std::string_view text);
float SingleOf(std::string_view text);
int Int16Of(std::string_view text);
int Int32Of(std::string_view text);

// The file's date and time of last change in the general date form ("5/1/2023 3:04:05 PM").
std::string FileDateTimeText(const std::string& path);

}  // namespace VeldraMain::detail
