#pragma once
// dlgSettings, the View Settings dialog: the 2-D curve rows (angle, colour, shown), the 3-D
// background colour and the four tumble speeds. OK stores the rows and saves; Cancel re-reads
// the store, which undoes the speeds and the background changed live.
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class frmView;

class dlgSettings : public QDialog {
  Q_OBJECT
 public:
  explicit dlgSettings(frmView& main);

  std::array<QCheckBox*, 4> chkVert{};
  std::array<QLineEdit*, 4> txtVert{};
  std::array<QLineEdit*, 4> txtVertFar{};
  std::array<QPushButton*, 4> txtVertColor{};
  std::array<QCheckBox*, 4> chkHorz{};
  std::array<QLineEdit*, 4> txtHorz{};
  std::array<QPushButton*, 4> txtHorzColor{};
  QPushButton* Text1;  // the background colour box
  QSlider* sliOrient;
  QSlider* sliTilt;
  QSlider* sliRoll;
  QSlider* sliSpin;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* cmdHelp;

  void Form_Load();
  void txtVertColor_Click(int i);
  void txtHorzColor_Click(int i);
  void Text1_Click();
  void OKButton_Click();
  void CancelButton_Click();
  // The colour a box shows (&HBBGGRR).
  static long BoxColor(const QPushButton* box);
  static void SetBoxColor(QPushButton* box, long rgb);

 private:
  frmView& main_;
};
