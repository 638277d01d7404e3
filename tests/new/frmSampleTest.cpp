// The wizard's window on the offscreen platform: the shape list draws its pictogram into the
// picture box and sets the dimension boxes, and the candela page's plot follows the entries and
// the selected cell (type C: the plane in blue and the cone in red; type B: the plane alone).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <array>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/GridView.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tests/TestApp.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/new/frmSample.h"

namespace {

int pixelsOf(const QImage& image, long rgb) {
  const QRgb wanted = platform::ColorFromRGB(rgb).rgb();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
  return n;
}

constexpr long kRed = platform::RGB(255, 0, 0);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr long kBlack = platform::RGB(0, 0, 0);
constexpr long kGrey = platform::RGB(192, 192, 192);

class WindowTest : public ExchangeTest {
 protected:
  void SetUp() override {
    testApp();
    ExchangeTest::SetUp();
    VeldraMain::ScratchRecords.ReDim(1);
    modNew::gblnCandelaGridFilled = false;
    form = std::make_unique<frmSample>();
    form->Form_Load();
    form->tmrDataExchange.stop();
  }
  void TearDown() override {
    form.reset();
    ExchangeTest::TearDown();
  }
  // The angle sets of the new file, as page 4's Next leaves them, then the candela page.
  void candelaPage(int type, std::vector<float> h, std::vector<float> v) {
    PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    r.PhotometricType = type;
    r.NumHorAngles = int(h.size());
    r.NumVertAngles = int(v.size());
    r.HorAngles.ReDim(r.NumHorAngles);
    r.VertAngles.ReDim(r.NumVertAngles);
    for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = h[std::size_t(i - 1)];
    for (int j = 1; j <= r.NumVertAngles; ++j) r.VertAngles(j) = v[std::size_t(j - 1)];
    form->lsbStart();
    form->gsbShowPage(4);
  }
  void type(int row, int column, const char* text) {
    QAbstractItemModel* m = form->cdaGridCd->model();
    m->setData(m->index(row, column), QString::fromLatin1(text), Qt::EditRole);
  }
  void showActive() { ASSERT_TRUE(userinput::showActive(*form)); }
  static void typeKeys(const char* text) { userinput::typeKeys(QString::fromLatin1(text)); }
  static std::pair<int, int> at(QAbstractItemView* grid) {
    return {grid->currentIndex().row(), grid->currentIndex().column()};
  }
  std::unique_ptr<frmSample> form;
};

TEST_F(WindowTest, TheShapeListDrawsItsPictogramAndLeavesTheTypedDimensionsOutOfIt) {
  EXPECT_GT(pixelsOf(form->lmpPicHousing->Picture(), kBlack), 0) << "the axes of the point";
  EXPECT_EQ(pixelsOf(form->lmpPicHousing->Picture(), kRed), 0);
  form->lmpCmbShape->setCurrentIndex(3);  // Circle
  const QImage circle = form->lmpPicHousing->Picture();
  EXPECT_GT(pixelsOf(circle, kRed), 0);
  form->txtWidth->setText(QStringLiteral("12"));
  form->lmpCmbShape->setCurrentIndex(4);  // Ellipse: the same picture, other boxes
  form->txtWidth->setText(QStringLiteral("3"));
  form->lmpCmbShape_Click(4);
  EXPECT_EQ(form->lmpPicHousing->Picture(), circle);

  // No shape chosen: the axes alone, and the boxes keep what they hold.
  form->txtWidth->setText(QStringLiteral("7"));
  const QString caption = form->lmpLabWidth->text();
  form->gsbDrawLuminaireGeo(-1);
  EXPECT_EQ(pixelsOf(form->lmpPicHousing->Picture(), kRed), 0);
  EXPECT_GT(pixelsOf(form->lmpPicHousing->Picture(), kBlack), 0);
  EXPECT_EQ(form->txtWidth->text(), QStringLiteral("7"));
  EXPECT_EQ(form->lmpLabWidth->text(), caption);
}

TEST_F(WindowTest, TheTypeCPlotShowsThePlaneAndConeOfTheSelectedCell) {
  candelaPage(1, {0, 90, 180}, {0, 45, 90});
  // The page shows no plot until the user moves in the grid; nothing entered yet, the grid is
  // drawn on a maximum of 0.01, no message.
  EXPECT_EQ(pixelsOf(form->picCda->Picture(), kGrey), 0);
  form->msbFollowCell(1, 1, false);
  EXPECT_GT(pixelsOf(form->picCda->Picture(), kGrey), 0);
  EXPECT_TRUE(shown_.empty());
  for (int row = 0; row < 3; ++row)
    for (int column = 1; column <= 3; ++column) type(row, column, row == 2 ? "100" : "1000");
  form->msbFollowCell(2, 2, false);
  EXPECT_EQ(form->rtbVert->text(), QStringLiteral("90-270"));
  EXPECT_EQ(form->rtbHorz->text(), QStringLiteral("45"));
  const QImage plot = form->picCda->Picture();
  EXPECT_GT(pixelsOf(plot, kBlue), 0);
  EXPECT_GT(pixelsOf(plot, kRed), 0);
  EXPECT_TRUE(shown_.empty());

  // Another cone: the picture changes with the cell.
  form->msbFollowCell(2, 3, false);
  EXPECT_NE(form->picCda->Picture(), plot);

  // An edit about to begin in a cell shows that cell's plane (180 and above folded only above
  // 180, as a click does) and redraws, leaving the tinted column as it was.
  const QImage before = form->picCda->Picture();
  form->cdaGridCd->setCurrentIndex(form->cdaGridCd->model()->index(0, 3));
  emit form->cdaGridCd->EditStarting(form->cdaGridCd->currentIndex());
  EXPECT_EQ(form->rtbVert->text(), QStringLiteral("180-360"));
  EXPECT_EQ(form->rtbHorz->text(), QStringLiteral("0"));
  EXPECT_EQ(form->BlueOldIndex, 2) << "the tint stays";
  EXPECT_NE(form->picCda->Picture(), before);
}

TEST_F(WindowTest, TheTypeBPlotIsThePlaneOfTheSelectedColumnAlone) {
  candelaPage(2, {-90, 0, 90}, {-90, 0, 90});
  for (int row = 0; row < 3; ++row)
    for (int column = 1; column <= 3; ++column) type(row, column, column == 2 ? "800" : "200");
  form->msbFollowCell(1, 1, false);
  const QImage side = form->picCda->Picture();
  EXPECT_GT(pixelsOf(side, kBlue), 0);
  EXPECT_EQ(pixelsOf(side, kRed), 0);
  form->msbFollowCell(2, 1, false);
  EXPECT_NE(form->picCda->Picture(), side) << "the sweep follows the plane of the column";
  EXPECT_TRUE(shown_.empty());
}

using userinput::clickCell;
using userinput::press;

TEST_F(WindowTest, CandelaValuesAreTypedWholeAndEnterAndTabWalkDownAColumnAndOnToTheNext) {
  candelaPage(1, {0, 90, 180}, {0, 45, 90});
  showActive();
  QAbstractItemView* grid = form->cdaGridCd;
  clickCell(grid, 0, 1);
  typeKeys("1234.5");
  press(Qt::Key_Return);
  EXPECT_EQ(form->Candela.CellText(1, 1, '.'), "1234.5") << "every key of the value is kept";
  EXPECT_EQ(at(grid), std::make_pair(1, 1)) << "Enter moves down one row";
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("1234.5"));
  EXPECT_EQ(form->rtbHorz->text(), QStringLiteral("45"));
  typeKeys("200");
  press(Qt::Key_Tab);
  EXPECT_EQ(form->Candela.CellText(1, 2, '.'), "200");
  EXPECT_EQ(at(grid), std::make_pair(2, 1)) << "Tab moves down too";
  // The foot of the column: the value is stored and the cursor carries on at the top of the next.
  typeKeys("3000");
  press(Qt::Key_Return);
  EXPECT_EQ(form->Candela.CellText(1, 3, '.'), "3000");
  EXPECT_EQ(form->rtbVert->text(), QStringLiteral("90-270"));
  EXPECT_EQ(form->rtbHorz->text(), QStringLiteral("0"));
  EXPECT_TRUE(waitFor([&] { return at(grid) == std::make_pair(0, 2); })) << "the flip carries the cursor up";
  // Keys without an edit walk the same way; Shift+Tab goes back up.
  press(Qt::Key_Tab);
  EXPECT_EQ(at(grid), std::make_pair(1, 2));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(grid), std::make_pair(0, 2));
  typeKeys("77");
  press(Qt::Key_Tab);
  EXPECT_EQ(form->Candela.CellText(2, 1, '.'), "77");
  EXPECT_EQ(form->Candela.CellText(1, 1, '.'), "1234.5");
  EXPECT_TRUE(shown_.empty());
}

