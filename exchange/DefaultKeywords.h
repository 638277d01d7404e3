#pragma once
// The keyword template that the editing tool and the new-file wizard share: settings section
// "Tool_DefaultKeywords" of application "Veldra32", one value per template line, in write order.
//
// A line's key is one prefix character (code 65 + n for line n, so "B" for line 1) followed by
// its keyword, and its value is the keyword's text without the blank that separates the two:
// the wizard's layout, which the editing tool writes too. A format line ("IESNA:LM-63-2002") is
// stored as prefix + line with an empty value; a line without "]" as the prefix alone with the
// whole line as value. The store compares key names without letter case, so a key that would
// collide with an earlier one ("b[MORE]" after "B[MORE]") takes the next free prefix.
#include <string>
#include <vector>

namespace DefaultKeywords {

inline constexpr const char* Application = "Veldra32";
inline constexpr const char* Section = "Tool_DefaultKeywords";
// Prefix codes run from 66 to 255.
inline constexpr int MaxLines = 190;

// One template line: the wizard's keyword and description.
struct Entry {
  std::string Keyword;
  std::string Value;
  bool operator==(const Entry&) const = default;
};

// The saved lines in the store's order (the key without its prefix as keyword); empty when none
// is saved.
std::vector<Entry> gfnLoad();
// Replaces the saved template by entries: the old section is deleted and every line written in
// one transaction. Over MaxLines lines, or when no free prefix is left, nothing is changed and
// false comes back with the reason in message.
bool gfnSave(const std::vector<Entry>& entries, std::string& message);

// The editing tool's whole keyword line as an entry and back.
// "[TEST] 12345" gives [TEST] and "12345"; "IESNA:LM-63-2002" gives itself and ""; "free text"
// gives "" and "free text".
Entry gfnEntryFromLine(const std::string& line);
// Keyword, a blank and the value ("[TEST] 12345"); the keyword alone for an empty value, the
// value alone for an empty keyword.
std::string gfnLineFromEntry(const Entry& entry);
// True for a format line (begins "IESNA", any letter case).
bool gfnIsFormatLine(const std::string& line);

// The template lines used while the section holds nothing.
const std::vector<Entry>& gfnBuiltInTemplate();

}  // namespace DefaultKeywords
