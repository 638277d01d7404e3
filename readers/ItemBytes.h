#pragma once
// The bytes that separate the items of a photometric file's text, as every reader tells them.
#include <array>

namespace VeldraMain::detail {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// What is skipped before an item (blanks and line ends) and what may end one (those and the
// comma), looked up per byte.
enum : unsigned char { kSkip = 1, kEnds = 2 };
inline constexpr auto kItemByteClass = [] {
  std::array<unsigned char, 256> t{};
  for (const unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSkip | kEnds;
  t[static_cast<unsigned char>(',')] = kEnds;
  return t;
}();
inline unsigned char classOf(char c) { return kItemByteClass[static_cast<unsigned char>(c)]; }

}  // namespace VeldraMain::detail
