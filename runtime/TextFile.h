#pragma once
// Files as the old program read them: bytes, with a line ending at CR (a LF right after it is
// skipped), a lone LF staying inside its line, and a last line that needs no end.
#include <cstddef>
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

// Replaces the file at path with bytes so that no half-written file is ever left there: the bytes
// go to a new temporary file in the same folder, which is flushed to disk and then renamed over
// the target. A link is followed to the file it names only while every link of the chain belongs
// to this user and the file exists and is a regular file; any other link raises 75 "Path/File
// access error" and nothing is written. An existing target keeps its permission
// bits; a target that may not be written raises 75 "Path/File access error" and stays as it was;
// a missing folder raises 76 "Path not found"; other failures raise their file error numbers
// (61 "Disk full" ...; a write past the file-size limit fails, SIGXFSZ being ignored). On any
// failure the temporary file is removed and the target is untouched. A successful write removes
// this function's temporary files older than a day from the folder (left by a writer that was
// killed mid-write).
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Renames from to to only while nothing stands at to, in one step: true when renamed, false when
// to exists (from is then left as it was); other failures raise their file error numbers. On a
// file system without the exclusive rename (a network share) a hard link and the removal of from
// take its place.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace rt
