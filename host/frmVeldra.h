#pragma once
// The host's main window: the docked pane with the loaded-files list and the summary, the timer
// that polls the host's mailbox, the tool bar and menus, and the command dispatchers.
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "readers/PhotometricRecord.h"

class QMenu;
class ToolArea;

// The tool bar and menu control: named entry lists ("ToolsToolbar", "Menu_File", "Menu_Tools",
// "Menu_Window", "Menu_Help", "Menu_OnTheWeb") of tool keys, a collection of tools by key, and the
// Qt tool bar and menus built from them. A click on any entry reaches the handler with its key.
class ToolbarControl : public QObject {
  Q_OBJECT
 public:
  struct Tool {
    std::string Caption;
    std::string Tip;
    std::string PictureFile;
    int Kind = 0;  // 0 button, 8 separator
  };
  ToolbarControl(QMainWindow* owner);
  std::vector<std::string>& Entries(const std::string& list) { return lists_[list]; }
  Tool& ToolByKey(const std::string& key) { return tools_[key]; }
  bool HasTool(const std::string& key) const { return tools_.count(key) != 0; }
  void Add(const std::string& list, const std::string& key);
  // Makes the Qt tool bar and menus show the entry lists.
  void Render();
  QToolBar* toolBar() const { return bar_; }
  QMenu* menu(const std::string& list) const;
 signals:
  void ToolClick(const QString& key);

 private:
  void fill(QWidget* target, const std::string& list);
  std::map<std::string, std::vector<std::string>> lists_;
  std::map<std::string, Tool> tools_;
  QMainWindow* owner_;
  QToolBar* bar_;
  std::map<std::string, QMenu*> menus_;
};

class frmVeldra : public QMainWindow {
  Q_OBJECT
 public:
  frmVeldra();
  ~frmVeldra() override;

  QTimer* tmrDataExchange;
  // The client area the tools place their windows in (the tool bar stays above it).
  ToolArea* toolArea;
  QWidget* picDisplay;
  QListWidget* lstLoadedFilesList;
  QPlainTextEdit* txtLumData;
  ToolbarControl* sstToolbar;

  // The host's mailbox poll (every 100 ms) and the handling of one command.
  void tmrDataExchange_Timer();
  void msbCmd();
  // Starts a registered tool on the checked files.
  void gsbToolClick(const std::string& toolName, int registryIndex);
  // The tool-bar and menu dispatcher.
  void sstToolbar_ToolClick(const std::string& key);
  // Starts RegisteredTools(registryIndex), a tool that needs no files, in the tool area and
  // posts "Start" to it.
  void gsbStartToolWithoutFiles(const std::string& toolName, int registryIndex);
  // Starts the library tool that way beside this host; false when no library tool is registered.
  bool gfnStartLibraryTool();
  // Files dropped on the list, in their order.
  void lstLoadedFilesList_OLEDragDrop(const std::vector<std::string>& paths);
  void lstLoadedFilesList_ItemClick(QListWidgetItem* item);
  void lstLoadedFilesList_ItemCheck(QListWidgetItem* item);
  void picDisplay_Resize();
  // The pane's right edge: x in twips from the pane's left; a drag with the left button widens it.
  void picDisplay_MouseMove(Qt::MouseButtons buttons, int xTwips);
  void picDisplay_MouseUp();
  // A left-button release on the list toggles the check mark of the item last clicked.
  void lstLoadedFilesList_MouseUp(Qt::MouseButton button);
  void Form_Load();
  // True when the window may close (asks about unsaved files, saves, ends the tools).
  bool Form_QueryUnload();

  // Pane width in twips, and the same in pixels.
  int PaneWidthTwips() const;
  int PaneWidthPixels() const;
  void SetPaneWidthTwips(int twips);
  // The pane's starting width: the design's, or, when that is more, what the list needs to show a
  // file name of 26 characters whole beside its check box and icon in this desktop's font.
  int StartPaneWidthTwips() const;
  long long HostHandle();

