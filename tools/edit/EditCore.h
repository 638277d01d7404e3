#pragma once
// The editing tool's start-up module EditCore, its display-free part: run values from the command
// line, the settings (lamp-change mode, Work On), the copy's name and the verbs of the host link.
// The start-up itself (Main, gfnDoStuff) is in tools/edit/frmEdit.h.
#include <string>

#include "exchange/ToolFrame.h"

namespace EditCore {

inline constexpr const char* ToolName = "Amendor";
// The application of the exchange section and mailboxes.
inline constexpr const char* SettingsApplication = "VeldraDesk";
// The application and section of the tool's own settings.
inline constexpr const char* OwnApplication = "Veldra32";
inline constexpr const char* OwnSection = "Amendor";
inline constexpr int FilesToReadCount = 1;

// Run values (ToolStartArgs).
extern ToolFrame::RunValues Run;
extern std::string HelpFile;  // program folder + "/VeldraDesk-HTML.chm"

extern int glgStartWidth;   // twips, right after the window was loaded
extern int glgStartHeight;
extern bool gbCopySent;
// True when the host said "Unsaved" before START: the file it sent is not saved.
extern bool gbReceivedUnsaved;
extern std::string gstOriginalPath;
extern std::string gstCommand;

// The lamp-change mode in force: the Edit Settings list's index (0 scales the multiplier, 1 the
// candela values, 2 nothing, -1 no entry selected).
extern int LampMode;
// The Work On choice of the Edit Settings dialog (the window has its own options).
extern bool SettingsWorkOnCopy;
// The window's Work On option that the settings set at the start of editing: -1 unchanged, 0
// Original, 1 Copy.
extern int StartWorkOn;

// Reads "ChangingLamp" and "WorkOn" (section Amendor of Veldra32) into LampMode, SettingsWorkOnCopy
// and StartWorkOn.
void gsbLoadSettings();
// Writes them from LampMode (nothing for -1) and SettingsWorkOnCopy.
void gsbSaveSettings();

// The path under which the copy is sent: "Copy_" + the received file's name (after the last "/"
// or "\"), never a folder.
std::string gfnCopyName(const std::string& originalPath);

// The host commands the tool posts: "<verb>,Amendor,<instance id>".
std::string gfnHostCommand(const std::string& verb);

// The verbs of OK and Refresh by the Work On choice and whether the copy was sent before.
std::string gfnOkVerb(bool workOnCopy, bool copySent);
std::string gfnRefreshVerb(bool workOnCopy, bool copySent);
// The verb with which Cancel after a Refresh sends the file back as it was received: base with
// "*" only when it came unsaved, so that a file the host holds unsaved is not marked saved.
std::string gfnAsReceivedVerb(const std::string& base);

}  // namespace EditCore
