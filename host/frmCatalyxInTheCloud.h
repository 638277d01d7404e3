#pragma once
// The web library window: an embedded browser on the library's pages. When a page of the library
// offers a project-exchange file (a form element named "QuorixObject" whose value is the file's
// address), the window downloads it into the scratch folder and closes; the entry
// gsbOpenCatalyxInTheCloud then imports it and, for transfer type 3, loads its photometric files.
//
// Only the library's own pages are trusted with a download: the offering page and the file's
// address must both have the library address's scheme, host and port; any other offer is ignored.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <string>

#include "platform/HttpTransfer.h"
#include "platform/WebBrowser.h"

namespace VeldraMain {

// Host-wide download state: set by the window, read by the entry. The flag is true only after a
// download ended well; it is cleared at each entry.
extern bool gCatalyxDownloadDone;
extern std::string gCatalyxDownloadFile;
// The window of the download's minimum rate and average, in milliseconds (60 s; tests shorten it).
extern int gCatalyxRateWindowMs;

// The installation's web key in the machine registry.
inline constexpr const char* CatalyxWebKey = "Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Web";
// The library page's address: the value "CatalyxURL" of the installation's web key in the machine
// registry; empty while the installation names none.
std::string gfnCatalyxLibraryURL();
// The address the window opens: with resetFlag -1 it also carries reset=4.
QUrl gfnCatalyxStartURL(const std::string& libraryAddress, int resetFlag);
// True when a and b have the same scheme, host and port (the scheme's port when none is given).
bool gfnSameWebOrigin(const QUrl& a, const QUrl& b);
// True when the point 24 pixels right of and below (x, y) lies outside the virtual screen.
bool gfnIsOffScreen(int x, int y);
// The first chunk of a download is an error page when it holds "<html>", letters of any case.
bool gfnIsErrorPageChunk(const QByteArray& firstChunk);

// Opens the window on the library page and waits for it; afterwards imports and loads what was
// downloaded. Without a library address the first form shows the page that says where to set it
// (frmCatalyxNotSet). The second form opens a given library address.
void gsbOpenCatalyxInTheCloud(int resetFlag);
void gsbOpenCatalyxInTheCloud(int resetFlag, const std::string& libraryAddress);
// What the window's entry does with a downloaded project-exchange file: imports it and, for
// transfer type 3, loads the photometric files the import wrote.
void gsbImportAndLoad(const std::string& downloadedFile);

}  // namespace VeldraMain

class frmCatalyxInTheCloud : public QDialog {
  Q_OBJECT
 public:
  // library: the library page's address, whose origin the offers must have.
  frmCatalyxInTheCloud(const QUrl& library, QWidget* parent = nullptr);
  ~frmCatalyxInTheCloud() override;

  platform::WebBrowser* WebBrowser1;
  platform::HttpTransfer* Inet2;

  // Starts the download of a project-exchange file from url.
  void msbQuorixDownload(const QString& url);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void Form_Load();
  void Form_QueryUnload();
  void WebBrowser1_DownloadComplete();
  void WebBrowser1_NavigateComplete2(const QUrl& url);
  void Inet2_StateChanged(int state);
  void closeDownloadFile();

  QUrl library_;
  int fileNumber_ = -1;  // the open download file, -1 when none
  QString keptAddress_;  // the address the browser last announced it would open
  bool placementSaved_ = false;
};
