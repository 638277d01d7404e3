#include "tools/edit/RawIES.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "readers/IesKeywords.h"
#include "runtime/Text.h"
#include "tools/edit/SaveIES.h"

namespace RawIES {
namespace {

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e'; }
bool isLineSkip(char c) { return c == ' ' || c == '\r' || c == '\n' || c == ',' || c == '\t'; }

// An optional minus, digits with an optional point (at least one digit), an optional exponent of E
// or e with an optional minus and digits.
bool isNumberToken(const std::string& t) {
  std::size_t i = 0, n = t.size();
  if (i < n && t[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < n && t[i] == '-') ++i;
    std::size_t exponent = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == n;
}

// The number of value tokens from position on (the empty token that may end the text not counted).
long long tokensLeft(const std::string& text, std::size_t position) {
  long long count = 0;
  bool inToken = false;
  for (std::size_t i = position - 1; i < text.size(); ++i) {
    const bool number = isNumberChar(text[i]);
    if (number && !inToken) ++count;
    inToken = number;
  }
  return count;
}

// A count the rest of the text must hold: refused at once when it cannot, so that no array is
// sized from a claimed count that the text does not back (one empty final token may read as 0).
void needValues(const std::string& text, std::size_t position, long long needed) {
  if (needed > tokensLeft(text, position) + 1) throw Invalid{};
}

// Nearest whole number, a half to the even neighbour; a value outside 16 bits fails the reading.
int whole16(float value) {
  const double r = std::nearbyint(static_cast<double>(value));
  if (!(r >= -32768 && r <= 32767)) throw Invalid{};
  return static_cast<int>(r);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Pieces between single blanks (two blanks in a row give an empty piece).
bool numericDataLine(const std::string& line) {
  int pieces = 0, numbers = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    const std::string piece = line.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    ++pieces;
    if (isNumberToken(piece)) ++numbers;
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return pieces >= 11 && numbers == 10;
}

// True when some keyword line of r contains text (the test of DataOps::gfnFindKeywordLine).
bool anyLineHolds(const PhotometricRecord& r, const char* text) {
  for (int i = 1; i <= r.Keywords.Count(); ++i)
    if (r.Keywords(i).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

std::string gfnLineInput(const std::string& text, std::size_t& position) {
  if (position > text.size()) throw Invalid{};
  const std::size_t cr = text.find('\r', position - 1);
  const std::size_t end = cr == std::string::npos ? text.size() : cr;
  std::string line = text.substr(position - 1, end - (position - 1));
  std::size_t i = end;
  while (i < text.size() && isLineSkip(text[i])) ++i;
  position = i + 1;
  return line;
}

float gfnValueInput(const std::string& text, std::size_t& position) {
  if (position > text.size()) throw Invalid{};
  std::size_t i = position - 1;
  while (i < text.size() && !isNumberChar(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && isNumberChar(text[i])) ++i;
  const std::string token = text.substr(start, i - start);
  while (i < text.size() && !isNumberChar(text[i])) ++i;
  position = i + 1;
  if (!isNumberToken(token)) return 0;
  const double value = std::strtod(token.c_str(), nullptr);
  // A number beyond a Single's range is an overflow, which ends the reading.
  if (!(std::fabs(value) <= FLT_MAX)) throw Invalid{};
  return static_cast<float>(value);
}

bool gfnCheckKeyword(const std::string& line) {
  if (SaveIES::gfnComposedText().find("IESNA") == std::string::npos) return true;
  if (startsWith(line, "[_")) return true;
  return IesKeywords::StartsWithKeyword(line);
}

bool gfnParseIES(PhotometricRecord& r, const std::string& source, std::size_t length) {
  const std::string text = source.substr(0, std::min(length, source.size()));
  std::size_t position = 1;
  bool valid = true;
  std::vector<std::string> lines;
  bool keywordsStored = false;
  // The keyword lines go into the record whole, also when the reading stops.
  auto storeKeywords = [&] {
    if (keywordsStored) return;
    keywordsStored = true;
    r.Keywords.ReDim(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) r.Keywords(static_cast<int>(i) + 1) = std::move(lines[i]);
  };
  try {
    bool formatLine = false;
    std::string tiltLine;
    for (;;) {
      if (position >= text.size()) throw Invalid{};  // at most one character left: no TILT line
      std::string line = gfnLineInput(text, position);
      if (startsWith(line, "IESNA")) {
        lines.push_back(std::move(line));
        formatLine = true;
      } else if (startsWith(line, "[")) {
        if (!gfnCheckKeyword(line)) valid = false;
        lines.push_back(std::move(line));
      } else if (rt::UCase(line.substr(0, 4)) == "TILT") {
        tiltLine = std::move(line);
        break;
      } else {
        if (numericDataLine(line)) valid = false;  // the numeric data came without a TILT line
        if (formatLine) valid = false;             // a descriptive line without keyword after a format line
        lines.push_back(std::move(line));
      }
    }
    storeKeywords();

    const std::string tilt = rt::Trim(tiltLine);
    auto endsWith = [&](const char* word) {
      const std::size_t n = std::char_traits<char>::length(word);
      return tilt.size() >= n && tilt.compare(tilt.size() - n, n, word) == 0;
    };
    if (endsWith("NONE")) {
      r.TiltInclude = 0;
    } else if (endsWith("INCLUDE")) {
      r.TiltInclude = -1;
      r.LampGeometry = whole16(gfnValueInput(text, position));
      const int count = whole16(gfnValueInput(text, position));
      if (count < 1) throw Invalid{};  // the tilt arrays cannot be sized
      needValues(text, position, 2LL * count);
      r.TiltCount = count;
      r.TiltAngles.ReDim(count);
      r.TiltFactors.ReDim(count);
      for (int i = 1; i <= count; ++i) r.TiltAngles(i) = gfnValueInput(text, position);
      for (int i = 1; i <= count; ++i) r.TiltFactors(i) = gfnValueInput(text, position);
    }
    if (r.Keywords.Count() >= 1 && r.Keywords(1).find("2002") != std::string::npos)
      for (const char* k : {"[TEST]", "[TESTLAB]", "[MANUFAC]", "[ISSUEDATE]"})
        if (!anyLineHolds(r, k)) valid = false;

    const float lamps = gfnValueInput(text, position);
    if (!(lamps > 0) || lamps != std::floor(lamps)) valid = false;
    r.NumLamps = whole16(lamps);
    const float lumens = gfnValueInput(text, position);
    // A value that rounds to -1 stands for absolute photometry and is kept as -1, the value every
    // later test for it compares with.
    if (lumens > -1.5f && lumens < -0.5f) r.LumensPerLamp = -1;
    else {
      if (!(lumens > 0)) valid = false;
      r.LumensPerLamp = lumens;
    }
    r.Multiplier = gfnValueInput(text, position);
    if (!(r.Multiplier > 0)) valid = false;
    const float nv = gfnValueInput(text, position);
    if (!(nv > 0)) valid = false;
    const int vertCount = whole16(nv);
    const float nh = gfnValueInput(text, position);
    if (!(nh > 0)) valid = false;
    const int horCount = whole16(nh);
    const float type = gfnValueInput(text, position);
    if (type != Photometric::TypeC && type != Photometric::TypeB) valid = false;
    r.PhotometricType = whole16(type);
    const float units = gfnValueInput(text, position);
    if (units != Photometric::Feet && units != Photometric::Metres) valid = false;
    r.UnitsType = whole16(units);
    r.Width = gfnValueInput(text, position);
    r.Length = gfnValueInput(text, position);
    r.Height = gfnValueInput(text, position);
    r.BallastFactor = gfnValueInput(text, position);
    if (!(r.BallastFactor > 0)) valid = false;
    (void)gfnValueInput(text, position);  // the ballast-lamp factor
    r.InputWatts = gfnValueInput(text, position);
    if (!(r.InputWatts > 0)) valid = false;
    if (type == Photometric::TypeB && horCount == 1) valid = false;

    // The arrays cannot be sized without an entry; counts the text cannot hold are refused first.
    if (vertCount < 1 || horCount < 1) throw Invalid{};
    needValues(text, position, vertCount + horCount + static_cast<long long>(vertCount) * horCount);
    r.NumVertAngles = vertCount;
    r.NumHorAngles = horCount;
    r.VertAngles.ReDim(vertCount);
    for (int j = 1; j <= vertCount; ++j) r.VertAngles(j) = gfnValueInput(text, position);
    if (type == Photometric::TypeC && r.VertAngles(1) == -90) valid = false;
    if (type != Photometric::TypeC && vertCount >= 2 && r.VertAngles(vertCount) == 180) valid = false;
    r.HorAngles.ReDim(horCount);
    for (int i = 1; i <= horCount; ++i) r.HorAngles(i) = gfnValueInput(text, position);
    if (type == Photometric::TypeC && r.HorAngles(1) != 0 && r.HorAngles(1) != 90) valid = false;
    if (type == Photometric::TypeB)
      for (int i = 2; i < horCount; ++i)
        if (r.HorAngles(i) < r.HorAngles(i - 1)) valid = false;
    r.Candela.ReDim(horCount, vertCount);
    for (int i = 1; i <= horCount; ++i)
      for (int j = 1; j <= vertCount; ++j) {
        const float c = gfnValueInput(text, position);
        if (c < 0) {
          r.Candela(i, j) = 0;
          valid = false;
        } else {
          r.Candela(i, j) = std::nearbyint(static_cast<double>(c) * 1000) / 1000;
        }
      }
    return valid;
  } catch (const Invalid&) {
    storeKeywords();
    return false;
  } catch (const std::bad_alloc&) {
    storeKeywords();
    return false;
  }
}

}  // namespace RawIES
