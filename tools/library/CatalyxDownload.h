#pragma once
// The library manager's subscription and download requests and replies, without the window: the
// service address, the subscription page's address, the packages a reply names (each file name
// checked), their addresses, the side file, the progress figure and the problem report.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

namespace CatalyxDownload {

// The library web service's base address: the value "CatalyxServiceURL" of the installation's web
// key in the machine registry, else the maker's service.
std::string ServiceAddress();
// The base address the manager uses, ending in "/": https, or plain http only on this computer;
// an invalid URL for any other address.
QUrl CheckedServiceAddress(const std::string& address);

// The leading decimal number of a text (0 when there is none): a subscriber id counts when it is
// greater than 0.
long long LeadingNumber(const std::string& text);

struct UserDetails {
  std::string name, number, company, email;
};
// The subscription page: with a subscriber id "subscriber.php?sID=<id>", else the first-visit form
// with the user's details, the product code and the version (" 2.5" for 2.5), every value
// percent-encoded as a query value.
QUrl SubscriptionAddress(const QUrl& base, const std::string& storedId, const UserDetails& user,
                         int major, int minor);

struct Package {
  std::string folder, file, libraryName;
  int size = 0;
  bool downloaded = true;
  std::string error;
  std::string localPath;
};

// True for a package file name a reply may give: one plain name ending ".pdp".
bool IsPackageFileName(const std::string& name);

// Reads the decoded "cookie_string" value: the subscriber id and the packages in reply order, each
// with its local path in the download folder. A package whose file name is not a plain ".pdp" name,
// or whose server folder is empty or dots alone (which would climb out of "uploads/"), starts
// failed. False when the reply names no package. Throws what the reply parser throws.
bool ReadReply(const std::string& decodedReply, const std::string& downloadFolder, std::string& id,
               std::vector<Package>& packages);

// "<base>uploads/<folder>/<file>", the folder and file percent-encoded as path segments.
QUrl PackageAddress(const QUrl& base, const std::string& folder, const std::string& file);

// The largest package a reply may announce: a library with its pictures and photometric files.
constexpr int kMaxPackageBytes = 256 << 20;
// The slowest average a package's download keeps, in bytes a second (a 56k modem's pace is about
// 5000): the largest package may take up to some 18 hours, never days.
constexpr long long kMinimumPackageRate = 4096;

// Whole percent of the run, 0 to 100; 0 when the run announces no bytes.
int Percent(long long received, long long total);

// The service sent a page in place of the package: "<html>" in the lower-cased first chunk from
// its second character on.
bool IsErrorPage(const QByteArray& firstChunk);

// The problem report of a run with failures.
std::string ProblemReport(const std::vector<Package>& packages);

}  // namespace CatalyxDownload
