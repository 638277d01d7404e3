#pragma once
// frmOpen, the opening tool's main window. It stays hidden while the tool waits and serves as the
// manual-repair window: the findings above the raw file text, with the "Expected format" legend
// beside EULUMDAT text.
#include <QMainWindow>
#include <QTextCursor>
#include <QTimer>

#include <optional>
#include <string>

#include "platform/CommonDialog.h"
#include "platform/FormWidgets.h"
#include "readers/VeldraMain.h"

class QEventLoop;
class QSizeGrip;

class frmOpen : public QMainWindow {
  Q_OBJECT
 public:
  frmOpen();

  // Lays the window out for the file's format (the legend beside EULUMDAT text), shows it modally
  // and returns the button result (-1 Retry Open, 0 Cancel; a close by other means counts as Cancel).
  int Hang(PhotometricFormat format);
  // The raw text of the source view (CR LF line ends) and its replacement.
  void SetSourceText(const std::string& text);
  std::string SourceText() const;
  // Builds the legend from the current source text (left as it was when the text does not
  // allow one).
  void lsbUpdatemarker();
  // The legend for an EULUMDAT text, lines ended by CR LF; nullopt when the text allows none.
  static std::optional<std::string> gfnLegendText(const std::string& source);

  void Form_Resize();
  void lstError_Click();
  void lstError_DblClick();
  void rtbSource_Click();
  void rtbSource_KeyUp();
  void tmrScrollParity_Timer();
  void butRetry_Click();
  void butCancel_Click();
  void butHelp_Click();
  // The source line (0-based) that holds the caret, and the first visible line of a view.
  int CaretLine() const;
  static int FirstVisibleLine(const QPlainTextEdit* view);

  QLabel* Label1 = nullptr;
  QListWidget* lstError = nullptr;
  QPushButton* butCancel = nullptr;
  QPushButton* butRetry = nullptr;
  QPushButton* butHelp = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPlainTextEdit* rtbLineNo = nullptr;
  QPlainTextEdit* rtbSource = nullptr;
  QLabel* labLine = nullptr;
  QLineEdit* txtLineNo = nullptr;
  QSizeGrip* imgResize = nullptr;
  QTimer tmrScrollParity;
  platform::CommonDialog dlgCommon;

  PhotometricFormat FileType = PhotometricFormat::None;
  int ButtonResult = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void caretFollow();
  // Gives both views the fixed-pitch font of the file text, once.
  void useViewFont();
  // The legend as wide as its longest line (the design's width at least), the source view and its
  // caption beside it, the source's right edge where the window's width puts it.
  void placeBesideLegend();
  bool hanging_ = false;
  bool viewFontSet_ = false;
  QEventLoop* hangLoop_ = nullptr;
  QTextCursor legendMark_;
};
