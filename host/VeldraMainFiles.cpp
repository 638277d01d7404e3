// The loaded files: merge by identity, the list and its check marks, the summary, collecting the
// checked files, closing them and the file information command.
#include <QListWidget>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "exchange/ToolFrameTools.h"
#include "host/VeldraMain.h"
#include "host/frmVeldra.h"
#include "platform/QtText.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"

namespace VeldraMain {

namespace {

const int kWarn = rt::vbSystemModal + rt::vbExclamation;

// Capitals of the name's own letters: the code page's rule on its UTF-8 bytes would take
// "BÜro.ies" and "BÌro.ies" for one file.
std::string identity(const std::string& filename) { return ToolFrame::gfnLoadedFileName(filename); }

std::string nameWithExtension(const std::string& filename) {
  std::string name = filename, folder, ext;
  gsbSplitPath(name, folder, ext);
  return name + ext;
}

QListWidget* list() { return gfrmVeldra ? gfrmVeldra->lstLoadedFilesList : nullptr; }

}  // namespace

namespace {

// The merge; taken, when given, receives the index of each loaded record that took an incoming
// record; the limit's message names the files of leftOut.
int mergeScratchRecords(int& replaced, std::vector<int>* taken, const std::vector<std::string>& leftOut) {
  replaced = 0;
  for (int s = 1; s <= ScratchRecords.Count(); ++s) {
    const std::string id = identity(ScratchRecords(s).Filename);
    int found = 0;
    for (int i = 1; i <= LoadedRecords.Count(); ++i)
      if (identity(LoadedRecords(i).Filename) == id) {
        found = i;
        break;
      }
    if (found) {
      const PhotometricRecord& loaded = LoadedRecords(found);
      const PhotometricRecord& incoming = ScratchRecords(s);
      // Unsaved work is replaced only when the user says so, whatever arrives in its place: a
      // file of the same name from elsewhere, the saved file opened or sent again, or unsaved
      // data under its own path (a second converted copy). No keeps it.
      if (loaded.Saved == 0) {
        const bool samePath = rt::UCaseName(loaded.Filename) == rt::UCaseName(incoming.Filename);
        const std::string question =
            samePath ? "The loaded file " + loaded.Filename + " has unsaved changes, and " +
                           (incoming.Saved == 0 ? "new unsaved data" : "the file as saved") +
                           " has arrived under the same name. Replace the loaded file with it?"
                     : "The loaded file " + loaded.Filename + " has unsaved changes. Replace it with " +
                           incoming.Filename + "?";
        if (rt::MsgBox(question, kWarn + rt::vbYesNo + rt::vbDefaultButton2, "Add Data") != rt::vbYes) continue;
      }
      ToolFrame::gsbCopyRecord(ScratchRecords, s, LoadedRecords, found, 0);
      replaced = -1;
      if (taken) taken->push_back(found);
    } else if (LoadedRecords.Count() > 24) {
      std::string text =
          "You have loaded the maximum allowable number of photometric files (25). If you wish to load additional "
          "photometric files, please delete files from the loaded files list.";
      if (!leftOut.empty()) {
        text += leftOut.size() == 1 ? "\r\rThis file was not loaded:" : "\r\rThese " + std::to_string(leftOut.size()) +
                                                                          " files were not loaded:";
        for (const std::string& path : leftOut) text += "\r" + path;
      }
      rt::MsgBox(text, kWarn, "Add Data");
      return 0;
    } else {
      const int n = LoadedRecords.Count() + 1;
      ToolFrame::gsbCopyRecord(ScratchRecords, s, LoadedRecords, n, 0);
      LoadedRecords(n).Checked = 0;
      if (taken) taken->push_back(n);
    }
  }
  return -1;
}

}  // namespace

int gfnAddScratchRecords(int& replaced) { return mergeScratchRecords(replaced, nullptr, {}); }

int gfnAddReadFile(const std::vector<std::string>& leftOut) {
  // What a reader has just read is what the disk holds: it arrives saved, so that the merge asks
  // before it takes the place of unsaved work, and a No leaves that work marked unsaved.
  ScratchRecords(1).Saved = -1;
  int replaced = 0;
  std::vector<int> taken;
  const int merged = mergeScratchRecords(replaced, &taken, leftOut);
  for (int i : taken) LoadedRecords(i).Checked = -1;
  return merged;
}

void gsbSyncCheckedState() {
  QListWidget* l = list();
  if (!l) return;
  for (int i = 1; i <= l->count() && i <= LoadedRecords.Count(); ++i)
    LoadedRecords(i).Checked = l->item(i - 1)->checkState() == Qt::Checked ? -1 : 0;
}

void gsbRefreshFileList() {
  QListWidget* l = list();
  if (!l) return;
  gsbSyncCheckedState();
  const QSignalBlocker block(l);
  l->clear();
  static const QIcon unsavedIcon = [] {
    QPixmap p(16, 16);
    p.fill(Qt::red);
    return QIcon(p);
  }();
  for (const PhotometricRecord& r : LoadedRecords) {
    auto* item = new QListWidgetItem(platform::PathToQString(nameWithExtension(r.Filename)), l);
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    if (r.Saved == 0) item->setIcon(unsavedIcon);
    item->setCheckState(r.Checked == -1 ? Qt::Checked : Qt::Unchecked);
  }
  gsbShowFileSummary();
}

std::string gfnFileSummaryText(const PhotometricRecord& r) {
  std::string t;
  auto line = [&](const std::string& s) { t += s + "\r\n"; };
  if (r.Saved == 0) line("*** NOT SAVED ***");
  line(nameWithExtension(r.Filename));  // the whole name, as the list shows it: a dot is no end
  if (r.TiltInclude == -1) {
    line("Tilt=INCLUDE");
    line("Lamp Geo.=" + rt::Str(r.LampGeometry));
    line("#Tilt Factors=" + rt::Str(r.TiltCount));
  } else if (r.TiltInclude == 0) {
    line("Tilt=NONE");
  }
  line("Lamps=" + rt::Str(r.NumLamps));
  line("Lumens=" + rt::Str(r.LumensPerLamp));
  line("Mult.=" + rt::Str(r.Multiplier));
  if (r.PhotometricType == Photometric::TypeC) line("Photo. Type=Type C");
  if (r.PhotometricType == Photometric::TypeB) line("Photo. Type=Type B");
  if (r.PhotometricType == Photometric::TypeA) line("Photo. Type=Type A");
  if (r.UnitsType == Photometric::Feet) line("Units. Type=Feet");
  if (r.UnitsType == Photometric::Metres) line("Units. Type=Meters");
  line("Width=" + rt::Str(r.Width));
  line("Length=" + rt::Str(r.Length));
  line("Height=" + rt::Str(r.Height));
  line("Watts=" + rt::Str(r.InputWatts));
  line("#Vert. Angles=" + rt::Str(r.NumVertAngles));
  line("#Hor. Angles=" + rt::Str(r.NumHorAngles));
  return t;
}

void gsbShowFileSummary() {
  ScratchRecords.ReDim(0);
  QListWidget* l = list();
  if (!l) return;
  gfrmVeldra->txtLumData->setPlainText(QString());
  const auto selected = l->selectedItems();
  if (selected.size() != 1) return;
  const int i = l->row(selected.front()) + 1;
  if (i > LoadedRecords.Count()) return;
  ToolFrame::gsbCopyRecord(LoadedRecords, i, ScratchRecords, 1, 0);
  gfrmVeldra->txtLumData->setPlainText(platform::NamesToQString(gfnFileSummaryText(ScratchRecords(1))));
}

void gsbCollectCheckedRecords() {
  ScratchRecords.ReDim(0);
  QListWidget* l = list();
  if (!l) return;
  for (int i = 1; i <= l->count() && i <= LoadedRecords.Count(); ++i)
    if (l->item(i - 1)->checkState() == Qt::Checked)
      ToolFrame::gsbCopyRecord(LoadedRecords, i, ScratchRecords, ScratchRecords.Count() + 1, 0);
}

void gsbCloseCheckedFiles() {
  QListWidget* l = list();
  if (!l) return;
  int checked = 0;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->checkState() == Qt::Checked) ++checked;
  if (checked == 0) {
    rt::MsgBox("Please select (check) photometric file(s) to close.", kWarn, "Close Photometric File(s)");
    return;
  }
  if (rt::MsgBox("ALL Tools using the selected (checked) data will be closed. Do you really want to close the "
                 "selected (checked) files?",
                 kWarn + rt::vbYesNo, "Close Photometric File(s)") != rt::vbYes)
    return;
  // Closing drops what has not been saved, so it is asked first, as Exit asks.
  std::vector<std::string> unsaved;
  for (int i = 1; i <= l->count() && i <= LoadedRecords.Count(); ++i)
    if (l->item(i - 1)->checkState() == Qt::Checked && LoadedRecords(i).Saved == 0)
      unsaved.push_back(nameWithExtension(LoadedRecords(i).Filename));
  if (!unsaved.empty()) {
    constexpr std::size_t kNamed = 5;
    std::string names;
    for (std::size_t i = 0; i < unsaved.size() && i < kNamed; ++i) names += (i ? ", " : "") + unsaved[i];
    if (unsaved.size() > kNamed) names += " and " + std::to_string(unsaved.size() - kNamed) + " more";
    if (rt::MsgBox("The selected (checked) files include unsaved files (" + names +
                       "); closing them loses their changes. Do you still want to close them?",
                   kWarn + rt::vbYesNo + rt::vbDefaultButton2, "Close Photometric File(s)") != rt::vbYes)
      return;
  }
  const bool all = checked == l->count();
  PhotometricRecords kept(0), closed(0);
  {
    const QSignalBlocker block(l);
    for (int i = 1; i <= l->count() && i <= LoadedRecords.Count(); ++i) {
      if (l->item(i - 1)->checkState() == Qt::Checked) {
        ToolFrame::gsbCopyRecord(LoadedRecords, i, closed, closed.Count() + 1, 0);
        l->item(i - 1)->setCheckState(Qt::Unchecked);
      } else {
        ToolFrame::gsbCopyRecord(LoadedRecords, i, kept, kept.Count() + 1, 0);
      }
    }
    l->clear();  // the kept files come back unchecked
  }
  LoadedRecords = kept;
  for (auto& r : LoadedRecords) r.Checked = 0;
  gsbRefreshFileList();
  if (all) {
    ToolFrame::gfnCloseAllTools();
  } else {
    for (const auto& r : closed) ToolFrame::gsbBroadcastDeleteFile(r.Filename);
  }
  gsbShowFileSummary();
}

