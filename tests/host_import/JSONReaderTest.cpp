/*
 * Feeds texts to JSON::gfnParse and compares what comes back with expected results. For most cases
 * Dump turns the tree into one compact string and Check compares it, together with the text
 * gfnParseErrors gives, with a table row. File-name cases read single elements through AsString
 * and AsName instead, and the last tests look at the error text after a second parse, very deep
 * nesting and thousands of faults. That error text belongs to the latest parse, so it has to be
 * read before the next one starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/JSON.h"

namespace {

// A compact form of a parsed tree: objects {k:v,...}, arrays [v,...], texts in double quotes,
// numbers in %.17g, the Empty value as <empty>.
std::string Dump(const JSON::Value& v) {
  using K = JSON::Value::Kind;
  switch (v.kind()) {
    case K::Empty: return "<empty>";
    case K::Null: return "null";
    case K::Boolean: return v.AsBoolean() ? "true" : "false";
    case K::Number: {
      char buf[32];
      // Seventeen significant digits tell any two doubles apart, but they also show rounding: 0.01
      // prints as 0.01, while 0.1 would print as 0.10000000000000001. The longest result, about 24
      // characters, fits the buffer.
      std::snprintf(buf, sizeof buf, "%.17g", v.AsNumber());
      return buf;
    }
    // The text goes in unescaped, so a string x"y dumps as "x"y" and expected trees must be
    // written that way.
    case K::String: return "\"" + v.AsString() + "\"";
    case K::Object: {
      std::string s = "{";
      for (const auto& [key, value] : v.AsObject().Members()) {
        // Only the opening brace has length 1, so every member but the first gets a comma, even
        // after an empty key.
        if (s.size() > 1) s += ",";
        s += key + ":" + Dump(value);
      }
      return s + "}";
    }
    case K::Array: {
      std::string s = "[";
      for (const auto& item : v.AsArray().Items()) {
        if (s.size() > 1) s += ",";
        s += Dump(item);
      }
      return s + "]";
    }
  }
  return "?";
}

struct ParseCase {
  const char* name;
  std::string text;
  std::string tree;    // "" when the parse gives nothing
  std::string errors;  // the whole parse-error text
};

// Parses first and reads the errors second, since they describe the last parse. A missing root
// becomes "", which no real tree can dump to: even an empty object gives "{}".
void Check(const ParseCase& c) {
  SCOPED_TRACE(c.name);
  const auto root = JSON::gfnParse(c.text);
  EXPECT_EQ(root ? Dump(*root) : std::string(), c.tree);
  EXPECT_EQ(JSON::gfnParseErrors(), c.errors);
}

}  // namespace

TEST(JSONReader, LenientFormsParseWithoutFaults) {
  const ParseCase cases[] = {
      {"plain", R"({"a": 1, "b": [true, false, null], "c": "x"})", R"({a:1,b:[true,false,null],c:"x"})", ""},
      {"root array", "[1, 2]", "[1,2]", ""},
      {"key without quotes", "{abc: 1}", "{abc:1}", ""},
      {"key in single quotes, blank dropped", "{'a b': 2}", "{ab:2}", ""},
      {"key keeps a colon inside quotes", R"({"a:b": 1})", "{a:b:1}", ""},
      {"key keeps backslashes", R"({a\b: 1})", R"({a\b:1})", ""},
      {"single-quoted string keeps a double quote", R"({"s": 'x"y'})", R"({s:"x"y"})", ""},
      {"escapes", R"(["\"\\\/\'\b\f\n\r\t"])", "[\"\"\\/'\b\f\n\r\t\"]", ""},
      {"\\u escape to one character", R"(["caf\u00e9", "\u20ac", "\u4e2d"])", "[\"caf\xE9\",\"\x80\",\"?\"]", ""},
      {"\\u with too few digits", R"(["\u4x!zy"])", "[\"\x04y\"]", ""},
      {"unknown escape keeps the letter", R"(["\q"])", R"(["q"])", ""},
      {"number with exponent", "[1.5e3, -2, .5, 1E-2]", "[1500,-2,0.5,0.01]", ""},
      {"array without commas", "[1 2]", "[1,2]", ""},
      {"object without commas", R"({"a":1 "b":2})", "{a:1,b:2}", ""},
      {"block comment before the root", "/* note */ {\"a\":1}", "{a:1}", ""},
      {"line comment ending with CR LF", "// note\r\n{\"a\":1}", "{a:1}", ""},
      {"comments between members", "{\"a\":1, // one\r\n /* two */ \"b\":2}", "{a:1,b:2}", ""},
      {"*/ outside a comment opens a line comment", "*/ junk\n{\"a\":1}", "{a:1}", ""},
      {"parentheses are blanks", R"(({"a": (1)}))", "{a:1}", ""},
      {"string without closing quote", R"({"a": "abc)", R"({a:"abc"})", "Missing '}': {\"a\": \"abc\r\n"},
      {"whatever follows the root is not read", R"({"a":1} trailing ] junk)", "{a:1}", ""},
  };
  for (const auto& c : cases) Check(c);
}

