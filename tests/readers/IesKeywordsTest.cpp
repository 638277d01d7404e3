// The keyword classes under the viewer's rule and under the editor's (case-blind, anywhere).
#include <gtest/gtest.h>

#include "readers/IesKeywords.h"

namespace {

using namespace IesKeywords;


struct ClassCase {
  const char* name;
  const char* line;
  KeywordClass viewer;
  KeywordClass anywhere;  // the editor's rule: upper-cased, words searched anywhere, [DATE]
                          // defined, no deprecated class
};

class KeywordClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(KeywordClassTest, ClassUnderEachRule) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(gfnKeywordClass(c.line), c.viewer) << c.line;
  EXPECT_EQ(gfnKeywordClass(c.line, EditorRule), c.anywhere) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeywordClassTest,
    ::testing::Values(
        ClassCase{"UserKeyword", "[_MYKEY] x", kUser, kUser},
        ClassCase{"UserKeywordLowerCase", "[_mykey] x", kUser, kUser},
        // Letter case counts for the viewer; the editor upper-cases first.
        ClassCase{"MixedCaseTest", "[Test] lab 12", kInvalid, kDefined},
        ClassCase{"NoBracket", "TILT=NONE", kInvalid, kInvalid},
        // A keyword counts only with its closing bracket: [LAMPCAT] is no [LAMP] line, but it
        // is a defined keyword of its own.
        ClassCase{"LampcatNotLamp", "[LAMPCAT] 12-A", kDefined, kDefined},
        ClassCase{"LampWithoutBracket", "[LAMPX] 1", kInvalid, kDefined},
        ClassCase{"Date", "[DATE] 1999", kDeprecated, kDefined},
        ClassCase{"Block", "[BLOCK]", kDeprecated, kInvalid},
        ClassCase{"EndBlock", "[ENDBLOCK]", kDeprecated, kInvalid},
        ClassCase{"FormatLine", "IESNA:LM-63-2002", kFormatLine, kFormatLine},
        ClassCase{"FormatLineLowerCase", "iesna:lm-63-2002", kInvalid, kFormatLine},
        // The editor's substring search finds OTHER inside "another".
        ClassCase{"WordInsideText", "[FOO] another one", kInvalid, kDefined},
        ClassCase{"KeywordLater", "x [TEST]", kInvalid, kDefined},
        ClassCase{"Empty", "", kInvalid, kInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IesKeywordsTest, TablesAndTheOpeningToolsCheck) {
  ASSERT_EQ(Defined().size(), 20u);
  EXPECT_EQ(Defined().front(), "[TEST]");
  EXPECT_EQ(Defined().back(), "[MORE]");
  for (const auto& k : Defined()) EXPECT_TRUE(StartsWithKeyword(k + " x")) << k;
  EXPECT_TRUE(StartsWithKeyword("[DATE] 1995"));
  EXPECT_FALSE(StartsWithKeyword("[BLOCK]"));
  EXPECT_FALSE(StartsWithKeyword("[test]"));
}

}  // namespace
