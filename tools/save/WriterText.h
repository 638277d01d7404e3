#pragma once
// Number and keyword texts shared by the TM14 and EULUMDAT writers.
#include <string>

#include "runtime/Array.h"

namespace SaveText {

// General form for files: the shortest text of the value (7 significant digits for a Single, 15
// for a Double), with a 0 before a leading point ("0.5", "-0.25") and never an exponent
// (rt::CStrLeadingZero).
std::string Gen(float value);
std::string GenD(double value);

// The text of a keyword line: everything after its first "]", blanks trimmed at both ends.
std::string KeywordText(const std::string& line);

// Makes keyword line 1 the given format line ("CIBSE/1", "EULUMDAT"): an empty line 1 or one that
// names a format is replaced; a keyword or text line keeps its place below the new line 1.
void gsbSetFormatLine(rt::Array1<std::string>& keywords, const std::string& line);

}  // namespace SaveText
