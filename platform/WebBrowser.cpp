#include "platform/WebBrowser.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <unistd.h>

#include "platform/KnownFolders.h"

namespace platform {

void PrepareWebEngine() {
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString WebEngineVersionText() {
  return QStringLiteral("Qt WebEngine %1 (Chromium %2)")
      .arg(QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
}

namespace {

QString& profileName() {
  static QString name = QStringLiteral("VeldraDesk");
  return name;
}

// The cookies of the profile as its store reports them.
QList<QNetworkCookie>& knownCookies() {
  static QList<QNetworkCookie> cookies;
  return cookies;
}

bool ForHost(const QNetworkCookie& c, const QString& host) {
  QString domain = c.domain();
  if (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
  return !host.isEmpty() && domain.compare(host, Qt::CaseInsensitive) == 0;
}

// One profile per process, with its storage in the per-user folders; it lives as long as the
// application object.
QWebEngineProfile* browserProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    profile = new QWebEngineProfile(profileName(), QCoreApplication::instance());
    QWebEngineCookieStore* store = profile->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, profile, [](const QNetworkCookie& c) {
      QList<QNetworkCookie>& all = knownCookies();
      all.erase(std::remove_if(all.begin(), all.end(), [&](const QNetworkCookie& k) { return k.hasSameIdentifier(c); }),
                all.end());
      all.append(c);
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, profile, [](const QNetworkCookie& c) {
      QList<QNetworkCookie>& all = knownCookies();
      all.erase(std::remove_if(all.begin(), all.end(), [&](const QNetworkCookie& k) { return k.hasSameIdentifier(c); }),
                all.end());
    });
    store->loadAllCookies();
    std::string base;
    try {
      base = KnownFolders::LocalAppDataFolder(true) + "/Veldra/WebEngine";
      if (profileName() != QLatin1String("VeldraDesk")) base += "-" + profileName().toStdString();
      KnownFolders::MakeFolders(base, 0700);
    } catch (...) {
      base.clear();
    }
    if (!base.empty()) {
      const QString dir = QString::fromStdString(base);
      profile->setPersistentStoragePath(dir + QStringLiteral("/storage"));
      profile->setCachePath(dir + QStringLiteral("/cache"));
    } else {
      // Without a folder of our own nothing is kept on disk.
      profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
      profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
  }
  return profile;
}

}  // namespace

void SetWebProfileName(const QString& name) {
  if (!name.isEmpty()) profileName() = name;
}

QList<QNetworkCookie> WebCookies(const QString& host) {
  QList<QNetworkCookie> out;
  for (const QNetworkCookie& c : knownCookies())
    if (ForHost(c, host)) out.append(c);
  return out;
}

void DeleteWebCookies(const QString& host) {
  QWebEngineProfile* profile = browserProfile();
  for (const QNetworkCookie& c : WebCookies(host)) profile->cookieStore()->deleteCookie(c);
  // Gone at once for the readers of this process; the store confirms later.
  QList<QNetworkCookie>& all = knownCookies();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const QNetworkCookie& c) { return ForHost(c, host); }), all.end());
}

class WebBrowser::Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile* profile, WebBrowser* owner) : QWebEnginePage(profile, owner), owner_(owner) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (owner_->beforeNavigate_ && owner_->beforeNavigate_(url, isMainFrame)) return false;
    return true;
  }
  // Pop-up windows are not opened.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  WebBrowser* owner_;
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QWebEngineView(this);
  view_->setPage(new Page(browserProfile(), this));
  layout->addWidget(view_);

  QWebEnginePage* page = view_->page();
  connect(page, &QWebEnginePage::loadStarted, this, [this] {
    busy_ = true;
    emit ProgressChange(0, 100);
  });
  connect(page, &QWebEnginePage::loadProgress, this, [this](int p) {
    if (busy_ && p < 100) emit ProgressChange(p, 100);
  });
  connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { emit NavigateComplete2(url); });
  connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& t) { emit TitleChange(t); });
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    busy_ = false;
    emit ProgressChange(-1, 100);
    emit DocumentComplete(view_->url(), ok);
    emit DownloadComplete();
  });
}

WebBrowser::~WebBrowser() {
  // The page goes before the view and the profile.
  if (view_) delete view_->page();
}

void WebBrowser::Navigate(const QString& address) {
  const QString a = address.trimmed();
  QUrl url(a);
  if (url.scheme().isEmpty() || (url.scheme().size() == 1 && QFileInfo(a).isAbsolute()))
    url = QUrl::fromLocalFile(QFileInfo(a).absoluteFilePath());
  Navigate(url);
}

void WebBrowser::Navigate(const QUrl& url) { view_->setUrl(url); }
void WebBrowser::GoBack() { view_->back(); }
void WebBrowser::GoForward() { view_->forward(); }
void WebBrowser::GoHome() {
  if (!home_.isEmpty()) Navigate(home_);
}
void WebBrowser::Refresh() { view_->reload(); }
void WebBrowser::Stop() { view_->stop(); }
bool WebBrowser::CanGoBack() const { return view_->history()->canGoBack(); }
bool WebBrowser::CanGoForward() const { return view_->history()->canGoForward(); }
QString WebBrowser::LocationURL() const { return view_->url().toString(); }
QString WebBrowser::LocationName() const { return view_->title(); }

void WebBrowser::FindFormElementValue(const QString& name, std::function<void(std::optional<QString>)> done) {
  // The name travels as a JSON string literal, so that no name can change the script.
  const QString literal =
      QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)) + QStringLiteral("[0]");
  const QString script = QStringLiteral(
                             "(function(n){var f=document.forms;if(!f)return null;"
                             "for(var i=0;i<f.length;i++){var e=f[i].elements;"
                             "for(var j=0;j<e.length;j++){if(e[j].name===n){var v=e[j].value;"
                             "return (v===undefined||v===null)?'':String(v);}}}return null;})(") +
                         literal + QStringLiteral(")");
  QPointer<WebBrowser> self(this);
  // The application's own script world: the page's scripts cannot replace what this one calls.
  view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                               [self, done = std::move(done)](const QVariant& result) {
                                 if (!self || !done) return;
                                 if (result.isNull() || !result.isValid() || result.typeId() != QMetaType::QString)
                                   done(std::nullopt);
                                 else
                                   done(result.toString());
                               });
}

}  // namespace platform
