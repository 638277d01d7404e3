// The suite as `cmake --install` leaves it in a fresh prefix (installed once per test run by the
// test install_into_prefix): what the prefix holds, the desktop entry and file types, and the
// installed programs started as a user who has never run them, with an empty home of their own
// and no VELDRA_HOME: the host on a file, twice; and the library builder, the library launcher and
// a file sent from the library tool into the host.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tests/FolderWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/host_e2e/MappedWindow.h"

namespace fs = std::filesystem;
namespace P = platform::Processes;
namespace W = platform::Windows;

namespace {

const std::string kPrefix = VELDRA_INSTALL_PREFIX;
const std::string kFolder = kPrefix + "/lib/veldra";
const char* kCaption = "Veldra Vantage Edition v1.7";

// The text with CR LF line ends, as the formats ask for (the corpus has files with LF only).
void copyWithCrLf(const std::string& from, const std::string& to) {
  std::string out;
  for (const char c : readText(from)) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  std::ofstream(to, std::ios::binary) << out;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(InstalledFiles, TheProgramFolderHoldsEverythingAndNamesItselfInItsRegistry) {
  const char* programs[] = {"VeldraDesk", "Stashor", "Unfurlor", "Glimpser", "Amendor", "Genesor", "Transmuter",
                            "Streetlux", "Roomlux", "Arealux", "Stencilor", "Matchwell", "CatalyxKeeper",
                            "veldra-library", "veldra-make-library", "veldra-shared-folders"};
  for (const char* p : programs) EXPECT_TRUE(fs::is_regular_file(kFolder + "/" + p)) << p;
  for (const char* f : {"LCSRating.txt", "Keywords.txt", "Reports-Factory-v1dot91.txt", "ACAD ACI Color Map.dat",
                        "VeldraDesk-Welcome.htm", "VeldraDesk-License.rtf", "VeldraDesk-Splash.jpg",
                        "VeldraDesk-Banner.jpg", "Arrangements/Single.arr", "Symbols/Floodlight.sym",
                        "libveldra_web_engine.so"})
    EXPECT_TRUE(fs::is_regular_file(kFolder + "/" + f)) << f;
  // The help folder beside the programs holds the page of every topic the windows open.
  for (long topic : HelpTopics::All())
    EXPECT_TRUE(fs::is_regular_file(kFolder + "/VeldraDesk-HTML/" + std::to_string(topic) + ".htm")) << topic;
  // The test utilities stay in the build.
  for (const char* t : {"photodump", "desk_probe", "cyxbuild", "veldra_testtool"})
    EXPECT_FALSE(fs::exists(kFolder + "/" + t)) << t;
  for (const char* b : {"VeldraDesk", "veldra-library", "veldra-make-library", "veldra-shared-folders"})
    EXPECT_EQ(fs::canonical(kPrefix + "/bin/" + b), fs::canonical(kFolder + "/" + b)) << b;

  const std::string registry = readText(kFolder + "/machine-registry.ini");
  EXPECT_EQ(registry.find(VELDRA_BIN_DIR), std::string::npos) << "the build's programs: " << registry;
  int tools = 0;
  for (std::size_t at = 0; (at = registry.find("\"ToolPath", at)) != std::string::npos; ++at, ++tools)
    EXPECT_EQ(registry.compare(registry.find('=', at), kFolder.size() + 3, "=\"" + kFolder + "\""), 0)
        << registry.substr(at, 200);
  EXPECT_EQ(tools, 12);
}

TEST(InstalledFiles, TheDesktopEntriesValidateAndTheFileTypesNameTheThreeExtensions) {
  // The host's entry, and the library tool's, which starts it beside the running host.
  const std::pair<const char*, std::string> entries[] = {
      {"veldra-desk.desktop", "Exec=\"" + kPrefix + "/bin/VeldraDesk\" %F\n"},
      {"veldra-library.desktop", "Exec=\"" + kPrefix + "/bin/veldra-library\"\n"}};
  for (const auto& [name, exec] : entries) {
    const std::string entry = kPrefix + "/share/applications/" + name;
    ASSERT_TRUE(fs::is_regular_file(entry)) << name;
    EXPECT_EQ(run("desktop-file-validate '" + entry + "'"), 0) << readText(entry);
    EXPECT_NE(readText(entry).find(exec), std::string::npos) << readText(entry);
  }
  const std::string text = readText(kPrefix + "/share/applications/veldra-desk.desktop");
  EXPECT_NE(text.find("MimeType=application/x-ies-lm-63;application/x-eulumdat;application/x-cibse-tm14;\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(fs::is_regular_file(kPrefix + "/share/icons/hicolor/scalable/apps/veldra-desk.svg"));

  // The MIME package, compiled as the desktop compiles it, gives each extension its type.
  const std::string package = kPrefix + "/share/mime/packages/veldra-photometric.xml";
  ASSERT_TRUE(fs::is_regular_file(package));
  const fs::path mime = fs::temp_directory_path() / ("veldra-mime-" + std::to_string(::getpid()));
  fs::create_directories(mime / "packages");
  fs::copy_file(package, mime / "packages/veldra-photometric.xml");
  ASSERT_EQ(run("update-mime-database '" + mime.string() + "'"), 0);
  const std::string globs = readText((mime / "globs2").string());
  for (const char* g : {":application/x-ies-lm-63:*.ies", ":application/x-eulumdat:*.ldt", ":application/x-cibse-tm14:*.cib"})
    EXPECT_NE(globs.find(g), std::string::npos) << g << "\n" << globs;
  fs::remove_all(mime);
}

// The install ran under umask 000 into a prefix whose program folder, commands' folder and desktop
// entries' folder that umask had made open to all (InstallIntoPrefix.cmake): whatever it made and
// every folder it wrote into has its own modes, so no other user could rewrite a program, the
// machine registry (the tools' paths) or the desktop entry.
TEST(InstalledFiles, NothingInstalledIsWritableByOtherUsersWhateverTheUmask) {
  std::vector<std::string> open;
  const auto check = [&](const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & (S_IWOTH | S_IWGRP)) != 0)
      open.push_back(p.string());
  };
  check(kPrefix);
  for (const auto& e : fs::recursive_directory_iterator(kPrefix)) check(e.path());
  EXPECT_EQ(open, std::vector<std::string>{});
}

// The Exec argument of a desktop entry, read back as desktop environments read it:
// the escapes of a string value first, then the quoted argument's own, then "%%".
std::string ExecProgram(const std::string& entry) {
  const std::size_t at = entry.find("\nExec=");
  if (at == std::string::npos) return "<no Exec>";
  const std::string value = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
    unescaped += value[i];
  }
  if (unescaped.empty() || unescaped[0] != '"') return "<not quoted: " + unescaped + ">";
  std::string program;
  for (std::size_t i = 1; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (c == '"') return unescaped.compare(i + 1, std::string::npos, " %F") == 0 ? program : "<after: " + unescaped + ">";
    if (c == '\\' && i + 1 < unescaped.size() && std::string("\"`$\\").find(unescaped[i + 1]) != std::string::npos) {
      program += unescaped[++i];
    } else if (c == '"' || c == '`' || c == '$' || c == '\\') {
      return "<unescaped " + std::string(1, c) + " in: " + unescaped + ">";
    } else if (c == '%') {
      if (i + 1 >= unescaped.size() || unescaped[i + 1] != '%') return "<field code in: " + unescaped + ">";
      program += unescaped[++i];
    } else {
      program += c;
    }
  }
  return "<open quote: " + unescaped + ">";
}

int runCommand(const std::string& program, const std::vector<std::string>& args) {
  const auto started = P::Start(program, args);
  if (!started.ok()) return -1;
  if (!P::Wait(started.pid, 120)) {
    P::Terminate(started.pid);
    return -2;
  }
  return P::ExitCode(started.pid).value_or(-3);
}

// A prefix with characters that a shell or the desktop would take as their own gives an entry that
// validates and that GLib's launcher starts, the program at that prefix; one whose characters the
// installed files cannot name (a percent sign among them: GLib looks for the program without
// reading "%%" as one) is refused before anything is written.
TEST(InstalledFiles, TheDesktopEntryQuotesAnyPrefixAndAnUnquotableOneIsRefusedBeforeAnyWrite) {
  const fs::path scratch = fs::temp_directory_path() / ("veldra-prefixes-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const std::string started = (scratch / "started").string();
  for (const char* odd : {"with space", "a \"quote\"", "$(touch gone)", "`id`", "it's", "semi:colon & more"}) {
    const std::string bin = (scratch / odd / "bin").string();
    const std::string entry = (scratch / "entry.desktop").string();
    ASSERT_EQ(runCommand(VELDRA_CMAKE, {"-DOUT=" + entry, "-DBIN=" + bin, "-P", VELDRA_WRITE_DESKTOP_ENTRY}), 0) << odd;
    EXPECT_EQ(runCommand("/usr/bin/desktop-file-validate", {entry}), 0) << odd << "\n" << readText(entry);
    EXPECT_EQ(ExecProgram(readText(entry)), bin + "/VeldraDesk") << odd;
    // A stand-in for the program that says it was started.
    fs::create_directories(bin);
    std::ofstream(bin + "/VeldraDesk") << "#!/bin/sh\necho started > '" << started << "'\n";
    fs::permissions(bin + "/VeldraDesk", fs::perms::owner_all);
    fs::remove(started);
    EXPECT_EQ(runCommand("/usr/bin/gio", {"launch", entry}), 0) << odd << "\n" << readText(entry);
    EXPECT_TRUE(waitForFolder(scratch.string(), [&] { return readText(started) == "started\n"; }, 30)) << odd;
  }
  EXPECT_FALSE(fs::exists(scratch / "gone"));
  for (const char* refused : {"back\\slash", "semi;colon", "line\nbreak", "100%f"}) {
    const std::string prefix = (scratch / refused).string();
    EXPECT_NE(runCommand(VELDRA_CMAKE, {"--install", VELDRA_BUILD_DIR, "--prefix", prefix}), 0) << refused;
    EXPECT_FALSE(fs::exists(prefix)) << refused;
    EXPECT_FALSE(fs::exists(scratch / "back")) << refused;
    EXPECT_FALSE(fs::exists(scratch / "semi")) << refused;
  }
  fs::remove_all(scratch);
}

// A folder the installation writes into that another user owns, open to all or not, could let that
// user change what is installed: the installation stops before it writes anything.
TEST(InstalledFiles, AFolderOfAnotherUsersOnTheWayIsRefusedBeforeAnyWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's needs the superuser to make";
  const fs::path scratch = fs::temp_directory_path() / ("veldra-foreign-" + std::to_string(::getpid()));
  const struct {
    const char* folder;
    fs::perms mode;
  } cases[] = {{"lib/veldra", fs::perms::all}, {"bin", fs::perms::owner_all}, {"share", fs::perms::all}};
  for (const auto& c : cases) {
    fs::remove_all(scratch);
    const fs::path prefix = scratch / "prefix";
    fs::create_directories(prefix / c.folder);
    fs::permissions(prefix / c.folder, c.mode);
    ASSERT_EQ(::chown((prefix / c.folder).c_str(), 65534, 65534), 0);
    EXPECT_NE(runCommand(VELDRA_CMAKE, {"--install", VELDRA_BUILD_DIR, "--prefix", prefix.string()}), 0) << c.folder;
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(prefix))
      if (!fs::is_directory(e.path())) written.push_back(e.path().string());
    EXPECT_EQ(written, std::vector<std::string>{}) << c.folder;
    EXPECT_FALSE(fs::exists(prefix / "bin/VeldraDesk")) << c.folder;
  }
  fs::remove_all(scratch);
}

// A way to the prefix that another user could change, above the prefix or through a link, is
// refused before anything is written, by cmake --install and by what scripts/install runs first
// (before it builds): a folder of another user's, one open to all without the sticky bit, another
// user's link, and a link of one's own that leads through such a folder. A sticky folder open to
// all (as /tmp) is no such folder.
TEST(InstalledFiles, AWayToThePrefixThatAnotherUserCouldChangeIsRefusedBeforeAnyWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folders need the superuser to make";
  const fs::path scratch = fs::temp_directory_path() / ("veldra-way-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch / "theirs");
  ASSERT_EQ(::chown((scratch / "theirs").c_str(), 65534, 65534), 0);
  fs::create_directories(scratch / "open");
  fs::permissions(scratch / "open", fs::perms::all);
  fs::create_directories(scratch / "mine");
  fs::create_directory_symlink(scratch / "mine", scratch / "their-link");
  ASSERT_EQ(::lchown((scratch / "their-link").c_str(), 65534, 65534), 0);
  fs::create_directory_symlink(scratch / "open", scratch / "my-link");
  const struct {
    const char* what;
    fs::path prefix;
    fs::path unwritten;  // where the installation would have written
  } cases[] = {
      {"another user's folder", scratch / "theirs/pfx", scratch / "theirs/pfx"},
      {"a folder open to all", scratch / "open/pfx", scratch / "open/pfx"},
      {"another user's link", scratch / "their-link/pfx", scratch / "mine/pfx"},
      {"a link to a folder open to all", scratch / "my-link/pfx", scratch / "open/pfx"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(runCommand(VELDRA_CMAKE, {"--install", VELDRA_BUILD_DIR, "--prefix", c.prefix.string()}), 0) << c.what;
    EXPECT_FALSE(fs::exists(c.unwritten)) << c.what;
    EXPECT_NE(runCommand(VELDRA_CMAKE, {"-DVELDRA_PREFIX=" + c.prefix.string(), "-P", VELDRA_DESKTOP_ENTRY_SCRIPT}), 0)
        << c.what;
  }
  // The same check passes a fresh prefix below a sticky folder open to all.
  fs::permissions(scratch / "open", fs::perms::all | fs::perms::sticky_bit);
  EXPECT_EQ(runCommand(VELDRA_CMAKE, {"-DVELDRA_PREFIX=" + (scratch / "open/pfx").string(), "-P",
                                      VELDRA_DESKTOP_ENTRY_SCRIPT}),
            0);
  fs::remove_all(scratch);
}

// Links at the names of the files the installation writes (the machine registry, the desktop
// entries) are replaced by the files, never written through: what they name keeps its bytes and
// its mode.
TEST(InstalledFiles, ALinkAtAnInstalledFilesNameIsReplacedNotWrittenThrough) {
  const fs::path scratch = fs::temp_directory_path() / ("veldra-links-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  const fs::path prefix = scratch / "prefix", secret = scratch / "secret.txt";
  fs::create_directories(prefix / "lib/veldra");
  fs::create_directories(prefix / "share/applications");
  std::ofstream(secret) << "kept\n";
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path links[] = {prefix / "lib/veldra/machine-registry.ini", prefix / "share/applications/veldra-desk.desktop"};
  for (const fs::path& link : links) fs::create_symlink(secret, link);
  ASSERT_EQ(runCommand(VELDRA_CMAKE, {"--install", VELDRA_BUILD_DIR, "--prefix", prefix.string()}), 0);
  EXPECT_EQ(readText(secret.string()), "kept\n");
  EXPECT_EQ(fs::status(secret).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& link : links) {
    EXPECT_FALSE(fs::is_symlink(link)) << link;
    EXPECT_TRUE(fs::is_regular_file(link)) << link;
  }
  EXPECT_NE(readText(links[0].string()).find(prefix.string() + "/lib/veldra"), std::string::npos);
  fs::remove_all(scratch);
}

// The installed programs on the X display, as a user whose home is new: HOME is an empty folder,
// and neither VELDRA_HOME nor the XDG folders nor a machine registry of the tests are set, so
// that every program finds its folders where it would for that user. The machine has no shared
// layout: the system folder named is one that does not exist, whatever this machine holds at
// /var/lib/veldra. This process reads the same settings store.
class InstalledOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!startOnXDisplay()) GTEST_SKIP() << "no X display";
    std::string pattern = (fs::temp_directory_path() / "veldra-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    home_ = root_ + "/home";
    fs::create_directories(home_);
    setenv("HOME", home_.c_str(), 1);
    for (const char* v : {"VELDRA_HOME", "VELDRA_MACHINE_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                          "XDG_DOCUMENTS_DIR"})
      unsetenv(v);
    setenv("VELDRA_SYSTEM_DATA", (root_ + "/no-shared-layout").c_str(), 1);
    msgLog_ = root_ + "/msgbox.log";
    actionLog_ = root_ + "/actions.log";
    std::ofstream(root_ + "/msgbox.script") << "";
    std::ofstream(root_ + "/actions.script") << "";
    setenv("VELDRA_MSGBOX_SCRIPT", (root_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
    setenv("VELDRA_ACTION_SCRIPT", (root_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    ToolFrame::ExchangeSection = "Data Exchange";
  }
  void TearDown() override {
    for (int pid : {toolPid_, hostPid_})
      if (pid > 0) P::CloseOrTerminate(pid, 2);
    platform::SettingsStore::ResetInstance();
    for (const char* v : {"VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG", "VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG"})
      unsetenv(v);
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  // Starts the installed host; its window with the caption, 0 when it ended or never showed one.
  W::Handle startHost(const std::vector<std::string>& args, bool closeWelcome) {
    const auto host = P::Start(kPrefix + "/bin/VeldraDesk", args);
    if (!host.ok()) return 0;
    hostPid_ = host.pid;
    if (closeWelcome) {
      // A first start shows the welcome browser before the files load; the user closes it.
      W::Handle welcome = 0;
      if (!waitFor([&] { return (welcome = W::FindByProcessId(hostPid_, "Welcome Browser")) != 0 || !P::IsAlive(hostPid_); }))
        return 0;
      if (welcome == 0) return 0;
      askToClose(welcome);
    }
    W::Handle window = 0;
    waitFor([&] { return (window = W::FindByProcessId(hostPid_, kCaption)) != 0 || !P::IsAlive(hostPid_); });
    return window;
  }
  // The paths of the files the running host lists, checked, as it writes them when asked; asked
  // again while it lists none (it answers from its poll, also before its start-up has loaded
  // the command line).
  std::vector<std::string> loadedFiles() {
    std::vector<std::string> paths;
    waitFor([&] {
      ToolFrame::gsbClearRecords();
      ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
      if (!waitFor([] { return platform::GetSetting("VeldraDesk", "Data Exchange", "VeldraZV").empty(); }, 5000))
        return true;
      QThread::msleep(200);  // the host takes the request, then writes the records
      std::string message;
      if (ToolFrame::gfnReadRecords(message) == 0)
        for (const auto& r : VeldraMain::ScratchRecords) paths.push_back(r.Filename);
      return !paths.empty();
    }, 60000);
    return paths;
  }
  void closeHost(W::Handle window) {
    std::ofstream(root_ + "/msgbox.script") << "Yes\n";
    askToClose(window);
    EXPECT_TRUE(P::Wait(hostPid_, 15)) << logs();
    hostPid_ = 0;
  }
  std::string root_, home_, msgLog_, actionLog_;
  int hostPid_ = 0, toolPid_ = 0;
};

// What a window manager does when the user restores a maximised window and drags it elsewhere:
// the window's state loses its maximised atoms, and the window takes its new place and size.
void restoreAndPlace(W::Handle window, const QRect& place) {
  xcb_connection_t* c = xConnection();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), xAtom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 0,
                      nullptr);
  const uint32_t values[] = {uint32_t(place.x()), uint32_t(place.y()), uint32_t(place.width()), uint32_t(place.height())};
  xcb_configure_window(c, xcb_window_t(window),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c);
}

TEST_F(InstalledOnDisplay, ANewUserStartsTheHostOnAFileAndTheSecondStartKeepsTheSettings) {
  const std::string file = root_ + "/Street light.ies";
  copyWithCrLf(std::string(VELDRA_CORPUS) + "/ies/pv_absolute_photometry.ies", file);
  W::Handle window = startHost({file}, true);
  ASSERT_NE(window, 0) << "the host ended: " << logs();
  // The welcome browser ran on the browser engine's module of the installation.
  EXPECT_NE(readText("/proc/" + std::to_string(hostPid_) + "/maps").find(kFolder + "/libveldra_web_engine.so"),
            std::string::npos);
  EXPECT_EQ(loadedFiles(), std::vector<std::string>{file}) << logs();
  EXPECT_EQ(readText(msgLog_), "") << "no refusal, no warning";
  // Its folders lie where a Linux program keeps them, made with the user's rights.
  EXPECT_TRUE(fs::is_regular_file(home_ + "/.config/veldra/settings.db"));
  for (const char* f : {"Marrowfield", "Halvorn", "Halvorn/PhotometricData_Files"})
    EXPECT_TRUE(fs::is_directory(home_ + "/.local/share/veldra/common/" + f)) << f;

  const QRect place(40, 30, 1100, 800);
  restoreAndPlace(window, place);
  ASSERT_TRUE(waitFor([&] { return W::Rect(window) == place; }, 60000)) << "placed at " << W::Rect(window).x();
  // The host answers a ping only once its event loop has handled the events sent before it, the
  // new state and place among them.
  ASSERT_TRUE(mappedwindow::Pinger().Answers(xcb_window_t(window), 60));
  closeHost(window);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "WindowState"), "0");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "Left"), std::to_string(40 * 15));

  // The second start finds its folders and settings: the window comes back where it was left.
  window = startHost({file}, true);
  ASSERT_NE(window, 0) << "the host ended: " << logs();
  EXPECT_EQ(loadedFiles(), std::vector<std::string>{file}) << logs();
  EXPECT_TRUE(waitFor([&] { return W::Rect(window) == place; }, 60000))
      << W::Rect(window).x() << "," << W::Rect(window).y() << " " << W::Rect(window).width() << "x"
      << W::Rect(window).height();
  EXPECT_EQ(readText(msgLog_), "");
  closeHost(window);
}

TEST_F(InstalledOnDisplay, TheLibraryBuilderAndLauncherBringAFileOfANewLibraryIntoTheHost) {
  const std::string libs = root_ + "/Street lights/";
  fs::create_directories(libs + "Roadway");
  for (const char* f : {"pv_metric_units.ies", "pv_round_opening.ies"})
    copyWithCrLf(std::string(VELDRA_CORPUS) + "/ies/" + f, libs + "Roadway/" + f);
  ASSERT_EQ(run("'" + kPrefix + "/bin/veldra-make-library' --calc '" + libs + "' '" + libs + "Street.cyx'"), 0);
  ASSERT_EQ(run("'" + kPrefix + "/bin/veldra-library' --add '" + libs + "Street.cyx'"), 0);
  // Without a running host the launcher says so, in a box too (the desktop entry has no
  // terminal), and starts nothing.
  EXPECT_EQ(run("'" + kPrefix + "/bin/veldra-library'"), 256);
  const std::string box = readText(msgLog_);
  EXPECT_NE(box.find("VeldraDesk is not running"), std::string::npos) << box;
  std::ofstream(msgLog_, std::ios::trunc).close();

  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  const W::Handle window = startHost({}, false);
  ASSERT_NE(window, 0) << "the host ended: " << logs();
  const std::string send = "[frmPhotoDBNew] cmdOkClose|cbxParentNodes=1|trvPhotoDB=Roadway\\pv_round_opening.ies";
  std::ofstream(root_ + "/actions.script") << send << "\n";
  const auto launcher = P::Start(kPrefix + "/bin/veldra-library", {});
  ASSERT_TRUE(launcher.ok()) << launcher.error;
  toolPid_ = launcher.pid;
  // The launcher becomes the library tool, which the host closes once it has the file.
  const bool ended = P::Wait(toolPid_, 30);
  ASSERT_TRUE(ended) << logs();
  toolPid_ = 0;
  EXPECT_EQ(P::ExitCode(launcher.pid), 0);
  EXPECT_NE(readText(actionLog_).find("\"done\":true"), std::string::npos) << logs();
  std::ofstream(root_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return readText(actionLog_).find("ID_CheckAll\",\"done\":true") != std::string::npos; }))
      << logs();
  EXPECT_EQ(loadedFiles(), std::vector<std::string>{libs + "Roadway/pv_round_opening.ies"}) << logs();
  closeHost(window);
}

}  // namespace
