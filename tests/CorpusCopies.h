// Copies of the corpus's IES and EULUMDAT files in a scratch folder, sorted by name. The host's
// read repairs a file without CR LF beside it, and the shared corpus must stay as it is, so a
// program that reads corpus files as the host does reads these.
#pragma once

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> CorpusCopies() {
  static QTemporaryDir copies;
  std::vector<std::string> files;
  for (const char* folder : {"ies", "ldt"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELDRA_CORPUS) + "/" + folder)) {
      const std::filesystem::path copy = std::filesystem::path(copies.path().toStdString()) /
                                         (std::string(folder) + "_" + entry.path().filename().string());
      std::filesystem::copy_file(entry.path(), copy, std::filesystem::copy_options::overwrite_existing);
      files.push_back(copy.string());
    }
  std::sort(files.begin(), files.end());
  return files;
}
