// Every window and dialog of the template tool at its starting size, the template window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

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

// The settings dialog, on each of its tabs, fits a screen of 1280 x 800 with its frame, title bar
// and a task bar, so that its buttons stay in reach; every button lies inside it.
TEST_F(TemplateWindowSizes, TheSettingsDialogFitsA1280By800Screen) {
  TemplateMod::ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
  TemplateMod::SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
  frmTemplate form;
  frmTemplateSettings dialog(&form);
  for (int tab = 0; tab < dialog.sstSettings->count(); ++tab) {
    SCOPED_TRACE(dialog.sstSettings->tabText(tab).toStdString());
    dialog.sstSettings->setCurrentIndex(tab);
    dialog.show();
    QApplication::processEvents();
    EXPECT_LE(dialog.width(), 1280 - 2 * 8);
    EXPECT_LE(dialog.height(), 800 - 32 - 48);
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (!b->isVisibleTo(&dialog)) continue;
      const QRect at(b->mapTo(&dialog, QPoint(0, 0)), b->size());
      EXPECT_TRUE(dialog.rect().contains(at)) << b->text().toStdString();
    }
  }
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
