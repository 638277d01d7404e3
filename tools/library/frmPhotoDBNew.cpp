#include "tools/library/frmPhotoDBNew.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "runtime/SplitText.h"
#include "platform/ContainedPath.h"
#include "platform/FormSize.h"
#include "platform/ImageControl.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "platform/WebAddress.h"
#include "platform/WebBrowser.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "reportkit/frmRoadAbout.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/CatalyxDownload.h"
#include "tools/library/CatalyxPreview.h"
#include "tools/library/PhotoDB.h"

namespace Catalyx {

std::vector<InstalledLibrary> InstalledLibraryList;
std::string CurrentLibraryPath;
bool LibrariesChanged = false;
int HostLoadedCount = 0;
PhotometricRecords SentRecords;
std::string HostCommandKey;
std::string InstanceKey;

std::string gfnShownLibraryName(const std::string& masterName) {
  std::string name = masterName, folder, extension;
  gsbSplitPath(name, folder, extension);
  return name;
}

}  // namespace Catalyx

using VeldraMain::ScratchRecords;

namespace {

constexpr int kIndexRole = Qt::UserRole;
constexpr int kCheckedRole = Qt::UserRole + 1;  // the check state the handlers last saw

// A tree node made as a copy of another, whose fields it shares until one of them is set, and
// whose index (kIndexRole) is its own.
class IndexedNode : public QTreeWidgetItem {
 public:
  IndexedNode(const QTreeWidgetItem& from, int index) : QTreeWidgetItem(from), index_(index) {}
  QVariant data(int column, int role) const override {
    return column == 0 && role == kIndexRole ? QVariant(index_) : QTreeWidgetItem::data(column, role);
  }

 private:
  int index_;
};

// A text of columns parted by tabs, shown with its columns lined up in the box's font: each run
// of tabs steps to the next column, and a column stands clear of the widest text before it (the
// texts' tab counts line up only in the font they were counted for).
void showColumns(QPlainTextEdit& box, const QString& text) {
  static const QRegularExpression tabs(QStringLiteral("\t+"));
  QString shown = text;
  shown.replace(tabs, QStringLiteral("\t"));
  const QFontMetricsF metrics(box.font());
  std::vector<qreal> widths;
  for (const QString& line : shown.split('\n')) {
    const QStringList fields = line.split('\t');
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
      if (widths.size() <= std::size_t(k)) widths.resize(std::size_t(k) + 1, 0);
      widths[std::size_t(k)] = std::max(widths[std::size_t(k)], metrics.horizontalAdvance(fields[k]));
    }
  }
  QList<qreal> stops;
  qreal x = 0;
  for (qreal w : widths) stops.append(x += w + 2 * metrics.averageCharWidth());
  box.setPlainText(shown);
  QTextOption option = box.document()->defaultTextOption();
  option.setTabArray(stops);
  box.document()->setDefaultTextOption(option);
}

std::string Get(const std::string& section, const std::string& key, const std::string& def = {}) {
  return platform::GetSetting(Catalyx::LibraryAppName, section, key, def);
}
void Save(const std::string& section, const std::string& key, const std::string& value) {
  platform::SaveSetting(Catalyx::LibraryAppName, section, key, value);
}
int Number(const std::string& text) {
  try {
    return rt::CLng(rt::Val(text));
  } catch (const rt::RuntimeError&) {
    return 0;
  }
}
QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }

int Message(const std::string& text, const std::string& title, int style = rt::vbOKOnly) {
  QApplication::restoreOverrideCursor();
  const int answer = rt::MsgBox(text, style + rt::vbExclamation, title);
  return answer;
}

