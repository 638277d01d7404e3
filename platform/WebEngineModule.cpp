// The browser engine module (libveldra_web_engine.so): Qt WebEngine behind the interface of
// WebEngineModule.h. It links Qt alone, so that loading it brings in nothing of the program twice.
#include "platform/WebEngineModule.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace platform::web {
namespace {

// Hands the engine's navigation and pop-up decisions to the events object given at construction,
// which the page does not own and which must outlive it.
class Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile* profile, QObject* parent, BrowserEvents* events)
      : QWebEnginePage(profile, parent), events_(events) {}

 protected:
  // Qt expects true to let a navigation go on, while BeforeNavigate returns true to cancel it,
  // hence the negation: an answer of true gives false here and the load is dropped. Frames inside
  // the page are asked about too, with isMainFrame false.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    return !events_->BeforeNavigate(url, isMainFrame);
  }
  // Pop-up windows are not opened.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  BrowserEvents* events_;
};

class EngineBrowser : public Browser {
 public:
  EngineBrowser(QWebEngineProfile* profile, QWidget* parent, BrowserEvents* events) {
    view_ = new QWebEngineView(parent);
    // The page belongs to the browser's widget, not to the view, and goes first (below).
    view_->setPage(new Page(profile, parent, events));
    QWebEnginePage* page = view_->page();
    // The view is the context object of these connections, so they end with it as well as with the
    // page that sends the signals.
    QObject::connect(page, &QWebEnginePage::loadStarted, view_, [events] { events->LoadStarted(); });
    QObject::connect(page, &QWebEnginePage::loadProgress, view_, [events](int p) { events->LoadProgress(p); });
    QObject::connect(page, &QWebEnginePage::urlChanged, view_, [events](const QUrl& u) { events->UrlChanged(u); });
    QObject::connect(page, &QWebEnginePage::titleChanged, view_, [events](const QString& t) { events->TitleChanged(t); });
    // The signal carries only the result, so the address is read from the view at that moment.
    QObject::connect(page, &QWebEnginePage::loadFinished, view_,
                     [this, events](bool ok) { events->LoadFinished(view_->url(), ok); });
  }
  // The parent widget owns both objects, so the browser has to be deleted while that widget still
  // exists. Deleting the view alone would leave the page alive until the parent goes.
  ~EngineBrowser() override {
    delete view_->page();
    delete view_;
  }

  QWidget* View() override { return view_; }
  void Navigate(const QUrl& url) override { view_->setUrl(url); }
  void Back() override { view_->back(); }
  void Forward() override { view_->forward(); }
  void Reload() override { view_->reload(); }
  void Stop() override { view_->stop(); }
  bool CanGoBack() const override { return view_->history()->canGoBack(); }
  bool CanGoForward() const override { return view_->history()->canGoForward(); }
  QUrl Url() const override { return view_->url(); }
  QString Title() const override { return view_->title(); }
  // The application world shares the page's DOM but not its script variables, so neither side's
  // globals disturb the other's. The function done is called without a test and must not be empty.
  void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
    // The callback is dropped with the page, so it never runs after the browser is gone.
    view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                 [done = std::move(done)](const QVariant& result) { done(result); });
  }

 private:
  QWebEngineView* view_;
};

class QtEngine : public Engine {
 public:
  void SetProfile(const QString& name, const QString& folder) override {
    // The first call decides: a later one changes nothing, even with another name or folder.
    if (profile_) return;
    // The engine's views draw through Qt Quick on GL, as the engine asks of programs that link it
    // (there, before their application); here, before its first view.
    const auto api = QQuickWindow::graphicsApi();
    // Vulkan is left alone when already chosen; any other graphics API is replaced by OpenGL.
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan)
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    profile_ = new QWebEngineProfile(name, QCoreApplication::instance());
    QWebEngineCookieStore* store = profile_->cookieStore();
    // Removing the old entry first keeps one per cookie and moves a changed one to the end: after
    // a, b and a again, the list is b, a.
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, profile_, [this](const QNetworkCookie& c) {
      forget(c);
      cookies_.append(c);
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, profile_,
                     [this](const QNetworkCookie& c) { forget(c); });
    // Comes after both connections, so that the cookies it reports reach the list.
    store->loadAllCookies();
    if (!folder.isEmpty()) {
      profile_->setPersistentStoragePath(folder + QStringLiteral("/storage"));
      profile_->setCachePath(folder + QStringLiteral("/cache"));
    } else {
      // A profile with a name is disk-based in Qt, so without a folder cookies and HTTP cache are
      // set to memory explicitly.
      profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
      profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
  }

  Browser* NewBrowser(QWidget* parent, BrowserEvents* events) override {
    // This fallback also fixes the profile for the process, so a SetProfile call after it has no
    // effect.
    if (!profile_) SetProfile(QStringLiteral("VeldraDesk"), QString());
    return new EngineBrowser(profile_, parent, events);
  }

  QString VersionText() const override {
    return QStringLiteral("Qt WebEngine %1 (Chromium %2)")
        .arg(QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
  }

  // Returned by value, so a caller can loop over the result and call DeleteCookie on the way.
  QList<QNetworkCookie> Cookies() const override { return cookies_; }

  // The store deletes asynchronously, so the entry is dropped here at once; the later
  // cookieRemoved signal then finds nothing left to remove.
  void DeleteCookie(const QNetworkCookie& cookie) override {
    if (profile_) profile_->cookieStore()->deleteCookie(cookie);
    forget(cookie);
  }

 private:
  // The identifier is name, domain and path, not the value, so a cookie with a new value still
  // matches its old entry. The order of the others is kept.
  void forget(const QNetworkCookie& c) {
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const QNetworkCookie& k) { return k.hasSameIdentifier(c); }),
                   cookies_.end());
  }

  // The application object owns the profile and deletes it, while the engine is a static object
  // that can outlive it; the pointer then becomes null instead of dangling.
  QPointer<QWebEngineProfile> profile_;
  QList<QNetworkCookie> cookies_;
};

}  // namespace
}  // namespace platform::web

// C linkage keeps the exported name unmangled, so that it matches kEntryPoint. The engine is built
// on the first call, and callers must not delete it.
extern "C" Q_DECL_EXPORT platform::web::Engine* veldra_web_engine() {
  static platform::web::QtEngine engine;
  return &engine;
}
