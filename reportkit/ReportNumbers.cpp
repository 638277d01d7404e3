// The report tools' number formats and text helpers without a display (ReportNumbers.h).
#include "reportkit/ReportNumbers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ReportSupport {

// --- number formats and text helpers ------------------------------------------------------------

namespace {
// The general number text of y when it has no exponent; otherwise its plain decimal text, so that
// a tiny guarded value (1E-05) still shows its point and decimals.
std::string plainText(double y, bool single) {
  std::string s = single ? rt::CStr(static_cast<float>(y)) : rt::CStr(y);
  if (s.find_first_of("Ee") == std::string::npos) return s;
  s = rt::Format(y, "0.000000");
  if (!s.empty() && s[0] == '0') s.erase(0, 1);
  return s;
}

std::string finish(std::string text, double r) {
  text = rt::Trim(text);
  if (rt::Val(text) < 1) text = "0" + text;
  if (r < 0) text = "-" + text;
  return text;
}

std::string formatValue(double x, int n) {
  if (n == 0) return rt::Trim(rt::CStr(rt::Int(x + 0.5)));
  if (n < 1 || n > 4) return {};
  const double p = std::pow(10.0, n);
  const double r = rt::Int(x * p + 0.5) / p;
  const double m = std::fabs(r);
  const double eps = n <= 2 ? 0.0001 : n == 3 ? 0.00001 : 0.000001;
  const double c = n <= 2 ? 10000 : n == 3 ? 100000 : 1000000;
  const double y = rt::Int((m + eps) * c + 0.5) / c;
  std::string s = plainText(y, false);
  const auto point = s.find('.');
  if (point != std::string::npos) s = s.substr(0, point + 1 + n);
  return finish(s, r);
}

// A text with a point and more significant digits than a single holds.
bool beyondSingle(const std::string& text) {
  if (text.find('.') == std::string::npos) return false;
  std::size_t significant = 0;
  for (char ch : text)
    if (ch >= '0' && ch <= '9' && (significant > 0 || ch != '0')) ++significant;
  return significant > 7;
}

// The decimals of a value too large for all of them to be a single's digits are the ones
// gfnFormatDecimals gives it.
std::string withSingleDigits(double x, int n) {
  std::string s = formatValue(x, n);
  return beyondSingle(s) ? gfnFormatDecimals(x, std::min(n, 3)) : s;
}
}  // namespace

std::string gfnFormatValue(double value, int decimals) {
  if (decimals == 0) return formatValue(value, 0);
  return withSingleDigits(rt::Val(rt::CStr(value)), decimals);
}

std::string gfnFormatValue(const std::string& value, int decimals) {
  return withSingleDigits(rt::Val(value), decimals);
}

std::string gfnFormatPadded(double value, int decimals) {
  std::string s = formatValue(value, decimals);
  if (decimals < 1 || s.empty()) return s;
  std::size_t point = s.find('.');
  if (point == std::string::npos) {
    point = s.size();
    s += '.';
  }
  s.append(point + 1 + decimals - std::min(s.size(), point + 1 + decimals), '0');
  return s;
}

std::string gfnFormatDecimals(double value, int n) {
  if (n == 0) return formatValue(value, 0);
  if (n < 1 || n > 3) return {};
  const double p = std::pow(10.0, n);
  const float r = static_cast<float>(rt::Int(value * p + 0.5) / p);
  const float m = std::fabs(r);
  const double eps = n <= 2 ? 0.0001 : 0.00001;
  const double c = n <= 2 ? 10000 : 100000;
  const float y = static_cast<float>(rt::Int((double(m) + eps) * c + 0.5) / c);
  std::string s = plainText(y, true);
  const auto point = s.find('.');
  if (point == std::string::npos) {
    s += n == 1 ? ".0" : n == 2 ? ".00" : ".000";
  } else {
    // The zeros among the single's seven digits stay (1240.30, not 1240.3); beyond them there are
    // no digits to show (123456.8 with two decimals).
    std::size_t significant = 0;
    for (char ch : s)
      if (ch >= '0' && ch <= '9' && (significant > 0 || ch != '0')) ++significant;
    while (s.size() < point + 1 + n && significant < 7) {
      s += '0';
      ++significant;
    }
    s = s.substr(0, point + 1 + n);
  }
  return finish(s, r);
}

int gfnRoundQuotient(int a, float b) { return rt::CLng(rt::Int(rt::Divide(a, b) + 0.5)); }

int gfnDecimals(const std::string& value) {
  const auto point = value.find('.');
  return point == std::string::npos ? 0 : int(value.size() - point - 1);
}

int gfnDecimals(double value) {
  // A whole number's text has no point: told without writing it (a web's values mostly are).
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return 0;
  return gfnDecimals(rt::CStr(value));
}


void gsbSplitLines(std::string& text, rt::Array1<std::string>& lines) {
  lines.ReDim(0);
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
    std::string line = lf > from ? text.substr(from, lf - from - 1) : std::string();
    lines.ReDimPreserve(lines.Count() + 1);
    lines(lines.Count()) = line.substr(0, 255);
    from = lf + 1;
  }
  text = text.substr(from);
  lines.ReDimPreserve(lines.Count() + 1);
  lines(lines.Count()) = text.substr(0, 255);
}

int gfnCanWriteFile(const std::string& path, std::string& errorText) {
  errorText.clear();
  if (path.empty()) return -1;
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  // A file of the folder's own, made for the test and removed, so that no file of that name is
  // emptied or deleted by asking whether it could be written.
  std::string probe = folder + "/.veldra-write-test-XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    try {
      rt::raiseFromErrno(errno);
    } catch (const rt::RuntimeError& e) {
      errorText = e.description();
    }
    return 0;
  }
  close(fd);
  unlink(probe.c_str());
  return -1;
}

int gfnRoundUp(double x) {
  const double whole = rt::Int(x);
  return static_cast<int>(whole == x ? whole : whole + 1);
}

}  // namespace ReportSupport
