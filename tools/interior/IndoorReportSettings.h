#pragma once
// The interior report tool's settings: section Roomlux of application VeldraDesk, one key per
// value (reportkit's ReportSettings table). Angles and the static plot extent are stored in the
// desktop's regional number format and read back in it; a stored text that does not convert keeps
// the key's default. BannerFilename is read from section VeldraDesk and never written here.
#include <string>
#include <vector>

#include "reportkit/ReportSettings.h"

namespace IndoorReportMod {

// The keys in table order.
const std::vector<ReportFrame::SettingDef>& gfnSettingDefs();
// The values in memory.
extern ReportFrame::ReportSettingsValues IndoorReportSettings;
// Setting BannerFilename of section VeldraDesk (shared with the host).
extern std::string gBannerFilenameSetting;

// Every setting but BannerFilename to its default.
void gsbDefaultSettings();
// BannerFilename, then every key present in section Roomlux.
void gsbLoadSettings();
// Every key of section Roomlux from memory.
void gsbSaveSettings();

}  // namespace IndoorReportMod
