#include "tools/library/CatalyxDownload.h"

#include <algorithm>

#include <QUrlQuery>

#include "platform/MachineRegistry.h"
#include "platform/WebAddress.h"
#include "runtime/Array.h"
#include "tools/library/Catalyx.h"

namespace CatalyxDownload {
namespace {

constexpr const char* kWebKey = "Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Web";

QString Encoded(const std::string& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(value)));
}

}  // namespace

std::string ServiceAddress() {
  return platform::MachineRegistry::Instance()
      .ReadString(kWebKey, "CatalyxServiceURL")
      .value_or("https://www.marrowfield.example/catalyx/");
}

QUrl CheckedServiceAddress(const std::string& address) {
  QUrl url = platform::TrustedWebAddress(QString::fromStdString(address));
  if (!url.isValid()) return url;
  url.setQuery(QString());
  url.setFragment(QString());
  QString path = url.path();
  if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
  return url;
}

long long LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (n > 100000000000000000ll) break;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

QUrl SubscriptionAddress(const QUrl& base, const std::string& storedId, const UserDetails& user,
                         int major, int minor) {
  QUrl url = base.resolved(QUrl(QStringLiteral("subscriber.php")));
  const long long id = LeadingNumber(storedId);
  QString query;
  if (id > 0) {
    query = QStringLiteral("sID=") + QString::number(id);
  } else {
    const std::string version = (major < 0 ? "-" : " ") + std::to_string(major < 0 ? -major : major) +
                                "." + std::to_string(minor);
    query = QStringLiteral("sID=0&n=") + Encoded(user.name) + QStringLiteral("&mrw=") +
            Encoded(user.number) + QStringLiteral("&cn=") + Encoded(user.company) +
            QStringLiteral("&em=") + Encoded(user.email) + QStringLiteral("&pn=") +
            Encoded("VLD-ZV") + QStringLiteral("&pv=") + Encoded(version);
  }
  url.setQuery(query, QUrl::StrictMode);
  return url;
}

bool IsPackageFileName(const std::string& name) {
  if (name.size() <= 4 || name.find_first_of("/\\:") != std::string::npos) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdp" && name != ".pdp" && name.find_first_not_of('.') != std::string::npos &&
         name.substr(0, name.size() - 4).find_first_not_of('.') != std::string::npos;
}

bool ReadReply(const std::string& decodedReply, const std::string& downloadFolder, std::string& id,
               std::vector<Package>& packages) {
  rt::Array1<std::string> folders, files, names;
  rt::Array1<int> sizes;
  Catalyx::gsbParseSubscriberReply(decodedReply, id, folders, files, sizes, names);
  packages.clear();
  if (files.Count() == 0) return false;
  std::string folder = downloadFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  for (int i = 1; i <= files.Count(); ++i) {
    Package p;
    p.folder = folders(i);
    p.file = files(i);
    p.size = sizes(i);
    p.libraryName = names(i);
    // A reply names the file the package is written to: only a plain package name in the
    // download folder, never a path that leads elsewhere.
    const bool dotsOnly = p.folder.find_first_not_of('.') == std::string::npos;
    if (IsPackageFileName(p.file) && !dotsOnly) {
      p.localPath = folder + p.file;
    } else {
      p.downloaded = false;
      p.error = "The reply names no plain package file";
    }
    packages.push_back(std::move(p));
  }
  return true;
}

QUrl PackageAddress(const QUrl& base, const std::string& folder, const std::string& file) {
  return base.resolved(QUrl(QStringLiteral("uploads/") + Encoded(folder) + QLatin1Char('/') +
                                Encoded(file),
                            QUrl::StrictMode));
}

int Percent(long long received, long long total) {
  if (total <= 0) return 0;
  const long long percent = received * 100 / total;
  return percent > 100 ? 100 : static_cast<int>(percent);
}

bool IsErrorPage(const QByteArray& firstChunk) {
  return firstChunk.size() > 1 && firstChunk.mid(1).toLower().contains("<html>");
}

std::string ProblemReport(const std::vector<Package>& packages) {
  std::string text = "Download Photometric Database Files Problem Report:\r\n\r\n";
  for (const Package& p : packages) {
    text += "Filename: " + p.file;
    text += p.downloaded ? " - Successfully downloaded (can add using Advanced option)"
                         : " - Not downloaded (" + p.error + ")";
    text += "\r\n\r\n";
  }
  return text;
}

}  // namespace CatalyxDownload
