/*
 * Keeps a keyword template in the settings store and turns its lines into entries and back.
 * gfnLoad strips the prefix character that gfnSave put before each keyword, so the two must agree
 * on exactly one character. gfnSave works out every key before it touches the store, so a refused
 * template leaves the saved one as it was. The line helpers keep no state and split a line at its
 * first "]", unless it is a format line.
 */
#include "exchange/DefaultKeywords.h"

#include <set>

#include "platform/SettingsStore.h"
#include "runtime/Text.h"

namespace DefaultKeywords {

std::vector<Entry> gfnLoad() {
  std::vector<Entry> entries;
  // An empty key is kept apart because substr(1) on an empty string throws.
  for (const auto& [key, value] : platform::GetAllSettings(Application, Section))
    entries.push_back({key.empty() ? std::string() : key.substr(1), value});
  return entries;
}

bool gfnSave(const std::vector<Entry>& entries, std::string& message) {
  if (entries.size() > static_cast<std::size_t>(MaxLines)) {
    message = "A keyword template holds at most " + std::to_string(MaxLines) + " lines; this one has " +
              std::to_string(entries.size()) + ". Nothing was saved.";
    return false;
  }
  // Keys as the store compares them (ASCII letters without case).
  std::set<std::string> used;
  std::vector<std::string> keys;
  for (std::size_t n = 1; n <= entries.size(); ++n) {
    const std::string& keyword = entries[n - 1].Keyword;
    int code = 65 + static_cast<int>(n);
    // A key that differs from an earlier one only in letter case would overwrite it.
    while (code <= 255 && used.count(rt::LCase(std::string(1, char(code)) + keyword)) != 0) ++code;
    if (code > 255) {
      message = "The keyword template has too many repeated keywords to be saved. Nothing was saved.";
      return false;
    }
    const std::string key = std::string(1, char(code)) + keyword;
    used.insert(rt::LCase(key));
    keys.push_back(key);
  }
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  store.Transaction([&] {
    // Deleting first keeps lines of a longer earlier template from surviving behind a shorter new
    // one.
    store.DeleteSetting(Application, Section);
    for (std::size_t i = 0; i < entries.size(); ++i) store.SaveSetting(Application, Section, keys[i], entries[i].Value);
  });
  message.clear();
  return true;
}

bool gfnIsFormatLine(const std::string& line) { return rt::Left(rt::UCase(line), 5) == "IESNA"; }

Entry gfnEntryFromLine(const std::string& line) {
  if (gfnIsFormatLine(line)) return {line, ""};
  const std::size_t close = line.find(']');
  if (close == std::string::npos) return {"", line};
  std::string value = line.substr(close + 1);
  // Just one blank goes, the one gfnLineFromEntry puts back; further blanks belong to the value.
  if (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return {line.substr(0, close + 1), value};
}

std::string gfnLineFromEntry(const Entry& entry) {
  if (entry.Keyword.empty()) return entry.Value;
  if (entry.Value.empty()) return entry.Keyword;
  return entry.Keyword + " " + entry.Value;
}

const std::vector<Entry>& gfnBuiltInTemplate() {
  static const std::vector<Entry> lines = {
      {"IESNA:LM-63-2002", ""}, {"[TEST]", ""}, {"[TESTLAB]", ""}, {"[ISSUEDATE]", ""}, {"[MANUFAC]", ""},
      {"[LUMCAT]", ""},         {"[LUMINAIRE]", ""}, {"[LAMPCAT]", ""}, {"[LAMP]", ""}};
  return lines;
}

}  // namespace DefaultKeywords