struct BusyPointer {
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// The first line of a text file of the library folder, read within its first 64 KiB.
std::string FirstLine(const std::string& folder, const std::string& stored) {
  const auto file = platform::ReadInside(folder, stored, 65536, Catalyx::gfnOwnFilesOnly(folder));
  if (!file) return {};
  std::string line = file->Bytes;
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return line;
}

std::string FolderOf(const std::string& stored) {
  const std::size_t slash = stored.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : stored.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

frmPhotoDBNew::frmPhotoDBNew(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPhotoDBNew");
  setWindowTitle("Photometric Catalyx");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  cbxPhotoDB = static_cast<QComboBox*>(named(new QComboBox(this), "cbxPhotoDB"));
  cmdManage = static_cast<QPushButton*>(named(new QPushButton("Manage...", this), "cmdManage"));
  labNodes = static_cast<QLabel*>(named(new QLabel("Branch", this), "labNodes"));
  cbxParentNodes = static_cast<QComboBox*>(named(new QComboBox(this), "cbxParentNodes"));
  trvPhotoDB = static_cast<QTreeWidget*>(named(new QTreeWidget(this), "trvPhotoDB"));
  trvPhotoDB->setHeaderHidden(true);
  cmdExpand = static_cast<QPushButton*>(named(new QPushButton("Expand Nodes", this), "cmdExpand"));
  cmdCollapse = static_cast<QPushButton*>(named(new QPushButton("Collapse Nodes", this), "cmdCollapse"));
  labSymbolKey = static_cast<QLabel*>(named(new QLabel(this), "labSymbolKey"));
  labSelected1 = static_cast<QLabel*>(named(new QLabel("RED", this), "labSelected1"));
  labSelected1->setStyleSheet("color: rgb(255, 0, 0)");
  labSelected0 = static_cast<QLabel*>(named(new QLabel("Files in RED have already been selected and loaded", this),
                                            "labSelected0"));
  txtFilename = static_cast<QLineEdit*>(named(new QLineEdit(this), "txtFilename"));
  txtFilename->setReadOnly(true);
  sstTab1 = static_cast<QTabWidget*>(named(new QTabWidget(this), "sstTab1"));
  auto box = [this](const char* name) {
    auto* t = new QPlainTextEdit(this);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setTabStopDistance(8 * t->fontMetrics().horizontalAdvance(' '));
    return t;
  };
  txtDescription = box("txtDescription");
  txtClassification = box("txtClassification");
  txtLCSSummary = box("txtLCSSummary");
  sstTab1->addTab(txtDescription, "Description");
  sstTab1->addTab(txtClassification, "Classification");
  sstTab1->addTab(txtLCSSummary, "LCS");
  labInfoURL = static_cast<QLabel*>(named(new QLabel("<a href=\"#\">More Information...</a>", this), "labInfoURL"));
  labInfoURL->setTextFormat(Qt::RichText);
  labInfoURL->hide();
  LEAD1 = new platform::ImageControl(this);
  LEAD1->setObjectName("LEAD1");
  LEAD1->setFixedSize(200, 200);
  picPlotCd = new platform::PictureBox(this);
  picPlotCd->setObjectName("picPlotCd");
  picPlotCd->setFixedSize(200, 200);
  optPolarType0 = static_cast<QRadioButton*>(named(new QRadioButton("Candela", this), "optPolarType0"));
  optPolarType1 = static_cast<QRadioButton*>(named(new QRadioButton("LCS", this), "optPolarType1"));
  optPolarType0->setChecked(true);
  cmdOkClose = static_cast<QPushButton*>(named(new QPushButton("Ok And Close", this), "cmdOkClose"));
  cmdOk = static_cast<QPushButton*>(named(new QPushButton("Ok", this), "cmdOk"));
  cmdCancel = static_cast<QPushButton*>(named(new QPushButton("Cancel", this), "cmdCancel"));
  cmdHelp = static_cast<QPushButton*>(named(new QPushButton("Help", this), "cmdHelp"));
  cmdAbout = static_cast<QPushButton*>(named(new QPushButton("About...", this), "cmdAbout"));
  fraUpdatesAvail = named(new QWidget(this), "fraUpdatesAvail");
  imgUpdateAvail = static_cast<QLabel*>(named(new QLabel(fraUpdatesAvail), "imgUpdateAvail"));
  // The notice's picture is the style's, looked up in the icon theme: it is set when the notice
  // first shows (most starts never show it); its room is held from the start.
  imgUpdateAvail->setMinimumSize(16, 16);
  labUpdateAvail = static_cast<QLabel*>(named(
      new QLabel("<a href=\"#\" style=\"color: blue; font-weight: bold\">Catalyx updates are available for you! Click "
                 "here to check and download updates</a>",
                 fraUpdatesAvail),
      "labUpdateAvail0"));
  labUpdateAvail->setTextFormat(Qt::RichText);
  labUpdateAvail->setWordWrap(true);
  {
    auto* h = new QHBoxLayout(fraUpdatesAvail);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(imgUpdateAvail);
    h->addWidget(labUpdateAvail, 1);
  }
  fraUpdatesAvail->hide();
  cmdOkClose->setDefault(true);
  for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp, cmdAbout, cmdManage, cmdExpand, cmdCollapse}) b->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  top->addWidget(cbxPhotoDB, 1);
  top->addWidget(cmdManage);
  left->addLayout(top);
  left->addWidget(fraUpdatesAvail);
  auto* branch = new QHBoxLayout;
  branch->addWidget(labNodes);
  branch->addWidget(cbxParentNodes, 1);
  left->addLayout(branch);
  left->addWidget(trvPhotoDB, 1);
  auto* expand = new QHBoxLayout;
  expand->addWidget(cmdExpand);
  expand->addWidget(cmdCollapse);
  left->addLayout(expand);
  left->addWidget(labSymbolKey);
  auto* legend = new QHBoxLayout;
  legend->addWidget(labSelected1);
  legend->addWidget(labSelected0, 1);
  left->addLayout(legend);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("File Description", this));
  right->addWidget(txtFilename);
  right->addWidget(sstTab1, 1);
  right->addWidget(labInfoURL);
  auto* preview = new QGridLayout;
  preview->addWidget(LEAD1, 0, 0);
  preview->addWidget(picPlotCd, 0, 1);
  auto* options = new QHBoxLayout;
  options->addWidget(optPolarType0);
  options->addWidget(optPolarType1);
  preview->addLayout(options, 1, 1);
  right->addLayout(preview);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdOkClose, cmdOk, cmdCancel, cmdHelp, cmdAbout}) buttons->addWidget(b);
  right->addLayout(buttons);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(right, 1);
  platform::StartAtDesignSize(*this, DesignWidthTwips, DesignHeightTwips, true);

  tmrDataExchange.setInterval(100);
  tmrActivate.setInterval(100);
  tmrActivate.setSingleShot(true);
  tmrDisplayPicture.setInterval(125);
  tmrDisplayPicture.setSingleShot(true);
  tmrUncheck.setInterval(100);
  tmrUncheck.setSingleShot(true);
  tmrCheckForDownloadCookie.setInterval(1000);
  ServiceAddress = CatalyxDownload::CheckedServiceAddress(CatalyxDownload::ServiceAddress());
  connect(&tmrCheckForDownloadCookie, &QTimer::timeout, this, [this] { tmrCheckForDownloadCookie_Timer(); });
  connect(labUpdateAvail, &QLabel::linkActivated, this, [this] { labUpdateAvail_Click(); });
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
  connect(&tmrActivate, &QTimer::timeout, this, [this] { trvPhotoDB->setFocus(); });
  connect(&tmrDisplayPicture, &QTimer::timeout, this, [this] {
    // A fault while a file is read or drawn leaves the plot as it was, never ends the tool.
    try {
      tmrDisplayPicture_Timer();
    } catch (const std::exception&) {
    }
  });
  connect(&tmrUncheck, &QTimer::timeout, this, [this] {
    if (QTreeWidgetItem* n = Node(CurNodeIndex)) {
      checking_ = true;
      n->setCheckState(0, Qt::Unchecked);
      n->setData(0, kCheckedRole, false);
      checking_ = false;
    }
  });
  connect(cbxPhotoDB, qOverload<int>(&QComboBox::activated), this, [this] { cbxPhotoDB_Click(); });
  connect(cbxParentNodes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!loadingBranches_) msbUpdateTreeView();
  });
  connect(cmdManage, &QPushButton::clicked, this, [this] { cmdManage_Click(); });
  connect(cmdExpand, &QPushButton::clicked, this, [this] { cmdExpand_Click(); });
  connect(cmdCollapse, &QPushButton::clicked, this, [this] { cmdCollapse_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdOkClose, &QPushButton::clicked, this, [this] { cmdOkClose_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ToolFrame::gsbShowHelp(HelpTopics::LibraryBrowser); });
  connect(cmdAbout, &QPushButton::clicked, this, [this] {
    ToolVersionInfo version;
    version.ProductName = "Catalyx";
    version.Major = 1;
    version.Minor = 7;
    version.FileDescription = "Photometric library tool";
    frmRoadAbout about(version, this);
    platform::ExecOrScripted(about, "frmAboutCatalyx", [&about] { about.reject(); });
  });
  for (QRadioButton* o : {optPolarType0, optPolarType1})
    connect(o, &QRadioButton::clicked, this, [this] { optPolarType_Click(); });
  connect(labInfoURL, &QLabel::linkActivated, this, [this] {
    if (ScratchRecords.UBound() >= 1) platform::OpenWebAddress(Q(ScratchRecords(1).InfoURL));
  });
  connect(trvPhotoDB, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (checking_) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked == item->data(0, kCheckedRole).toBool()) return;
    item->setData(0, kCheckedRole, checked);
    trvPhotoDB_NodeCheck(item);
  });
  connect(trvPhotoDB, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    CurNodeIndex = IndexOf(item);
    msbDisplayNode(FullPath(item));
  });
  for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
    connect(trvPhotoDB, signal, this, [this](QTreeWidgetItem* item) {
      if (checking_) return;
      trvPhotoDB->setCurrentItem(item);
      msbDisplayNode(FullPath(item));
    });
  connect(trvPhotoDB, &QTreeWidget::itemDoubleClicked, this, [this] { trvPhotoDB_DblClick(); });
}

