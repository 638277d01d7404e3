#include "reportkit/ReportWindowParts.h"

#include <QGroupBox>
#include <QLabel>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include <QEvent>
#include <sys/stat.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/ImageControl.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "platform/Surface.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/ReportSupport.h"
#include "platform/Units.h"

namespace ReportFrame {

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      // After the click that gave the focus has placed the cursor.
      QTimer::singleShot(0, box, [box] { ReportSupport::gsbSelectAll(box); });
  return false;
}

namespace {

class CopyButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    const int frame = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                      2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int height = style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this).height();
    return {std::max(height, text.width() + frame), height};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QSize gfnTextBoxNeed(const platform::RichTextBox& box, const std::function<void(platform::RichTextBox&)>& write) {
  platform::RichTextBox scratch;
  scratch.setFont(box.font());
  // The scratch box never shows scroll bars: a bar coming or going would narrow or widen its
  // viewport and have it lay the text out a second time each round, for a width that lines kept
  // whole do not depend on.
  scratch.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scratch.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * scratch.frameWidth();
  // The text's size, the frame included, written into the scratch box at a width and laid out.
  auto written = [&](int width) {
    scratch.resize(width, box.height());
    write(scratch);
    scratch.FitTabStops();
    const QSizeF doc = scratch.document()->documentLayout()->documentSize();
    return QSizeF(doc.width() + frame, doc.height() + frame);
  };
  // A box fits its text at the least width w with need(w) <= w. The need rises with the width
  // (the writers set stops at fractions of it, text pushes a stop right of its fraction), along
  // a line or bending upwards: the line through the last two widths tried meets the diagonal no
  // further out than the least width that fits, so a round goes there when that is beyond the
  // need itself. (With stops at a fraction f of the width, rounds of w <- need(w) alone close the
  // gap only by the factor f each round: at f = 0.6 a dozen rounds for a Summary box.) The layout
  // places text in 64ths of a pixel, so the meeting point is known only to a little: aiming that
  // little short of it costs at most one more round, where beyond it would cost a pixel too many.
  // Gives the last width tried and its need.
  auto rounds = [&box](const std::function<double(int)>& needAt) {
    int width = box.width();
    double need = needAt(width);
    int lastWidth = 0;
    double lastNeed = 0;
    for (int round = 1; round < 8 && std::ceil(need) > width; ++round) {
      int next = int(std::ceil(need));
      if (lastWidth > 0) {
        const double slope = (need - lastNeed) / (width - lastWidth);
        if (slope > 0 && slope < 1)
          next = std::max(next, int(std::ceil(width + (need - width) / (1 - slope) - 0.125)));
      }
      lastWidth = width;
      lastNeed = need;
      width = next;
      need = needAt(width);
    }
    return std::pair(width, need);
  };
  // A box of lines kept whole needs its widest line and the document's margins: the rounds take
  // that from the pieces' advances, measured once, with the text written at each width but not
  // laid out (a layout shapes the whole text again), and lay out only the text at the width they
  // end at. That layout settles the height, and must agree with the width the pieces gave.
  scratch.resize(box.width(), box.height());
  write(scratch);
  if (scratch.lineWrapMode() == QTextEdit::NoWrap) {
    const double margins = 2 * scratch.document()->documentMargin() + frame;
    int writtenAt = box.width();
    const auto [width, need] = rounds([&](int w) {
      if (w != writtenAt) {
        scratch.resize(w, box.height());
        write(scratch);
        writtenAt = w;
      }
      return scratch.FittedLineWidth() + margins;
    });
    if (writtenAt != width) {
      scratch.resize(width, box.height());
      write(scratch);
    }
    scratch.FitTabStops();
    const QSizeF doc = scratch.document()->documentLayout()->documentSize();
    if (std::abs(doc.width() + frame - need) < 1e-6)
      return QSize(std::max(int(std::ceil(need)), width), int(std::ceil(doc.height() + frame)));
  }
  QSizeF last;
  const auto [width, need] = rounds([&](int w) {
    last = written(w);
    return last.width();
  });
  return QSize(std::max(int(std::ceil(need)), width), int(std::ceil(last.height())));
}

