// The support request: the user's details and a summary of the machine as query items of the
// support-request page, shown to the user before anything is sent.
#include <QUrl>

#include "host/SystemMetrics.h"
#include "host/VeldraMain.h"
#include "host/VeldraMainDialogs.h"
#include "host/VeldraVersion.h"
#include "host/frmVeldra.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/WebAddress.h"
#include "runtime/MessageHook.h"

namespace VeldraMain {

std::string gfnSupportVersionText(int major, int minor, int revision) {
  std::string m = std::to_string(minor);
  if (minor >= 0 && minor < 10) m = "0" + m;
  return "Version: " + std::to_string(major) + "." + m + "  Revision: " + " " + std::to_string(revision);
}

std::vector<std::pair<std::string, std::string>> gfnSupportReportItems() {
  auto user = [](const char* key) { return platform::GetSetting(SettingsApplication, "Startup", key, ""); };
  long tp = 0, ap = 0, tv = 0, av = 0, disk = 0;
  std::string color, resolution, font;
  SystemMetrics::gsbSystemMetrics(tp, ap, tv, av, disk, color, resolution, font);
  SystemMetrics::OSInfo os;
  SystemMetrics::gsbWindowsVersion(os);
  return {{"Name", user("UserName")},
          {"CompanyName", user("UserCompanyName")},
          {"Telephone", user("UserVoicePhone")},
          {"Email", user("UserEmail")},
          {"UserNumber", user("UserNumber")},
          {"Product", gProductName},
          {"Version", gfnSupportVersionText(kVersionMajor, kVersionMinor, kVersionRevision)},
          {"RAM", std::to_string(tp)},
          {"AvailRam", std::to_string(ap)},
          {"VirtMem", std::to_string(tv)},
          {"AvailVirt", std::to_string(av)},
          {"FreeSpace", std::to_string(disk)},
          {"Color", color},
          {"Res", resolution},
          {"Font", font},
          {"OS", os.OSName},
          {"OSVer", os.OSVersion},
          {"OSBuild", os.OSBuild},
          {"OSSP", os.OSServicePack},
          {"GraphicsCard", SystemMetrics::gfnVideoAdapterName()},
          {"Processor", SystemMetrics::ProcessorName()}};
}

std::string gfnSupportReportAddress(const std::string& pageAddress,
                                    const std::vector<std::pair<std::string, std::string>>& items) {
  std::string text = pageAddress;
  bool first = true;
  for (const auto& [name, value] : items) {
    text += first ? (pageAddress.find('?') != std::string::npos ? "&" : "?") : "&";
    first = false;
    // Values go as UTF-8, every reserved character percent-encoded, so that they arrive as data.
    text += name + "=" + QUrl::toPercentEncoding(platform::ToQString(value)).toStdString();
  }
  return text;
}

void gsbSubmitSupportReport() {
  const QString page = platform::ToQString(gSupportReportURL);
  if (!platform::CheckedWebAddress(page).isValid()) {
    platform::MsgBox(QStringLiteral("The support-request address \"") + page +
                         QStringLiteral("\" is not a web address (http or https). Nothing was sent."),
                     rt::vbExclamation, QStringLiteral("Submit Support Report"), gfnMainWindow());
    return;
  }
  const auto items = gfnSupportReportItems();
  QString shown = QStringLiteral("The following details will be sent to ") + page + QStringLiteral(":\n\n");
  for (const auto& [name, value] : items)
    shown += QString::fromStdString(name) + QStringLiteral(": ") +
             platform::ToQString(value).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) + QChar('\n');
  shown += QStringLiteral("\nSend them and open the support page?");
  if (platform::MsgBox(shown, rt::vbOKCancel + rt::vbQuestion, QStringLiteral("Submit Support Report"),
                       gfnMainWindow()) != rt::vbOK)
    return;
  gfnOpenWebPage(gfnSupportReportAddress(gSupportReportURL, items));
}

}  // namespace VeldraMain
