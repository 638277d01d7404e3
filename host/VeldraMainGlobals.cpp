// The host-wide values of VeldraMain; Main (host/VeldraMainStartup.cpp) gives them their values.
#include "host/VeldraMain.h"
#include "reportkit/frmBanner.h"

namespace VeldraMain {

std::string gProductName = "Veldra Vantage Edition";
std::string gAppCaption;
std::string gBannerFilename;
std::string gWelcomePage;
bool gShowWelcome = true;
std::string gHomePageURL;
std::string gSupportReportURL;
std::string gSplashFile;
std::string gLicenseAgreementFile;
bool gDialogCancelled = false;
int gHintNumber = 0;

std::string gLocalAppDataFolder;
std::string gScratchFolder;
std::string gFlagshipDataFolder;
std::string gMakerDataFolder;
std::string gPhotometricBaseFolder;
std::string gCloudDownloadFolder;
std::string gBrowserComponentFile;
float gBrowserRequiredVersion = 0;

}  // namespace VeldraMain

// The host's banner dialog (frmBanner without arguments) works on the host module's banner name
// and cancel flag.
namespace {
const bool bannerBound = (frmBanner::BindDefaults(VeldraMain::gBannerFilename, VeldraMain::gDialogCancelled), true);
}  // namespace
