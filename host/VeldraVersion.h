#pragma once
// The host program's version (major, minor, revision) and its copyright text.
#include "platform/VersionInfo.h"

namespace VeldraMain {
#ifndef VELDRA_VERSION_MAJOR
#define VELDRA_VERSION_MAJOR 1
#define VELDRA_VERSION_MINOR 7
#define VELDRA_VERSION_REVISION 0
#endif
inline constexpr int kVersionMajor = VELDRA_VERSION_MAJOR;
inline constexpr int kVersionMinor = VELDRA_VERSION_MINOR;
inline constexpr int kVersionRevision = VELDRA_VERSION_REVISION;
inline constexpr const char* kLegalCopyright = platform::VersionInfo::LegalCopyright;
}  // namespace VeldraMain
