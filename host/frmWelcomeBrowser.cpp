#include "host/frmWelcomeBrowser.h"

#include <QAction>
#include <QResizeEvent>
#include <QShowEvent>
#include <cmath>
#include <optional>

#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "platform/SettingsStore.h"
#include "platform/WebAddress.h"
#include "runtime/Convert.h"

using VeldraMain::TwipsRect;
using platform::PixelsToTwips;
using platform::TwipsToPixels;

namespace {
constexpr const char* kApp = VeldraMain::SettingsApplication;
constexpr const char* kSection = "Startup";

// A stored number, or nothing when the text does not read as one or lies beyond what a window
// coordinate can hold.
std::optional<double> storedNumber(const char* key) {
  const std::string v = platform::GetSetting(kApp, kSection, key, "");
  bool ok = false;
  const double n = QString::fromStdString(v).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(n) || std::fabs(n) > double(QWIDGETSIZE_MAX) * platform::kTwipsPerPixel) return {};
  return n;
}

bool isWeb(const QUrl& url) {
  const QString s = url.scheme().toLower();
  return s == QLatin1String("http") || s == QLatin1String("https");
}
}  // namespace

frmWelcomeBrowser::frmWelcomeBrowser(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWelcomeBrowser"));
  setWindowTitle(QStringLiteral("Welcome Browser"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);

  sstToolbar = new QToolBar(QStringLiteral("Main"), this);
  sstToolbar->setObjectName(QStringLiteral("Main"));
  sstToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  sstToolbar->setMovable(false);
  for (const auto& [caption, id] : {std::pair{"Home", "Tool_Home"}, {"Back", "Tool_Back"},
                                    {"Forward", "Tool_Forward"}, {"Refresh", "Tool_Refresh"}}) {
    QAction* tool = sstToolbar->addAction(QString::fromLatin1(caption));
    tool->setObjectName(QString::fromLatin1(id));
  }
  connect(sstToolbar, &QToolBar::actionTriggered, this,
          [this](QAction* tool) { sstToolbar_ToolClick(tool->objectName()); });

  client_ = new QWidget(this);
  WebBrowser1 = new platform::WebBrowser(client_);
  WebBrowser1->setGeometry(TwipsRect(60, 0, 12735, 7335));
  chkWelcomeForm = new QCheckBox(QStringLiteral("Show this Welcome Browser the next time you start the program"),
                                 client_);
  chkWelcomeForm->setGeometry(TwipsRect(60, 7380, 6600, 255));
  chkWelcomeForm->setChecked(true);
  pgbDownload = new QProgressBar(client_);
  pgbDownload->setGeometry(TwipsRect(11280, 7380, 1515, 255));
  pgbDownload->setTextVisible(false);
  platform::FitChildren(*client_);

  WebBrowser1->SetBeforeNavigate(
      [this](const QUrl& url, bool mainFrame) { return WebBrowser1_BeforeNavigate2(url, mainFrame); });
  connect(WebBrowser1, &platform::WebBrowser::ProgressChange, this, &frmWelcomeBrowser::WebBrowser1_ProgressChange);
  connect(WebBrowser1, &platform::WebBrowser::DocumentComplete, this, [this] { toolNavigation_ = false; });

  resize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
  VeldraMain::CentreOnScreen(this);
  Form_Load();
}

// The browser goes after this window's own values: it calls back into them no more.
frmWelcomeBrowser::~frmWelcomeBrowser() {
  WebBrowser1->SetBeforeNavigate({});
  WebBrowser1->disconnect(this);
}

// The stored state; the stored place and size only for the normal state.
void frmWelcomeBrowser::Form_Load() {
  const std::optional<double> state = storedNumber("BrowserWindowState");
  const int s = state && (*state == 1 || *state == 2) ? int(*state) : 0;
  if (s == 1) setWindowState(Qt::WindowMinimized);
  if (s == 2) setWindowState(Qt::WindowMaximized);
  if (s != 0) return;
  if (auto v = storedNumber("BrowserLeft")) move(TwipsToPixels(*v), y());
  if (auto v = storedNumber("BrowserTop")) move(x(), TwipsToPixels(*v));
  if (auto v = storedNumber("BrowserHeight")) resize(width(), TwipsToPixels(*v));
  if (auto v = storedNumber("BrowserWidth")) resize(TwipsToPixels(*v), height());
}

void frmWelcomeBrowser::Form_Activate() {
  toolNavigation_ = true;
  WebBrowser1->Navigate(urlName_);
}

// The controls follow the window while it is larger than an inch each way.
void frmWelcomeBrowser::Form_Resize() {
  const int w = PixelsToTwips(width()), h = PixelsToTwips(height());
  if (w <= 1440 || h <= 1440) return;
  const int browserWidth = w - 243, browserHeight = h - 1248;
  const QRect b = WebBrowser1->geometry();
  WebBrowser1->setGeometry(b.x(), b.y(), TwipsToPixels(browserWidth), TwipsToPixels(browserHeight));
  const int top = TwipsToPixels(browserHeight + 48);
  chkWelcomeForm->move(chkWelcomeForm->x(), top);
  const int barWidth = PixelsToTwips(pgbDownload->width());
  pgbDownload->move(TwipsToPixels(browserWidth - barWidth + 60), top);
}

void frmWelcomeBrowser::sstToolbar_ToolClick(const QString& toolId) {
  // Back or Forward without a page to go to does nothing.
  if (toolId == QLatin1String("Tool_Home")) {
    toolNavigation_ = true;
    WebBrowser1->Navigate(urlHomeName_);
  } else if (toolId == QLatin1String("Tool_Back")) {
    if (!WebBrowser1->CanGoBack()) return;
    toolNavigation_ = true;
    WebBrowser1->GoBack();
  } else if (toolId == QLatin1String("Tool_Forward")) {
    if (!WebBrowser1->CanGoForward()) return;
    toolNavigation_ = true;
    WebBrowser1->GoForward();
  } else if (toolId == QLatin1String("Tool_Refresh")) {
    toolNavigation_ = true;
    WebBrowser1->Refresh();
  }
}

void frmWelcomeBrowser::WebBrowser1_ProgressChange(int progress, int progressMax) {
  if (progress > 0 && progress <= progressMax) {
    pgbDownload->setMaximum(progressMax);
    pgbDownload->setValue(progress);
    pgbDownload->setVisible(true);
  } else {
    pgbDownload->setVisible(false);
  }
}

bool frmWelcomeBrowser::WebBrowser1_BeforeNavigate2(const QUrl& url, bool mainFrame) {
  const bool onWeb = isWeb(QUrl(WebBrowser1->LocationURL()));
  if (url.isLocalFile()) return onWeb && !toolNavigation_;  // a web page's links never open a local file
  if (!isWeb(url)) return true;
  if (!mainFrame || onWeb || toolNavigation_) return false;
  // A link from a local page out to the web.
  platform::OpenWebAddress(url.toString());
  return true;
}

void frmWelcomeBrowser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  unloaded_ = false;
  Form_Activate();
}

