#pragma once
// Runs build/bin/photodump with the given arguments (a shell command line) and returns what it
// printed on its standard output.
#include <cstdio>
#include <string>

inline std::string RunPhotodump(const std::string& args) {
  const std::string cmd = std::string(VELDRA_BIN_DIR) + "/photodump " + args + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}