// A text read as a file name keeps every character: "\u" escapes become their UTF-8, a
// surrogate pair one character, the file's own UTF-8 stays, and a byte that is no UTF-8 counts
// as Windows-1252. The text itself keeps the code page's reading.
TEST(JSONReader, ATextKeepsItsFormAsAFileName) {
  struct Case {
    const char* what;
    std::string text;    // the root array's one element as written in the file
    std::string asText;  // AsString
    std::string asName;  // AsName
  };
  const Case cases[] = {
      {"plain", R"("lamp.ies")", "lamp.ies", "lamp.ies"},
      {"Latin escape", R"("gr\u00fcn.ldt")", "gr\xFCn.ldt", "gr\xC3\xBCn.ldt"},
      {"escape outside the code page", R"("\u7167\u660e.ies")", "??.ies", "\xE7\x85\xA7\xE6\x98\x8E.ies"},
      {"capital escape digits", R"("\u00DC")", "\xDC", "\xC3\x9C"},
      {"surrogate pair", R"("\ud83d\udca1.ies")", "??.ies", "\xF0\x9F\x92\xA1.ies"},
      {"lone high surrogate", R"("a\ud83dz")", "a?z", "a\xEF\xBF\xBDz"},
      {"the file's own UTF-8", "\"B\xC3\xBCro.IES\"", "B\xC3\xBCro.IES", "B\xC3\xBCro.IES"},
      {"a byte that is no UTF-8", "\"B\xFCro.IES\"", "B\xFCro.IES", "B\xC3\xBCro.IES"},
      {"escapes beside", R"("a\\b\/c\"d")", "a\\b/c\"d", "a\\b/c\"d"},
      {"single quotes", "'caf\\u00e9'", "caf\xE9", "caf\xC3\xA9"},
      {"too long for a name", "\"" + std::string(1030, 'x') + "\\u00fc\"", std::string(1030, 'x') + "\xFC",
       std::string(1030, 'x') + "\xFC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The brackets are needed because a bare string is refused as a root.
    const auto root = JSON::gfnParse("[" + c.text + "]");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->AsArray().Count(), 1u);
    // Items count from 1.
    const JSON::Value& v = root->AsArray().Item(1);
    EXPECT_EQ(v.AsString(), c.asText);
    EXPECT_EQ(v.AsName(), c.asName);
  }
}

