#pragma once
// The host's module VeldraMain: the values start-up sets and the rest of the host reads, and the
// routines of start-up, the loaded-files list, the tool registry, the window placement and the
// command line. The reader part (records, readers, path split) is readers/VeldraMain.h; the
// exchange values (ExchangeSection, FilesToRead, SleepIntervalDE, HelpPath1/2) are ToolFrame's.
#include <string>

#include "exchange/ToolFrame.h"
#include "readers/VeldraMain.h"

namespace VeldraMain {

// ---- Host-wide values set by Main ---------------------------------------------------------------

extern std::string gProductName;          // "Veldra Vantage Edition"
extern std::string gAppCaption;           // gProductName + " v<major>.<minor>"
extern std::string gBannerFilename;       // banner picture for the reports (setting BannerFilename)
extern std::string gWelcomePage;          // <program folder>/VeldraDesk-Welcome.htm
extern bool gShowWelcome;                 // setting Startup\WelcomeForm (default True)
extern std::string gHomePageURL;          // setting HomePageURL: the maker's home page (http/https)
extern std::string gSupportReportURL;     // setting SupportReportURL: the support-request page
extern std::string gSplashFile;           // <program folder>/VeldraDesk-Splash.jpg
extern std::string gLicenseAgreementFile; // <program folder>/VeldraDesk-License.rtf
extern bool gDialogCancelled;             // cancel flag of the modal dialogs (global settings, banner)
extern int gHintNumber;                   // number of the hint the hint window shows

// The help paths and the sleep interval are ToolFrame::HelpPath1, ToolFrame::HelpPath2 and
// ToolFrame::SleepIntervalDE.

// Settings application of every host setting.
inline constexpr const char* SettingsApplication = "VeldraDesk";
// Settings application and section of the flagship product's file-system settings.
inline constexpr const char* FlagshipApplication = "Halvorn-FileSystem";
// Machine-registry key of the tool registry.
inline constexpr const char* ToolRegistryKey = "Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools";

extern std::string gLocalAppDataFolder;   // with a trailing "/"
extern std::string gScratchFolder;        // local application-data folder + "Veldra"
extern std::string gFlagshipDataFolder;   // common application-data folder + "/Halvorn/"
extern std::string gMakerDataFolder;      // common application-data folder + "/Marrowfield/"
extern std::string gPhotometricBaseFolder;// base of the five photometric-files folders, with "/"
extern std::string gCloudDownloadFolder;  // base + "PhotometricData_DownloadedFromCloud/"
extern std::string gBrowserComponentFile; // browser component of the web library browser
extern float gBrowserRequiredVersion;     // its required version (10)

// ---- Start-up -----------------------------------------------------------------------------------

// The program's entry; argc/argv give the command line. Returns the process exit code when the
// program must end at once (a fatal folder message), or -1 when the main window is up and the
// caller runs the event loop.
int Main(int argc, char** argv);

bool gfnFolderExists(const std::string& path);
bool gfnCanWriteFolder(const std::string& folder);
// Makes one folder level when nothing of that name exists; a failure is left to the tests that
// follow it.
void gsbMakeMissingFolder(const std::string& folder);
bool gfnMakeDataFolders(std::string& errorText);

// The dialogs that the menus and start-up open (host/VeldraMainDialogs.cpp).
void gsbShowUserInfo();        // frmVeldraUserInfo, modal
void gsbShowGlobalSettings();  // frmGlobalSystemSettings, modal
void gsbShowWelcome();         // frmWelcomeBrowser, modal (URLName gWelcomePage, URLHomeName gHomePageURL)

}  // namespace VeldraMain
