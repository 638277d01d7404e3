// The web library window and its entry: browse the library, download the offered
// project-exchange file, import it and load its photometric files.
#include "host/frmCatalyxInTheCloud.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTime>
#include <QUrlQuery>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "host/DialogGeometry.h"
#include "host/QuorixFolders.h"
#include "host/VeldraMain.h"
#include "host/VeldraMainDialogs.h"
#include "host/frmCatalyxNotSet.h"
#include "host/frmVeldra.h"
#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "platform/WebAddress.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"

namespace VeldraMain {

bool gCatalyxDownloadDone = false;
std::string gCatalyxDownloadFile;
int gCatalyxRateWindowMs = platform::HttpTransfer::kMinimumRateWindowMs;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr int kDesignWidth = 14625;  // twips
constexpr int kDesignHeight = 10230;
constexpr qint64 kMinimumDownloadRate = 4096;  // bytes a second, the package download's minimum average

int settingNumber(const char* key) {
  return int(rt::Val(platform::GetSetting(kApp, kApp, key, "-99")));
}

// The hourglass while a handler runs, back to normal on every way out.
struct Hourglass {
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

std::string gfnCatalyxLibraryURL() {
  return gfnRegReadString(CatalyxWebKey, "CatalyxURL", "");
}

QUrl gfnCatalyxStartURL(const std::string& libraryAddress, int resetFlag) {
  // The library's pages offer files the host imports: plain http only from this computer.
  QUrl url = platform::TrustedWebAddress(QString::fromStdString(libraryAddress));
  if (!url.isValid() || resetFlag != -1) return url;
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("reset"), QStringLiteral("4"));
  url.setQuery(query);
  return url;
}

bool gfnSameWebOrigin(const QUrl& a, const QUrl& b) { return platform::SameWebOrigin(a, b); }

bool gfnIsOffScreen(int x, int y) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect v = screen->virtualGeometry();
  const long px = long(x) + 24, py = long(y) + 24;
  return px < v.x() || px > v.width() || py > v.height() || py < v.y();
}

bool gfnIsErrorPageChunk(const QByteArray& firstChunk) {
  return firstChunk.toLower().contains("<html>");
}

void gsbOpenCatalyxInTheCloud(int resetFlag) {
  const std::string address = gfnCatalyxLibraryURL();
  // No address is a web page that cannot be reached: the user learns where to set it instead.
  if (address.empty()) return gsbShowCatalyxNotSet();
  gsbOpenCatalyxInTheCloud(resetFlag, address);
}

void gsbOpenCatalyxInTheCloud(int resetFlag, const std::string& libraryAddress) {
  // The embedded browser is Qt WebEngine, whatever its version: there is no older engine to refuse.
  gCatalyxDownloadDone = false;
  const QUrl start = gfnCatalyxStartURL(libraryAddress, resetFlag);
  if (!start.isValid()) {
    rt::MsgBox("The web library address is not an https address (plain http is accepted only from this "
               "computer): " + libraryAddress,
               rt::vbExclamation, rt::AppTitle());
    return;
  }
  {
    frmCatalyxInTheCloud form(start, gfnMainWindow());
    form.WebBrowser1->Navigate(start);
    form.exec();
  }
  if (gCatalyxDownloadDone) gsbImportAndLoad(gCatalyxDownloadFile);
}

void gsbImportAndLoad(const std::string& downloadedFile) {
  int transferType = 0;
  {
    Hourglass busy;  // while the project is imported, its messages included
    transferType = JSON::gfnImportQuorix(downloadedFile);
  }
  if (transferType != 3) return;

  // Read what the import wrote, each file with the reader its extension names; files a reader
  // refuses are skipped, and the 25-file limit ends the loop.
  for (const std::string& file : JSON::ImportedFiles()) {
    std::string path = file;
    if (!HostReadsFormat(FormatForPath(path))) continue;
    std::string error;
    ReadPhotometricFile(path, error);
    if (!error.empty()) continue;
    // Only the files just loaded are saved copies of what lies on disk: records loaded before
    // keep their marks, and unsaved work is asked about.
    if (gfnAddReadFile() == 0) break;
  }
  gsbRefreshFileList();
}

}  // namespace VeldraMain

