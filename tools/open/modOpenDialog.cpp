// The open dialog of an open run: the files chosen, each opened through gfnOpenFile.
#include "platform/CommonDialog.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"
#include "tools/open/modOpenWindows.h"

namespace modOpen {

namespace {
const std::string kApp = "VeldraDesk";
const std::string kToolName = "Unfurlor";
constexpr int kFileLimit = 25;
}  // namespace

int gsbShowOpenDialog(platform::CommonDialog& dlg, int loadedCount, PhotometricRecords& records, int& openedCount) {
  gbUnsavedRepair = false;
  dlg.DialogTitle = "Open Photometric File ";
  dlg.Flags = platform::cdlOFNExplorer | platform::cdlOFNAllowMultiselect | platform::cdlOFNHideReadOnly;
  dlg.InitDir = platform::PathToQString(platform::GetSetting(kApp, kToolName, "OpenInitDir"));
  dlg.Filter = "All types (*.ies;*.ldt;*.cib;*.tml;*.c1s;*.cc;*.exl)|*.ies;*.ldt;*.cib;*.c1s;*.cc;*.tml;*.exl;|"
               "IES files (*.ies)|*.ies;|CIBSE files (*.cib;*.tml;*.c1s;*.cc)|*.cib;*.tml;*.c1s;*.cc;|"
               "EULUMDAT files (*.ldt; *.exl)|*.ldt;*.exl";
  const platform::DialogResult r = dlg.ShowOpen();
  if (r.cancelled || r.files.isEmpty()) return 0;
  std::vector<std::string> files;
  for (const QString& f : r.files) files.push_back(platform::PathFromQString(f));
  const std::string first = files.front();
  platform::SaveSetting(kApp, kToolName, "OpenInitDir", first.substr(0, first.rfind('/')));
  int n = static_cast<int>(files.size());
  if (files.size() > 1 && n + loadedCount > kFileLimit) {
    n = kFileLimit - loadedCount;
    rt::MsgBox("Veldra has loaded it's maximum number of files.  Only the first " + std::to_string(n) +
               " files will be added.");
  }
  openedCount = 0;
  for (int i = 0; i < n; ++i) {
    std::string path = files[static_cast<std::size_t>(i)];
    // Read for every file: a change in the Repair Console counts from the next file on.
    gbIgnoreWarnings =
        rt::EqualsNoCase(rt::Trim(platform::GetSetting(kApp, kToolName, "IgnoreWarnings", "False")), "True");
    if (gfnOpenFile(records(openedCount + 1), path) == 1) ++openedCount;
  }
  return openedCount > 0 ? 1 : 0;
}

}  // namespace modOpen
