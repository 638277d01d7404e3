#include "tools/save/WriterText.h"

#include "runtime/Convert.h"
#include "runtime/Text.h"

namespace SaveText {

std::string Gen(float value) { return rt::CStrLeadingZero(value); }
std::string GenD(double value) { return rt::CStrLeadingZero(value); }

std::string KeywordText(const std::string& line) {
  const auto p = line.find(']');
  return p == std::string::npos ? rt::Trim(line) : rt::Trim(line.substr(p + 1));
}

}  // namespace SaveText
