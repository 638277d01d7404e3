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

// A name in capitals: the Latin letters of its UTF-8 get theirs, every other character stays as
// written (UCase's byte rule would turn "\xC3\x9A" (Ú) into "\xC3\x8A" (Ê) and a CJK lead byte
// into another); bytes that are no UTF-8 go by UCase's rule.
TEST(Text, UCaseNameKeepsEveryCharacterWhole) {
  const struct {
    const char* name;
    const char* upper;
  } cases[] = {
      {"lum_5p5.140-3m.ies", "LUM_5P5.140-3M.IES"},
      {"gr\xC3\xBCn_flood.ldt", "GR\xC3\x9CN_FLOOD.LDT"},                   // ü Ü
      {"\xC3\x9Alux \xC3\xA9t\xC3\xA9", "\xC3\x9ALUX \xC3\x89T\xC3\x89"},   // Ú stays, é É
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},                               // ß stays, as UCase leaves it
      {"\xC5\x82\xC3\xB3" "d\xC5\xBA \xC3\xBF", "\xC5\x81\xC3\x93" "D\xC5\xB9 \xC5\xB8"},  // ł ó ź ÿ
      {"\xE7\x85\xA7\xE6\x98\x8E.ies", "\xE7\x85\xA7\xE6\x98\x8E.IES"},       // CJK has no capitals
      {"gr\xFCn \x9A", "GR\xDCN \x8A"},                                       // the code page's bytes
  };
  for (const auto& c : cases) EXPECT_EQ(rt::UCaseName(c.name), c.upper) << c.name;
}

TEST(Text, Utf8SequenceAtTakesOnlyWellFormedSequences) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"a", 0},          {"\xC3\xBCx", 2},     {"\xE7\x85\xA7", 3}, {"\xF0\x9F\x92\xA1", 4},
      {"\xC3", 0},       {"\xC3(", 0},          {"\xC1\xBC", 0},      {"\xE0\x80\xAF", 0},
      {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0}, {"\xBC", 0},         {"\xF5\x80\x80\x80", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Utf8SequenceAt(c.text), c.length) << c.text;
  EXPECT_EQ(rt::Utf8SequenceAt(""), 0u);
}

// A file's text in one encoding: only a text of UTF-8 lines beside lines in the code page changes,
// its code-page lines becoming UTF-8; the line ends stay as they stand.
TEST(Text, InOneEncodingMakesAMixedTextUtf8) {
  const struct {
    const char* text;
    const char* one;
  } cases[] = {
      {"B\xFCro\r\nStra\xDF" "e\r\n", "B\xFCro\r\nStra\xDF" "e\r\n"},                       // the code page alone
      {"B\xC3\xBCro\r\n\xE7\x85\xA7\r\n", "B\xC3\xBCro\r\n\xE7\x85\xA7\r\n"},              // UTF-8 alone
      {"B\xFCro \x80\r\nplain\r\n\xE7\x85\xA7.ldt\r\n", "B\xC3\xBCro \xE2\x82\xAC\r\nplain\r\n\xE7\x85\xA7.ldt\r\n"},
      {"\xDC\n\xC3\x9C", "\xC3\x9C\n\xC3\x9C"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::InOneEncoding(c.text), c.one) << c.text;
  EXPECT_TRUE(rt::IsUtf8("plain \xC3\xBC"));
  EXPECT_FALSE(rt::IsUtf8("caf\xE9"));
}

// A cut at any byte of "a" "ü" "照" "b" moves back to the start of the character it falls in.
TEST(Text, Utf8CharStartKeepsACutOutsideACharacter) {
  const std::string text = "a\xC3\xBC\xE7\x85\xA7" "b\xBC";  // the last byte no UTF-8
  const std::size_t starts[] = {0, 1, 1, 3, 3, 3, 6, 7, 8};
  for (std::size_t pos = 0; pos <= text.size(); ++pos) EXPECT_EQ(rt::Utf8CharStart(text, pos), starts[pos]) << pos;
}

// A name a file's text carries becomes the file system's bytes: UTF-8 stays, every other byte
// is its code-page character; the code page's undefined bytes become their control characters.
TEST(Text, NameAsUtf8TakesEveryOtherByteAsTheCodePage) {
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
  } cases[] = {
      {"ASCII", "lamp 1.ies", "lamp 1.ies"},
      {"UTF-8 stays", "gr\xC3\xBCn \xE7\x85\xA7 \xF0\x9F\x92\xA1", "gr\xC3\xBCn \xE7\x85\xA7 \xF0\x9F\x92\xA1"},
      {"Latin-1 bytes", "gr\xFCn caf\xE9", "gr\xC3\xBCn caf\xC3\xA9"},
      {"the 0x80 row", "\x80\x8A\x9F", "\xE2\x82\xAC\xC5\xA0\xC5\xB8"},
      {"undefined bytes", "\x81\x9D", "\xC2\x81\xC2\x9D"},
      {"a cut sequence", "a\xC3", "a\xC3\x83"},
      {"a stray continuation", "\xBC" "b", "\xC2\xBC" "b"},
      {"a surrogate's bytes", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::NameAsUtf8(c.name), c.bytes) << c.what;
}

TEST(Text, Utf8OfEachLength) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xFC, "\xC3\xBC"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x7167, "\xE7\x85\xA7"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate: U+FFFD
      {0x110000, "\xEF\xBF\xBD"},  // past the last character: U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Utf8Of(c.c), c.bytes) << std::hex << unsigned(c.c);
  EXPECT_EQ(rt::Utf8Of(0), std::string(1, '\0'));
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