void gsbGrowWithCopyButton(QWidget& box, QSize need, QWidget* copy) {
  const QPoint corner = box.geometry().bottomRight();
  box.resize(box.size().expandedTo(need));
  if (copy) copy->move(copy->pos() + box.geometry().bottomRight() - corner);
}

std::string gfnSpecimenFileName() {
  std::string name;
  for (int k = 0; k < 15; ++k) name += "Nn0_";
  return name + ".ies";
}

PhotometricRecord gfnSummarySpecimen() {
  PhotometricRecord r;
  r.Filename = "/" + gfnSpecimenFileName();
  r.NumLamps = 12;
  r.LumensPerLamp = 123456;
  r.TotalLumens = 1481472;
  r.InputWatts = 1234.5f;
  r.BallastFactor = 1;
  r.MaxCandela = r.MaxCandelaBelow90 = 123456.7f;
  r.MaxCandelaHorAngle = r.MaxCandelaBelow90HorAngle = 357.5f;
  r.MaxCandelaVertAngle = r.MaxCandelaBelow90VertAngle = 112.5f;
  return r;
}

QPushButton* gfnCopyButton(QWidget* parent, int index, int left, int top, std::function<void()> click) {
  auto* b = new CopyButton(QStringLiteral("C"), parent);
  b->setObjectName(QStringLiteral("cmdCopy%1").arg(index));
  b->setToolTip(QStringLiteral("Copy To Clipboard"));
  b->setGeometry(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(228),
                 platform::TwipsToPixels(228));
  QObject::connect(b, &QPushButton::clicked, b, [click = std::move(click)] { click(); });
  return b;
}

void gsbFrameTabPage(QWidget* page, const QString& caption) {
  auto* frame = new QGroupBox(caption, page);
  const int top = frame->fontMetrics().height();
  QRect held;
  for (QObject* o : page->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c == frame || c->isWindow()) continue;
    const QPoint at = c->pos() + QPoint(0, top);
    c->setParent(frame);  // an explicitly hidden control stays hidden
    c->move(at);
    held |= c->geometry();
  }
  frame->setGeometry(0, 0, held.right() + 1 + 6, held.bottom() + 1 + 6);
}

void gsbLockBox(QLineEdit* box) {
  box->setReadOnly(true);
  QPalette face = box->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  box->setPalette(face);
}

QLabel* gfnSwatch(QWidget* parent, const QString& name, int left, int top, std::function<void()> click) {
  auto* l = new ClickLabel(QString(), parent, std::move(click));
  l->setObjectName(name);
  l->setGeometry(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(495),
                 platform::TwipsToPixels(255));
  l->setAutoFillBackground(true);
  return l;
}

void gsbFillSwatch(QLabel* shape, long colour) {
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, platform::ColorFromLong(colour));
  shape->setPalette(p);
}

long gfnSwatchColor(const QLabel* shape) { return platform::LongFromColor(shape->palette().color(QPalette::Window)); }

namespace {

// The placeholder over the whole empty control, its design offset kept as a margin on every side,
// and its text whole: set smaller, from its design font down to 6 points, where the control is too
// small for it (a control narrowed to give its copy button room).
void fitPlaceholder(QLabel* label, const QWidget* control) {
  if (!label->property("designFont").isValid()) label->setProperty("designFont", label->font());
  const QRect room(label->pos(), QSize(std::max(1, control->width() - 2 * label->x()),
                                       std::max(1, control->height() - 2 * label->y())));
  label->setGeometry(room);
  QFont font = label->property("designFont").value<QFont>();
  label->setFont(font);
  while (label->heightForWidth(room.width()) > room.height() && font.pointSizeF() > 6) {
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.5));
    label->setFont(font);
  }
}

}  // namespace

