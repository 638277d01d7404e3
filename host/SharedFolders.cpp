// veldra-shared-folders [FOLDER [GROUP]]: the administrator's command that makes the shared layout
// which every user's host uses, once, as root: FOLDER (the system's shared folder, by default
// $VELDRA_SYSTEM_DATA or /var/lib/veldra) and the maker's, the flagship's and the
// photometric-files folders below it, each root's and sticky, so that no user can move, remove or
// change what another keeps there. With GROUP (a name or number), or when FOLDER is already
// set-group-id (and root's), the folders are that group's, for its members only; else every user's.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/KnownFolders.h"
#include "runtime/RuntimeError.h"

namespace {

constexpr const char* kName = "veldra-shared-folders";

int Usage() {
  std::cerr << "usage: " << kName << " [FOLDER [GROUP]]\n"
            << "Makes, as root, the shared folders that every user's VeldraDesk uses below FOLDER (by default "
            << platform::KnownFolders::SystemDataFolder() << "), each one root's and sticky; with GROUP they are "
            << "that group's.\n";
  return 2;
}

// The group's number from its name or number; -1 when there is none.
long GroupOf(const std::string& text) {
  if (const group* g = ::getgrnam(text.c_str())) return static_cast<long>(g->gr_gid);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) return -1;
  const long long number = std::stoll(text);
  return platform::KnownFolders::IsGroupNumber(number) ? static_cast<long>(number) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 || (argc > 1 && argv[1][0] == '-')) return Usage();
  if (::geteuid() != 0) {
    std::cerr << kName << ": the shared folders are the administrator's: run this as root (sudo " << kName
              << ").\n";
    return 1;
  }
  const std::string folder = argc > 1 ? argv[1] : platform::KnownFolders::SystemDataFolder();
  long group = -1;
  if (argc > 2) {
    group = GroupOf(argv[2]);
    if (group < 0) {
      std::cerr << kName << ": there is no group " << argv[2] << ".\n";
      return 1;
    }
  } else if (struct stat st {}; ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) &&
                                st.st_uid == 0) {
    group = static_cast<long>(st.st_gid);  // a group's folder stays the group's (one root gave it)
  }
  try {
    for (const std::string& line : platform::KnownFolders::MakeSharedLayout(folder, group)) std::cout << line << "\n";
  } catch (const rt::RuntimeError& e) {
    std::cerr << kName << ": " << e.description() << "\nThe shared folders are not ready.\n";
    return 1;
  }
  std::cout << "The shared folders below " << folder << " are ready for "
            << (group >= 0 ? "the members of group " + std::to_string(group) : std::string("every user")) << ".\n";
  return 0;
}
