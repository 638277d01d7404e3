#pragma once
// How the suite writes IES LM-63 text: the format line that heads the keyword lines, the line
// limit it implies, and the buffer that wraps value lists at that limit. Shared by every program
// that writes IES files (the saving tool, the opening tool's repaired files, the editor, the wizard).
#include <string>
#include <string_view>

#include "runtime/Array.h"

namespace IesLineWrap {

inline constexpr const char* kFormat1991 = "IESNA91";
inline constexpr const char* kFormat1995 = "IESNA:LM-63-1995";
inline constexpr const char* kFormat2002 = "IESNA:LM-63-2002";
inline constexpr int kLimit1995 = 132;  // IESNA91 and LM-63-1995
inline constexpr int kLimit2002 = 256;  // LM-63-2002

// The line limit for a keyword line 1 (compared whole, case-sensitive): 132 for "IESNA91" and
// "IESNA:LM-63-1995", 256 for "IESNA:LM-63-2002" and for anything else (which gets that line).
int LineLimitFor(const std::string& line1);
// The line limit of a text composed for editing by hand, whose line 1 is written as stored: 256
// only for a line 1 exactly "IESNA:LM-63-2002", 132 for every other line 1 (or none).
int RawTextLineLimitFor(const std::string& line1);

// True for a line that names a file format rather than holding a keyword or text: an IES format
// line (beginning "IESNA"), or the "CIBSE/1" and "EULUMDAT" lines that the TM14 and EULUMDAT
// readers put first.
bool IsFormatLine(const std::string& line);

// Makes keyword line 1 a format line that an IES file may carry and returns the line limit:
// the three IES editions stay; another format line is replaced by "IESNA:LM-63-2002"; a keyword or
// text line (a file without format line) keeps its place below an inserted "IESNA:LM-63-2002".
// An empty list becomes that one line.
int ApplyFormatLine(rt::Array1<std::string>& keywords);

// The output buffer with the wrap rule. Every piece is appended whole; a piece without CR LF that
// would take the current line past the limit is put on a new line first. The count of the current
// line includes the line feed that began it, so a wrapped line holds at most limit - 1 characters;
// pieces holding CR LF are never broken, and a piece longer than the limit stands on its own line.
class Buffer {
 public:
  explicit Buffer(int limit) : limit_(limit) {}
  void Append(std::string_view piece);
  const std::string& Text() const { return text_; }
  int Limit() const { return limit_; }
  // Length of the current line as the rule counts it.
  int LineLength() const { return lineLength_; }

 private:
  std::string text_;
  int limit_;
  int lineLength_ = 0;
};

}  // namespace IesLineWrap
