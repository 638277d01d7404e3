#include "tools/interior/IndoorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "platform/KnownFolders.h"
#include "runtime/Clock.h"
#include "runtime/Convert.h"

namespace ToolFrame {
namespace {

void appendLine(const std::string& line, int extraFlags) {
  // O_NOFOLLOW: a link put in the log's place is never written through.
  const int fd = ::open(gfnLogPath().c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
  if (fd < 0) return;
  const std::string text = line + "\r\n";
  const ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;
  ::close(fd);
}

// The general date and time text: "12/15/2026 3:05:09 PM".
std::string nowText() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%m/%d/%Y %I:%M:%S %p", &t);
  std::string s = buffer;
  auto dropZero = [&](std::size_t at) {
    if (at < s.size() && s[at] == '0') s.erase(at, 1);
  };
  dropZero(s.find(' ') + 1);  // the hour
  dropZero(3);                // the day
  dropZero(0);                // the month
  return s;
}

}  // namespace

std::string gfnLogPath() { return platform::KnownFolders::UserDataFolder(true) + "/" + LogFileName; }

void gsbStartLog() {
  ::unlink(gfnLogPath().c_str());
  // Created exclusively: a file that another process put in its place meanwhile is not taken.
  appendLine(nowText(), O_CREAT | O_EXCL);
}

void gsbLogLine(const std::string& text) { appendLine(text + rt::Str(float(rt::SecondsSinceMidnight())), 0); }

}  // namespace ToolFrame
