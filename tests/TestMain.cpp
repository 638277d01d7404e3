// The main of every test program. Under CTest (VELDRA_TEST_OWN_HOME set) the process first takes a
// home of its own, so that no result depends on the machine it runs on: not the real home's files
// (the settings store below ~/.config, Qt's file-dialog history, the browser engine's profiles),
// not XDG folders set for the user, not a shared data folder at /var/lib/veldra, whose presence
// changes where the programs keep their shared folders. CTest's environment fixes the locale
// (C.UTF-8); a test that wants another sets it itself.
//
// The programs a test starts inherit the home; a test that starts one as another user, or on a
// shared folder, sets HOME and VELDRA_SYSTEM_DATA for it as before (the marker is taken away, so
// that a test program started by a test keeps what it is given).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ownHome;
pid_t ownHomeMaker = 0;

std::string realHome() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

void removeOwnHome() {
  // A child that ends without exec (a fork whose exec failed) leaves the home to its maker.
  if (ownHome.empty() || getpid() != ownHomeMaker) return;
  std::error_code ec;
  std::filesystem::remove_all(ownHome, ec);
}

// Runs before any test file's own start-up code (the browser engine's set-up reads the home).
__attribute__((constructor(101))) void takeOwnHome() {
  if (!std::getenv("VELDRA_TEST_OWN_HOME")) return;
  unsetenv("VELDRA_TEST_OWN_HOME");
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/veldra-test-home-XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  ownHome = pattern;
  ownHomeMaker = getpid();
  // Caches only make a start faster (the GL shaders compiled before): they stay the user's.
  if (!std::getenv("XDG_CACHE_HOME")) setenv("XDG_CACHE_HOME", (realHome() + "/.cache").c_str(), 1);
  setenv("HOME", ownHome.c_str(), 1);
  for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"}) unsetenv(v);
  // No shared layout: a test of one makes its own folder and names it.
  setenv("VELDRA_SYSTEM_DATA", (ownHome + "/no-shared-layout").c_str(), 1);
  std::atexit(removeOwnHome);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
