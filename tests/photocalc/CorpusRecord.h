#pragma once
// Corpus IES files read by the IES reader into records, for the calculation tests and benchmarks.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "readers/PhotometricRecord.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers/WholeGridLayout.h"

namespace corpustest {

// The corpus's largest web runs its candela groups on within lines, which the reader refuses.
inline constexpr const char* kLargestWeb = "eu_Preliminar_Interlab_IPT_fotometria_1.ies";

// The record of corpus file ies/<name> (the largest web laid out one group per line), candela
// scale 1; empty when the file is missing or gives no web. Findings of the reader do not matter.
inline std::optional<PhotometricRecord> ReadCorpusIES(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(VELDRA_CORPUS) / "ies" / name;
  if (!fs::is_regular_file(source)) return std::nullopt;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  std::string text = ReadWhole(source);
  if (name == kLargestWeb) text = LayOutOneGroupPerLine(text);
  const fs::path dir = fs::temp_directory_path() / ("veldra-corpus-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / name).string(), message;
  std::ofstream(path, std::ios::binary) << text;
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = PhotometricRecord{};  // no earlier file's web stands in for a failed read
  VeldraMain::gsbReadIESFile(path, message, 0);
  fs::remove_all(dir);
  PhotometricRecord r = VeldraMain::ScratchRecords(1);
  if (r.NumVertAngles < 1 || r.NumHorAngles < 1) return std::nullopt;
  r.CandelaFactor = 1.0f;
  return r;
}

}  // namespace corpustest
