#pragma once
// Inside the component: a number that changes whenever the held photometry does (every load,
// conversion and ClearHeldState), for what an operation keeps of one photometry.
#include <cstdint>

namespace photocalc {

std::uint64_t HeldGeneration();

}  // namespace photocalc
