#include "platform/ScriptedActions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/ScriptFiles.h"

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
  } else {
    return false;
  }
  return true;
}

}  // namespace

ScriptedActions ParseScriptedActions(const QString& line) {
  ScriptedActions a;
  a.line = line;
  const QStringList fields = line.split(QLatin1Char('|'));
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
  return false;
}

int RunScriptedActions(QWidget* form, const QString& formName) {
  int taken = 0;
  while (detail::HasScript(ActionScriptVar)) {
    const std::optional<QString> line = detail::TakeScriptLine(ActionScriptVar);
    if (!line) break;
    ++taken;
    const ScriptedActions a = ParseScriptedActions(*line);
    detail::AppendLog(ActionLogVar, QJsonObject{{"form", formName}, {"answer", a.line},
                                                {"done", ApplyScriptedActions(form, a)}});
  }
  return taken;
}

}  // namespace platform
