#pragma once
// What the opening tool's fuzz targets share: the input as a file in the scratch folder, the
// diagnosing reader run over it the way the per-file open runs it, and the checks on its outcome.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "tools/open/modOpen.h"

namespace fuzz {

// Answers to the automatic repairs, taken in turn from a start that the input's last byte picks:
// mostly the suggestion, sometimes a cancel or a value no reader expects.
inline const char* const kRepairAnswers[] = {nullptr, nullptr, nullptr, "0",    "-1",     "1E+39",
                                             "32768", "abc",   "",      "Cancelled", "2", nullptr};
inline constexpr int kRepairAnswerCount = sizeof kRepairAnswers / sizeof kRepairAnswers[0];

// Installs answers taken in turn from kRepairAnswers, starting at `start`.
inline void ScriptRepairs(int start) {
  static int next = 0;
  next = start % kRepairAnswerCount;
  modOpen::gAutoRepairHandler = [](const std::string&, const std::string& suggestion,
                                   const std::string&, int, const std::string&) {
    const char* a = kRepairAnswers[next];
    next = (next + 1) % kRepairAnswerCount;
    return a ? std::string(a) : suggestion;
  };
}

inline int StartFrom(const std::uint8_t* data, std::size_t size) { return size ? data[size - 1] : 0; }

// Every finding line names a line and a code the windows can show.
inline void ExpectFindingsWellFormed() {
  for (const std::string& f : modOpen::gFindings)
    if (f.compare(0, 5, "Line:") != 0 || (f.find(" ERROR: ") == std::string::npos &&
                                          f.find(" WARNING: ") == std::string::npos))
      Scratch::Fail("malformed finding line: " + f);
}

// Runs the diagnosing IES reader over the input as the text of `name` in the scratch folder
// (written there too, so that an external tilt file naming it is found); returns the result.
inline int ReadIes(const std::uint8_t* data, std::size_t size, int autoRepair, PhotometricRecord& r,
                   const char* name = "lamp.ies") {
  const Scratch& scratch = Scratch::Get();
  scratch.Clean();
  const std::string path = scratch.Write(name, data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  modOpen::gsbClearRecord(r);
  r.Filename = path;
  modOpen::glLineNumber = 0;
  long long pos = 1;
  const int result = modOpen::gfnReadIESFile(r, text, static_cast<long long>(text.size()), pos, autoRepair);
  if (result < modOpen::Clean || result > modOpen::WarningsOnly)
    Scratch::Fail("the reader returned " + std::to_string(result));
  ExpectFindingsWellFormed();
  return result;
}

// A record the reader called clean holds the web it describes.
inline void ExpectWebShape(const PhotometricRecord& r) {
  if (r.NumVertAngles < 1 || r.NumHorAngles < 1) Scratch::Fail("a clean record without a web");
  if (r.VertAngles.Count() != r.NumVertAngles || r.HorAngles.Count() != r.NumHorAngles)
    Scratch::Fail("angle lists disagree with their counts");
  if (!r.Candela.IsAllocated() || r.Candela.UBound(1) != r.NumHorAngles ||
      r.Candela.UBound(2) != r.NumVertAngles)
    Scratch::Fail("candela table disagrees with the angle counts");
}

// The outcome of the EULUMDAT and TM14 readers: clean without findings, or not fixable.
inline void ExpectOpenOutcome(const modOpen::ReaderOutcome& o) {
  if (o.result != modOpen::Clean && o.result != modOpen::NotFixable)
    Scratch::Fail("the reader returned " + std::to_string(o.result));
  ExpectFindingsWellFormed();
  if (o.result == modOpen::Clean) {
    if (!o.findings.empty()) Scratch::Fail("a clean result with findings");
    ExpectWebShape(o.record);
  }
}

}  // namespace fuzz