void gsbShowFileInfo() {
  ScratchRecords.ReDim(0);
  QListWidget* l = list();
  if (!l) return;
  const auto n = l->selectedItems().size();
  if (n == 1) {
    gsbShowFileInformationWindow();
  } else if (n > 1) {
    rt::MsgBox("Please select a 'single' file from the loaded photometric files list and try again.", kWarn,
               "File Information");
  } else {
    rt::MsgBox("Please select a file from the loaded photometric files list (if there are any) and try again.",
               kWarn, "File Information");
  }
}

void gsbCheckAll() {
  if (QListWidget* l = list())
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Checked);
}

void gsbUncheckAll() {
  if (QListWidget* l = list())
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
}

std::string gfnEuropeanHintText() {
  const std::string CRLF = "\r\n";
  return "You have selected and loaded European format photometric data (Eulumdat or CIBSE). There are some "
         "important things you need to know about this data in order to apply it correctly:" + CRLF + CRLF +
         "* Roadway type luminaires are typically tested (but not always) such that the zero degree horizontal "
         "plane of photometry (C0) is on the right side of the luminaire parallel to an imaginary curb line (we "
         "will call this a 'curb oriented luminaire'). This differs from IES standard data where the zero degree "
         "horizontal plane is in front of the luminaire or perpendicular to the curb." + CRLF + CRLF +
         "* Road Report data will not be correct for a curb oriented luminaire. 'Street Side' is considered to be "
         "from 0-90 degrees and 270-360 degrees. This ends up being the 'right side' of a curb oriented luminaire "
         "(or 270-90 degrees horizontal). The same problem applies to 'House Side'." + CRLF + CRLF +
         "* Luminaire tilt is always applied in the zero degree horizontal plane. Therefore, when tilting a curb "
         "oriented luminaire, the luminaire is actually 'rolled'." + CRLF + CRLF +
         "IMPORTANT, before you do anything with this data..." + CRLF +
         "* Check the orientation of the data (this can easily be done using the View or Template tools)." + CRLF +
         "* If the data is not oriented correctly, or if you simply wish to reorient the data, use the Convert "
         "Tool and apply the desired orientation angle (this is typically 270 degrees to bring the luminaire to "
         "IES standards)." + CRLF +
         "* Save the file as an IES file when you are done (so you don't overwrite the original file)!";
}

}  // namespace VeldraMain
