#pragma once
// Scripted actions on a program's own forms, for tests that drive a program from outside: while a
// script file is named by an environment variable (the message-box script VELDRA_MSGBOX_SCRIPT, the
// dialog script VELDRA_DIALOG_SCRIPT, or the action script VELDRA_ACTION_SCRIPT for a shown main
// window), a form takes the next line of that script in place of waiting for the user, logs what it
// shows as one JSON line (with the answer) and carries the line out.
//
// A line is fields separated by "|". The first names the control to press (its object name or its
// caption, letter case ignored; a window's tool-bar entry or menu command by its object name),
// optionally followed by "=" and a text for the form's one edit box ("Change=4"). Every further
// field is "<control>=<text>": typed into a text box, a tick for a check box (1/True ticks, 0/False
// clears), the entry number from 1 of a combo box or a tab control, or for a tree the captions of
// an item from the top down joined by "\" (that item becomes current and ticked).
//
// A line that begins with a form's name in brackets ("[frmEdit] cmdOk") is meant for that form
// alone: another form leaves it in the script, and the forms of several programs that share one
// script take their lines in the script's order.
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace platform {

inline constexpr const char* MsgBoxScriptVar = "VELDRA_MSGBOX_SCRIPT";
inline constexpr const char* MsgBoxLogVar = "VELDRA_MSGBOX_LOG";
inline constexpr const char* DialogScriptVar = "VELDRA_DIALOG_SCRIPT";
inline constexpr const char* DialogLogVar = "VELDRA_DIALOG_LOG";
inline constexpr const char* ActionScriptVar = "VELDRA_ACTION_SCRIPT";
inline constexpr const char* ActionLogVar = "VELDRA_ACTION_LOG";

struct ScriptedActions {
  QString line;                 // the line as taken; empty when the script is used up
  QString form;                 // the form it is meant for ("[frmEdit] ..."); empty: any form
  QString press;                // the control to press, trimmed; empty when none
  std::optional<QString> text;  // the text after "=" of the first field, when there is one
  std::vector<std::pair<QString, QString>> sets;  // the further "<control>=<text>" fields, in order
};

// Cuts a script line into its fields.
ScriptedActions ParseScriptedActions(const QString& line);

// True when the script variable names a script file.
bool HasScriptedActions(const char* scriptVar);

// The next line of the script for a form when that script is in use (a used-up script gives an
// empty answer); logs the shown fields with "answer": the pressed control, or the whole line when
// wholeLine is set. nullopt when no script is in use, so that the form is shown as usual.
std::optional<ScriptedActions> TakeScriptedActions(const char* scriptVar, const char* logVar, QJsonObject shown,
                                                   bool wholeLine = false);

// Carries the actions out on the form's child controls by object name: each set in order, then a
// click of the pressed control when it is an enabled button of the form. False when a named control
// is missing or the press found no enabled button (nothing is pressed then).
bool ApplyScriptedActions(QWidget* form, const ScriptedActions& actions);

// Shows a modal dialog (exec); while the action script is in use, its next line answers the
// dialog instead (logged as {"form": formName, "answer": line}), and a line that presses no button
// of it runs cancel.
void ExecOrScripted(QDialog& dialog, const QString& formName, const std::function<void()>& cancel);

// For a shown main window: while the action script's next line is for this form (meant for it or
// for any form), takes it, logs {"form": formName, "answer": line, "done": applied} and applies it
// to the form. A line meant for another form ends the run and stays. Returns the lines taken.
int RunScriptedActions(QWidget* form, const QString& formName);

// For a main window that lives on while others come and go (the host's, a viewer's): while the
// action script is in use, looks every 100 ms for lines meant for formName by name and runs them
// as RunScriptedActions does, so that a test can add a line once what it waits for has happened.
// Lines meant for any form are left to the forms that run the script once. A line's action runs
// to its end (it may wait with events flowing) before the next line is looked at.
void WatchScriptedActions(QWidget* form, const QString& formName);

}  // namespace platform