bool gfnLoadFittedImage(platform::ImageControl* control, const std::string& file, QLabel* placeholder,
                        QPushButton* copy, bool copyShown) {
  const QString path = platform::PathToQString(file);
  // Only a regular file is read, through the size-capped reader; anything else is no picture.
  struct stat st {};
  QSize size;
  if (ToolFrame::gfnFileExists(file) == -1 && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && platform::ImageControl::ReadImageSize(path, size) &&
      size.width() > 0 && size.height() > 0 && control->Load(path)) {
    const double innerW = control->WidthTwips(), innerH = control->HeightTwips();
    float w, h;
    if (float(size.height()) / size.width() > innerH / innerW) {
      h = float(innerH);
      w = float(size.width() * innerH / size.height());
    } else {
      w = float(innerW);
      h = float(size.height() * innerW / size.width());
    }
    control->SetDestinationTwips(QRectF(0, 0, w, h), QRectF(0, 0, w, h));
    control->update();
    placeholder->hide();
    copy->setVisible(copyShown);
    return true;
  }
  // Missing, or a picture that cannot be read (such as a metafile): the placeholder shows.
  control->ClearPicture();
  control->update();
  fitPlaceholder(placeholder, control);
  placeholder->show();
  placeholder->raise();
  copy->hide();
  return false;
}

QString gfnCopyRichText(platform::RichTextBox* box) {
  box->setFocus();
  box->Select(0, int(box->Text().size()));
  platform::Clipboard::Clear();
  box->CopyToClipboard();
  return QStringLiteral("Text Copied To Clipboard");
}

QString gfnCopyImage(const platform::ImageControl* control) {
  if (control->HasPicture()) control->CopyToClipboard();
  return QStringLiteral("Image Copied To Clipboard");
}

QString gfnCopyPicture(platform::PictureBox* box) {
  platform::Clipboard::Clear();
  platform::Clipboard::SetImage(box->Picture());
  return QStringLiteral("Image Copied To Clipboard");
}

QString gfnCopyCandelaTable(const PhotometricRecord& r) { return gfnCopyTabText(ReportSupport::gfnCandelaTableText(r)); }

QString gfnCopyTabText(const std::string& text) {
  platform::Clipboard::Clear();
  platform::Clipboard::SetText(platform::ToQString(text));
  return QStringLiteral("Tab Delimited Text Copied To Clipboard");
}

CopySource gfnCopyOf(platform::RichTextBox* box) {
  return [box] { return gfnCopyRichText(box); };
}

CopySource gfnCopyOf(const platform::ImageControl* control) {
  return [control] { return gfnCopyImage(control); };
}

CopySource gfnCopyOf(platform::PictureBox* box) {
  return [box] { return gfnCopyPicture(box); };
}

void gsbCopyFrom(const std::vector<CopySource>& sources, int which, CopyNotice& notice) {
  if (which < 0 || size_t(which) >= sources.size()) return;
  const QString message = sources[size_t(which)]();
  if (!message.isEmpty()) notice.Show(message);
}

CopyNotice::CopyNotice() {
  tmrCopied.setInterval(1000);
  tmrCopied.setSingleShot(true);
  QObject::connect(&tmrCopied, &QTimer::timeout, [this] { tmrCopied_Timer(); });
}

CopyNotice::~CopyNotice() { delete frmImageTextCopied; }

void CopyNotice::Show(const QString& message) {
  if (!frmImageTextCopied) {
    frmImageTextCopied = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    frmImageTextCopied->setObjectName(QStringLiteral("frmImageTextCopied"));
    frmImageTextCopied->setFixedSize(platform::TwipsToPixels(5445), platform::TwipsToPixels(525));
    labCopied = new QLabel(frmImageTextCopied);
    labCopied->setObjectName(QStringLiteral("labCopied"));
    labCopied->setGeometry(frmImageTextCopied->rect());
    labCopied->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    labCopied->setFont(f);
  }
  labCopied->setText(message);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    frmImageTextCopied->move(a.center() - frmImageTextCopied->rect().center());
  }
  frmImageTextCopied->show();
  tmrCopied.start();
}

void CopyNotice::tmrCopied_Timer() {
  tmrCopied.stop();
  if (frmImageTextCopied) frmImageTextCopied->hide();
}

}  // namespace ReportFrame
