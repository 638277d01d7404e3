#include "tools/save/WriterText.h"

#include "readers/IesLineWrap.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"

namespace SaveText {

std::string Gen(float value) { return rt::CStrLeadingZero(value); }
std::string GenD(double value) { return rt::CStrLeadingZero(value); }

std::string KeywordText(const std::string& line) {
  const auto p = line.find(']');
  return p == std::string::npos ? rt::Trim(line) : rt::Trim(line.substr(p + 1));
}

void gsbSetFormatLine(rt::Array1<std::string>& keywords, const std::string& line) {
  const int n = keywords.Count();
  if (n >= 1 && (keywords(1).empty() || IesLineWrap::IsFormatLine(keywords(1)))) {
    keywords(1) = line;
    return;
  }
  keywords.ReDimPreserve(n + 1);
  for (int i = n + 1; i >= 2; --i) keywords(i) = std::move(keywords(i - 1));
  keywords(1) = line;
}

}  // namespace SaveText
