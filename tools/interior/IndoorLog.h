#pragma once
// The interior tool's log, IndoorReport.Log: emptied at every start, one line per start-up step,
// command and calculation step, each the entry text followed by the seconds since midnight as a
// plain number text (" 5.25"). It lives in the per-user data folder, is created afresh (an old file
// or a link in its place is removed first, and no link is ever followed) and is opened and closed
// for every line; a log that cannot be written is skipped, and the tool runs on.
#include <string>

namespace ToolFrame {

inline constexpr const char* LogFileName = "IndoorReport.Log";
// The log's path in the per-user data folder.
std::string gfnLogPath();
// Empties the log and writes its first line, the current date and time.
void gsbStartLog();
void gsbLogLine(const std::string& text);

}  // namespace ToolFrame
