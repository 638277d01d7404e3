#pragma once
// The roadway report tool's 82 settings (RoadReportSettings): section Streetlux of application
// VeldraDesk, one key per value, in four save groups (1 report sections, 2 polar curves, 3
// isolines, 4 LCS graph). Booleans are stored as "True"/"False", numbers as decimal text, colours
// as the old Long value (red + 256 green + 65536 blue). A stored text that does not convert to its
// key's type keeps that key's value (the default at start-up).
#include <string>
#include <vector>

#include "reportkit/ReportSettings.h"

namespace RoadReportMod {

using ReportFrame::SettingDef;
using ReportFrame::SettingKind;

// The 82 keys in table order.
const std::vector<SettingDef>& gfnSettingDefs();

using RoadReportSettingsValues = ReportFrame::ReportSettingsValues;
extern RoadReportSettingsValues RoadReportSettings;
// Setting BannerFilename of section VeldraDesk (shared with the host).
extern std::string gBannerFilenameSetting;

// The store's text of a value, and the value of a stored text (false: it does not convert).
std::string gfnSettingText(const SettingDef& def, double value);
bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value);

// Every value to its default; LCSScalingValue takes the lamp lumens of the file on show.
void gsbDefaultSettings();
// BannerFilename from section VeldraDesk, then the keys present in section Streetlux; an absent
// LCSScalingValue gives 1000 and an absent LCSPlotType 2.
void gsbLoadSettings();
// Writes the groups whose flags are set, from memory, in table order.
void gsbSaveSettings(bool reportSections, bool polarCurves, bool isolines, bool lcsGraph);

}  // namespace RoadReportMod
