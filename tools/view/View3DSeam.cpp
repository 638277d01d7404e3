// The 3-D view that frmView creates: CXXX on the window's 3-D canvas, reading record 1 and the
// view settings of TView, with the window's 3-D controls.
#include "tools/view/View3D.h"

#include "platform/Surface.h"
#include "tools/view/CXXX.h"
#include "tools/view/TView.h"
#include "tools/view/View3DControls.h"
#include "tools/view/frmView.h"
#include "view3d/mMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace TView {
namespace {

// Set by gsbBuild3DControls and back to null when the controls are destroyed. links() copies the
// boxes out of it while a view is constructed, so the controls must exist before gfnNew3DView is
// called; a view made without them gets no boxes.
View3DControls* gControls = nullptr;  // the window's, made once with it
// InitGL points it at its own view. The controls fetch it through a lambda, so the view may be
// replaced under them.
CXXX* gCurrent = nullptr;             // the view the controls drive

class GlimpserView3D : public View3D {
 public:
  explicit GlimpserView3D(platform::PictureBox* canvas) : canvas_(canvas), view_(links()) {}
  ~GlimpserView3D() override {
    // Keeps the controls from holding a pointer to a dead view. The test matters when a newer view
    // has already run InitGL: its pointer must survive the end of the old one.
    if (gCurrent == &view_) gCurrent = nullptr;
  }
  void InitGL() override {
    gCurrent = &view_;
    view_.InitGL();
    // The bitmap, viewport and copy take the canvas's size from the start, not only after its
    // next resize.
    if (canvas_) view_.Reshape(canvas_->width(), canvas_->height());
  }
  void InitWEB() override { view_.InitWEB(); }
  void Draw() override { view_.Draw(); }
  void ReleaseGL() override { mMain::gsbReleaseGL(); }
  CXXX* Scene() override { return &view_; }

 private:
  CXXX::Links links() const {
    CXXX::Links l;
    l.Canvas3D = canvas_;
    if (gControls) {
      const View3DControls::Controls& c = gControls->controls();
      l.chkHUD = c.chkHUD;
      l.chkFixture = c.chkFixture;
      l.chkMaxx = c.chkMaxx;
      l.txtOrient = c.txtOrient;
      l.txtTilt = c.txtTilt;
      l.txtRoll = c.txtRoll;
      l.txtSpin = c.txtSpin;
    }
    // These lambdas read the globals when they are called, so the view sees a new record,
    // background or speed without new links. A null record stands for an empty ScratchRecords.
    l.record = []() -> const PhotometricRecord* { return ScratchRecords.Count() >= 1 ? &ScratchRecords(1) : nullptr; };
    l.symmetryClass = [] { return WebSymmetryClass; };
    l.dataLoaded = [] { return DataLoaded; };
    l.backColor = [] { return BackColor; };
    l.tumbleSpeeds = [](int& o, int& t, int& r, int& s) {
      o = TumbleOrient;
      t = TumbleTilt;
      r = TumbleRoll;
      s = TumbleSpin;
    };
    return l;
  }
  // Must stay declared before view_: members are built in this order, and view_(links()) reads
  // canvas_.
  platform::PictureBox* canvas_;
  CXXX view_;
};

}  // namespace

// The cast gives null for a widget that is no PictureBox; InitGL then skips the Reshape.
std::unique_ptr<View3D> gfnNew3DView(QWidget* canvas) {
  return std::make_unique<GlimpserView3D>(qobject_cast<platform::PictureBox*>(canvas));
}

// Reads the form's check boxes, frameOrient, Canvas3D and timer, so the form must have made them
// first.
void gsbBuild3DControls(frmView& form) {
  View3DControls::Controls c;
  auto* grid = new QGridLayout(form.frameOrient);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  auto zoom = [&](const char* text, const char* tip, int column) {
    auto* b = new QPushButton(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(tip));
    b->setMaximumWidth(30);
    grid->addWidget(b, 0, column);
    return b;
  };
  c.butZoomIN = zoom("+", "Zoom In", 0);
  c.butZoomOUT = zoom("-", "Zoom Out", 1);
  c.butZoomExt = zoom("[ ]", "Zoom Extents ++", 2);
  int row = 1;
  // Takes two grid rows a call, one for the caption and one for box and bar, and moves row on by
  // 2: Orient sits on rows 1 and 2, Spin on 7 and 8.
  auto angle = [&](const char* name, QLineEdit*& box, QScrollBar*& bar) {
    grid->addWidget(new QLabel(QString::fromLatin1(name)), row, 0, 1, 3);
    box = new QLineEdit;
    bar = new QScrollBar(Qt::Vertical);
    bar->setMaximumHeight(28);
    grid->addWidget(box, row + 1, 0, 1, 2);
    grid->addWidget(bar, row + 1, 2);
    row += 2;
  };
  angle("Orient", c.txtOrient, c.scrollOrient);
  angle("Tilt", c.txtTilt, c.scrollTilt);
  angle("Roll", c.txtRoll, c.scrollRoll);
  angle("Spin", c.txtSpin, c.scrollSpin);
  c.chkTumble = form.chkTumble;
  c.chkFixture = form.chkFixture;
  c.chkHUD = form.chkHUD;
  c.chkMaxx = form.chkMaxx;
  c.Canvas3D = form.Canvas3D;
  c.tmrRotateIncrement = &form.tmrRotateIncrement;
  gControls = new View3DControls(c, [] { return gCurrent; }, [] { return DataLoaded; }, &form);
  QObject::connect(gControls, &QObject::destroyed, [] { gControls = nullptr; });
}

}  // namespace TView
