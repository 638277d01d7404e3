#pragma once
// The opening tool's windows attached to its module: the findings go to both lists, the Repair
// Console, the manual-repair window, the automatic-repair dialog and the save dialog for repaired
// files answer the module's hooks.
#include "readers/PhotometricRecord.h"

class dlgAutoRepair;
class dlgChoice;
class frmOpen;

namespace modOpen {

// Sets every window hook of the module to these windows (nullptr for all three: detaches them).
void gsbAttachWindows(frmOpen* main, dlgChoice* console, dlgAutoRepair* autoRepair);
// Asks for the repaired file's name ("Save Repaired File As...") and writes it; Cancel sets
// gbUnsavedRepair and leaves the record's Filename as it is.
void gsbSaveRepairedAs(PhotometricRecord& r);

}  // namespace modOpen
