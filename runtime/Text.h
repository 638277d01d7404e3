#pragma once
// The text functions of the old language on byte strings (the suite's texts are Windows-1252
// bytes). Positions are 1-based; a start below 1 raises 5 "Invalid procedure call or argument".
#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::string Trim(std::string_view s);   // removes blanks (space only) at both ends
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Left(std::string_view s, long long n);   // n < 0 raises 5
std::string Right(std::string_view s, long long n);
std::string Mid(std::string_view s, long long start);            // start >= 1
std::string Mid(std::string_view s, long long start, long long length);
long long Len(std::string_view s);
// InStr: 1-based position of find in s at or after start, 0 when absent; an empty find gives start
// (when start <= Len(s) + 1). With textCompare the comparison ignores ASCII case.
long long InStr(std::string_view s, std::string_view find);
long long InStr(long long start, std::string_view s, std::string_view find, bool textCompare = false);
long long InStrRev(std::string_view s, std::string_view find, long long start = -1);
std::string UCase(std::string_view s);  // ASCII and Windows-1252 letters
std::string LCase(std::string_view s);
std::string Space(long long n);
std::string String(long long n, char c);
// Split: every occurrence of delimiter separates a field; an empty text gives no fields.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ");
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
// Like with the wildcards ? * # [list] [!list], case-sensitive (binary compare).
bool Like(std::string_view s, std::string_view pattern);
int Asc(std::string_view s);  // first byte 0..255; an empty text raises 5
std::string Chr(int code);    // 0..255, else raises 5
// Comparison ignoring case (the registry's and "Option Compare Text"'s rule, ASCII letters).
bool EqualsNoCase(std::string_view a, std::string_view b);
// Splits a "/" path: path becomes the bare file name, folder ends with "/" (empty without one) and
// extension keeps its dot; the last dot of the whole text counts, a folder's too (the name then
// keeps no extension). A path longer than 32767 characters raises 6.
void gsbSplitPath(std::string& path, std::string& folder, std::string& extension);
// A path of the file system (UTF-8 here) as the suite's Windows-1252 text, for messages that
// name a file: each character the code page holds becomes its byte ("ü" one byte, not the two
// that show as "Ã¼"), any other character "?"; bytes that are no UTF-8 stay as they are.
std::string PathText(std::string_view path);

inline constexpr const char* vbCrLf = "\r\n";
inline constexpr const char* vbCr = "\r";
inline constexpr const char* vbLf = "\n";
inline constexpr const char* vbTab = "\t";

}  // namespace rt
