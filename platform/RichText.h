#pragma once
// A rich-text box: text built from appended pieces, tab stops, a selection by character position
// and styling of the selection, and an RTF writer for the clipboard.
//
// Positions count the text as it was appended, a CR LF line end as two characters, although the
// document holds one paragraph break for it; Select maps between the two so that a position
// computed from the appended texts always lands on the character it names.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTextEdit>
#include <vector>

namespace platform {

class RichTextBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  void Clear();
  void Append(const QString& text);
  // The text as appended (line ends as CR LF).
  const QString& Text() const { return text_; }
  // Tab stops in twips from the left edge (15 twips to a pixel). A box with stops lays each line
  // on one line (what is wider than the box scrolls sideways), and its stops hold their columns
  // with this desktop's fonts and the text's styles:
  // - the lines with the most fields are the table's rows: a field that would run past the stop
  //   ending its column moves that stop and the later ones right (the later columns keep their
  //   widths);
  // - a table wider than the box gives up the room its columns have beyond their text, in
  //   proportion, as far as it must and can;
  // - a line with fewer fields is a heading: its first field may run past stops, each later field
  //   starts at the first stop beyond the text before it (as a tab does) and its column holds it.
  // The appended pieces go in as one edit: the stops are fitted, and the text laid out, once the
  // text is complete (when the event loop next runs, or at FitTabStops), not for each piece;
  // text cleared before then is never laid out.
  void SetTabStops(const std::vector<double>& twips);
  // A box whose lines are free text (a file's description): a line wider than the box wraps at a
  // word boundary (within a word only where it has none) in place of scrolling sideways, also
  // with stops set.
  void SetWrapLongLines(bool on);
  // The stops as set (the shown ones may lie further right).
  std::vector<double> TabStops() const;
  // The stops fitted to the text now.
  void FitTabStops();
  // The width of the widest line, as the stops fitted to the text now place its fields, from the
  // pieces' measured advances (a field after a tab starts at the first stop beyond the text before
  // it, past the last one at the next multiple of the tab distance); without laying the text out,
  // so that text appended since is still laid out once. For a box whose lines are kept whole.
  qreal FittedLineWidth() const;

  void Select(int start, int length);
  int SelStart() const { return selStart_; }
  // The selection as a cursor on the document (the styling's; the box shows no selection).
  QTextCursor Selection() const { return selection_; }
  int SelLength() const { return selLength_; }
  void SetSelBold(bool on);
  void SetSelItalic(bool on);
  void SetSelUnderline(bool on);
  void SetSelColor(long rgb);

  // The whole text as RTF, with bold, italic, underline and colour runs.
  QByteArray ToRtf();
  // Puts the text on the clipboard as RTF and as plain text.
  void CopyToClipboard();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int docPosition(int textPosition) const;
  void scheduleFit();
  void endAppending();
  // The stops fitted to the text now; lines, when given, gets each line's field widths.
  QList<QTextOption::Tab> fittedTabs(std::vector<QList<qreal>>* lines = nullptr) const;
  void applyTabStops();
  void mergeSelection(const QTextCharFormat& format);
  QString text_;
  std::vector<double> stops_;
  QList<QTextOption::Tab> tabs_;  // as shown, in pixels
  // The advances of the text pieces measured for fitting the stops, by font and text.
  mutable QHash<std::pair<QFont, QString>, qreal> advances_;
  bool wrapLongLines_ = false;
  bool fitDue_ = false;           // text appended since the stops were last fitted
  QTextCursor appending_;         // the edit the appended pieces go into, while one is open
  QTextCursor selection_;
  int selStart_ = 0;
  int selLength_ = 0;
};

// RTF of a document: one paragraph per block, runs with \b \i \ul \cf, a colour table,
// characters beyond ASCII as \uN with a "?" fallback.
QByteArray DocumentToRtf(const QTextDocument& document);

}  // namespace platform
