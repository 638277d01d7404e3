#pragma once
// The photometric files that the tools' calculations are checked on, each with rewrites that
// describe the same luminaire in another form:
//  - the multiplier rewrite: every candela value halved and the candela multiplier doubled;
//  - the unit rewrite: the luminous dimensions in the other unit (feet and metres).
// A tool's figures must be the same for a file and its multiplier rewrite, and for its unit
// rewrite wherever a figure holds no length. The files are the corpus's and the photometric
// fixtures' that read without a finding, read with the host's readers from scratch copies.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform_core/TempFolder.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"

struct RewriteFile {
  std::string name;  // the folder and file name, for messages
  PhotometricRecord record;
};

// Scratch copies of the corpus's IES and EULUMDAT files ("ies_" or "ldt_" and the name) and of the
// fixtures' ("fixture_" and the path), sorted by name: the host's read repairs a file beside it.
inline std::vector<std::string> RewriteFilePaths() {
  static TempFolder copies;
  std::vector<std::pair<std::filesystem::path, std::string>> sources;
  for (const char* folder : {"ies", "ldt"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELDRA_CORPUS) + "/" + folder))
      sources.emplace_back(entry.path(), std::string(folder) + "_" + entry.path().filename().string());
  const std::filesystem::path fixtures(VELDRA_FIXTURES);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string relative = std::filesystem::relative(entry.path(), fixtures).string();
    if (!entry.is_regular_file() || (ext != ".ies" && ext != ".ldt") || relative.rfind("fuzz", 0) == 0) continue;
    std::string flat = "fixture_" + relative;
    std::replace(flat.begin(), flat.end(), '/', '_');
    sources.emplace_back(entry.path(), flat);
  }
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  for (const auto& [from, name] : sources) {
    std::filesystem::copy_file(from, copies / name, std::filesystem::copy_options::overwrite_existing);
    paths.push_back(copies / name);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The file at path as the host reads it, or nothing when it does not read without a finding
// (message boxes answered OK and not shown).
inline std::optional<RewriteFile> ReadRewriteFile(std::string path) {
  const std::string name = std::filesystem::path(path).filename().string();
  std::string message;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return static_cast<int>(rt::vbOK); });
  VeldraMain::ScratchRecords.ReDim(0);
  ReadPhotometricFile(path, message);
  rt::SetMsgBoxHook({});
  std::optional<RewriteFile> file;
  if (message.empty() && VeldraMain::ScratchRecords.IsAllocated() && VeldraMain::ScratchRecords.UBound() >= 1)
    file = RewriteFile{name, VeldraMain::ScratchRecords(1)};
  VeldraMain::ScratchRecords.ReDim(0);
  return file;
}

// The paths of the files that read without a finding: the parameters of the tests that check a
// tool file by file, so that no case is listed for a file that cannot take part.
inline std::vector<std::string> CleanRewriteFilePaths() {
  std::vector<std::string> out;
  for (const std::string& path : RewriteFilePaths())
    if (ReadRewriteFile(path)) out.push_back(path);
  return out;
}

// Every file that reads without a finding.
inline const std::vector<RewriteFile>& RewriteFiles() {
  static const std::vector<RewriteFile> files = [] {
    std::vector<RewriteFile> out;
    for (const std::string& path : RewriteFilePaths())
      if (std::optional<RewriteFile> f = ReadRewriteFile(path)) out.push_back(std::move(*f));
    return out;
  }();
  return files;
}

// A test name of a file's path: its name with every character but letters and digits as "_".
inline std::string RewriteTestName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

inline PhotometricRecord MultiplierRewrite(PhotometricRecord r) {
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(h, v) /= 2;
  r.Multiplier *= 2;
  return r;
}

inline PhotometricRecord UnitRewrite(PhotometricRecord r) {
  const float factor = r.UnitsType == 1 ? 0.3048f : 1 / 0.3048f;
  r.UnitsType = r.UnitsType == 1 ? 2 : 1;
  r.Width *= factor;
  r.Length *= factor;
  r.Height *= factor;
  return r;
}

// The record as a report tool receives it from the host: candela times the multiplier.
inline PhotometricRecord AsReceived(const PhotometricRecord& r) {
  PhotometricRecords from(1), to(1);
  from(1) = r;
  ToolFrame::gsbCopyRecord(from, 1, to, 1, -1);
  return to(1);
}

