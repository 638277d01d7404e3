#pragma once
// Names that come from files (a library's rows, an import's entries) resolved inside one folder
// and never outside it.
#include <string>

namespace platform {

// One plain name: not empty, not "." or "..", no separator, drive colon or NUL, and short enough
// for one path component.
bool IsPlainName(const std::string& name);

// The path of the file that relative names inside folder, or empty when there is none. relative
// is split at "\" and "/" (empty parts dropped); every part must be a plain name, so nothing
// absolute and no ".." gets through; the walk opens each folder below folder without following a
// link, and the last part must be a regular file that is no link. A part not found in its stored
// letter case is matched without case (the first such entry of its folder). folder itself may be
// given with or without its trailing "/".
std::string ResolveInside(const std::string& folder, const std::string& relative);

}  // namespace platform
