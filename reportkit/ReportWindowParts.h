#pragma once
// Pieces of the report windows that every report tool's main window has: the placeholder label
// that acts on a click, a colour swatch, the picture loader that fits a file's picture into an
// image control's top-left corner, and the copy notice frmImageTextCopied that the copy buttons
// show for one second.
#include <QLabel>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ImageControl;
class PictureBox;
class RichTextBox;
}

namespace ReportFrame {

// A label that acts on a click, as the placeholders over the empty image controls do.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
      : QLabel(text, parent), click_(std::move(click)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { click_(); }

 private:
  std::function<void()> click_;
};

// A text box filter that selects the box's whole text when it gets the focus (installEventFilter).
class SelectAllOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The small "C" button ("Copy To Clipboard") named cmdCopy<index>, at twips (left, top), 228
// square, that runs click. It needs no more than its letter and the button's frame, without the
// least width the style gives a text button; the window's start grows it to that need.
QPushButton* gfnCopyButton(QWidget* parent, int index, int left, int top, std::function<void()> click);

// The size a report text box placed by position needs to show what write puts into it whole,
// without scrolling: its widest line (each on one line) and all its lines. write runs on a scratch
// box of the box's font, widened until its text fits (the writers set their stops at fractions of
// the box's width); never less than the box's size across.
QSize gfnTextBoxNeed(const platform::RichTextBox& box, const std::function<void(platform::RichTextBox&)>& write);
// Grows box to need (never shrinks it) and moves copy, the box's copy button, with the box's
// bottom-right corner.
void gsbGrowWithCopyButton(QWidget& box, QSize need, QWidget* copy);
// A file name of 64 characters, the longest the Summary's description shows on its label's line.
std::string gfnSpecimenFileName();
// A record of the widest figures a Summary shows, for sizing its boxes: that file name, six-digit
// candela values with a decimal at angles of three digits, 12 lamps of six-digit lumens.
PhotometricRecord gfnSummarySpecimen();

// Puts every control of a tab page into a frame with the caption that fills the page, the controls
// moved down by the caption's height. Called once the page's controls exist.
void gsbFrameTabPage(QWidget* page, const QString& caption);

// A locked box: it takes no typing and shows its text on the button face, as a box that only
// shows a value does.
void gsbLockBox(QLineEdit* box);

// A colour swatch (the shape in its picture box) at twips, 495 x 255, that runs click when clicked;
// gsbFillSwatch shows a colour (the old Long value) and gfnSwatchColor reads it back.
QLabel* gfnSwatch(QWidget* parent, const QString& name, int left, int top, std::function<void()> click = [] {});
void gsbFillSwatch(QLabel* shape, long colour);
long gfnSwatchColor(const QLabel* shape);

// Shows the picture of file in control, fitted into its top-left corner with its proportions
// kept, hides the placeholder and shows the copy button when copyShown. Only a regular file is
// read, through the control's size-capped reader; a missing or unreadable file clears the
// control, shows the placeholder (over the whole control, its text whole) and hides the copy
// button. True when a picture is shown.
bool gfnLoadFittedImage(platform::ImageControl* control, const std::string& file, QLabel* placeholder,
                        QPushButton* copy, bool copyShown);

// The copy buttons' copies; each gives the notice's text, empty when nothing was copied.
// A rich-text box: focused, all selected, as RTF (with a plain-text form).
QString gfnCopyRichText(platform::RichTextBox* box);
// An image control's picture; an empty control copies nothing (the clipboard keeps what it
// holds) and is confirmed all the same.
QString gfnCopyImage(const platform::ImageControl* control);
// A plot: the picture box's persistent picture as a bitmap.
QString gfnCopyPicture(platform::PictureBox* box);
// The candela table as tab-delimited text (CandelaTables).
QString gfnCopyCandelaTable(const PhotometricRecord& r);
// Tab-delimited text.
QString gfnCopyTabText(const std::string& text);
// A copy button's source, bound to its control (the copies above), and the copy buttons' switch:
// source which of sources copies, and its notice is shown; a number outside the table copies
// nothing. Each report window keeps its own table, in its copy-source order.
using CopySource = std::function<QString()>;
CopySource gfnCopyOf(platform::RichTextBox* box);
CopySource gfnCopyOf(const platform::ImageControl* control);
CopySource gfnCopyOf(platform::PictureBox* box);
class CopyNotice;
void gsbCopyFrom(const std::vector<CopySource>& sources, int which, CopyNotice& notice);

// The copy notice: the small window frmImageTextCopied with its label, centred on the screen and
// closed by the report window's one-second timer tmrCopied.
class CopyNotice {
 public:
  CopyNotice();
  ~CopyNotice();
  void Show(const QString& message);
  void tmrCopied_Timer();
  QWidget* frmImageTextCopied = nullptr;
  QLabel* labCopied = nullptr;
  QTimer tmrCopied;
};

}  // namespace ReportFrame
