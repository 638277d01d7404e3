#include "readers/LineItemInput.h"

#include "readers/ItemBytes.h"
#include "readers/PhotometricFile.h"
#include "readers/PlainDecimal.h"
#include "readers/ReaderTexts.h"
#include "readers/VeldraMain.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace VeldraMain::detail {

LineItemInput::LineItemInput(std::string bytes, Commas commas) : text_(std::move(bytes)), commas_(commas) {
  // A byte-order mark is no part of the first line: it would stand before the maker's name.
  DropByteOrderMark(text_);
}

void LineItemInput::advanceTo(std::size_t pos) {
  for (; pos_ < pos; ++pos_)
    if (text_[pos_] == '\r') ++line_;
}

std::string LineItemInput::ReadLine() {
  if (pos_ >= text_.size()) rt::raise(rt::errInputPastEndOfFile);
  const std::size_t cr = text_.find('\r', pos_);
  const std::size_t end = cr == std::string::npos ? text_.size() : cr;
  lastLine_ = line_;
  if (end - pos_ > kMaxHeaderLineChars)
    throw FileRefused(rt::errOverflow, "Line " + std::to_string(line_) + ": " + HeaderLineTooLongText(end - pos_) + ".");
  lastText_ = std::string_view(text_).substr(pos_, end - pos_);
  if (cr == std::string::npos) {
    pos_ = text_.size();
  } else {
    advanceTo(cr + 1);
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return std::string(lastText_);
}

std::string_view LineItemInput::NextItem() {
  const char* const t = text_.data();
  const std::size_t n = text_.size();
  std::size_t p = pos_;
  for (; p < n && (classOf(t[p]) & kSkip); ++p)
    if (t[p] == '\r') ++line_;
  pos_ = p;
  if (p >= n) rt::raise(rt::errInputPastEndOfFile);
  const std::size_t start = p;
  for (;;) {
    while (p < n && !(classOf(t[p]) & kEnds)) ++p;
    // A comma that does not separate is part of the item.
    if (p < n && t[p] == ',' && (commas_ == Commas::NeverSeparate || decimalCommas_.IsDecimalComma(text_, p))) {
      ++p;
      continue;
    }
    break;
  }
  lastLine_ = line_;
  lastText_ = std::string_view(t + start, p - start);
  if (lastText_.size() > kMaxNumberChars)
    throw FileRefused(rt::errOverflow, "Line " + std::to_string(line_) + ": " + NumberTooLongText(lastText_) + ".");
  // Take the delimiter that closes the item: blanks, then one comma or one line end.
  while (p < n && isBlank(t[p])) ++p;
  if (p < n) {
    if (t[p] == ',') {
      ++p;
    } else if (t[p] == '\r') {
      ++p;
      ++line_;
      if (p < n && t[p] == '\n') ++p;
    } else if (t[p] == '\n') {
      ++p;
    }
  }
  pos_ = p;
  return lastText_;
}

bool LineItemInput::NoMoreItems() const {
  for (std::size_t i = pos_; i < text_.size(); ++i)
    if (!isBlank(text_[i]) && !isLineEnd(text_[i])) return false;
  return true;
}

std::string LineItemInput::Explain(const rt::RuntimeError& e) const {
  if (dynamic_cast<const FileRefused*>(&e) != nullptr) return e.description();
  const std::string line = "Line " + std::to_string(lastLine_);
  const std::string quoted = "\"" + ShortText(lastText_) + "\"";
  switch (e.number()) {
    case rt::errTypeMismatch: return line + " holds " + quoted + " where a number belongs.";
    case rt::errOverflow: return line + " holds " + quoted + ", a number too large for its field.";
    case rt::errInputPastEndOfFile: {
      const bool open = !text_.empty() && !isLineEnd(text_.back());
      const long lines = line_ - 1 + (open ? 1 : 0);
      return "The file ends after line " + std::to_string(lines) + ", before all of its data is read.";
    }
    default: return line + ": " + e.description() + ".";
  }
}

double NumberOf(std::string_view text) {
  double d;
  if (SignedPlainDecimal(text, d)) return d;
  d = rt::CDbl(text);
  if (!std::isfinite(d)) rt::raise(rt::errTypeMismatch);
  return d;
}
float SingleOf(std::string_view text) { return rt::CSng(NumberOf(text)); }
int Int16Of(std::string_view text) { return rt::CInt(NumberOf(text)); }
int Int32Of(std::string_view text) { return rt::CLng(NumberOf(text)); }

std::string FileDateTimeText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) rt::raiseFromErrno(errno);
  const std::time_t t = st.st_mtime;
  std::tm tm {};
  localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12;
  if (hour == 0) hour = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year + 1900, hour, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

}  // namespace VeldraMain::detail
