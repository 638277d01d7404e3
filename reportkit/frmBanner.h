#pragma once
// The banner image dialog: the picture printed at the head of the reports. The opener hands the
// current banner file name in and takes the chosen one back through two values of its own module
// (in the host VeldraMain::gBannerFilename and gDialogCancelled), which the dialog is given by
// reference; the dialog never touches the settings store. It is a library of its own
// (veldra_banner), so that the host and the report tools show it without one another; an opener
// that acts on "Ok" before the dialog closes gives OkHook.
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/ImageControl.h"

class QAction;

class frmBanner : public QDialog {
  Q_OBJECT
 public:
  // The host's window (image box 6495 x 1275 twips), bound to the values BindDefaults names (the
  // host binds VeldraMain's at start-up).
  explicit frmBanner(QWidget* parent = nullptr);
  static void BindDefaults(std::string& bannerFilename, bool& cancelled);
  // Any opener: its banner name and cancel flag, the image box's design size in twips and
  // whether Enter and Esc act as "Ok" and "Cancel".
  frmBanner(std::string& bannerFilename, bool& cancelled, double boxWidthTwips, double boxHeightTwips,
            bool defaultButtons, long helpTopic, QWidget* parent = nullptr);

  QGroupBox* Frame1;
  platform::ImageControl* LEAD1;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  QPushButton* cmdImport;
  QPushButton* cmdPrint;
  QPushButton* cmdClear;
  QMenu* mnuEdit;
  QAction* mnuEditItem[3];

  void Form_Load();
  void msbLoadImage(const std::string& fileName);
  // Prints the shown picture at left, top (twips) on the current printer; a printer error
  // reaches the caller.
  void msbPrintImage(float left, float top);
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void cmdImport_Click();
  void cmdPrint_Click();
  void cmdClear_Click();
  void mnuEditItem_Click(int index);
  void LEAD1_KeyDown(int keyCode, int shift);
  void LEAD1_MouseDown(int button, int shift, float x, float y);

  // Run by "Ok" once the banner name is handed back, before the dialog closes.
  std::function<void()> OkHook;

  // The name "Ok" hands back while a picture is shown.
  const std::string& ChosenFileName() const { return chosenFileName_; }
  float PrintScale() const { return printScale_; }
  // The file a pasted picture is kept in once "Ok" confirms it (in the per-user data folder).
  static std::string PastedBannerPath();
  // "Select Image File" for a bitmap, metafile or JPEG picture, as the banner and the luminaire
  // image dialogs ask for one: the chosen path's bytes, empty when the user cancels.
  static std::string AskPictureFile(QWidget* owner);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build(bool defaultButtons);
  // Fits a picture into the box and shrinks the box to it.
  void showFitted(const QImage& picture);
  bool savePastedPicture();

  std::string& bannerFilename_;
  bool& cancelled_;
  long helpTopic_;
  double designWidth_, designHeight_;
  double rememberedWidth_ = 0, rememberedHeight_ = 0;
  float printScale_ = 1;
  std::string chosenFileName_;
  bool pastedPending_ = false;  // the shown picture came from the clipboard and has no file yet
  bool unloading_ = false;
};
