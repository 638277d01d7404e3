// The host's main window and its dispatchers: the mailbox poll and host commands, the tool bar
// and menus, tool start with the checked files, the list's events and the shutdown.
#include "host/frmVeldra.h"

#include "exchange/HelpTopics.h"
#include "platform/MsgBox.h"
#include "platform/WebAddress.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

#include "exchange/ToolFrameTools.h"
#include "host/ToolArea.h"
#include "host/VeldraMain.h"
#include "platform/Processes.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "runtime/Clock.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

using VeldraMain::LoadedRecords;
using VeldraMain::ScratchRecords;

namespace {
constexpr int kTwips = 15;
constexpr int kDesignPaneTwips = 1752;
int pixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwips)); }
const int kWarn = rt::vbSystemModal + rt::vbExclamation;
}  // namespace

// ---- Tool bar control ---------------------------------------------------------------------------

ToolbarControl::ToolbarControl(QMainWindow* owner) : QObject(owner), owner_(owner) {
  bar_ = new QToolBar(QStringLiteral("ToolsToolbar"), owner);
  bar_->setObjectName(QStringLiteral("ToolsToolbar"));
  owner->addToolBar(bar_);
  const std::pair<const char*, const char*> menus[] = {
      {"Menu_File", "&File"}, {"Menu_Tools", "&Tools"}, {"Menu_Window", "&Window"}, {"Menu_Help", "&Help"}};
  for (const auto& [key, caption] : menus) {
    QMenu* m = owner->menuBar()->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(key));
    menus_[key] = m;
    tools_[key].Caption = caption;
  }
}

void ToolbarControl::Add(const std::string& list, const std::string& key) {
  lists_[list].push_back(key);
  tools_[key];  // an unknown key becomes a new tool
}

QMenu* ToolbarControl::menu(const std::string& list) const {
  auto it = menus_.find(list);
  return it == menus_.end() ? nullptr : it->second;
}

void ToolbarControl::fill(QWidget* target, const std::string& list) {
  for (const std::string& key : lists_[list]) {
    const Tool& t = tools_[key];
    if (t.Kind == 8) {
      if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
      else bar_->addSeparator();
      continue;
    }
    if (auto it = lists_.find(key); it != lists_.end() && qobject_cast<QMenu*>(target)) {
      QMenu* sub = static_cast<QMenu*>(target)->addMenu(QString::fromStdString(t.Caption));
      sub->setObjectName(QString::fromStdString(key));
      fill(sub, key);
      continue;
    }
    auto* action = new QAction(QString::fromStdString(t.Caption), target);
    action->setObjectName(QString::fromStdString(key));
    if (!t.Tip.empty()) action->setToolTip(QString::fromStdString(t.Tip));
    if (!t.PictureFile.empty()) action->setIcon(QIcon(platform::PathToQString(t.PictureFile)));
    const QString k = QString::fromStdString(key);
    connect(action, &QAction::triggered, this, [this, k] { emit ToolClick(k); });
    target->addAction(action);
  }
}

void ToolbarControl::Render() {
  bar_->clear();
  fill(bar_, "ToolsToolbar");
  for (auto& [key, m] : menus_) {
    m->clear();
    fill(m, key);
  }
}

// ---- Main window --------------------------------------------------------------------------------

namespace VeldraMain {
frmVeldra* gfrmVeldra = nullptr;
std::string gHostCommandText;
std::string gSenderToolName;
std::string gSenderInstanceKey;
std::string gSupportPageURL;
std::string gKnowledgeBaseURL;
std::string gStoreURL;

// When no browser can be started the user is told the page's address, so that the menu never
// does nothing.
bool gfnOpenWebPage(const std::string& address) {
  const std::string page = rt::Trim(address);
  if (platform::OpenWebAddress(QString::fromStdString(page))) return true;
  platform::MsgBox(QString::fromStdString("No web browser could be started. The page is at:\r\n" + page),
                   rt::vbExclamation, QStringLiteral("Help On The Web"));
  return false;
}
}  // namespace VeldraMain

