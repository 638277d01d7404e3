#pragma once
// Number <-> text conversions with the exact results of the old language, which the suite's
// files, exchange texts and screens depend on. None of these consult the C locale.
//
// General number form: Single values show up to 7 significant digits, Double values up to 15;
// trailing zeros and a trailing point are dropped, there is no 0 before the point (".5", "-.5"),
// and the exponent form ("1.234568E+07", "1E-05") is used when the decimal exponent is at least
// the digit count (7 or 15) or below -4 (".0001" but "1E-05"). Digits are rounded half away
// from zero on the exact decimal value of the number.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// General form without leading blank: CStr.
std::string CStr(float value);
std::string CStr(double value);
std::string CStr(int value);
std::string CStr(long long value);
std::string CStr(bool value);  // "True" / "False"

// The general form of a value that the suite holds as a Single, also when it arrives as a Double (a
// Single widened, or its product with a Single factor): seven significant digits, as CStr of the
// Single gives them (9155.7, not 9155.7001953125). A value beyond the Single range keeps the
// Double's form. Every number text of a Single that is shown, printed or written goes through it.
std::string CStrSingle(double value);
// The same with Str's leading blank for a value that is not negative.
std::string StrSingle(double value);

// Str: the general form with a leading blank for a value that is not negative (" .5", "-.5", " 0").
std::string Str(float value);
std::string Str(double value);
std::string Str(int value);
std::string Str(long long value);

// Format(value, pattern) for the numeric patterns the suite uses: "0", "0.0", "0.00", "0.000",
// "#", "##", "###.", "#0.00", "#0.000", "#0.00000", "#0.00#", "#0.00##", "#0.####", ".00", "#,##0",
// "##.", "00" ... Digits are rounded half away from zero on the decimal value of the number;
// "#" placeholders before the point print nothing for a zero integer part; "," in the integer part
// groups thousands; a point with no digit after it stays (Format(1, "#0.####") = "1."). A value
// that rounds to zero has no sign (Format(-0.001, "0.00") = "0.00"). A Double is first taken at
// 15 significant digits (Format(1.005, "0.00") = "1.01").
std::string Format(double value, std::string_view pattern);
// Format of a Single keeps the Single's own decimal digits (Format(CSng(0.1), "0.0000000000")).
std::string Format(float value, std::string_view pattern);
// Whole numbers (exact; also keeps Format(5, "00") from being ambiguous).
std::string Format(int value, std::string_view pattern);
std::string Format(long long value, std::string_view pattern);

// Val: the leading number of a text. Blanks, tabs and line feeds anywhere inside are skipped,
// "&H"/"&O" prefixes give hexadecimal and octal whole numbers, "d"/"D" works as exponent letter,
// anything else ends the number; no number gives 0. "&H"/"&O" values are 16-bit (&HFFFF = -1)
// unless they need more or end in "&" (&HFFFF& = 65535), then 32-bit. The only failure is 6
// "Overflow" for a number beyond the Double range or a hexadecimal/octal value beyond 32 bits.
double Val(std::string_view text);

// Strict text to number (CDbl, CSng, CInt, CLng of a text): leading and trailing blanks are
// allowed, the rest must be a number with "." as the point; otherwise error 13 "Type mismatch".
double CDbl(std::string_view text);
float CSng(std::string_view text);
bool IsNumeric(std::string_view text);

// Number conversions. CInt/CLng round half to even and raise 6 "Overflow" outside the 16-bit or
// 32-bit range; CSng raises 6 beyond the Single range.
int CInt(double value);
int CLng(double value);
int CInt(std::string_view text);
int CLng(std::string_view text);
float CSng(double value);
// Round to a number of decimals, half to even on the value's 15-digit decimal form (Round(2.5) = 2,
// Round(0.125, 2) = 0.12, Round(2.675, 2) = 2.68 since 2.675 is taken as written); decimals < 0
// raises 5.
double Round(double value, int decimals = 0);
// Int: the largest whole number not above the value (Int(-2.5) = -3). Fix: toward zero (-2).
double Int(double value);
double Fix(double value);
// Whole-number conversion of a 16-bit field: raises 6 "Overflow" outside -32768..32767.
int CheckInt16(long long value);

// Division as the old language did it: a zero divisor raises 11 "Division by zero" (0 / 0 raises
// 6 "Overflow", as does a quotient beyond the Double range).
double Divide(double numerator, double denominator);
int IntDivide(int numerator, int denominator);  // the "\" operator: 11 on zero, 6 on overflow

// The number form of the suite's photometric files: the general form of CStr (7 significant
// digits for a Single, 15 for a Double) with a 0 before a leading point ("0.5", "-0.5", "0.0001")
// and never an exponent, since the suite's readers refuse exponent forms: values below 0.0001 in
// size are written out plainly ("0.00001", "-0.000012345"), and so are values of 10,000,000 or
// more, with their significant digits followed by zeros (12345678 gives "12345680").
std::string CStrLeadingZero(float value);
std::string CStrLeadingZero(double value);

}  // namespace rt