// Keys that come faster than the window handles them, as on a busy machine: each goes to the cell
// that the keys before it lead to. A cell pressed right after the lay-out takes the keys typed
// into it, and the Return at a column's foot sends the next value to the top of the next column
// however soon it comes.
TEST_F(WindowTest, KeysTypedInOneBurstEachLandInTheCellTheKeysBeforeThemLeadTo) {
  candelaPage(1, {0, 90, 180}, {0, 45, 90});
  showActive();
  QAbstractItemView* grid = form->cdaGridCd;
  clickCell(grid, 2, 2);
  userinput::typeInOneBurst(*form, QStringLiteral("5\r9\r"));
  EXPECT_EQ(form->Candela.CellText(2, 3, '.'), "5");
  EXPECT_EQ(form->Candela.CellText(3, 1, '.'), "9") << "the value after the wrap is at the top of the next column";
  EXPECT_EQ(form->Candela.CellText(3, 3, '.'), " ");

  // The whole table in one burst, Return and Tab alike: the value of horizontal index h and
  // vertical index v is 10 h + v.
  clickCell(grid, 0, 1);
  userinput::typeInOneBurst(*form, QStringLiteral("11\r12\t13\r21\t22\r23\t31\r32\t33\r"));
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(form->Candela.CellText(h, v, '.'), std::to_string(10 * h + v)) << h << "," << v;
  EXPECT_EQ(at(grid), std::make_pair(2, 3)) << "Return at the foot of the last column stays there";
  EXPECT_EQ(form->rtbVert->text(), QStringLiteral("180-360")) << "as the edit of the last cell began";
  EXPECT_EQ(form->rtbHorz->text(), QStringLiteral("90"));
  EXPECT_EQ(VeldraMain::LoadedRecords(1).Candela(2, 3), 23.0);
  EXPECT_TRUE(shown_.empty());
}