frmPhotoDBNew::~frmPhotoDBNew() = default;

// ---- Host link ---------------------------------------------------------------------------------

void frmPhotoDBNew::Form_Load() {
  labSelected0->hide();
  labSelected1->hide();
  sstTab1->setCurrentIndex(std::clamp(Number(Get("Startup", "CatalyxPhotoTab", "0")), 0, 2));
  // The stored choice is selected as the user's click selects it, and so redraws the preview.
  if (Number(Get("Startup", "CatalyxGraphType", "0")) == 0)
    optPolarType0->setChecked(true);
  else
    optPolarType1->setChecked(true);
  optPolarType_Click();
  if (EmbedFlag && HostWindow != 0) platform::Windows::Embed(this, HostWindow);
  platform::Windows::Publish(this);
  ToolFrame::gsbStartPolling(tmrDataExchange, Catalyx::ToolName, Catalyx::InstanceKey);
  platform::WatchScriptedActions(this, QStringLiteral("frmPhotoDBNew"));
}

void frmPhotoDBNew::tmrDataExchange_Timer() {
  // Commands wait in the mailbox while a message box or a modal window of the tool is open.
  if (closed_ || busy_ || QApplication::activeModalWidget() != nullptr || Catalyx::InstanceKey.empty()) return;
  const std::string command = ToolFrame::gfnPollCommand(Catalyx::ToolName, Catalyx::InstanceKey);
  if (!command.empty()) msbCmd(command);
}

void frmPhotoDBNew::msbCmd(const std::string& command) {
  const auto cmd = ToolFrame::gfnReadCommand(command, ToolFrame::UnevenCommand::NoCommand);
  if (cmd.LineCount < 1) return;
  const std::string& word = cmd.Word;
  if (word == "DATACHANGED") {
    std::string message;
    PhotometricRecords fresh;
    try {
      if (ToolFrame::gfnReadRecordsInto(fresh, message) != 0) return;
    } catch (...) {
      return;
    }
    for (int s = 1; s <= Catalyx::SentRecords.Count(); ++s)
      for (int j = 1; j <= fresh.Count(); ++j)
        if (fresh(j).Filename == Catalyx::SentRecords(s).Filename)
          ToolFrame::gsbCopyRecord(fresh, j, Catalyx::SentRecords, s, 0);
  } else if (word == "START") {
    if (!isVisible()) show();
  } else if (word == "MOVEWIN") {
    ToolFrame::gfnMoveOwnWindow(this, command, platform::TwipsToPixels(DesignWidthTwips),
                                platform::TwipsToPixels(DesignHeightTwips), width(), height());
  } else if (word == "CLOSE") {
    close();
  } else if (word == "LOADEDCOUNT") {
    if (cmd.FieldCount < 2) return;
    Catalyx::HostLoadedCount = std::clamp(Number(cmd.Fields(1, 2)), -32768, 32767);
  }
}

void frmPhotoDBNew::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!painted_) {
    painted_ = true;
    tmrActivate.start();
  }
}

void frmPhotoDBNew::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ToolFrame::gsbShowHelp(HelpTopics::LibraryBrowser);
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmPhotoDBNew::reject() { close(); }

void frmPhotoDBNew::cmdCancel_Click() { close(); }

void frmPhotoDBNew::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  closed_ = true;
  tmrDataExchange.stop();
  tmrCheckForDownloadCookie.stop();
  tmrDisplayPicture.stop();
  std::string expanded, selected;
  for (int i = 1; i <= NodeCount(); ++i) {
    QTreeWidgetItem* n = Node(i);
    if (n->childCount() > 0 && n->isExpanded()) expanded += " " + std::to_string(i);
  }
  if (QTreeWidgetItem* current = trvPhotoDB->currentItem()) selected = std::to_string(IndexOf(current));
  try {
    platform::SettingsStore::Instance().Transaction([&] {
      Save("Catalyx", "CatalyxCurNodeStatus", expanded);
      Save("Catalyx", "CatalyxCurNode", selected);
      Save("Startup", "CatalyxLeft", std::to_string(platform::PixelsToTwips(x())));
      Save("Startup", "CatalyxTop", std::to_string(platform::PixelsToTwips(y())));
      Save("Startup", "CatalyxPhotoTab", std::to_string(sstTab1->currentIndex()));
      Save("Startup", "CatalyxGraphType", optPolarType0->isChecked() ? "0" : "1");
    });
  } catch (...) {
  }
  if (!Catalyx::HostCommandKey.empty()) {
    std::string error;
    ToolFrame::gfnPostAndWait(Catalyx::HostCommandKey, "",
                              std::string("CloseRemove,") + Catalyx::ToolName + "," + Catalyx::InstanceKey, error);
  }
  PhotoDB::gsbCloseLibrary();
  event->accept();
  QCoreApplication::quit();
}

// ---- Update notice -------------------------------------------------------------------------------

bool frmPhotoDBNew::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !closed_) msbCheckforUpdatesWWW();
  return QDialog::event(event);
}

