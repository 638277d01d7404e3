// The keyword template that the editing tool and the new-file wizard share.
#include <gtest/gtest.h>

#include "exchange/DefaultKeywords.h"
#include "platform/SettingsStore.h"
#include "tests/exchange/ExchangeFixture.h"

namespace {

using DefaultKeywords::Entry;

class DefaultKeywordsTest : public ExchangeTest {
 protected:
  static std::vector<std::pair<std::string, std::string>> stored() {
    return platform::GetAllSettings(DefaultKeywords::Application, DefaultKeywords::Section);
  }
  static std::vector<Entry> entriesOf(const std::vector<std::string>& lines) {
    std::vector<Entry> entries;
    for (const std::string& l : lines) entries.push_back(DefaultKeywords::gfnEntryFromLine(l));
    return entries;
  }
};

TEST_F(DefaultKeywordsTest, EditorLinesAreStoredInTheWizardsLayout) {
  std::string message;
  ASSERT_TRUE(DefaultKeywords::gfnSave(
      entriesOf({"IESNA:LM-63-2002", "[TEST] 12345", "[MANUFAC]  Two blanks", "free text"}), message));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"BIESNA:LM-63-2002", ""}, {"C[TEST]", "12345"}, {"D[MANUFAC]", " Two blanks"}, {"E", "free text"}};
  EXPECT_EQ(stored(), expected);
  std::vector<std::string> back;
  for (const Entry& e : DefaultKeywords::gfnLoad()) back.push_back(DefaultKeywords::gfnLineFromEntry(e));
  EXPECT_EQ(back, (std::vector<std::string>{"IESNA:LM-63-2002", "[TEST] 12345", "[MANUFAC]  Two blanks", "free text"}));
}

TEST_F(DefaultKeywordsTest, WizardEntryLoadsAsOneLine) {
  platform::SaveSetting(DefaultKeywords::Application, DefaultKeywords::Section, "C[TEST]", "12345");
  const std::vector<Entry> entries = DefaultKeywords::gfnLoad();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(DefaultKeywords::gfnLineFromEntry(entries[0]), "[TEST] 12345");
}

TEST_F(DefaultKeywordsTest, RepeatedKeywordsTakeTheNextFreePrefixAndAllSurvive) {
  // Lines 1 and 33 would be "B[MORE]" and "b[MORE]", one key to the store.
  std::vector<Entry> entries(40, Entry{"[MORE]", "x"});
  for (int i = 0; i < 40; ++i) entries[std::size_t(i)].Value = std::to_string(i);
  std::string message;
  ASSERT_TRUE(DefaultKeywords::gfnSave(entries, message));
  EXPECT_EQ(DefaultKeywords::gfnLoad(), entries);
}

TEST_F(DefaultKeywordsTest, SaveReplacesTheWholeSection) {
  std::string message;
  ASSERT_TRUE(DefaultKeywords::gfnSave(entriesOf({"[A] 1", "[B] 2", "[C] 3"}), message));
  ASSERT_TRUE(DefaultKeywords::gfnSave(entriesOf({"[LAMP] x"}), message));
  EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"B[LAMP]", "x"}}));
}

TEST_F(DefaultKeywordsTest, OverTheLimitSavesNothing) {
  std::string message;
  ASSERT_TRUE(DefaultKeywords::gfnSave(entriesOf({"[TEST] kept"}), message));
  std::vector<Entry> many(191, Entry{"[OTHER]", "v"});
  EXPECT_FALSE(DefaultKeywords::gfnSave(many, message));
  EXPECT_NE(message.find("190"), std::string::npos) << message;
  EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"B[TEST]", "kept"}}));
}

}  // namespace
