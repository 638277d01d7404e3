#pragma once
// The floor of a reader's time: the file read the plain way (one open, one read of a size known
// beforehand, the close) into a buffer, and every blank-, comma- or line-separated token that
// starts like a number parsed as a decimal; the sum of the values, or -1 when the read fails.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>

[[gnu::noinline]] inline double plainDecimalFloor(const std::string& path, std::string& buffer, std::size_t size) {
  buffer.resize(size);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t got = fd < 0 ? -1 : ::read(fd, buffer.data(), size);
  if (fd >= 0) ::close(fd);
  if (got != static_cast<ssize_t>(size)) return -1;
  double sum = 0;
  const char* p = buffer.data();
  const char* const end = p + buffer.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',' || *p == '\r' || *p == '\n')) ++p;
    const char* q = p;
    while (q < end && *q != ' ' && *q != ',' && *q != '\r' && *q != '\n') ++q;
    double x;
    if (q > p && ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') && std::from_chars(p, q, x).ec == std::errc())
      sum += x;
    p = q;
  }
  return sum;
}

