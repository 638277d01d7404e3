#pragma once
// The embedded web browser (the old browser control WebBrowser1), on Qt WebEngine.
//
// No program links the browser engine: the first WebBrowser a process makes (or the first call
// that needs the engine) opens it from its module in the program folder (WebEngineModule.h), so
// that a program starts without loading or setting up the engine and its GL driver. A program that
// shows a WebBrowser calls PrepareWebEngine() before it makes its QApplication.
//
// What the windows use of the old control:
//   Navigate, GoBack, GoForward, GoHome (HomeURL), Refresh, Stop, LocationURL, LocationName (the
//   title), Busy;
//   BeforeNavigate2: a hook asked before every navigation of the page (main frame and frames);
//     returning true cancels it;
//   NavigateComplete2(url): the page has moved to url (its address is now the location);
//   DocumentComplete(url, ok) and DownloadComplete(): a load has ended, well or not;
//   ProgressChange(progress, maximum): progress of the load under way, (-1, maximum) when it ends;
//   TitleChange(title);
//   FindFormElementValue(name): the value of the first element of that name in the document's
//     forms, in form order and element order (the old Document.Forms(i).Elements walk), handed to
//     a callback because the engine answers asynchronously.
// The pages run in the process's profile, "VeldraDesk" unless the program names its own (two
// processes must not use one profile folder), whose cookies and cache lie in the per-user local
// application-data folder (below VELDRA_HOME in tests). Pop-up windows and file downloads that a
// page asks for are not opened. When the engine's module cannot be opened, a browser shows why
// in its place and navigates nowhere.
#include <QList>
#include <QNetworkCookie>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {
class Browser;
}

namespace platform {

// Prepares this process for the browser engine; call before the QApplication is made. Running as
// root the engine's sandbox cannot start, so it is switched off then (QTWEBENGINE_DISABLE_SANDBOX).
// Nothing of the engine is loaded yet. moduleFolder is where the engine's module lies, the program
// folder unless named (tests name the build's program folder).
void PrepareWebEngine(const std::string& moduleFolder = {});

// The engine's version text, "Qt WebEngine <version> (Chromium <version>)"; empty when its module
// cannot be opened.
QString WebEngineVersionText();

// Names the profile of this process's browsers; call before the first browser is made. Every
// browser of the process shares it.
void SetWebProfileName(const QString& name);
// The cookies the profile holds for a host (set for that host itself, its letter case ignored),
// in the order they arrived, those kept from earlier runs first.
QList<QNetworkCookie> WebCookies(const QString& host);
// Deletes the profile's cookies of a host (the same ones WebCookies gives).
void DeleteWebCookies(const QString& host);

class WebBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit WebBrowser(QWidget* parent = nullptr);
  ~WebBrowser() override;

  // An address the user could type: "http://..." or a local file path (a file: address).
  void Navigate(const QString& address);
  void Navigate(const QUrl& url);
  void GoBack();
  void GoForward();
  void GoHome();
  void Refresh();
  void Stop();
  bool CanGoBack() const;
  bool CanGoForward() const;

  void SetHomeURL(const QString& address) { home_ = address; }
  QString HomeURL() const { return home_; }
  QString LocationURL() const;
  QString LocationName() const;
  bool Busy() const { return busy_; }

  // Asked before each navigation with its address and whether it is the page itself (not a frame);
  // true cancels the navigation.
  void SetBeforeNavigate(std::function<bool(const QUrl& url, bool mainFrame)> hook) {
    beforeNavigate_ = std::move(hook);
  }

  // The value of the first form element named name, or nothing when the document has no such
  // element (or is not an HTML document). The callback runs later on this thread; it is not
  // called when the browser is destroyed first.
  void FindFormElementValue(const QString& name, std::function<void(std::optional<QString>)> done);

  // The engine's view (a QWebEngineView), for tests; without the engine, the text that says why.
  QWidget* view() const { return view_; }

 signals:
  void NavigateComplete2(const QUrl& url);
  void DocumentComplete(const QUrl& url, bool ok);
  void DownloadComplete();
  void ProgressChange(int progress, int progressMax);
  void TitleChange(const QString& title);

 private:
  class Events;
  std::unique_ptr<Events> events_;
  std::unique_ptr<web::Browser> engine_;  // null when the engine cannot be opened
  QWidget* view_ = nullptr;
  QString home_;
  bool busy_ = false;
  std::function<bool(const QUrl&, bool)> beforeNavigate_;
};

}  // namespace platform
