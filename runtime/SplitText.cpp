#include "runtime/SplitText.h"

#include <algorithm>
#include <exception>

#include "runtime/Convert.h"

namespace rt {

void gfnSplitText(std::string& text, rt::Array1<std::string>& parts, char delimiter) {
  constexpr std::size_t kMaxPart = 255;
  std::size_t start = 0;  // what is left of the text begins here
  try {
    parts.Erase();
    int n = 0;
    for (;;) {
      const std::size_t found = text.find(delimiter, start);
      if (found == std::string::npos) break;
      // The position within what is left, as a 16-bit value: 6 "Overflow" past 32767.
      const int pos = rt::CheckInt16(static_cast<long long>(found - start) + 1);
      parts.ReDimPreserve(++n);
      parts(n) = text.substr(start, std::min<std::size_t>(static_cast<std::size_t>(pos) - 1, kMaxPart));
      start = found + 1;
    }
    parts.ReDimPreserve(++n);
    parts(n) = text.substr(start, kMaxPart);
    text.erase(0, start);
  } catch (const std::exception&) {
    text.erase(0, std::min(start, text.size()));
    parts.ReDim(1);
  }
}

}  // namespace rt
