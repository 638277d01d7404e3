// The 3-D view in the viewer's window: made just after "START" has shown the window, from what
// came meanwhile (changed data, turned angles; a close makes none), made again on changed data,
// left alone by changed data that comes before "START".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>

#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "platform/Surface.h"
#include "tests/EventWait.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/view/CXXX.h"
#include "tools/view/frmView.h"
#include "view3d/mMain.h"

namespace {

class View3DWindowTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    TView::ScratchRecords.ReDim(0);
    TView::ReceivedRecords.ReDim(0);
    TView::DataLoaded = false;
    TView::Run.HostCommandKey.clear();  // no close notice to wait for
    TView::Run.InstanceKey = "7";
    ToolFrame::FilesToRead = 1;
    TView::gsbLoadViewSettings();
  }
  static void hostSends(const PhotometricRecord& record) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = record;
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
  }
  static void command(frmView& form, const std::string& text) {
    form.lastCommand = text;
    form.msbCmd();
  }
  // A form after its first fetch of record.
  static void fetched(frmView& form, const PhotometricRecord& record) {
    hostSends(record);
    form.Form_Load();
    ASSERT_TRUE(form.msbGetData());
  }
  // The view is made once the window shown by "START" has been exposed.
  static bool viewMade(frmView& form) {
    return waitFor([&] { return form.view3D && form.view3D->Scene(); });
  }
  // Pixels of the 3-D canvas that are not its black background.
  static int drawn(frmView& form) {
    const QImage img = form.Canvas3D->Picture();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != qRgb(0, 0, 0);
    return n;
  }
};

TEST_F(View3DWindowTest, StartDrawsTheSolidAndChangedDataKeepsZoomAndAngles) {
  frmView form;
  hostSends(makeRecord("/data/a.ies", 3, 3));
  form.Form_Load();
  ASSERT_TRUE(form.msbGetData());
  command(form, "Start");
  ASSERT_TRUE(viewMade(form));
  EXPECT_GT(drawn(form), 200);
  CXXX& view = *form.view3D->Scene();
  view.ZoomOut();
  view.orient(30);

  hostSends(makeRecord("/data/a.ies", 3, 3));
  command(form, "DataChanged");
  ASSERT_TRUE(form.view3D->Scene()->Camera);
  EXPECT_EQ(form.view3D->Scene()->OrientAngle, 30);
  float x, y, z;
  form.view3D->Scene()->Camera->GetEyePos(x, y, z);
  EXPECT_FLOAT_EQ(z, 3.0f * 1.05f);
  EXPECT_NE(form.view3D->Scene()->WebList, 0);
  EXPECT_GT(drawn(form), 200);
  form.close();
}

TEST_F(View3DWindowTest, ChangedDataBeforeStartSkipsThe3DSteps) {
  frmView form;
  hostSends(makeRecord("/data/a.ies", 3, 3));
  form.Form_Load();
  ASSERT_TRUE(form.msbGetData());
  hostSends(makeRecord("/data/a.ies", 3, 3));
  command(form, "DataChanged");
  EXPECT_FALSE(form.view3D);
  EXPECT_EQ(drawn(form), 0);
  form.close();
}

}  // namespace

namespace {

// Records, at the window's first expose, whether the 3-D view or its rendering context existed.
class FirstExpose : public QObject {
 public:
  explicit FirstExpose(frmView& form) : form_(form) {}
  bool seen = false, viewThen = false, contextThen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      seen = true;
      viewThen = form_.view3D != nullptr;
      contextThen = mMain::gfnState().glContext;
    }
    return false;
  }

 private:
  frmView& form_;
};

TEST_F(View3DWindowTest, TheWindowIsExposedBeforeTheViewAndItsContextAreMadeThenTheSolidIsDrawn) {
  frmView form;
  fetched(form, makeRecord("/data/a.ies", 3, 3));
  form.winId();
  FirstExpose probe(form);
  form.windowHandle()->installEventFilter(&probe);
  command(form, "Start");
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.view3D);
  ASSERT_TRUE(viewMade(form));
  ASSERT_TRUE(probe.seen);
  EXPECT_FALSE(probe.viewThen);
  EXPECT_FALSE(probe.contextThen);
  EXPECT_TRUE(mMain::gfnState().glContext);
  EXPECT_GT(drawn(form), 200);
  form.close();
}

// A file sent while the view waits is the one it is made from: its frame is the frame that the
// same file gives a view already made, and another file's differs.
TEST_F(View3DWindowTest, AFileSentBeforeTheViewIsMadeIsTheOneItDraws) {
  PhotometricRecord lobe = makeRecord("/data/a.ies", 3, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) lobe.Candela(i, j) = i == 2 && j == 2 ? 3000 : 100;
  frmView form;
  fetched(form, makeRecord("/data/a.ies", 3, 3));
  command(form, "Start");
  ASSERT_FALSE(form.view3D);
  hostSends(lobe);
  command(form, "DataChanged");
  EXPECT_NE(form.txtCmds->toPlainText().indexOf(QStringLiteral("Updated data received and used")), -1);
  ASSERT_TRUE(viewMade(form));
  const QImage made = form.Canvas3D->Picture();

  hostSends(lobe);
  command(form, "DataChanged");
  EXPECT_EQ(form.Canvas3D->Picture(), made);
  hostSends(makeRecord("/data/a.ies", 3, 3));
  command(form, "DataChanged");
  EXPECT_NE(form.Canvas3D->Picture(), made);
  form.close();
}

// Angles typed into the orientation boxes while the view waits are the angles it starts at.
TEST_F(View3DWindowTest, AnglesTypedBeforeTheViewIsMadeAreTheAnglesItStartsAt) {
  frmView form;
  fetched(form, makeRecord("/data/a.ies", 3, 3));
  command(form, "Start");
  ASSERT_FALSE(form.view3D);
  const QList<QLineEdit*> boxes = form.frameOrient->findChildren<QLineEdit*>();
  ASSERT_EQ(boxes.size(), 4);  // Orient, Tilt, Roll, Spin
  boxes[0]->selectAll();
  QTest::keyClicks(boxes[0], QStringLiteral("30"));
  boxes[1]->selectAll();
  QTest::keyClicks(boxes[1], QStringLiteral("-20"));
  ASSERT_FALSE(form.view3D);
  ASSERT_TRUE(viewMade(form));
  const CXXX& view = *form.view3D->Scene();
  EXPECT_EQ(view.OrientAngle, 30);
  EXPECT_EQ(view.TiltAngle, -20);
  EXPECT_EQ(view.RollAngle, 0);
  EXPECT_EQ(view.SpinAngle, 0);
  EXPECT_GT(drawn(form), 200);
  form.close();
}

// "CLOSE" right after "START": the window closes without making the view, also when the window is
// gone before the view's turn comes.
TEST_F(View3DWindowTest, ClosedBeforeTheViewIsMadeItMakesNone) {
  auto form = std::make_unique<frmView>();
  fetched(*form, makeRecord("/data/a.ies", 3, 3));
  command(*form, "Start");
  command(*form, "Close");
  EXPECT_TRUE(form->closed());
  EXPECT_FALSE(form->isVisible());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->view3D);
  EXPECT_FALSE(mMain::gfnState().glContext);
  form.reset();

  auto second = std::make_unique<frmView>();
  fetched(*second, makeRecord("/data/a.ies", 3, 3));
  command(*second, "Start");
  command(*second, "Close");
  second.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(mMain::gfnState().glContext);
}

}  // namespace
