// frmOpen: the hidden main window and manual-repair window of the opening tool.
#include "tools/open/frmOpen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"

namespace {

using platform::TwipsToPixels;

// Takes left, top, width and height in twips, not the right and bottom edges, and converts each to
// pixels on its own.
QRect twips(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The trimmed text as a 16-bit whole number; nullopt when it is none.
std::optional<int> wholeNumber(const std::string& text) {
  const std::string t = rt::Trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be used up and the value must be whole: "3.0" gives 3, while "3.5", "12
  // mm" and "40000" give nullopt. The range is tested before the cast, which would be undefined
  // for a value too large for an int; an infinity fails the range test and a NaN fails the
  // comparison with its floor.
  if (end != t.c_str() + t.size() || v != std::floor(v) || v < -32768 || v > 32767) return std::nullopt;
  return static_cast<int>(v);
}

// Rounds half to even.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Splits at CR LF pairs only; a lone CR or LF stays inside its piece. The result has at least one
// element, and a text that ends in CR LF gets an empty last one: "a", CR LF, "b", CR LF gives "a",
// "b" and "".
std::vector<std::string> splitCrLf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

// CR LF in the file text, one block per line in the views.
QString toView(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped. SourceText puts the CR back before each line
    // feed on the way out.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    s += text[i];
  }
  return platform::ToQString(s);
}

}  // namespace

// Builds the window at its design measures, in twips, with the widgets as children of the central
// widget, which deletes them. The views keep their default font here; useViewFont sets it later.
frmOpen::frmOpen() {
  setWindowTitle(QStringLiteral("Open"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  Label1 = new QLabel(QStringLiteral("Click to highlight line. Double click to bring up Help topic"), central);
  Label1->setGeometry(twips(60, 0, 5835, 255));
  lstError = new QListWidget(central);
  lstError->setGeometry(twips(60, 240, 9555, 1620));
  butCancel = new QPushButton(QStringLiteral("Cancel"), central);
  butCancel->setGeometry(twips(9780, 60, 1272, 312));
  butRetry = new QPushButton(QStringLiteral("Retry Open"), central);
  butRetry->setGeometry(twips(9780, 480, 1272, 312));
  butHelp = new QPushButton(QStringLiteral("Help"), central);
  butHelp->setGeometry(twips(9780, 1140, 1272, 312));
  Label2 = new QLabel(QStringLiteral("Expected format"), central);
  Label2->setGeometry(twips(120, 1920, 1695, 195));
  Label3 = new QLabel(QStringLiteral("File Contents"), central);
  Label3->setGeometry(twips(1920, 1920, 3015, 255));
  rtbLineNo = new QPlainTextEdit(central);
  rtbLineNo->setGeometry(twips(60, 2160, 1800, 4695));
  rtbLineNo->setReadOnly(true);
  rtbLineNo->setLineWrapMode(QPlainTextEdit::NoWrap);
  rtbSource = new QPlainTextEdit(central);
  rtbSource->setGeometry(twips(1860, 2160, 7755, 4695));
  rtbSource->setLineWrapMode(QPlainTextEdit::NoWrap);
  labLine = new QLabel(QStringLiteral("Line:"), central);
  labLine->setGeometry(twips(9705, 2490, 450, 225));
  txtLineNo = new QLineEdit(central);
  txtLineNo->setGeometry(twips(10305, 2475, 705, 288));
  txtLineNo->setReadOnly(true);
  txtLineNo->setBackgroundRole(QPalette::Button);
  imgResize = new QSizeGrip(central);
  imgResize->setGeometry(twips(10920, 6720, 210, 210));
  resize(TwipsToPixels(11250), TwipsToPixels(7455));
  platform::FitChildren(*central);
  // Each box starts below its caption, at the height the caption needs at this desktop's fonts.
  lstError->move(lstError->x(), std::max(lstError->y(), Label1->geometry().bottom() + 1));
  // Both views get the same top, the lowest that either caption needs, so that a legend line can
  // stand level with its source line.
  const int sourceTop = std::max({rtbSource->y(), Label2->geometry().bottom() + 1, Label3->geometry().bottom() + 1});
  for (QPlainTextEdit* view : {rtbLineNo, rtbSource}) view->move(view->x(), sourceTop);

  // Only the interval is set here. Hang starts the timer for EULUMDAT text and stops it when it
  // returns.
  tmrScrollParity.setInterval(50);
  connect(&tmrScrollParity, &QTimer::timeout, this, [this] { tmrScrollParity_Timer(); });
  connect(lstError, &QListWidget::itemClicked, this, [this] { lstError_Click(); });
  connect(lstError, &QListWidget::itemDoubleClicked, this, [this] { lstError_DblClick(); });
  connect(butRetry, &QPushButton::clicked, this, [this] { butRetry_Click(); });
  connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
  connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
  // Mouse events arrive at the view's viewport and key events at the view itself, so the filter
  // has to be installed on both.
  rtbSource->viewport()->installEventFilter(this);
  rtbSource->installEventFilter(this);
}

bool frmOpen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rtbSource->viewport() && event->type() == QEvent::MouseButtonRelease) {
    // A filter sees the release before the view does. The zero timer puts the handler off until
    // the view has dealt with the click and the caret has its final place. A key release needs no
    // such delay, since the caret moved when the key went down.
    QTimer::singleShot(0, this, [this] { rtbSource_Click(); });
  } else if (watched == rtbSource && event->type() == QEvent::KeyRelease) {
    rtbSource_KeyUp();
  }
  return QMainWindow::eventFilter(watched, event);
}