// The plane box writes in dark blue and the cone box in red, both on the button face, and the
// candela grid highlights the current row whole as the cursor moves.
TEST_F(WindowTest, TheAngleBoxesHaveTheirColoursAndTheGridHighlightsTheCurrentRow) {
  candelaPage(1, {0, 90, 180}, {0, 45, 90});
  showActive();
  QAbstractItemView* grid = form->cdaGridCd;
  clickCell(grid, 1, 2);
  const QColor face = QApplication::palette().color(QPalette::Button);
  const struct {
    QLineEdit* box;
    QColor text;
  } boxes[] = {{form->rtbVert, QColor(0, 0, 192)}, {form->rtbHorz, QColor(255, 0, 0)}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box->objectName().toStdString());
    EXPECT_FALSE(b.box->text().isEmpty());
    EXPECT_EQ(b.box->palette().color(QPalette::Text), b.text);
    const QImage shown = b.box->grab().toImage();
    int faced = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) faced += shown.pixel(x, y) == face.rgb();
    EXPECT_GT(faced, shown.width() * shown.height() / 3) << "the button face behind the text";
  }
  auto rowsHighlighted = [&] {
    std::vector<int> rows;
    for (const QModelIndex& r : grid->selectionModel()->selectedRows(0)) rows.push_back(r.row());
    return rows;
  };
  EXPECT_EQ(rowsHighlighted(), std::vector<int>{1});
  press(Qt::Key_Down);
  EXPECT_EQ(rowsHighlighted(), std::vector<int>{2});
  press(Qt::Key_Up);
  press(Qt::Key_Up);
  EXPECT_EQ(rowsHighlighted(), std::vector<int>{0});
  for (int column = 1; column <= 3; ++column) EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(0, column)));
}

