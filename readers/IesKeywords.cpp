#include "readers/IesKeywords.h"

#include "runtime/Text.h"

namespace IesKeywords {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// "[LAMP]" becomes "LAMP".
std::string bare(const std::string& keyword) { return keyword.substr(1, keyword.size() - 2); }

bool matches(const std::string& line, const std::string& keyword, const ClassRule& rule) {
  return rule.anywhere ? line.find(bare(keyword)) != std::string::npos : startsWith(line, keyword);
}

}  // namespace

const std::vector<std::string>& Defined() {
  static const std::vector<std::string> keywords = {
      "[TEST]", "[TESTLAB]", "[TESTDATE]", "[NEARFIELD]", "[MANUFAC]", "[LUMCAT]", "[LUMINAIRE]",
      "[LAMPCAT]", "[LAMP]", "[BALLAST]", "[BALLASTCAT]", "[MAINTCAT]", "[DISTRIBUTION]",
      "[FLASHAREA]", "[COLORCONSTANT]", "[LAMPPOSITION]", "[ISSUEDATE]", "[OTHER]", "[SEARCH]",
      "[MORE]"};
  return keywords;
}

const std::vector<std::string>& Deprecated() {
  static const std::vector<std::string> keywords = {"[DATE]", "[BLOCK]", "[ENDBLOCK]"};
  return keywords;
}

KeywordClass gfnKeywordClass(const std::string& text, const ClassRule& rule) {
  const std::string line = rule.ignoreCase ? rt::UCase(text) : text;
  if (startsWith(line, "[_")) return kUser;
  if (startsWith(line, "IESNA")) return kFormatLine;
  for (const auto& k : Defined())
    if (matches(line, k, rule)) return kDefined;
  if (rule.dateDefined && matches(line, "[DATE]", rule)) return kDefined;
  if (rule.deprecatedClass)
    for (const auto& k : Deprecated())
      if (matches(line, k, rule)) return kDeprecated;
  return kInvalid;
}

bool StartsWithKeyword(const std::string& line) {
  for (const auto& k : Defined())
    if (startsWith(line, k)) return true;
  return startsWith(line, "[DATE]");
}

}  // namespace IesKeywords
