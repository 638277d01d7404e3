#pragma once
// The library tool's browser window: the installed libraries and their branches, the library tree
// with its check boxes, the chosen node's details and preview, and the send of the checked files
// to the host. Its start-up (Catalyx::Main) and host link are in CatalyxKeeper.cpp.
#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"
#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace Catalyx {

// One installed library that passed the scan.
struct InstalledLibrary {
  std::string CopyName, Folder, MasterName;
};
extern std::vector<InstalledLibrary> InstalledLibraryList;
extern std::string CurrentLibraryPath;
extern bool LibrariesChanged;
// What the host told (field 5 of the command line, then LOADEDCOUNT) and the last send's records.
extern int HostLoadedCount;
extern PhotometricRecords SentRecords;
// The host link: the host's mailbox key and this instance's key (field 3 and 4).
extern std::string HostCommandKey;
extern std::string InstanceKey;
inline constexpr const char* ToolName = "CatalyxKeeper";
// The shown name of a library: the text between the last "\" or "/" and the last ".".
std::string gfnShownLibraryName(const std::string& masterName);

}  // namespace Catalyx

class frmPhotoDBNew : public QDialog {
  Q_OBJECT
 public:
  explicit frmPhotoDBNew(QWidget* parent = nullptr);
  ~frmPhotoDBNew() override;

  // Host link (start-up and the mailbox).
  long long HostWindow = 0;
  bool EmbedFlag = false;
  void Form_Load();
  void msbCmd(const std::string& command);
  void tmrDataExchange_Timer();
  // Installed libraries.
  void msbLoadCatalyx();
  void msbLoadDBs();
  void cbxPhotoDB_Click();
  void msbOpenLoadDB();
  void cmdManage_Click();
  // The manager window, when the program has one: shown modally by "Manage...".
  std::function<void(frmPhotoDBNew&)> ShowManager;
  // Tree.
  void msbLoadParentNodes();
  void msbUpdateTreeView();
  // After a read that stopped as too costly: closes the library and says it is corrupt. False
  // (nothing done) for any other failure.
  bool msbRefuseCostlyLibrary(const std::exception& e);
  void trvPhotoDB_NodeCheck(QTreeWidgetItem* node);
  void cmdExpand_Click();
  void cmdCollapse_Click();
  // Details and preview.
  void msbDisplayNode(const std::string& nodePath);
  // A click on "Candela" or "LCS": the preview is drawn again shortly.
  void optPolarType_Click();
  void tmrDisplayPicture_Timer();
  void msbPlotActLCS();
  // Sending.
  void cmdOk_Click();
  void cmdOkClose_Click();
  void trvPhotoDB_DblClick();
  // Closing.
  void cmdCancel_Click();
  // True once the window has closed (its settings saved and "CloseRemove," posted).
  bool Closed() const { return closed_; }
  // The update notice: on every activation the hidden browser asks the service, whose answer sets
  // a cookie; the one-second tick reads it and shows the notice, whose click opens the manager.
  void msbCheckforUpdatesWWW();
  void tmrCheckForDownloadCookie_Timer();
  void labUpdateAvail_Click();
  // The service's base address; invalid when the setting names none the tool trusts.
  QUrl ServiceAddress;

  // Nodes by index (from 1, creation order) and their full paths.
  int NodeCount() const;
  QTreeWidgetItem* Node(int index) const;
  int IndexOf(QTreeWidgetItem* node) const;
  std::string FullPath(QTreeWidgetItem* node) const;

  std::string LastShownPath;
  std::string ShownFilePath;
  int CurNodeIndex = 0;
  int DesignWidthTwips = 11670, DesignHeightTwips = 9480;

  QComboBox* cbxPhotoDB;
  QPushButton* cmdManage;
  QLabel* labNodes;
  QComboBox* cbxParentNodes;
  QTreeWidget* trvPhotoDB;
  QPushButton* cmdExpand;
  QPushButton* cmdCollapse;
  QLabel* labSymbolKey;
  QLabel* labSelected0;
  QLabel* labSelected1;
  QLineEdit* txtFilename;
  QTabWidget* sstTab1;
  QPlainTextEdit* txtDescription;
  QPlainTextEdit* txtClassification;
  QPlainTextEdit* txtLCSSummary;
  QLabel* labInfoURL;
  platform::ImageControl* LEAD1;
  platform::PictureBox* picPlotCd;
  QRadioButton* optPolarType0;
  QRadioButton* optPolarType1;
  QPushButton* cmdOkClose;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  QPushButton* cmdAbout;
  QWidget* fraUpdatesAvail;
  QLabel* labUpdateAvail;
  QLabel* imgUpdateAvail;
  platform::WebBrowser* WebBrowser1 = nullptr;  // made at the first update check
  QTimer tmrDataExchange, tmrActivate, tmrDisplayPicture, tmrUncheck, tmrCheckForDownloadCookie;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void reject() override;

 private:
  void send(bool close);
  void clearPlot();
  int checkedFiles(QTreeWidgetItem* except) const;
  void descendants(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out) const;
  std::string storedFilename_;  // the shown file node's Filename as the library stores it
  std::string storedPicture_;   // and its Picture
  bool fileFound_ = false;       // that file is inside the library folder
  std::vector<QTreeWidgetItem*> nodes_;  // by index - 1
  std::vector<std::string> nodeTexts_;   // each node's text as the library holds it, by index - 1
  rt::Array1<std::string> branchKeys_;
  bool loadingBranches_ = false;
  bool checking_ = false;
  bool painted_ = false;
  bool closed_ = false;
  bool busy_ = false;
};
