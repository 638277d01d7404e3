#pragma once
// The report tools' number formats and text helpers, free of the display so that display-free
// report modules (the layout template tool's texts) use them too. ReportSupport.h includes this.
#include <string>

#include "runtime/Array.h"
#include "runtime/Text.h"

namespace ReportSupport {

// Rounded half up to 0..4 decimals, written with exactly that many; a value whose decimals would
// take it past a single's seven digits gets gfnFormatDecimals' form instead (2241610.2 with 3 gives
// "2241610.000"); other decimals give "".
std::string gfnFormatValue(double value, int decimals);
std::string gfnFormatValue(const std::string& value, int decimals);
// Rounded half up to 0..3 decimals, "." as the point, a 0 before it and that many decimals as far
// as a single's seven digits reach (0.8 gives "0.80", 1240.3 "1240.30", 123456.78 "123456.8" with
// 2; a whole number always has them); other decimals give "".
std::string gfnFormatDecimals(double value, int decimals);
// value rounded half up to decimals 0 to 4 and written with exactly that many digits after "."
// ("0" before it below 1, no sign on a zero); any other count gives "".
std::string gfnFormatPadded(double value, int decimals);
int gfnRoundQuotient(int a, float b);
// The smallest whole number not below x (Int(x), plus 1 unless x is whole).
int gfnRoundUp(double x);
int gfnDecimals(double value);
int gfnDecimals(const std::string& value);
// path becomes the bare file name; folder ends with "/"; extension keeps its dot.
using rt::gsbSplitPath;
// Splits at every LF: each line is the text before it less its last character (the CR), cut to 255
// characters; the text after the last LF is the last line. lines is used from 1; text is left
// holding the last line.
void gsbSplitLines(std::string& text, rt::Array1<std::string>& lines);
// -1 when a file can be made in the path's folder (a uniquely named file is made and removed; no
// file of the path's own name is touched); else 0 with the error's description.
int gfnCanWriteFile(const std::string& path, std::string& errorText);

}  // namespace ReportSupport
