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
// The length of the well-formed UTF-8 sequence of two to four bytes that s starts with, else 0
// (a single byte, a stray or cut sequence, an overlong form or a surrogate). File names are the
// file system's bytes, UTF-8 here, inside texts that are otherwise Windows-1252.
std::size_t Utf8SequenceAt(std::string_view s);
// The start of the character that holds byte pos of text: pos itself, or where the well-formed
// UTF-8 sequence that pos lies inside begins, so that a cut there keeps a name's letters whole.
std::size_t Utf8CharStart(std::string_view text, std::size_t pos);
// The character that the Windows-1252 byte b stands for; the five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of their number.
char32_t Cp1252Char(unsigned char b);
// A file name that a file's text carries, as the file system's bytes: each well-formed UTF-8
// sequence as it is, every other byte of 0x80 and above taken as Windows-1252 ("\xFC" "ü").
std::string NameAsUtf8(std::string_view name);
// True when every byte of text belongs to ASCII or to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);
// A file's text in one encoding: where some lines are UTF-8 (with letters beyond ASCII) and others
// are not, each line that is not UTF-8 is taken as Windows-1252 and written in UTF-8, so that the
// whole text is UTF-8; a text of one encoding comes back as it is.
std::string InOneEncoding(std::string_view text);
// The UTF-8 bytes of one character (a surrogate or a value past U+10FFFF gives U+FFFD's).
std::string Utf8Of(char32_t c);
// A file name in capitals, as the reports print names: in each UTF-8 sequence the Latin letters
// U+00E0..U+017F that have a capital become it ("ü" "Ü", "ł" "Ł"; "ß" stays, as UCase leaves
// it), other characters stay as written; a byte that is no UTF-8 goes by UCase's rule.
std::string UCaseName(std::string_view name);

inline constexpr const char* vbCrLf = "\r\n";
inline constexpr const char* vbCr = "\r";
inline constexpr const char* vbLf = "\n";
inline constexpr const char* vbTab = "\t";

}  // namespace rt
