#pragma once
// Scripted answers and a log for the boxes and dialogs that tests drive across processes: an
// environment variable names a script file (one answer a line, taken in order by whichever
// process asks next) and another a log file (one JSON object a line for each box shown).
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform::detail {

// True when the environment variable names a script file.
bool HasScript(const char* scriptVar);
// Takes the first non-empty line of the script and removes it from the file, under a lock so
// that several processes share one script. Empty when there is no script or it is used up. With
// accept, the line is taken only when accept says so; otherwise it stays and the answer is empty.
std::optional<QString> TakeScriptLine(const char* scriptVar,
                                      const std::function<bool(const QString&)>& accept = {});
// Appends one JSON line to the log the environment variable names (nothing when unset).
void AppendLog(const char* logVar, const QJsonObject& entry);

}  // namespace platform::detail
