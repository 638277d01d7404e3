/*
 * Drives a modal dialog that downloads library packages, removes installed libraries and installs
 * packages already on disk. Form_Load must run before the dialog is shown, because Form_Activate,
 * queued by showEvent, uses the folders and service address set there. A reply found in a service
 * page starts a run: msbReadReply fills Packages, msbDoDownload starts one transfer at a time,
 * receive and takeChunk write the data, and endRun or cancelledRun finishes. CurrentIndex holds
 * the run's position and also its stop signals. Downloaded and local packages are both installed
 * through msbExtractFiles, and Downloading and the hidden state of fraExtract keep other handlers
 * out meanwhile.
 */
#include "tools/library/frmPhotoDBAdd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/ContainedPath.h"
#include "platform/DialogGeometry.h"
#include "platform/FormSize.h"
#include "platform/HttpTransfer.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/WebAddress.h"
#include "platform/WebBrowser.h"
#include "reportkit/frmReport.h"
#include "runtime/FileDescriptor.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxPreview.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBNew.h"

namespace fs = std::filesystem;
using platform::TwipsToPixels;

namespace {

const char kTitle[] = "Photometric Catalyxes";
const char kInstallTitle[] = "Extract and Install Catalyx";
const char kLimitText[] =
    "Sorry, unable to add any more Photometric Catalyxes, please remove one or more Photometric Catalyxes and try "
    "again.";

QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }

std::string Get(const std::string& section, const std::string& key, const std::string& def = {}) {
  return platform::GetSetting(Catalyx::LibraryAppName, section, key, def);
}

