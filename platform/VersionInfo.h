#pragma once
// The version resource's texts that every program of the suite shares (the About boxes, the
// printed footers).
namespace platform::VersionInfo {

inline constexpr const char* LegalCopyright = "Copyright (C) Marrowfield, Inc. All rights reserved.";

}  // namespace platform::VersionInfo
