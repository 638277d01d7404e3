#pragma once
// frmSettings, the comparison tool's "Settings" dialog: the report banner (its image box LEAD1 is
// the picture the printed value table carries; a click opens the banner picker) and the four 3-D
// tumble speeds on sliders. One dialog lives from its first use (an opening, or the print dialog
// or the picker asking for the banner) until the main window closes; OK and Cancel hide it.
//
// The banner picker is the suite's frmBanner on Compare::BannerFile and Compare::gDialogCancelled;
// its "Ok" has this dialog reload the banner and stores "BannerFilename" before it closes.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
namespace platform {
class ImageControl;
}

class frmSettings : public QDialog {
  Q_OBJECT
 public:
  // The dialog of the run, made (with its creation steps) on first use.
  static frmSettings& Instance(QWidget* owner = nullptr);
  static bool Exists();
  // Destroys the dialog (the main window's closing).
  static void Unload();
  // The banner picker over owner, modal; true after its "Ok".
  static bool ShowBannerPicker(QWidget* owner);
  // The banner box's design size, twips.
  static constexpr double BannerWidth = 6495, BannerHeight = 1275;

  QGroupBox* Frame1;
  QLabel* Label1;
  platform::ImageControl* LEAD1;
  QGroupBox* fraTumble;
  QSlider *sliOrient, *sliTilt, *sliRoll, *sliSpin;
  QLabel *Label7, *Label8;
  QPushButton *OKButton, *CancelButton, *Command1;

  // Loads Compare::BannerFile into LEAD1, fitted from its top-left corner, or empties the box; any
  // error leaves the box as it stands, without a message.
  void msbLoadBanner();
  void LEAD1_Click();
  void OKButton_Click();
  void CancelButton_Click();
  void Command1_Click();
  // Shows the dialog modally (or takes the action script's next line).
  void ShowModal();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit frmSettings(QWidget* owner);
  std::array<QSlider*, 4> sliders() const { return {sliOrient, sliTilt, sliRoll, sliSpin}; }
  static std::array<int*, 4> speeds();
};
