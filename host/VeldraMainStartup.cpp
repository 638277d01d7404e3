// Start-up of the host: exchange section, folders, settings, the main window, the tool registry,
// the welcome page, the update notice and the command line; and the window placement.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "host/VeldraMain.h"
#include "host/frmVeldra.h"
#include "platform/KnownFolders.h"
#include "platform/FormSize.h"
#include "platform/MachineRegistry.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStartup.h"
#include "platform/Windows.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"

#ifndef VELDRA_VERSION_MAJOR
#define VELDRA_VERSION_MAJOR 1
#define VELDRA_VERSION_MINOR 7
#endif

namespace fs = std::filesystem;

namespace VeldraMain {

namespace {

const char* kApp = SettingsApplication;
constexpr const char* kWebKey = "Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Web";

std::string withSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Another host of this user runs when its lock is held; the lock lives as long as the process.
bool otherInstanceRunning() {
  static int fd = -1;
  if (fd >= 0) return false;
  const std::string path = platform::KnownFolders::UserDataFolder(true) + "/VeldraDesk.lock";
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
    return true;
  }
  return false;
}

std::string webAddress(const char* name, const std::string& fallback) {
  return gfnRegReadString(kWebKey, name, fallback);
}

void sayNoAccess(const std::string& folder) {
  rt::MsgBox("Halvorn requires full read/write access permissions for the following folder in order to operate: " +
                 folder + ".\r\rPlease contact your system administrator for assistance.",
             rt::vbCritical, gAppCaption);
}

}  // namespace

bool gfnFolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool gfnCanWriteFolder(const std::string& folder) {
  // A uniquely named file, created exclusively and removed again: nothing in the shared folder
  // is deleted or followed.
  std::random_device rd;
  const std::string path = withSlash(folder) + "Testpermissions-" + std::to_string(::getpid()) + "-" +
                           std::to_string(rd()) + ".txt";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string line = "Testing, testing, one, two, three...\r\n";
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  ::unlink(path.c_str());
  return ok;
}

void gsbMakeMissingFolder(const std::string& folder) {
  // The folders of the system's shared folder are the administrator's (veldra-shared-folders): a
  // user's folder there would let that user move what the others keep in it.
  if (gfnFolderExists(folder) || platform::KnownFolders::InSharedSystemFolder(folder)) return;
  // This user's alone, whatever the umask; a folder that cannot be made is told by the checks
  // that follow.
  const auto mode = static_cast<mode_t>(platform::KnownFolders::FolderModeFor(folder));
  if (::mkdir(folder.c_str(), mode) == 0) ::chmod(folder.c_str(), mode);
}

