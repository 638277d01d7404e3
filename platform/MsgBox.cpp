#include "platform/MsgBox.h"

#include "platform/QtText.h"
#include "platform/ScriptFiles.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

int showReal(const QString& prompt, int style, const QString& title, QWidget* parent) {
  QWidget* owner = parent ? parent : QApplication::activeWindow();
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
  box.setWindowModality(Qt::ApplicationModal);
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

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
  const QString t = title.isEmpty() ? ToQString(rt::AppTitle()) : title;
  const std::optional<int> scripted = scriptedAnswer(style);
  const int answer = scripted ? *scripted : showReal(prompt, style, t, parent);
  state().log.push_back({prompt, style, t, answer});
  detail::AppendLog(kLogVar, QJsonObject{{"title", t}, {"prompt", prompt}, {"style", style}, {"answer", answer}});
  return answer;
}

void InstallMsgBox() {
  rt::SetMsgBoxHook([](const std::string& prompt, int style, const std::string& title) {
    return MsgBox(ToQString(prompt), style, ToQString(title));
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
