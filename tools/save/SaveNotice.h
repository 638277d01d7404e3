#pragma once
// What a TM14 or EULUMDAT save changes or leaves out of what the record holds, told to the user
// once per save before anything is written.
#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

namespace SaveNotice {

// One line a change each, in the order the user reads them.
using Changes = std::vector<std::string>;

// The keyword lines of record that the file will not hold: every line but line 1 (the format
// line) for which carried(index) is false. Empty when there is none; else one change naming the
// keywords (at most six, then how many lines more).
std::string DroppedKeywords(const PhotometricRecord& record, const std::function<bool(int)>& carried);

// The tilt table of a TILT=INCLUDE record, which neither TM14 nor EULUMDAT holds; empty for
// TILT=NONE.
std::string DroppedTilt(const PhotometricRecord& record);

// A candela figure as the notice shows it: whole candela from 10 up, else two decimals at most.
std::string Candela(double value);

// With changes to tell: "Saving <file name> as <format> changes what the file holds:" and the
// changes, with OK and Cancel, titled "Save Photometric File As...". True to write (OK, or no
// change at all), false after Cancel.
bool gfnConfirmChanges(const std::string& format, const std::string& filename, const Changes& changes);

}  // namespace SaveNotice
