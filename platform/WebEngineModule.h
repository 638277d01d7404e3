#pragma once
// The seam between a program and the browser engine. The engine (Qt WebEngine, with the GL driver
// it draws through) is large to load and to set up, so no program links it: it lives in the module
// libveldra_web_engine.so in the program folder, which WebBrowser.cpp opens with QLibrary when the
// first browser is made. Both sides are built from this header in one build, so the classes below
// cross the boundary as they are; only their virtual functions are called across it (neither side
// resolves a symbol of the other but the module's one entry point).
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace platform::web {

// What a browser's page reports; the program's WebBrowser turns them into its signals.
class BrowserEvents {
 public:
  virtual ~BrowserEvents() = default;
  // Asked before each navigation; true cancels it.
  virtual bool BeforeNavigate(const QUrl& url, bool mainFrame) = 0;
  virtual void LoadStarted() = 0;
  virtual void LoadProgress(int percent) = 0;
  virtual void UrlChanged(const QUrl& url) = 0;
  virtual void TitleChanged(const QString& title) = 0;
  virtual void LoadFinished(const QUrl& url, bool ok) = 0;
};

// One browser: an engine view with its page in the process's profile.
class Browser {
 public:
  virtual ~Browser() = default;  // the page goes before the view
  virtual QWidget* View() = 0;
  virtual void Navigate(const QUrl& url) = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual QUrl Url() const = 0;
  virtual QString Title() const = 0;
  // Runs a script in the application's own script world; done gets its result on this thread,
  // unless the browser is destroyed first.
  virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;
  // Called once, before the first browser: the profile's name and the folder that keeps its
  // storage and cache (empty: nothing is kept on disk).
  virtual void SetProfile(const QString& name, const QString& folder) = 0;
  // A browser whose view is a child of parent; events must outlive it.
  virtual Browser* NewBrowser(QWidget* parent, BrowserEvents* events) = 0;
  virtual QString VersionText() const = 0;
  // The cookies the profile's store has reported, in the order they arrived.
  virtual QList<QNetworkCookie> Cookies() const = 0;
  // Deletes a cookie from the store and at once from Cookies().
  virtual void DeleteCookie(const QNetworkCookie& cookie) = 0;
};

// The module's file name and its entry point, `Engine* veldra_web_engine()` (extern "C"): one
// engine per process, living as long as the application object.
inline constexpr const char* kModuleFile = "libveldra_web_engine.so";
inline constexpr const char* kEntryPoint = "veldra_web_engine";
using EntryPoint = Engine* (*)();

}  // namespace platform::web
