#pragma once
// The opening tool's windows attached to its module: the findings go to both lists, the Repair
// Console, the manual-repair window, the automatic-repair dialog and the save dialog for repaired
// files answer the module's hooks.
#include <functional>

#include "readers/PhotometricRecord.h"

namespace platform {
class CommonDialog;
}
class dlgAutoRepair;
class dlgChoice;
class frmOpen;

namespace modOpen {

// Sets every window hook of the module to these windows (nullptr for all three: detaches them).
void gsbAttachWindows(frmOpen* main, dlgChoice* console, dlgAutoRepair* autoRepair);
// The same with the Repair Console and the automatic-repair dialog given by functions that make
// each at its first use (once a file is being opened), so that the tool's start does not build them.
void gsbAttachWindows(frmOpen* main, std::function<dlgChoice&()> console,
                      std::function<dlgAutoRepair&()> autoRepair);
// Asks for the repaired file's name ("Save Repaired File As...") and writes it; Cancel sets
// gbUnsavedRepair and leaves the record's Filename as it is.
void gsbSaveRepairedAs(PhotometricRecord& r);
// The open dialog ("Open Photometric File ", several files at once): opens the chosen files into
// records 1.. (openedCount of them), keeping the host at no more than 25 files; 1 when at least
// one file was opened, else 0. The folder of the choice becomes OpenInitDir.
int gsbShowOpenDialog(platform::CommonDialog& dlg, int loadedCount, PhotometricRecords& records, int& openedCount);

}  // namespace modOpen
