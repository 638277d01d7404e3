#pragma once
// Files as the old program read them: bytes, with a line ending at CR (a LF right after it is
// skipped), a lone LF staying inside its line, and a last line that needs no end.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// The whole file as bytes; errors raise with the file error numbers (53 "File not found",
// 70 "Permission denied", 75 "Path/File access error" for a folder ...).
std::string ReadAllBytes(const std::string& path);
// Optional size cap: a larger file raises 7 "Out of memory" before anything is read.
std::string ReadAllBytes(const std::string& path, std::size_t maxBytes);

// Line-by-line reading ("Line Input") over bytes held in memory.
class LineReader {
 public:
  explicit LineReader(std::string text);
  static LineReader FromFile(const std::string& path);  // raises like ReadAllBytes

  // Reads the next line into line (without its end); false at end of data (EOF).
  bool ReadLine(std::string& line);
  bool Eof() const { return pos_ >= text_.size(); }
  // Number of lines read so far.
  int LineNumber() const { return lineNo_; }
  const std::string& Text() const { return text_; }
  std::size_t Position() const { return pos_; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
  int lineNo_ = 0;
};

// What a whole-file write may do with what stands at its name.
enum class WriteOver {
  // Replaces the file there: a link is followed to the file it names only while every link of the
  // chain belongs to this user and the file exists and is a regular file; any other link raises 75
  // "Path/File access error" and nothing is written. A file that may not be written raises 75.
  File,
  // Replaces whatever stands at the name itself (a link is replaced, never written through).
  Name,
  // Writes only to a free name, in one step: the write returns false, and leaves what stands there,
  // when the name is taken.
  FreeName,
};

struct WriteWhole {
  WriteOver over = WriteOver::File;
  // The new file's permission bits; -1: those of the regular file it replaces, or 0666 less the
  // umask.
  int mode = -1;
  // With File or Name: replaces only while the name still holds this file (the device and inode
  // the caller found there before); false, with nothing changed, when another stands there.
  bool onlyOverFound = false;
  unsigned long long foundDevice = 0, foundInode = 0;
};

// Fills the new file: writes into fd, or opens path (an empty regular file of this user) itself;
// raises to give up, which leaves the target as it was.
using FileFiller = std::function<void(int fd, const std::string& path)>;

// Writes a file whole at path so that no half-written file is ever left there: the bytes go to a
// new temporary file in the same folder (".<name>.veldra~XXXXXX"), which is flushed to disk and
// then renamed onto the target. On a file system that has neither a no-replace rename nor hard
// links (a network share, some FUSE file systems), a write to a free name creates the final name
// exclusively and copies the bytes into it (a writer killed in that copy leaves part of a file at
// a name where nothing stood). A missing folder raises 76 "Path not found"; other
// failures raise their file error numbers (70 "Permission denied", 61 "Disk full" ...; a write past
// the file-size limit fails, SIGXFSZ being ignored). On any failure the temporary file is removed
// and the target is untouched (a copy into the final name that fails is removed). A successful
// write removes this function's temporary files older than a day from the folder (left by a writer
// that was killed mid-write). True when written; false only where how says so.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, const WriteWhole& how);
bool WriteFileAtomic(const std::string& path, const FileFiller& fill, const WriteWhole& how);
// The plain replace (WriteOver::File).
void WriteFileAtomic(const std::string& path, std::string_view bytes);
// True when entry (a name in a folder) is one of the temporary files of a write of name there.
bool IsWriteTemporaryOf(const std::string& entry, const std::string& name);

}  // namespace rt
