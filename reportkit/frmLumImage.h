#pragma once
// The luminaire image picker: shows the current picture fitted into a square, imports, clears,
// cuts, copies and pastes, and hands the chosen file name back through gLumImageFilename.
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/ImageControl.h"

class frmLumImage : public QDialog {
  Q_OBJECT
 public:
  explicit frmLumImage(QWidget* parent = nullptr);

  // The warning box; tests replace it.
  static std::function<void(const QString& text, const QString& title)> Warn;

  QGroupBox* fraImage;
  platform::ImageControl* LEAD1;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  QPushButton* cmdImport;
  QPushButton* cmdClear;
  QMenu* mnuEdit;
  QAction* mnuEditItem[3];

  const std::string& CurrentFilename() const { return currentFile_; }
  QSize InitialSize() const { return initialSize_; }

  void Form_Load();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void cmdImport_Click();
  void cmdClear_Click();
  void mnuEditItem_Click(int index);
  void LEAD1_MouseDown(QPoint at);
  void LEAD1_KeyDown(int key);
  void msbLoadImage(const std::string& filename);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QSize initialSize_;
  std::string currentFile_;
  bool closingByButton_ = false;
};
