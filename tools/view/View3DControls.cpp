/*
 * Keeps each orientation box, its scroll bar and the 3-D view at one angle, and forwards canvas
 * events to the view. Typing, arrow keys and scroll bars all end in txtAngle_Change, which
 * normalises the text, sets the bar to the negated angle and passes the angle on. The two-way link
 * between box and bar settles because Qt signals a change only when the text or value differs. The
 * view is fetched anew for each use and may be null; the controls then still follow each other. A
 * key press in a box or a click on the canvas ends the tumble.
 */
#include "tools/view/View3DControls.h"

#include "platform/QtText.h"
#include "platform/Surface.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/view/CXXX.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

// The result is a lone "-" or a whole number from -359 to 359, so std::stol can read everything
// but the "-". Halves go to even: "2.5" gives "2".
std::string gfnOrientBoxText(const std::string& text) {
  if (text == "-") return text;
  double value = 0;
  try {
    if (text.empty() || !rt::IsNumeric(text)) return "0";
    value = rt::CDbl(text);
  } catch (const rt::RuntimeError&) {
    return "0";
  }
  // An infinity would make fmod return NaN, which has no defined conversion to long.
  if (!std::isfinite(value)) return "0";
  // fmod keeps the sign of the value, as the old Mod did, and holds any size of number.
  const double reduced = std::fmod(std::nearbyint(value), 360.0);
  return std::to_string(static_cast<long>(reduced));
}

long gfnOrientBoxValue(const std::string& text) {
  const std::string kept = gfnOrientBoxText(text);
  return kept == "-" ? 0 : std::stol(kept);
}

namespace {

long valueOf(const QLineEdit* box) { return gfnOrientBoxValue(platform::FromQString(box->text())); }

}  // namespace

// The timer is the one control that must be given; a null pointer for another control skips its
// set-up. Start values are set before the signals are connected, so building the object calls
// neither the handlers nor the view getter.
View3DControls::View3DControls(Controls controls, std::function<CXXX*()> view,
                               std::function<bool()> dataLoaded, QObject* parent)
    : QObject(parent), c_(controls), view_(std::move(view)), dataLoaded_(std::move(dataLoaded)),
      timer_(controls.tmrRotateIncrement) {
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] { tmrRotateIncrement_Timer(); });
  for (QLineEdit* box : {c_.txtOrient, c_.txtTilt, c_.txtRoll, c_.txtSpin}) {
    if (!box) continue;
    box->setText(QStringLiteral("0"));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, box] { txtAngle_Change(box); });
  }
  for (QScrollBar* bar : {c_.scrollOrient, c_.scrollTilt, c_.scrollRoll, c_.scrollSpin}) {
    if (!bar) continue;
    // An angle from a box stays within 359 either way, so setting the bar from it never clamps. A
    // bar moved to 400 writes "-400", which becomes "-40" and brings the bar back to 40.
    bar->setRange(-3600, 3600);
    bar->setSingleStep(5);
    bar->setPageStep(bar == c_.scrollOrient ? 30 : 1);
    bar->setValue(0);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] { scrollAngle_Change(bar); });
  }
  if (c_.chkTumble) {
    c_.chkTumble->setChecked(false);
    connect(c_.chkTumble, &QCheckBox::toggled, this, [this] { chkTumble_Click(); });
  }
  if (c_.chkFixture) c_.chkFixture->setChecked(true);
  if (c_.chkHUD) c_.chkHUD->setChecked(true);
  if (c_.chkMaxx) c_.chkMaxx->setChecked(false);
  for (QCheckBox* box : {c_.chkFixture, c_.chkHUD, c_.chkMaxx}) {
    if (!box) continue;
    connect(box, &QCheckBox::toggled, this, [this] {
      if (CXXX* v = view_()) v->Draw();
    });
  }
  const std::pair<QAbstractButton*, void (CXXX::*)()> zooms[] = {
      {c_.butZoomIN, &CXXX::ZoomIn}, {c_.butZoomOUT, &CXXX::ZoomOut}, {c_.butZoomExt, &CXXX::ZoomExt}};
  for (const auto& [button, zoom] : zooms) {
    if (!button) continue;
    // The init capture copies the member pointer: C++17 cannot capture a structured binding by
    // name, and the local array is gone when the button is clicked.
    connect(button, &QAbstractButton::clicked, this, [this, zoom = zoom] {
      if (CXXX* v = view_()) (v->*zoom)();
    });
  }
  if (c_.Canvas3D) {
    c_.Canvas3D->installEventFilter(this);
    // Without a focus policy the canvas would get no keyboard focus from a click, and eventFilter
    // would see no keys to forward.
    c_.Canvas3D->setFocusPolicy(Qt::ClickFocus);
  }
}

// Any box that is not one of the first three counts as Spin, so callers pass only the four boxes.
QScrollBar* View3DControls::barOf(QLineEdit* box) const {
  if (box == c_.txtOrient) return c_.scrollOrient;
  if (box == c_.txtTilt) return c_.scrollTilt;
  if (box == c_.txtRoll) return c_.scrollRoll;
  return c_.scrollSpin;
}