using namespace VeldraMain;

frmCatalyxInTheCloud::frmCatalyxInTheCloud(const QUrl& library, QWidget* parent) : QDialog(parent), library_(library) {
  setObjectName(QStringLiteral("frmCatalyxInTheCloud"));
  setWindowTitle(QStringLiteral("Catalyx In The Cloud"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  WebBrowser1 = new platform::WebBrowser(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->move(TwipsToPixels(60), TwipsToPixels(60));
  Inet2 = new platform::HttpTransfer(this);
  Inet2->setObjectName(QStringLiteral("Inet2"));
  Inet2->SetMaxBytes(qint64(JSON::QuorixLimits{}.maxInputBytes));

  WebBrowser1->SetBeforeNavigate([this](const QUrl& url, bool mainFrame) {
    if (mainFrame) keptAddress_ = url.toString();
    return false;
  });
  connect(WebBrowser1, &platform::WebBrowser::NavigateComplete2, this,
          &frmCatalyxInTheCloud::WebBrowser1_NavigateComplete2);
  connect(WebBrowser1, &platform::WebBrowser::DownloadComplete, this,
          &frmCatalyxInTheCloud::WebBrowser1_DownloadComplete);
  connect(Inet2, &platform::HttpTransfer::StateChanged, this, &frmCatalyxInTheCloud::Inet2_StateChanged);
  Form_Load();
}

frmCatalyxInTheCloud::~frmCatalyxInTheCloud() {
  Inet2->Cancel();
  closeDownloadFile();
}

void frmCatalyxInTheCloud::Form_Load() {
  const int left = settingNumber("CXRCLeft"), top = settingNumber("CXRCTop");
  const int width = settingNumber("CXRCWidth"), height = settingNumber("CXRCHeight");
  auto centre = [this] {
    resize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    if (QWidget* main = gfnMainWindow())
      gsbCentreForm(this, main, 0);
    else
      CentreOnScreen(this);
  };
  if (left == -99 || top == -99 || width == -99 || height == -99) {
    centre();
    return;
  }
  const int x = TwipsToPixels(left), y = TwipsToPixels(top);
  if (gfnIsOffScreen(x, y)) {
    centre();
    return;
  }
  move(x, y);
  resize(std::max(1, TwipsToPixels(width)), std::max(1, TwipsToPixels(height)));
}

void frmCatalyxInTheCloud::Form_QueryUnload() {
  if (placementSaved_) return;
  placementSaved_ = true;
  platform::SaveSetting(kApp, kApp, "CXRCLeft", rt::CStr(platform::PixelsToTwips(pos().x())));
  platform::SaveSetting(kApp, kApp, "CXRCTop", rt::CStr(platform::PixelsToTwips(pos().y())));
  platform::SaveSetting(kApp, kApp, "CXRCWidth", rt::CStr(platform::PixelsToTwips(width())));
  platform::SaveSetting(kApp, kApp, "CXRCHeight", rt::CStr(platform::PixelsToTwips(height())));
}

void frmCatalyxInTheCloud::done(int result) {
  Form_QueryUnload();
  Inet2->Cancel();
  closeDownloadFile();
  QDialog::done(result);
}

void frmCatalyxInTheCloud::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Below 330 by 630 twips the browser keeps no size at all.
  const int w = platform::PixelsToTwips(width()) - 330, h = platform::PixelsToTwips(height()) - 630;
  WebBrowser1->resize(std::max(0, TwipsToPixels(w)), std::max(0, TwipsToPixels(h)));
}

void frmCatalyxInTheCloud::WebBrowser1_NavigateComplete2(const QUrl& url) {
  if (url.toString().contains(QLatin1String("mailto:")) && !keptAddress_.isEmpty()) {
    const QString back = keptAddress_;
    keptAddress_.clear();
    WebBrowser1->Navigate(QUrl(back));
  }
}

void frmCatalyxInTheCloud::WebBrowser1_DownloadComplete() {
  // Only a page of the library may offer a download.
  const QUrl page = QUrl(WebBrowser1->LocationURL());
  if (!gfnSameWebOrigin(page, library_)) return;
  QPointer<frmCatalyxInTheCloud> self(this);
  WebBrowser1->FindFormElementValue(QStringLiteral("QuorixObject"), [self, page](std::optional<QString> value) {
    if (!self || !value || QUrl(self->WebBrowser1->LocationURL()) != page) return;
    const QUrl address = platform::CheckedWebAddress(*value);
    if (!gfnSameWebOrigin(address, self->library_)) return;
    self->msbQuorixDownload(address.toString());
  });
}

void frmCatalyxInTheCloud::msbQuorixDownload(const QString& url) {
  Inet2->Cancel();
  closeDownloadFile();
  try {
    const std::string scratch = JSON::DefaultQuorixFolders().scratch;
    platform::KnownFolders::MakeFolders(scratch, 0700);
    const float seconds = float(QTime::currentTime().msecsSinceStartOfDay() / 10) / 100.0f;
    gCatalyxDownloadFile = scratch + "/Quorix_CXRC_" + rt::Trim(rt::Str(seconds)) + ".mrw";
  } catch (...) {
    return;
  }
  // A file of that name goes first; the new one is made afresh, never through a link.
  ::unlink(gCatalyxDownloadFile.c_str());
  fileNumber_ = ::open(gCatalyxDownloadFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fileNumber_ < 0) return;
  Inet2->SetRequestTimeout(15);
  // As a library package's download: a transfer whose average from the start falls below 4 KB a
  // second is ended at the end of the minimum rate's window, however long it would still take.
  // The window's minimum keeps its rate when the window is shorter.
  const int window = gCatalyxRateWindowMs;
  Inet2->SetMinimumRate(platform::HttpTransfer::kMinimumRateBytes * window / platform::HttpTransfer::kMinimumRateWindowMs,
                        window);
  Inet2->SetMinimumAverageRate(kMinimumDownloadRate);
  if (!Inet2->Execute(url)) closeDownloadFile();
}

void frmCatalyxInTheCloud::closeDownloadFile() {
  if (fileNumber_ >= 0) ::close(fileNumber_);
  fileNumber_ = -1;
}

void frmCatalyxInTheCloud::Inet2_StateChanged(int state) {
  Hourglass hourglass;
  // A failed transfer (no connection, time-out, an error status, a file too large) reads nothing.
  if (state != platform::HttpTransfer::icResponseCompleted) return;
  try {
    QByteArray chunk = Inet2->GetChunk(1024);
    if (gfnIsErrorPageChunk(chunk)) {
      // The library answered with a page instead of the file: the user browses on.
      Inet2->Cancel();
      gCatalyxDownloadDone = false;
      closeDownloadFile();
      return;
    }
    if (fileNumber_ >= 0) {
      while (!chunk.isEmpty()) {
        const char* p = chunk.constData();
        qsizetype left = chunk.size();
        while (left > 0) {
          const ssize_t n = ::write(fileNumber_, p, size_t(left));
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) throw std::runtime_error("write");
          p += n;
          left -= n;
        }
        chunk = Inet2->GetChunk(1024);
      }
      gCatalyxDownloadDone = true;
    }
  } catch (...) {
    gCatalyxDownloadDone = false;
  }
  if (fileNumber_ >= 0 && ::close(fileNumber_) != 0) gCatalyxDownloadDone = false;
  fileNumber_ = -1;
  if (gCatalyxDownloadDone) accept();
}
