// Every window and dialog of the template tool at its starting size, the template window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "ReportWindowFit.h"
#include "TemplateDialogFixture.h"
#include "tools/template/TemplatePages.h"
#include "tools/template/frmTemplateDXF.h"
#include "tools/template/frmTemplateOptimizeMH.h"
#include "tools/template/frmTemplateSaveLayout.h"
#include "tools/template/frmTemplateSettings.h"
#include "tools/template/frmTemplateSymbolsNormal.h"

namespace {

using TemplateWindowSizes = TemplateDialogTest;

TEST_F(TemplateWindowSizes, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  TemplateMod::ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
  TemplateMod::SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
  frmTemplate form;
  ASSERT_EQ(StartOnCorpusFile(form, "ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"), "");
  if (form.tmrAutoUpdate.isActive()) form.tmrAutoUpdate_Timer();
  EXPECT_EQ(UnfitOnEveryTab(form), "");


  std::vector<ReportDialogCase> cases = SharedReportDialogs(&form);
  auto add = [&cases](const char* name, std::function<QWidget*()> make) {
    cases.push_back({name, [make] { return std::unique_ptr<QWidget>(make()); }});
  };
  add("Settings", [&form] { return new frmTemplateSettings(&form); });
  add("Print Details", [&form] { return new frmTemplatePrintDetails(&form); });
  add("DXF", [&form] { return new frmTemplateDXF(&form); });
  add("Optimize Mounting Height", [&form] { return new frmTemplateOptimizeMH(&form); });
  add("Save Layout", [&form] { return new frmTemplateSaveLayout(&form); });
  add("Symbols", [&form] { return new frmTemplateSymbolsNormal(&form); });
  for (const ReportDialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> w = c.make();
    EXPECT_EQ(UnfitOnEveryTab(*w), "");
  }
}

}  // namespace
