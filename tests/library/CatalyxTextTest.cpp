// The library module's text routines: URL decoding, the subscription reply, the clock text of
// download estimates and the file text with its raw read of *.PDE paths.
#include <gtest/gtest.h>

#include <string>

#include "tests/ErrorOf.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/Catalyx.h"

namespace {

// "+" first, then the service's table of escapes in upper-case digits, then "%25": no other
// escape is decoded, so no backslash comes out of a name.
TEST(CatalyxURLDecode, DecodesTheTablesEscapesAfterThePlusesAndPercentLast) {
  const struct {
    const char* encoded;
    const char* plain;
  } cases[] = {
      {"a+b%2Bc", "a b+c"},  // an encoded plus stays a plus
      {"%2525", "%25"},      // a "%" made by decoding is not decoded again
      {"%2f%2F", "%2f/"},    // upper-case digits only
      {"%21%23%24%26%28%29%2A%2B%2C%2F%3B%3C%3D%3E%3F%5B%5D%5E%5F%60%7C%7E", "!#$&()*+,/;<=>?[]^_`|~"},
      {"%20%22%27%3A%40%5C%7B%7D%2a%3c", "%20%22%27%3A%40%5C%7B%7D%2a%3c"},  // beyond the table
      {"Pack%5C..%5Cx.pdp", "Pack%5C..%5Cx.pdp"},
      {"%%2121", "%!21"},
      {"%2%21", "%2!"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%3CUPDATES%3EYES", "<UPDATES>YES"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Catalyx::gfnURLDecode(c.encoded), c.plain) << c.encoded;
}

TEST(CatalyxURLDecode, DecodesALongTextWhole) {
  std::string encoded, plain;
  for (int i = 0; i < 20000; ++i) {
    encoded += "a%2Fb+";
    plain += "a/b ";
  }
  EXPECT_EQ(Catalyx::gfnURLDecode(encoded), plain);
}

struct Reply {
  std::string id;
  rt::Array1<std::string> folders, files, names;
  rt::Array1<int> sizes;
  void parse(const std::string& text) {
    Catalyx::gsbParseSubscriberReply(text, id, folders, files, sizes, names);
  }
};

TEST(CatalyxSubscriberReply, SplitsEachEntryAtItsFirstThreeSlashes) {
  Reply r;
  r.parse("junk<SID>ab12</SID><CATALYX>lib/Pack1.pdp/20480/Road Lights/2024</CATALYX>"
          "<CATALYX>x/Pack2.pdp/1.5/Flood</CATALYX><CATALYX>y/Pack3.pdp/2.5/</CATALYX>"
          "<CATALYX>z/Pack4.pdp/none/Area</CATALYX><CATALYX>w/open/1/never closed");
  EXPECT_EQ(r.id, "ab12");
  ASSERT_EQ(r.folders.Count(), 4);  // the unclosed entry ends the scan
  EXPECT_EQ(r.folders(1), "lib");
  EXPECT_EQ(r.files(1), "Pack1.pdp");
  EXPECT_EQ(r.sizes(1), 20480);
  EXPECT_EQ(r.names(1), "Road Lights/2024");
  EXPECT_EQ(r.sizes(2), 2);  // halves to the even neighbour
  EXPECT_EQ(r.sizes(3), 2);
  EXPECT_EQ(r.names(3), "");
  EXPECT_EQ(r.sizes(4), 0);  // no leading number
  EXPECT_EQ(r.files(4), "Pack4.pdp");
}

TEST(CatalyxSubscriberReply, IdentityNeedsBothMarkers) {
  for (const char* text : {"", "<SID>ab12", "ab12</SID>", "</SID>ab12<SID>"}) {
    Reply r;
    r.parse(text);
    EXPECT_EQ(r.id, "-1") << text;
    EXPECT_EQ(r.folders.Count(), 0);
  }
  Reply empty;
  empty.parse("<SID></SID>");
  EXPECT_EQ(empty.id, "");
}

TEST(CatalyxSubscriberReply, FindsMarkersFarIntoALongReply) {
  Reply r;
  r.parse(std::string(40000, ' ') + "<SID>far</SID><CATALYX>a/b.pdp/7/Lib</CATALYX>");
  EXPECT_EQ(r.id, "far");
  ASSERT_EQ(r.sizes.Count(), 1);
  EXPECT_EQ(r.sizes(1), 7);
}

TEST(CatalyxSubscriberReply, AnEntryWithoutThreeSlashesFailsAfterTheEntriesBeforeIt) {
  Reply r;
  EXPECT_EQ(errorOf([&] {
              r.parse("<CATALYX>a/b.pdp/1/Lib</CATALYX><CATALYX>a/b.pdp</CATALYX><CATALYX>c/d/2/L</CATALYX>");
            }),
            rt::errInvalidProcedureCall);
  EXPECT_EQ(r.folders.Count(), 1);
}

TEST(CatalyxClockText, WritesHoursMinutesAndSeconds) {
  const struct {
    float minutes;
    const char* text;
  } cases[] = {
      {75.5f, "01:15:30"}, {0.25f, "00:00:15"}, {59.99f, "00:59:59"}, {0, "00:00:00"},
      {1439.99f, "23:59:59"}, {1440, "24:00:00"}, {1500, "25:00:00"}, {6000.5f, "100:00:30"},
      {-3, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Catalyx::gfnClockText(c.minutes), c.text) << c.minutes;
}

TEST(CatalyxFileText, ReadsPdePathsRawAndOthersByLine) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("data.pde"));
  const std::string ldt = "EULUMDAT head\r\nline\nwith LF\rCR only\r\n";
  const std::string inFolder = dir.write("data.pde/lamp.ldt", ldt);
  const std::string upper = dir.write("lamp.PDE", "a\nTILT=NONE\n");
  const std::string plain = dir.write("lamp.ies", "head\r\nTILT=NONE\r\n1 2");
  const struct {
    std::string path;
    int fromTilt;
    std::string text;
  } cases[] = {
      {inFolder, -1, ldt},  // raw: no tilt line needed, own line ends kept
      {inFolder, 0, ldt},
      {upper, -1, "a\nTILT=NONE\n"},
      {plain, -1, "TILT=NONE\r\n1 2\r\n"},  // the host's line reading elsewhere
      {dir.file("missing.pde"), 0, " "},
      {dir.path() + "/data.pde", 0, " "},  // a folder is no file
  };
  for (const auto& c : cases)
    EXPECT_EQ(Catalyx::gfnReadFileText(c.path, c.fromTilt), c.text) << c.path << " " << c.fromTilt;
}

}  // namespace