// Pops one override cursor before the box opens, so the user doesn't face a question under a wait
// cursor. Qt ignores the call when no override is set, so callers may use this with or without
// one, but a caller that still wants a busy cursor afterwards has to set it again.
int Message(const std::string& text, const std::string& title, int style = rt::vbOKOnly + rt::vbExclamation) {
  QApplication::restoreOverrideCursor();
  return rt::MsgBox(text, style, title);
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Adds a slash only where none ends the text: "/a" and "/a/" both give "/a/", and an empty folder
// gives "/".
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Writes all of a buffer; false on a failure, with errno telling why.
bool WriteAll(int fd, const char* p, qsizetype left) {
  // write() may take only part of the buffer, so the loop goes on from where it stopped: if 600 of
  // 1024 bytes are taken, the next call offers the other 424. With nothing left to write it
  // returns true at once.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, std::size_t(left));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure too, otherwise the loop could spin without getting
    // any further.
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Replaces a file of the download folder with a new empty one, never writing through a link.
int NewFile(const std::string& path) {
  ::unlink(path.c_str());
  // The result of the unlink is ignored because a missing file is the normal case. If the old
  // entry could not be removed, or another appears in between, O_EXCL makes this open fail rather
  // than reuse it. Returns the descriptor, which the caller must close, or -1 with errno set.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

frmPhotoDBAdd::frmPhotoDBAdd(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPhotoDBAdd");
  setWindowTitle("Manage Photometric Catalyxes");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setModal(true);
  auto named = [](auto* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  sstHVN = named(new QTabWidget(this), "sstHVN");

  // Tab 0: the subscription page, or the progress of the run in its place.
  auto* page0 = new QWidget;
  WebBrowser1 = named(new platform::WebBrowser(page0), "WebBrowser1");
  fraProgressDownload = named(new QGroupBox(page0), "fraProgressDownload");
  labFunction = named(new QLabel(fraProgressDownload), "labFunction");
  pgbDownload = named(new QProgressBar(fraProgressDownload), "pgbDownload");
  labTotalTimePackage = named(new QLabel(fraProgressDownload), "labTotalTimePackage");
  labTimeLeftPackage = named(new QLabel(fraProgressDownload), "labTimeLeftPackage");
  labTimeofCompletionPackage = named(new QLabel(fraProgressDownload), "labTimeofCompletionPackage");
  cmdCancel = named(new QPushButton("Cancel", fraProgressDownload), "cmdCancel");
  {
    auto* v = new QVBoxLayout(fraProgressDownload);
    v->addWidget(labFunction);
    v->addWidget(pgbDownload);
    for (QLabel* l : {labTotalTimePackage, labTimeLeftPackage, labTimeofCompletionPackage}) {
      v->addWidget(l);
      l->hide();
    }
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    auto* p = new QVBoxLayout(page0);
    p->addWidget(WebBrowser1, 1);
    p->addWidget(fraProgressDownload);
    p->addStretch(0);
  }

  // Tab 1: the installed libraries.
  auto* page1 = new QWidget;
  fraHVN = named(new QGroupBox("Currently Installed Photometric Catalyxes", page1), "fraHVN");
  lstPhotoDB = named(new QTreeWidget(fraHVN), "lstPhotoDB");
  lstPhotoDB->setHeaderLabels({"Name", "Date Added"});
  lstPhotoDB->setRootIsDecorated(false);
  lstPhotoDB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorting has to stay off: cmdRemove_Click takes row i of this list to be Installed[i].
  lstPhotoDB->setSortingEnabled(false);
  cmdRemove = named(new QPushButton("Remove", fraHVN), "cmdRemove");
  {
    auto* v = new QVBoxLayout(fraHVN);
    v->addWidget(lstPhotoDB, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(cmdRemove);
    h->addStretch(1);
    v->addLayout(h);
    (new QVBoxLayout(page1))->addWidget(fraHVN);
  }

  // Tab 2: packages already on disk.
  auto* page2 = new QWidget;
  fraLocal = named(new QGroupBox("Install Previously Downloaded Catalyx Files", page2), "fraLocal");
  txtPDPFolder = named(new QLineEdit(fraLocal), "txtPDPFolder");
  txtPDPFolder->setReadOnly(true);
  // The folder shown here changes only through cmdBrowse_Click or Form_Load, which keep it in step
  // with DownloadFolder.
  txtPDPFolder->setEnabled(false);
  cmdBrowse = named(new QPushButton("Browse...", fraLocal), "cmdBrowse");
  lstPDPFiles = named(new QTreeWidget(fraLocal), "lstPDPFiles");
  lstPDPFiles->setHeaderLabels({"Name", "Date Downloaded or Created"});
  lstPDPFiles->setRootIsDecorated(false);
  txtNoPDPFiles = named(new QLineEdit("There are no Photometric Catalyxes files in the specified folder", fraLocal),
                        "txtNoPDPFiles");
  txtNoPDPFiles->setReadOnly(true);
  // This text and lstPDPFiles share one place in the layout; msbLoadPDPFiles shows one and hides
  // the other.
  txtNoPDPFiles->hide();
  cmdSelectAll = named(new QPushButton("Select All", fraLocal), "cmdSelectAll");
  cmdExtract = named(new QPushButton("Install", fraLocal), "cmdExtract");
  fraExtract = named(new QGroupBox("Progress", page2), "fraExtract");
  labExtract = named(new QLabel(fraExtract), "labExtract");
  pgbExtract = named(new QProgressBar(fraExtract), "pgbExtract");
  {
    auto* v = new QVBoxLayout(fraLocal);
    auto* h = new QHBoxLayout;
    h->addWidget(named(new QLabel("Folder", fraLocal), "labHVN"));
    h->addWidget(txtPDPFolder, 1);
    h->addWidget(cmdBrowse);
    v->addLayout(h);
    v->addWidget(lstPDPFiles, 1);
    v->addWidget(txtNoPDPFiles, 1);
    auto* b = new QHBoxLayout;
    b->addWidget(cmdSelectAll);
    b->addWidget(cmdExtract);
    b->addStretch(1);
    v->addLayout(b);
    auto* e = new QVBoxLayout(fraExtract);
    e->addWidget(labExtract);
    e->addWidget(pgbExtract);
    auto* p = new QVBoxLayout(page2);
    p->addWidget(fraLocal, 1);
    p->addWidget(fraExtract);
    p->addStretch(0);
  }
  // The pages were made without a parent, and addTab makes the tab widget their owner. Other
  // methods use the tab numbers 0 and 1 directly, so a change of order here has to be followed
  // there.
  sstHVN->addTab(page0, "Download/Subscribe");
  sstHVN->addTab(page1, "Remove");
  sstHVN->addTab(page2, "Advanced");

  cmdHelp = named(new QPushButton("Help", this), "cmdHelp");
  cmdClose = named(new QPushButton("Close", this), "cmdClose");
  cmdClose->setDefault(true);
  // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would take
  // the Enter key. With this off, Enter stays with cmdClose.
  for (QPushButton* b : {cmdCancel, cmdRemove, cmdBrowse, cmdSelectAll, cmdExtract, cmdHelp}) b->setAutoDefault(false);
  auto* all = new QVBoxLayout(this);
  all->addWidget(sstHVN, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdClose);
  all->addLayout(buttons);

  Inet2 = new platform::HttpTransfer(this);
  Inet2->setObjectName("Inet2");

  platform::StartAtDesignSize(*this, 14010, 10275, false);
  // The window keeps at least 9700 by 4000 twips, more where its layout needs more.
  setMinimumSize(std::max(minimumSizeHint().width(), TwipsToPixels(9700)),
                 std::max(minimumSizeHint().height(), TwipsToPixels(4000)));

  connect(sstHVN, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == 1) lstPhotoDB->setFocus();
  });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
  connect(cmdExtract, &QPushButton::clicked, this, [this] { cmdExtract_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(WebBrowser1, &platform::WebBrowser::DownloadComplete, this, [this] { WebBrowser1_DownloadComplete(); });
  connect(Inet2, &platform::HttpTransfer::StateChanged, this, [this](int state) { Inet2_StateChanged(state); });
}

frmPhotoDBAdd::~frmPhotoDBAdd() {
  // The transfer is stopped first because its sink and signals call back into this object. Inet2
  // is a child and is deleted only by the base class destructor, when this class's own members are
  // already gone.
  Inet2->Cancel();
  closePackageFile();
}

// ---- The window ----------------------------------------------------------------------------------

void frmPhotoDBAdd::Form_Load() {
  // Cleared so that the next showEvent centres the window and queues Form_Activate again.
  firstActivated_ = false;
  sstHVN->setCurrentIndex(0);
  fraProgressDownload->hide();
  fraLocal->show();
  // Hidden means that no installation is running; cmdClose_Click, closeEvent and cmdExtract_Click
  // all test it.
  fraExtract->hide();
  lstPhotoDB->setColumnWidth(0, TwipsToPixels(5760));
  lstPDPFiles->setColumnWidth(0, TwipsToPixels(5400));
  ServiceAddress = CatalyxDownload::CheckedServiceAddress(CatalyxDownload::ServiceAddress());

  // The copy number is made once and kept in the settings; msbExtractFiles reads it back for each
  // installation.
  if (Get("Catalyx", "CatalyxCopyIDNo").empty())
    platform::SaveSetting(Catalyx::LibraryAppName, "Catalyx", "CatalyxCopyIDNo", mfnPICA());

  try {
    const std::string halvorn = platform::KnownFolders::DocumentsFolder(true) + "/Halvorn";
    const std::string downloads = halvorn + "/PhotometricData_DownloadedCatalyxFiles";
    const std::string files = halvorn + "/PhotometricData_Files";
    platform::KnownFolders::MakeFolders(downloads, platform::KnownFolders::FolderModeFor(downloads));
    platform::KnownFolders::MakeFolders(files, platform::KnownFolders::FolderModeFor(files));
    DownloadFolder = platform::GetSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_DownloadedCatalyxFiles", downloads);
    PhotometricFilesFolder = CatalyxInstall::PhotometricFilesFolder();
  } catch (const std::exception&) {
    // Without the documents folder (or room for the two default folders below it) nothing can be
    // downloaded or unpacked.
    Message("Unable to establish folders necessary to download and extract Catalyx Files. Please contact Marrowfield "
            "for assistance.",
            kTitle, rt::vbOKOnly + rt::vbCritical);
    // Only noted here, as the dialog isn't on screen yet; Form_Activate ends it with Rejected.
    foldersFailed_ = true;
    return;
  }
  txtPDPFolder->setText(platform::PathToQString(DownloadFolder));
  msbLoadDBs();
}

void frmPhotoDBAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // It opens centred on the screen at the size its layout gave it, not over the browser window.
  if (!firstActivated_) platform::CentreOnScreen(this);
  // Queued rather than called, so that Form_Activate runs after the show has been handled and can
  // end the dialog with done(). Should two shows queue it twice, the second call finds
  // firstActivated_ set and returns.
  if (!firstActivated_)
    QTimer::singleShot(0, this, [self = QPointer<frmPhotoDBAdd>(this)] {
      if (self) self->Form_Activate();
    });
}

void frmPhotoDBAdd::Form_Activate() {
  if (firstActivated_) return;
  firstActivated_ = true;
  if (foldersFailed_) {
    done(QDialog::Rejected);
    return;
  }
  msbLoadPDPFiles();
  msbLoadPDPFileswww();
}

std::string frmPhotoDBAdd::mfnPICA() { return CatalyxInstall::NewCopyId(platform::KnownFolders::ProgramFolder()); }

void frmPhotoDBAdd::msbLoadDBs() {
  // Installed, the shared InstalledLibraryList and the rows of lstPhotoDB are rebuilt together in
  // the same order. The limit checks and the removal rely on Installed matching the settings, so
  // this has to run after each change to them.
  Installed = CatalyxInstall::LoadInstalled(Catalyx::LibraryAppName);
  Catalyx::InstalledLibraryList.clear();
  lstPhotoDB->clear();
  for (const CatalyxInstall::Slot& s : Installed) {
    Catalyx::InstalledLibraryList.push_back({s.copyName, s.folder, s.masterName});
    auto* item = new QTreeWidgetItem(lstPhotoDB);
    item->setText(0, platform::PathToQString(Catalyx::gfnShownLibraryName(s.masterName)));
    item->setText(1, Q(s.dateAdded));
  }
  // The second column gets what the first leaves over; the lower bound of 0 covers a list narrower
  // than the first column.
  lstPhotoDB->setColumnWidth(1, std::max(0, lstPhotoDB->width() - TwipsToPixels(5760 + 320)));
}

void frmPhotoDBAdd::cmdRemove_Click() {
  std::vector<std::string> names;
  std::vector<int> numbers;
  for (int i = 0; i < lstPhotoDB->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lstPhotoDB->topLevelItem(i);
    // The size check keeps the index inside Installed should the list ever hold more rows.
    if (!item->isSelected() || i >= int(Installed.size())) continue;
    names.push_back(Catalyx::gfnShownLibraryName(Installed[std::size_t(i)].masterName));
    // Slots are removed by their own number, not by their row, since the two need not agree.
    numbers.push_back(Installed[std::size_t(i)].number);
  }
  if (names.empty()) {
    Message("Please select Photometric Catalyx(s) to remove.", "Remove");
    return;
  }
  if (Message(CatalyxInstall::RemovalQuestion(names), "Remove", rt::vbYesNo + rt::vbExclamation) != rt::vbYes) return;
  CatalyxInstall::RemoveSlots(Catalyx::LibraryAppName, numbers);
  Catalyx::LibrariesChanged = true;
  // Reloads from the settings, because the removal has made Installed and the rows out of date.
  msbLoadDBs();
}

void frmPhotoDBAdd::cmdSelectAll_Click() {
  for (int i = 0; i < lstPDPFiles->topLevelItemCount(); ++i) lstPDPFiles->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void frmPhotoDBAdd::cmdClose_Click() {
  // isHidden() is used rather than isVisible(), because a frame on a tab that isn't in front is
  // not visible even while its installation runs.
  if (Downloading || !fraExtract->isHidden()) return;
  // done() ends the dialog directly. A call to reject() would come straight back here, as the
  // override calls this method.
  done(QDialog::Accepted);
}

void frmPhotoDBAdd::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::LibraryManager); }

void frmPhotoDBAdd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    cmdHelp_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Esc presses Close.
void frmPhotoDBAdd::reject() { cmdClose_Click(); }

void frmPhotoDBAdd::closeEvent(QCloseEvent* event) {
  // The close box during a run acts as Cancel; during an installation it waits for its end.
  if (Downloading) {
    event->ignore();
    cmdCancel_Click();
    return;
  }
  if (!fraExtract->isHidden()) {
    event->ignore();
    return;
  }
  // The base class isn't called, as its handling would go through reject(); done() closes the
  // dialog with Accepted itself.
  event->ignore();
  done(QDialog::Accepted);
}

// ---- Installing packages from a folder -------------------------------------------------------------

void frmPhotoDBAdd::cmdBrowse_Click() {
  const std::string folder = Catalyx::gfnBrowseForFolder(this, "Select Folder", DownloadFolder);
  // An empty result leaves the folder and the list as they were.
  if (folder.empty()) return;
  // Later downloads go to this folder as well, since msbReadReply and msbDoDownload use the same
  // member. The choice isn't written to the settings here.
  DownloadFolder = folder;
  txtPDPFolder->setText(platform::PathToQString(folder));
  msbLoadPDPFiles();
}

void frmPhotoDBAdd::msbLoadPDPFiles() {
  lstPDPFiles->clear();
  const std::vector<CatalyxInstall::PackageItem> items = CatalyxInstall::ListPackages(DownloadFolder);
  lstPDPFiles->setVisible(!items.empty());
  txtNoPDPFiles->setVisible(items.empty());
  for (const CatalyxInstall::PackageItem& p : items) {
    auto* item = new QTreeWidgetItem(lstPDPFiles);
    item->setText(0, platform::PathToQString(p.shown));
    item->setText(1, Q(p.modified));
    // The key is stored as raw bytes beside the shown text, so cmdExtract_Click can rebuild the
    // exact file name even when the name doesn't survive conversion to display text.
    item->setData(0, Qt::UserRole, QByteArray::fromStdString(p.key));
    item->setCheckState(0, Qt::Unchecked);
  }
  lstPDPFiles->setColumnWidth(1, std::max(0, lstPDPFiles->width() - TwipsToPixels(5400 + 320)));
}

void frmPhotoDBAdd::cmdExtract_Click() {
  // processEvents runs during an installation, so a second click could arrive here while the first
  // is still at work.
  if (Downloading || !fraExtract->isHidden()) return;
  const std::string folder = WithSlash(DownloadFolder);
  PhotoDB::gsbCloseLibrary();
  Catalyx::LibrariesChanged = true;
  std::vector<CatalyxInstall::BatchEntry> batch;
  for (int i = 0; i < lstPDPFiles->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lstPDPFiles->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    const std::string key = item->data(0, Qt::UserRole).toByteArray().toStdString();
    batch.push_back({folder + key + ".pdp", key, "", ""});
  }
  if (batch.empty()) {
    Message("Nothing has been selected to Add.", kTitle);
    return;
  }
  // Each checked package counts as one more library, even if it would replace an installed one.
  // Reaching the limit exactly is allowed: with a limit of 10 and 8 installed, two packages pass
  // and three are refused.
  if (batch.size() + Installed.size() > std::size_t(CatalyxInstall::kLibraryLimit)) {
    Message(kLimitText, kTitle);
    return;
  }
  fraExtract->show();
  fraLocal->hide();
  labExtract->setText("Extracting files, please wait...");
  pgbExtract->setMaximum(int(batch.size()));
  pgbExtract->setValue(0);
  // Paints the swapped frames before the installation takes over this thread.
  QCoreApplication::processEvents();
  const bool success = msbExtractFiles(pgbExtract, batch);
  for (int i = 0; i < lstPDPFiles->topLevelItemCount(); ++i) lstPDPFiles->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  QApplication::restoreOverrideCursor();
  fraExtract->hide();
  fraLocal->show();
  // After a failure the dialog stays open on the file list with its check marks cleared, so the
  // user can choose again.
  if (success) done(QDialog::Accepted);
}

// Installs a batch for both cmdExtract_Click and endRun, with the given bar counting the packages
// done. CatalyxInstall does the work and comes back through the hooks for questions, messages and
// progress. The list of installed libraries is reloaded whatever the outcome, and the result tells
// the caller whether the installation succeeded.
bool frmPhotoDBAdd::msbExtractFiles(QProgressBar* bar, std::vector<CatalyxInstall::BatchEntry>& batch) {
  std::vector<std::string> keys;
  // Each key is the upper-cased path of an installed library, with exactly one slash between its
  // parts: folder "/a/b" or "/a/b/" with name "Lib" gives "/A/B/LIB".
  for (const CatalyxInstall::Slot& s : Installed) keys.push_back(rt::UCase(WithSlash(s.folder) + s.masterName));
  CatalyxInstall::InstallHooks hooks;
  hooks.app = Catalyx::LibraryAppName;
  hooks.copyId = Get("Catalyx", "CatalyxCopyIDNo");
  hooks.isLibrary = [](const std::string& path) {
    std::string date, time, creator, password;
    // Here -1 is the result that means the file could be read as a library; the values read are
    // not needed.
    return PhotoDB::gfnReadGeneral(path, date, time, creator, password) == -1;
  };
  // Tells whether the wait cursor set below is still on the stack. The first message or question
  // pops it and clears the flag, so it is popped once however many boxes follow. The hooks hold a
  // reference to this local and must not outlive the call.
  bool busy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  hooks.message = [&busy](const std::string& text) {
    if (busy) QApplication::restoreOverrideCursor();
    busy = false;
    Message(text, kInstallTitle);
  };
  hooks.progress = [bar](int done) {
    bar->setValue(done);
    // Keeps the bar painted during the installation. It also delivers clicks, which is why the
    // other handlers test Downloading and fraExtract.
    QCoreApplication::processEvents();
  };
  hooks.confirmReplace = [&busy](const std::string& folder, const std::string& name,
                                 const std::vector<std::string>& files) {
    if (busy) QApplication::restoreOverrideCursor();
    busy = false;
    return Message(CatalyxInstall::ReplaceQuestion(folder, name, files), kInstallTitle,
                   rt::vbYesNo + rt::vbExclamation + rt::vbDefaultButton2) == rt::vbYes;
  };
  const bool success = CatalyxInstall::ExtractFiles(batch, PhotometricFilesFolder, keys, hooks);
  if (busy) QApplication::restoreOverrideCursor();
  msbLoadDBs();
  return success;
}

// ---- The subscription page and the download run ----------------------------------------------------

void frmPhotoDBAdd::msbLoadPDPFileswww() {
  // Without a valid address nothing is loaded, and the other two tabs go on working.
  if (!ServiceAddress.isValid()) return;
  CatalyxDownload::UserDetails user;
  user.name = Get("Startup", "UserName");
  user.number = Get("Startup", "UserNumber");
  user.company = Get("Startup", "UserCompanyName");
  user.email = Get("Startup", "UserEmail");
  const QUrl address =
      CatalyxDownload::SubscriptionAddress(ServiceAddress, Get("Settings", "CatalyxSubscriberID"), user, 1, 7);
  // Has to come before Navigate, so that the page isn't requested with cookies of an earlier
  // visit.
  msbCookieDelete();
  WebBrowser1->Navigate(address);
}

void frmPhotoDBAdd::msbCookieDelete() { platform::DeleteWebCookies(ServiceAddress.host()); }

void frmPhotoDBAdd::WebBrowser1_DownloadComplete() {
  // Pages that finish while another tab is in front, or during a run, are not searched for a
  // reply.
  if (sstHVN->currentIndex() != 0 || Downloading) return;
  // The page a cancelled run loads again still holds the reply that started the run: it is not
  // read, or Cancel would start the same run at once. A page the user goes to next is.
  if (pageAfterCancel_) {
    pageAfterCancel_ = false;
    return;
  }
  // Only a page of the service itself is trusted with a reply that writes files.
  const QUrl page(WebBrowser1->LocationURL());
  if (!platform::SameWebOrigin(page, ServiceAddress)) return;
  QPointer<frmPhotoDBAdd> self(this);
  WebBrowser1->FindFormElementValue("cookie_string", [self, page](std::optional<QString> value) {
    // The value arrives later through a callback, so everything is checked again: the dialog may
    // be gone, a run may have begun, or the browser may have moved to another page than the one
    // that was checked.
    if (!self || !value || value->isEmpty() || self->Downloading || QUrl(self->WebBrowser1->LocationURL()) != page)
      return;
    self->msbReadReply(S(*value));
  });
}

// Turns a reply into a run. Until all checks have passed, Packages and the run's counters stay
// untouched, so each early return leaves the dialog usable. A reply that can't be read ends here
// without a message.
void frmPhotoDBAdd::msbReadReply(const std::string& value) {
  if (Downloading) return;
  std::string id;
  std::vector<CatalyxDownload::Package> packages;
  try {
    if (!CatalyxDownload::ReadReply(Catalyx::gfnURLDecode(value), DownloadFolder, id, packages)) return;
    const long long number = CatalyxDownload::LeadingNumber(id);
    // Only a positive number replaces the stored one; msbLoadPDPFileswww sends it with the next
    // subscription page.
    if (number > 0) platform::SaveSetting(Catalyx::LibraryAppName, "Settings", "CatalyxSubscriberID", std::to_string(number));
  } catch (const std::exception&) {
    return;
  }
  activateWindow();
  PhotoDB::gsbCloseLibrary();
  Catalyx::LibrariesChanged = true;
  if (!IsFolder(DownloadFolder)) {
    Message("Download Folder no longer exists or is write protected. Please select a different folder and try again "
            "(Tools-System Settings).",
            kTitle);
    return;
  }
  if (!IsFolder(PhotometricFilesFolder)) {
    Message("Photometric Folder no longer exists or is write protected. Please select a different folder and try "
            "again (Tools-System Settings).",
            kTitle);
    return;
  }
  if (packages.size() + Installed.size() > std::size_t(CatalyxInstall::kLibraryLimit)) {
    Message(kLimitText, kTitle);
    return;
  }
  Packages = std::move(packages);
  TotalBytes = 0;
  for (const CatalyxDownload::Package& p : Packages) TotalBytes += p.size;
  // From here on, page loads are ignored and Close is refused until endRun or cancelledRun clears
  // the flag.
  Downloading = true;
  CancelRun = false;
  StartTime = Catalyx::gfnNow();
  // Positions count from 1 and msbDoDownload steps forward first, so 0 makes it begin with
  // Packages[0].
  CurrentIndex = 0;
  ReceivedBytes = 0;
  pgbDownload->setMaximum(100);
  pgbDownload->setValue(0);
  pgbDownload->show();
  labFunction->setText("Downloading files, click Cancel to stop...");
  // Taken off again by endRun or cancelledRun.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  cmdCancel->show();
  fraProgressDownload->show();
  WebBrowser1->hide();
  msbDoDownload();
}

void frmPhotoDBAdd::closePackageFile() {
  // The descriptor is set to -1 afterwards, so calling this twice does no harm and can't close a
  // number that has since been reused.
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

// Gives up the current package but not the run: the caller decides whether to go on or to move
// CurrentIndex to the end. It must be called while CurrentIndex still points at the package,
// because both the reason and the files to delete are found through it.
void frmPhotoDBAdd::failPackage(const std::string& reason) {
  closePackageFile();
  pending_.clear();
  if (CurrentIndex >= 1 && CurrentIndex <= int(Packages.size())) {
    CatalyxDownload::Package& p = Packages[std::size_t(CurrentIndex - 1)];
    p.downloaded = false;
    p.error = reason;
  }
  removePartialPackage();
}

void frmPhotoDBAdd::removePartialPackage() {
  // A package that did not arrive, failed or cancelled, leaves nothing that the install-from-folder
  // tab would list.
  if (filesMade_ && CurrentIndex >= 1 && CurrentIndex <= int(Packages.size())) {
    // The side file goes with the package, as msbDoDownload makes both. Packages of the same run
    // that arrived whole are left in the folder.
    const CatalyxDownload::Package& p = Packages[std::size_t(CurrentIndex - 1)];
    ::unlink(p.localPath.c_str());
    ::unlink((p.localPath + ".ini").c_str());
  }
  filesMade_ = false;
}

void frmPhotoDBAdd::msbDoDownload() {
  // A loop rather than a chain of calls: a package that cannot start fails and the next one follows.
  for (;;) {
    // The step comes before the tests, so the stop signals leave room for it: -99 becomes -98 and
    // ends in cancelledRun, while 9999 becomes 10000, beyond the last package, and ends in endRun.
    // An empty reply goes from 0 to 1 and also reaches endRun.
    ++CurrentIndex;
    // Stays false until the final file name is known. A package refused for its size or for lack
    // of space therefore doesn't delete an older file that has the same name.
    filesMade_ = false;
    firstChunk_ = true;
    packageBytes_ = 0;
    pending_.clear();
    if (CurrentIndex < 0) {
      cancelledRun();
      return;
    }
    if (CurrentIndex > int(Packages.size())) {
      endRun();
      return;
    }
    CatalyxDownload::Package& p = Packages[std::size_t(CurrentIndex - 1)];
    // A package skipped here still counts as failed in endRun, which tests the same flag.
    if (!p.downloaded) continue;  // the reply named no plain package file
    const std::string folder = WithSlash(DownloadFolder);
    // The size the reply announces must fit a library package and the download folder's disk.
    if (p.size > CatalyxDownload::kMaxPackageBytes) {
      failPackage("The file is larger than " + std::to_string(CatalyxDownload::kMaxPackageBytes) + " bytes.");
      continue;
    }
    // Asks for the announced size plus 65536 bytes: a package of 1,000,000 bytes needs 1,065,536
    // free. If the disk can't be queried the test is passed over, and a full disk then shows up as
    // a write error.
    struct statvfs disk;
    if (::statvfs(folder.c_str(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < static_cast<unsigned long long>(p.size) + 65536) {
      failPackage("There is not enough space on the disk.");
      continue;
    }
    // In a download folder that users share, a package of that name (or its side file) that is
    // another's stays theirs: this one goes beside it, "<name> (<login>).pdp".
    const rt::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // If the folder can't be opened for reading, the plain name is used and the creation of the
    // files below decides.
    const std::string own = dir.get() < 0 ? p.file : platform::OwnEntryName(dir.get(), p.file, true, {".ini"});
    if (own.empty()) {
      failPackage("The package file " + p.file + " and the name beside it belong to other users.");
      continue;
    }
    p.localPath = folder + own;
    // Set before the first file is made, so that a failure between the two files still removes
    // whichever exists.
    filesMade_ = true;
    const int side = NewFile(p.localPath + ".ini");
    const std::string line = p.libraryName + "\r\n";
    const bool sideWritten = side >= 0 && WriteAll(side, line.data(), qsizetype(line.size()));
    // Kept now, because the close that follows may change errno.
    const int sideError = errno;
    if (side >= 0) ::close(side);
    if (!sideWritten) {
      failPackage(std::strerror(sideError));
      continue;
    }
    file_ = NewFile(p.localPath);
    if (file_ < 0) {
      // The text is made from errno before failPackage runs, so the calls in there can't change
      // it.
      failPackage(std::strerror(errno));
      continue;
    }
    Inet2->SetRequestTimeout(15);
    Inet2->Cancel();
    // The package is taken up to the size the reply announced, no further, and streams into its
    // file as it arrives; it takes as long as it needs while the data keeps coming at the
    // transfer's minimum rate and at the package's minimum average.
    Inet2->SetMaxBytes(std::max(0, p.size));
    Inet2->SetTotalTimeout(0);
    Inet2->SetMinimumAverageRate(CatalyxDownload::kMinimumPackageRate);
    Inet2->SetSink([this](const QByteArray& data) { return receive(data); });
    // The address uses the service's own name p.file, not the local one, which may differ when
    // another user owns that name in the folder.
    if (!Inet2->Execute(CatalyxDownload::PackageAddress(ServiceAddress, p.folder, p.file).toString(QUrl::FullyEncoded))) {
      failPackage("The package's address is refused");
      continue;
    }
    // The transfer goes on from the event loop: data arrives in receive, and the end or an error
    // in Inet2_StateChanged.
    return;
  }
}

bool frmPhotoDBAdd::takeChunk(const QByteArray& chunk) {
  // Every way out but the next chunk ends this package; the run goes on from the event loop.
  const auto next = [this] {
    // Queued because this runs inside the transfer's own callback, and msbDoDownload cancels that
    // transfer and starts another on the same object.
    QTimer::singleShot(0, this, [this] { msbDoDownload(); });
    return false;
  };
  // Only the start of a package is tested for an error page; later chunks are taken as file data.
  if (firstChunk_) {
    firstChunk_ = false;
    if (CatalyxDownload::IsErrorPage(chunk)) {
      failPackage("");
      return next();
    }
  }
  if (!WriteAll(file_, chunk.constData(), chunk.size())) {
    failPackage(std::strerror(errno));
    // A write error, such as a full disk, would probably hit the following packages too, so the
    // whole run stops. It has to come after failPackage, which needs the old position.
    CurrentIndex = 9999;
    return next();
  }
  // This counter is exact and serves the length check at the end. ReceivedBytes below adds a full
  // 1024 even for a short last chunk, so it can pass TotalBytes; it only feeds the progress
  // display, where the value is capped at the bar's maximum.
  packageBytes_ += chunk.size();
  ReceivedBytes += 1024;
  const int percent = CatalyxDownload::Percent(ReceivedBytes, TotalBytes);
  pgbDownload->setValue(std::min(percent, pgbDownload->maximum()));
  // The estimates are refreshed while the bar stands at a multiple of 5, 0 included.
  if (pgbDownload->value() % 5 == 0) {
    float left = 0, total = 0;
    std::string completion;
    // The estimate takes int values, so larger counts are capped: 3,000,000,000 is passed as
    // 2,147,483,647.
    Catalyx::gsbTimeEstimate(StartTime, int(std::min<long long>(ReceivedBytes, INT32_MAX)),
                             int(std::min<long long>(TotalBytes, INT32_MAX)), left, completion, total);
    labTotalTimePackage->setText(Q("Estimated total time to complete :" + Catalyx::gfnClockText(total)));
    labTimeLeftPackage->setText(Q("Estimated time left to completion : " + Catalyx::gfnClockText(left)));
    labTimeofCompletionPackage->setText(Q("Estimated time of completion : " + completion));
    for (QLabel* l : {labTotalTimePackage, labTimeLeftPackage, labTimeofCompletionPackage}) l->show();
  }
  // A click on Cancel that came while data was being handled takes effect here, after the chunk is
  // written. The files are removed before CurrentIndex changes, since they are found through it.
  if (CancelRun) {
    closePackageFile();
    removePartialPackage();
    CurrentIndex = -99;
    return next();
  }
  return true;
}

// Cuts the incoming data into chunks of 1024 bytes and keeps the remainder for the next call: 2500
// bytes make two chunks and leave 452 in pending_. Returns false once a chunk has ended the
// package. While receiving_ is set, Inet2_StateChanged ignores state changes.
bool frmPhotoDBAdd::receive(const QByteArray& data) {
  pending_ += data;
  // A Cancel click from inside (a progress handler) is taken by the chunk, not at once.
  receiving_ = true;
  qsizetype at = 0;
  bool more = true;
  for (; more && pending_.size() - at >= 1024; at += 1024) more = takeChunk(pending_.mid(at, 1024));
  receiving_ = false;
  // The bytes used are dropped once, after the loop, instead of moving the buffer for each chunk.
  // When the package has ended, pending_ is cleared by failPackage or by the next msbDoDownload.
  if (more) pending_.remove(0, at);
  return more;
}

void frmPhotoDBAdd::Inet2_StateChanged(int state) {
  if (!Downloading || receiving_) return;
  if (state == platform::HttpTransfer::icError) {
    // Any failed transfer (no connection, the time-out, an error status, more than announced)
    // fails its package with the reason, and the run goes on.
    failPackage(S(Inet2->ResponseInfo()));
    msbDoDownload();
    return;
  }
  if (state != platform::HttpTransfer::icResponseCompleted) return;
  // The body has arrived: its last part short of a chunk, then the end.
  receiving_ = true;
  const QByteArray rest = pending_;
  pending_.clear();
  // An empty remainder needs no chunk unless nothing has come at all. A wholly empty body still
  // goes through takeChunk, so that the error page test sees it.
  const bool more = (rest.isEmpty() && !firstChunk_) || takeChunk(rest);
  receiving_ = false;
  if (!more) return;  // the chunk ended the package; its next step is queued
  if (file_ >= 0 && ::close(file_) != 0) {
    // The descriptor is given up even when close reports an error, so it is cleared before
    // failPackage could close it again. The error may mean that data never reached the disk, hence
    // the run stops as it does after a failed write.
    file_ = -1;
    failPackage(std::strerror(errno));
    CurrentIndex = 9999;
  }
  file_ = -1;
  // A body that ended short of the size the reply announced is half a package, not a package.
  if (CurrentIndex >= 1 && CurrentIndex <= int(Packages.size())) {
    const CatalyxDownload::Package& p = Packages[std::size_t(CurrentIndex - 1)];
    // With 5000 bytes announced and 4096 received, the package fails here and its files are
    // removed. After a failed close the position is 9999, so the range test above skips this.
    if (p.downloaded && packageBytes_ < p.size)
      failPackage("The package ended after " + std::to_string(packageBytes_) + " of its " + std::to_string(p.size) +
                  " bytes.");
  }
  msbDoDownload();
}

void frmPhotoDBAdd::cmdCancel_Click() {
  // If data is being handled, or no transfer is active at this moment, the flag alone has to do
  // and the next chunk acts on it. msbReadReply clears it for the next run.
  CancelRun = true;
  // While the package is still on its way (no chunk loop runs yet) the transfer stops at once.
  if (Downloading && !receiving_ && Inet2->StillExecuting()) {
    Inet2->Cancel();
    closePackageFile();
    // Must come before the position changes to -99, or the package's files would no longer be
    // found.
    removePartialPackage();
    CurrentIndex = -99;
    msbDoDownload();
  }
}

void frmPhotoDBAdd::endRun() {
  bool failed = false;
  // One package that didn't arrive keeps the whole batch from being installed. Those that did
  // arrive stay in the download folder and can be installed from the Advanced tab.
  for (const CatalyxDownload::Package& p : Packages) failed = failed || !p.downloaded;
  if (failed) {
    QApplication::restoreOverrideCursor();
    if (Message("One or more problems occured during downloading preventing any downloaded files from being added. "
                "Would you like to see the error report?",
                "Download", rt::vbYesNo + rt::vbExclamation) == rt::vbYes) {
      frmReport report(this);
      report.SetHelpTopic(HelpTopics::LibraryReport);
      report.rtfReport->setPlainText(platform::NamesToQString(CatalyxDownload::ProblemReport(Packages)));
      platform::ExecOrScripted(report, "frmReport", [&report] { report.cmdOk_Click(); });
    }
  } else {
    labFunction->setText("Extracting downloaded files, please wait...");
    cmdCancel->hide();
    for (QLabel* l : {labTotalTimePackage, labTimeLeftPackage, labTimeofCompletionPackage}) l->hide();
    QCoreApplication::processEvents();
    msbLoadPDPFiles();
    pgbDownload->setValue(0);
    if (!Packages.empty()) {
      // The bar changes from percent to a count of packages, which is what the progress hook of
      // msbExtractFiles reports.
      pgbDownload->setMaximum(int(Packages.size()));
      std::vector<CatalyxInstall::BatchEntry> batch;
      // The path may hold a name changed for a shared folder, so the service's own file name and
      // the library name go along with it.
      for (const CatalyxDownload::Package& p : Packages) batch.push_back({p.localPath, p.file, p.libraryName, ""});
      msbExtractFiles(pgbDownload, batch);
    }
  }
  QApplication::restoreOverrideCursor();
  fraProgressDownload->hide();
  Downloading = false;
  done(QDialog::Accepted);
}

void frmPhotoDBAdd::cancelledRun() {
  QApplication::restoreOverrideCursor();
  fraProgressDownload->hide();
  sstHVN->setCurrentIndex(0);
  // Cleared before the page is loaded again, because WebBrowser1_DownloadComplete returns early
  // during a run and would then leave pageAfterCancel_ set for some later page.
  Downloading = false;
  // Set only if a page will really be loaded. With an invalid address msbLoadPDPFileswww does
  // nothing, and the flag would wait for a load that never comes.
  pageAfterCancel_ = ServiceAddress.isValid();
  msbLoadPDPFileswww();
  WebBrowser1->show();
  QCoreApplication::processEvents();
}