frmVeldra::frmVeldra() {
  VeldraMain::gfrmVeldra = this;
  setObjectName(QStringLiteral("frmVeldra"));
  resize(pixels(12195), pixels(8130));
  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);
  picDisplay = new QWidget(central);
  toolArea = new ToolArea(picDisplay, central);
  layout->addWidget(picDisplay);
  layout->addWidget(toolArea, 1);

  picDisplay->setObjectName(QStringLiteral("picDisplay"));
  lstLoadedFilesList = new QListWidget(picDisplay);
  lstLoadedFilesList->setObjectName(QStringLiteral("lstLoadedFilesList"));
  lstLoadedFilesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstLoadedFilesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstLoadedFilesList->setAcceptDrops(true);
  lstLoadedFilesList->viewport()->setAcceptDrops(true);
  lstLoadedFilesList->viewport()->installEventFilter(this);
  lstLoadedFilesList->installEventFilter(this);
  txtLumData = new QPlainTextEdit(picDisplay);
  txtLumData->setObjectName(QStringLiteral("txtLumData"));
  txtLumData->setReadOnly(true);
  txtLumData->setPalette(QPalette(palette().color(QPalette::Button)));
  picDisplay->installEventFilter(this);
  picDisplay->setMouseTracking(true);
  SetPaneWidthTwips(StartPaneWidthTwips());

  sstToolbar = new ToolbarControl(this);
  defineFixedTools();
  connect(sstToolbar, &ToolbarControl::ToolClick, this,
          [this](const QString& key) { sstToolbar_ToolClick(key.toStdString()); });
  connect(lstLoadedFilesList, &QListWidget::itemClicked, this, &frmVeldra::lstLoadedFilesList_ItemClick);
  connect(lstLoadedFilesList, &QListWidget::itemChanged, this, &frmVeldra::lstLoadedFilesList_ItemCheck);

  tmrDataExchange = new QTimer(this);
  tmrDataExchange->setInterval(100);
  connect(tmrDataExchange, &QTimer::timeout, this, &frmVeldra::tmrDataExchange_Timer);
  Form_Load();
  tmrDataExchange->start();
  ToolFrame::gsbWakeOnPost(*tmrDataExchange, ToolFrame::HostMailboxKey);
}

frmVeldra::~frmVeldra() {
  if (VeldraMain::gfrmVeldra == this) VeldraMain::gfrmVeldra = nullptr;
}

void frmVeldra::defineFixedTools() {
  struct Fixed { const char* key; const char* caption; const char* tip; };
  const Fixed fixed[] = {
      {"ID_Exit", "&Exit", ""},
      {"ID_ClosePhotoFile", "&Close Checked Photometric File(s)", ""},
      {"ID_CheckAll", "Check &All", "Check All Loaded Files"},
      {"ID_UncheckAll", "&Uncheck All", "Deselect All Loaded Files"},
      {"ID_Info", "&File Information...", "Display File Information"},
      {"ID_CloseAllTools", "Close &All Tools", "Close All Open Tools"},
      {"ID_SystemSettings", "Global &System Settings...", "Global System Settings..."},
      {"ID_UpdateUserInfo", "&Update User Information...", ""},
      {"ID_Cascade", "&Cascade", "Cascade Tool Dialogs"},
      {"ID_TileHorizontally", "Tile &Horizontally", ""},
      {"ID_Welcome", "We&lcome!", ""},
      {"ID_Readme", "&Readme...", ""},
      {"ID_Contents", "&Contents And Index...", ""},
      {"ID_Overview", "&Overview...", ""},
      {"Menu_OnTheWeb", "Help On The &Web...", ""},
      {"ID_About", "&About...", ""},
      {"ID_WebMRWHomePage", "Support &Page...", ""},
      {"ID_WebFAQS", "&Knowledgebase...", ""},
      {"ID_WebSubmitSupportReport", "&Submit Support Report...", ""},
      {"ID_E-Store", "E-Store...", ""},
  };
  for (const Fixed& f : fixed) {
    auto& t = sstToolbar->ToolByKey(f.key);
    t.Caption = f.caption;
    t.Tip = f.tip;
  }
  sstToolbar->ToolByKey("Sep").Kind = 8;
  for (const char* k : {"ID_Cascade", "ID_TileHorizontally"}) sstToolbar->Add("Menu_Window", k);
  for (const char* k : {"ID_Welcome", "Sep", "ID_Readme", "ID_Contents", "ID_Overview", "Sep", "Menu_OnTheWeb",
                        "Sep", "ID_About"})
    sstToolbar->Add("Menu_Help", k);
  for (const char* k : {"ID_WebMRWHomePage", "ID_WebFAQS", "ID_WebSubmitSupportReport", "Sep", "ID_E-Store"})
    sstToolbar->Add("Menu_OnTheWeb", k);
  sstToolbar->Render();
}

