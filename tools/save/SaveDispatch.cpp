// frmSave::gfnDoStuff: the save of one record: the save dialog, the writer for the format the
// name gives, the read-back of TM14 and EULUMDAT files, and the report to the host.
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "readers/VeldraMain.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/save/SaveWriters.h"
#include "tools/save/frmSave.h"

namespace {

constexpr long kExtensionDifferent = 0x400;
constexpr const char* kFilter =
    "IES files (*.ies)|*.ies;|CIBSE files (*.cib;*.tml)|*.cib;*.tml;|EULUMDAT files (*.ldt;*.exl)|*.ldt;*.exl";
constexpr const char* kNoWriter =
    "The file name must end in .ies, .cib, .tml, .c1s, .cc, .ldt or .exl. The file was not saved; please "
    "choose another name.";

// The filter of the save dialog for each format: 1 IES, 2 CIBSE (TM14), 3 EULUMDAT.
int filterFor(PhotometricFormat format) {
  if (format == PhotometricFormat::TM14) return 2;
  if (format == PhotometricFormat::Eulumdat) return 3;
  return 1;
}

}  // namespace

void frmSave::gfnDoStuff() {
  try {
    PhotometricRecord& record = Stashor::CurrentRecord();
    const std::string oldPath = record.Filename;
    std::string name = oldPath, folder, extension;
    VeldraMain::gsbSplitPath(name, folder, extension);

    const int preselected = filterFor(FormatForPath(oldPath));

    dlgCommon.DialogTitle = QStringLiteral("Save Photometric File As...");
    // The name is offered with its extension, so that a name holding dots of its own
    // ("lum_S05_3.140-3M.ies") keeps them whole whichever filter the user picks.
    dlgCommon.FileName = platform::PathToQString(name + extension);
    dlgCommon.InitDir = platform::PathToQString(folder);
    dlgCommon.DefaultExt = platform::ToQString(extension.empty() ? extension : extension.substr(1));
    dlgCommon.Flags = platform::cdlOFNHideReadOnly | platform::cdlOFNOverwritePrompt |
                      platform::cdlOFNExplorer | kExtensionDifferent;
    dlgCommon.Filter = QString::fromLatin1(kFilter);

    // A name of no format the tool writes is refused and the dialog comes back with it.
    PhotometricFormat format = PhotometricFormat::None;
    for (;;) {
      dlgCommon.FilterIndex = preselected;
      const platform::DialogResult chosen = dlgCommon.ShowSave(this);
      if (chosen.cancelled) return;
      std::string path = platform::PathFromQString(chosen.fileName());
      if (path.empty()) return;
      if (chosen.filterIndex != preselected) {
        std::string chosenName = path, chosenFolder, chosenExt;
        VeldraMain::gsbSplitPath(chosenName, chosenFolder, chosenExt);
        // The filter's extension, in the spelling the user typed where the filter has two. It
        // takes the place of a photometric file's extension only: what follows another last
        // dot is part of the name.
        const std::string typed = rt::UCase(chosenExt);
        std::string newExt = ".ies";
        if (chosen.filterIndex == 2) newExt = typed == ".TML" ? ".tml" : ".cib";
        if (chosen.filterIndex == 3) newExt = typed == ".EXL" ? ".exl" : ".ldt";
        if (!HostReadsFormat(FormatForPath(path))) chosenName += chosenExt;
        path = chosenFolder + chosenName + newExt;
      }
      format = FormatForPath(path);
      if (HostReadsFormat(format)) {  // the three formats the suite reads are those it writes
        record.Filename = path;
        break;
      }
      rt::MsgBox(kNoWriter);
      dlgCommon.FileName = platform::PathToQString(path);
    }

    bool doNotPost = false;
    std::string errorText;
    if (format == PhotometricFormat::IES) {
      if (!SaveIES::gfnWriteIESFile()) return;
    } else if (format == PhotometricFormat::TM14) {
      if (!SaveTM14::gfnWriteTM14File()) return;
      SaveIES::gfnReadTM14File(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
    } else {
      if (!SaveEULUMDAT::gfnWriteEULUMDATFile()) return;
      SaveTM14::gfnReadEULUMDATFile(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
    }
    if (!errorText.empty()) {
      rt::MsgBox("Unable to reload saved file: " + errorText + ". Try opening with the Open Tool.");
      doNotPost = true;
    }

    const std::string& saved = Stashor::CurrentRecord().Filename;
    const std::string tool = std::string(Stashor::ToolName) + "," + Stashor::Run.InstanceKey;
    int slot = Stashor::gCurrentRecord;
    std::string command;
    std::string failure = "Couldn't synchronize data";
    // A file saved under the name the host's list knows it by (another folder, another letter
    // case: a copy "Copy_<name>" that has no folder yet) is that loaded file renamed, not new data
    // over it: the host asks nothing and marks it saved.
    if (oldPath.find("new_file_") != std::string::npos ||
        (saved != oldPath && ToolFrame::gfnLoadedFileName(saved) == ToolFrame::gfnLoadedFileName(oldPath))) {
      command = "SendRenamedData," + tool + "," + oldPath;
    } else if (saved == oldPath) {
      command = "SendSavedData," + tool;
    } else {
      if (Stashor::LoadedFileCount >= Stashor::MaxLoadedFiles) {
        rt::MsgBox("Maximum number of files loaded. Cannot save as new.");
        return;
      }
      command = "SendNewData," + tool;
      failure = "Couldn't synchronize new data";
    }
    // The record and its command go together once the host's mailbox is free, so that another
    // tool's send cannot replace the record before the host has read it.
    std::string ignored;
    const int written = doNotPost ? ToolFrame::gfnWriteRecordsWhenFree(slot, slot, slot, Stashor::Run.HostCommandKey, "",
                                                                        ignored)
                                  : ToolFrame::gfnSendRecordsAndWait(slot, slot, slot, Stashor::Run.HostCommandKey, "",
                                                                      command, ignored);
    if (written < 1) {
      rt::MsgBox(failure);
      return;
    }
  } catch (const std::exception&) {
    // The save of this record ends here without a further message (a cancel, or an error that
    // no writer turned into a message); the next record follows.
  }
}
