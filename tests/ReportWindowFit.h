#pragma once
// The report tools' windows at their starting size: a corpus file read as the host reads it, each
// tab of a window shown in turn and checked as WindowFit.h checks a window, and the dialogs every
// report tool shares (banner, luminaire picture, About).
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CorpusCopies.h"
#include "WindowFit.h"
#include "exchange/ToolFrame.h"
#include "platform/ImageControl.h"
#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/frmBanner.h"
#include "reportkit/frmLumImage.h"
#include "reportkit/frmRoadAbout.h"

// The record of the file at path as the host reads it; message holds the reader's findings.
inline PhotometricRecord FileRecord(std::string path, std::string& message) {
  ReadPhotometricFile(path, message);
  return VeldraMain::ScratchRecords(1);
}

// The record of the scratch copy of the corpus file named (folder_file, "ies_..." or "ldt_...");
// message holds the reader's findings.
inline PhotometricRecord CorpusRecord(const std::string& name, std::string& message) {
  for (const std::string& path : CorpusCopies())
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
      return FileRecord(path, message);
  message = "no corpus file " + name;
  return {};
}

// Starts form as the host starts the tool (ReportFrame::Tool) with the record r: the command
// line, the record offered through the exchange, Form_Load, the fetch and START. With a
// pictureFolder, a banner and a luminaire picture written there are the host's banner and the
// record's picture, so both show. Returns what failed, each in brackets; empty when nothing did.
inline std::string StartOnRecord(frmReportTool& form, PhotometricRecord r, const QString& pictureFolder = {}) {
  if (!ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange")) return " (start arguments refused)";
  ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
  std::string message, banner;
  if (!pictureFolder.isEmpty()) {
    const QString bannerPath = QDir(pictureFolder).filePath("banner.png");
    const QString picturePath = QDir(pictureFolder).filePath("luminaire.png");
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!image.save(bannerPath) || !picture.save(picturePath)) return " (pictures not written)";
    banner = QFile::encodeName(bannerPath).toStdString();
    r.PictureFilename = QFile::encodeName(picturePath).toStdString();
  }
  platform::SaveSetting(ReportFrame::gAppName, "VeldraDesk", "BannerFilename", banner);
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = r;
  if (ToolFrame::gfnWriteRecords(1, 25, 1) != 1) return " (not offered)";
  form.Form_Load();
  form.msbGetData();
  ToolFrame::gsbPostCommand(ReportFrame::Tool.ToolName, "7", "start");
  form.tmrDataExchange_Timer();
  if (form.FailedLoads != 0) message += " (the report failed)";
  if (!pictureFolder.isEmpty() && !(form.LEAD1->HasPicture() && form.LEAD2->HasPicture()))
    message += " (the pictures do not show)";
  return message;
}

// StartOnRecord with the scratch copy of the corpus file named (folder_file, "ies_..." or
// "ldt_..."). Returns the reader's findings or what failed.
inline std::string StartOnCorpusFile(frmReportTool& form, const std::string& name,
                                     const QString& pictureFolder = {}) {
  std::string message;
  const PhotometricRecord r = CorpusRecord(name, message);
  return message + StartOnRecord(form, r, pictureFolder);
}

// The host's DATACHANGED with r as the file's new content, read by the open window: r takes the
// path of the window's file. False when the record could not be offered.
inline bool ChangeData(frmReportTool& form, PhotometricRecord r) {
  r.Filename = ReportSupport::WorkingRecords(1).Filename;
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = r;
  if (ToolFrame::gfnWriteRecords(1, 25, 1) != 1) return false;
  ToolFrame::gsbPostCommand(ReportFrame::Tool.ToolName, "7", "DataChanged");
  form.tmrDataExchange_Timer();
  return true;
}

// One line for each child on a tab page, at any depth, that reaches past its container's edge
// (the page or the frame that holds it cuts it there); what a grid, box or combo holds is theirs
// to place. The page as its tab control last laid it out.
inline std::string CutAtTheirContainers(QWidget& page) {
  std::string found;
  for (QWidget* c : page.findChildren<QWidget*>()) {
    QWidget* parent = c->parentWidget();
    if (c->isWindow() || !c->isVisibleTo(&page) || c->objectName().startsWith("qt_")) continue;
    bool held = false;
    for (QWidget* p = parent; p && p != &page && !held; p = p->parentWidget())
      held = qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p);
    if (held || qobject_cast<QAbstractScrollArea*>(parent) || parent->rect().contains(c->geometry())) continue;
    const QRect g = c->geometry();
    found += WidgetName(*c) + ": " + std::to_string(g.width()) + "x" + std::to_string(g.height()) + " at " +
             std::to_string(g.x()) + "," + std::to_string(g.y()) + " reaches past its container " + WidgetName(*parent) +
             " of " + std::to_string(parent->width()) + "x" + std::to_string(parent->height()) + "\n";
  }
  return found;
}

// What LayoutAndTextFaults finds in window, with each page of each of its tab controls shown in turn (the
// others at their current page), and what CutAtTheirContainers finds on that page, each line led
// by the page's caption.
inline std::string UnfitOnEveryTab(QWidget& window) {
  auto both = [&window](const std::string& lead) {
    std::string found;
    const std::string lines = LayoutAndTextFaults(window);
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
      found += lead + lines.substr(at, end + 1 - at);
    return found;
  };
  const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
  if (tabs.isEmpty()) return both("");
  std::string found;
  for (QTabWidget* t : tabs) {
    const int shown = t->currentIndex();
    for (int page = 0; page < t->count(); ++page) {
      t->setCurrentIndex(page);
      const std::string lead = t->tabText(page).toStdString() + ": ";
      found += both(lead);
      const std::string cut = CutAtTheirContainers(*t->widget(page));
      for (size_t at = 0, end; (end = cut.find('\n', at)) != std::string::npos; at = end + 1)
        found += lead + cut.substr(at, end + 1 - at);
    }
    t->setCurrentIndex(shown);
  }
  return found;
}

