// The symbol picker in-process on a symbols folder of the test's own: the table's cells and pages
// for the number of files, files that are no symbols, clicks on cells, and what OK and Cancel
// leave in the current symbol, its outline and the template window's settings.
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "TemplateDialogFixture.h"
#include "platform/Surface.h"
#include "tools/template/frmTemplateSymbolsNormal.h"

using namespace TemplateMod;

namespace {

// A square of side 2 size under HOUSING and a cross under LUMINOUS.
std::string symbolBytes(double size) {
  char text[400];
  std::snprintf(text, sizeof text,
                "HOUSING\r\n1\r\n4\r\n%g,%g,0\r\n%g,%g,0\r\n%g,%g,0\r\n%g,%g,0\r\nLUMINOUS\r\n1\r\n-4\r\n"
                "-0.5,0,0, 0.5,0,0\r\n0,-0.5,0, 0,0.5,0\r\nEND_ENTITY\r\n",
                -size, -size, size, -size, size, size, -size, size);
  return text;
}

class SymbolPicker : public TemplateDialogTest {
 protected:
  // Symbols "S00.nsm" ... in the folder, the first of each ten a ".sym".
  void symbols(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "S%02d.%s", i, i % 10 == 0 ? "sym" : "nsm");
      writeFile(SymbolsFolder + "/" + name, symbolBytes(1 + i % 4));
    }
  }
  static int filled(const frmTemplateSymbolsNormal& p) {
    int n = 0;
    for (int i = 1; i <= p.CellNames.Count(); ++i) n += !p.CellNames(i).empty();
    return n;
  }
  // Presses the cell of that number (from 1) as the mouse does.
  static void click(frmTemplateSymbolsNormal& p, int cell) {
    const int column = (cell - 1) % p.TableColumns, row = (cell - 1) / p.TableColumns;
    p.picSymbols_MouseDown((column + 0.5) * p.CellSize, (row + 0.5) * p.CellSize);
    p.picSymbols_Click();
  }
  // The choice S00.sym (a square of side 2, here scaled by 2).
  void chooseFirst() {
    if (!std::filesystem::exists(SymbolsFolder + "/S00.sym")) writeFile(SymbolsFolder + "/S00.sym", symbolBytes(1));
    CurSymbolName = "S00";
    CurSymbolType = 0;
    CurSymbolScaleX = CurSymbolScaleY = CurSymbolScaleZ = 2;
    CurSymbolColor = 0;
    bool failed = false;
    gsbLoadSymbol(CurSymbolName, true, failed);
    ASSERT_FALSE(failed);
  }
};

struct TableCase {
  const char* name;
  int symbols;
  int textFiles;
  int wantColumns, wantFilled, wantScrollMax;
};
class SymbolTable : public SymbolPicker, public ::testing::WithParamInterface<TableCase> {};

TEST_P(SymbolTable, CellsAndScrollRange) {
  const TableCase& c = GetParam();
  symbols(c.symbols);
  for (int i = 0; i < c.textFiles; ++i) writeFile(SymbolsFolder + "/S0" + std::to_string(i) + "b.txt", "notes\r\n");
  chooseFirst();
  frmTemplateSymbolsNormal p;
  p.Form_Activate();
  EXPECT_EQ(p.FileCount, c.symbols + c.textFiles);
  EXPECT_EQ(p.TableColumns, c.wantColumns);
  EXPECT_EQ(filled(p), c.wantFilled);
  EXPECT_EQ(p.vsbSymbols->minimum(), 0);
  EXPECT_EQ(p.vsbSymbols->maximum(), c.wantScrollMax);
  for (int i = 1; i <= p.CellNames.Count(); ++i) EXPECT_EQ(p.CellNames(i).find(".txt"), std::string::npos);
  // Drawing the table leaves the choice as it was, loaded at its scales.
  EXPECT_EQ(CurSymbolName, "S00");
  EXPECT_FLOAT_EQ(CurSymbolScaleX, 2);
  ASSERT_GT(SymbolOutline.Count(), 0);
  EXPECT_FLOAT_EQ(SymbolOutline(1).X1, -2);
}

