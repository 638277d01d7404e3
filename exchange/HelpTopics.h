#pragma once
// The help topics the suite's windows open (ToolFrame::gsbShowHelp). Each topic is one page
// "<topic>.htm" of the help folder that is installed beside the programs (resources/help);
// a window takes its topic from here, and the help test finds a page for every topic listed in
// All(), so that no Help button, F1 key or menu command of the suite ends in "not installed".
#include <algorithm>
#include <array>
#include <vector>

namespace HelpTopics {

// The host's Help menu and dialogs, and the dialogs every report tool shares.
inline constexpr long Overview = 1;
inline constexpr long Contents = 7;
inline constexpr long Readme = 11;
inline constexpr long Banner = 13;
inline constexpr long LuminaireImage = 17;
inline constexpr long PrintDetails = 19;
inline constexpr long UserInfo = 22;
inline constexpr long GlobalSettings = 23;

// The opening tool: the Repair Console, the main window, and one topic per finding code
// (the code + 109; a line that names no code opens 109, the findings in general).
inline constexpr long RepairConsole = 101;
inline constexpr long OpenWindow = 102;
inline constexpr long Findings = 109;
inline constexpr std::array<int, 32> FindingCodes = {2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13,
                                                     15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 27,
                                                     28, 29, 30, 31, 32, 33, 34, 35, 42, 98};
inline constexpr long Finding(int code) { return Findings + code; }

// The new-file wizard: pages 0 to 5.
inline constexpr int WizardPages = 6;
inline constexpr long WizardPage(int page) { return 202 + page; }

// The viewer: its four tabs and its settings dialog.
inline constexpr int ViewerTabs = 4;
inline constexpr long ViewerTab(int tab) { return 302 + tab; }
inline constexpr long ViewerSettings = 306;

// The editor: its four tabs, and the "Edit Settings" dialog (the wizard's too).
inline constexpr int EditorTabs = 4;
inline constexpr long EditorTab(int tab) { return 402 + tab; }
inline constexpr long EditSettings = 406;

// The saving tool's header dialogs.
inline constexpr long EulumdatHeader = 502;
inline constexpr long Tm14Header = 503;

// The report tools' windows and settings dialogs.
inline constexpr long InteriorReport = 601;
inline constexpr long InteriorSettings = 607;
inline constexpr long RoadReport = 701;
inline constexpr long RoadSettings = 707;
inline constexpr long FloodReport = 801;
inline constexpr long FloodSettings = 807;

// The library tool: its browser, its manager and the download report.
inline constexpr long LibraryBrowser = 902;
inline constexpr long LibraryManager = 905;
inline constexpr long LibraryReport = 906;

// The layout template tool.
inline constexpr long TemplateReport = 1001;
inline constexpr long TemplateSaveLayout = 1003;
inline constexpr long TemplateOptimizeMountingHeight = 1004;
inline constexpr long TemplateDxf = 1005;
inline constexpr long TemplateSettings = 1007;
inline constexpr long TemplateSymbols = 1008;

// The conversion tool.
inline constexpr long ConvertWindow = 1101;
inline constexpr long ConvertSettings = 1102;

// The comparison tool: its report, 2-D and 3-D tabs, the set and settings dialogs.
inline constexpr std::array<long, 3> CompareTabs = {1201, 1203, 1204};
inline constexpr long CompareSet = 1205;
inline constexpr long CompareSettings = 1206;

// Every topic above, each once.
inline std::vector<long> All() {
  std::vector<long> all{Overview, Contents, Readme, Banner, LuminaireImage, PrintDetails, UserInfo, GlobalSettings,
                        RepairConsole, OpenWindow, Findings};
  for (int code : FindingCodes) all.push_back(Finding(code));
  for (int p = 0; p < WizardPages; ++p) all.push_back(WizardPage(p));
  for (int t = 0; t < ViewerTabs; ++t) all.push_back(ViewerTab(t));
  all.push_back(ViewerSettings);
  for (int t = 0; t < EditorTabs; ++t) all.push_back(EditorTab(t));
  for (long t : {EditSettings, EulumdatHeader, Tm14Header, InteriorReport, InteriorSettings, RoadReport,
                 RoadSettings, FloodReport, FloodSettings, LibraryBrowser, LibraryManager, LibraryReport,
                 TemplateReport, TemplateSaveLayout, TemplateOptimizeMountingHeight, TemplateDxf,
                 TemplateSettings, TemplateSymbols, ConvertWindow, ConvertSettings})
    all.push_back(t);
  for (long t : CompareTabs) all.push_back(t);
  all.push_back(CompareSet);
  all.push_back(CompareSettings);
  // Finding 98 opens topic 207, the wizard's last page: one page serves both.
  std::vector<long> once;
  for (long t : all)
    if (std::find(once.begin(), once.end(), t) == once.end()) once.push_back(t);
  return once;
}

}  // namespace HelpTopics
