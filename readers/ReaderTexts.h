#pragma once
// The exponent-notation refusal that the three host readers share.
#include <cstddef>

namespace VeldraMain::detail {

inline constexpr const char* kExponentialDataMessage =
    "File contains exponential data which is not allowed (for example: 3.14E-02). You will have to "
    "manually edit this file and replaced all exponential numbers with real numbers (for example: "
    "3.14E-02 = 0.0314).";

}  // namespace VeldraMain::detail
