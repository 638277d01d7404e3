#pragma once
// SaveIES: the IES LM-63 writer's parts that the other writers and the header dialogs use.
#include <string>

#include "tools/save/SaveWriters.h"

namespace SaveIES {

// 1-based index of the first keyword line of the current record that contains text (case-sensitive),
// searching from firstLine (from 1 when firstLine is below 1); 0 when none does.
int gfnFindKeyword(const std::string& text);
int gfnFindKeywordFrom(const std::string& text, int firstLine);
// Adds a keyword line to the current record: into an empty line 1, else as a new last line.
void gsbAddKeywordLine(const std::string& text);

// The IES text of a record (without the final CR LF the file gets) with the given line limit and
// candela values "#0.00##".
// Raises 9 "Subscript out of range" when a count is larger than its array.
std::string gfnComposeIES(const PhotometricRecord& record, int lineLimit);

}  // namespace SaveIES
