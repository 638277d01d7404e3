// The window side of the module: hooks, the console and manual-repair calls, the save dialog.
#include "tools/open/modOpenWindows.h"

#include <QListWidget>

#include "platform/QtText.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/frmOpen.h"
#include "tools/open/modOpen.h"

namespace modOpen {

namespace {
frmOpen* gMain = nullptr;
}  // namespace

void gsbAttachWindows(frmOpen* main, dlgChoice* console, dlgAutoRepair* autoRepair) {
  if (!main || !console || !autoRepair) {
    gsbAttachWindows(nullptr, std::function<dlgChoice&()>(), std::function<dlgAutoRepair&()>());
    return;
  }
  gsbAttachWindows(
      main, [console]() -> dlgChoice& { return *console; }, [autoRepair]() -> dlgAutoRepair& { return *autoRepair; });
}

void gsbAttachWindows(frmOpen* main, std::function<dlgChoice&()> console,
                      std::function<dlgAutoRepair&()> autoRepair) {
  gMain = main;
  if (!main || !console || !autoRepair) {
    gFindingAdded = nullptr;
    gFindingsCleared = nullptr;
    gConsoleHandler = nullptr;
    gManualHandler = nullptr;
    gAutoRepairHandler = nullptr;
    gSaveRepairedHandler = nullptr;
    return;
  }
  gFindingAdded = [main, console](const std::string& line) {
    // A finding may name the file ("File: <path> File Size = 0").
    main->lstError->addItem(platform::NamesToQString(line));
    console().lstChoice->addItem(platform::NamesToQString(line));
  };
  gFindingsCleared = [main, console] {
    main->lstError->clear();
    console().lstChoice->clear();
  };
  gConsoleHandler = [console](int openResult, const std::string& caption) {
    dlgChoice& c = console();
    c.Prepare(openResult, caption, gbIgnoreWarnings);
    return c.Hang();
  };
  gManualHandler = [main](std::string& text, const std::string& path, PhotometricFormat format) {
    main->SetSourceText(text);
    main->setWindowTitle(QStringLiteral("Errors with: ") + platform::PathToQString(path));
    if (main->Hang(format) != -1) return false;
    text = main->SourceText();
    return true;
  };
  gAutoRepairHandler = [autoRepair](const std::string& title, const std::string& suggestion,
                                    const std::string& diagnosis, int helpTopic, const std::string& path) {
    return autoRepair().Ask(title, suggestion, diagnosis, helpTopic, path);
  };
  gSaveRepairedHandler = [](PhotometricRecord& r) { gsbSaveRepairedAs(r); };
}

void gsbSaveRepairedAs(PhotometricRecord& r) {
  platform::CommonDialog fallback;
  platform::CommonDialog& dlg = gMain ? gMain->dlgCommon : fallback;
  for (;;) {
    dlg.DialogTitle = QStringLiteral("Save Repaired File As...");
    dlg.Flags = platform::cdlOFNExplorer | platform::cdlOFNHideReadOnly | platform::cdlOFNOverwritePrompt;
    dlg.Filter = QStringLiteral("IES files (*.ies)|*.ies");
    dlg.FileName = platform::PathToQString(r.Filename);
    const platform::DialogResult answer = dlg.ShowSave(gMain && gMain->isVisible() ? gMain : nullptr);
    if (answer.cancelled || answer.fileName().isEmpty()) {
      gbUnsavedRepair = true;
      return;
    }
    r.Filename = platform::PathFromQString(answer.fileName());
    try {
      if (gfnWriteIESFile(r)) return;
    } catch (const std::exception&) {
      gbUnsavedRepair = true;  // a failure in the writer counts as Cancel
      return;
    }
  }
}

}  // namespace modOpen
