// The manager's subscription requests and replies: the service address rule, the page address
// with its encoded values, the packages a reply names, their addresses, progress and the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/library/CatalyxDownload.h"

using namespace CatalyxDownload;

namespace {

// Checks the download helpers without a network: fixed strings go in, and the resulting addresses,
// package lists and report text are compared. The tests follow a subscription's course, from the
// service address through the request and its reply to progress and the final report. Names and
// addresses from outside are tried in hostile forms too, since they end up in local paths and
// URLs.
TEST(CatalyxDownload, TheServiceAddressIsHttpsOrOnThisComputer) {
  const struct {
    const char* address;
    const char* checked;  // empty: refused
  } cases[] = {
      {"https://lib.example/catalyx", "https://lib.example/catalyx/"},
      {"https://lib.example/catalyx/?x=1#f", "https://lib.example/catalyx/"},
      {"http://127.0.0.1:8080/svc/", "http://127.0.0.1:8080/svc/"},
      {"http://localhost/", "http://localhost/"},
      {"http://lib.example/catalyx/", ""},
      {"file:///etc/", ""},
      {"javascript:alert(1)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const QUrl url = CheckedServiceAddress(c.address);
    // A refused address comes back as an invalid QUrl, mapped here to the empty string the table
    // uses for refusal.
    EXPECT_EQ(url.isValid() ? url.toString().toStdString() : std::string(), c.checked) << c.address;
  }
  EXPECT_TRUE(CheckedServiceAddress(ServiceAddress()).isValid());
}

TEST(CatalyxDownload, TheSubscriptionPageCarriesTheIdOrTheEncodedDetails) {
  const QUrl base("https://lib.example/c/");
  // A positive id is sent as a number, so "0042" becomes 42 and no details follow.
  EXPECT_EQ(SubscriptionAddress(base, "0042", {}, 2, 5).toString().toStdString(),
            "https://lib.example/c/subscriber.php?sID=42");
  const UserDetails user{"Ann & Bo", "a=1", "R+D #2", "x y@z.example"};
  // None of these gives a positive number, so sID is 0 and the details are sent. Their "&", "=",
  // "+" and "#" must be escaped, or they would split or alter the query.
  for (const char* none : {"", "0", "-3", "abc"})
    EXPECT_EQ(SubscriptionAddress(base, none, user, 2, 5).toString(QUrl::FullyEncoded).toStdString(),
              "https://lib.example/c/subscriber.php?sID=0&n=Ann%20%26%20Bo&mrw=a%3D1&cn=R%2BD%20%232"
              "&em=x%20y%40z.example&pn=VLD-ZV&pv=%202.5")
        << none;
  EXPECT_EQ(LeadingNumber(" 7x"), 7);
  EXPECT_EQ(LeadingNumber("-7"), 0);
}

TEST(CatalyxDownload, AReplyNamesOnlyPlainPackageFiles) {
  const struct {
    const char* name;
    bool ok;
  } names[] = {
      {"Roads.pdp", true}, {"a b.PDP", true}, {"x.txt", false}, {".pdp", false}, {"...pdp", false},
      {"a\\b.pdp", false}, {"C:x.pdp", false}, {"..", false}, {"a\tb.pdp", false},
  };
  for (const auto& n : names) EXPECT_EQ(IsPackageFileName(n.name), n.ok) << n.name;

  std::string id;
  std::vector<Package> packages;
  // Fields run folder/file/size/name, and the name takes the rest with its slashes. The first
  // entry gives f1, Roads.pdp, 2048 and "Roads/Tunnels".
  EXPECT_TRUE(ReadReply("<SID>0042</SID><CATALYX>f1/Roads.pdp/2048.4/Roads/Tunnels</CATALYX>"
                        "<CATALYX>f2/../x.pdp/10/Evil</CATALYX><CATALYX>../x.pdp/10/Up</CATALYX>",
                        "/dl", id, packages));
  EXPECT_EQ(id, "0042");
  // Refused entries stay in the list with downloaded false.
  ASSERT_EQ(packages.size(), 3u);
  EXPECT_EQ(packages[0].localPath, "/dl/Roads.pdp");
  EXPECT_EQ(packages[0].size, 2048);
  EXPECT_EQ(packages[0].libraryName, "Roads/Tunnels");
  EXPECT_TRUE(packages[0].downloaded);
  EXPECT_EQ(packages[1].file, "..");  // the "/" of "../x.pdp" is a field separator
  EXPECT_FALSE(packages[1].downloaded);
  EXPECT_TRUE(packages[1].localPath.empty());
  EXPECT_FALSE(packages[2].downloaded);  // a folder ".." would leave "uploads/"
  // A reply without packages returns false and also empties the list left from the call before.
  EXPECT_FALSE(ReadReply("<SID>7</SID>", "/dl", id, packages));
  EXPECT_TRUE(packages.empty());

  const QUrl base("https://lib.example/c/");
  EXPECT_EQ(PackageAddress(base, "my folder", "a#b.pdp").toString(QUrl::FullyEncoded).toStdString(),
            "https://lib.example/c/uploads/my%20folder/a%23b.pdp");
  // A slash inside the folder name becomes %2F, so it stays one path segment.
  EXPECT_EQ(PackageAddress(base, "a/b", "x.pdp").toString(QUrl::FullyEncoded).toStdString(),
            "https://lib.example/c/uploads/a%2Fb/x.pdp");
}

TEST(CatalyxDownload, ProgressErrorPagesAndTheReport) {
  EXPECT_EQ(Percent(0, 0), 0);
  EXPECT_EQ(Percent(4096, 0), 0);
  EXPECT_EQ(Percent(512, 1024), 50);
  // More bytes than the stated size would give 122 percent; the result is capped at 100.
  EXPECT_EQ(Percent(3072, 2500), 100);
  EXPECT_FALSE(IsErrorPage("<html><body>"));  // only from the second character on
  EXPECT_TRUE(IsErrorPage("\n<HTML>"));
  // The explicit length keeps the zero bytes, which would otherwise end the string after "MSCF".
  EXPECT_FALSE(IsErrorPage(QByteArray("MSCF\0\0<htm", 10)));
  std::vector<Package> packages(2);
  packages[0].file = "A.pdp";
  packages[1].file = "B.pdp";
  // A Package starts with downloaded true, so only the failed one is changed.
  packages[1].downloaded = false;
  EXPECT_EQ(ProblemReport(packages),
            "Download Photometric Database Files Problem Report:\r\n\r\n"
            "Filename: A.pdp - Successfully downloaded (can add using Advanced option)\r\n\r\n"
            "Filename: B.pdp - Not downloaded ()\r\n\r\n");
}

}  // namespace