// Tab and Shift+Tab walk down and up a column of the tilt grid (the angles, then the factors)
// and of the keyword grid's description column, out of an open cell edit too.
TEST_F(WindowTest, TabWalksTheTiltAndKeywordGridsDownTheirColumns) {
  form->gsbShowPage(1);
  showActive();
  userinput::clickAt(form->lmpTxtNumAngles);
  typeKeys("3");
  QAbstractItemView* tilt = form->lmpGridTiltMultiplier;
  clickCell(tilt, 0, 0);
  typeKeys("0");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(tilt), std::make_pair(1, 0));
  typeKeys("45");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(tilt), std::make_pair(2, 0));
  typeKeys("90");
  press(Qt::Key_Return);
  clickCell(tilt, 0, 1);
  typeKeys("0.5");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(tilt), std::make_pair(1, 1));
  typeKeys("0.75");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(tilt), std::make_pair(2, 1));
  typeKeys("1");
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(tilt), std::make_pair(1, 1));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(tilt), std::make_pair(0, 1));
  const std::array<float, 3> angles = {0, 45, 90}, factors = {0.5f, 0.75f, 1};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(form->Tilt.Angles(i), angles[std::size_t(i - 1)]) << i;
    EXPECT_FLOAT_EQ(form->Tilt.Factors(i), factors[std::size_t(i - 1)]) << i;
  }

  form->msbFillKeywordTable();
  form->gsbShowPage(2);
  QAbstractItemView* keys = form->keyGrid;
  ASSERT_GE(keys->model()->rowCount(), 3);
  clickCell(keys, 0, 1);
  typeKeys("Lab one");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(keys), std::make_pair(1, 1));
  EXPECT_EQ(form->mKeyRows[0].Description, "Lab one");
  press(Qt::Key_Tab);
  EXPECT_EQ(at(keys), std::make_pair(2, 1));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(at(keys), std::make_pair(1, 1));
}

// At this desktop's fonts the angle grids show their one row of angles whole under the column
// numbers, and a candela column widens to the longest value typed into it.
TEST_F(WindowTest, GridsShowTheirAnglesAndWholeCandelaValues) {
  form->show();
  form->gsbShowPage(3);
  form->rdoC->click();  // the angle frame shows once a type is chosen
  form->phoCmbVert->setEditText(QStringLiteral("3"));
  form->phoCmbHorz->setEditText(QStringLiteral("3"));
  QApplication::processEvents();
  for (platform::GridView* grid : {form->phoGridVert, form->phoGridHorz}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_GE(grid->rowViewportPosition(0), 0);
    EXPECT_LE(grid->rowViewportPosition(0) + grid->rowHeight(0), grid->viewport()->height());
  }

  candelaPage(1, {0, 90}, {0, 90});
  QApplication::processEvents();
  type(0, 1, "1234567.5");
  QApplication::processEvents();
  const int needs = form->cdaGridCd->fontMetrics().horizontalAdvance(form->cdaGridCd->model()->index(0, 1).data().toString());
  EXPECT_GT(form->cdaGridCd->columnWidth(1), needs);
  EXPECT_EQ(form->cdaGridCd->columnWidth(2), form->cdaGridCd->columnWidth(1)) << "every candela column alike";
}

