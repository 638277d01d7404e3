#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../platform_core/TempFolder.h"
#include "host/QuorixImport.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(VELDRA_FIXTURES) + "/import/";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry below a folder, as paths relative to it (links included, never followed).
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    out.push_back(fs::relative(it->path(), folder).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A temp folder holding the scratch folder, the cloud folder beside it, and the messages shown.
class QuorixImport : public testing::Test {
 protected:
  void SetUp() override {
    folders_.scratch = top_ / "local/Veldra";
    folders_.cloud = top_ / "photo/PhotometricData_DownloadedFromCloud";
    fs::create_directories(folders_.scratch);
    fs::create_directories(folders_.cloud);
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string&) {
      messages_.push_back(prompt);
      styles_.push_back(style);
      return rt::vbOK;
    });
  }
  void TearDown() override { rt::SetMsgBoxHook(nullptr); }

  int Import(const std::string& path, const JSON::QuorixLimits& limits = {}) {
    return JSON::gfnImportQuorix(path, folders_, limits);
  }
  int ImportText(const std::string& text, const JSON::QuorixLimits& limits = {}) {
    const std::string path = top_ / "download.mrw";
    WriteBytes(path, text);
    return Import(path, limits);
  }
  // Nothing in the scratch or cloud folder, nor anywhere else in the temp folder.
  void ExpectNothingWritten(const std::vector<std::string>& allowed = {"download.mrw"}) {
    EXPECT_TRUE(Entries(folders_.scratch).empty());
    EXPECT_TRUE(Entries(folders_.cloud).empty());
    std::vector<std::string> expected = {"local", "local/Veldra", "photo",
                                         "photo/PhotometricData_DownloadedFromCloud"};
    expected.insert(expected.end(), allowed.begin(), allowed.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> all = Entries(top_.path());
    all.erase(std::remove(all.begin(), all.end(), "download.mrw"), all.end());
    expected.erase(std::remove(expected.begin(), expected.end(), "download.mrw"), expected.end());
    EXPECT_EQ(all, expected);
  }
  std::string OnlyMessage() {
    EXPECT_EQ(messages_.size(), 1u);
    if (messages_.empty()) return {};
    EXPECT_EQ(styles_[0], rt::vbOKOnly | rt::vbExclamation);
    return messages_[0];
  }

  TempFolder top_;
  JSON::QuorixFolders folders_;
  std::vector<std::string> messages_;
  std::vector<int> styles_;
};

const std::string kCreateHead = "Unable to create file due to the following error:\r\r";
const std::string kCreateTail =
    "\r\rIf you are downloading from Catalyx in the Cloud, the resultant path to the selected file "
    "may be too long. Please contact Marrowfield for assistance.";
const std::string kGeneralHead = "Unable to import file due to the following error:\r\r";

}  // namespace

