#include "platform/MsgBox.h"

#include "platform/QtText.h"
#include "platform/ScriptFiles.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <cstdio>
#include <algorithm>
#include <deque>
#include <optional>

namespace platform {
namespace {

const char* const kScriptVar = "VELDRA_MSGBOX_SCRIPT";
const char* const kLogVar = "VELDRA_MSGBOX_LOG";

struct State {
  bool scripted = false;
  std::deque<int> answers;
  std::vector<MsgBoxScript::Shown> log;
};
State& state() {
  static State s;
  return s;
}

// The answers a box offers, in button order.
std::vector<int> answersOf(int style) {
  switch (style & 7) {
    case rt::vbOKCancel: return {rt::vbOK, rt::vbCancel};
    case rt::vbAbortRetryIgnore: return {rt::vbAbort, rt::vbRetry, rt::vbIgnore};
    case rt::vbYesNoCancel: return {rt::vbYes, rt::vbNo, rt::vbCancel};
    case rt::vbYesNo: return {rt::vbYes, rt::vbNo};
    case rt::vbRetryCancel: return {rt::vbRetry, rt::vbCancel};
    default: return {rt::vbOK};
  }
}

int defaultAnswer(int style) {
  const std::vector<int> a = answersOf(style);
  size_t i = (style & rt::vbDefaultButton3) ? 2 : (style & rt::vbDefaultButton2) ? 1 : 0;
  return a[i < a.size() ? i : 0];
}

int parseAnswer(const QString& text) {
  static const char* const names[] = {nullptr, "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  const QString t = text.trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  if (ok) return n >= 1 && n <= 7 ? n : 0;
  for (int i = 1; i <= 7; ++i)
    if (t.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return i;
  return 0;
}

QMessageBox::StandardButton buttonOf(int answer) {
  switch (answer) {
    case rt::vbOK: return QMessageBox::Ok;
    case rt::vbCancel: return QMessageBox::Cancel;
    case rt::vbAbort: return QMessageBox::Abort;
    case rt::vbRetry: return QMessageBox::Retry;
    case rt::vbIgnore: return QMessageBox::Ignore;
    case rt::vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
  }
}

// The windows of this process that were active, latest first: a box shown while none is active
// (the box before it has just closed) belongs above the last of them still shown.
std::deque<QPointer<QWidget>>& activeHistory() {
  static std::deque<QPointer<QWidget>> windows;
  return windows;
}

void noteActive(QWidget* window) {
  if (!window) return;
  auto& h = activeHistory();
  h.erase(std::remove_if(h.begin(), h.end(), [window](const QPointer<QWidget>& w) { return !w || w == window; }),
          h.end());
  h.push_front(window);
  if (h.size() > 16) h.pop_back();
}

class ActivationWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
      QWidget* w = static_cast<QWidget*>(watched);
      if (w->isWindow()) noteActive(w);
    }
    return false;
  }
};

void watchActivation() {
  static QPointer<ActivationWatch> watch;
  if (watch || !qApp) return;
  watch = new ActivationWatch(qApp);
  qApp->installEventFilter(watch);
}

bool canOwn(const QWidget* w) {
  return w && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
         !qobject_cast<const QMessageBox*>(w);
}

// The window a box without a parent belongs to: the active one, else an open modal dialog, else
// the window of this process that was active last and is still shown, else the shown window
// embedded in another program's (which the desktop may never have activated), else the one
// shown window.
QWidget* ownerOfBox() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  if (QWidget* w = QApplication::activeModalWidget(); canOwn(w)) return w;
  for (const QPointer<QWidget>& w : activeHistory())
    if (canOwn(w)) return w;
  QWidget* shown = nullptr;
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!canOwn(w)) continue;
    if (Windows::IsEmbedded(w)) return w;
    shown = w;
    ++count;
  }
  return count == 1 ? shown : nullptr;
}

// The width the box's title needs in its title bar: the text in the title font, beside the bar's
// icon and its buttons.
int titleBarWidth(const QString& title, const QWidget& box) {
  QFont font = box.font();
  font.setBold(true);
  const int buttons = 4 * QFontMetrics(font).height() + 48;
  return QFontMetrics(font).horizontalAdvance(title) + buttons;
}

// At most this many characters and lines of a prompt are shown; the rest is summed up.
constexpr int kMaxPromptChars = 3000;
constexpr int kMaxPromptLines = 50;

QString withoutTail(const QString& prompt, int keep) {
  QString shown = prompt.left(keep);
  const int cut = std::max(shown.lastIndexOf(QLatin1Char('\n')), shown.lastIndexOf(QLatin1Char('\r')));
  if (cut > keep / 2) shown.truncate(cut);  // end at a line end where one is near
  return shown + QStringLiteral("\n... (%1 more characters not shown)").arg(prompt.size() - shown.size());
}