class WizardUserPathTest : public WindowTest {
 protected:
  // A preset picked from the box's list as a user does: Alt+Down opens it, Down walks to the
  // item, Return takes it.
  static void pick(QComboBox* box, const QString& item) {
    userinput::clickAt(box->lineEdit());
    const int target = box->findText(item);
    ASSERT_GE(target, 0) << item.toStdString();
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return box->view()->isVisible(); })) << "the list opens";
    const int from = box->view()->currentIndex().isValid() ? box->view()->currentIndex().row() : -1;
    for (int i = from; i < target; ++i) press(Qt::Key_Down);
    for (int i = from; i > target; --i) press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !box->view()->isVisible() && QApplication::activePopupWidget() == nullptr; }));
    ASSERT_EQ(box->currentText(), item);
  }
};

// The angles page's count boxes as a user fills them: a click in the box, Ctrl+A, the typed
// text, Tab; or a preset picked from the list. A number stays the number typed; a text that gives
// no set of angles (an empty box, 0, letters, the start of a preset's text, a count above 1000)
// turns the box into "1", one blank angle.
TEST_F(WizardUserPathTest, ACountBoxKeepsATypedCountTakesAPickedPresetAndMakesAllElseOne) {
  showActive();
  form->gsbShowPage(3);
  userinput::clickAt(form->rdoC);
  ASSERT_TRUE(form->rdoC->isChecked());
  ASSERT_TRUE(form->fraAngles->isVisible());
  struct Case {
    bool vertical;
    QString typed;  // an empty text empties the box
    bool picked;    // from the list rather than typed
    QString stays;
    int count;
    float first, last;  // the preset's angles; a typed count leaves them blank
  } cases[] = {
      {true, "3", false, "3", 3, 0, 0},
      {false, "1", false, "1", 1, 0, 0},
      {true, "19", false, "19", 19, 0, 0},
      {true, "10, Downlight 0 to 90, 10 degree increments", true, "10, Downlight 0 to 90, 10 degree increments", 10, 0,
       90},
      {false, "05, Quad Symmetric 0 to 90, 22.5 degree increment", true,
       "05, Quad Symmetric 0 to 90, 22.5 degree increment", 5, 0, 90},
      {true, "", false, "1", 1, 0, 0},
      {false, "", false, "1", 1, 0, 0},
      {true, "0", false, "1", 1, 0, 0},
      {true, "10,", false, "1", 1, 0, 0},  // a preset's first keys
      {true, "abc", false, "1", 1, 0, 0},
      {false, "1001", false, "1", 1, 0, 0},
      {true, "1000", false, "1000", 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QComboBox* box = c.vertical ? form->phoCmbVert : form->phoCmbHorz;
    if (c.picked) {
      pick(box, c.typed);
    } else {
      userinput::clickAt(box->lineEdit());
      ASSERT_TRUE(box->lineEdit()->hasFocus());
      press(Qt::Key_A, Qt::ControlModifier);
      if (c.typed.isEmpty()) press(Qt::Key_Backspace);
      userinput::typeKeys(c.typed);
      press(Qt::Key_Tab);
      EXPECT_FALSE(box->lineEdit()->hasFocus());
    }
    EXPECT_EQ(box->currentText(), c.stays);
    const std::optional<modNew::AngleSet>& set = c.vertical ? form->mVertAngles : form->mHorzAngles;
    ASSERT_TRUE(set.has_value());
    ASSERT_EQ(int(set->size()), c.count);
    EXPECT_EQ((c.vertical ? form->phoGridVert : form->phoGridHorz)->model()->columnCount(), c.count);
    if (c.last != 0) {
      ASSERT_TRUE(set->front().Number && set->back().Number);
      EXPECT_EQ(*set->front().Number, c.first);
      EXPECT_EQ(*set->back().Number, c.last);
    } else {
      EXPECT_FALSE(set->front().Number) << "a typed count makes blank angles";
    }
  }
}

// Values typed on the candela page, Back, other angles chosen, Next: a value stays only at the
// cell of its own pair of angles, every other cell is empty, and the columns fit the values kept.
TEST_F(WizardUserPathTest, BackAndOtherAnglesKeepAValueOnlyWhereItsAnglesRemain) {
  showActive();
  form->gsbShowPage(3);
  userinput::clickAt(form->rdoC);
  auto choose = [&](QComboBox* box, const char* preset) { pick(box, QString::fromLatin1(preset)); };
  auto click = [&](const char* name) {
    auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    userinput::clickAt(button);
  };
  choose(form->phoCmbVert, "10, Downlight 0 to 90, 10 degree increments");  // 0, 10, .. 90
  choose(form->phoCmbHorz, "05, Quad Symmetric 0 to 90, 22.5 degree increment");
  click("cmdNext30");
  ASSERT_EQ(form->ShownPage(), 4);
  platform::GridView* grid = form->cdaGridCd;
  auto typeAt = [&](int row, int column, const char* value) {
    static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(row, column));
    clickCell(grid, row, column);
    typeKeys(value);
    press(Qt::Key_Return);
  };
  typeAt(0, 1, "250");        // H 0, V 0
  typeAt(1, 2, "77");         // H 22.5, V 10
  typeAt(9, 3, "1234567");    // H 45, V 90
  ASSERT_EQ(form->Candela.CellText(3, 10, '.'), "1234567");

  click("cmdBack50");
  ASSERT_EQ(form->ShownPage(), 3);
  choose(form->phoCmbVert, "10, Indirect 90 to 180, 10 degree increments");  // 90 is now row 0
  choose(form->phoCmbHorz, "09, Bilateral Symmetry 0 to 180, 22.5 degree increments");
  click("cmdNext30");
  ASSERT_EQ(form->ShownPage(), 4);
  QApplication::processEvents();

  const QAbstractItemModel* m = grid->model();
  ASSERT_EQ(m->rowCount(), 10);
  ASSERT_EQ(m->columnCount(), 10);
  EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("90"));
  const PhotometricRecord& mirror = VeldraMain::LoadedRecords(1);
  for (int row = 0; row < 10; ++row)
    for (int column = 1; column < 10; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      const bool kept = row == 0 && column == 3;
      EXPECT_EQ(m->index(row, column).data().toString(), kept ? QStringLiteral("1234567") : QStringLiteral(" "));
      EXPECT_EQ(mirror.Candela(column, row + 1), kept ? 1234567.0 : 0.0);
    }
  // The grid's own reading of every text it shows gives the same widths.
  const int fitted = std::max(platform::TwipsToPixels(600), grid->WidthForCharacters(grid->WidestText(1)));
  const int needs = grid->fontMetrics().horizontalAdvance(QStringLiteral("1234567"));
  for (int column = 1; column < 10; ++column) {
    EXPECT_EQ(grid->columnWidth(column), fitted) << column;
    EXPECT_GT(grid->columnWidth(column), needs) << column;
  }
  EXPECT_TRUE(shown_.empty());
}

// Every page of the wizard at the window's starting size: no child clipped or over another.
TEST_F(WindowTest, EveryPageGivesEveryChildTheRoomItNeeds) {
  for (int page = 0; page < 6; ++page) {
    SCOPED_TRACE(page);
    if (page == 4)
      candelaPage(1, {0, 22.5f, 45, 67.5f, 90}, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    else
      form->gsbShowPage(page);
    ASSERT_EQ(form->ShownPage(), page);
    EXPECT_EQ(LayoutFaults(*form), "");
  }
}

}  // namespace
