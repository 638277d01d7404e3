// What the readers make of paths that are not plain photometric files: links, FIFOs, devices,
// folders and files beyond the size cap; the bytes a read gives; the mode of a repaired copy; the
// fast number path.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "readers/PhotometricFile.h"
#include "readers/PlainDecimal.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers/ScratchDir.h"

namespace {

const std::string kCrLfIes =
    "[TEST] t\r\nTILT=NONE\r\n1 1000 1 2 1 1 1 0 0 0\r\n1 1 100\r\n0 90\r\n0\r\n5 5\r\n";

class QuietBoxes {
 public:
  QuietBoxes() {
    rt::SetMsgBoxHook([this](const std::string&, int, const std::string&) {
      ++count;
      return rt::vbOK;
    });
  }
  ~QuietBoxes() { rt::SetMsgBoxHook({}); }
  int count = 0;
};

// Reads path with the reader its extension names, on another thread, so that a read that
// blocks fails the test instead of hanging it; a FIFO is then opened for writing to free it.
std::string readWithin(const std::string& path) {
  auto done = std::async(std::launch::async, [path] {
    std::string p = path, message;
    ReadPhotometricFile(p, message);
    return message;
  });
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    const int w = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (w >= 0) ::close(w);
    ADD_FAILURE() << "the read of " << path << " blocked";
  }
  return done.get();
}

struct KindCase {
  const char* name;
  // Makes the file named path inside dir (whose other files it may make too).
  void (*make)(const ScratchDir& dir, const std::string& path);
  const char* messageStart;  // the message begins so ("" : read clean)
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class PathKinds : public ::testing::TestWithParam<std::tuple<KindCase, const char*>> {};

TEST_P(PathKinds, AreRefusedAtOnceOrReadAsTheirTarget) {
  const KindCase& c = std::get<0>(GetParam());
  const std::string extension = std::get<1>(GetParam());
  ScratchDir dir;
  QuietBoxes boxes;
  const std::string path = dir.file("lamp" + extension);
  c.make(dir, path);
  const std::string message = readWithin(path);
  if (std::string(c.messageStart).empty() && extension == std::string(".ies"))
    EXPECT_EQ(message, "");
  else if (!std::string(c.messageStart).empty())
    EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
  EXPECT_FALSE(std::filesystem::exists(dir.file("lamp_Repaired" + extension)))
      << "nothing is repaired through a link or from a non-file";
  EXPECT_EQ(boxes.count, 0);
}

const KindCase kKinds[] = {
    {"Fifo", [](const ScratchDir&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "Not a regular file"},
    {"LinkToDevZero",
     [](const ScratchDir&, const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
     "Not a regular file"},
    {"Folder", [](const ScratchDir&, const std::string& p) { std::filesystem::create_directory(p); },
     "Not a regular file"},
    {"BeyondTheSizeCap",
     [](const ScratchDir& d, const std::string& p) {
       d.write(std::filesystem::path(p).filename(), "");
       std::filesystem::resize_file(p, 33u * 1024 * 1024);
     },
     "File is too big (more than 33,554,432 bytes) to be a photometric file."},
    {"LinkToItself", [](const ScratchDir&, const std::string& p) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); },
     "Not a regular file"},
    {"LinkToOwnCrLfFile",
     [](const ScratchDir& d, const std::string& p) {
       d.write("target.ies", kCrLfIes);
       ASSERT_EQ(::symlink(d.file("target.ies").c_str(), p.c_str()), 0);
     },
     ""},
    {"LinkToLfOnlyFile",
     [](const ScratchDir& d, const std::string& p) {
       std::string lf;
       for (char ch : kCrLfIes)
         if (ch != '\r') lf += ch;
       d.write("target.ies", lf);
       ASSERT_EQ(::symlink(d.file("target.ies").c_str(), p.c_str()), 0);
     },
     "Unable to repair (add delimiters) and save file: the file is a symbolic link"},
};

INSTANTIATE_TEST_SUITE_P(EveryReader, PathKinds,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values(".ies", ".ldt", ".cib")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::string(std::get<1>(info.param)).substr(1);
                         });

TEST(PathKinds, LinkToAnotherUsersFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  ScratchDir dir;
  QuietBoxes boxes;
  const std::string target = dir.write("target.ies", kCrLfIes);
  ASSERT_EQ(::chown(target.c_str(), 4242, 4242), 0);
  const std::string link = dir.file("lamp.ies");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(readWithin(link), "The link names a file of another user: " + link + "\r\n");
}

