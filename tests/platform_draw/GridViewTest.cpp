#include <gtest/gtest.h>

#include <QHeaderView>
#include <QColor>
#include <QScrollBar>

#include "TestApp.h"
#include "platform/GridView.h"

using namespace platform;

TEST(GridView, ModelAsksForCellsAndFrozenColumnsStay) {
  testApp();
  UnboundGridModel model;
  int asked = 0;
  model.SetFetch([&](int r, int c) { ++asked; return QVariant(QString("%1,%2").arg(r).arg(c)); });
  model.SetSize(50, 20);
  model.SetCaptions({"Angle", "C0"});
  EXPECT_EQ(model.data(model.index(3, 4), Qt::DisplayRole).toString(), "3,4");
  EXPECT_GT(asked, 0);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Angle");
  // Without answers the view keeps its own background and shows no tip.
  EXPECT_FALSE(model.data(model.index(3, 4), Qt::BackgroundRole).isValid());
  EXPECT_FALSE(model.data(model.index(3, 4), Qt::ToolTipRole).isValid());
  model.SetBackground([](int r, int c) { return r == c ? QVariant(QColor(Qt::magenta)) : QVariant(); });
  model.SetTip([](int r, int c) { return QVariant(QString("tip %1,%2").arg(r).arg(c)); });
  EXPECT_EQ(model.data(model.index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::magenta));
  EXPECT_FALSE(model.data(model.index(2, 3), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.data(model.index(2, 3), Qt::ToolTipRole).toString(), "tip 2,3");
  EXPECT_EQ(model.data(model.index(2, 3), Qt::DisplayRole).toString(), "2,3");

  GridView view;
  view.setModel(&model);
  view.SetFrozenColumns(1);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  ASSERT_TRUE(view.FrozenView()->isVisible());
  EXPECT_FALSE(view.FrozenView()->isColumnHidden(0));
  EXPECT_TRUE(view.FrozenView()->isColumnHidden(1));
  EXPECT_EQ(view.FrozenView()->width(), view.columnWidth(0));
  const int frozenX = view.FrozenView()->geometry().x();
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(view.FrozenView()->geometry().x(), frozenX);
  view.verticalScrollBar()->setValue(100);
  EXPECT_EQ(view.FrozenView()->verticalScrollBar()->value(), 100);
}

TEST(GridView, FittedColumnsTakeTheWidestTextAndTheFrozenViewFollows) {
  testApp();
  UnboundGridModel model;
  model.SetFetch([](int r, int c) { return QVariant(r == 7 && c == 0 ? QStringLiteral("123456789012") : QStringLiteral("1")); });
  model.SetSize(10, 300);
  GridView view;
  view.setModel(&model);
  view.SetFrozenColumns(1);
  view.resize(400, 200);
  view.show();
  QApplication::processEvents();
  const int narrow = view.columnWidth(0);
  view.FitColumns(0, 5);
  const int fitted = view.WidthForCharacters(12);
  ASSERT_GT(fitted, narrow);
  for (int c : {0, 1, 150, 299}) EXPECT_EQ(view.columnWidth(c), fitted) << c;
  EXPECT_EQ(view.FrozenView()->columnWidth(0), fitted);
  EXPECT_EQ(view.FrozenView()->width(), fitted);
  // From a later column on, the frozen one keeps its width and its view stays as wide.
  view.FitColumns(1, 3 * fitted);
  EXPECT_EQ(view.columnWidth(0), fitted);
  EXPECT_EQ(view.columnWidth(200), 3 * fitted);
  EXPECT_EQ(view.FrozenView()->width(), fitted);
}

// Columns frozen before or after the grid has rows of its own heights and a scroll position: the
// frozen column stands beside the same rows either way, and keeps to them as the grid scrolls.
TEST(GridView, TheFrozenColumnKeepsToTheRowsWhenFrozenBeforeOrAfter) {
  testApp();
  for (const bool freezeFirst : {true, false}) {
    UnboundGridModel model;
    model.SetFetch([](int r, int c) { return QVariant(QString("%1,%2").arg(r).arg(c)); });
    model.SetSize(40, 8);
    GridView view;
    if (freezeFirst) view.SetFrozenColumns(1);
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    view.setRowHeight(3, 45);
    view.verticalScrollBar()->setValue(30);
    if (!freezeFirst) view.SetFrozenColumns(1);
    QApplication::processEvents();
    QTableView* frozen = view.FrozenView();
    ASSERT_NE(frozen, nullptr) << freezeFirst;
    EXPECT_EQ(frozen->rowHeight(3), 45) << freezeFirst;
    EXPECT_EQ(frozen->rowHeight(4), view.rowHeight(4)) << freezeFirst;
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 30) << freezeFirst;
    view.verticalScrollBar()->setValue(60);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 60) << freezeFirst;
    // The same row stands at the same height in both views.
    EXPECT_EQ(frozen->rowViewportPosition(10), view.rowViewportPosition(10)) << freezeFirst;
  }
}
