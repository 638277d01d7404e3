// veldra-library: the way a user reaches the photometric library tool, which the host's tool bar
// does not start.
//   veldra-library              starts CatalyxKeeper beside the running VeldraDesk of this user,
//                               with that host's six start fields
//   veldra-library --add FILE   registers a library file (*.cyx, as veldra-make-library writes
//                               it) as an installed library, as the manager's installation does
// Messages go to the standard error, and those of an open that finds no host also into a box (the
// desktop entry starts it without a terminal); the exit code is 0 on success, 1 on a failure, 2 on
// a wrong command line.
#include <QApplication>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"
#include "platform/MsgBox.h"
#include "platform/QtArgs.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/PhotoDB.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "veldra-library";

int fail(const std::string& text) {
  std::cerr << kName << ": " << text << "\n";
  return 1;
}

// A failure of the open, also in a box.
int failInBox(const std::string& text, const std::string& shown) {
  platform::MsgBox(platform::NamesToQString(shown), rt::vbExclamation, QStringLiteral("Photometric Catalyx"));
  return fail(text);
}

int addLibrary(const std::string& given) {
  std::error_code ec;
  const std::string file = fs::absolute(given, ec).lexically_normal().string();
  if (ec || !fs::is_regular_file(file, ec)) return fail(given + " is no file");
  Catalyx::LibraryAppName = Catalyx::gfnChooseLibraryAppName();
  std::string date, time, creator, password;
  if (PhotoDB::gfnReadGeneral(file, date, time, creator, password) != -1)
    return fail(file + " is no photometric library (make one with veldra-make-library)");
  const std::string app = Catalyx::LibraryAppName;
  std::string copyId = platform::GetSetting(app, "Catalyx", "CatalyxCopyIDNo");
  if (copyId.empty()) {
    copyId = CatalyxInstall::NewCopyId(platform::KnownFolders::ProgramFolder());
    platform::SaveSetting(app, "Catalyx", "CatalyxCopyIDNo", copyId);
  }
  // Registered again, the library keeps its slot and its copy is made anew.
  bool exists = false;
  for (const CatalyxInstall::Slot& s : CatalyxInstall::LoadInstalled(app)) {
    std::string folder = s.folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    exists = exists || rt::UCase(folder + s.masterName) == rt::UCase(file);
  }
  std::string error;
  if (!CatalyxInstall::AddLibrary(app, file, copyId, exists, error))
    return fail("the library " + file + " could not be registered: " + error);
  std::cerr << kName << ": " << file << " is registered; it opens with " << kName << "\n";
  return 0;
}

// The section and process of the first running host: "Data Exchange", then the numbered ones.
bool findHost(std::string& section, int& pid) {
  std::vector<std::string> sections{"Data Exchange"};
  for (int n = 1; n <= 25; ++n) sections.push_back("Data Exchange_" + std::to_string(n));
  for (const std::string& s : sections)
    if ((pid = ToolFrame::gfnSectionHostPid(s)) != 0) {
      section = s;
      return true;
    }
  return false;
}

int openBesideHost() {
  std::string section;
  int hostPid = 0;
  if (!findHost(section, hostPid))
    return failInBox("VeldraDesk is not running for this user: start it first (VeldraDesk [files]), then run " +
                         std::string(kName) + " again",
                     "VeldraDesk is not running. The photometric libraries open beside a running VeldraDesk: "
                     "start VeldraDesk first, then open the libraries again.");
  // The host's main window carries the caption that the host wrote into its own section (another
  // host's, in the setting of them all, would not match); right after its start it may not be
  // written or shown yet.
  std::string caption;
  platform::Windows::Handle window = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((window = platform::Windows::FindByProcessId(
              hostPid, platform::NamesToQString(caption = ToolFrame::gfnHostCaption(section)))) == 0 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (window == 0)
    return failInBox("the window \"" + caption + "\" of VeldraDesk (process " + std::to_string(hostPid) +
                         ") was not found",
                     "The window of the running VeldraDesk was not found: the photometric libraries cannot open "
                     "beside it.");
  // This process becomes the library tool, so its id makes the instance key unique. The host's
  // loaded count is not known here: the tool asks for it with its first send, and the host keeps
  // its own limit of 25 files.
  const std::string fields =
      ToolFrame::gfnToolStartFields(window, -1, "L" + std::to_string(::getpid()), 0, section);
  const std::string program = platform::KnownFolders::ProgramFolder() + "/CatalyxKeeper";
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(fields.c_str()), nullptr};
  ::execv(program.c_str(), argv.data());
  return fail("cannot start " + program + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool add = args.size() == 2 && args[0] == "--add";
  if (!args.empty() && !add) {
    std::cerr << "usage: " << kName << "              open the library tool beside the running VeldraDesk\n"
              << "       " << kName << " --add FILE   register a library file (*.cyx)\n";
    return 2;
  }
  try {
    platform::SettingsStore::Instance();
    if (add) return addLibrary(args[1]);
    // The host's window is looked up on the display it shows on.
    platform::QtArgs qtArgs(argv);
    QApplication app(qtArgs.argc, qtArgs.argv);
    return openBesideHost();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