// What UnfitOnEveryTab finds in a window of Form started on that corpus file with a banner and a
// luminaire picture shown (their copy buttons showing too), after settle; or what failed.
template <class Form>
std::string UnfitWithPictures(const std::string& name, const std::function<void(Form&)>& settle = {}) {
  QTemporaryDir pictures;
  Form form;
  const std::string failed = StartOnCorpusFile(form, name, pictures.path());
  if (!failed.empty()) return failed;
  if (settle) settle(form);
  return UnfitOnEveryTab(form);
}

// What UnreadableTexts finds on the Summary of form (its first tab), and a line when the window
// has grown past what a screen of 1280 x 800 holds with its frame, title bar and a task bar.
inline std::string SummaryUnreadable(frmReportTool& form) {
  form.sstIndoor->setCurrentIndex(0);
  std::string found = UnreadableTexts(form);
  if (form.width() > 1280 - 2 * 8 || form.height() > 800 - 32 - 48)
    found += "the window of " + std::to_string(form.width()) + "x" + std::to_string(form.height()) +
             " is larger than a screen of 1280 x 800 holds\n";
  return found;
}

// SummaryUnreadable of a window of Form on each of the files that take a Summary to its longest
// name and widest figures: started afresh on each of startFiles (a long name, large figures);
// then one window started on the first corpus file, into which every corpus file and each of
// startFiles is read in turn as the host's DATACHANGED brings a file's new content. Each line led
// by the file's name; what failed to start or read also.
template <class Form>
std::string SummaryUnreadableOnEveryFile(const std::vector<std::string>& startFiles) {
  std::string found;
  auto lead = [&found](const std::string& path, const std::string& lines) {
    const std::string name = path.substr(path.rfind('/') + 1);
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
      found += name + ": " + lines.substr(at, end + 1 - at);
  };
  std::string message;
  for (const std::string& path : startFiles) {
    Form form;
    const std::string failed = StartOnRecord(form, FileRecord(path, message));
    lead(path, failed.empty() ? SummaryUnreadable(form) : failed + "\n");
  }
  std::vector<std::string> files = CorpusCopies();
  Form form;
  const std::string failed = StartOnRecord(form, FileRecord(files.front(), message));
  if (!failed.empty()) return found + files.front() + ":" + failed + "\n";
  files.insert(files.end(), startFiles.begin(), startFiles.end());
  for (const std::string& path : files) {
    const int failedBefore = form.FailedLoads;
    if (!ChangeData(form, FileRecord(path, message)) || form.FailedLoads != failedBefore)
      lead(path, "not read in\n");
    else
      lead(path, SummaryUnreadable(form));
  }
  return found;
}

struct ReportDialogCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

// A dialog made with these arguments.
template <class Dialog, class... Args>
ReportDialogCase DialogCase(const char* name, Args... args) {
  return {name, [=] { return std::unique_ptr<QWidget>(new Dialog(args...)); }};
}

// The dialogs of the frame, as the frame opens them from owner.
inline std::vector<ReportDialogCase> SharedReportDialogs(QWidget* owner) {
  return {
      {"Banner", [owner] {
         static std::string name;
         static bool cancelled = true;
         return std::unique_ptr<QWidget>(new frmBanner(name, cancelled, 6495, 1275, false, 0, owner));
       }},
      {"Luminaire picture", [owner] { return std::unique_ptr<QWidget>(new frmLumImage(owner)); }},
      {"About", [owner] {
         ToolVersionInfo v;
         v.ProductName = QString::fromStdString(ReportFrame::Tool.Caption);
         v.FileDescription = QString::fromStdString(ReportFrame::Tool.ToolName);
         v.LegalCopyright = QString::fromLatin1(platform::VersionInfo::LegalCopyright);
         return std::unique_ptr<QWidget>(new frmRoadAbout(v, owner));
       }},
  };
}

// What UnfitOnEveryTab finds in each dialog of cases, each line led by the dialog's name.
inline std::string UnfitDialogs(const std::vector<ReportDialogCase>& cases) {
  std::string found;
  for (const ReportDialogCase& c : cases) {
    std::unique_ptr<QWidget> w = c.make();
    const std::string lines = UnfitOnEveryTab(*w);
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
      found += std::string(c.name) + ": " + lines.substr(at, end + 1 - at);
  }
  return found;
}

// What a report tool's size check finds in a window of Form started on that corpus file: each tab,
// then each dialog of the frame and of the tool (ownDialogs), each dialog's lines led by its name;
// or what failed at the start.
template <class Form>
std::string UnfitReportTool(const std::string& name,
                            const std::function<std::vector<ReportDialogCase>(Form&)>& ownDialogs) {
  Form form;
  const std::string failed = StartOnCorpusFile(form, name);
  if (!failed.empty()) return failed;
  const std::string onTabs = UnfitOnEveryTab(form);
  std::vector<ReportDialogCase> cases = SharedReportDialogs(&form);
  for (ReportDialogCase& c : ownDialogs(form)) cases.push_back(std::move(c));
  return onTabs + UnfitDialogs(cases);
}