long long frmVeldra::HostHandle() { return toolArea->Handle(); }

int frmVeldra::PaneWidthTwips() const { return picDisplay->width() * kTwips; }
int frmVeldra::PaneWidthPixels() const { return pixels(PaneWidthTwips()); }

int frmVeldra::StartPaneWidthTwips() const {
  const QStyle* style = lstLoadedFilesList->style();
  QStyleOptionViewItem item;
  item.initFrom(lstLoadedFilesList);
  item.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                  QStyleOptionViewItem::HasDisplay;
  const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lstLoadedFilesList);
  item.decorationSize = QSize(icon, icon);
  item.text = QString(26, QLatin1Char('n'));
  item.font = lstLoadedFilesList->font();
  item.fontMetrics = lstLoadedFilesList->fontMetrics();
  const int row = style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), lstLoadedFilesList).width();
  const int list = row + 2 * lstLoadedFilesList->frameWidth() +
                   style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstLoadedFilesList);
  return std::max(kDesignPaneTwips, (list + pixels(120)) * kTwips);
}

void frmVeldra::SetPaneWidthTwips(int twips) {
  picDisplay->setFixedWidth(pixels(twips));
  lstLoadedFilesList->setFixedWidth(std::max(1, pixels(twips - 120)));
  txtLumData->setFixedWidth(std::max(1, pixels(twips - 120)));
  picDisplay_Resize();
}

void frmVeldra::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

void frmVeldra::picDisplay_Resize() {
  const double h = std::nearbyint(picDisplay->height() * kTwips - 48.0);
  if (h <= 0) return;
  const double listH = std::floor(h * 0.599 + 0.5);
  lstLoadedFilesList->setGeometry(0, 0, lstLoadedFilesList->width(), pixels(listH));
  const int top = pixels(listH + 12);
  if (h - listH > 0) txtLumData->setGeometry(pixels(24), top, txtLumData->width(), pixels(h - listH));
}

void frmVeldra::Form_Load() { VeldraMain::gsbLoadWindowPlacement(); }