QLineEdit* View3DControls::boxOf(QScrollBar* bar) const {
  if (bar == c_.scrollOrient) return c_.txtOrient;
  if (bar == c_.scrollTilt) return c_.txtTilt;
  if (bar == c_.scrollRoll) return c_.txtRoll;
  return c_.txtSpin;
}

void View3DControls::txtAngle_Change(QLineEdit* box) {
  const std::string text = platform::FromQString(box->text());
  // Bar and view stay at the last angle until a digit follows the minus sign.
  if (text == "-") return;
  const std::string kept = gfnOrientBoxText(text);
  // Writing the box runs this handler again on the new text before this run goes on.
  if (kept != text) box->setText(platform::ToQString(kept));
  // After a rewrite the nested run has already set bar and view; this run repeats the same angle.
  const long angle = std::stol(kept);
  // Bar and box have opposite signs: "30" sets the bar to -30, whose handler writes "30" again,
  // and the unchanged text ends the loop.
  if (QScrollBar* bar = barOf(box)) bar->setValue(static_cast<int>(-angle));
  CXXX* v = view_();
  if (!v) return;
  if (box == c_.txtOrient) v->orient(static_cast<float>(angle));
  else if (box == c_.txtTilt) v->tilt(static_cast<float>(angle));
  else if (box == c_.txtRoll) v->roll(static_cast<float>(angle));
  else v->spin(static_cast<float>(angle));
}

void View3DControls::txtAngle_KeyDown(QLineEdit* box, int keyCode) {
  // Every key ends the tumble, also those passed as code 0; unchecking a checked box stops the
  // timer through chkTumble_Click.
  if (c_.chkTumble) c_.chkTumble->setChecked(false);
  // Up and Down on a box that holds a lone "-" or no number start from 0.
  if (keyCode == 38) box->setText(QString::number(valueOf(box) + 5));
  if (keyCode == 40) box->setText(QString::number(valueOf(box) - 5));
}

void View3DControls::scrollAngle_Change(QScrollBar* bar) {
  if (QLineEdit* box = boxOf(bar)) box->setText(QString::number(-bar->value()));
}

void View3DControls::chkTumble_Click() {
  if (c_.chkTumble && c_.chkTumble->isChecked()) timer_->start();
  else timer_->stop();
}

void View3DControls::tmrRotateIncrement_Timer() {
  if (dataLoaded_ && dataLoaded_()) {
    if (CXXX* v = view_()) v->Tumble();
  }
  // Handles waiting input before the tick returns, so other handlers can run inside this call.
  QCoreApplication::processEvents();
}

void View3DControls::stopTumble() {
  // Stopped directly, because unchecking a box that is already clear sends no signal.
  timer_->stop();
  if (c_.chkTumble) c_.chkTumble->setChecked(false);
}

void View3DControls::Canvas3D_Click() { stopTumble(); }

void View3DControls::Canvas3D_DblClick() {
  stopTumble();
  if (CXXX* v = view_()) v->Stabilize();
}

bool View3DControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched != c_.Canvas3D) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      const int code = key == Qt::Key_Up ? 38 : key == Qt::Key_Down ? 40 : 0;
      txtAngle_KeyDown(box, code);
      // Up and Down are consumed here; every other key goes on to the box as normal typing.
      return code != 0;
    }
    return false;
  }
  CXXX* v = view_();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto a = view3d::gfnMouseArgs(*static_cast<QMouseEvent*>(event), false);
      pressed_ = true;
      if (v) v->MouseDown(a.button, a.shift, a.x, a.y);
      return true;
    }
    case QEvent::MouseMove: {
      const auto a = view3d::gfnMouseArgs(*static_cast<QMouseEvent*>(event), true);
      // Moves with no button held are consumed without reaching the view.
      if (v && a.button > 0) v->MouseMove(a.button, a.shift, a.x, a.y);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(event);
      const auto a = view3d::gfnMouseArgs(*m, false);
      if (v) v->MouseUp(a.button, a.shift, a.x, a.y);
      // A click needs a press on the canvas and a release inside it, so a drag that ends outside
      // leaves the tumble running. The release after a double click finds pressed_ false and
      // counts as no click.
      if (pressed_ && c_.Canvas3D->rect().contains(m->position().toPoint())) Canvas3D_Click();
      pressed_ = false;
      return true;
    }
    case QEvent::MouseButtonDblClick:
      Canvas3D_DblClick();
      return true;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      if (v) {
        v->KeyDown(k->key(), view3d::gfnShiftOf(k->modifiers()));
        // Keys that produce no text, such as the arrows, reach the view through KeyDown alone.
        if (!k->text().isEmpty()) v->KeyPress(k->text().at(0).unicode());
      }
      return false;
    }
    case QEvent::Resize:
      if (v) {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        v->Reshape(s.width(), s.height());
      }
      // Returning false lets the canvas handle its own resize too.
      return false;
    case QEvent::Show:
      if (v) v->Draw();
      return false;
    default:
      return false;
  }
}
