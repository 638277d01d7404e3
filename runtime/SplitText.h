#pragma once
// The suite's split of a text into parts at one delimiter, with the limits of the old module
// routine: parts of at most 255 characters, positions in 16 bits.
#include <string>

#include "runtime/Array.h"

namespace rt {

// Splits text at every delimiter into parts 1..n: the text before each delimiter, then the rest
// after the last one (two delimiters give three parts, an empty text one empty part). Each part is
// cut to its first 255 characters; afterwards text holds the last part, uncut. Positions are
// 16-bit, counted in what is left of the text: a delimiter more than 32767 characters after the
// previous one (or the start) gives one empty part, as does any other failure.
void gfnSplitText(std::string& text, rt::Array1<std::string>& parts, char delimiter);

}  // namespace rt