void frmPhotoDBNew::msbCheckforUpdatesWWW() {
  const long long id = CatalyxDownload::LeadingNumber(Get("Settings", "CatalyxSubscriberID"));
  if (id <= 0 || !ServiceAddress.isValid()) return;
  if (WebBrowser1 == nullptr) {
    WebBrowser1 = new platform::WebBrowser(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->hide();
  }
  QUrl address = ServiceAddress.resolved(QUrl(QStringLiteral("checkUpdates.php")));
  address.setQuery(QStringLiteral("sID=") + QString::number(id));
  WebBrowser1->Navigate(address);
  tmrCheckForDownloadCookie.start();
}

// The service's answer is the name of its host's first cookie: "<UPDATES>YES", URL-encoded, when
// updates are waiting (exact case).
void frmPhotoDBNew::tmrCheckForDownloadCookie_Timer() {
  const QList<QNetworkCookie> cookies = platform::WebCookies(ServiceAddress.host());
  if (cookies.isEmpty()) return;
  tmrCheckForDownloadCookie.stop();
  std::string item = S(QString::fromLatin1(cookies.first().name()));
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
  if (Catalyx::gfnURLDecode(item).find("<UPDATES>YES") == std::string::npos) return;
  if (imgUpdateAvail->pixmap().isNull())
    imgUpdateAvail->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  fraUpdatesAvail->show();
}

void frmPhotoDBNew::labUpdateAvail_Click() { cmdManage_Click(); }

// ---- Installed libraries -------------------------------------------------------------------------

void frmPhotoDBNew::msbLoadCatalyx() {
  {
    BusyPointer busy;
    show();
    msbLoadDBs();
    labSymbolKey->setText(" * - Indicates Symbol Included");
  }
  if (Catalyx::InstalledLibraryList.empty()) {
    show();
    if (Message("You currently have no Photometric Databases added. Would you like to add Photometric "
                "Databases at this time?",
                "Photometric Catalyx", rt::vbYesNo) == rt::vbYes)
      cmdManage_Click();
    else
      cmdCancel_Click();
  } else if (!LastShownPath.empty()) {
    msbDisplayNode(LastShownPath);
  }
}

void frmPhotoDBNew::msbLoadDBs() {
  struct Entry {
    Catalyx::InstalledLibrary library;
    int slot;
  };
  std::vector<Entry> list;
  std::vector<std::pair<std::string, std::string>> writes;  // saved in one transaction at the end
  auto say = [this](const std::string& text) {
    show();
    Message(text, "Load Catalyx Files");
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  // Each copy is opened to be checked, and the library held open could not be: it would read as
  // corrupt and lose its slot. It is opened again once the list is made.
  PhotoDB::gsbCloseLibrary();
  // The section is read once: three keys of each of the 251 slots would be 753 reads. Its keys
  // compare as the store's do, without letter case.
  std::map<std::string, std::string, ToolFrame::NoCaseLess> stored;
  for (auto& [key, value] : platform::GetAllSettings(Catalyx::LibraryAppName, "Catalyx"))
    stored.emplace(std::move(key), std::move(value));
  auto storedValue = [&stored](const std::string& key) {
    const auto at = stored.find(key);
    return at == stored.end() ? std::string() : at->second;
  };
  for (int n = 0; n <= 250; ++n) {
    const std::string slot = std::to_string(n);
    const std::string nameKey = "CatalyxName" + slot;
    const std::string name = storedValue(nameKey);
    const std::string location = storedValue("CatalyxLocation" + slot);
    const std::string master = storedValue("CatalyxMaster" + slot);
    const std::string shown = Catalyx::gfnShownLibraryName(master);
    const std::string copy = location + name, masterPath = location + master;
    // A slot's name is emptied; a name key already there and empty is left as it is.
    auto drop = [&] {
      if (!name.empty() || !stored.count(nameKey)) writes.emplace_back(nameKey, "");
    };
    if (name.empty() || ToolFrame::gfnFileExists(copy) == 0) {
      drop();
      continue;
    }
    if (n == 0) {
      list.push_back({{name, location, name}, n});
      continue;
    }
    // In the shared folder a library that another user owns may stand in place of this user's:
    // it is not read.
    if (const std::string other = Catalyx::gfnOtherUsersLibrary(location, {name, master}); !other.empty()) {
      say("Your copy of Photometric Database " + shown + " in the shared folder " + location +
          " belongs to another user (" + other + "), consequently, it can not be validated or loaded.");
      drop();
      continue;
    }
    if (master.empty() || ToolFrame::gfnFileExists(masterPath) == 0) {
      say("The master Photometric Database " + shown +
          " no longer exists, consequently, your copy can not be validated or loaded.");
      drop();
      continue;
    }
    std::string md, mt, mc, mp, cd, ct, cc, cp;
    if (PhotoDB::gfnReadGeneral(masterPath, md, mt, mc, mp) != -1) {
      say("The master Photometric Database " + shown + " is corrupt, consequently, your copy can not be validated or loaded.");
      drop();
      continue;
    }
    if (PhotoDB::gfnReadGeneral(copy, cd, ct, cc, cp) != -1) {
      say("Your copy of Photometric Database " + shown +
          " is corrupt and can not be loaded. Suggest re-adding this Photometric Database using the Manage button.");
      drop();
      continue;
    }
    if (md != cd || mt != ct) {
      say("The master copy of Photometric Database " + shown + " has been changed. Your copy will be updated.");
      // The master, with its rights, replaces the copy whole: a failed copy leaves the old copy
      // whole rather than no copy at all.
      struct CopyFailed {};
      rt::WriteWhole how;
      how.over = rt::WriteOver::Name;
      try {
        rt::WriteFileAtomic(
            copy,
            [&](int, const std::string& temporary) {
              std::error_code ec;
              std::filesystem::copy_file(masterPath, temporary, std::filesystem::copy_options::overwrite_existing, ec);
              if (ec) throw CopyFailed{};
            },
            how);
      } catch (const CopyFailed&) {
      } catch (const rt::RuntimeError&) {
      }
    }
    list.push_back({{name, location, master}, n});
  }
  try {
    platform::SettingsStore::Instance().Transaction([&] {
      for (const auto& [key, value] : writes) Save("Catalyx", key, value);
    });
  } catch (...) {
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    return rt::UCase(a.library.CopyName) < rt::UCase(b.library.CopyName);
  });
  Catalyx::InstalledLibraryList.clear();
  for (const Entry& e : list) Catalyx::InstalledLibraryList.push_back(e.library);

  Catalyx::CurrentLibraryPath.clear();
  cbxPhotoDB->clear();
  loadingBranches_ = true;
  cbxParentNodes->clear();
  loadingBranches_ = false;
  trvPhotoDB->clear();
  nodes_.clear();
  nodeTexts_.clear();
  if (Catalyx::InstalledLibraryList.empty()) return;
  for (const auto& e : Catalyx::InstalledLibraryList)
    cbxPhotoDB->addItem(platform::PathToQString(Catalyx::gfnShownLibraryName(e.MasterName)));
  const std::string savedName = Catalyx::gfnShownLibraryName(Get("Catalyx", "CatalyxCurName"));
  const std::string savedLocation = Get("Catalyx", "CatalyxCurLocation");
  int chosen = 0;
  for (std::size_t i = 0; i < Catalyx::InstalledLibraryList.size(); ++i) {
    const auto& e = Catalyx::InstalledLibraryList[i];
    if (Catalyx::gfnShownLibraryName(e.MasterName) == savedName && e.Folder == savedLocation) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  cbxPhotoDB->setCurrentIndex(chosen);
  cbxPhotoDB_Click();
}

void frmPhotoDBNew::cbxPhotoDB_Click() {
  const int i = cbxPhotoDB->currentIndex();
  if (i < 0 || i >= static_cast<int>(Catalyx::InstalledLibraryList.size())) return;
  const auto entry = Catalyx::InstalledLibraryList[static_cast<std::size_t>(i)];
  Catalyx::CurrentLibraryFolder = entry.Folder;
  Catalyx::CurrentLibraryPath = entry.Folder + entry.CopyName;
  PhotoDB::gsbCloseLibrary();
  msbOpenLoadDB();
  Save("Catalyx", "CatalyxCurName", entry.MasterName);
  Save("Catalyx", "CatalyxCurLocation", entry.Folder);
}

void frmPhotoDBNew::msbOpenLoadDB() {
  const std::string branch = Get("Catalyx", "CatalyxCurParent");
  LastShownPath.clear();
  loadingBranches_ = true;
  cbxParentNodes->clear();
  loadingBranches_ = false;
  trvPhotoDB->clear();
  nodes_.clear();
  nodeTexts_.clear();
  if (ToolFrame::gfnFileExists(Catalyx::CurrentLibraryPath) == 0) return;
  // Another user's library that took this one's place since the scan is not opened either.
  const std::string copyName = std::filesystem::path(Catalyx::CurrentLibraryPath).filename().string();
  if (!Catalyx::gfnOtherUsersLibrary(Catalyx::CurrentLibraryFolder, {copyName}).empty()) return;
  try {
    PhotoDB::gsbOpenLibrary(Catalyx::CurrentLibraryPath);
  } catch (const std::exception&) {
    // A library that does not open leaves the pickers and the tree empty, as a missing one does.
    return;
  }
  msbLoadParentNodes();
  const int at = cbxParentNodes->findData(QByteArray::fromStdString(branch));
  if (at < 0) {
    msbUpdateTreeView();
    return;
  }
  loadingBranches_ = true;
  cbxParentNodes->setCurrentIndex(at);
  loadingBranches_ = false;
  msbUpdateTreeView();
  std::string status = Get("Catalyx", "CatalyxCurNodeStatus");
  if (status.empty()) return;
  rt::Array1<std::string> parts;
  rt::gfnSplitText(status, parts, ' ');
  checking_ = true;
  for (int k = 1; k <= parts.Count(); ++k) {
    if (rt::Trim(parts(k)).empty()) continue;
    const int index = Number(parts(k));
    if (QTreeWidgetItem* n = Node(index)) n->setExpanded(true);
  }
  checking_ = false;
  const int c = Number(Get("Catalyx", "CatalyxCurNode", "0"));
  if (QTreeWidgetItem* n = Node(c)) {
    trvPhotoDB->setCurrentItem(n);
    msbDisplayNode(FullPath(n));
  }
}

void frmPhotoDBNew::cmdManage_Click() {
  tmrCheckForDownloadCookie.stop();
  fraUpdatesAvail->hide();
  Catalyx::LibrariesChanged = false;
  if (ShowManager) ShowManager(*this);
  if (!Catalyx::LibrariesChanged) return;
  {
    BusyPointer busy;
    msbLoadDBs();
  }
  if (Catalyx::InstalledLibraryList.empty()) {
    if (Message("You currently have no Photometric Databases added. Would like to add Photometric Databases at "
                "this time?",
                "Photometric Catalyx", rt::vbYesNo) == rt::vbYes)
      cmdManage_Click();
    else
      cmdCancel_Click();
  }
}

// ---- Tree ---------------------------------------------------------------------------------------

int frmPhotoDBNew::NodeCount() const { return static_cast<int>(nodes_.size()); }

QTreeWidgetItem* frmPhotoDBNew::Node(int index) const {
  return index >= 1 && index <= NodeCount() ? nodes_[static_cast<std::size_t>(index - 1)] : nullptr;
}

int frmPhotoDBNew::IndexOf(QTreeWidgetItem* node) const { return node ? node->data(0, kIndexRole).toInt() : 0; }

std::string frmPhotoDBNew::FullPath(QTreeWidgetItem* node) const {
  std::string path;
  for (QTreeWidgetItem* n = node; n != nullptr; n = n->parent())
    path = nodeTexts_[static_cast<std::size_t>(IndexOf(n) - 1)] + (path.empty() ? "" : "\\" + path);
  return path;
}

void frmPhotoDBNew::msbLoadParentNodes() {
  loadingBranches_ = true;
  cbxParentNodes->clear();
  try {
    PhotoDB::gsbReadBranchKeys(branchKeys_);
  } catch (const std::exception& e) {
    branchKeys_.ReDim(0);
    msbRefuseCostlyLibrary(e);
  }
  if (branchKeys_.Count() >= 1) {
    labNodes->show();
    cbxParentNodes->show();
    // Each entry shows its key as written and keeps the key's own bytes, which the tree's rows
    // are read by.
    std::vector<std::pair<QString, std::string>> keys;
    for (int i = 1; i <= branchKeys_.Count(); ++i) keys.emplace_back(platform::NamesToQString(branchKeys_(i)), branchKeys_(i));
    auto sorted = keys;
    // In alphabetical order, letter case aside; keys alike but for case keep the library's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [shown, key] : sorted) cbxParentNodes->addItem(shown, QByteArray::fromStdString(key));
    cbxParentNodes->setCurrentIndex(cbxParentNodes->findData(QByteArray::fromStdString(keys.front().second)));
    if (branchKeys_.Count() == 1) {
      labNodes->hide();
      cbxParentNodes->hide();
    }
  }
  loadingBranches_ = false;
}

bool frmPhotoDBNew::msbRefuseCostlyLibrary(const std::exception& e) {
  if (rt::errorNumberOf(e) != PhotoDB::kErrTooMuchWork) return false;
  PhotoDB::gsbCloseLibrary();
  const int library = cbxPhotoDB->currentIndex();
  const std::string name = library >= 0 && library < static_cast<int>(Catalyx::InstalledLibraryList.size())
                               ? Catalyx::gfnShownLibraryName(Catalyx::InstalledLibraryList[std::size_t(library)].MasterName)
                               : std::string();
  Message("Your copy of Photometric Database " + name +
              " is corrupt and can not be loaded. Suggest re-adding this Photometric Database using the Manage button.",
          "Load Catalyx Files");
  return true;
}

void frmPhotoDBNew::msbUpdateTreeView() {
  BusyPointer busy;
  const std::string key = cbxParentNodes->currentData().toByteArray().toStdString();
  PhotoDB::NodeArrays rows;
  try {
    PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(key), rows);
  } catch (const std::exception& e) {
    // The rows read before the failure are shown.
    msbRefuseCostlyLibrary(e);
  }
  checking_ = true;
  trvPhotoDB->setUpdatesEnabled(false);
  trvPhotoDB->clear();
  nodes_.clear();
  nodeTexts_.clear();
  labSelected0->hide();
  labSelected1->hide();
  const auto tree = Catalyx::gfnTreeRows(rows, key);
  nodes_.reserve(tree.size());
  // The nodes are made apart from the tree, each a copy of one unchecked node, and joined to it a
  // level at a time: a node made inside the tree tells its views of every field set.
  QTreeWidgetItem unchecked;
  unchecked.setFlags(unchecked.flags() | Qt::ItemIsUserCheckable);
  unchecked.setCheckState(0, Qt::Unchecked);
  unchecked.setData(0, kCheckedRole, false);
  std::vector<QString> texts;
  texts.reserve(tree.size());
  // below[0]: the top-level nodes; below[k + 1]: the children of node k; each in row order.
  std::vector<std::vector<int>> below(tree.size() + 1);
  for (const auto& t : tree) {
    below[static_cast<std::size_t>(t.Parent + 1)].push_back(static_cast<int>(nodes_.size()));
    nodeTexts_.push_back(rows.Text(t.Row));
    texts.push_back(platform::NamesToQString(nodeTexts_.back()));
    auto* item = new IndexedNode(unchecked, static_cast<int>(nodes_.size()) + 1);
    item->setText(0, texts.back());
    nodes_.push_back(item);
  }
  // Each level is joined in the order the tree's own sort gives (a stable sort by the texts'
  // localeAwareCompare, as QTreeWidgetItem::operator< compares them), so the tree is never sorted.
  auto sorted = [&](std::vector<int>& level) {
    std::stable_sort(level.begin(), level.end(),
                     [&](int a, int b) { return QString::localeAwareCompare(texts[a], texts[b]) < 0; });
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(level.size()));
    for (const int k : level) items.push_back(nodes_[static_cast<std::size_t>(k)]);
    return items;
  };
  for (std::size_t k = 0; k < nodes_.size(); ++k)
    if (!below[k + 1].empty()) nodes_[k]->addChildren(sorted(below[k + 1]));
  trvPhotoDB->addTopLevelItems(sorted(below[0]));
  if (!nodes_.empty()) nodes_.front()->setExpanded(true);
  trvPhotoDB->setUpdatesEnabled(true);
  checking_ = false;
  Save("Catalyx", "CatalyxCurParent", key);
}

