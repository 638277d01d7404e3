#include "runtime/Convert.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "runtime/RuntimeError.h"

namespace rt {
namespace {

// A decimal number d1.d2d3... x 10^exponent; no digits means zero. Digits carry no trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.negative = false;
}

// Keeps the first `keep` digits, rounding the rest away; up tells whether to add one unit.
void truncateAndRound(Decimal& d, int keep, bool up) {
  if (keep < 0) {
    d.digits.clear();
    d.negative = false;
    return;
  }
  if (static_cast<std::size_t>(keep) < d.digits.size()) d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // All nines (or no digit kept): the number becomes one unit of the next higher place.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  stripTrailingZeros(d);
}

// Scientific digits of a non-negative finite value with the given number of digits after the
// point (at most 780): the mantissa's digits (without the point) go into digits, their count is
// returned, and the exponent into exponent.
int scientificDigits(double a, int precision, char (&digits)[800], int& exponent) {
  char buf[800];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', res.ptr - buf));
  // "d.ddd": the first digit, then those after the point (none with precision 0).
  digits[0] = buf[0];
  const int n = e - buf > 2 ? static_cast<int>(e - buf) - 1 : 1;
  if (n > 1) std::memcpy(digits + 1, buf + 2, static_cast<std::size_t>(n - 1));
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, res.ptr, exponent);
  return n;
}

// The value rounded to sig significant digits, half away from zero on its exact decimal value.
Decimal toDecimal(double x, int sig) {
  Decimal d;
  if (x == 0 || !std::isfinite(x)) return d;
  d.negative = x < 0;
  double a = std::fabs(x);
  // Three guard digits, correctly rounded, tell on which side of the half the exact rest lies,
  // unless they read exactly 500, which may be a true tie or a guard rounding; then the exact
  // expansion (at most 767 digits) decides.
  constexpr int kGuard = 3;
  char m[800];
  int n = scientificDigits(a, sig - 1 + kGuard, m, d.exponent);
  const auto zerosFrom = [&m, &n](int i) {
    while (i < n && m[i] == '0') ++i;
    return i == n;
  };
  if (m[sig] == '5' && zerosFrom(sig + 1)) n = scientificDigits(a, 780, m, d.exponent);
  bool up = m[sig] >= '5';
  d.digits.assign(m, static_cast<std::size_t>(sig));
  truncateAndRound(d, sig, up);
  return d;
}

Decimal toDecimal(float x) { return toDecimal(static_cast<double>(x), 7); }
Decimal toDecimal(double x) { return toDecimal(x, 15); }

// Rounds to the given number of decimals, half away from zero, or half to even.
void roundDecimals(Decimal& d, int decimals, bool halfEven) {
  if (d.isZero()) return;
  int keep = d.exponent + decimals + 1;  // digits left of the cut
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    truncateAndRound(d, -1, false);
    return;
  }
  char next = d.digits[keep];
  bool up;
  if (halfEven && next == '5' && keep + 1 == static_cast<int>(d.digits.size())) {
    int last = keep > 0 ? d.digits[keep - 1] - '0' : 0;
    up = (last % 2) == 1;
  } else {
    up = next >= '5';
  }
  if (keep == 0 && up) {
    // Rounded up into the place just above the first digit.
    d.digits = "1";
    d.exponent += 1;
    return;
  }
  truncateAndRound(d, keep, up);
}

std::string nonFinite(double x) {
  if (std::isnan(x)) return "-1.#IND";
  return x < 0 ? "-1.#INF" : "1.#INF";
}

