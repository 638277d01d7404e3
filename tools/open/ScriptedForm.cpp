#include "tools/open/ScriptedForm.h"

#include "platform/ScriptFiles.h"

namespace OpenForms {

std::optional<ScriptedPress> TakeScriptedPress(const QString& form, QJsonObject shown) {
  const char* const scriptVar = "VELDRA_MSGBOX_SCRIPT";
  if (!platform::detail::HasScript(scriptVar)) return std::nullopt;
  ScriptedPress press;
  if (const std::optional<QString> line = platform::detail::TakeScriptLine(scriptVar)) {
    const qsizetype eq = line->indexOf(QLatin1Char('='));
    press.button = (eq < 0 ? *line : line->left(eq)).trimmed();
    if (eq >= 0) press.text = line->mid(eq + 1);
  }
  shown.insert(QStringLiteral("form"), form);
  shown.insert(QStringLiteral("answer"), press.button);
  platform::detail::AppendLog("VELDRA_MSGBOX_LOG", shown);
  return press;
}

}  // namespace OpenForms