void frmPhotoDBNew::descendants(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out) const {
  for (int i = 0; i < node->childCount(); ++i) {
    out.push_back(node->child(i));
    descendants(node->child(i), out);
  }
}

int frmPhotoDBNew::checkedFiles(QTreeWidgetItem* except) const {
  int n = 0;
  for (QTreeWidgetItem* item : nodes_)
    if (item != except && item->childCount() == 0 && item->checkState(0) == Qt::Checked) ++n;
  return n;
}

void frmPhotoDBNew::trvPhotoDB_NodeCheck(QTreeWidgetItem* node) {
  CurNodeIndex = IndexOf(node);
  msbDisplayNode(FullPath(node));
  std::vector<QTreeWidgetItem*> below;
  descendants(node, below);
  auto set = [this](QTreeWidgetItem* item, bool on) {
    checking_ = true;
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kCheckedRole, on);
    checking_ = false;
  };
  const std::string limit = " " + std::to_string(Catalyx::MaxCheckedFiles);
  if (node->checkState(0) == Qt::Checked) {
    int n = checkedFiles(node);
    if (n >= Catalyx::MaxCheckedFiles) {
      Message("Sorry, you can not select any more files, you have already selected the maximum allowable (" + limit +
                  "). No more files can be selected until you deselect a few! Hint: If applicable, select individual "
                  "files instead of an entire node.",
              "Catalyx");
      tmrUncheck.start();
      return;
    }
    for (QTreeWidgetItem* d : below) {
      if (d->childCount() > 0) {
        set(d, true);
      } else if (d->checkState(0) != Qt::Checked) {
        if (n + 1 > Catalyx::MaxCheckedFiles) {
          Message("You have reached the maximum allowable number of files you can select at one time (" + limit +
                      "). No more files can be selected until you deselect a few! Hint: If applicable, select "
                      "individual files instead of an entire node.",
                  "Catalyx");
          return;
        }
        ++n;
        set(d, true);
      }
    }
  } else {
    checking_ = true;
    node->setForeground(0, QBrush(Qt::black));
    checking_ = false;
    // Every descendant is unchecked: a checked file left below an unchecked folder would be sent.
    for (QTreeWidgetItem* d : below)
      if (d->checkState(0) == Qt::Checked) set(d, false);
  }
}

