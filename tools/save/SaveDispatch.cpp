// frmSave::gfnDoStuff: the save of one record: the save dialog, the writer by extension, the
// read-back of TM14 and EULUMDAT files, and the report to the host.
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
    "The file name must end in .ies, .cib, .tml, .ldt or .exl. The file was not saved; please choose "
    "another name.";

enum class Writer { None, IES, TM14, EULUMDAT };

std::string upperTail(const std::string& path) {
  return rt::UCase(path.size() >= 3 ? path.substr(path.size() - 3) : path);
}

Writer writerFor(const std::string& path) {
  const std::string tail = upperTail(path);
  if (tail == "IES") return Writer::IES;
  if (tail == "TML" || tail == "CIB") return Writer::TM14;
  if (tail == "LDT" || tail == "EXL") return Writer::EULUMDAT;
  return Writer::None;
}

}  // namespace

void frmSave::gfnDoStuff() {
  try {
    PhotometricRecord& record = Stashor::CurrentRecord();
    const std::string oldPath = record.Filename;
    std::string name = oldPath, folder, extension;
    VeldraMain::gsbSplitPath(name, folder, extension);

    const std::string upperExt = rt::UCase(extension);
    int preselected = 1;
    if (upperExt == ".TML" || upperExt == ".CIB") preselected = 2;
    if (upperExt == ".LDT" || upperExt == ".EXL") preselected = 3;

    dlgCommon.DialogTitle = QStringLiteral("Save Photometric File As...");
    dlgCommon.FileName = platform::ToQString(name);
    dlgCommon.InitDir = platform::ToQString(folder);
    dlgCommon.DefaultExt = platform::ToQString(extension.empty() ? extension : extension.substr(1));
    dlgCommon.Flags = platform::cdlOFNHideReadOnly | platform::cdlOFNOverwritePrompt |
                      platform::cdlOFNExplorer | kExtensionDifferent;
    dlgCommon.Filter = QString::fromLatin1(kFilter);

    // A name without a writer is refused and the dialog comes back with it.
    Writer writer = Writer::None;
    for (;;) {
      dlgCommon.FilterIndex = preselected;
      const platform::DialogResult chosen = dlgCommon.ShowSave(this);
      if (chosen.cancelled) return;
      std::string path = platform::FromQString(chosen.fileName());
      if (path.empty()) return;
      if (chosen.filterIndex != preselected) {
        const std::string tail = upperTail(path);
        std::string chosenName = path, chosenFolder, chosenExt;
        VeldraMain::gsbSplitPath(chosenName, chosenFolder, chosenExt);
        std::string newExt = ".ies";
        if (chosen.filterIndex == 2) newExt = tail == "TML" ? ".tml" : ".cib";
        if (chosen.filterIndex == 3) newExt = tail == "EXL" ? ".exl" : ".ldt";
        path = chosenFolder + chosenName + newExt;
      }
      writer = writerFor(path);
      if (writer != Writer::None) {
        record.Filename = path;
        break;
      }
      rt::MsgBox(kNoWriter);
      dlgCommon.FileName = platform::ToQString(path);
    }

    bool doNotPost = false;
    std::string errorText;
    switch (writer) {
      case Writer::IES:
        if (!SaveIES::gfnWriteIESFile()) return;
        break;
      case Writer::TM14:
        if (!SaveTM14::gfnWriteTM14File()) return;
        SaveIES::gfnReadTM14File(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
        break;
      case Writer::EULUMDAT:
        if (!SaveEULUMDAT::gfnWriteEULUMDATFile()) return;
        SaveTM14::gfnReadEULUMDATFile(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
        break;
      case Writer::None:
        return;
    }
    if (!errorText.empty()) {
      rt::MsgBox("Unable to reload saved file: " + errorText + ". Try opening with the Open Tool.");
      doNotPost = true;
    }

    const std::string& saved = Stashor::CurrentRecord().Filename;
    const std::string tool = std::string(Stashor::ToolName) + "," + Stashor::ReceiveKey;
    int slot = Stashor::gCurrentRecord;
    std::string command;
    std::string failure = "Couldn't synchronize data";
    if (oldPath.find("new_file_") != std::string::npos) {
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
    const int written = doNotPost ? ToolFrame::gfnWriteRecordsWhenFree(slot, slot, slot, Stashor::HostCommandKey, "",
                                                                        ignored)
                                  : ToolFrame::gfnSendRecordsAndWait(slot, slot, slot, Stashor::HostCommandKey, "",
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
