#pragma once
// The floodlight report tool's settings: section Arealux of application VeldraDesk, one key per
// value (reportkit's ReportSettings table) in three save groups: 1 the report sections, 2 the axial
// candela display, 3 the isocandela chart. Fractions and the static plot extent are stored in the
// desktop's regional number format. BannerFilename is read from section VeldraDesk, never written.
#include <string>
#include <vector>

#include "reportkit/ReportSettings.h"

namespace FloodReportMod {

const std::vector<ReportFrame::SettingDef>& gfnSettingDefs();
extern ReportFrame::ReportSettingsValues FloodReportSettings;
extern std::string gBannerFilenameSetting;

void gsbDefaultSettings();
// BannerFilename, then every key present in section Arealux.
void gsbLoadSettings();
// The keys of the groups asked for, group 1 first.
void gsbSaveSettings(bool sections, bool axial, bool isocandela);

}  // namespace FloodReportMod