TEST(JSONReader, FaultsGiveTheirErrorLines) {
  // Positions count from 1: in "[1, tru, 2]" the t is character 5. A bad boolean ends the array,
  // but a bad null in an object leaves an Empty member and reading resumes at the same place, so
  // nul, "b" turns into the key nul,b. In an unclosed array the number touching the end is lost
  // and an Empty value stands in its place.
  const ParseCase cases[] = {
      {"empty text", "", "", "Invalid JSON"},
      {"blanks only", "  \r\n ", "", "Invalid JSON"},
      {"root is a number", "12", "", "Invalid JSON"},
      {"root is a string", "\"x\"", "", "Invalid JSON"},
      // "/*" ends at the next "/" only after an odd number of "*": here the comment runs on.
      {"block comment with an even star count", "/* a * b */{\"a\":1}", "", "Invalid JSON"},
      {"duplicate key keeps the first pair", R"({"a":1,"a":2,"b":3})", "{a:1}",
       "This key is already associated with an element of this collection: a\r\n"},
      {"object not closed", R"({"a":1)", "{a:<empty>}", "Missing '}': {\"a\":1\r\n"},
      {"array not closed: last 20 characters", "[1, 2, 3, 4, 5, 6, 7, 8, 9", "[1,2,3,4,5,6,7,8,<empty>]",
       "Missing ']':  3, 4, 5, 6, 7, 8, 9\r\n"},
      {"array ends after a comma", "[1,", "[1,<empty>]", "Missing ']': [1,\r\n"},
      {"invalid boolean ends an array", "[1, tru, 2]", "[1]", "Invalid Boolean at position 5 : tru, 2]\r\n"},
      {"invalid null in an object: the rest is read as the next key", R"({"a": nul, "b": 2})",
       "{a:<empty>,nul,b:2}", "Invalid null value at position 7 : nul, \"b\": 2}\r\n"},
      {"invalid key", R"({"a" 1})", "{a:1}", "Invalid Key at position 6 : a\r\n"},
      {"number that does not convert in an array", "[1, --2]", "[1]", "Type mismatch: ]\r\n"},
      {"no number in an object", R"({"a": x})", "{}", "Type mismatch: a\r\n"},
      {"number beyond the Double range", "[1e999]", "[]", "Overflow: ]\r\n"},
  };
  for (const auto& c : cases) Check(c);
}

TEST(JSONReader, ErrorTextIsEmptiedByTheNextParse) {
  JSON::gfnParse("[1, tru]");
  EXPECT_FALSE(JSON::gfnParseErrors().empty());
  JSON::gfnParse("[1]");
  EXPECT_EQ(JSON::gfnParseErrors(), "");
}

TEST(JSONReader, DeepNestingIsAFaultNotACrash) {
  const std::string deep(100000, '[');
  const auto root = JSON::gfnParse(deep);
  ASSERT_TRUE(root.has_value());
  // Searched for rather than compared whole, so the test does not fix the depth at which the
  // parser gives up. The array fault quotes the text, the object fault below quotes the key.
  EXPECT_NE(JSON::gfnParseErrors().find("Out of stack space: [[["), std::string::npos);

  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{a:";
  JSON::gfnParse(objects);
  EXPECT_NE(JSON::gfnParseErrors().find("Out of stack space: a"), std::string::npos);
}

TEST(JSONReader, ErrorTextStaysBoundedForManyFaults) {
  // Each invalid boolean's line quotes the whole rest of the text: without a bound the error text
  // of this 240 kB text would run to gigabytes.
  std::string text = "{";
  for (int i = 0; i < 30000; ++i) text += "a" + std::to_string(i) + ":tru ";
  JSON::gfnParse(text);
  const std::string& errors = JSON::gfnParseErrors();
  // The bound leaves room for one line beyond the limit: a quoted rest can be as long as the whole
  // text, and 64 bytes cover its wording and position.
  EXPECT_LE(errors.size(), JSON::kMaxParseErrorBytes + text.size() + 64);
  // A search from the end limited to index 0 tests for a prefix, so the first fault's line must
  // survive at the start.
  EXPECT_EQ(errors.rfind("Invalid Boolean at position 5 : tru a1:tru", 0), 0u);
  EXPECT_EQ(errors.substr(errors.size() - 2), "\r\n");  // the last line is whole
}
