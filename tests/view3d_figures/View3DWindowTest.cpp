// The 3-D view in the viewer's window: made at "START", made again on changed data, left alone by
// changed data that comes before "START".
#include <gtest/gtest.h>

#include <QTabWidget>

#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "platform/Surface.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/view/CXXX.h"
#include "tools/view/frmView.h"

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
  ASSERT_TRUE(form.view3D && form.view3D->Scene());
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
