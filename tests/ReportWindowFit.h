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
#include "reportkit/ReportToolFrame.h"
#include "reportkit/frmBanner.h"
#include "reportkit/frmLumImage.h"
#include "reportkit/frmRoadAbout.h"

// The record of the scratch copy of the corpus file named (folder_file, "ies_..." or "ldt_...");
// message holds the reader's findings.
inline PhotometricRecord CorpusRecord(const std::string& name, std::string& message) {
  for (std::string path : CorpusCopies())
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
      ReadPhotometricFile(path, message);
      return VeldraMain::ScratchRecords(1);
    }
  message = "no corpus file " + name;
  return {};
}

// Starts form as the host starts the tool (ReportFrame::Tool) with that corpus file: the command
// line, the record offered through the exchange, Form_Load, the fetch and START. With a
// pictureFolder, a banner and a luminaire picture written there are the host's banner and the
// record's picture, so both show. Returns the reader's findings or what failed.
inline std::string StartOnCorpusFile(frmReportTool& form, const std::string& name,
                                     const QString& pictureFolder = {}) {
  if (!ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange")) return "start arguments refused";
  ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
  std::string message;
  PhotometricRecord r = CorpusRecord(name, message);
  std::string banner;
  if (!pictureFolder.isEmpty()) {
    const QString bannerPath = QDir(pictureFolder).filePath("banner.png");
    const QString picturePath = QDir(pictureFolder).filePath("luminaire.png");
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!image.save(bannerPath) || !picture.save(picturePath)) return "pictures not written";
    banner = QFile::encodeName(bannerPath).toStdString();
    r.PictureFilename = QFile::encodeName(picturePath).toStdString();
  }
  platform::SaveSetting(ReportFrame::gAppName, "VeldraDesk", "BannerFilename", banner);
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = r;
  if (ToolFrame::gfnWriteRecords(1, 25, 1) != 1) return message + " (not offered)";
  form.Form_Load();
  form.msbGetData();
  ToolFrame::gsbPostCommand(ReportFrame::Tool.ToolName, "7", "start");
  form.tmrDataExchange_Timer();
  if (form.FailedLoads != 0) message += " (the report failed)";
  if (!pictureFolder.isEmpty() && !(form.LEAD1->HasPicture() && form.LEAD2->HasPicture()))
    message += " (the pictures do not show)";
  return message;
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
