#include "platform/ScriptedActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "platform/ScriptFiles.h"

#include <functional>
#include <memory>

namespace platform {
namespace {

QWidget* childNamed(QWidget* form, const QString& name) {
  for (QWidget* w : form->findChildren<QWidget*>())
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

bool setControl(QWidget* form, const QString& name, const QString& text) {
  QWidget* w = childNamed(form, name);
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    const QString t = text.trimmed();
    box->setChecked(t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->setCurrentIndex(text.trimmed().toInt() - 1);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    tabs->setCurrentIndex(text.trimmed().toInt() - 1);
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    // The item whose captions from the top down, joined by "\", are the text, ticked.
    const QStringList path = text.split(QLatin1Char('\\'));
    QTreeWidgetItem* item = nullptr;
    for (const QString& caption : path) {
      QTreeWidgetItem* found = nullptr;
      const int n = item ? item->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < n && !found; ++i) {
        QTreeWidgetItem* c = item ? item->child(i) : tree->topLevelItem(i);
        if (c->text(0) == caption) found = c;
      }
      if (!found) return false;
      item = found;
    }
    if (!item) return false;
    tree->setCurrentItem(item);
    item->setCheckState(0, Qt::Checked);
  } else {
    return false;
  }
  return true;
}

// The form a line is meant for: the name in the brackets it begins with; empty for any form.
QString formOf(const QString& line) {
  const QString t = line.trimmed();
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  return t.startsWith(QLatin1Char('[')) && close > 1 ? t.mid(1, close - 1).trimmed() : QString();
}

// Takes the script's lines while accept lets the next one through, logs and applies each; the
// number taken.
int runLines(QWidget* form, const QString& formName, const std::function<bool(const QString&)>& accept) {
  int taken = 0;
  while (detail::HasScript(ActionScriptVar)) {
    const std::optional<QString> line = detail::TakeScriptLine(ActionScriptVar, accept);
    if (!line) break;
    ++taken;
    const ScriptedActions a = ParseScriptedActions(*line);
    detail::AppendLog(ActionLogVar, QJsonObject{{"form", formName}, {"answer", a.line},
                                                {"done", ApplyScriptedActions(form, a)}});
  }
  return taken;
}

}  // namespace

ScriptedActions ParseScriptedActions(const QString& line) {
  ScriptedActions a;
  a.line = line;
  a.form = formOf(line);
  const QString body = a.form.isEmpty() ? line : line.mid(line.indexOf(QLatin1Char(']')) + 1);
  const QStringList fields = body.split(QLatin1Char('|'));
  const QString& first = fields.first();
  const qsizetype eq = first.indexOf(QLatin1Char('='));
  a.press = (eq < 0 ? first : first.left(eq)).trimmed();
  if (eq >= 0) a.text = first.mid(eq + 1);
  for (qsizetype i = 1; i < fields.size(); ++i) {
    const qsizetype e = fields[i].indexOf(QLatin1Char('='));
    if (e > 0) a.sets.emplace_back(fields[i].left(e).trimmed(), fields[i].mid(e + 1));
  }
  return a;
}

bool HasScriptedActions(const char* scriptVar) { return detail::HasScript(scriptVar); }

std::optional<ScriptedActions> TakeScriptedActions(const char* scriptVar, const char* logVar, QJsonObject shown,
                                                   bool wholeLine) {
  if (!detail::HasScript(scriptVar)) return std::nullopt;
  const ScriptedActions a = ParseScriptedActions(detail::TakeScriptLine(scriptVar).value_or(QString()));
  shown.insert(QStringLiteral("answer"), wholeLine ? a.line : a.press);
  detail::AppendLog(logVar, shown);
  return a;
}

bool ApplyScriptedActions(QWidget* form, const ScriptedActions& actions) {
  bool all = true;
  for (const auto& [name, text] : actions.sets) all = setControl(form, name, text) && all;
  if (actions.press.isEmpty()) return false;
  for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
    if (!b->isEnabled()) continue;
    if (b->objectName().compare(actions.press, Qt::CaseInsensitive) == 0 ||
        b->text().remove(QLatin1Char('&')).compare(actions.press, Qt::CaseInsensitive) == 0) {
      b->click();
      return all;
    }
  }
  // A tool-bar entry or menu command of the window, by its object name.
  for (QAction* action : form->findChildren<QAction*>()) {
    if (action->isEnabled() && action->objectName().compare(actions.press, Qt::CaseInsensitive) == 0) {
      action->trigger();
      return all;
    }
  }
  return false;
}

void ExecOrScripted(QDialog& dialog, const QString& formName, const std::function<void()>& cancel) {
  if (const auto answer = TakeScriptedActions(ActionScriptVar, ActionLogVar, QJsonObject{{"form", formName}}, true)) {
    if (!ApplyScriptedActions(&dialog, *answer)) cancel();
    return;
  }
  dialog.exec();
}

int RunScriptedActions(QWidget* form, const QString& formName) {
  return runLines(form, formName, [formName](const QString& line) {
    const QString meant = formOf(line);
    return meant.isEmpty() || meant.compare(formName, Qt::CaseInsensitive) == 0;
  });
}

void WatchScriptedActions(QWidget* form, const QString& formName) {
  if (!detail::HasScript(ActionScriptVar)) return;
  auto* timer = new QTimer(form);
  auto running = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, form, [form, formName, running] {
    if (*running) return;  // a line's action that waits with events flowing is not entered again
    *running = true;
    runLines(form, formName, [formName](const QString& line) {
      return formOf(line).compare(formName, Qt::CaseInsensitive) == 0;
    });
    *running = false;
  });
  timer->start(100);
}

}  // namespace platform