void frmPhotoDBNew::cmdExpand_Click() {
  checking_ = true;
  for (int i = NodeCount(); i >= 1; --i) Node(i)->setExpanded(true);
  checking_ = false;
}

void frmPhotoDBNew::cmdCollapse_Click() {
  checking_ = true;
  for (int i = NodeCount(); i >= 1; --i) Node(i)->setExpanded(false);
  checking_ = false;
}

// ---- Details and preview -------------------------------------------------------------------------

void frmPhotoDBNew::clearPlot() {
  picPlotCd->surface().Cls();
  picPlotCd->update();
}

void frmPhotoDBNew::msbDisplayNode(const std::string& nodePath) {
  LastShownPath = nodePath;
  if (isVisible()) trvPhotoDB->setFocus();
  tmrDisplayPicture.stop();
  tmrDisplayPicture.start();
  ScratchRecords.ReDim(0);
  PhotoDB::gsbLoadRecord(nodePath);
  const std::string folder = Catalyx::CurrentLibraryFolder;
  if (ScratchRecords.UBound() < 1) {
    LEAD1->ClearPicture();
    for (QPlainTextEdit* t : {txtDescription, txtClassification, txtLCSSummary}) t->clear();
    txtFilename->clear();
    ShownFilePath.clear();
    clearPlot();
    labInfoURL->hide();
    return;
  }
  PhotometricRecord& r = ScratchRecords(1);
  // Stored names are resolved inside the library folder; one that is missing there, or would
  // lead out of it, names no file (its text is still shown).
  storedFilename_ = r.Filename;
  storedPicture_ = r.PictureFilename;
  r.PictureFilename = Catalyx::gfnLibraryFile(folder, r.PictureFilename);
  if (r.NodeType == 2) {
    const std::string found = Catalyx::gfnLibraryFile(folder, r.Filename);
    r.Filename = found.empty() ? Catalyx::gfnShownLibraryPath(folder, r.Filename) : found;
    fileFound_ = !found.empty();
    ShownFilePath = r.Filename;
    if (!r.Symbol.empty()) r.Symbol = Catalyx::gfnShownLibraryPath(folder, r.Symbol);
    txtFilename->setText(platform::PathToQString(NameOf(r.Filename)));
    txtDescription->setPlainText(platform::NamesToQString(Catalyx::gfnDescriptionText(r)));  // "Filename: <path>"
    std::optional<Catalyx::RatingLine> rating;
    if (r.LCSSet == -1) {
      optPolarType1->setEnabled(true);
      Catalyx::gsbCalcLCS(1);
      rating = Catalyx::RatingLine{Catalyx::LCSRatingTable.Title, Catalyx::LCSRatingText};
      showColumns(*txtLCSSummary, Q(Catalyx::gfnLCSSummaryText(ScratchRecords(1), *rating)));
    } else {
      if (!optPolarType0->isChecked()) optPolarType0->click();
      optPolarType1->setEnabled(false);
      txtLCSSummary->setPlainText(Catalyx::NoLCSText);
    }
    showColumns(*txtClassification, Q(Catalyx::gfnClassificationText(ScratchRecords(1), rating)));
  } else {
    fileFound_ = false;
    txtDescription->setPlainText(platform::HeaderToQString(r.Description));
    txtFilename->clear();
    txtClassification->clear();
    txtLCSSummary->clear();
    ShownFilePath.clear();
    clearPlot();
  }
  PhotometricRecord& shown = ScratchRecords(1);
  shown.InfoURL.clear();
  labInfoURL->hide();
  if (!shown.InfoURLFilename.empty()) {
    const std::string line = FirstLine(folder, shown.InfoURLFilename);
    if (!line.empty()) {
      // The file name goes into the address as a query value, percent-encoded.
      shown.InfoURL = line + "?Filename=" + S(QString::fromLatin1(QUrl::toPercentEncoding(txtFilename->text())));
      labInfoURL->show();
    }
  }
}

