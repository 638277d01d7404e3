#include "tools/library/InstallRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "runtime/FileDescriptor.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace fs = std::filesystem;

namespace CatalyxInstall {
namespace {

const char kFirstLine[] = "catalyx-install 1";
constexpr off_t kMaxRecordBytes = off_t{16} << 20;

// A path on one line: "%", CR and LF as %25, %0D and %0A.
std::string Escaped(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '%') out += "%25";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

bool Unescaped(const std::string& text, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    const std::string code = text.substr(i + 1, 2);
    if (code == "25") path += '%';
    else if (code == "0D") path += '\r';
    else if (code == "0A") path += '\n';
    else return false;
    i += 2;
  }
  return !path.empty();
}

bool ReadAll(int fd, std::string& out, off_t cap) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, std::size_t(n));
    if (off_t(out.size()) > cap) return false;
  }
}

}  // namespace

std::optional<std::uint64_t> ContentHash(const std::string& path) {
  const rt::Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::uint64_t hash = 14695981039346656037ull;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return hash;
    for (ssize_t i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
  }
}

std::optional<InstallRecord> ReadRecord(const std::string& folder) {
  const rt::Fd fd(::open((folder + "/" + kRecordName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxRecordBytes)
    return std::nullopt;
  std::string text;
  if (!ReadAll(fd.get(), text, kMaxRecordBytes)) return std::nullopt;
  InstallRecord record;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // a record ends with its last line's end
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const std::string word = line.substr(0, blank);
    std::string rest = line.substr(blank + 1), path;
    if (word == "file") {
      // "<size> <hash> <path>": the path is the rest of the line, blanks at its start included.
      InstallRecord::File f;
      const std::size_t first = rest.find(' '), second = first == std::string::npos ? first : rest.find(' ', first + 1);
      char* end = nullptr;
      if (second == std::string::npos) return std::nullopt;
      f.size = std::strtoull(rest.c_str(), &end, 10);
      if (end != rest.c_str() + first) return std::nullopt;
      f.hash = std::strtoull(rest.c_str() + first + 1, &end, 16);
      if (end != rest.c_str() + second || !Unescaped(rest.substr(second + 1), f.path)) return std::nullopt;
      record.files.push_back(std::move(f));
      continue;
    }
    if (!Unescaped(rest, path)) return std::nullopt;
    if (word == "folder") record.folders.push_back(path);
    else if (word == "copy") record.copy = path;
    else if (word == "staging") record.staging = path;
    else if (word == "target") record.target = path;
    else if (word == "aside") record.aside = path;
    else return std::nullopt;
  }
  if (first) return std::nullopt;
  return record;
}

bool WriteRecord(const std::string& folder, const InstallRecord& record) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const auto& [word, value] : {std::pair<const char*, const std::string&>{"staging", record.staging},
                                    {"target", record.target}, {"aside", record.aside}, {"copy", record.copy}})
    if (!value.empty()) text += std::string(word) + " " + Escaped(value) + "\n";
  for (const std::string& f : record.folders) text += "folder " + Escaped(f) + "\n";
  for (const InstallRecord::File& f : record.files) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%llu %016llx ", static_cast<unsigned long long>(f.size),
                  static_cast<unsigned long long>(f.hash));
    text += "file " + std::string(numbers) + Escaped(f.path) + "\n";
  }
  rt::WriteWhole how;
  how.over = rt::WriteOver::Name;
  how.mode = 0644;
  try {
    return rt::WriteFileAtomic(folder + "/" + kRecordName, text, how);
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

std::vector<Held> Holdings(const std::string& folder, const std::optional<InstallRecord>& record, bool* whole) {
  std::vector<Held> held;
  if (whole != nullptr) *whole = true;
  // A package may hold thousands of files: they are looked up by path, not one after another.
  std::unordered_map<std::string, const InstallRecord::File*> files;
  std::unordered_set<std::string> folders;
  if (record) {
    for (const InstallRecord::File& f : record->files) files.emplace(f.path, &f);
    folders.insert(record->folders.begin(), record->folders.end());
  }
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    Held h;
    h.path = it->path().lexically_relative(folder).generic_string();
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) {
      if (whole != nullptr) *whole = false;
      continue;
    }
    h.folder = S_ISDIR(st.st_mode);
    h.regular = S_ISREG(st.st_mode);
    h.mode = st.st_mode;
    h.size = static_cast<std::uint64_t>(st.st_size);
    h.device = st.st_dev;
    h.inode = st.st_ino;
    if (record) {
      if (h.folder) {
        h.own = folders.count(h.path) != 0;
      } else if (h.regular) {
        const auto f = files.find(h.path);
        if (h.path == kRecordName || h.path == std::string(kRecordName) + ".part" ||
            rt::IsWriteTemporaryOf(h.path, kRecordName) || h.path == record->copy) {
          h.own = true;
        } else if (f != files.end() && f->second->size == h.size) {
          const std::optional<std::uint64_t> hash = ContentHash(it->path().string());
          h.own = hash && *hash == f->second->hash;
        }
      }
    }
    held.push_back(std::move(h));
  }
  if (ec && whole != nullptr) *whole = false;
  return held;
}

}  // namespace CatalyxInstall
