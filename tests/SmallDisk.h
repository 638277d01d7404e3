#pragma once
// A small file system of a test's own (a tmpfs of 256 KiB, which needs the right to mount: the
// tests run as root), to fill up to its last byte or to mount read-only; mounted() is false where
// the right is missing, and the test then skips.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform_core/TempFolder.h"

class SmallDisk {
 public:
  explicit SmallDisk(bool readOnly = false) {
    std::filesystem::create_directory(tmp_ / "disk");
    mounted_ = ::mount("tmpfs", (tmp_ / "disk").c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  std::string path() const { return tmp_ / "disk"; }
  // Mounts it again read-only, what it holds kept.
  bool MakeReadOnly() const { return ::mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  // Fills the disk with the file "filler" up to its last byte.
  void Fill() const {
    const int fd = ::open((path() + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

 private:
  TempFolder tmp_;
  bool mounted_ = false;
};