// Every byte of the file, NULs and all, and no more, across the sizes where a string keeps its text
// inline, at page edges and beyond one megabyte; a file of the cap's size is read, one byte more
// is refused.
TEST(ReadPhotometricBytes, GivesEveryByteOfTheFileAndNoMore) {
  ScratchDir dir;
  for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 4095u, 4096u, 4097u, 65539u, 3u << 20}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) % 256);
    const std::string path = dir.write("lamp.ies", bytes);
    const VeldraMain::detail::PhotometricFile file = VeldraMain::detail::ReadPhotometricBytes(path);
    ASSERT_EQ(file.bytes.size(), size);
    EXPECT_TRUE(file.bytes == bytes);
    EXPECT_EQ(file.bytes.c_str()[size], '\0') << "the text ends as a C string does";
  }
  const std::string atCap = dir.write("cap.ies", std::string(100, 'x'));
  EXPECT_EQ(VeldraMain::detail::ReadPhotometricBytes(atCap, 100).bytes, std::string(100, 'x'));
  const std::string beyond = dir.write("beyond.ies", std::string(101, 'x'));
  try {
    VeldraMain::detail::ReadPhotometricBytes(beyond, 100);
    ADD_FAILURE() << "a file beyond the cap was read";
  } catch (const VeldraMain::detail::FileRefused& e) {
    EXPECT_EQ(e.description(), "File is too big (more than 100 bytes) to be a photometric file.");
  }
}

// A path that names nothing to read fails with the system's error, wherever the fault lies: the
// file missing, through a dangling link, a file taken for a folder, a circle of folder links.
TEST(ReadPhotometricBytes, FailsWithTheSystemsErrorOfThePath) {
  ScratchDir dir;
  dir.write("plain.ies", kCrLfIes);
  ASSERT_EQ(::symlink(dir.file("missing.ies").c_str(), dir.file("dangling.ies").c_str()), 0);
  ASSERT_EQ(::symlink("circle", dir.file("circle").c_str()), 0);
  struct Row {
    const char* name;
    int number;
  };
  for (const Row& row : {Row{"missing.ies", rt::errFileNotFound}, Row{"nofolder/lamp.ies", rt::errFileNotFound},
                         Row{"dangling.ies", rt::errFileNotFound}, Row{"plain.ies/lamp.ies", rt::errPathNotFound},
                         Row{"circle/lamp.ies", rt::errDeviceIO}}) {
    SCOPED_TRACE(row.name);
    try {
      VeldraMain::detail::ReadPhotometricBytes(dir.file(row.name));
      ADD_FAILURE() << "the path was read";
    } catch (const VeldraMain::detail::FileRefused& e) {
      ADD_FAILURE() << "refused as a kind of file: " << e.description();
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), row.number);
    }
  }
}

TEST(RepairedCopyMode, IsTheSourcesMode) {
  for (const mode_t mode : {0600, 0640, 0644}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    QuietBoxes boxes;
    std::string path = dir.write("lamp.ies", "x\n"), message;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), -1) << message;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
}

}  // namespace

// The readers' fast number path gives exactly what the full conversion gives, in single and in
// double precision: a table of edges and a sweep of decimals as photometric files write them.
TEST(PlainDecimal, AgreesWithFromCharsBitForBit) {
  std::vector<std::string> texts = {"0", "0.0", ".5", "5.", "16777216", "16777217", "0.1", "0.3",
                                    "9007199254740992", "9007199254740993", "123456789012345678",
                                    "1234.5678901", "0.0000000001", "3.4028235", "00000000000000000001"};
  std::uint64_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const std::string digits = std::to_string((seed >> 20) % 100000000000ull);
    const std::size_t point = (seed >> 8) % (digits.size() + 1);
    texts.push_back(digits.substr(0, point) + "." + digits.substr(point));
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    double d = 0, dRef = 0;
    float f = 0, fRef = 0;
    std::from_chars(t.data(), t.data() + t.size(), dRef);
    std::from_chars(t.data(), t.data() + t.size(), fRef);
    if (VeldraMain::detail::PlainDecimal(t, d)) ASSERT_EQ(std::memcmp(&d, &dRef, sizeof d), 0);
    if (VeldraMain::detail::PlainDecimal(t, f)) ASSERT_EQ(std::memcmp(&f, &fRef, sizeof f), 0);
  }
}
