// The package cabinet reader on cabinets that the tests pack with gcab from small folder trees;
// hostile ones by overwriting a stored name with one of the same length (CFFILE names carry no
// checksum), a truncated one by cutting the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cabinet.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/CabFile.h"

namespace fs = std::filesystem;

namespace {

struct PackedFile {
  std::string name;  // relative, "/" between folders
  std::string bytes;
};

// Lays the files out under <scratch>/src and packs them (compressed) into <scratch>/<cab>.
std::string Pack(const ScratchDir& dir, const std::string& cab, const std::vector<PackedFile>& files) {
  const fs::path src = fs::path(dir.path()) / ("src-" + cab);
  std::string names;
  for (const auto& f : files) {
    fs::create_directories((src / f.name).parent_path());
    dir.write(fs::relative(src / f.name, dir.path()).string(), f.bytes);
    names += " '" + f.name + "'";
  }
  const std::string out = dir.file(cab);
  const std::string command = "cd '" + src.string() + "' && gcab -c -z '" + out + "'" + names;
  if (std::system(command.c_str()) != 0) ADD_FAILURE() << "gcab failed: " << command;
  return out;
}

// Overwrites the first stored occurrence of `from` with `to` (of the same length).
void Rename(const std::string& cab, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  std::string bytes = readBytes(cab);
  const std::size_t at = bytes.find(from + '\0');
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, to.size(), to);
  std::ofstream(cab, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       ++it)
    if (!it->is_directory()) out.push_back(fs::relative(it->path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

const std::vector<PackedFile> kPackage = {
    {"a.cyx", "library"}, {"img/b.jpg", "picture"}, {"info/c.txt", "text"}};

TEST(CabFile, GetInfoReportsEveryFileInOrderAndWritesNothing) {
  ScratchDir dir;
  CABFile cab;
  cab.CabName = Pack(dir, "p.pdp", kPackage);
  std::vector<std::string> found;
  cab.FileFound = [&](const std::string& name, const CabDate& date, std::int32_t size,
                      const std::string& path) {
    found.push_back(path + "|" + name + "|" + std::to_string(size));
    EXPECT_GE(date.year, 2000);
  };
  const auto before = FilesUnder(dir.path());
  EXPECT_TRUE(cab.GetInfo(""));
  EXPECT_EQ(found, (std::vector<std::string>{"|a.cyx|7", "img\\|b.jpg|7", "info\\|c.txt|4"}));
  EXPECT_EQ(FilesUnder(dir.path()), before);
  EXPECT_EQ(cab.FileCount(), 3);
  EXPECT_EQ(cab.FileCount(), 3);  // the counter starts anew on every read

  // GetInfo matches the full name, GetXML the name part; both ignore case and stop at the match.
  found.clear();
  EXPECT_TRUE(cab.GetInfo("b.jpg"));
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(cab.GetInfo("IMG\\B.JPG"));
  EXPECT_EQ(found, (std::vector<std::string>{"img\\|b.jpg|7"}));
  const std::string xml = cab.GetXML("B.jpg");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?><CABFILE CABFILENAME = '" + cab.CabName + "'><FILES><FILE>"
                      "<FULLNAME>img\\b.jpg</FULLNAME><NAME>b.jpg</NAME><DATE>", 0), 0u)
      << xml;
  EXPECT_NE(xml.find("</DATE><SIZE>7</SIZE><PATH>img\\</PATH></FILE>\r\n</FILES></CABFILE>"),
            std::string::npos)
      << xml;
}

TEST(CabFile, ExtractUnpacksTheTreeWithEventsAndHonoursMatchAndCancel) {
  ScratchDir dir;
  const std::string cab = Pack(dir, "p.pdp", kPackage);
  struct {
    const char* output;     // under the scratch folder
    const char* only;       // FileToExtract
    const char* cancelled;  // refused by BeforeExtract
    std::vector<std::string> written;
  } cases[] = {
      {"lib", "", "", {"a.cyx", "img/b.jpg", "info/c.txt"}},
      {"lib2/", "", "", {"a.cyx", "img/b.jpg", "info/c.txt"}},  // a trailing "/" changes nothing
      {"one", "IMG\\B.JPG", "", {"img/b.jpg"}},
      {"cancel", "", "img\\b.jpg", {"a.cyx", "info/c.txt"}},
  };
  for (const auto& c : cases) {
    const std::string out = dir.file(c.output);
    fs::create_directories(out);
    CABFile f;
    f.CabName = cab;
    std::vector<std::string> before, after;
    f.BeforeExtract = [&](const std::string& name, bool& cancel) {
      before.push_back(name);
      cancel = name == c.cancelled;
    };
    f.AfterExtract = [&](const std::string& target) { after.push_back(target); };
    EXPECT_TRUE(f.Extract(c.only, out, "")) << c.output;
    EXPECT_EQ(FilesUnder(out), c.written) << c.output;
    EXPECT_EQ(after.size(), c.written.size()) << c.output;
    EXPECT_EQ(before.size(), c.written.size() + (*c.cancelled ? 1 : 0)) << c.output;
    for (const auto& t : after) EXPECT_TRUE(fs::exists(t)) << t;
  }
  EXPECT_EQ(readBytes(dir.file("lib/img/b.jpg")), "picture");
}

TEST(CabFile, EmptyOrMissingCabinetFailsAsEachOperationShould) {
  CABFile f;
  EXPECT_FALSE(f.Extract("", "/tmp", ""));
  EXPECT_FALSE(f.GetInfo(""));
  const char* text =
      "You must set the CabName property before taking any action on the CabFile object.";
  try {
    f.FileCount();
    ADD_FAILURE() << "FileCount raised nothing";
  } catch (const CabFileError& e) {
    EXPECT_EQ(e.number(), CABFile::kNoCabName);
    EXPECT_EQ(e.number(), -2147219548);
    EXPECT_EQ(e.description(), text);
    EXPECT_EQ(e.source(), "CabFile");
  }
  try {
    f.GetXML("");
    ADD_FAILURE() << "GetXML raised nothing";
  } catch (const CabFileError& e) {
    EXPECT_EQ(e.description(), text);
    EXPECT_EQ(e.source(), "CabFile.GetXML");
  }
  ScratchDir dir;
  f.CabName = dir.file("missing.pdp");
  try {
    f.FileCount();
    ADD_FAILURE() << "FileCount raised nothing";
  } catch (const CabFileError& e) {
    EXPECT_EQ(e.number(), 2);
    EXPECT_EQ(e.description(), "The system cannot find the file specified.");
  }
  EXPECT_EQ(CABFile::mfnWinErrorText(112), "There is not enough space on the disk.");
  EXPECT_EQ(CABFile::mfnWinErrorText(7), "Unknown error.");
}

// A cabinet with one name that would leave the target is refused whole: nothing is written,
// neither the good file before it nor anything outside.
TEST(CabFile, ACabinetWithAnEscapingNameIsRefusedWhole) {
  const struct {
    const char* stored;  // as packed, "/" between folders
    const char* inCab;   // as the cabinet holds it
    const char* hostile;
  } cases[] = {
      {"zzzz", "zzzz", "..\\x"},  {"zz", "zz", "/x"},          {"zzz", "zzz", "C:x"},
      {"d/zzzz", "d\\zzzz", "d\\..\\x"}, {"a/zb", "a\\zb", "a\\\\b"}, {"zz", "zz", ".."},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string cab = Pack(dir, "p.pdp", {{"good.txt", "good"}, {c.stored, "evil"}});
    Rename(cab, c.inCab, c.hostile);
    const std::string out = dir.file("t/lib");
    fs::create_directories(out);
    const auto before = FilesUnder(dir.path());
    CABFile f;
    f.CabName = cab;
    int seen = 0;
    f.BeforeExtract = [&](const std::string&, bool&) { ++seen; };
    EXPECT_FALSE(f.Extract("", out, "")) << c.hostile;
    EXPECT_NE(f.Refusal().find(std::string("the name of its file \"") + c.hostile + "\" is no relative name"),
              std::string::npos)
        << f.Refusal();
    EXPECT_EQ(seen, 0) << c.hostile;
    EXPECT_EQ(FilesUnder(dir.path()), before) << c.hostile;
    try {
      f.FileCount();
      ADD_FAILURE() << c.hostile << ": counted";
    } catch (const CabFileError& e) {
      EXPECT_EQ(e.number(), 13) << c.hostile;
      EXPECT_EQ(e.description(), "Invalid data.");
    }
  }
}

// A cabinet is refused whole before anything is written, saying why, when its files would unpack
// to far more than a package of photometric files does from its size (a hundred times, beyond a
// floor, whatever the sizes its header claims), or when it holds more
// files than the limit.
TEST(CabFile, ACabinetThatUnpacksTooMuchOrHoldsTooManyFilesIsRefusedWholeSayingWhy) {
  ScratchDir dir;
  const std::string bomb = Pack(dir, "bomb.pdp", {{"a.cyx", "library"}, {"zeros.ies", std::string(4096, '\0')}});
  {
    // The size the header gives the second file (the four bytes 16 before its name): 2 GB.
    std::string bytes = readBytes(bomb);
    const std::size_t name = bytes.find(std::string("zeros.ies") + '\0');
    ASSERT_NE(name, std::string::npos);
    bytes.replace(name - 16, 4, std::string("\xff\xff\xff\x7f", 4));
    std::ofstream(bomb, std::ios::binary | std::ios::trunc) << bytes;
  }
  const std::string out = dir.file("lib");
  fs::create_directories(out);
  CABFile f;
  f.CabName = bomb;
  EXPECT_FALSE(f.Extract("", out, ""));
  EXPECT_TRUE(FilesUnder(out).empty());
  EXPECT_EQ(f.Refusal(), "its files unpack to more than " + std::to_string(platform::CabinetLimits{}.ratioFloor) +
                             " bytes");

  const std::string hundred(100, '1');
  const std::string three = Pack(dir, "three.pdp", {{"a.cyx", hundred}, {"b.ies", hundred}, {"c.ies", hundred}});
  platform::Cabinet cabinet;
  platform::CabinetLimits limits;
  limits.maxEntries = 2;
  EXPECT_EQ(cabinet.Open(three, limits), platform::Cabinet::kInvalidData);
  EXPECT_EQ(cabinet.Refusal(), "it holds more than 2 files");
  limits.maxEntries = 3;
  EXPECT_EQ(cabinet.Open(three, limits), platform::Cabinet::kOk);
  EXPECT_EQ(cabinet.Refusal(), "");
  // Beyond the floor, the ratio to the package's own size counts.
  const std::uint64_t size = fs::file_size(three);
  ASSERT_LT(size, 300u);
  limits.ratioFloor = 8;
  limits.maxRatio = 10;
  EXPECT_EQ(cabinet.Open(three, limits), platform::Cabinet::kOk);
  limits.maxRatio = 1;
  EXPECT_EQ(cabinet.Open(three, limits), platform::Cabinet::kInvalidData);
  EXPECT_EQ(cabinet.Refusal(), "its files unpack to more than " + std::to_string(size) + " bytes (1 times the package's " +
                                   std::to_string(size) + " bytes)");
}

// A link in the target folder is never followed, whether it stands for a folder on the way or
// for the file itself; the file outside keeps its contents.
TEST(CabFile, ALinkInTheTargetIsNotFollowed) {
  ScratchDir dir;
  const std::string cab = Pack(dir, "p.pdp", {{"img/b.jpg", "picture"}, {"a.cyx", "library"}});
  fs::create_directories(dir.file("outside"));
  dir.write("outside/a.cyx", "precious");
  for (const char* link : {"img", "a.cyx"}) {
    const std::string out = dir.file(std::string("lib-") + link);
    fs::create_directories(out);
    fs::create_symlink(std::string(link) == std::string("img") ? dir.file("outside")
                                                               : dir.file("outside/a.cyx"),
                       out + "/" + link);
    CABFile f;
    f.CabName = cab;
    EXPECT_FALSE(f.Extract("", out, "")) << link;
    EXPECT_EQ(FilesUnder(dir.file("outside")), (std::vector<std::string>{"a.cyx"})) << link;
    EXPECT_EQ(readBytes(dir.file("outside/a.cyx")), "precious") << link;
  }
}

// A cabinet cut short opens or not, but never leaves a partial file behind.
TEST(CabFile, ATruncatedCabinetFailsAndLeavesNoPartialFile) {
  ScratchDir dir;
  std::string big;
  for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007) + ",";
  const std::string cab = Pack(dir, "p.pdp", {{"big.ies", big}});
  const std::string whole = readBytes(cab);
  for (const std::size_t keep : {whole.size() / 2, std::size_t{70}, std::size_t{20}}) {
    dir.write("cut.pdp", whole.substr(0, keep));
    const std::string out = dir.file("cut-" + std::to_string(keep));
    fs::create_directories(out);
    CABFile f;
    f.CabName = dir.file("cut.pdp");
    EXPECT_FALSE(f.Extract("", out, "")) << keep;
    EXPECT_TRUE(FilesUnder(out).empty()) << keep;
  }
}

TEST(CabFile, StoredDatesReadAsStoredAndImpossibleOnesAsZero) {
  // 2024-02-29 13:45:58 as a DOS date and time.
  const std::uint16_t date = ((2024 - 1980) << 9) | (2 << 5) | 29;
  const std::uint16_t time = (13 << 11) | (45 << 5) | 29;
  EXPECT_EQ(CABFile::DateOf(date, time), (CabDate{2024, 2, 29, 13, 45, 58}));
  EXPECT_EQ(CABFile::DateText(CABFile::DateOf(date, time)), "2024-02-29 13:45:58");
  const std::uint16_t notLeap = ((2023 - 1980) << 9) | (2 << 5) | 29;
  EXPECT_EQ(CABFile::DateOf(notLeap, time), CabDate{});
  EXPECT_EQ(CABFile::DateOf(date, (24 << 11)), CabDate{});
}

TEST(CabFile, XmlTextsAreEscaped) {
  EXPECT_EQ(CABFile::mfnXMLElement("x", "CABFILE", "CABFILENAME", "a'b<&>.cab"),
            "<CABFILE CABFILENAME = 'a&apos;b&lt;&amp;&gt;.cab'>x</CABFILE>");
}

}  // namespace
