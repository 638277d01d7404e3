#pragma once
// What every fuzz target shares: one scratch folder per process (the readers take a path), emptied
// before each input and removed at exit, and message boxes that are answered without showing.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "readers/PhotometricRecord.h"
#include "runtime/MessageHook.h"

namespace fuzz {

class Scratch {
 public:
  static Scratch& Get() {
    static Scratch* s = new Scratch;  // left to the exit handler, never destroyed twice
    return *s;
  }

  const std::string& Path() const { return path_; }

  // Removes everything inside the folder; the folder itself stays.
  void Clean() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(e.path(), ec);
  }

  // Writes the input as <folder>/<name> (name may hold one subfolder level) and returns its path.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::string p = path_ + "/" + name;
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) ::mkdir((path_ + "/" + name.substr(0, slash)).c_str(), 0700);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("cannot write the scratch file " + p);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd, data + done, size - done);
      if (n <= 0) Fail("cannot write the scratch file " + p);
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return p;
  }

  // A path the code under test handed back (a repaired copy) must name a file in the same folder
  // as the file it was given.
  void ExpectBeside(const std::string& given, const std::string& returned) const {
    if (returned == given) return;
    namespace fs = std::filesystem;
    const fs::path g = fs::path(given).lexically_normal();
    const fs::path r = fs::path(returned).lexically_normal();
    const std::string root = fs::path(path_).lexically_normal().string() + "/";
    if (r.string().compare(0, root.size(), root) != 0)
      Fail("path escapes the scratch folder: " + returned);
    if (r.parent_path() != g.parent_path())
      Fail("repaired copy " + returned + " is not beside " + given);
    std::error_code ec;
    if ((fs::is_symlink(r, ec) || !fs::is_regular_file(r, ec)))
      Fail("repaired copy " + returned + " is not a plain file");
  }

  // Ends the run as a fault libFuzzer reports (with the input that caused it).
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", why.c_str());
    std::fflush(stderr);
    abort();
  }

 private:
  Scratch() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/veldra-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail("mkdtemp failed");
    path_ = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Get().path_, ec);
    });
  }
  std::string path_;
};

// A record that a reader read without a message must hold what its counts say: the preview and
// every tool draw from the angle arrays and the candela grid by those counts.
inline void ExpectConsistentGrid(const PhotometricRecord& r) {
  if (r.VertAngles.Count() != r.NumVertAngles || r.HorAngles.Count() != r.NumHorAngles ||
      !r.Candela.IsAllocated() || r.Candela.UBound(1) != r.NumHorAngles ||
      r.Candela.UBound(2) != r.NumVertAngles)
    Scratch::Fail("counts, angles and candela grid disagree");
}

// Installs the quiet message-box hook and creates the scratch folder; call from
// LLVMFuzzerInitialize.
inline void Initialize() {
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  (void)Scratch::Get();
}

// Feeds one input to a host reader as the file `name` in the scratch folder. With repair on, a file
// with lone line ends is repaired into a copy beside it and that copy is read.
inline void ReadAsFile(const std::uint8_t* data, std::size_t size, const char* name,
                       void (*reader)(std::string&, std::string&, int)) {
  const Scratch& scratch = Scratch::Get();
  scratch.Clean();
  const std::string given = scratch.Write(name, data, size);
  std::string path = given;
  std::string message;
  reader(path, message, 0);
  scratch.ExpectBeside(given, path);
}

}  // namespace fuzz
