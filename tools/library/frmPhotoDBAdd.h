#pragma once
// The library manager window: the subscription page and its download run (tab 0), the installed
// libraries with removal (tab 1) and the installation of packages from a folder (tab 2). The
// browser window shows it modally from "Manage..."; whenever it installs or removes something it
// sets Catalyx::LibrariesChanged, so that the browser rescans when it closes.
#include <QDialog>
#include <QUrl>

#include <chrono>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"
#include "tools/library/CatalyxDownload.h"
#include "tools/library/CatalyxInstall.h"

namespace platform {
class HttpTransfer;
}  // namespace platform

class frmPhotoDBAdd : public QDialog {
  Q_OBJECT
 public:
  explicit frmPhotoDBAdd(QWidget* parent = nullptr);
  ~frmPhotoDBAdd() override;

  // The window itself.
  void Form_Load();
  void Form_Activate();
  void msbLoadDBs();
  void cmdRemove_Click();
  void cmdSelectAll_Click();
  void cmdClose_Click();
  void cmdHelp_Click();
  // A new copy id from the program folder's file system.
  static std::string mfnPICA();

  // Installing packages from a folder.
  void cmdBrowse_Click();
  void msbLoadPDPFiles();
  void cmdExtract_Click();
  // Installs every entry of the batch, advancing the bar (its maximum set by the caller); true when
  // at least one library was registered.
  bool msbExtractFiles(QProgressBar* bar, std::vector<CatalyxInstall::BatchEntry>& batch);

  // The subscription page and the download run.
  void msbLoadPDPFileswww();
  void msbCookieDelete();
  void WebBrowser1_DownloadComplete();
  // The "cookie_string" value of a page of the service: starts a run when it names packages.
  void msbReadReply(const std::string& value);
  void msbDoDownload();
  void Inet2_StateChanged(int state);
  void cmdCancel_Click();

  std::string DownloadFolder, PhotometricFilesFolder;
  // The manager's list, in lstPhotoDB's order.
  std::vector<CatalyxInstall::Slot> Installed;
  // The service's base address ("/" at its end); invalid when the setting names no address the
  // manager trusts, and then no page is loaded.
  QUrl ServiceAddress;

  // The download run.
  bool Downloading = false;
  bool CancelRun = false;
  int CurrentIndex = 0;
  long long TotalBytes = 0, ReceivedBytes = 0;
  std::vector<CatalyxDownload::Package> Packages;
  std::chrono::steady_clock::time_point StartTime;

  QTabWidget* sstHVN;
  platform::WebBrowser* WebBrowser1;
  QGroupBox* fraProgressDownload;
  QLabel* labFunction;
  QProgressBar* pgbDownload;
  QLabel* labTotalTimePackage;
  QLabel* labTimeLeftPackage;
  QLabel* labTimeofCompletionPackage;
  QPushButton* cmdCancel;
  QGroupBox* fraHVN;
  QTreeWidget* lstPhotoDB;
  QPushButton* cmdRemove;
  QGroupBox* fraLocal;
  QLineEdit* txtPDPFolder;
  QPushButton* cmdBrowse;
  QTreeWidget* lstPDPFiles;
  QLineEdit* txtNoPDPFiles;
  QPushButton* cmdSelectAll;
  QPushButton* cmdExtract;
  QGroupBox* fraExtract;
  QLabel* labExtract;
  QProgressBar* pgbExtract;
  QPushButton* cmdHelp;
  QPushButton* cmdClose;
  platform::HttpTransfer* Inet2;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void failPackage(const std::string& reason);
  void closePackageFile();
  // Removes the package being fetched and its side file, when this run made them.
  void removePartialPackage();
  // The download's sink: the arriving bytes in chunks of 1024 into the package file; false when
  // the transfer is to stop (a web page, a write error, Cancel), the run's next step then queued.
  bool receive(const QByteArray& data);
  bool takeChunk(const QByteArray& chunk);
  void endRun();
  void cancelledRun();
  bool firstActivated_ = false;
  bool foldersFailed_ = false;
  bool receiving_ = false;
  int file_ = -1;
  bool filesMade_ = false;    // the current package's files exist (a failure removes them)
  bool firstChunk_ = true;    // no chunk of the current package taken yet
  long long packageBytes_ = 0;  // bytes of the current package written
  QByteArray pending_;        // arrived bytes short of a whole chunk
  bool pageAfterCancel_ = false;  // the subscription page that a cancel loads again offers no run
};
