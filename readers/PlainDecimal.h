#pragma once
// The fast path of the readers' number conversion. Plain decimals ("12", "0.5", ".75") are most
// of a photometric file: when their digits and their places after the point make the value one
// exact division (the mantissa and the power of ten both exact in T), that division is the
// correctly rounded value, the same that from_chars gives. Anything else returns false and is
// left to the full conversion.
#include <cstdint>
#include <string_view>

namespace VeldraMain::detail {

template <class T>
bool PlainDecimal(std::string_view s, T& value) {
  constexpr std::uint64_t kMaxMantissa = sizeof(T) == 4 ? (1u << 24) : (1ull << 53);
  constexpr int kMaxPlaces = sizeof(T) == 4 ? 10 : 22;
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  int digits = 0, places = -1;
  for (const char c : s) {
    if (c >= '0' && c <= '9') {
      if (++digits > 18) return false;
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
      if (places >= 0) ++places;
    } else if (c == '.' && places < 0) {
      places = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || mantissa > kMaxMantissa) return false;
  if (places < 0) places = 0;
  if (places > kMaxPlaces) return false;
  value = static_cast<T>(mantissa) / static_cast<T>(kPow10[places]);
  return true;
}

// A plain decimal with an optional leading "-".
inline bool SignedPlainDecimal(std::string_view s, double& value) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  if (!PlainDecimal(s, value)) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace VeldraMain::detail
