#pragma once
// The allocator told to keep the large blocks a program takes and frees again and again (a 3-D
// view's lists and buffers at each build and frame, a printed page's content at each page): kept
// rather than handed back to the system each time, they cost no page faults at their next use.
// Blocks up to 32 MB come from the heap (setting the trim threshold alone would leave every
// block above 128 KB to its own mapping, unmapped when it is freed), and the heap keeps up to
// 128 MB free at its top. Once for the process; later calls do nothing.
namespace platform {
void KeepLargeBlocks();
}  // namespace platform
