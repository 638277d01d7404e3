#include "readers/LineItemInput.h"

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

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

std::string LineItemInput::ReadLine() {
  if (pos_ >= text_.size()) rt::raise(rt::errInputPastEndOfFile);
  const std::size_t cr = text_.find('\r', pos_);
  std::string line;
  if (cr == std::string::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
  } else {
    line = text_.substr(pos_, cr - pos_);
    pos_ = cr + 1;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return line;
}

std::string LineItemInput::ReadItem() {
  while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) rt::raise(rt::errInputPastEndOfFile);
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !isBlank(text_[pos_]) && !isLineEnd(text_[pos_]))
    ++pos_;
  std::string item = text_.substr(start, pos_ - start);
  // Take the delimiter that closes the item: blanks, then one comma or one line end.
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
  }
  return item;
}

bool LineItemInput::NoMoreItems() const {
  for (std::size_t i = pos_; i < text_.size(); ++i)
    if (!isBlank(text_[i]) && !isLineEnd(text_[i])) return false;
  return true;
}

double NumberOf(const std::string& text) {
  double d;
  if (SignedPlainDecimal(text, d)) return d;
  d = rt::CDbl(text);
  if (!std::isfinite(d)) rt::raise(rt::errTypeMismatch);
  return d;
}
float SingleOf(const std::string& text) { return rt::CSng(NumberOf(text)); }
int Int16Of(const std::string& text) { return rt::CInt(NumberOf(text)); }
int Int32Of(const std::string& text) { return rt::CLng(NumberOf(text)); }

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