void frmPhotoDBNew::optPolarType_Click() {
  tmrDisplayPicture.stop();
  tmrDisplayPicture.start();
}

void frmPhotoDBNew::tmrDisplayPicture_Timer() {
  tmrDisplayPicture.stop();
  if (ScratchRecords.UBound() < 1) return;
  auto drawPolar = [this] {
    const PhotometricRecord& r = ScratchRecords(1);
    std::string error;
    Catalyx::gsbDrawPolarPlot(picPlotCd->surface(), r.MaxCandela, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle,
                              Catalyx::PreviewPlotOptions, error);
    picPlotCd->update();
  };
  auto offer = [&](bool lcs) {
    if (!lcs) {
      if (!optPolarType0->isChecked()) optPolarType0->setChecked(true);
      optPolarType1->setEnabled(false);
      drawPolar();
    } else {
      optPolarType1->setEnabled(true);
      if (optPolarType0->isChecked())
        drawPolar();
      else
        msbPlotActLCS();
    }
  };
  // Every file is read once from inside the library folder; its path is never opened again.
  const std::string folder = Catalyx::CurrentLibraryFolder;
  std::string error;
  if (fileFound_) {
    if (!Catalyx::gfnReadLibraryFile(folder, storedFilename_, error, true).empty() && error.empty() &&
        ScratchRecords.UBound() >= 1)
      offer(ScratchRecords(1).LCSSet == -1);
  } else if (!ShownFilePath.empty()) {
    // The ".PDE" file beside a missing photometric file, found inside the library folder too.
    std::string base = NameOf(storedFilename_);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    if (!base.empty() &&
        !Catalyx::gfnReadLibraryFile(folder, FolderOf(storedFilename_) + base + ".PDE", error, true).empty() &&
        error.empty() && ScratchRecords.UBound() >= 1)
      offer(ScratchRecords(1).PhotometricType == Photometric::TypeC);
  }
  if (ScratchRecords.UBound() < 1) return;
  const auto picture = ScratchRecords(1).PictureFilename.empty()
                           ? std::nullopt
                           : platform::ReadInside(folder, storedPicture_,
                                                  static_cast<std::size_t>(platform::ImageControl::AllocationLimit()),
                                                  Catalyx::gfnOwnFilesOnly(folder));
  const QByteArray bytes = picture ? QByteArray::fromStdString(picture->Bytes) : QByteArray();
  const QByteArray format = picture ? QFileInfo(platform::PathToQString(picture->Path)).suffix().toLatin1() : QByteArray();
  QSize size;
  if (!picture || picture->Error != 0 || picture->Size > picture->Bytes.size() ||
      !platform::ImageControl::ReadImageSize(bytes, format, size) || size.isEmpty() ||
      !LEAD1->LoadData(bytes, format)) {
    LEAD1->ClearPicture();
    LEAD1->update();
    return;
  }
  const QSizeF fit = platform::ImageControl::FitTopLeft(size.width(), size.height(), LEAD1->WidthTwips(),
                                                        LEAD1->HeightTwips());
  const QRectF rect(0, 0, fit.width(), fit.height());
  LEAD1->SetDestinationTwips(rect, rect);
  LEAD1->update();
}