// The general number form with `sig` significant digits.
std::string general(const Decimal& d, int sig) {
  if (d.isZero()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  const std::string& g = d.digits;
  int e = d.exponent;
  if (e >= sig || e < -4) {
    out.push_back(g[0]);
    if (g.size() > 1) {
      out.push_back('.');
      out.append(g, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    int ae = e < 0 ? -e : e;
    if (ae < 10) out.push_back('0');
    out += std::to_string(ae);
  } else if (e >= 0) {
    int n = static_cast<int>(g.size());
    if (n <= e + 1) {
      out += g;
      out.append(e + 1 - n, '0');
    } else {
      out.append(g, 0, e + 1);
      out.push_back('.');
      out.append(g, e + 1, std::string::npos);
    }
  } else {
    out.push_back('.');
    out.append(-e - 1, '0');
    out += g;
  }
  return out;
}

std::string withBlank(std::string s) {
  if (s.empty() || s[0] != '-') s.insert(s.begin(), ' ');
  return s;
}

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

std::string formatDecimal(Decimal d, std::string_view pattern) {
  std::size_t first = std::string_view::npos, last = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (isPlaceholder(c) || c == '.' || c == ',') {
      if (first == std::string_view::npos) first = i;
      last = i;
    }
  }
  if (first == std::string_view::npos) return std::string(pattern);
  std::string_view prefix = pattern.substr(0, first);
  std::string_view suffix = pattern.substr(last + 1);
  std::string_view body = pattern.substr(first, last + 1 - first);
  std::size_t point = body.find('.');
  std::string_view intPart = body.substr(0, point);
  std::string_view fracPart = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);

  int intZeros = 0;
  bool grouping = false;
  for (char c : intPart) {
    if (c == '0') ++intZeros;
    if (c == ',') grouping = true;
  }
  int fracZeros = 0, decimals = 0;
  for (char c : fracPart) {
    if (c == '0') ++fracZeros;
    if (isPlaceholder(c)) ++decimals;
  }

  roundDecimals(d, decimals, false);
  // A value that rounds to zero is shown without a sign.
  std::string intDigits;
  if (!d.isZero() && d.exponent >= 0) {
    int n = static_cast<int>(d.digits.size());
    intDigits.assign(d.digits, 0, std::min(n, d.exponent + 1));
    if (n < d.exponent + 1) intDigits.append(d.exponent + 1 - n, '0');
  }
  if (static_cast<int>(intDigits.size()) < intZeros)
    intDigits.insert(0, intZeros - intDigits.size(), '0');
  if (grouping && intDigits.size() > 3) {
    std::string grouped;
    int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(intDigits[i]);
    }
    intDigits = std::move(grouped);
  }
  std::string frac;
  for (int k = 1; k <= decimals; ++k) {
    int i = d.exponent + k;
    frac.push_back(!d.isZero() && i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  }
  while (static_cast<int>(frac.size()) > fracZeros && frac.back() == '0') frac.pop_back();

  std::string out;
  if (d.negative) out.push_back('-');
  out += prefix;
  out += intDigits;
  if (point != std::string_view::npos) out.push_back('.');
  out += frac;
  out += suffix;
  return out;
}

// ---- text to number ----

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Hexadecimal or octal whole number: 16-bit unless it needs more or carries the "&" suffix, then
// 32-bit; values beyond 32 bits overflow.
double radixValue(unsigned long long v, bool longSuffix) {
  if (v > 0xFFFFFFFFull) raise(errOverflow);
  if (!longSuffix && v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(v));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// Converts a clean number text ([-]digits[.digits][e[-]digits]) to a double; 6 on overflow.
double convertClean(const std::string& clean) {
  double v = 0;
  const char* b = clean.data();
  const char* e = b + clean.size();
  bool neg = false;
  if (b < e && *b == '-') {
    neg = true;
    ++b;
  }
  auto res = std::from_chars(b, e, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the first significant digit's place.
    long long place = 0;
    const char* p = b;
    bool seenPoint = false, significant = false;
    for (; p < e && *p != 'e'; ++p) {
      if (*p == '.') {
        seenPoint = true;
      } else if (!significant && *p == '0') {
        if (seenPoint) --place;
      } else {
        if (!significant) significant = true;
        if (!seenPoint) ++place;
      }
    }
    long long ex = 0;
    if (p < e) {
      const char* q = p + 1;
      bool eneg = *q == '-';
      if (*q == '-' || *q == '+') ++q;
      for (; q < e; ++q) ex = std::min(ex * 10 + (*q - '0'), 100000000LL);
      if (eneg) ex = -ex;
    }
    if (place + ex > 0) raise(errOverflow);
    v = 0;
  }
  return neg ? -v : v;
}

// Scans a number at the front of text. With skipInside, blanks, tabs and line feeds anywhere are
// ignored (Val); otherwise only the number itself may be present (strict). Returns nothing when
// there is no number (strict: when the text is not exactly a number).
std::optional<double> scanNumber(std::string_view text, bool skipInside) {
  std::size_t i = 0, n = text.size();
  auto skip = [&] {
    if (skipInside)
      while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto peek = [&]() -> char {
    skip();
    return i < n ? text[i] : '\0';
  };
  if (!skipInside) {
    while (n > 0 && isBlank(text[n - 1])) --n;
    while (i < n && isBlank(text[i])) ++i;
  }
  std::string clean;
  bool haveDigits = false;
  char c = peek();
  if (c == '&') {
    std::size_t save = i;
    ++i;
    char r = peek();
    int base = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
    if (base == 0) {
      i = save;
      return std::nullopt;
    }
    ++i;
    unsigned long long v = 0;
    while (true) {
      int dv = digitValue(peek());
      if (dv >= base) break;
      haveDigits = true;
      v = v * base + dv;
      if (v > 0xFFFFFFFFull) raise(errOverflow);
      ++i;
    }
    bool longSuffix = false;
    if (peek() == '&') {
      longSuffix = true;
      ++i;
    }
    skip();
    if (!haveDigits || (!skipInside && i != n)) return std::nullopt;
    return radixValue(v, longSuffix);
  }
  if (c == '+' || c == '-') {
    if (c == '-') clean.push_back('-');
    ++i;
  }
  while (peek() >= '0' && text[i] <= '9') {
    clean.push_back(text[i++]);
    haveDigits = true;
  }
  if (peek() == '.') {
    clean.push_back('.');
    ++i;
    while (peek() >= '0' && text[i] <= '9') {
      clean.push_back(text[i++]);
      haveDigits = true;
    }
  }
  if (!haveDigits) return std::nullopt;
  c = peek();
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    std::size_t save = i;
    std::string ex = "e";
    ++i;
    char s = peek();
    if (s == '+' || s == '-') {
      if (s == '-') ex.push_back('-');
      ++i;
    }
    bool expDigits = false;
    while (peek() >= '0' && text[i] <= '9') {
      ex.push_back(text[i++]);
      expDigits = true;
    }
    if (expDigits) {
      clean += ex;
    } else {
      i = save;  // a letter without digits ends the number
    }
  }
  skip();
  if (!skipInside && i != n) return std::nullopt;
  if (clean == "-" || clean.empty()) return std::nullopt;
  return convertClean(clean);
}

double strictNumber(std::string_view text) {
  auto v = scanNumber(text, false);
  if (!v) raise(errTypeMismatch);
  return *v;
}

double roundHalfEven(double x) {
  double f = std::floor(x);
  double diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace

std::string CStr(float value) {
  if (!std::isfinite(value)) return nonFinite(value);
  return general(toDecimal(value), 7);
}
std::string StrSingle(double value) { return (value >= 0 ? " " : "") + CStrSingle(value); }
std::string CStr(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  return general(toDecimal(value), 15);
}
std::string CStr(int value) { return std::to_string(value); }
std::string CStrSingle(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return CStr(value);
  return general(toDecimal(value, 7), 7);
}

namespace {
// The general form written out plainly: "1E-05" is "0.00001", "1.234568E+07" is "12345680", and a
// 0 stands before a leading point.
std::string plainForm(std::string text) {
  const std::size_t e = text.find('E');
  if (e != std::string::npos && e + 1 < text.size() && (text[e + 1] == '+' || text[e + 1] == '-')) {
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
      if (text[i] != '.') digits += text[i];
    const int exponent = std::stoi(text.substr(e + 1));
    const std::string sign = negative ? "-" : "";
    if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // The mantissa has one digit before its point, so the whole number has exponent + 1 digits.
    const std::size_t width = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < width) digits.append(width - digits.size(), '0');
    return sign + digits;
  }
  if (!text.empty() && text[0] == '.') return "0" + text;
  if (text.size() > 1 && text[0] == '-' && text[1] == '.') return "-0" + text.substr(1);
  return text;
}
}  // namespace

std::string CStrLeadingZero(float value) { return plainForm(CStr(value)); }
std::string CStrLeadingZero(double value) { return plainForm(CStr(value)); }
std::string CStr(long long value) { return std::to_string(value); }
std::string CStr(bool value) { return value ? "True" : "False"; }

std::string Str(float value) { return withBlank(CStr(value)); }
std::string Str(double value) { return withBlank(CStr(value)); }
std::string Str(int value) { return withBlank(CStr(value)); }
std::string Str(long long value) { return withBlank(CStr(value)); }

std::string Format(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (pattern.empty()) return CStr(value);
  return formatDecimal(toDecimal(value), pattern);
}
std::string Format(float value, std::string_view pattern) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (pattern.empty()) return CStr(value);
  return formatDecimal(toDecimal(value), pattern);
}
std::string Format(long long value, std::string_view pattern) {
  if (pattern.empty()) return CStr(value);
  Decimal d;
  if (value != 0) {
    d.negative = value < 0;
    unsigned long long a = d.negative ? 0ull - static_cast<unsigned long long>(value)
                                      : static_cast<unsigned long long>(value);
    d.digits = std::to_string(a);
    d.exponent = static_cast<int>(d.digits.size()) - 1;
    stripTrailingZeros(d);
  }
  return formatDecimal(d, pattern);
}
std::string Format(int value, std::string_view pattern) {
  return Format(static_cast<long long>(value), pattern);
}

double Val(std::string_view text) { return scanNumber(text, true).value_or(0.0); }

double CDbl(std::string_view text) { return strictNumber(text); }
float CSng(std::string_view text) { return CSng(strictNumber(text)); }
bool IsNumeric(std::string_view text) {
  try {
    return scanNumber(text, false).has_value();
  } catch (const RuntimeError&) {
    return true;  // a number, only too large for a Double
  }
}

int CInt(double value) {
  if (std::isnan(value)) raise(errOverflow);
  double r = roundHalfEven(value);
  if (r < -32768.0 || r > 32767.0) raise(errOverflow);
  return static_cast<int>(r);
}
int CLng(double value) {
  if (std::isnan(value)) raise(errOverflow);
  double r = roundHalfEven(value);
  if (r < -2147483648.0 || r > 2147483647.0) raise(errOverflow);
  return static_cast<int>(r);
}
int CInt(std::string_view text) { return CInt(strictNumber(text)); }
int CLng(std::string_view text) { return CLng(strictNumber(text)); }

float CSng(double value) {
  float f = static_cast<float>(value);
  if (std::isinf(f) && !std::isinf(value)) raise(errOverflow);
  return f;
}

double Round(double value, int decimals) {
  if (decimals < 0) raise(errInvalidProcedureCall);
  if (!std::isfinite(value) || value == 0) return value;
  Decimal d = toDecimal(value);
  roundDecimals(d, decimals, true);
  if (d.isZero()) return 0.0;
  std::string text;
  if (d.negative) text.push_back('-');
  text += d.digits[0];
  text.push_back('.');
  text.append(d.digits, 1, std::string::npos);
  text += 'e' + std::to_string(d.exponent);
  return convertClean(text);
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

int CheckInt16(long long value) {
  if (value < -32768 || value > 32767) raise(errOverflow);
  return static_cast<int>(value);
}

double Divide(double numerator, double denominator) {
  if (denominator == 0) raise(numerator == 0 || std::isnan(numerator) ? errOverflow : errDivisionByZero);
  double q = numerator / denominator;
  if (std::isinf(q) && std::isfinite(numerator)) raise(errOverflow);
  return q;
}

int IntDivide(int numerator, int denominator) {
  if (denominator == 0) raise(errDivisionByZero);
  if (denominator == -1 && numerator == std::numeric_limits<int>::min()) raise(errOverflow);
  return numerator / denominator;
}

}  // namespace rt
