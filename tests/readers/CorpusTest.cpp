// Every IES file of the shared corpus reads without a crash; files with lone line ends are
// repaired into a copy inside a scratch folder (the corpus itself is never written).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

bool hasLoneLineEnd(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return true;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return true;
  }
  return false;
}

TEST(IESCorpus, EveryFileReads) {
  const fs::path corpus = fs::path(VELDRA_CORPUS) / "ies";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int boxes = 0;
  rt::SetMsgBoxHook([&](const std::string&, int, const std::string&) { ++boxes; return rt::vbOK; });
  int files = 0, accepted = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ScratchDir dir;
    const std::string name = entry.path().filename();
    const std::string copy = dir.file(name);
    fs::copy_file(entry.path(), copy);
    const std::string bytes = readBytes(copy);
    const int boxesBefore = boxes;
    std::string path = copy, message;
    VeldraMain::gsbReadIESFile(path, message, 0);
    ++files;
    SCOPED_TRACE(name + ": " + message);
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    // Every file with lone line ends is repaired unless its numbers are refused first.
    if (hasLoneLineEnd(bytes) && message.find("exponential data") == std::string::npos) {
      const std::string stem = entry.path().stem();
      EXPECT_EQ(path, dir.file(stem + "_Repaired" + entry.path().extension().string()));
      EXPECT_EQ(boxes, boxesBefore + 1);
    } else {
      EXPECT_EQ(path, copy);
    }
    if (!message.empty()) continue;
    ++accepted;
    // What is read is what the file holds: every angle and every grid point present.
    EXPECT_EQ(r.Filename, path);
    EXPECT_EQ(r.VertAngles.Count(), r.NumVertAngles);
    EXPECT_EQ(r.HorAngles.Count(), r.NumHorAngles);
    ASSERT_TRUE(r.Candela.IsAllocated());
    EXPECT_EQ(r.Candela.UBound(1), r.NumHorAngles);
    EXPECT_EQ(r.Candela.UBound(2), r.NumVertAngles);
    double largest = 0;
    for (int h = 1; h <= r.NumHorAngles; ++h)
      for (int v = 1; v <= r.NumVertAngles; ++v) largest = std::max(largest, r.Candela(h, v));
    EXPECT_EQ(r.MaxCandela, largest);
  }
  rt::SetMsgBoxHook({});
  EXPECT_GT(files, 0);
  EXPECT_GT(accepted, files / 2) << "most corpus files are well-formed";
}

}  // namespace
