#pragma once
// The processor's vector state before long floating-point work.
//
// Code in the libraries beneath the window layer (its drawing and start-up) can leave the upper
// halves of the 256-bit vector registers marked as in use. On processors with 512-bit vectors every
// floating-point instruction compiled for the base instruction set then waits on those halves, and
// a calculation runs four to eight times slower until something clears the mark: the comparison
// tool's first load took 1.3 s, where the same load took 0.3 s once the mark was gone.

namespace rt {

// Clears the mark: one instruction, nothing on a processor without AVX. For the start of work that
// runs long enough to matter (a program's load, a calculation's entry point). No value is lost, as
// no caller keeps one in the upper halves across a call.
void ClearVectorUpperState();

}  // namespace rt
