#include "platform/ScriptFiles.h"

#include <QJsonDocument>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "platform/QtText.h"

namespace platform::detail {
namespace {

const char* pathOf(const char* var) {
  const char* p = std::getenv(var);
  return p && *p ? p : nullptr;
}

struct LockedFile {
  int fd = -1;
  LockedFile(const char* path, int flags) {
    fd = open(path, flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~LockedFile() {
    if (fd >= 0) close(fd);  // also releases the lock
  }
};

}  // namespace

bool HasScript(const char* scriptVar) { return pathOf(scriptVar) != nullptr; }

std::optional<QString> TakeScriptLine(const char* scriptVar, const std::function<bool(const QString&)>& accept) {
  const char* path = pathOf(scriptVar);
  if (!path) return std::nullopt;
  LockedFile f(path, O_RDWR);
  if (f.fd < 0) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", scriptVar, path, std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(f.fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  size_t pos = 0;
  std::optional<QString> line;
  while (pos < text.size() && !line) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    pos = end + 1;
    // Losslessly: an answer may name a file whose name is no UTF-8.
    if (!l.empty()) line = PathToQString(l);
  }
  if (line && accept && !accept(*line)) return std::nullopt;  // it stays for the form it is meant for
  const std::string rest = pos < text.size() ? text.substr(pos) : std::string();
  if (ftruncate(f.fd, 0) == 0 && !rest.empty()) {
    if (pwrite(f.fd, rest.data(), rest.size(), 0) != ssize_t(rest.size()))
      std::fprintf(stderr, "%s: cannot rewrite %s\n", scriptVar, path);
  }
  return line;
}

void AppendLog(const char* logVar, const QJsonObject& entry) {
  const char* path = pathOf(logVar);
  if (!path) return;
  LockedFile f(path, O_WRONLY | O_APPEND | O_CREAT);
  if (f.fd < 0) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", logVar, path, std::strerror(errno));
    return;
  }
  const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
  if (write(f.fd, line.constData(), size_t(line.size())) != line.size())
    std::fprintf(stderr, "%s: cannot write %s\n", logVar, path);
}

}  // namespace platform::detail
