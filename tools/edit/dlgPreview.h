#pragma once
// The Edit Raw dialog: record 1 as IES text for editing by hand. OK reads the text into a scratch
// record first; only a valid text replaces record 1's content, and the editing window is loaded
// again from it. OK and Cancel hide the dialog; the close box acts as Cancel.
#include <QDialog>
#include <string>

#include "tools/edit/RawIES.h"

class QPlainTextEdit;
class QPushButton;
class frmEdit;

class dlgPreview : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPreview(frmEdit& form);

  // The parser (tools/edit/RawIES.h) under the dialog's names.
  static bool gfnParseIES(PhotometricRecord& record, const std::string& text, std::size_t length) {
    return RawIES::gfnParseIES(record, text, length);
  }
  static std::string gfnLineInput(const std::string& text, std::size_t& position) {
    return RawIES::gfnLineInput(text, position);
  }
  static float gfnValueInput(const std::string& text, std::size_t& position) {
    return RawIES::gfnValueInput(text, position);
  }
  static bool gfnCheckKeyword(const std::string& line) { return RawIES::gfnCheckKeyword(line); }

  // The text box's text with CR LF line ends (the box itself holds paragraphs).
  void SetText(const std::string& text);
  std::string Text() const;

  // A valid text into record 1 and the window loaded again, then hidden; an invalid one says
  // "This is no longer a valid file." and the dialog stays as the user left it.
  void OKButton_Click();
  void cmdCancel_Click();
  // Shown modally, owned by the editing window; or answered from the message-box script when one
  // is in use: a line "OK" or "Cancel", optionally "=<text>" that replaces the box's text first
  // (with "\n" for a line break). After an invalid OK the next line is taken.
  void ShowModal();

  QPlainTextEdit* txtPreview;
  QPushButton *OKButton, *cmdCancel;

 protected:
  void reject() override;

 private:
  frmEdit& form_;
  bool answered_ = false;
};