void frmPhotoDBNew::msbPlotActLCS() {
  const PhotometricRecord& r = ScratchRecords(1);
  LCSChart::ZoneValues values{};
  switch (Catalyx::LCSPlotType) {
    case 0: values = {r.FL, r.FM, r.FH, r.FVH, r.BL, r.BM, r.BH, r.BVH, r.UL, r.UH}; break;
    case 1:
      values = {r.FLptLum, r.FMptLum, r.FHptLum, r.FVHptLum, r.BLptLum, r.BMptLum, r.BHptLum, r.BVHptLum, r.ULptLum, r.UHptLum};
      break;
    case 2:
      values = {r.FLptLamp, r.FMptLamp, r.FHptLamp, r.FVHptLamp, r.BLptLamp,
                r.BMptLamp, r.BHptLamp, r.BVHptLamp, r.ULptLamp, r.UHptLamp};
      break;
    default: break;
  }
  std::string error;
  Catalyx::gsbDrawLCSChart(picPlotCd->surface(), Catalyx::LCSPlotType, values, error);
  picPlotCd->update();
}

// ---- Sending -------------------------------------------------------------------------------------

void frmPhotoDBNew::cmdOk_Click() { send(false); }
void frmPhotoDBNew::cmdOkClose_Click() { send(true); }

void frmPhotoDBNew::trvPhotoDB_DblClick() {
  if (QTreeWidgetItem* n = trvPhotoDB->currentItem()) {
    if (n->checkState(0) != Qt::Checked) n->setCheckState(0, Qt::Checked);
  }
  if (!ShownFilePath.empty()) cmdOkClose_Click();
}

void frmPhotoDBNew::send(bool close) {
  busy_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{busy_};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  ToolFrame::gfnPostAndWait(Catalyx::HostCommandKey, "",
                            std::string("RefreshLoadedCount,") + Catalyx::ToolName + "," + Catalyx::InstanceKey, error);
  const std::string folder = Catalyx::CurrentLibraryFolder;
  const int loaded = Catalyx::HostLoadedCount;
  Catalyx::SentRecords.ReDim(0);
  int k = 0;
  std::vector<QTreeWidgetItem*> taken;
  auto uncheck = [this](QTreeWidgetItem* item) {
    checking_ = true;
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kCheckedRole, false);
    checking_ = false;
  };
  const int count = NodeCount();
  for (int i = 1; i <= count; ++i) {
    QTreeWidgetItem* node = Node(i);
    const bool checked = node->checkState(0) == Qt::Checked;
    if (node->childCount() > 0) {
      if (!close && checked) uncheck(node);
      continue;
    }
    if (!checked) continue;
    ScratchRecords.ReDim(0);
    PhotoDB::gsbLoadRecord(FullPath(node));
    if (ScratchRecords.UBound() < 1) continue;
    const std::string stored = ScratchRecords(1).Filename;
    const std::string picture = Catalyx::gfnLibraryFile(folder, ScratchRecords(1).PictureFilename);
    // Each file is read from an empty record, by the reader its extension names, from one open
    // inside the library folder.
    ScratchRecords.ReDim(1);
    // The TM14 and EULUMDAT builds keep the record's keyword lines: an empty list, not none.
    ScratchRecords(1).Keywords.ReDim(0);
    std::string readError, path;
    try {
      path = Catalyx::gfnReadLibraryFile(folder, stored, readError);
      if (path.empty()) readError = "File not found";
    } catch (const std::exception& e) {
      readError = rt::errorTextOf(e);
    }
    const std::string shownPath = path.empty() ? Catalyx::gfnShownLibraryPath(folder, stored) : path;
    if (!readError.empty() || ScratchRecords.UBound() < 1) {
      QApplication::restoreOverrideCursor();
      rt::MsgBox("Unable to load photometric file " + shownPath + ": " + readError +
                     ". Please deselect this luminaire and try again.",
                 rt::vbExclamation + rt::vbSystemModal, "Catalyx");
      return;
    }
    ScratchRecords(1).PictureFilename = picture;
    if (Catalyx::MaxCheckedFiles - loaded < k + 1) {
      QApplication::restoreOverrideCursor();
      rt::MsgBox(Catalyx::gfnLimitMessage(loaded), rt::vbExclamation + rt::vbSystemModal, "Catalyx");
      QApplication::setOverrideCursor(Qt::WaitCursor);
      break;
    }
    ++k;
    ToolFrame::gsbCopyRecord(ScratchRecords, 1, Catalyx::SentRecords, k, 0);
    taken.push_back(node);
  }
  QApplication::restoreOverrideCursor();
  if (k == 0)
    rt::MsgBox("No valid files are selected. Please select files and try again.",
               rt::vbExclamation + rt::vbSystemModal, "Catalyx");
  if (!close) {
    labSelected0->show();
    labSelected1->show();
  }
  // A send that takes no file writes nothing: the exchange section may hold another sender's
  // records that its command has not yet brought to the host.
  if (k == 0) return;
  ScratchRecords.ReDim(0);
  for (int j = 1; j <= k; ++j) ToolFrame::gsbCopyRecord(Catalyx::SentRecords, j, ScratchRecords, j, 0);
  const std::string command = std::string(close ? "SendNewDataClose," : "SendNewData,") + Catalyx::ToolName + "," +
                              Catalyx::InstanceKey;
  const int written = ToolFrame::gfnSendRecordsAndWait(1, k, 1, Catalyx::HostCommandKey, "", command, error);
  if (written < 1) {
    // The host never took its mailbox's last command (or the records could not be written):
    // nothing went, and the nodes stay as they are for another try.
    rt::MsgBox("Unable to send the selected photometric files to the calling application: " +
                   (error.empty() ? std::string("the exchange records could not be written") : error) +
                   ". Please try again.",
               rt::vbExclamation + rt::vbSystemModal, "Catalyx");
    return;
  }
  // The taken files turn red and lose their checks only once they went to the host.
  if (close) return;
  for (QTreeWidgetItem* node : taken) {
    checking_ = true;
    node->setForeground(0, QBrush(QColor(255, 0, 0)));
    checking_ = false;
    uncheck(node);
  }
}
