#pragma once
// The main window's 3-D controls and their handlers: the four orientation boxes with their
// scroll bars, the tumble check box and its 50 ms timer, the check boxes "Fixture", "HUD" and
// "Maximum Candela", the three zoom buttons and the events of the 3-D canvas, all forwarded to
// the 3-D view. The window owns the controls and hands them over once; the view may be made anew
// (each "START" makes a new one) and is reached through a getter. Which tab shows and the data
// load's rebuild (frmView::tabCore_Click, frmView::msbBuild3D) start and stop the same timer.
#include <QObject>

#include <functional>
#include <string>

class CXXX;
class QCheckBox;
class QLineEdit;
class QScrollBar;
class QAbstractButton;
class QTimer;

namespace platform {
class PictureBox;
}

// The text an orientation box keeps: a lone "-" stays (a negative number is being typed); an
// empty or non-numeric text becomes "0"; a number is rounded (halves to even) and reduced modulo
// 360 with its sign kept (-370 gives "-10", 725 gives "5").
std::string gfnOrientBoxText(const std::string& text);
// The whole number a box stands for: its kept text's value; a lone "-" counts as 0.
long gfnOrientBoxValue(const std::string& text);

class View3DControls : public QObject {
  Q_OBJECT
 public:
  struct Controls {
    QLineEdit *txtOrient = nullptr, *txtTilt = nullptr, *txtRoll = nullptr, *txtSpin = nullptr;
    QScrollBar *scrollOrient = nullptr, *scrollTilt = nullptr, *scrollRoll = nullptr, *scrollSpin = nullptr;
    QCheckBox *chkTumble = nullptr, *chkFixture = nullptr, *chkHUD = nullptr, *chkMaxx = nullptr;
    QAbstractButton *butZoomIN = nullptr, *butZoomOUT = nullptr, *butZoomExt = nullptr;
    platform::PictureBox* Canvas3D = nullptr;
    QTimer* tmrRotateIncrement = nullptr;  // the tumble, 50 ms
  };
  // Sets the controls' initial state (boxes "0", scroll bars -3600 to 3600 with small change 5,
  // large change 30 for Orient and 1 for the others, Fixture and HUD checked) and connects them.
  View3DControls(Controls controls, std::function<CXXX*()> view, std::function<bool()> dataLoaded,
                 QObject* parent = nullptr);

  QTimer& tmrRotateIncrement() { return *timer_; }
  const Controls& controls() const { return c_; }

  // Handlers, one per control event (public so that the window and tests reach them).
  void txtAngle_Change(QLineEdit* box);
  void txtAngle_KeyDown(QLineEdit* box, int keyCode);
  void scrollAngle_Change(QScrollBar* bar);
  void chkTumble_Click();
  void tmrRotateIncrement_Timer();
  void Canvas3D_Click();
  void Canvas3D_DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollBar* barOf(QLineEdit* box) const;
  QLineEdit* boxOf(QScrollBar* bar) const;
  void stopTumble();
  Controls c_;
  std::function<CXXX*()> view_;
  std::function<bool()> dataLoaded_;
  QTimer* timer_;
  bool pressed_ = false;
};