INSTANTIATE_TEST_SUITE_P(Template, SymbolTable,
                         ::testing::Values(TableCase{"SevenFilesThreeByThree", 7, 0, 3, 7, 0},
                                           TableCase{"ThirtyFilesFiveByFive", 30, 0, 5, 25, 5},
                                           TableCase{"TwentyFiveFitOnePage", 25, 0, 5, 25, 0},
                                           TableCase{"OneFile", 1, 0, 1, 1, 0},
                                           // The text files count as files but take no cell.
                                           TableCase{"TextFilesTakeNoCell", 6, 3, 3, 6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolPicker, AFileThatDoesNotLoadGivesItsCellToTheNext) {
  symbols(3);
  writeFile(SymbolsFolder + "/S00b.nsm", "HOUSING\r\n1\r\nfour\r\n");
  chooseFirst();
  frmTemplateSymbolsNormal p;
  p.Form_Activate();
  ASSERT_EQ(p.FileCount, 4);
  EXPECT_EQ(p.CellNames(1), "S00.sym");
  EXPECT_EQ(p.CellNames(2), "S01.nsm");
  EXPECT_EQ(p.CellNames(3), "S02.nsm");
  EXPECT_TRUE(p.CellNames(4).empty());
}

TEST_F(SymbolPicker, ScrollingShowsTheNextPageAndKeepsTheChoice) {
  symbols(30);
  chooseFirst();
  frmTemplateSymbolsNormal p;
  p.Form_Activate();
  p.vsbSymbols->setValue(5);
  EXPECT_EQ(filled(p), 25);
  EXPECT_EQ(p.CellNames(1), "S05.nsm");
  EXPECT_EQ(p.CellNames(25), "S29.nsm");
  EXPECT_EQ(CurSymbolName, "S00");
  EXPECT_FLOAT_EQ(SymbolOutline(1).X1, -2);
  // A click on the new page chooses from it; a ".sym" switches the type.
  click(p, 6);
  EXPECT_EQ(CurSymbolName, "S10");
  EXPECT_EQ(CurSymbolType, 0);
  EXPECT_FLOAT_EQ(SymbolOutline(1).X1, -6);  // S10: side 2 x 3, scaled by 2
}

TEST_F(SymbolPicker, AClickOutsideTheFilledCellsChangesNothing) {
  chooseFirst();
  std::filesystem::remove(SymbolsFolder + "/S00.sym");  // the folder is empty; the choice is loaded
  const rt::Array1<SymbolLine> outline = SymbolOutline;
  frmTemplateSymbolsNormal empty;
  empty.Form_Activate();
  EXPECT_EQ(empty.TableColumns, 0);
  empty.picSymbols_MouseDown(10, 10);  // no cells: no division by a cell size of 0
  empty.picSymbols_Click();
  EXPECT_EQ(CurSymbolName, "S00");
  EXPECT_EQ(SymbolOutline.Count(), outline.Count());
  // An empty table draws no grid, only the background.
  const QImage table = empty.picSymbols->Picture();
  for (int x = 0; x < table.width(); x += 7)
    EXPECT_NE(table.pixelColor(x, table.height() / 2), QColor(Qt::black)) << x;

  symbols(7);
  frmTemplateSymbolsNormal p;
  p.Form_Activate();
  click(p, 2);
  EXPECT_EQ(CurSymbolName, "S01");
  EXPECT_EQ(CurSymbolType, 1);
  click(p, 9);  // the ninth cell of 3 x 3 holds nothing
  EXPECT_EQ(CurSymbolName, "S01");
  p.picSymbols_MouseDown(p.CellSize * 10, p.CellSize * 10);  // beyond the table
  p.picSymbols_Click();
  EXPECT_EQ(CurSymbolName, "S01");
}

// Runs the picker as the window does, with the user's steps while it is shown.
void whileShown(frmTemplateSymbolsNormal& p, std::function<void()> steps) {
  QTimer::singleShot(0, &p, [steps] { steps(); });
}

TEST_F(SymbolPicker, CancelLeavesTheWindowsSymbolAsItWas) {
  symbols(7);
  TemplateSettings.SymbolFilename = "S01";
  TemplateSettings.SymbolType = 1;
  TemplateSettings.SymbolHousingColor = 65280;
  frmTemplate form;
  form.msbSymbolLoad();
  const rt::Array1<SymbolLine> before = SymbolOutline;
  const TemplateSettingsValues settings = TemplateSettings;
  frmTemplateSymbolsNormal& p = form.SymbolPicker();
  whileShown(p, [&] {
    click(p, 3);
    click(p, 1);
    p.picColor_Click();
    EXPECT_EQ(CurSymbolColor, 255);
    EXPECT_EQ(CurSymbolName, "S00");
    p.cmdCancel_Click();
  });
  form.picSymbol_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(CurSymbolName, "S01");
  EXPECT_EQ(CurSymbolColor, 65280);
  EXPECT_EQ(TemplateSettings.SymbolFilename, settings.SymbolFilename);
  EXPECT_EQ(TemplateSettings.SymbolHousingColor, settings.SymbolHousingColor);
  ASSERT_EQ(SymbolOutline.Count(), before.Count());
  for (int i = 1; i <= before.Count(); ++i) {
    EXPECT_FLOAT_EQ(SymbolOutline(i).X1, before(i).X1) << i;
    EXPECT_EQ(SymbolOutline(i).Color, before(i).Color) << i;
  }
  EXPECT_EQ(form.fraSymbol->title(), "Symbol: S01");
  EXPECT_FALSE(form.tmrAutoUpdate.isActive());
}

TEST_F(SymbolPicker, OkCommitsTheChoiceAndItsColour) {
  symbols(7);
  TemplateSettings.SymbolFilename = "S01";
  TemplateSettings.SymbolType = 1;
  frmTemplate form;
  form.msbSymbolLoad();
  frmTemplateSymbolsNormal& p = form.SymbolPicker();
  whileShown(p, [&] {
    click(p, 1);
    p.picColor_Click();
    p.picSymbols_DblClick();  // a double click on the chosen cell accepts
  });
  form.picSymbol_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(TemplateSettings.SymbolFilename, "S00");
  EXPECT_EQ(TemplateSettings.SymbolType, 0);
  EXPECT_EQ(TemplateSettings.SymbolHousingColor, 255);
  EXPECT_EQ(form.fraSymbol->title(), "Symbol: S00");
  ASSERT_GT(SymbolOutline.Count(), 0);
  EXPECT_EQ(SymbolOutline(1).Color, 255);  // the housing in the chosen colour
  EXPECT_TRUE(form.tmrAutoUpdate.isActive());
  // Hidden, not unloaded: the next showing starts from the same dialog.
  EXPECT_EQ(&form.SymbolPicker(), &p);
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
