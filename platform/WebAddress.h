#pragma once
// Opening a web address in the user's default browser (the old shell "open" of an address). Only
// http and https addresses with a host are opened; anything else (file:, javascript:, a program
// path) is refused.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// The address as a URL when it is an http or https address with a host; an invalid URL otherwise.
QUrl CheckedWebAddress(const QString& address);
// A checked address whose pages a program may trust with files it takes in: https, or plain http
// only from this computer (localhost or a loopback address); an invalid URL otherwise.
QUrl TrustedWebAddress(const QString& address);
// True when a and b have the same scheme, host and port (the scheme's port when none is given).
bool SameWebOrigin(const QUrl& a, const QUrl& b);
// Opens a checked address; false when it is refused or the desktop cannot open it.
bool OpenWebAddress(const QString& address);
// Tests replace the desktop's opener; an empty function restores it.
void SetWebAddressOpener(std::function<bool(const QUrl&)> opener);

}  // namespace platform