  int PendingItem = 0;
  bool DragFlag = false;
  bool Busy = false;
  bool HandlingCommand = false;
  // True while a tool start writes its batches into the exchange section: host commands wait in
  // the mailbox, and the host claims the section against tools' sends, until every started
  // instance has read its batch.
  bool WritingBatches = false;
  bool ClosingDone = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void defineFixedTools();
  // The records sent with the command being handled: those the mailbox poll took with it, or the
  // section as it is now when the command did not come through the poll.
  int readSentRecords(std::string& message);
  // The host's commands that take a tool's sent records: new files, updated, saved or renamed ones.
  void takeNewData(bool close, bool unsaved);
  void takeUpdatedData(bool close, bool unsaved);
  void takeSavedData(bool close);
  void takeRenamedData(bool close);
  // Makes the library tool a running instance once its process is found with this host's fields.
  void adoptStartedLibraryTool(const std::string& tool, const std::string& instance);
  ToolFrame::ExchangeTexts sentTexts_;
  bool haveSentTexts_ = false;
  bool syncing_ = false;
  bool checkedInClick_ = false;  // the press being released toggled a check box itself
};

namespace VeldraMain {

// The one main window; null before Main creates it.
extern frmVeldra* gfrmVeldra;

// The host's command state (kept until the next command).
extern std::string gHostCommandText;
extern std::string gSenderToolName;
extern std::string gSenderInstanceKey;

// Web pages of the maker (settings of the installation; only http and https addresses open).
extern std::string gSupportPageURL;
extern std::string gKnowledgeBaseURL;
extern std::string gStoreURL;
// Opens an http or https address with the desktop's URL opener; false for anything else.
bool gfnOpenWebPage(const std::string& address);

// Loaded files.
int gfnAddScratchRecords(int& replaced);
// Merges the file a reader has left in ScratchRecords(1) (a drop, the command line, the web
// library's import) as a saved file, checked; the merge's result. leftOut names the files that a
// refusal at the 25-file limit leaves out (this one and those after it); the message lists them.
int gfnAddReadFile(const std::vector<std::string>& leftOut = {});
void gsbRefreshFileList();
void gsbSyncCheckedState();
void gsbCollectCheckedRecords();
void gsbShowFileSummary();
std::string gfnFileSummaryText(const PhotometricRecord& r);
void gsbCloseCheckedFiles();
void gsbShowFileInfo();
void gsbCheckAll();
void gsbUncheckAll();
// The text of the European-data hint.
std::string gfnEuropeanHintText();

// Tool registry and tool bar.
std::string gfnRegReadString(const std::string& keyPath, const std::string& valueName, const std::string& defaultValue);
void gsbLoadToolRegistry();
void gsbBuildToolbar();

// Window placement.
void gsbLoadWindowPlacement();
void gsbSaveWindowPlacement();
// The host's number among the user's running hosts: 1 for the host of "Data Exchange", n + 1 for
// the host of "Data Exchange_<n>".
int gfnHostNumber(const std::string& exchangeSection);
// A further host's window: in the normal state, at the saved normal size (else the design size),
// down and right of the first host's window by hostNumber - 1 steps, within the work area.
void gsbPlaceBesideFirstHost(QWidget& window, int hostNumber);

// Command line.
std::string gfnReplaceChar(const std::string& text, const std::string& find, const std::string& replacement);
// Splits the host's command line into its items (quotes removed, commas inside paths kept).
std::vector<std::string> gfnCommandLineItems(const std::string& commandLine);
// The items of the program's arguments: an argument that names an existing file is one path,
// whatever it holds (commas, quotes); any other is split as a one-string command line.
std::vector<std::string> gfnCommandLineArgItems(int argc, char** argv);
void gsbLoadCommandLine(const std::string& commandLine);
// Loads the items' files and starts the tools their switches name.
void gsbLoadCommandLineItems(const std::vector<std::string>& items);

// The dialogs and windows of the host (host/VeldraMainDialogs.cpp).
void gsbShowFileInformationWindow();  // frmFileInfo, modal
void gsbShowAbout();                  // frmAbout, modal
void gsbShowShutDownNotice();         // frmShutDown, shown and unloaded
void gsbShowHint(const std::string& text);  // frmHint with txtHint, modeless
void gsbSubmitSupportReport();
void gsbOpenCatalyxInTheCloud(int resetFlag);

}  // namespace VeldraMain
