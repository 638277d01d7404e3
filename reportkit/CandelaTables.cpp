#include "reportkit/CandelaTables.h"

#include <algorithm>
#include <cmath>

#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"

namespace ReportSupport {

std::vector<std::vector<std::string>> gfnCandelaCells(const PhotometricRecord& r, int vertAngleDecimals,
                                                      int candelaDecimals) {
  std::vector<std::vector<std::string>> cells(size_t(std::max(0, r.NumVertAngles)),
                                              std::vector<std::string>(size_t(std::max(0, r.NumHorAngles) + 1)));
  for (int v = 1; v <= r.NumVertAngles; ++v)
    cells[size_t(v - 1)][0] = gfnFormatValue(r.VertAngles(v), vertAngleDecimals);
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v)
      cells[size_t(v - 1)][size_t(h)] = gfnFormatValue(r.Candela(h, v), candelaDecimals);
  return cells;
}

int gfnCandelaTableDecimals(const PhotometricRecord& r) {
  int decimals = 0;
  double largest = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      const double c = r.Candela(h, v);
      largest = std::max(largest, std::fabs(c));
      if (decimals < 3) decimals = std::max(decimals, gfnDecimals(c));
    }
  const int whole = largest < 1 ? 1 : int(std::floor(std::log10(largest))) + 1;
  return std::clamp(std::min(decimals, 3), 0, std::max(0, 7 - whole));
}

std::string gfnMultiplierNote(float multiplier) {
  return "Note:" + rt::Str(multiplier) + " Multiplier Applied To All Values";
}

std::string gfnCandelaTableText(const PhotometricRecord& r) {
  const std::string crlf = "\r\n";
  std::string t;
  if (r.Multiplier != 1) t += gfnMultiplierNote(r.Multiplier) + crlf;
  t += " \t";
  for (int h = 1; h <= r.NumHorAngles; ++h) t += rt::Str(r.HorAngles(h)) + "\t";
  t += crlf;
  for (int v = 1; v <= r.NumVertAngles; ++v) {
    t += rt::Str(r.VertAngles(v)) + "\t";
    for (int h = 1; h <= r.NumHorAngles; ++h) t += rt::Str(r.Candela(h, v)) + "\t";
    t += crlf;
  }
  return t;
}

}  // namespace ReportSupport
