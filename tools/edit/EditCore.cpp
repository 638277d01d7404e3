/*
 * Holds the editing tool's start-up state, stores its settings and builds host command texts. Load
 * and save share LampMode and SettingsWorkOnCopy, so saving before loading would store the
 * defaults. The verb functions only pick a text; gfnHostCommand appends the tool name and instance
 * key, and nothing here posts it.
 */
#include "tools/edit/EditCore.h"

#include "platform/SettingsStore.h"

namespace EditCore {

ToolFrame::RunValues Run;
std::string HelpFile;
int glgStartWidth = 0;
int glgStartHeight = 0;
bool gbCopySent = false;
bool gbReceivedUnsaved = false;
std::string gstOriginalPath;
std::string gstCommand;
int LampMode = 0;
bool SettingsWorkOnCopy = false;
int StartWorkOn = -1;

namespace {
// The position is the LampMode value, so reordering changes what a stored mode means.
const char* const LampModeValues[3] = {"ChangesCandelaMultiplier", "ChangesCandelaValues", "ChangesNothing"};
}

void gsbLoadSettings() {
  const std::string mode = platform::GetSetting(OwnApplication, OwnSection, "ChangingLamp", "ChangesCandelaMultiplier");
  LampMode = -1;
  for (int i = 0; i < 3; ++i)
    if (mode == LampModeValues[i]) LampMode = i;
  const std::string workOn = platform::GetSetting(OwnApplication, OwnSection, "WorkOn", "Original");
  // An unrecognised text leaves this at -1 and SettingsWorkOnCopy as it was.
  StartWorkOn = -1;
  if (workOn == "Original") {
    StartWorkOn = 0;
    SettingsWorkOnCopy = false;
  } else if (workOn == "Copy") {
    StartWorkOn = 1;
    SettingsWorkOnCopy = true;
  }
}

void gsbSaveSettings() {
  // Mode -1 has no text and would index outside the array, so the stored entry stays.
  if (LampMode >= 0 && LampMode <= 2) platform::SaveSetting(OwnApplication, OwnSection, "ChangingLamp", LampModeValues[LampMode]);
  platform::SaveSetting(OwnApplication, OwnSection, "WorkOn", SettingsWorkOnCopy ? "Copy" : "Original");
}

std::string gfnCopyName(const std::string& originalPath) {
  // The copy is named after the file alone: a received folder never reaches the copy's path.
  const std::size_t cut = originalPath.find_last_of("/\\");
  // "in/a\lamp.ies" gives "Copy_lamp.ies"; a path ending in a separator gives just "Copy_".
  return "Copy_" + (cut == std::string::npos ? originalPath : originalPath.substr(cut + 1));
}

std::string gfnHostCommand(const std::string& verb) { return verb + "," + ToolName + "," + Run.InstanceKey; }

std::string gfnOkVerb(bool workOnCopy, bool copySent) {
  // Only a copy's first sending is new data; the original always goes as an update.
  return workOnCopy && !copySent ? "SendNewDataClose*" : "SendUpdatedDataClose*";
}

std::string gfnRefreshVerb(bool workOnCopy, bool copySent) {
  return workOnCopy && !copySent ? "SendNewData*" : "SendUpdatedData*";
}

std::string gfnAsReceivedVerb(const std::string& base) { return gbReceivedUnsaved ? base + "*" : base; }

}  // namespace EditCore
