// The library module's small routines: the number format, the symbol files' self-check, the path
// split and the download time estimate.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "reportkit/ReportNumbers.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/library/Catalyx.h"

namespace Catalyx {

std::string gfnFormatNumber(double value, int decimals) { return ReportSupport::gfnFormatPadded(value, decimals); }

bool gfnSymbolNamesItself(const std::string& path, std::string_view firstBytes) {
  std::string line(firstBytes.substr(0, SymbolFirstBytes));
  if (line.empty()) return false;
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  line += "\r\n";
  const std::string decoded = rt::UCase(gfnDecodePPF(line));
  std::string name = path, folder, extension;
  gsbSplitPath(name, folder, extension);
  return decoded.find(rt::UCase(name)) != std::string::npos;
}

void gsbSplitPath(std::string& path, std::string& folder, std::string& extension) {
  for (char& c : path)
    if (c == '\\') c = '/';
  VeldraMain::gsbSplitPath(path, folder, extension);
}

std::function<std::chrono::steady_clock::time_point()> gfnNow = [] { return std::chrono::steady_clock::now(); };
std::function<int()> gfnSecondsOfDay = [] {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
};

void gsbTimeEstimate(std::chrono::steady_clock::time_point start, int bytesDone, int bytesTotal,
                     float& remainingMinutes, std::string& completionClock, float& totalMinutes) {
  // No bytes yet: no rate, and the outputs keep what they held.
  if (bytesDone == 0) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(gfnNow() - start).count();
  const float rate = static_cast<float>(elapsed) / 60.0f / static_cast<float>(bytesDone);
  const float total = rate * static_cast<float>(bytesTotal);
  const float remaining = rate * static_cast<float>(bytesTotal - bytesDone);
  if (!std::isfinite(total) || !std::isfinite(remaining)) return;
  totalMinutes = total;
  remainingMinutes = remaining;

  const int now = gfnSecondsOfDay();
  long long seconds;  // the completion's seconds after midnight today
  if (remaining > 59) {
    const float hours = remaining / 60.0f;
    if (hours > 24) {
      completionClock = "> 24 Hrs.";
      return;
    }
    const double whole = std::floor(hours);
    seconds = now + static_cast<long long>(whole) * 3600 + 60LL * rt::CLng((hours - whole) * 60.0);
  } else {
    const double whole = std::floor(remaining);
    seconds = now + static_cast<long long>(whole) * 60 + rt::CLng((remaining - whole) * 60.0);
  }
  // A completion after midnight is a time of the next day.
  seconds = (seconds % 86400 + 86400) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  completionClock = text;
}

}  // namespace Catalyx