bool frmVeldra::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picDisplay && event->type() == QEvent::Resize) {
    picDisplay_Resize();
    toolArea->Relayout();
  }
  if (watched == picDisplay && event->type() == QEvent::MouseMove) {
    auto* e = static_cast<QMouseEvent*>(event);
    picDisplay_MouseMove(e->buttons(), static_cast<int>(e->position().x()) * kTwips);
  }
  if (watched == picDisplay && event->type() == QEvent::MouseButtonRelease) picDisplay_MouseUp();
  if (watched == lstLoadedFilesList->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) checkedInClick_ = false;
    if (event->type() == QEvent::MouseButtonRelease) {
      // After the list's own handling of the release (its click and check events), as the
      // mouse-up of the list follows them.
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      QMetaObject::invokeMethod(this, [this, button] { lstLoadedFilesList_MouseUp(button); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* e = static_cast<QDropEvent*>(event);
      if (e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      std::vector<std::string> paths;
      for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(platform::PathFromQString(u.toLocalFile()));
      e->acceptProposedAction();
      if (!paths.empty()) lstLoadedFilesList_OLEDragDrop(paths);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Host commands ------------------------------------------------------------------------------

void frmVeldra::tmrDataExchange_Timer() {
  // One command at a time: the waits inside a command let events flow, and a nested tick would
  // overwrite the sender and the received records of the command in progress. While a tool start
  // writes its batches, commands wait in the mailbox: a command that reads or writes the exchange
  // section would take a batch as sent data, or overwrite a batch not yet read.
  if (HandlingCommand || WritingBatches) return;
  HandlingCommand = true;
  try {
    // The command and the records that came with it, in one step: a sender that posts next
    // cannot replace them in between.
    const std::string text = ToolFrame::gfnTakeCommandWithTexts(ToolFrame::HostMailboxKey, "", sentTexts_);
    if (!text.empty()) {
      VeldraMain::gHostCommandText = text;
      haveSentTexts_ = true;
      msbCmd();
    }
  } catch (...) {
    // The command is dropped; what was done before the fault stays done.
  }
  haveSentTexts_ = false;
  HandlingCommand = false;
}

namespace {

void postToSender(const std::string& text) {
  std::string error;
  ToolFrame::gfnPostAndWait(VeldraMain::gSenderToolName, VeldraMain::gSenderInstanceKey, text, error);
}

// The library tool, which the host does not start: another program starts it with the host's six
// fields.
constexpr const char* kLibraryTool = "CatalyxKeeper";

bool samePath(const std::string& a, const std::string& b) { return rt::UCaseName(a) == rt::UCaseName(b); }

// Field 4 onward of line 1: an old path may hold commas.
std::string restAfterThirdComma(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = line.find(',', pos);
    if (pos == std::string::npos) return {};
    ++pos;
  }
  return rt::Trim(line.substr(pos));
}

}  // namespace

int frmVeldra::readSentRecords(std::string& message) {
  if (haveSentTexts_) return ToolFrame::gfnReadRecordsFromTexts(sentTexts_, message);
  return ToolFrame::gfnReadRecords(message);
}

namespace {

// The sender fields (tool name and instance key, line 1 fields 2 and 3) of a command that answers
// a tool, when the command has at least n fields and both are plain key names: a sender that is no
// running instance of this host's tools gets no answer and changes nothing, so that a command
// cannot make the host write into a key of its choosing (an exchange key, or a setting with a huge
// name).
bool senderNamed(const ToolFrame::ToolCommand& cmd, int n) {
  if (cmd.FieldCount < n) return false;
  const std::string& tool = cmd.Fields(1, 2);
  const std::string& instance = cmd.Fields(1, 3);
  return ToolFrame::IsPlainKeyName(tool) && ToolFrame::IsPlainKeyName(instance) &&
         instance != ToolFrame::ClosedInstanceKey;
}

}  // namespace

void frmVeldra::adoptStartedLibraryTool(const std::string& tool, const std::string& instance) {
  // The library tool, which another program starts with this host's six fields, becomes a running
  // instance once its process is found; that program finds the host by its main window, whose
  // handle it may pass in place of the tool area's.
  if (tool != kLibraryTool || ToolFrame::gfnFindRunningTool(tool, instance) != 0) return;
  if (ToolFrame::gfnAdoptStartedTool(tool, instance, HostHandle()) == 0)
    ToolFrame::gfnAdoptStartedTool(tool, instance, platform::Windows::HandleOf(this));
}

void frmVeldra::msbCmd() {
  const auto cmd = ToolFrame::gfnReadCommand(VeldraMain::gHostCommandText, ToolFrame::UnevenCommand::Raise);
  if (cmd.LineCount < 1 || cmd.FieldCount < 1) return;
  // A command that answers its sender runs only for a running instance of this host's tools,
  // which then is the sender the answer goes to.
  const auto fromSender = [this, &cmd](int fields, std::function<void()> run) {
    return [this, &cmd, fields, run = std::move(run)] {
      if (!senderNamed(cmd, fields)) return;
      const std::string& tool = cmd.Fields(1, 2);
      const std::string& instance = cmd.Fields(1, 3);
      adoptStartedLibraryTool(tool, instance);
      if (ToolFrame::gfnFindRunningTool(tool, instance) == 0) return;
      VeldraMain::gSenderToolName = tool;
      VeldraMain::gSenderInstanceKey = instance;
      run();
    };
  };
  // "*" marks the sent records unsaved; "CLOSE" closes the sender afterwards.
  const auto newData = [this](bool close, bool unsaved) {
    return [this, close, unsaved] { takeNewData(close, unsaved); };
  };
  const auto updatedData = [this](bool close, bool unsaved) {
    return [this, close, unsaved] { takeUpdatedData(close, unsaved); };
  };
  ToolFrame::gfnRunCommand(
      VeldraMain::gHostCommandText,
      {{"SENDNEWDATA", fromSender(3, newData(false, false))},
       {"SENDNEWDATA*", fromSender(3, newData(false, true))},
       {"SENDNEWDATACLOSE", fromSender(3, newData(true, false))},
       {"SENDNEWDATACLOSE*", fromSender(3, newData(true, true))},
       {"SENDUPDATEDDATA", fromSender(3, updatedData(false, false))},
       {"SENDUPDATEDDATA*", fromSender(3, updatedData(false, true))},
       {"SENDUPDATEDDATACLOSE", fromSender(3, updatedData(true, false))},
       {"SENDUPDATEDDATACLOSE*", fromSender(3, updatedData(true, true))},
       {"SENDSAVEDDATA", fromSender(3, [this] { takeSavedData(false); })},
       {"SENDSAVEDDATACLOSE", fromSender(3, [this] { takeSavedData(true); })},
       {"SENDRENAMEDDATA", fromSender(4, [this] { takeRenamedData(false); })},
       {"SENDRENAMEDDATACLOSE", fromSender(4, [this] { takeRenamedData(true); })},
       {"REFRESHDATA",
        [] {
          VeldraMain::gsbCollectCheckedRecords();
          // Written (all slots emptied first, so none checked leaves the section empty) only while
          // no tool's send waits in the mailbox: the section then holds that tool's records, which
          // the next tick takes with its command.
          ToolFrame::gfnHostWriteRecords(1, ScratchRecords.Count(), 1, false);
        }},
       {"RETURNCLOSE", fromSender(3, [] { postToSender("Close"); })},
       {"CLOSEREMOVE", fromSender(3,
                                  [] {
                                    const int i = ToolFrame::gfnFindRunningTool(VeldraMain::gSenderToolName,
                                                                                VeldraMain::gSenderInstanceKey);
                                    if (i > 0) ToolFrame::RunningTools.InstanceKey(i) = ToolFrame::ClosedInstanceKey;
                                  })},
       {"REFRESHLOADEDCOUNT",
        fromSender(3, [] { postToSender("LoadedCount," + std::to_string(LoadedRecords.Count())); })}});
}

void frmVeldra::takeNewData(bool close, bool unsaved) {
  std::string message;
  const bool read = readSentRecords(message) == 0;
  for (auto& r : ScratchRecords) r.Saved = unsaved ? 0 : -1;
  bool european = false;
  int replaced = 0;
  if (read) {
    for (const auto& r : ScratchRecords) european = european || IsEuropeanDataPath(r.Filename);
    if (VeldraMain::gfnAddScratchRecords(replaced) == 0) return;
    VeldraMain::gsbRefreshFileList();
  }
  if (close) postToSender("Close");
  if (european) {
    VeldraMain::gHintNumber = 1;
    if (rt::UCase(platform::GetSetting(VeldraMain::SettingsApplication, "Hints", "1", "True")) == "TRUE")
      VeldraMain::gsbShowHint(VeldraMain::gfnEuropeanHintText());
  }
  if (replaced) ToolFrame::gsbBroadcastDataChanged(VeldraMain::gSenderInstanceKey);
}

void frmVeldra::takeUpdatedData(bool close, bool unsaved) {
  std::string message;
  if (readSentRecords(message) == 0) {
    for (auto& r : ScratchRecords) r.Saved = unsaved ? 0 : -1;
    const PhotometricRecord first = ScratchRecords(1);
    bool matched = false;
    for (int i = 1; i <= LoadedRecords.Count(); ++i) {
      if (samePath(LoadedRecords(i).Filename, first.Filename)) {
        PhotometricRecords one(1);
        one(1) = first;
        ToolFrame::gsbCopyRecord(one, 1, LoadedRecords, i, 0);
        matched = true;
      }
    }
    if (!matched) {
      // Data for a file that is no longer loaded is kept as an unsaved file of its own.
      ScratchRecords.ReDim(1);
      ScratchRecords(1) = first;
      ScratchRecords(1).Saved = 0;
      ScratchRecords(1).Checked = 0;
      int replaced = 0;
      if (VeldraMain::gfnAddScratchRecords(replaced) == 0) {
        VeldraMain::gsbRefreshFileList();
        return;  // not taken: the sender stays open and keeps its data
      }
    }
    VeldraMain::gsbRefreshFileList();
    ToolFrame::gsbBroadcastDataChanged(VeldraMain::gSenderInstanceKey);
  }
  if (close) postToSender("Close");
}

void frmVeldra::takeSavedData(bool close) {
  std::string message;
  if (readSentRecords(message) == 0) {
    for (int i = 1; i <= LoadedRecords.Count(); ++i)
      if (samePath(LoadedRecords(i).Filename, ScratchRecords(1).Filename)) {
        LoadedRecords(i).Saved = -1;
        break;
      }
    VeldraMain::gsbRefreshFileList();
  }
  if (close) postToSender("Close");
}

void frmVeldra::takeRenamedData(bool close) {
  std::string message;
  const std::string oldPath = restAfterThirdComma(VeldraMain::gHostCommandText);
  if (readSentRecords(message) == 0) {
    for (int i = 1; i <= LoadedRecords.Count(); ++i)
      if (samePath(LoadedRecords(i).Filename, oldPath)) {
        LoadedRecords(i).Filename = ScratchRecords(1).Filename;
        LoadedRecords(i).Saved = -1;
        break;
      }
    VeldraMain::gsbRefreshFileList();
  }
  if (close) postToSender("Close");
}

// ---- Tool start ---------------------------------------------------------------------------------

namespace {

// Waits (events flowing) until an instance has taken its placement command, so that the next
// batch does not overwrite the records it has still to read. False when it never does.
bool waitUntilTaken(const std::string& toolName, const std::string& key, int runningIndex) {
  const std::string mailbox = ToolFrame::gfnMailboxKey(toolName, key);
  const double end = rt::MonotonicSeconds() + 10.0;
  while (rt::MonotonicSeconds() < end) {
    if (platform::GetSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, mailbox, "").empty())
      return true;
    const long long pid = ToolFrame::RunningTools.ProcessId(runningIndex);
    if (pid <= 0 || !platform::Processes::IsAlive(static_cast<int>(pid))) return false;
    ToolFrame::gsbWaitSeconds(0.05f);
  }
  return false;
}

}  // namespace

void frmVeldra::gsbToolClick(const std::string& toolName, int registryIndex) {
  VeldraMain::gsbCollectCheckedRecords();
  // The batches work on their own copy: host commands handled during the waits rewrite
  // ScratchRecords.
  const PhotometricRecords checked = ScratchRecords;
  const int n = checked.Count();
  int maxFiles = ToolFrame::RegisteredTools(registryIndex).ToolMaxFiles;
  if (maxFiles <= 0 || maxFiles > n) maxFiles = std::max(n, 1);  // 0 or less: no limit
  const int x = PaneWidthPixels();

  struct Started { int instance; std::string name; int firstSaved; };
  std::vector<Started> started;
  // Ended on every way out, so that a fault here never leaves the host deaf to its mailbox nor the
  // section claimed.
  struct BatchGuard {
    bool& flag;
    void end() {
      flag = false;
      ToolFrame::gsbReleaseSectionClaim();
    }
    ~BatchGuard() { end(); }
  } guard{WritingBatches};
  WritingBatches = true;
  // Each batch is written under the host's claim of the section, which tools' sends wait for
  // until the last instance has read its batch. A tool's send already waiting in the mailbox
  // came with records of its own: the poll takes it first (for at most MailboxFreeSeconds).
  auto writeBatch = [&](int count, int first) {
    const double start = rt::MonotonicSeconds();
    for (;;) {
      ScratchRecords = checked;
      const int written = ToolFrame::gfnHostWriteRecords(1, count, first, true);
      if (written != -1) return written > 0;
      if (rt::MonotonicSeconds() - start > ToolFrame::MailboxFreeSeconds) return false;
      WritingBatches = false;
      ToolFrame::gsbWaitSeconds(0.05f);
      WritingBatches = true;
    }
  };
  for (int s = 1; s <= n; s += maxFiles) {
    const int b = std::min(maxFiles, n - s + 1);
    if (!writeBatch(b, s)) {
      rt::MsgBox("The tool was not started: another tool is still handing over its files. Please try again.",
                 rt::vbExclamation, toolName);
      break;
    }
    int instance = 0;
    std::string key;
    if (ToolFrame::gfnStartTool(toolName, registryIndex, HostHandle(), -1, instance, key) == 0) return;
    started.push_back({instance, toolName, checked(s).Saved != 0 ? -1 : 0});
    ToolFrame::gsbMoveTool(toolName, key, x, 0);
    // The instance has read its batch once it has taken its placement command; until then neither
    // the next batch nor a host command may touch the section.
    if (!waitUntilTaken(toolName, key, instance)) break;
  }
  guard.end();
  for (const Started& st : started) {
    std::string error;
    const std::string key = ToolFrame::RunningTools.InstanceKey(st.instance);
    if (st.firstSaved == 0) ToolFrame::gfnPostAndWait(st.name, key, "Unsaved", error);
    ToolFrame::gfnPostAndWait(st.name, key, "Start", error);
  }
}

// ---- Tool bar and menu commands -----------------------------------------------------------------

void frmVeldra::sstToolbar_ToolClick(const std::string& key) {
  if (Busy) return;
  using namespace VeldraMain;
  if (key == "ID_Cascade") {
    ToolFrame::gsbCascadeTools(PaneWidthPixels(), 0);
  } else if (key == "ID_TileHorizontally") {
    ToolFrame::gsbTileTools(width() * kTwips - PaneWidthTwips(), PaneWidthPixels(), 0);
  } else if (key == "ID_Info") {
    gsbShowFileInfo();
  } else if (key == "ID_ClosePhotoFile") {
    gsbCloseCheckedFiles();
  } else if (key == "ID_CloseAllTools") {
    if (ToolFrame::ClosingTools == 0 &&
        rt::MsgBox("Do you really want to close all open tools?", kWarn + rt::vbYesNo, "Close Tools") == rt::vbYes)
      ToolFrame::gfnCloseAllTools();
  } else if (key == "ID_CheckAll") {
    gsbCheckAll();
  } else if (key == "ID_UncheckAll") {
    gsbUncheckAll();
  } else if (key == "ID_Exit") {
    close();
  } else if (key == "ID_SystemSettings") {
    gsbShowGlobalSettings();
  } else if (key == "ID_UpdateUserInfo") {
    gsbShowUserInfo();
  } else if (key == "ID_About") {
    gsbShowAbout();
  } else if (key == "ID_Contents") {
    ToolFrame::gsbShowHelp(HelpTopics::Contents);
  } else if (key == "ID_Overview") {
    ToolFrame::gsbShowHelp(HelpTopics::Overview);
  } else if (key == "ID_Readme") {
    ToolFrame::gsbShowHelp(HelpTopics::Readme);
  } else if (key == "ID_WebMRWHomePage") {
    gfnOpenWebPage(gSupportPageURL);
  } else if (key == "ID_WebFAQS") {
    gfnOpenWebPage(gKnowledgeBaseURL);
  } else if (key == "ID_E-Store") {
    gfnOpenWebPage(gStoreURL);
  } else if (key == "ID_WebSubmitSupportReport") {
    gsbSubmitSupportReport();
  } else if (key == "ID_Welcome") {
    gsbShowWelcome();
  } else if (key == kLibraryTool) {
    // The host does not start the library tool: its entry opens the web library.
    gsbOpenCatalyxInTheCloud(0);
  } else {
    int i = 0;
    for (int k = 1; k <= ToolFrame::RegisteredTools.Count(); ++k)
      if (ToolFrame::RegisteredTools(k).ToolActName == key) {
        i = k;
        break;
      }
    if (i == 0) return;
    if (ToolFrame::RegisteredTools(i).ToolType != 0) {
      int checkedCount = 0;
      for (int k = 0; k < lstLoadedFilesList->count(); ++k)
        if (lstLoadedFilesList->item(k)->checkState() == Qt::Checked) ++checkedCount;
      if (checkedCount == 0) {
        rt::MsgBox("This Tool requires photometric data. 'Select Loaded Data' and try again. If there is no data "
                   "loaded, please load data using one of the Load Data tools.",
                   kWarn, "Select A Tool");
        return;
      }
      Busy = true;
      gsbToolClick(key, i);
      Busy = false;
      if (checkedCount >= 2) ToolFrame::gsbCascadeTools(PaneWidthPixels(), 0);
    } else {
      gsbStartToolWithoutFiles(key, i);
    }
  }
}

void frmVeldra::gsbStartToolWithoutFiles(const std::string& toolName, int registryIndex) {
  Busy = true;
  int instance = 0;
  std::string instanceKey;
  if (ToolFrame::gfnStartTool(toolName, registryIndex, HostHandle(), -1, instance, instanceKey) == -1) {
    ToolFrame::gsbMoveTool(toolName, instanceKey, PaneWidthPixels(), 0);
    std::string error;
    ToolFrame::gfnPostAndWait(toolName, instanceKey, "Start", error);
  }
  Busy = false;
}

bool frmVeldra::gfnStartLibraryTool() {
  for (int k = 1; k <= ToolFrame::RegisteredTools.Count(); ++k)
    if (ToolFrame::RegisteredTools(k).ToolActName == kLibraryTool) {
      gsbStartToolWithoutFiles(kLibraryTool, k);
      return true;
    }
  return false;
}

// ---- List events --------------------------------------------------------------------------------

void frmVeldra::lstLoadedFilesList_ItemClick(QListWidgetItem* item) {
  if (checkedInClick_) return;  // a click on the check box is the check event alone
  PendingItem = lstLoadedFilesList->row(item) + 1;
  VeldraMain::gsbShowFileSummary();
}

void frmVeldra::lstLoadedFilesList_MouseUp(Qt::MouseButton button) {
  if (button != Qt::LeftButton || PendingItem < 1) return;
  QListWidgetItem* item = lstLoadedFilesList->item(PendingItem - 1);
  if (!item) return;  // no such item: nothing
  syncing_ = true;  // a toggle made here is no check event of the user's
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  syncing_ = false;
}

void frmVeldra::picDisplay_MouseMove(Qt::MouseButtons buttons, int xTwips) {
  if (xTwips < PaneWidthTwips() - 120) {
    picDisplay->unsetCursor();
    return;
  }
  // The pane keeps its width while a tool is open.
  if (ToolFrame::gfnAnyToolOpen() != 0) return;
  picDisplay->setCursor(Qt::SizeHorCursor);
  if ((buttons & Qt::LeftButton) && xTwips > kDesignPaneTwips) {
    DragFlag = true;
    SetPaneWidthTwips(xTwips);
  }
}

void frmVeldra::picDisplay_MouseUp() {
  if (!DragFlag) return;
  DragFlag = false;
  VeldraMain::gsbSaveWindowPlacement();
}

void frmVeldra::lstLoadedFilesList_ItemCheck(QListWidgetItem* item) {
  if (syncing_ || VeldraMain::gfrmVeldra != this) return;
  syncing_ = true;
  checkedInClick_ = true;
  PendingItem = -99;
  lstLoadedFilesList->setCurrentItem(item);
  VeldraMain::gsbShowFileSummary();
  syncing_ = false;
}

void frmVeldra::lstLoadedFilesList_OLEDragDrop(const std::vector<std::string>& paths) {
  for (const std::string& dropped : paths) {
    std::string path = dropped;
    const PhotometricFormat format = FormatForPath(path);
    if (!HostReadsFormat(format)) continue;
    if (LoadedRecords.Count() == ToolFrame::MaxExchangeSlots) {
      rt::MsgBox("You have loaded the maximum allowable number of photometric files (25). If you wish to load "
                 "additional photometric files, please delete files from the loaded files list.",
                 kWarn, "Drag-and-Drop");
      return;
    }
    std::string error;
    ReadPhotometricFile(path, error);
    if (!error.empty()) {
      const std::string hint =
          format == PhotometricFormat::IES
              ? ". Try opening this file from within Veldra (File-Open) for detailed information about the problem and possible repair options."
              : "Try opening this file from within Veldra (File-Open) for detailed information about the problem and possible repair options.";
      rt::MsgBox("Problem loading selected photometric file (" + path + "): " + error + hint, rt::vbExclamation,
                 rt::AppTitle());
      continue;
    }
    if (VeldraMain::gfnAddReadFile() == 0) return;
    VeldraMain::gsbRefreshFileList();
  }
}

// ---- Shutdown -----------------------------------------------------------------------------------

bool frmVeldra::Form_QueryUnload() {
  for (const auto& r : LoadedRecords) {
    if (r.Saved == 0) {
      if (rt::MsgBox("You have unsaved files in your loaded files list. Do you still want to exit?",
                     kWarn + rt::vbYesNo, "VeldraZV") != rt::vbYes)
        return false;
      break;
    }
  }
  tmrDataExchange->stop();
  VeldraMain::gsbShowShutDownNotice();
  VeldraMain::gsbSaveWindowPlacement();
  ToolFrame::gfnCloseAllTools();
  platform::SaveSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, "Active", "False");
  ClosingDone = true;
  return true;
}

void frmVeldra::closeEvent(QCloseEvent* event) {
  if (ClosingDone || Form_QueryUnload()) event->accept();
  else event->ignore();
}
