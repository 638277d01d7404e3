#pragma once
// Every file and link below a folder by its path, with its identity and its bytes (a link: what it
// names): two readings are equal only when each is the very same file, byte for byte.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::map<std::string, std::string> FolderIdentities(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    std::string content;
    if (S_ISLNK(st.st_mode)) {
      content = fs::read_symlink(it->path()).string();
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), {});
    }
    out[it->path().lexically_relative(folder).string()] = std::to_string(st.st_ino) + ":" + content;
  }
  return out;
}