TEST_F(QuorixImport, GoodProjectUnpacksEveryFile) {
  EXPECT_EQ(Import(kFixtures + "good.mrw"), 3);
  EXPECT_TRUE(messages_.empty());

  const std::string ies = folders_.cloud + "/Acme/Downlights/DL-100/type_c.ies";
  const std::string ldt = folders_.cloud + "/flat.ldt";
  const auto& list = JSON::ImportedFiles();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list(1), ies);
  EXPECT_EQ(list(2), ldt);

  // The contents with one CR LF added: here exactly the file the payload was taken from.
  EXPECT_EQ(ReadBytes(ies), ReadBytes(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies"));
  EXPECT_EQ(ReadBytes(ldt), "x\r\n");  // one character gives three bytes

  // The image exactly as decoded, in the scratch folder and copied below its own Node.
  const std::string png("\x89PNG\r\n\x1a\n\x00\xff\xfe", 11);
  EXPECT_EQ(ReadBytes(folders_.scratch + "/lum.png"), png);
  EXPECT_EQ(ReadBytes(folders_.cloud + "/Acme/Pictures/lum.png"), png);
  EXPECT_EQ(ReadBytes(folders_.scratch + "/lum.sym"), "LINE 0 0 1 1\r\n");
  EXPECT_EQ(ReadBytes(folders_.cloud + "/lum.sym"), "LINE 0 0 1 1\r\n");

  EXPECT_EQ(Entries(folders_.cloud),
            (std::vector<std::string>{"Acme", "Acme/Downlights", "Acme/Downlights/DL-100",
                                      "Acme/Downlights/DL-100/type_c.ies", "Acme/Pictures",
                                      "Acme/Pictures/lum.png", "flat.ldt", "lum.sym"}));

  // The host's IES reader takes the imported file as it stands.
  std::string path = list(1), message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  EXPECT_EQ(message, "");
}

TEST_F(QuorixImport, PathEscapesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* fixture;
    std::string head;  // the message starts with this
  };
  const Case cases[] = {
      {"escape-node-parent", kCreateHead + "Bad file name\r\r"},
      {"escape-node-rooted", kCreateHead + "Bad file name\r\r"},
      {"escape-node-drive", kCreateHead + "Bad file name\r\r"},
      {"escape-filename-parent", kCreateHead + "Bad file name\r\r"},
      {"escape-filename-dotdot", kCreateHead + "Bad file name\r\r"},
      {"escape-filename-backslash", kCreateHead + "Bad file name\r\r"},
      {"escape-filename-nul", kCreateHead + "Bad file name\r\r"},
      {"escape-image-node", kCreateHead + "Bad file name\r\r"},
      {"escape-symbol-node", kCreateHead + "Bad file name\r\r"},
      {"escape-image-name", kGeneralHead + "Bad file name: \"../escaped.png\""},
      {"escape-symbol-name", kGeneralHead + "Bad file name: \"..\\escaped.sym\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    messages_.clear();
    styles_.clear();
    EXPECT_EQ(Import(kFixtures + c.fixture + ".mrw"), -1);
    const std::string message = OnlyMessage();
    EXPECT_EQ(message.rfind(c.head, 0), 0u) << message;
    if (c.head.rfind(kCreateHead, 0) == 0) {
      EXPECT_EQ(message.substr(message.size() - kCreateTail.size()), kCreateTail);
      EXPECT_NE(message.find(folders_.cloud), std::string::npos);  // the full path it would write
    }
    ExpectNothingWritten();
    // The list is sized only when files are written.
    EXPECT_EQ(JSON::ImportedFiles().Count(), 0);
  }
}

TEST_F(QuorixImport, OlderVersionIsRefusedWhereverItStands) {
  EXPECT_EQ(Import(kFixtures + "version-after-files.mrw"), -1);
  EXPECT_EQ(OnlyMessage(), "Unable to import: Older version file (1). Must be version 1.1 or greater.");
  ExpectNothingWritten();  // the photometric file before "Quorix" is not written either
}

TEST_F(QuorixImport, VersionBoundary) {
  struct Case {
    const char* version;
    int result;
  };
  const Case cases[] = {{"1.0", -1}, {"1.09", -1}, {"1.1", 0}, {"2", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    messages_.clear();
    styles_.clear();
    EXPECT_EQ(ImportText(std::string("{\"Quorix\": ") + c.version + "}"), c.result);
    EXPECT_EQ(messages_.size(), c.result == -1 ? 1u : 0u);
  }
  messages_.clear();
  EXPECT_EQ(ImportText("{\"ProjectParameters\": {\"TransferType\": 2}}"), 2);  // no version: not checked
  EXPECT_TRUE(messages_.empty());
}

TEST_F(QuorixImport, BadBase64IsRefusedBeforeAnythingIsWritten) {
  EXPECT_EQ(Import(kFixtures + "bad-base64.mrw"), -1);
  EXPECT_EQ(OnlyMessage(), kGeneralHead + "The contents of the image file \"p.png\" are not valid Base64 data");
  ExpectNothingWritten();
}

TEST_F(QuorixImport, AssociationFindsOnlyArraysThatStandBefore) {
  // The scratch copy of an image that comes later does not exist yet; a stale file of the same
  // name from an earlier import is not copied in its place.
  WriteBytes(folders_.scratch + "/p.png", "stale");
  EXPECT_EQ(Import(kFixtures + "image-after-files.mrw"), -1);
  EXPECT_EQ(OnlyMessage(), kCreateHead + "File not found\r\r" + folders_.cloud + "/Pictures/p.png" + kCreateTail);
  EXPECT_TRUE(Entries(folders_.cloud).empty());
  EXPECT_EQ(ReadBytes(folders_.scratch + "/p.png"), "stale");
}

TEST_F(QuorixImport, RefusalsAndTheirMessages) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"empty file", "", "Object not set."},
      {"not JSON", "Quorix", "Object not set."},
      {"parse errors", "{\"Quorix\": 1.1, \"a\": tru}",
       "Unable to import file due to the following parsing error(s):\r\rInvalid Boolean at position 22 : tru}\r\n"
       "Missing '}': rix\": 1.1, \"a\": tru}\r\n"},
      {"root array", "[1]", kGeneralHead + "Type mismatch: the file holds an array, not an object"},
      {"no CatalyxInfo", R"({"PhotometricFiles": [ {"FileName": "a.ies"} ]})",
       kGeneralHead + "Object required: \"PhotometricFiles\" element 1 has no \"CatalyxInfo\""},
      {"no FileName", R"({"PhotometricFiles": [ {"CatalyxInfo": {"Node": "A"}} ]})", "create"},
      {"wrong kind", R"({"PhotometricFiles": {"a": 1}})",
       kGeneralHead + "Type mismatch: \"PhotometricFiles\" is not an array"},
      {"version as text", R"({"Quorix": "1.2"})", kGeneralHead + "Type mismatch: \"Quorix\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    styles_.clear();
    EXPECT_EQ(ImportText(c.text), -1);
    if (c.message == "create") {
      EXPECT_EQ(OnlyMessage(), kCreateHead + "Path/File access error\r\r" + folders_.cloud + "/A" + kCreateTail);
    } else {
      EXPECT_EQ(OnlyMessage(), c.message);
    }
    ExpectNothingWritten();
  }
  messages_.clear();
  EXPECT_EQ(Import(top_ / "missing.mrw"), -1);
  EXPECT_EQ(messages_, std::vector<std::string>{"Object not set."});
}

