#pragma once
// The keywords of IES LM-63 (1995 and 2002 editions) and the sorting of a file's keyword lines
// into classes for display. One table serves the opening tool's keyword check, the viewer's
// colouring and the editor's colouring; each caller picks its matching rule.
#include <string>
#include <vector>

namespace IesKeywords {

// The most lines a header holds before its TILT= line: a header of more is no photometric file's
// (its record would take memory many times the file's size, one line entry each). Real headers
// hold tens of lines; a long test report in keyword lines may hold tens of thousands. The host's
// reader and the opening tool refuse a longer one alike.
inline constexpr int kMaxHeaderLines = 100000;

// The twenty keywords LM-63 defines, bracketed, in the standard's order: [TEST] ... [MORE].
const std::vector<std::string>& Defined();
// Keywords LM-63-2002 no longer defines: [DATE] (1995), [BLOCK] and [ENDBLOCK] (1991).
const std::vector<std::string>& Deprecated();

// The class of a keyword line.
enum KeywordClass {
  kDefined = 0,     // a keyword LM-63 defines
  kUser = 1,        // a user keyword, "[_..."
  kDeprecated = 2,  // a keyword of an older edition
  kInvalid = 3,     // anything else
  kFormatLine = 4,  // the edition line, "IESNA..."
};

// How a line is matched against the table.
struct ClassRule {
  // Upper-case the line before every test (a "[_" or "IESNA" in any letter case then counts).
  bool ignoreCase = false;
  // Find a keyword anywhere in the line, without its brackets ("LAMP" inside "[FOO] a lamp"),
  // instead of at the line's start with its closing bracket ("[LAMP]" is not "[LAMPCAT]").
  bool anywhere = false;
  // Class [DATE] as defined rather than deprecated.
  bool dateDefined = false;
  // Consult the deprecated list at all; without it a deprecated keyword is defined ([DATE] with
  // dateDefined) or invalid.
  bool deprecatedClass = true;
};

// The viewer's rule: letter case counts, each keyword with its brackets at the line's start,
// [DATE], [BLOCK] and [ENDBLOCK] deprecated.
inline constexpr ClassRule ViewerRule{};
// The editor's rule: the line upper-cased, each keyword word found anywhere in it (so
// "[FOO] another lamp" is defined, by OTHER and LAMP), [DATE] defined, no deprecated class
// ([BLOCK] and [ENDBLOCK] are invalid).
inline constexpr ClassRule EditorRule{true, true, true, false};

// Tests in this order: "[_" (user), "IESNA" (format line), the defined keywords, the deprecated
// ones; otherwise invalid.
KeywordClass gfnKeywordClass(const std::string& line, const ClassRule& rule = ViewerRule);

// True when the line starts with a defined keyword or [DATE] (with its closing bracket, letter
// case counting): the opening tool's check of a keyword line of an LM-63 file.
bool StartsWithKeyword(const std::string& line);

}  // namespace IesKeywords
