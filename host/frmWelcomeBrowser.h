#pragma once
// "Welcome Browser": the embedded browser that opens the suite's local welcome page, with Home,
// Back, Forward and Refresh, a download progress bar and the box that decides whether it opens
// again at the next start. Its placement is kept in section Startup.
#include <QCheckBox>
#include <QDialog>
#include <QProgressBar>
#include <QToolBar>
#include <QUrl>

#include "platform/WebBrowser.h"

class frmWelcomeBrowser : public QDialog {
  Q_OBJECT
 public:
  explicit frmWelcomeBrowser(QWidget* parent = nullptr);
  ~frmWelcomeBrowser() override;

  // The page opened each time the window is shown, and the page of the Home tool.
  void SetURLName(const QString& address) { urlName_ = address; }
  void SetURLHomeName(const QString& address) { urlHomeName_ = address; }
  QString URLName() const { return urlName_; }
  QString URLHomeName() const { return urlHomeName_; }

  QToolBar* sstToolbar;  // band "Main": Tool_Home, Tool_Back, Tool_Forward, Tool_Refresh
  platform::WebBrowser* WebBrowser1;
  QCheckBox* chkWelcomeForm;
  QProgressBar* pgbDownload;

  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void Form_QueryUnload();
  void sstToolbar_ToolClick(const QString& toolId);
  void WebBrowser1_ProgressChange(int progress, int progressMax);
  // Asked before every navigation; true cancels it. Local pages open in place; a page link from a
  // local page to a web address goes to the user's own browser; the tools' navigations (the home
  // page, history) and the web pages reached by them stay in place; nothing but file, http and
  // https opens at all.
  bool WebBrowser1_BeforeNavigate2(const QUrl& url, bool mainFrame);

  // Design size in twips.
  static constexpr int kWidth = 12855;
  static constexpr int kHeight = 8010;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void done(int result) override;  // every close comes through here

 private:
  QWidget* client_;  // the window below the tool bar
  QString urlName_;
  QString urlHomeName_;
  bool toolNavigation_ = false;  // a navigation of the window's own under way
  bool unloaded_ = false;
};