bool gfnMakeDataFolders(std::string& errorText) {
  try {
    std::error_code ec;
    // Made this user's alone, whatever the umask, and never below the system's shared folder,
    // whose folders are the administrator's. The base folder's parent must exist.
    const unsigned mode = platform::KnownFolders::FolderModeFor(gPhotometricBaseFolder);
    const auto make = [&](const std::string& path) {
      if (gfnFolderExists(path)) return;
      if (platform::KnownFolders::InSharedSystemFolder(path))
        throw std::runtime_error("the shared folder " + path + " has not been made");
      if (!fs::create_directory(path, ec) && ec) throw fs::filesystem_error("mkdir", path, ec);
      fs::permissions(path, static_cast<fs::perms>(mode), ec);
    };
    make(gPhotometricBaseFolder);
    for (const std::string& name : platform::KnownFolders::PhotometricFolderNames()) {
      const std::string path = gPhotometricBaseFolder + name;
      make(path);
      gCloudDownloadFolder = path + "/";
    }
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

int Main(int argc, char** argv) {
  const std::string programFolder = platform::KnownFolders::ProgramFolder();
  gAppCaption = gProductName + " v" + std::to_string(VELDRA_VERSION_MAJOR) + "." + std::to_string(VELDRA_VERSION_MINOR);
  rt::SetAppTitle(gAppCaption);
  // The shared folders are refused before anything of this user is made: in the system's shared
  // folder one that is not as the administrator made it (missing, another user's, open to all
  // without the sticky bit), one that exists but cannot be written, and a link on their way that
  // another user owns (it could lead this user's files into that user's hands).
  {
    const std::string common = platform::KnownFolders::CommonAppDataFolder();
    if (platform::KnownFolders::InSharedSystemFolder(common + "/Halvorn")) {
      std::vector<std::string> layout = {""};
      for (const std::string& name : platform::KnownFolders::SharedFolderNames()) layout.push_back("/" + name);
      for (const std::string& name : layout) {
        const std::string fault = platform::KnownFolders::SharedFolderFault(common + name);
        if (fault.empty()) continue;
        rt::MsgBox("Unable to start program: the shared folder " + common + name + " " + fault +
                       ".\r\rThe administrator makes the shared folders once, as root, with the command: "
                       "veldra-shared-folders " + common + "\r\rPlease contact your system administrator for assistance.",
                   rt::vbCritical, gAppCaption);
        return 1;
      }
    }
    for (const char* name : {"Marrowfield", "Halvorn"}) {
      const std::string folder = common + "/" + name + "/";
      const std::string link = platform::KnownFolders::ForeignLink(common + "/" + name);
      if (!link.empty()) {
        rt::MsgBox("Unable to start program: the folder " + link + " is a link that belongs to another user.\r\r"
                   "Please contact your system administrator for assistance.",
                   rt::vbCritical, gAppCaption);
        return 1;
      }
      if (gfnFolderExists(folder) && !gfnCanWriteFolder(folder)) {
        sayNoAccess(folder);
        return 1;
      }
    }
  }
  if (!platform::OpenStoreForStart()) return 1;

  // Exchange section.
  ToolFrame::ExchangeSection = "Data Exchange";
  if (otherInstanceRunning()) {
    ToolFrame::ExchangeSection = ToolFrame::gfnClaimNumberedSection();
    if (ToolFrame::ExchangeSection.empty()) {
      rt::MsgBox("Unable to start program: every data exchange section is in use by another running copy of " +
                     gProductName + ".",
                 rt::vbCritical, gAppCaption);
      return 1;
    }
  } else {
    // A numbered section names its host as it is claimed; the first one is named here.
    ToolFrame::gsbNameSectionHost(ToolFrame::ExchangeSection);
  }
  ToolFrame::RunningTools = ToolFrame::RunningToolTable{};
  // A command that waits in the mailbox now was posted by a tool of a host that has ended (its
  // close notice once it found its host gone): taken as meant for this host, it would mark an
  // instance of this host's closed.
  ToolFrame::gfnTakeCommand(ToolFrame::HostMailboxKey, "");
  ToolFrame::FilesToRead = 25;

  // The tools lie beside the host in its program folder, and so does the help folder they share.
  ToolFrame::HelpPath1 = programFolder + "/VeldraDesk-HTML.chm";
  ToolFrame::HelpPath2 = ToolFrame::HelpPath1;
  const std::string site = "https://www.marrowfield.example";
  gHomePageURL = webAddress("HomePageURL", site + "/");
  gSupportReportURL = webAddress("SupportReportURL", site + "/index.php?id=21-VLD");
  gSupportPageURL = webAddress("SupportPageURL", site + "/support");
  gKnowledgeBaseURL = webAddress("KnowledgeBaseURL", site + "/knowledgebase");
  gStoreURL = webAddress("StoreURL", site + "/store");
  gLicenseAgreementFile = programFolder + "/VeldraDesk-License.rtf";
  gSplashFile = programFolder + "/VeldraDesk-Splash.jpg";
  gWelcomePage = programFolder + "/VeldraDesk-Welcome.htm";
  gShowWelcome = rt::UCase(platform::GetSetting(kApp, "Startup", "WelcomeForm", "True")) == "TRUE";

  ScratchRecords.ReDim(0);
  LoadedRecords.ReDim(0);

  ToolFrame::SleepIntervalDE = static_cast<float>(rt::Val(platform::GetSetting(kApp, "VeldraDesk", "SleepIntervalDE", ".3")));
  platform::SaveSetting(kApp, "VeldraDesk", "SleepIntervalDE", rt::CStr(ToolFrame::SleepIntervalDE));

  const std::string defaultBanner = programFolder + "/VeldraDesk-Banner.jpg";
  gBannerFilename = platform::GetSetting(kApp, "VeldraDesk", "BannerFilename", defaultBanner);
  if (!ToolFrame::gfnFileExists(gBannerFilename)) gBannerFilename = defaultBanner;
  platform::SaveSetting(kApp, "VeldraDesk", "BannerFilename", gBannerFilename);
  gBannerFilename = platform::GetSetting(kApp, "VeldraDesk", "BannerFilename", defaultBanner);

  gBrowserComponentFile = "";
  gBrowserRequiredVersion = 10;

  try {
    gLocalAppDataFolder = withSlash(platform::KnownFolders::LocalAppDataFolder(true));
    gScratchFolder = gLocalAppDataFolder + "Veldra";
    if (!gfnFolderExists(gScratchFolder)) platform::KnownFolders::MakeFolders(gScratchFolder, 0700);
  } catch (...) {
  }

  std::string common;
  try {
    common = platform::KnownFolders::CommonAppDataFolder(true);
  } catch (...) {
  }
  if (!common.empty()) {
    gFlagshipDataFolder = common + "/Halvorn/";
    gMakerDataFolder = common + "/Marrowfield/";
    // On a user's first start the two folders that an installer would have made are made now,
    // with the user's rights; a folder that exists is left as it is, so the tests below still
    // refuse one that cannot be written.
    gsbMakeMissingFolder(gMakerDataFolder);
    gsbMakeMissingFolder(gFlagshipDataFolder);
    if (!gfnCanWriteFolder(gMakerDataFolder)) {
      sayNoAccess(gMakerDataFolder);
      return 1;
    }
  }
  if (!gfnFolderExists(gFlagshipDataFolder)) {
    rt::MsgBox("Unable to start program: Unable to locate your Halvorn Program Data Folder: " + gFlagshipDataFolder +
                   ".\r\rPlease contact Marrowfield for assistance.",
               rt::vbCritical, gAppCaption);
    return 1;
  }

  const std::string data = platform::GetSetting(FlagshipApplication, "FSSettings", "FSPhotoData_Files", "");
  const std::string files = "PhotometricData_Files";
  if (data.empty()) {
    gPhotometricBaseFolder = gFlagshipDataFolder;
    platform::SaveSetting(FlagshipApplication, "FSSettings", "FSPhotoData_Files", gFlagshipDataFolder + files);
  } else if (data.find(files) != std::string::npos) {
    gPhotometricBaseFolder = data.size() >= files.size() ? data.substr(0, data.size() - files.size()) : data;
  } else {
    gPhotometricBaseFolder = data;
    platform::SaveSetting(FlagshipApplication, "FSSettings", "FSPhotoData_Files", withSlash(data) + files);
  }
  gPhotometricBaseFolder = withSlash(gPhotometricBaseFolder);
  std::string error;
  if (!gfnMakeDataFolders(error))
    rt::MsgBox("Warning: Unable to connect to or find your Photometric Files Folder. This may be a temporary "
               "situation due to a lost network connection (try closing and reopening the program). It is strongly "
               "recommended that you restore your network connection and/or change your current Photometric Files "
               "folder (Tools-System Settings) BEFORE attempting to access Photometric Catalyxes.",
               rt::vbExclamation, gAppCaption);

  auto* window = new frmVeldra();
  window->setAttribute(Qt::WA_DeleteOnClose);
  // A further host (a file opened from the desktop while a host runs) names its number in its
  // caption and starts beside the first, so that the two are told apart and both can be seen.
  const int hostNumber = gfnHostNumber(ToolFrame::ExchangeSection);
  if (hostNumber > 1) {
    gsbPlaceBesideFirstHost(*window, hostNumber);
    gAppCaption += " (" + std::to_string(hostNumber) + ")";
    rt::SetAppTitle(gAppCaption);
  }
  window->setWindowTitle(QString::fromStdString(gAppCaption));
  // The caption goes with this host's section too: the setting, which every host writes, names
  // only the host started last, and a tool or the library launcher that looked for that caption
  // would not find a host started before it.
  ToolFrame::gsbNameSectionCaption(ToolFrame::ExchangeSection, gAppCaption);
  platform::SaveSetting(kApp, "VeldraDesk", "AppCaption", gAppCaption);
  window->show();
  gsbLoadToolRegistry();
  gsbBuildToolbar();

  if (gShowWelcome) gsbShowWelcome();

  if (rt::Val(platform::GetSetting(kApp, "Startup", "UpdateInstalled", "0")) == 1) {
    platform::SaveSetting(kApp, "Startup", "UpdateInstalled", "0");
    if (rt::MsgBox("This program has been updated. Would you like to check the online help for information on this "
                   "update (Help-Readme command)?",
                   rt::vbSystemModal + rt::vbExclamation + rt::vbYesNo, "Update Installed") == rt::vbYes)
      ToolFrame::gsbShowHelp(HelpTopics::Readme);
  }

  const std::vector<std::string> items = gfnCommandLineArgItems(argc, argv);
  if (!items.empty()) gsbLoadCommandLineItems(items);
  platform::WatchScriptedActions(window, QStringLiteral("frmVeldra"));
  return -1;
}

// ---- Window placement ---------------------------------------------------------------------------

namespace {
int readWhole(const char* key, const std::string& def) {
  const double v = rt::Val(platform::GetSetting(kApp, "Startup", key, def));
  if (v > 2147483647.0 || v < -2147483648.0) return 0;
  return static_cast<int>(std::nearbyint(v));
}
}  // namespace

void gsbLoadWindowPlacement() {
  frmVeldra* w = gfrmVeldra;
  if (!w) return;
  const int width = readWhole("Width", "0"), height = readWhole("Height", "0");
  int top = readWhole("Top", "0"), left = readWhole("Left", "0");
  if (std::abs(top) > 32000) top = 0;
  if (std::abs(left) > 32000) left = 0;
  const int state = readWhole("WindowState", "2");
  const std::string pane = platform::GetSetting(kApp, "Startup", "DisplayWidth", std::to_string(w->PaneWidthTwips()));
  const double paneTwips = rt::Val(pane);
  // A width that is no number, or not wider than the pane can be dragged, gives the starting width.
  w->SetPaneWidthTwips(paneTwips >= 1752 && paneTwips < 1e6 ? static_cast<int>(std::nearbyint(paneTwips))
                                                            : w->StartPaneWidthTwips());
  if (state == 0 && width > 0 && height > 0) {
    auto px = [](int twips) { return static_cast<int>(std::nearbyint(twips / 15.0)); };
    w->setWindowState(Qt::WindowNoState);
    w->resize(px(width), px(height));
    w->move(px(left), px(top));
  } else {
    w->setWindowState(Qt::WindowMaximized);
  }
}

int gfnHostNumber(const std::string& exchangeSection) {
  const std::string numbered = "Data Exchange_";
  if (exchangeSection.rfind(numbered, 0) != 0) return 1;
  const std::string digits = exchangeSection.substr(numbered.size());
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 1;
  return std::stoi(digits) + 1;
}

void gsbPlaceBesideFirstHost(QWidget& window, int hostNumber) {
  auto px = [](int twips) { return static_cast<int>(std::nearbyint(twips / 15.0)); };
  QSize size(px(12195), px(8130));
  if (readWhole("WindowState", "2") == 0 && readWhole("Width", "0") > 0 && readWhole("Height", "0") > 0)
    size = QSize(px(readWhole("Width", "0")), px(readWhole("Height", "0")));
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
  // From the first host's window (the caption every first host has), else from the work area's
  // corner: two text lines down and right for each host before this one, so that the title bars
  // and left edges of those before stay in sight.
  const QRect first = platform::Windows::Rect(platform::Windows::FindByCaption(QString::fromStdString(gAppCaption)));
  const int step = 2 * QFontMetrics(window.font()).height();
  const QPoint at = (first.isEmpty() ? area.topLeft() : first.topLeft()) + QPoint(step, step) * (hostNumber - 1);
  size = size.boundedTo(
      QSize(std::max(px(4800), area.right() + 1 - at.x()), std::max(px(3600), area.bottom() + 1 - at.y())));
  window.setWindowState(Qt::WindowNoState);
  window.resize(size);
  window.move(platform::OnScreen(at, size));
}

void gsbSaveWindowPlacement() {
  frmVeldra* w = gfrmVeldra;
  if (!w) return;
  // The size is the inner size and the position that of the frame, as resize and move take them
  // back, so that a window does not creep by its title bar from one start to the next.
  const QSize size = w->size();
  const QPoint pos = w->pos();
  platform::SaveSetting(kApp, "Startup", "Width", std::to_string(size.width() * 15));
  platform::SaveSetting(kApp, "Startup", "Height", std::to_string(size.height() * 15));
  platform::SaveSetting(kApp, "Startup", "Top", std::to_string(pos.y() * 15));
  platform::SaveSetting(kApp, "Startup", "Left", std::to_string(pos.x() * 15));
  const int state = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
  platform::SaveSetting(kApp, "Startup", "WindowState", std::to_string(state));
  platform::SaveSetting(kApp, "Startup", "DisplayWidth", std::to_string(w->PaneWidthTwips()));
}

// ---- Command line -------------------------------------------------------------------------------

std::string gfnReplaceChar(const std::string& text, const std::string& find, const std::string& replacement) {
  std::string out = text;
  if (find.size() != 1 || replacement.empty() || find[0] == replacement[0]) return out;
  for (char& c : out)
    if (c == find[0]) c = replacement[0];
  return out;
}

std::vector<std::string> gfnCommandLineItems(const std::string& commandLine) {
  std::string text;
  for (char c : rt::Trim(commandLine))
    if (c != '"') text += c;
  bool afterDot = false;
  for (char& c : text) {
    if (!afterDot) {
      if (c == ',') c = '*';
      else if (c == '.') afterDot = true;
    } else if (c == '\\' || c == '/' || c == ',') {
      afterDot = false;
    }
  }
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

std::vector<std::string> gfnCommandLineArgItems(int argc, char** argv) {
  std::vector<std::string> items;
  for (int i = 1; i < argc; ++i) {
    struct stat st {};
    if (::stat(argv[i], &st) == 0 && S_ISREG(st.st_mode)) {
      items.emplace_back(argv[i]);
      continue;
    }
    for (const std::string& raw : gfnCommandLineItems(argv[i])) items.push_back(gfnReplaceChar(raw, "*", ","));
  }
  return items;
}

void gsbLoadCommandLine(const std::string& commandLine) {
  std::vector<std::string> items;
  for (const std::string& raw : gfnCommandLineItems(commandLine)) items.push_back(gfnReplaceChar(raw, "*", ","));
  gsbLoadCommandLineItems(items);
}

void gsbLoadCommandLineItems(const std::vector<std::string>& items) {
  static const std::pair<const char*, const char*> switches[] = {
      {"R", "Streetlux"}, {"F", "Arealux"}, {"I", "Roomlux"}, {"V", "Glimpser"}, {"C", "Matchwell"}, {"T", "Stencilor"}};
  std::vector<std::string> queue;
  // A switch is "/" and one word, every other item a path: a word with a photometric file's
  // extension is a file at the root ("/lamp.ies").
  const auto isSwitch = [](const std::string& item) {
    return !item.empty() && item[0] == '/' && item.find('/', 1) == std::string::npos &&
           FormatForPath(item) == PhotometricFormat::None;
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Linux paths keep their letter case; switches are compared upper-cased.
    const std::string item = rt::Trim(items[k]);
    if (isSwitch(item)) {
      const std::string letter = rt::UCase(item.substr(1));
      for (const auto& [sw, tool] : switches)
        if (letter == sw) queue.push_back(tool);
      continue;
    }
    std::string path = item;
    if (!HostReadsFormat(FormatForPath(path))) continue;
    if (!gfnFolderExists(path)) {
      rt::MsgBox("The photometric file " + path + " was not found.", rt::vbExclamation, rt::AppTitle());
      continue;
    }
    std::string error;
    ReadPhotometricFile(path, error);
    if (!error.empty()) {
      rt::MsgBox("Problem loading selected photometric file (" + path + "): " + error +
                     "Try opening this file from within Veldra for detailed information about the problem and "
                     "possible repair options.",
                 rt::vbExclamation, rt::AppTitle());
      continue;
    }
    // What a refusal at the limit leaves out: this file and every file after it.
    std::vector<std::string> leftOut;
    if (LoadedRecords.Count() >= ToolFrame::MaxExchangeSlots) {
      leftOut.push_back(path);
      for (std::size_t rest = k + 1; rest < items.size(); ++rest) {
        const std::string later = rt::Trim(items[rest]);
        if (!isSwitch(later) && HostReadsFormat(FormatForPath(later))) leftOut.push_back(later);
      }
    }
    if (gfnAddReadFile(leftOut) == 0) break;
    gsbRefreshFileList();
  }
  for (const std::string& name : queue) {
    int index = 0;
    for (int k = 1; k <= ToolFrame::RegisteredTools.Count(); ++k)
      if (ToolFrame::RegisteredTools(k).ToolActName == name) {
        index = k;
        break;
      }
    if (index == 0 || !gfrmVeldra) continue;
    gfrmVeldra->gsbToolClick(name, index);
    ToolFrame::gsbWaitSeconds(ToolFrame::SleepIntervalDE);
  }
  if (queue.size() >= 2 && gfrmVeldra) ToolFrame::gsbCascadeTools(gfrmVeldra->PaneWidthPixels(), 0);
}

}  // namespace VeldraMain
