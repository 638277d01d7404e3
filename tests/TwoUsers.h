#pragma once
// Two users of one shared system folder (a folder standing in for /var/lib/veldra), for the tests
// whose steps run as each user in turn: the users, and a step of this test program run as one of
// them through the unprivileged runner (the program's own disabled case, told its step and data by
// the environment). VELDRA_UNPRIVILEGED_RUNNER is the runner's path.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace twousers {

constexpr uid_t kFirst = 65534;   // nobody
constexpr uid_t kSecond = 65533;  // a user without a name: his entries carry his number

inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Runs the case testCase of this program as user, on the shared folder system, with
// VELDRA_SHARED_STEP=step and the further assignments ("NAME='value' ..."); its exit status.
inline int RunStepAs(uid_t user, const std::string& system, const std::string& step, const std::string& assignments,
                     const std::string& testCase) {
  const std::string command = "env -u VELDRA_HOME VELDRA_SYSTEM_DATA='" + system + "' VELDRA_SHARED_STEP=" + step +
                              " " + assignments + " VELDRA_UNPRIVILEGED_UID=" + std::to_string(user) + " sh '" +
                              VELDRA_UNPRIVILEGED_RUNNER + "' /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_also_run_disabled_tests --gtest_filter=" + testCase;
  return std::system(command.c_str());
}

// A library package, "Outdoor.pdp" in folder, of a library and one file (made with gcab in
// folder/src), that every user may read: its path, empty when it could not be made.
inline std::string MakeOutdoorPackage(const std::string& folder) {
  const std::string src = folder + "/src", package = folder + "/Outdoor.pdp";
  std::filesystem::create_directory(src);
  std::ofstream(src + "/Outdoor.cyx") << "library";
  std::ofstream(src + "/a.ies") << "1000 cd";
  if (std::system(("cd '" + src + "' && gcab -c -z '" + package + "' Outdoor.cyx a.ies").c_str()) != 0) return {};
  ::chmod(package.c_str(), 0644);
  return package;
}

}  // namespace twousers
