#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace platform {

static std::function<bool(const QUrl&)> gOpener;

QUrl CheckedWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return QUrl();
  return url;
}

QUrl TrustedWebAddress(const QString& address) {
  const QUrl url = CheckedWebAddress(address);
  // Plain http, which anyone on the way can change, is taken only from this computer.
  if (url.isValid() && url.scheme().toLower() != QLatin1String("https")) {
    const QString host = url.host().toLower();
    if (host != QLatin1String("localhost") && !QHostAddress(host).isLoopback()) return QUrl();
  }
  return url;
}

bool SameWebOrigin(const QUrl& a, const QUrl& b) {
  if (!a.isValid() || !b.isValid()) return false;
  const QString scheme = a.scheme().toLower();
  if (scheme != b.scheme().toLower() || a.host().isEmpty()) return false;
  const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
  return a.host().toLower() == b.host().toLower() && a.port(defaultPort) == b.port(defaultPort);
}

bool OpenWebAddress(const QString& address) {
  const QUrl url = CheckedWebAddress(address);
  if (!url.isValid()) return false;
  return gOpener ? gOpener(url) : QDesktopServices::openUrl(url);
}

void SetWebAddressOpener(std::function<bool(const QUrl&)> opener) { gOpener = std::move(opener); }

}  // namespace platform
