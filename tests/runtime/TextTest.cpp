#include <gtest/gtest.h>

#include "tests/ErrorOf.h"

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

using rt::RuntimeError;


TEST(Text, TrimRemovesSpacesOnly) {
  EXPECT_EQ(rt::Trim("  a b  "), "a b");
  EXPECT_EQ(rt::Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(rt::Trim("   "), "");
  EXPECT_EQ(rt::LTrim("  a "), "a ");
  EXPECT_EQ(rt::RTrim("  a "), "  a");
}

TEST(Text, LeftRightMidBoundsAndErrors) {
  EXPECT_EQ(rt::Left("abc", 2), "ab");
  EXPECT_EQ(rt::Left("abc", 10), "abc");
  EXPECT_EQ(rt::Left("abc", 0), "");
  EXPECT_EQ(rt::Right("abc", 2), "bc");
  EXPECT_EQ(rt::Right("abc", 10), "abc");
  EXPECT_EQ(rt::Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(rt::Mid("abcdef", 5, 10), "ef");
  EXPECT_EQ(rt::Mid("abcdef", 3), "cdef");
  EXPECT_EQ(rt::Mid("abc", 4), "");
  EXPECT_EQ(rt::Mid("abc", 99, 2), "");
  EXPECT_EQ(rt::Len("abc"), 3);
  EXPECT_EQ(errorOf([] { rt::Left("abc", -1); }), 5);
  EXPECT_EQ(errorOf([] { rt::Right("abc", -1); }), 5);
  EXPECT_EQ(errorOf([] { rt::Mid("abc", 0); }), 5);
  EXPECT_EQ(errorOf([] { rt::Mid("abc", 0, 1); }), 5);
  EXPECT_EQ(errorOf([] { rt::Mid("abc", 1, -1); }), 5);
  EXPECT_EQ(errorOf([] { rt::Space(-1); }), 5);
  EXPECT_EQ(errorOf([] { rt::String(-1, 'x'); }), 5);
  EXPECT_EQ(rt::Space(3), "   ");
  EXPECT_EQ(rt::String(2, '*'), "**");
}

TEST(Text, InStrAndInStrRev) {
  struct Case {
    long long start;
    const char* s;
    const char* find;
    bool text;
    long long pos;
  };
  const Case cases[] = {
      {1, "abcabc", "bc", false, 2}, {3, "abcabc", "bc", false, 5}, {6, "abcabc", "bc", false, 0},
      {1, "abc", "", false, 1},      {4, "abc", "", false, 4},      {5, "abc", "", false, 0},
      {1, "", "", false, 1},         {1, "abc", "abcd", false, 0},  {1, "ABC", "bc", false, 0},
      {1, "ABC", "bc", true, 2},     {2, "xAbAB", "ab", true, 2},   {3, "xAbAB", "ab", true, 4},
      {9, "abc", "a", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::InStr(c.start, c.s, c.find, c.text), c.pos) << c.start << ' ' << c.s << ' ' << c.find;
  EXPECT_EQ(rt::InStr("a.b.c", "."), 2);
  EXPECT_EQ(errorOf([] { rt::InStr(0, "abc", "a"); }), 5);

  EXPECT_EQ(rt::InStrRev("a.b.c", "."), 4);
  EXPECT_EQ(rt::InStrRev("a.b.c", ".", 3), 2);
  EXPECT_EQ(rt::InStrRev("abab", "ab", 3), 1);  // the match must end at or before start
  EXPECT_EQ(rt::InStrRev("abc", "x"), 0);
  EXPECT_EQ(rt::InStrRev("abc", ""), 3);
  EXPECT_EQ(rt::InStrRev("abc", "a", 9), 0);
  EXPECT_EQ(errorOf([] { rt::InStrRev("abc", "a", 0); }), 5);
}

TEST(Text, CaseOfAsciiAndWindows1252Letters) {
  EXPECT_EQ(rt::UCase("abz AZ 09"), "ABZ AZ 09");
  EXPECT_EQ(rt::LCase("ABZ az"), "abz az");
  // e-acute, o-umlaut, divide sign (no case), s-caron, oe, z-caron, y-diaeresis, sharp s (no upper)
  EXPECT_EQ(rt::UCase("\xE9\xF6\xF7\x9A\x9C\x9E\xFF\xDF"), "\xC9\xD6\xF7\x8A\x8C\x8E\x9F\xDF");
  EXPECT_EQ(rt::LCase("\xC9\xD6\xD7\x8A\x8C\x8E\x9F\xDF"), "\xE9\xF6\xD7\x9A\x9C\x9E\xFF\xDF");
  EXPECT_TRUE(rt::EqualsNoCase("Candela", "cANDELA"));
  EXPECT_FALSE(rt::EqualsNoCase("abc", "abd"));
  EXPECT_FALSE(rt::EqualsNoCase("abc", "ab"));
}

TEST(Text, PathTextOfAUtf8Name) {
  const struct {
    const char* path;
    const char* text;
  } cases[] = {
      {"/data/plain.ies", "/data/plain.ies"},
      {"/data/L\xC3\xBCm.ies", "/data/L\xFCm.ies"},        // one byte for "ü"
      {"/data/\xE2\x82\xAC.ldt", "/data/\x80.ldt"},        // the euro sign at 0x80
      {"/data/\xE6\x97\xA5.ies", "/data/?.ies"},            // a character the code page lacks
      {"/data/\xFF\xC3.ies", "/data/\xFF\xC3.ies"},        // bytes that are no UTF-8 stay
  };
  for (const auto& c : cases) EXPECT_EQ(rt::PathText(c.path), c.text) << c.path;
}

TEST(Text, SplitJoinReplace) {
  using V = std::vector<std::string>;
  EXPECT_EQ(rt::Split(""), V{});
  EXPECT_EQ(rt::Split("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(rt::Split(",a,", ","), (V{"", "a", ""}));
  EXPECT_EQ(rt::Split("a b"), (V{"a", "b"}));
  EXPECT_EQ(rt::Split("a<>b<>c", "<>"), (V{"a", "b", "c"}));
  EXPECT_EQ(rt::Split("abc", ""), (V{"abc"}));
  EXPECT_EQ(rt::Join({"a", "", "b"}, ","), "a,,b");
  EXPECT_EQ(rt::Join({}, ","), "");
  EXPECT_EQ(rt::Replace("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(rt::Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(rt::Replace("abc", "", "x"), "abc");
  EXPECT_EQ(rt::Replace("abc", "b", ""), "ac");
}

TEST(Text, Like) {
  struct Case {
    const char* s;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"abc", "abc", true},      {"abc", "ABC", false},      {"abc", "a?c", true},
      {"ac", "a?c", false},      {"abc", "a*", true},        {"", "*", true},
      {"abc", "*c", true},       {"abc", "*b", false},       {"aXbXc", "a*b*c", true},
      {"a1", "a#", true},        {"ax", "a#", false},        {"m", "[a-z]", true},
      {"M", "[a-z]", false},     {"x", "[!x]", false},       {"y", "[!x]", true},
      {"b", "[abc]", true},      {"*", "[*]", true},         {"file.ies", "*.[iI][eE][sS]", true},
      {"file.ldt", "*.[iI][eE][sS]", false}, {"ab", "a", false}, {"", "?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Like(c.s, c.pattern), c.match) << c.s << " Like " << c.pattern;
  EXPECT_EQ(errorOf([] { rt::Like("a", "[a"); }), 93);
  EXPECT_EQ(errorOf([] { rt::Like("a", "[z-a]"); }), 93);
}

TEST(Text, AscAndChr) {
  EXPECT_EQ(rt::Asc("A"), 65);
  EXPECT_EQ(rt::Asc("\xE9"), 233);
  EXPECT_EQ(rt::Chr(233), "\xE9");
  EXPECT_EQ(rt::Chr(0), std::string(1, '\0'));
  EXPECT_EQ(errorOf([] { rt::Asc(""); }), 5);
  EXPECT_EQ(errorOf([] { rt::Chr(256); }), 5);
  EXPECT_EQ(errorOf([] { rt::Chr(-1); }), 5);
}