TEST_F(QuorixImport, ResultAndListWithoutLoadRequest) {
  // No "ProjectParameters": everything is unpacked, the result is 0; a second element of the same
  // path replaces the first, and both list elements hold that path.
  const std::string text = R"({"PhotometricFiles": [
      {"CatalyxInfo": {"Node": "A\\B\\C"}, "FileName": "f.ies", "FileContents": "one"},
      {"CatalyxInfo": {"Node": "A\\B\\C"}, "FileName": "f.ies", "FileContents": "two"},
      {"CatalyxInfo": {"Node": ""}, "FileName": "g.cc", "AssociatedFiles": {"ImageFileName": "none.png"}} ]})";
  EXPECT_EQ(ImportText(text), 0);
  EXPECT_TRUE(messages_.empty());
  const auto& list = JSON::ImportedFiles();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list(1), folders_.cloud + "/A/B/C/f.ies");
  EXPECT_EQ(list(2), list(1));
  EXPECT_EQ(list(3), folders_.cloud + "/g.cc");
  EXPECT_EQ(ReadBytes(list(1)), "two\r\n");
  EXPECT_EQ(ReadBytes(list(3)), "\r\n");  // no contents: the line end alone

  // The next import empties the list first.
  EXPECT_EQ(ImportText("{}"), 0);
  EXPECT_EQ(JSON::ImportedFiles().Count(), 0);
}

// Names and folders that leave the code page, written as escapes or as the file's own bytes, are
// created as the file system writes them (UTF-8), and an association finds its image by the
// same name however each side wrote it.
TEST_F(QuorixImport, NamesAreWrittenAsTheFileSystemSpellsThem) {
  const std::string text = "{\"ImageFiles\": [\n"
                           R"(  {"FileName": "B\u00fcro.png", "Node": "\u7167\u660e", "FileContents": "iVBORw=="} ],)"
                           "\n\"PhotometricFiles\": [\n"
                           R"(  {"CatalyxInfo": {"Node": "Stra\u00dfe\\\u7167\u660e"}, "FileName": "gr\u00fcn_flood.ldt",)"
                           "\n   \"AssociatedFiles\": {\"ImageFileName\": \"B\xC3\xBCro.png\"}},\n"
                           "  {\"CatalyxInfo\": {}, \"FileName\": \"caf\xE9.ies\", \"FileContents\": \"x\"},\n"
                           R"(  {"CatalyxInfo": {}, "FileName": "\ud83d\udca1.ies"} ]})";
  EXPECT_EQ(ImportText(text), 0);
  EXPECT_TRUE(messages_.empty());
  const std::string ldt = folders_.cloud + "/Stra\xC3\x9F" "e/\xE7\x85\xA7\xE6\x98\x8E/gr\xC3\xBCn_flood.ldt";
  const auto& list = JSON::ImportedFiles();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list(1), ldt);
  EXPECT_EQ(list(2), folders_.cloud + "/caf\xC3\xA9.ies");
  EXPECT_EQ(list(3), folders_.cloud + "/\xF0\x9F\x92\xA1.ies");
  EXPECT_EQ(ReadBytes(list(2)), "x\r\n");
  EXPECT_EQ(ReadBytes(folders_.scratch + "/B\xC3\xBCro.png"), std::string("\x89PNG", 4));
  EXPECT_EQ(ReadBytes(folders_.cloud + "/\xE7\x85\xA7\xE6\x98\x8E/B\xC3\xBCro.png"), std::string("\x89PNG", 4));
  EXPECT_EQ(Entries(folders_.cloud),
            (std::vector<std::string>{"Stra\xC3\x9F" "e", "Stra\xC3\x9F" "e/\xE7\x85\xA7\xE6\x98\x8E",
                                      "Stra\xC3\x9F" "e/\xE7\x85\xA7\xE6\x98\x8E/gr\xC3\xBCn_flood.ldt",
                                      "caf\xC3\xA9.ies", "\xE7\x85\xA7\xE6\x98\x8E",
                                      "\xE7\x85\xA7\xE6\x98\x8E/B\xC3\xBCro.png", "\xF0\x9F\x92\xA1.ies"}));
}

