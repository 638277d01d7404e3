#include "platform/WebBrowser.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>
#include <QVBoxLayout>
#include <unistd.h>

#include "platform/KnownFolders.h"
#include "platform/WebEngineModule.h"

// Qt's context that every context of the process shares with; QGuiApplication makes it at its
// start only under Qt::AA_ShareOpenGLContexts, which would load the GL driver in every program.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace platform {

namespace {

std::string& moduleFolder() {
  static std::string folder;
  return folder;
}

QString& profileName() {
  static QString name = QStringLiteral("VeldraDesk");
  return name;
}

// The folder of the profile's storage and cache, empty when it cannot be made.
QString profileFolder() {
  try {
    std::string base = KnownFolders::LocalAppDataFolder(true) + "/Veldra/WebEngine";
    if (profileName() != QLatin1String("VeldraDesk")) base += "-" + PathFromQString(profileName());
    KnownFolders::MakeFolders(base, 0700);
    return PathToQString(base);
  } catch (...) {
    return {};
  }
}

struct LoadedEngine {
  web::Engine* engine = nullptr;
  QString error;
};

// The engine needs a context to share its textures with the windows' GL before it starts; made
// here, at the first need, it loads the GL driver only in a process that shows a browser.
void MakeShareContext() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
  // The widgets that draw through GL (the engine's view among them) share that context only under
  // the attribute. It is set this late on purpose: Qt's warning that it comes after the
  // application is not shown.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qInstallMessageHandler(previous);
}

// Opens the module once a process (a failure is not tried again).
const LoadedEngine& Engine() {
  static const LoadedEngine loaded = [] {
    LoadedEngine out;
    const std::string folder = moduleFolder().empty() ? KnownFolders::ProgramFolder() : moduleFolder();
    QLibrary module(PathToQString(folder + "/" + web::kModuleFile));
    // The engine looks for the shared context as soon as its library is loaded; loaded before the
    // application is made, it has Qt make one itself.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) MakeShareContext();
    const auto entry = reinterpret_cast<web::EntryPoint>(module.load() ? module.resolve(web::kEntryPoint) : nullptr);
    if (!entry) {
      out.error = module.errorString();
      return out;
    }
    out.engine = entry();
    out.engine->SetProfile(profileName(), profileFolder());
    return out;
  }();
  return loaded;
}

// Only a process whose engine is open has cookies to give.
web::Engine* EngineIfOpen(bool open) {
  static bool opened = false;
  if (open) opened = true;
  return opened ? Engine().engine : nullptr;
}

bool ForHost(const QNetworkCookie& c, const QString& host) {
  QString domain = c.domain();
  if (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
  return !host.isEmpty() && domain.compare(host, Qt::CaseInsensitive) == 0;
}

}  // namespace

void PrepareWebEngine(const std::string& folder) {
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  moduleFolder() = folder;
}

QString WebEngineVersionText() {
  web::Engine* engine = EngineIfOpen(true);
  return engine ? engine->VersionText() : QString();
}

void SetWebProfileName(const QString& name) {
  if (!name.isEmpty()) profileName() = name;
}

QList<QNetworkCookie> WebCookies(const QString& host) {
  QList<QNetworkCookie> out;
  if (web::Engine* engine = EngineIfOpen(false))
    for (const QNetworkCookie& c : engine->Cookies())
      if (ForHost(c, host)) out.append(c);
  return out;
}

void DeleteWebCookies(const QString& host) {
  web::Engine* engine = EngineIfOpen(true);
  if (!engine) return;
  for (const QNetworkCookie& c : WebCookies(host)) engine->DeleteCookie(c);
}

class WebBrowser::Events : public web::BrowserEvents {
 public:
  explicit Events(WebBrowser* owner) : owner_(owner) {}
  bool BeforeNavigate(const QUrl& url, bool mainFrame) override {
    return owner_->beforeNavigate_ && owner_->beforeNavigate_(url, mainFrame);
  }
  void LoadStarted() override {
    owner_->busy_ = true;
    emit owner_->ProgressChange(0, 100);
  }
  void LoadProgress(int p) override {
    if (owner_->busy_ && p < 100) emit owner_->ProgressChange(p, 100);
  }
  void UrlChanged(const QUrl& url) override { emit owner_->NavigateComplete2(url); }
  void TitleChanged(const QString& title) override { emit owner_->TitleChange(title); }
  void LoadFinished(const QUrl& url, bool ok) override {
    owner_->busy_ = false;
    emit owner_->ProgressChange(-1, 100);
    emit owner_->DocumentComplete(url, ok);
    emit owner_->DownloadComplete();
  }

 private:
  WebBrowser* owner_;
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), events_(std::make_unique<Events>(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (web::Engine* engine = EngineIfOpen(true)) {
    engine_.reset(engine->NewBrowser(this, events_.get()));
    view_ = engine_->View();
  } else {
    auto* why = new QLabel(QStringLiteral("The web browser cannot start: %1").arg(Engine().error), this);
    why->setWordWrap(true);
    why->setAlignment(Qt::AlignCenter);
    view_ = why;
  }
  layout->addWidget(view_);
}

// The engine's browser (page, then view) goes before the events it reports to.
WebBrowser::~WebBrowser() { engine_.reset(); }

void WebBrowser::Navigate(const QString& address) {
  const QString a = address.trimmed();
  QUrl url(a);
  if (url.scheme().isEmpty() || (url.scheme().size() == 1 && QFileInfo(a).isAbsolute()))
    url = QUrl::fromLocalFile(QFileInfo(a).absoluteFilePath());
  Navigate(url);
}

void WebBrowser::Navigate(const QUrl& url) {
  if (engine_) engine_->Navigate(url);
}
void WebBrowser::GoBack() {
  if (engine_) engine_->Back();
}
void WebBrowser::GoForward() {
  if (engine_) engine_->Forward();
}
void WebBrowser::GoHome() {
  if (!home_.isEmpty()) Navigate(home_);
}
void WebBrowser::Refresh() {
  if (engine_) engine_->Reload();
}
void WebBrowser::Stop() {
  if (engine_) engine_->Stop();
}
bool WebBrowser::CanGoBack() const { return engine_ && engine_->CanGoBack(); }
bool WebBrowser::CanGoForward() const { return engine_ && engine_->CanGoForward(); }
QString WebBrowser::LocationURL() const { return engine_ ? engine_->Url().toString() : QString(); }
QString WebBrowser::LocationName() const { return engine_ ? engine_->Title() : QString(); }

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
  if (!engine_) return;
  QPointer<WebBrowser> self(this);
  // The application's own script world: the page's scripts cannot replace what this one calls.
  engine_->RunScript(script, [self, done = std::move(done)](const QVariant& result) {
    if (!self || !done) return;
    if (result.isNull() || !result.isValid() || result.typeId() != QMetaType::QString)
      done(std::nullopt);
    else
      done(result.toString());
  });
}

}  // namespace platform

// Its meta-object code is compiled here rather than with every other class of the library, so
// that a program that never browses does not link the network library.
#include "moc_WebBrowser.cpp"
