#include <gtest/gtest.h>

#include "tests/ErrorOf.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <string>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

using rt::RuntimeError;

namespace {

struct SingleCase {
  float value;
  const char* text;
};
struct DoubleCase {
  double value;
  const char* text;
};
}  // namespace

// The general form is not what printf("%g") or std::to_string give: 7/15 digits, no 0 before the
// point, the old exponent switch and at least two exponent digits.
TEST(GeneralForm, SingleCStr) {
  const SingleCase cases[] = {
      {0.1f, ".1"},
      {1.0f / 3, ".3333333"},
      {2.0f / 3, ".6666667"},
      {123456789.0f, "1.234568E+08"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {9999999.0f, "9999999"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-0.5f, "-.5"},
      {12.0f, "12"},
      {1.5e20f, "1.5E+20"},
      {1e-5f, "1E-05"},
      {0.0001f, ".0001"},
      {3.14159274f, "3.141593"},
      {100.0f, "100"},
      {1e-30f, "1E-30"},
      {FLT_MAX, "3.402823E+38"},
      {1048576.5f, "1048577"},  // exact tie at the 8th digit: away from zero
      {0.1f + 0.2f, ".3"},
      // The rest beyond the seventh digit lies within a two-thousandth of a half: just below it
      // (347.979949951171875) or just above it (457.207550048828125).
      {347.9799499511719f, "347.9799"},
      {457.2075500488281f, "457.2076"},
      {136.52565002441406f, "136.5257"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::CStr(c.value), c.text) << c.value;
}

// A single that reaches a text as a double keeps its seven digits; so does its product with a
// single factor; a double beyond the single range keeps its own form.
TEST(GeneralForm, SingleDigitsOfADouble) {
  const DoubleCase cases[] = {
      {double(9155.7f), "9155.7"},
      {double(1234.567f), "1234.567"},
      {5859.06315553805, "5859.063"},
      {91636.5417661806, "91636.54"},
      {double(58.22f), "58.22"},
      {0.0, "0"},
      {-double(0.1f), "-.1"},
      {12345678.0, "1.234568E+07"},
      {1e300, "1E+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::CStrSingle(c.value), c.text) << c.value;
  EXPECT_EQ(rt::StrSingle(double(9155.7f)), " 9155.7");
  EXPECT_EQ(rt::StrSingle(-2.5), "-2.5");
}

TEST(GeneralForm, DoubleCStr) {
  const DoubleCase cases[] = {
      {0.1, ".1"},
      {1.0 / 3, ".333333333333333"},
      {2.0 / 3, ".666666666666667"},
      {0.0001, ".0001"},
      {0.00012345, ".00012345"},
      {0.00001, "1E-05"},
      {1e15, "1E+15"},
      {999999999999999.0, "999999999999999"},
      {9999999999999999.0, "1E+16"},  // rounds up to 16 digits before the switch is decided
      {0.1 + 0.2, ".3"},
      {-2.5, "-2.5"},
      {1e100, "1E+100"},
      {1.5e-300, "1.5E-300"},
      {123.456, "123.456"},
      {-1234567.125, "-1234567.125"},
      {0.30000000000000004, ".3"},
      {1.0000000000000002, "1"},
      {0.5, ".5"},
      // 2^49 + 0.5 is an exact tie at the 16th digit: away from zero (half even gives ...312).
      {562949953421312.5, "562949953421313"},
      {-562949953421312.5, "-562949953421313"},
      // The rest beyond the fifteenth digit lies within a two-thousandth of a half, just below it
      // (1335.87493024838|4998...) or just above it (420.584965403330|5000...): no tie, and the
      // exact value decides.
      {1335.874930248385, "1335.87493024838"},
      {3433.402034664025, "3433.40203466402"},
      {420.5849654033305, "420.584965403331"},
      {-3405.511915804625, "-3405.51191580463"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::CStr(c.value), c.text) << c.value;
}

TEST(GeneralForm, StrAddsBlankForNonNegative) {
  EXPECT_EQ(rt::Str(-0.5), "-.5");
  EXPECT_EQ(rt::Str(0.5), " .5");
  EXPECT_EQ(rt::Str(0.0), " 0");
  EXPECT_EQ(rt::Str(0.25f), " .25");
  EXPECT_EQ(rt::Str(12), " 12");
  EXPECT_EQ(rt::Str(-12), "-12");
  EXPECT_EQ(rt::Str(1234567890123LL), " 1234567890123");
  EXPECT_EQ(rt::CStr(12), "12");
  EXPECT_EQ(rt::CStr(-9000000000LL), "-9000000000");
  EXPECT_EQ(rt::CStr(true), "True");
  EXPECT_EQ(rt::CStr(false), "False");
}

TEST(GeneralForm, IgnoresTheCLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(rt::CStr(2.5), "2.5");
  EXPECT_EQ(rt::Format(2.5, "0.00"), "2.50");
  EXPECT_EQ(rt::Val("2.5"), 2.5);
  EXPECT_EQ(rt::CDbl("2.5"), 2.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

namespace {
struct FormatCase {
  double value;
  const char* pattern;
  const char* text;
};
}  // namespace

TEST(Format, DoublePatterns) {
  const FormatCase cases[] = {
      {2.5, "0", "3"},  // half away from zero, not printf's half even
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {0.4, "0", "0"},
      {1234.5, "0", "1235"},
      {0.125, "0.00", "0.13"},
      {1.005, "0.00", "1.01"},  // 1.00499999999999989... taken as its 15-digit value
      {2.675, "0.00", "2.68"},
      {-1.5, "0.00", "-1.50"},
      {0, "0.00", "0.00"},
      {-0.001, "0.00", "0.00"},  // rounds to zero: no sign
      {0.05, "0.0", "0.1"},
      {12.34, "0.0", "12.3"},
      {0.0005, "0.000", "0.001"},
      {5, "0.000", "5.000"},
      {0.5, ".0", ".5"},
      {1.5, ".0", "1.5"},
      {0, ".00", ".00"},
      {0.456, ".00", ".46"},
      {-0.456, ".00", "-.46"},
      {3.14159, ".000", "3.142"},
      {5, "00", "05"},
      {123, "00", "123"},
      {0, "00", "00"},
      {0, "#", ""},
      {0.4, "#", ""},
      {7.6, "#", "8"},
      {0, "##", ""},
      {42, "##", "42"},
      {12345, "##", "12345"},
      {0, "###.", "."},
      {12.7, "###.", "13."},
      {5, "0.", "5."},
      {0, "0.", "0."},
      {0, "#0.00", "0.00"},
      {1234.565, "#0.00", "1234.57"},
      {0.5, "#.00", ".50"},
      {1.0005, "#0.000", "1.001"},
      {-3.14159265, "#0.00000", "-3.14159"},
      {1.5, "#0.00#", "1.50"},
      {1.2345, "#0.00#", "1.235"},
      {1.5, "#0.00##", "1.50"},
      {1.23456, "#0.00##", "1.2346"},
      {5, "#0.####", "5."},
      {5.125, "#0.####", "5.125"},
      {0.00004, "#0.####", "0."},
      {1234567.4, "#,##0", "1,234,567"},
      {999.5, "#,##0", "1,000"},
      {12, "#,##0", "12"},
      {0, "#,##0", "0"},
      {-1234, "#,##0", "-1,234"},
      {0, "##.", "."},
      {99.5, "##.", "100."},
      {0.1, "0.0000000000", "0.1000000000"},
      {1.0 / 3, "0.0000000000", "0.3333333333"},
      {1e20, "0", "100000000000000000000"},
      {123456789012345678.0, "0", "123456789012346000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::Format(c.value, c.pattern), c.text) << c.value << " \"" << c.pattern << "\"";
}

TEST(Format, SingleKeepsItsOwnDigits) {
  // The double value of 0.1f is 0.100000001490116...; the Single's own form is .1.
  EXPECT_EQ(rt::Format(0.1f, "0.0000000000"), "0.1000000000");
  EXPECT_EQ(rt::Format(static_cast<double>(0.1f), "0.0000000000"), "0.1000000015");
  EXPECT_EQ(rt::Format(1.0f / 3, "0.0000000000"), "0.3333333000");
  EXPECT_EQ(rt::Format(2.675f, "0.00"), "2.68");
  EXPECT_EQ(rt::Format(0.125f, "0.00"), "0.13");
  EXPECT_EQ(rt::Format(1.5f, "#0.00#"), "1.50");
}

TEST(Format, WholeNumbers) {
  EXPECT_EQ(rt::Format(5, "00"), "05");
  EXPECT_EQ(rt::Format(0, "##"), "");
  EXPECT_EQ(rt::Format(-1234567, "#,##0"), "-1,234,567");
  EXPECT_EQ(rt::Format(7, "0.00"), "7.00");
  EXPECT_EQ(rt::Format(9223372036854775807LL, "0"), "9223372036854775807");
  EXPECT_EQ(rt::Format(-9223372036854775807LL - 1, "#,##0"), "-9,223,372,036,854,775,808");
}

TEST(Format, LiteralsAroundTheNumberAndEmptyPattern) {
  EXPECT_EQ(rt::Format(12.5, "0.0 cd"), "12.5 cd");
  EXPECT_EQ(rt::Format(0.5, ""), ".5");
}

namespace {
struct ValCase {
  const char* text;
  double value;
};
}  // namespace

TEST(Val, LeadingNumberWithTheOldRules) {
  const ValCase cases[] = {
      {" 1 2 3", 123},       // strtod stops at the first blank
      {"1 .5", 1.5},
      {"\t-\n2", -2},
      {"12abc", 12},
      {"-.5", -0.5},
      {"+.5", 0.5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"1d2", 100},          // strtod does not know "d"
      {"2D+1", 20},
      {"1e", 1},             // exponent letter without digits ends the number
      {"1e+x", 1},
      {"abc", 0},
      {"", 0},
      {".", 0},
      {"-", 0},
      {"1,5", 1},
      {"1.2.3", 1.2},
      {"&H1F", 31},
      {"&h 1f", 31},
      {"&HFFFF", -1},        // a 16-bit value
      {"&H8000", -32768},
      {"&HFFFF&", 65535},    // the Long suffix
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&O17", 15},
      {"&O8", 0},
      {"&H", 0},
      {"&X1", 0},
      {"0x1F", 0},           // strtod would read hexadecimal here
      {"inf", 0},
      {"nan", 0},
      {"  -3.25E+2 cd", -325},
      {"1e-400", 0},
      {"000123.4500", 123.45},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, OverflowIsAnError) {
  EXPECT_EQ(errorOf([] { rt::Val("1e400"); }), 6);
  EXPECT_EQ(errorOf([] { rt::Val("-9e999"); }), 6);
  EXPECT_EQ(errorOf([] { rt::Val("&H100000000"); }), 6);
}

TEST(StrictConversion, NumbersAndMismatches) {
  const ValCase good[] = {
      {"  2.5 ", 2.5}, {"-.5", -0.5}, {"+3", 3}, {"1e3", 1000}, {"1D2", 100},
      {"5.", 5},       {"&H1F", 31},  {"\t7\t", 7}, {"0.000", 0},
  };
  for (const auto& c : good) {
    EXPECT_EQ(rt::CDbl(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(rt::IsNumeric(c.text)) << '"' << c.text << '"';
  }
  const char* bad[] = {"", "  ", "abc", "12abc", "1 2", "1,5", "1.2.3", ".", "-", "1e", "0x10", "inf", "nan", "&H"};
  for (const char* t : bad) {
    EXPECT_EQ(errorOf([&] { rt::CDbl(t); }), 13) << '"' << t << '"';
    EXPECT_EQ(errorOf([&] { rt::CSng(std::string_view(t)); }), 13) << '"' << t << '"';
    EXPECT_EQ(errorOf([&] { rt::CInt(std::string_view(t)); }), 13) << '"' << t << '"';
    EXPECT_EQ(errorOf([&] { rt::CLng(std::string_view(t)); }), 13) << '"' << t << '"';
    EXPECT_FALSE(rt::IsNumeric(t)) << '"' << t << '"';
  }
  EXPECT_EQ(rt::CSng(std::string_view("0.1")), 0.1f);
  EXPECT_EQ(rt::CInt(std::string_view(" 2.5")), 2);
  EXPECT_EQ(rt::CLng(std::string_view("-70000")), -70000);
  EXPECT_EQ(errorOf([] { rt::CDbl("1e400"); }), 6);
  EXPECT_EQ(errorOf([] { rt::CSng(std::string_view("1e39")); }), 6);
  EXPECT_EQ(errorOf([] { rt::CInt(std::string_view("40000")); }), 6);
}

namespace {
struct RoundCase {
  double value;
  int result;
};
}  // namespace

TEST(WholeNumbers, CIntAndCLngRoundHalfToEven) {
  const RoundCase cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
      {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::CInt(c.value), c.result) << c.value;
    EXPECT_EQ(rt::CLng(c.value), c.result) << c.value;
  }
  const double overflow16[] = {32767.5, 32768, -32768.51, -32769, 1e10, NAN};
  for (double v : overflow16) EXPECT_EQ(errorOf([&] { rt::CInt(v); }), 6) << v;
  EXPECT_EQ(rt::CLng(2147483647.4), 2147483647);
  EXPECT_EQ(rt::CLng(-2147483648.5), -2147483647 - 1);
  const double overflow32[] = {2147483647.5, -2147483649.0, 1e300, INFINITY};
  for (double v : overflow32) EXPECT_EQ(errorOf([&] { rt::CLng(v); }), 6) << v;
}

TEST(WholeNumbers, RoundIntFix) {
  struct Case {
    double value;
    int decimals;
    double result;
  };
  const Case cases[] = {
      {2.5, 0, 2},        {3.5, 0, 4},          {-2.5, 0, -2},    {2.51, 0, 3},
      {0.125, 2, 0.12},   {0.135, 2, 0.14},     {2.675, 2, 2.68},  // decimal value 2.675 is a tie
      {1.23456, 3, 1.235}, {-1.005, 2, -1.0},   {1234.5678, 2, 1234.57},
      {0.4, 0, 0},        {1e20, 2, 1e20},      {0, 3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Round(c.value, c.decimals), c.result) << c.value << ' ' << c.decimals;
  EXPECT_EQ(errorOf([] { rt::Round(1.5, -1); }), 5);

  EXPECT_EQ(rt::Int(-2.5), -3);
  EXPECT_EQ(rt::Int(2.5), 2);
  EXPECT_EQ(rt::Fix(-2.5), -2);
  EXPECT_EQ(rt::Fix(2.9), 2);
  EXPECT_EQ(rt::CheckInt16(-32768), -32768);
  EXPECT_EQ(rt::CheckInt16(32767), 32767);
  EXPECT_EQ(errorOf([] { rt::CheckInt16(32768); }), 6);
  EXPECT_EQ(errorOf([] { rt::CheckInt16(-32769); }), 6);
}

TEST(WholeNumbers, CSngRange) {
  EXPECT_EQ(rt::CSng(0.1), 0.1f);
  EXPECT_EQ(rt::CSng(-3.4e38), -3.4e38f);
  EXPECT_EQ(errorOf([] { rt::CSng(3.5e38); }), 6);
  EXPECT_EQ(errorOf([] { rt::CSng(-1e300); }), 6);
  EXPECT_EQ(rt::CSng(1e-50), 0.0f);
}

TEST(Division, ZeroDivisorAndOverflow) {
  EXPECT_EQ(rt::Divide(1, 4), 0.25);
  EXPECT_EQ(errorOf([] { rt::Divide(1, 0); }), 11);
  EXPECT_EQ(errorOf([] { rt::Divide(-1, -0.0); }), 11);
  EXPECT_EQ(errorOf([] { rt::Divide(0, 0); }), 6);
  EXPECT_EQ(errorOf([] { rt::Divide(1e300, 1e-300); }), 6);
  EXPECT_EQ(rt::IntDivide(7, 2), 3);
  EXPECT_EQ(rt::IntDivide(-7, 2), -3);
  EXPECT_EQ(errorOf([] { rt::IntDivide(1, 0); }), 11);
  EXPECT_EQ(errorOf([] { rt::IntDivide(-2147483647 - 1, -1); }), 6);
}