// SetSourceText, Hang and lsbUpdatemarker each call this before they need the views, and only the
// first call does the work. placeBesideLegend measures the legend in this font, so the font has to
// be set before the layout.
void frmOpen::useViewFont() {
  // The views' font is looked up (a fallback for it found) once they are to hold text, not while
  // the window waits hidden.
  if (viewFontSet_) return;
  viewFontSet_ = true;
  for (QPlainTextEdit* view : {rtbLineNo, rtbSource}) view->setFont(QFont(QStringLiteral("Courier New")));
}

void frmOpen::SetSourceText(const std::string& text) {
  useViewFont();
  rtbSource->setPlainText(toView(text));
}

std::string frmOpen::SourceText() const {
  const std::string s = platform::FromQString(rtbSource->toPlainText());
  std::string out;
  // One extra byte for every 16 characters is room for the added CRs; a text with shorter lines
  // merely makes the string grow.
  out.reserve(s.size() + s.size() / 16);
  for (char c : s) {
    // The CR has to be restored because gfnLegendText splits at CR LF only. A line that ended in a
    // bare LF before SetSourceText therefore comes back with CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Set the source text before calling this, since the legend is built from it here. FileType is
// stored before the window is shown because Form_Resize chooses its layout by it, and ButtonResult
// starts at 0 so that only Retry can change the answer. The call blocks until the window is
// hidden.
int frmOpen::Hang(PhotometricFormat format) {
  FileType = format;
  ButtonResult = 0;
  useViewFont();
  // In a window of 4800 twips or less the layout is left as it stands, and the scroll timer is not
  // started.
  if (width() * platform::kTwipsPerPixel > 4800) {
    const int w = width() * platform::kTwipsPerPixel;
    if (format != PhotometricFormat::Eulumdat) {
      Label2->hide();
      Label3->move(TwipsToPixels(60), Label3->y());
      rtbSource->setGeometry(TwipsToPixels(60), rtbSource->y(), TwipsToPixels(w - 1740), rtbSource->height());
      rtbSource->show();
      // The explicit hide matters beyond appearance: Form_Resize asks isHidden to decide whether
      // the source view may take the full width.
      rtbLineNo->hide();
    } else {
      Label2->show();
      Label3->move(TwipsToPixels(1920), Label3->y());
      tmrScrollParity.start();
      rtbLineNo->move(TwipsToPixels(60), rtbLineNo->y());
      rtbLineNo->show();
      rtbSource->show();
      lsbUpdatemarker();
      // lsbUpdatemarker returns early when the text allows no legend, so the views are placed here
      // in any case.
      placeBesideLegend();
    }
  }
  hanging_ = true;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  QEventLoop loop;
  hangLoop_ = &loop;
  // The loop is entered only if the window is still visible. Had it been hidden already, the hide
  // event that quits the loop would be past and exec would not end.
  if (isVisible()) loop.exec();
  // The loop is a local object, so the pointer is cleared before it goes out of scope; hideEvent
  // tests it for null.
  hangLoop_ = nullptr;
  hanging_ = false;
  tmrScrollParity.stop();
  return ButtonResult;
}

std::optional<std::string> frmOpen::gfnLegendText(const std::string& source) {
  const std::vector<std::string> lines = splitCrLf(source);
  if (lines.size() < 26) return std::nullopt;
  const auto l2 = wholeNumber(lines[1]), l3 = wholeNumber(lines[2]), mc = wholeNumber(lines[3]),
             ng = wholeNumber(lines[5]), n = wholeNumber(lines[25]);
  if (!l2 || !l3 || !mc || !ng || !n) return std::nullopt;
  std::string out;
  auto add = [&](const std::string& line) { out += line + "\r\n"; };
  add(" 1: Company Ident.");
  switch (*l2) {
    case 1: add(" 2: (1) pt. source"); break;
    case 2: add(" 2: (2) linear luminaire"); break;
    case 3: add(" 2: (3) pt. source"); break;
    default: break;  // no legend line: the later ones stand one higher
  }
  switch (*l3) {
    case Photometric::IsymNone: add(" 3: no sym."); break;
    case Photometric::IsymVerticalAxis: add(" 3: vert. sym."); break;
    case Photometric::IsymC0C180: add(" 3: 0-180 sym"); break;
    case Photometric::IsymC90C270: add(" 3: 90-270 sym"); break;
    case Photometric::IsymBothPlanes: add(" 3: quad sym"); break;
    default: add(" 3: ? unknown sym"); break;
  }
  // These 23 labels carry their numbers, 4 to 26, in the text, which is why the counter below
  // starts from 26.
  static const char* const fixed[] = {
      " 4: # horz. planes", " 5: horz. angle amt. ", " 6: # vert. planes", " 7: vert. angle amt.",
      " 8: report number", " 9: luminaire name", "10: luminaire number", "11: file name", "12: date / user",
      "13: length / diameter", "14: width", "15: height", "16: lum. area length", "17: width of area b1",
      "18: height of area C0", "19: height of area C90", "20: height of area C180", "21: height of area C270",
      "22: Downward flux (%)", "23: LORL (%)", "24: multiplier", "25: measurement tilt", "26: defined lamps"};
  for (const char* f : fixed) add(f);
  // The line counter is a 16-bit number: a text that would need more lines has no legend.
  int line = 26;
  // Gives the next line number, up to 32767, then nullopt. This also bounds the loops below: 6000
  // lamps would need 36000 lines, so the legend is given up instead of growing on.
  auto next = [&]() -> std::optional<std::string> {
    if (line >= 32767) return std::nullopt;
    return std::to_string(++line);
  };
  static const char* const lamp[] = {": # lamps", ": type of lamp", ": luminous flux of lamps", ": color temp",
                                     ": CRG / CRI", ": wattage"};
  for (int i = 1; i <= *n; ++i)
    for (const char* item : lamp) {
      const auto no = next();
      if (!no) return std::nullopt;
      add(*no + ":" + std::to_string(i) + item);
    }
  static const char* const ratios[] = {"0.6", "0.8", "1.0", "1.25", "1.5", "2", "2.5", "3", "4", "5"};
  for (const char* k : ratios) {
    const auto no = next();
    if (!no) return std::nullopt;
    add(*no + ": DR (k=" + k + ")");
  }
  for (int j = 1; j <= *mc; ++j) {
    const auto no = next();
    if (!no) return std::nullopt;
    add(*no + ": horz. angle #" + std::to_string(j));
  }
  for (int k = 1; k <= *ng; ++k) {
    const auto no = next();
    if (!no) return std::nullopt;
    add(*no + ": vert. angle #" + std::to_string(k));
  }
  double planes = 1;
  switch (*l3) {
    case 0: planes = *mc; break;
    case 1: planes = 1; break;
    case 2: planes = *mc / 2.0 + 1; break;
    case 3: {
      // With 24 planes h is 18 + 1 = 19, and the count is 12 + 19 - 19 + 1 = 13. Halves go to the
      // even number: 6 planes give 5.5, so h is 6 and the count is 3 + 6 - 6 + 1 = 4.
      const int h = roundEven(3.0 * *mc / 4 + 1);
      planes = roundEven(*mc / 2.0 + h) - h + 1;
      break;
    }
    case 4: planes = *mc / 4.0 + 1; break;
    default: planes = 1; break;
  }
  // The vertical index runs fastest. In the example of one lamp, 4 horizontal and 3 vertical
  // angles and symmetry 0, the 12 lines run from "50 H:1 V:1" to "61 H:4 V:3".
  for (int p = 1; p <= planes; ++p)
    for (int k = 1; k <= *ng; ++k) {
      const auto no = next();
      if (!no) return std::nullopt;
      add(*no + " H:" + std::to_string(p) + " V:" + std::to_string(k));
    }
  return out;
}

void frmOpen::lsbUpdatemarker() {
  const std::optional<std::string> legend = gfnLegendText(SourceText());
  if (!legend) return;
  useViewFont();
  std::string text = *legend;
  if (text.size() >= 2) text.resize(text.size() - 2);  // the view ends its last line itself
  rtbLineNo->setPlainText(toView(text));
  // The old mark belongs to text that has just been replaced. With a null cursor caretFollow has
  // no earlier line to restore.
  legendMark_ = QTextCursor();
  QTextCursor c(rtbLineNo->document());
  c.setPosition(0);
  rtbLineNo->setTextCursor(c);
  rtbLineNo->ensureCursorVisible();
  placeBesideLegend();
}

// Sets the legend's width first, then places the source view from the legend's new right edge, so
// the order of the steps matters. Run it again whenever the legend text or the window width
// changes.
void frmOpen::placeBesideLegend() {
  const QFontMetrics metrics(rtbLineNo->font());
  int widest = 0;
  for (QTextBlock b = rtbLineNo->document()->begin(); b.isValid(); b = b.next())
    widest = std::max(widest, metrics.horizontalAdvance(b.text()));
  const int frame = 2 * rtbLineNo->frameWidth() + int(std::ceil(2 * rtbLineNo->document()->documentMargin()));
  const int bar = rtbLineNo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rtbLineNo);
  // Text, borders and margins, scroll bar and one average character as slack are added up: 200 +
  // 10 + 17 + 8 gives 235 pixels. The result is never below 1800 twips.
  rtbLineNo->resize(std::max(TwipsToPixels(1800), widest + frame + bar + metrics.averageCharWidth()),
                    rtbLineNo->height());
  const int left = rtbLineNo->geometry().right() + 1;
  Label3->move(left + TwipsToPixels(60), Label3->y());
  // The source view ends 150 twips short of the button column, which Form_Resize places at the
  // window width less 1470. A very wide legend can use up the room, so the width is held to at
  // least 1.
  const int right = TwipsToPixels(width() * platform::kTwipsPerPixel - 1620);
  rtbSource->setGeometry(left, rtbSource->y(), std::max(1, right - left), rtbSource->height());
}

void frmOpen::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void frmOpen::Form_Resize() {
  // A resize that comes before the constructor has made the source view has nothing to lay out.
  if (!rtbSource) return;
  const int h = height() * platform::kTwipsPerPixel;
  const int w = width() * platform::kTwipsPerPixel;
  // The limits keep the sizes positive: above 3000 twips of height the views get more than 240,
  // and above 4801 of width the findings list gets more than 3061. Below a limit the last layout
  // in that direction stays.
  if (h > 3000) {
    rtbSource->resize(rtbSource->width(), TwipsToPixels(h - 2760));
    rtbLineNo->resize(rtbLineNo->width(), TwipsToPixels(h - 2760));
  }
  if (w > 4801) {
    const int left = TwipsToPixels(w - 1470);
    butCancel->move(left, butCancel->y());
    txtLineNo->move(TwipsToPixels(w - 930), txtLineNo->y());
    butRetry->move(left, butRetry->y());
    butHelp->move(left, butHelp->y());
    labLine->move(left, labLine->y());
    lstError->resize(TwipsToPixels(w - 1740), lstError->height());
    // The source view beside the line numbers (EULUMDAT, and the window as built) keeps to the
    // room beside them, so that it never reaches past the window's edge.
    const bool beside = FileType == PhotometricFormat::Eulumdat || !rtbLineNo->isHidden();
    if (beside) placeBesideLegend();
    else rtbSource->resize(lstError->width(), rtbSource->height());
  }
  // Moved at any size, so the grip follows the corner even in a window too small for the rest of
  // the layout.
  imgResize->move(TwipsToPixels(w - 330), TwipsToPixels(h - 735));
}

void frmOpen::lstError_Click() {
  const QListWidgetItem* item = lstError->currentItem();
  if (!item) return;
  // The line number is read back from the row's own text and counts from 1, while text blocks
  // count from 0.
  const long n = modOpen::gfnFindingLineNumber(platform::NamesFromQString(item->text()));
  QTextDocument* doc = rtbSource->document();
  // Line 0 (a finding about the whole file) names the caret's line.
  QTextBlock block = n >= 1 ? doc->findBlockByNumber(static_cast<int>(n - 1)) : rtbSource->textCursor().block();
  QTextCursor c(doc);
  if (block.isValid()) {
    c.setPosition(block.position());
    // A block's length includes its end mark, so one is taken off to select the line alone: "abc"
    // has length 4 and 3 characters are selected.
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  } else {
    // The finding names a line past the end of the text, perhaps because lines were deleted since;
    // the caret goes to the end.
    c.movePosition(QTextCursor::End);
  }
  rtbSource->setTextCursor(c);
  rtbSource->ensureCursorVisible();
  rtbSource->setFocus();
  // Shows the finding's own number, so a finding about the whole file shows 0 even though the
  // caret's line is selected.
  txtLineNo->setText(QString::number(n));
}

void frmOpen::lstError_DblClick() {
  const QListWidgetItem* item = lstError->currentItem();
  if (!item) return;
  ToolFrame::gsbShowHelp(HelpTopics::Finding(modOpen::gfnFindingCode(platform::NamesFromQString(item->text()))));
}

int frmOpen::CaretLine() const {
  const int line = rtbSource->textCursor().blockNumber();
  return line < 0 ? 0 : line;
}

// The vertical scroll bar of a QPlainTextEdit counts lines, not pixels. With wrapping off in both
// views its value is the number of the top line, from 0.
int frmOpen::FirstVisibleLine(const QPlainTextEdit* view) { return view->verticalScrollBar()->value(); }

// Shows the caret's line number and moves the blue, bold mark to the legend line of the same
// number. The earlier mark is taken off first through the cursor kept in legendMark_, so that one
// line at most stays marked.
void frmOpen::caretFollow() {
  const int line = CaretLine();
  txtLineNo->setText(QString::number(line + 1));
  QTextCharFormat plain;
  plain.setForeground(QColor(0, 0, 0));
  plain.setFontWeight(QFont::Normal);
  if (!legendMark_.isNull()) legendMark_.mergeCharFormat(plain);
  QTextDocument* doc = rtbLineNo->document();
  QTextBlock block = doc->findBlockByNumber(line);
  // A caret below the last legend line marks the first legend line instead.
  if (!block.isValid()) block = doc->begin();
  QTextCursor c(doc);
  c.setPosition(block.position());
  c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  QTextCharFormat marked;
  marked.setForeground(QColor(0, 0, 255));
  marked.setFontWeight(QFont::Bold);
  c.mergeCharFormat(marked);
  legendMark_ = c;
}

void frmOpen::rtbSource_Click() { caretFollow(); }
void frmOpen::rtbSource_KeyUp() { caretFollow(); }

void frmOpen::tmrScrollParity_Timer() {
  QScrollBar* legend = rtbLineNo->verticalScrollBar();
  int steps = FirstVisibleLine(rtbSource) - FirstVisibleLine(rtbLineNo);
  // One line per step; the legend may be shorter than the source and stop early.
  while (steps != 0) {
    const int before = legend->value();
    legend->setValue(before + (steps > 0 ? 1 : -1));
    if (legend->value() == before) break;
    steps += steps > 0 ? -1 : 1;
  }
}

void frmOpen::butRetry_Click() {
  // The result must be set before hide, because hiding ends the loop in Hang, which then returns
  // ButtonResult. The edited text stays in the view, where SourceText can still fetch it.
  ButtonResult = -1;
  lstError->clear();
  hide();
}

void frmOpen::butCancel_Click() {
  ButtonResult = 0;
  lstError->clear();
  hide();
}

void frmOpen::butHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::OpenWindow); }

void frmOpen::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // The buttons only hide the window; this is what lets Hang return. Outside Hang the pointer is
  // null and hiding does nothing more.
  if (hangLoop_) hangLoop_->quit();
}

void frmOpen::closeEvent(QCloseEvent* event) {
  // Closing the manual-repair window refuses the file as Cancel does; the hidden window itself
  // is only closed by the host's Close.
  if (hanging_) {
    event->ignore();
    butCancel_Click();
    return;
  }
  QMainWindow::closeEvent(event);
}