TEST_F(QuorixImport, LinksAreNeverFollowed) {
  TempFolder outside;
  // A folder of the Node path that is a link: the write fails instead of landing outside.
  fs::create_directory_symlink(outside.path(), folders_.cloud + "/Acme");
  EXPECT_EQ(Import(kFixtures + "good.mrw"), -1);
  EXPECT_EQ(OnlyMessage().rfind(kCreateHead + "Path/File access error\r\r" + folders_.cloud + "/Acme/", 0), 0u);
  EXPECT_TRUE(Entries(outside.path()).empty());

  // A file of the same name that is a link: the link is replaced, its target left alone.
  fs::remove(folders_.cloud + "/Acme");
  WriteBytes(outside / "target", "keep");
  fs::create_symlink(outside / "target", folders_.cloud + "/flat.ldt");
  fs::remove(folders_.scratch + "/lum.sym");  // written before the failure above
  fs::create_symlink(outside / "target", folders_.scratch + "/lum.sym");
  messages_.clear();
  EXPECT_EQ(Import(kFixtures + "good.mrw"), 3);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ReadBytes(outside / "target"), "keep");
  EXPECT_FALSE(fs::is_symlink(folders_.cloud + "/flat.ldt"));
  EXPECT_EQ(ReadBytes(folders_.cloud + "/flat.ldt"), "x\r\n");
  EXPECT_EQ(ReadBytes(folders_.scratch + "/lum.sym"), "LINE 0 0 1 1\r\n");
}

// A small file of many empty values: refused by its count, before the reader builds them all,
// and a list longer than any project's refused before the associations search it.
TEST_F(QuorixImport, ManyValuesAndLongListsAreRefused) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  std::string bomb = R"({"Quorix":7,"X":[)";
  for (int i = 0; i < 300000; ++i) bomb += i ? ",{}" : "{}";
  bomb += "]}";
  std::string list = R"({"PhotometricFiles":[)";
  for (int i = 0; i < 2001; ++i) list += i ? ",{}" : "{}";
  list += "]}";
  const Case cases[] = {
      {"900 KB of empty objects", bomb, "The file holds too many values (more than 200000)"},
      {"2001 photometric files", list, "\"PhotometricFiles\" lists too many files (2001; at most 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    styles_.clear();
    EXPECT_EQ(ImportText(c.text), -1);
    EXPECT_EQ(OnlyMessage().rfind(kGeneralHead + c.message, 0), 0u) << OnlyMessage();
    ExpectNothingWritten();
  }
}