// A prompt of megabytes or of hundreds of lines is cut to what a box can show.
QString boundedPrompt(const QString& prompt) {
  int lines = 0, end = 0;
  for (; end < prompt.size() && end < kMaxPromptChars; ++end) {
    const QChar c = prompt[end];
    if ((c == QLatin1Char('\n') && (end == 0 || prompt[end - 1] != QLatin1Char('\r'))) || c == QLatin1Char('\r'))
      if (++lines == kMaxPromptLines) break;
  }
  return end < prompt.size() ? withoutTail(prompt, end) : prompt;
}

// The box, shown, is never taller than the screen it stands on: its prompt loses lines until it
// fits (a shown box sizes itself anew for each text).
void fitToScreen(QMessageBox& box, const QString& prompt) {
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const int room = screen->availableGeometry().height() - 64;  // the title bar and frame
  int keep = prompt.size();
  while (box.height() > room && keep > 80) {
    keep = keep * 2 / 3;
    box.setText(withoutTail(prompt, keep));
  }
}

int showReal(const QString& prompt, int style, const QString& title, QWidget* parent) {
  QWidget* owner = BoxOwner(parent);
  QMessageBox box(Windows::DialogParent(owner));
  Windows::KeepAboveOwner(box, owner);
  box.setWindowTitle(title);
  box.setText(prompt);
  switch (style & 0x70) {
    case rt::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case rt::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case rt::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case rt::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const std::vector<int> answers = answersOf(style);
  for (int a : answers) box.addButton(buttonOf(a));
  box.setDefaultButton(buttonOf(defaultAnswer(style)));
  for (int a : answers)
    if (a == rt::vbCancel) box.setEscapeButton(buttonOf(a));
  if (answers.size() == 1) box.setEscapeButton(buttonOf(answers[0]));
  // The box is at least as wide as its title needs, so the title bar never cuts it (the icon
  // lays the box out anew: the room is added last).
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleBarWidth(title, box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.setWindowModality(Qt::ApplicationModal);
  BringToFront(box);
  box.show();
  fitToScreen(box, prompt);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (int a : answers)
    if (clicked && clicked == box.button(buttonOf(a))) return a;
  for (int a : answers)
    if (a == rt::vbCancel) return a;
  return defaultAnswer(style);
}

// The next scripted answer, when the box is scripted.
std::optional<int> scriptedAnswer(int style) {
  State& s = state();
  std::optional<QString> line;
  int answer = 0;
  if (!s.answers.empty()) {
    answer = s.answers.front();
    s.answers.pop_front();
  } else if (detail::HasScript(kScriptVar)) {
    line = detail::TakeScriptLine(kScriptVar);
    if (line) {
      answer = parseAnswer(*line);
      if (!answer) std::fprintf(stderr, "%s: \"%s\" is no answer (OK, Cancel, Abort, Retry, Ignore, Yes, No or 1-7)\n",
                                kScriptVar, qPrintable(*line));
    }
  } else if (!s.scripted) {
    return std::nullopt;
  }
  const std::vector<int> offered = answersOf(style);
  if (answer && std::find(offered.begin(), offered.end(), answer) == offered.end()) {
    std::fprintf(stderr, "MsgBox: the answer %d is not offered by a box of style %d; taking its default\n",
                 answer, style);
    answer = 0;
  }
  return answer ? answer : defaultAnswer(style);
}

}  // namespace

QWidget* BoxOwner(QWidget* parent) {
  watchActivation();
  QWidget* owner = parent ? parent : ownerOfBox();
  if (owner) owner = owner->window();
  noteActive(owner);
  return owner;
}

void BringToFront(QWidget& box) {
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
}

int MsgBox(const QString& fullPrompt, int style, const QString& title, QWidget* parent) {
  const QString t = title.isEmpty() ? ToQString(rt::AppTitle()) : title;
  const QString prompt = boundedPrompt(fullPrompt);
  const std::optional<int> scripted = scriptedAnswer(style);
  const int answer = scripted ? *scripted : showReal(prompt, style, t, parent);
  state().log.push_back({prompt, style, t, answer});
  detail::AppendLog(kLogVar, QJsonObject{{"title", t}, {"prompt", prompt}, {"style", style}, {"answer", answer}});
  return answer;
}

void InstallMsgBox() {
  watchActivation();
  rt::SetMsgBoxHook([](const std::string& prompt, int style, const std::string& title) {
    // A message or title may name a file: its name shows as written.
    return MsgBox(NamesToQString(prompt), style, NamesToQString(title));
  });
}

namespace MsgBoxScript {
void Answer(int answer) {
  state().scripted = true;
  state().answers.push_back(answer);
}
void SetScripted(bool on) { state().scripted = on; }
const std::vector<Shown>& Log() { return state().log; }
void Reset() { state() = State{}; }
}  // namespace MsgBoxScript

}  // namespace platform
