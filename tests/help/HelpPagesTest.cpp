// The help folder as the programs find it: a page "<topic>.htm" for every topic the windows
// open, in the sources (resources/help) and copied into the build's program folder, the contents
// page linking each of them, and every link of every page leading to a file of the folder (and
// to an anchor of it when the link names one).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "exchange/HelpTopics.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSources = fs::path(VELDRA_SOURCE_DIR) / "resources/help";
const fs::path kBuilt = fs::path(VELDRA_BIN_DIR) / "VeldraDesk-HTML";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The href and src values of a page, in order.
std::vector<std::string> links(const std::string& page) {
  static const std::regex link(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

TEST(HelpPages, EveryTopicHasItsPageInTheSourcesAndInTheBuild) {
  for (long topic : HelpTopics::All()) {
    const std::string name = std::to_string(topic) + ".htm";
    ASSERT_TRUE(fs::is_regular_file(kSources / name)) << name;
    ASSERT_TRUE(fs::is_regular_file(kBuilt / name)) << name << " is not copied beside the programs";
    EXPECT_EQ(readFile(kBuilt / name), readFile(kSources / name)) << name << " in the build is stale";
  }
}

TEST(HelpPages, TheContentsPageLinksEveryTopic) {
  const std::vector<std::string> contents = links(readFile(kSources / "7.htm"));
  for (long topic : HelpTopics::All()) {
    if (topic == HelpTopics::Contents) continue;
    const std::string name = std::to_string(topic) + ".htm";
    EXPECT_NE(std::find(contents.begin(), contents.end(), name), contents.end()) << name;
  }
}

TEST(HelpPages, EveryLinkLeadsToAFileOfTheFolderAndEveryPageBackToTheContents) {
  int pages = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSources)) {
    if (entry.path().extension() != ".htm") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    const std::vector<std::string> found = links(readFile(entry.path()));
    EXPECT_NE(std::find(found.begin(), found.end(), "7.htm"), found.end()) << name << " has no way back";
    for (const std::string& link : found) {
      // The pages open from the disk: a link goes to a page beside them, never elsewhere.
      ASSERT_EQ(link.find(':'), std::string::npos) << name << ": " << link;
      ASSERT_FALSE(link.empty() || link[0] == '/') << name << ": " << link;
      const std::size_t hash = link.find('#');
      const std::string file = link.substr(0, hash);
      const fs::path target = file.empty() ? entry.path() : kSources / file;
      ASSERT_TRUE(fs::is_regular_file(target)) << name << ": " << link;
      if (hash != std::string::npos) {
        EXPECT_NE(readFile(target).find("id=\"" + link.substr(hash + 1) + "\""), std::string::npos)
            << name << ": " << link;
      }
    }
  }
  EXPECT_GE(pages, int(HelpTopics::All().size()));
}

// A topic typed as a number at a help call bypasses the table above, and with it the check that
// its page exists.
TEST(HelpPages, EveryHelpCallOfTheProgramsTakesItsTopicFromTheTable) {
  static const std::regex literal(R"re((gsbShowHelp|SetHelpTopic)\(\s*[0-9])re");
  for (const char* room : {"host", "reportkit", "exchange", "tools", "platform"})
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VELDRA_SOURCE_DIR) / room)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = readFile(entry.path());
      EXPECT_FALSE(std::regex_search(text, literal)) << entry.path();
    }
}

// A finding's help is its code + 109: every code the opening tool's readers raise is one the table
// lists, so that a double-click on any finding finds its page.
TEST(HelpPages, EveryFindingCodeTheOpeningToolRaisesHasItsTopic) {
  static const std::regex added(R"re(gsbAddFinding\(\s*([0-9]+)\s*,)re");
  std::set<int> raised;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELDRA_SOURCE_DIR) / "tools/open")) {
    const std::string text = readFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), added); it != std::sregex_iterator(); ++it)
      raised.insert(std::stoi((*it)[1]));
  }
  ASSERT_FALSE(raised.empty());
  for (int code : raised)
    EXPECT_NE(std::find(HelpTopics::FindingCodes.begin(), HelpTopics::FindingCodes.end(), code),
              HelpTopics::FindingCodes.end())
        << "finding " << code;
}

}  // namespace