TEST_F(QuorixImport, SizeLimits) {
  JSON::QuorixLimits limits;
  limits.maxInputBytes = 1000;
  EXPECT_EQ(Import(kFixtures + "good.mrw", limits), -1);
  EXPECT_EQ(OnlyMessage().rfind(kGeneralHead + "The file is too large to import (", 0), 0u);
  ExpectNothingWritten();

  messages_.clear();
  styles_.clear();
  limits = {};
  limits.maxPayloadBytes = 8;
  EXPECT_EQ(Import(kFixtures + "good.mrw", limits), -1);
  EXPECT_EQ(OnlyMessage().rfind(kGeneralHead + "The contents of the image file \"lum.png\" are too large", 0), 0u);
  ExpectNothingWritten();

  // Associations copy an image once per photometric file: the total counts every copy.
  std::string text = R"({"ImageFiles": [{"FileName": "p.png", "FileContents": "AAAAAAAA"}], "PhotometricFiles": [)";
  for (int i = 0; i < 50; ++i) {
    text += std::string(i ? "," : "") + R"({"CatalyxInfo": {"Node": "N)" + std::to_string(i) +
            R"("}, "FileName": "f.ies", "AssociatedFiles": {"ImageFileName": "p.png"}})";
  }
  text += "]}";
  messages_.clear();
  styles_.clear();
  limits = {};
  limits.maxTotalBytes = 300;  // 6 bytes of image + 50 x (2 + 6)
  EXPECT_EQ(ImportText(text, limits), -1);
  EXPECT_EQ(OnlyMessage().rfind(kGeneralHead + "The file holds more than an import writes", 0), 0u);
  ExpectNothingWritten();
  limits.maxTotalBytes = 406;
  messages_.clear();
  EXPECT_EQ(ImportText(text, limits), 0);
  EXPECT_TRUE(messages_.empty());
}

// In a cloud folder that users share, an entry of that name of another user's is left alone, the
// very same file, and this user's goes beside it: a folder of the Node at any depth, a file (its
// login before its extension), the associated picture's folder too; where the name beside is
// another's as well, the file takes the next free name ("flat (root) 2.ldt") and a box names it.
TEST_F(QuorixImport, EntriesOfAnotherUsersAreLeftAloneAndTheImportGoesBesideThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "an entry of another user's needs the superuser to make";
  const std::string me = " (root)";
  constexpr uid_t kOther = 65534;
  struct Made {
    std::string name;  // below the cloud folder: a file when it has an extension, else a folder
    uid_t owner;
  };
  const struct {
    const char* what;
    std::vector<Made> made;
    std::string ies, ldt, picture;  // where the import writes, below the cloud folder
    bool numbered;                  // an entry took a numbered name, which a box names
  } cases[] = {
      {"their top folder", {{"Acme", kOther}}, "Acme" + me + "/Downlights/DL-100/type_c.ies", "flat.ldt",
       "Acme" + me + "/Pictures/lum.png", false},
      {"their folder deeper down", {{"Acme", 0}, {"Acme/Downlights", kOther}},
       "Acme/Downlights" + me + "/DL-100/type_c.ies", "flat.ldt", "Acme/Pictures/lum.png", false},
      {"their file", {{"flat.ldt", kOther}}, "Acme/Downlights/DL-100/type_c.ies", "flat" + me + ".ldt",
       "Acme/Pictures/lum.png", false},
      {"their file and the name beside it", {{"flat.ldt", kOther}, {"flat" + me + ".ldt", kOther}},
       "Acme/Downlights/DL-100/type_c.ies", "flat (root) 2.ldt", "Acme/Pictures/lum.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folders_.cloud);
    fs::create_directories(folders_.cloud);
    messages_.clear();
    for (const Made& m : c.made) {
      const std::string path = folders_.cloud + "/" + m.name;
      if (fs::path(m.name).has_extension())
        WriteBytes(path, "theirs");
      else
        fs::create_directory(path);
      ASSERT_EQ(::chown(path.c_str(), m.owner, m.owner), 0);
    }
    const int result = Import(kFixtures + "good.mrw");
    for (const Made& m : c.made) {
      const std::string path = folders_.cloud + "/" + m.name;
      if (m.owner != kOther) continue;
      if (fs::path(m.name).has_extension())
        EXPECT_EQ(ReadBytes(path), "theirs") << m.name;
      else
        EXPECT_TRUE(fs::is_empty(path)) << m.name;
    }
    EXPECT_EQ(result, 3);
    if (c.numbered) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_.front().find("\r" + folders_.cloud + "/" + c.ldt), std::string::npos) << messages_.front();
    } else {
      EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
    const auto& list = JSON::ImportedFiles();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list(1), folders_.cloud + "/" + c.ies);
    EXPECT_EQ(list(2), folders_.cloud + "/" + c.ldt);
    EXPECT_EQ(ReadBytes(folders_.cloud + "/" + c.ldt), "x\r\n");
    EXPECT_EQ(ReadBytes(folders_.cloud + "/" + c.picture), std::string("\x89PNG\r\n\x1a\n\x00\xff\xfe", 11));
  }
}
