#pragma once
// The opening tool's own choice dialogs answered by the message-box script of another process
// (VELDRA_MSGBOX_SCRIPT / VELDRA_MSGBOX_LOG), as the platform's message boxes are: a script line
// names the button to press, optionally followed by "=" and the text to type into the form's
// edit box first ("Change=4"). No dialog is shown while a script is in use.
#include <QJsonObject>
#include <QString>

#include <optional>

namespace OpenForms {

struct ScriptedPress {
  QString button;           // as the line names it, trimmed
  std::optional<QString> text;  // the text after "=", when there is one
};

// The next script line for a form when a message-box script is in use; logs the form's state
// (entry "form" plus the fields given) with the answer. nullopt when no script is in use.
std::optional<ScriptedPress> TakeScriptedPress(const QString& form, QJsonObject shown);

}  // namespace OpenForms
