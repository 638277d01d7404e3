// The keyword page's rules and its template rows (the template itself: exchange/DefaultKeywords.h).
#include "exchange/DefaultKeywords.h"
#include "readers/IesKeywords.h"
#include "tools/new/modNew.h"
#include "runtime/Text.h"

namespace modNew {

int gfnIsValidKeyword(const std::string& key) {
  const std::vector<std::string>& list = IesKeywords::Defined();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == key) return static_cast<int>(i) + 1;
  return 0;
}

void gfnKeyVerify(const std::vector<KeywordRow>& rows, WarnList& list) {
  bool formatLine = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string r = std::to_string(i + 1);
    const std::string& k = rows[i].Keyword;
    const std::string& d = rows[i].Description;
    if (i == 0 && rt::Left(k, 3) == "IES") {
      if (!d.empty()) list.Add("line: 1  first line must contain only IESNA:LM-63-2002 or IESNA:LM-63-1995");
      else formatLine = true;
    } else if (rt::Left(k, 2) == "[_") {
      // a user keyword: its name is the user's
    } else if (!k.empty() && gfnIsValidKeyword(k) == 0) {
      list.Add("line:" + r + " " + k + " not a valid IES or user keyword.");
    } else if (k.empty() && !d.empty()) {
      list.Add("line:" + r + " value must have a keyword, like [MORE] or [OTHER].");
    }
    if (k.size() + d.size() > 254) list.Add("line:" + r + " must be less than 254 characters total. please use a [MORE]");
  }
  if (!formatLine) list.Add("file must start with IES version number (i.e. IESNA:LM-63-1995)");
}

rt::Array1<std::string> gfnKeywordLines(const std::vector<KeywordRow>& rows) {
  rt::Array1<std::string> lines(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KeywordRow& row = rows[i];
    if (row.Keyword.empty()) continue;
    lines(static_cast<int>(i) + 1) =
        i == 0 && rt::Left(row.Keyword, 3) == "IES" ? row.Keyword : row.Keyword + " " + row.Description;
  }
  return lines;
}

bool gfnKeywordNext(const std::vector<KeywordRow>& rows, WarnList& list, PhotometricRecord& record) {
  list.Clear();
  gfnKeyVerify(rows, list);
  if (!list.Clean()) return false;
  record.Keywords = gfnKeywordLines(rows);
  return true;
}

std::vector<KeywordRow> gfnKeyDefaultRows() {
  std::vector<DefaultKeywords::Entry> entries = DefaultKeywords::gfnLoad();
  if (entries.empty()) entries = DefaultKeywords::gfnBuiltInTemplate();
  std::vector<KeywordRow> rows;
  // Every saved set loads, a set of one line too.
  for (const auto& e : entries) {
    // A format line saved under the bare prefix (the whole line as its value) is the format line.
    if (e.Keyword.empty() && rt::Left(e.Value, 3) == "IES") rows.push_back({e.Value, ""});
    else rows.push_back({e.Keyword, e.Value});
  }
  return rows;
}

bool gfnKeyDefaultSave(const std::vector<KeywordRow>& rows, std::string& message) {
  std::vector<DefaultKeywords::Entry> entries;
  for (const auto& row : rows) entries.push_back({row.Keyword, row.Description});
  return DefaultKeywords::gfnSave(entries, message);
}

}  // namespace modNew
