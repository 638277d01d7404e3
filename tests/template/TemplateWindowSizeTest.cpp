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
  frmTemplate* owner = &form;
  cases.push_back(DialogCase<frmTemplateSettings>("Settings", owner));
  cases.push_back(DialogCase<frmTemplatePrintDetails>("Print Details", owner));
  cases.push_back(DialogCase<frmTemplateDXF>("DXF", owner));
  cases.push_back(DialogCase<frmTemplateOptimizeMH>("Optimize Mounting Height", owner));
  cases.push_back(DialogCase<frmTemplateSaveLayout>("Save Layout", owner));
  cases.push_back(DialogCase<frmTemplateSymbolsNormal>("Symbols", owner));
  EXPECT_EQ(UnfitDialogs(cases), "");
}

// The Summary with the banner and the luminaire picture shown: their copy buttons beside them.
TEST_F(TemplateWindowSizes, ShownPicturesKeepTheirCopyButtonsClear) {
  TemplateMod::ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
  TemplateMod::SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
  const auto settle = [](frmTemplate& form) {
    if (form.tmrAutoUpdate.isActive()) form.tmrAutoUpdate_Timer();
  };
  EXPECT_EQ(UnfitWithPictures<frmTemplate>("ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", settle), "");
}

}  // namespace
