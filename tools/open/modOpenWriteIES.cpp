// The repaired-file writer: a record as an IES LM-63 file, with the suite's wrap rule.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "readers/IesLineWrap.h"
#include "readers/SaveIES.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/open/modOpen.h"

namespace modOpen {

namespace {

// The general single-precision form with a 0 before the point ("0.5", "-0.5") and never an
// exponent, which the host's IES reader refuses: very large and very small values are written
// out in full.
std::string single(float v) { return rt::CStrLeadingZero(v); }

void appendList(IesLineWrap::Buffer& b, const std::string* items, int count) {
  for (int i = 0; i < count; ++i) {
    b.Append(items[i]);
    b.Append(i + 1 < count ? " " : "\r\n");
  }
}

// The error table's message for a failed write (its spelling of the writers that say "funny").
std::string describe(int err) {
  try {
    rt::raiseFromErrno(err);
  } catch (const rt::RuntimeError& e) {
    return SaveIES::gfnWriteErrorMessage(e.number(), e.description(), "Unfurlor",
                                         SaveIES::MessageTable::TM14AndEULUMDAT);
  }
  return {};
}

// Creates or replaces the file with the text and one final CR LF; errno on failure.
int writeText(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const std::string all = text + "\r\n";
  std::size_t done = 0;
  while (done < all.size()) {
    const ssize_t n = ::write(fd, all.data() + done, all.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return err;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace

std::string gfnComposeIESText(PhotometricRecord& r) {
  const int limit = IesLineWrap::ApplyFormatLine(r.Keywords);
  IesLineWrap::Buffer b(limit);
  for (int i = 1; i <= r.Keywords.Count(); ++i) b.Append(r.Keywords(i) + "\r\n");
  if (r.TiltInclude == 0) {
    b.Append("TILT=NONE\r\n");
  } else {
    b.Append("TILT=INCLUDE\r\n");
    b.Append(std::to_string(r.LampGeometry) + "\r\n");
    b.Append(std::to_string(r.TiltCount) + "\r\n");
    if (r.TiltCount > 0) {
      std::vector<std::string> a, f;
      for (int i = 1; i <= r.TiltCount; ++i) a.push_back(single(r.TiltAngles(i)));
      for (int i = 1; i <= r.TiltCount; ++i) f.push_back(single(r.TiltFactors(i)));
      appendList(b, a.data(), r.TiltCount);
      appendList(b, f.data(), r.TiltCount);
    }
  }
  b.Append(std::to_string(r.NumLamps) + " " + single(r.LumensPerLamp) + " " + single(r.Multiplier) +
           " " + std::to_string(r.NumVertAngles) + " " + std::to_string(r.NumHorAngles) + " " +
           std::to_string(r.PhotometricType) + " " + std::to_string(r.UnitsType) + " " +
           single(r.Width) + " " + single(r.Length) + " " + single(r.Height) + "\r\n");
  b.Append(single(r.BallastFactor) + " 1 " + single(r.InputWatts) + "\r\n");
  std::vector<std::string> v, h;
  for (int i = 1; i <= r.NumVertAngles; ++i) v.push_back(rt::Format(r.VertAngles(i), "#0.00"));
  for (int i = 1; i <= r.NumHorAngles; ++i) h.push_back(rt::Format(r.HorAngles(i), "#0.00"));
  appendList(b, v.data(), r.NumVertAngles);
  appendList(b, h.data(), r.NumHorAngles);
  for (int p = 1; p <= r.NumHorAngles; ++p) {
    for (int k = 1; k <= r.NumVertAngles; ++k) {
      b.Append(rt::Format(r.Candela(p, k), "#0.00#"));
      if (k < r.NumVertAngles) b.Append(" ");
    }
    if (p < r.NumHorAngles) b.Append("\r\n");
  }
  return b.Text();
}

// A failed write asks to retry: Cancel returns false, OK writes once more, and a failure of that
// second write is raised to the caller (gsbSaveRepairedAs takes it as a Cancel of its dialog).
bool gfnWriteIESFile(PhotometricRecord& r) {
  const std::string text = gfnComposeIESText(r);
  const int err = writeText(r.Filename, text);
  if (err == 0) return true;
  if (rt::MsgBox(describe(err) + "\r\nOK to Retry, Cancel to quit.", rt::vbOKCancel, "Error saving " + r.Filename) !=
      rt::vbOK)
    return false;
  if (const int again = writeText(r.Filename, text); again != 0) rt::raiseFromErrno(again);
  return true;
}

}  // namespace modOpen