void frmWelcomeBrowser::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int bar = sstToolbar->sizeHint().height();
  sstToolbar->setGeometry(0, 0, width(), bar);
  client_->setGeometry(0, bar, width(), std::max(0, height() - bar));
  Form_Resize();
}

// On every close: the box's choice, the window state, and the place and size of a normal window.
void frmWelcomeBrowser::Form_QueryUnload() {
  const bool show = chkWelcomeForm->isChecked();
  platform::SaveSetting(kApp, kSection, "WelcomeForm", show ? "True" : "False");
  VeldraMain::gShowWelcome = show;
  const Qt::WindowStates ws = windowState();
  const int state = (ws & Qt::WindowMinimized) ? 1 : (ws & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? 2 : 0;
  platform::SaveSetting(kApp, kSection, "BrowserWindowState", std::to_string(state));
  if (state != 0) return;
  platform::SaveSetting(kApp, kSection, "BrowserLeft", rt::CStr(float(PixelsToTwips(x()))));
  platform::SaveSetting(kApp, kSection, "BrowserTop", rt::CStr(float(PixelsToTwips(y()))));
  platform::SaveSetting(kApp, kSection, "BrowserHeight", rt::CStr(float(PixelsToTwips(height()))));
  platform::SaveSetting(kApp, kSection, "BrowserWidth", rt::CStr(float(PixelsToTwips(width()))));
}

void frmWelcomeBrowser::done(int result) {
  if (!unloaded_) {
    unloaded_ = true;
    Form_QueryUnload();
  }
  QDialog::done(result);
}
