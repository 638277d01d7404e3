#pragma once
// Reading a photometric file into memory, the one way every reader, check and tool does it: one
// open that never blocks and never follows a final link it should not, only regular files, one
// size cap, and one buffer sized to the file.
#include <cfloat>
#include <cstddef>
#include <string>
#include <string_view>

#include "readers/VeldraMain.h"
#include "runtime/RuntimeError.h"

namespace VeldraMain::detail {

// Photometric files are kilobytes to a few megabytes; anything larger is refused before it is
// read. The candela grid has a cap of its own that no real file reaches.
inline constexpr std::size_t kMaxPhotometricFileBytes = 32u * 1024u * 1024u;
inline constexpr long long kMaxCandelaValues = 1000000;

// A file that is refused by the rules of this reading (not a regular file, too big, a link to
// another user's file). Its description is a whole message on its own.
class FileRefused : public rt::RuntimeError {
 public:
  using rt::RuntimeError::RuntimeError;
};

struct PhotometricFile {
  std::string bytes;
  bool throughLink = false;  // the path is a symbolic link: read, but never repaired
  unsigned mode = 0600;      // the file's permission bits, which a repaired copy keeps
};

// Opens path with O_NONBLOCK (a FIFO never hangs), without following a final symbolic link
// unless the link names a regular file owned by the user or by root (such a path is opened a
// second time, through the link), checks S_ISREG on the open descriptor and reads the whole file
// into one buffer of its size: a plain file costs one open, one fstat, one read and the close.
// Failures of the system raise their classic file errors (53 "File not found", 70 "Permission
// denied" ...); what this reading refuses raises FileRefused.
PhotometricFile ReadPhotometricBytes(const std::string& path,
                                     std::size_t maxBytes = kMaxPhotometricFileBytes);

// The finding for a candela grid of more than kMaxCandelaValues values, or empty when it fits.
std::string GridCapFinding(long long horizontal, long long vertical);

// A value whose size leaves the range of a single once scaled ("after the multiplier") is refused
// with the premature-end finding: its text, made only for this message.
std::string PrematureEndFinding(std::string_view lastValue);
inline bool FitsSingle(double scaled) { return scaled >= -FLT_MAX && scaled <= FLT_MAX; }

// The exponent rule: numbers written in exponent form ("1E-02", "1e+3", "1e308") in the numeric
// data, which starts after the first line that holds "TILT=" (a line ends at CR, LF or CR LF, so
// that LF-only files are judged as others). Text without a tilt line has no numeric data here.
bool HasExponentInNumericData(std::string_view text);

// The line-end check of gfnCheckLineEnds on a file already read: after a repair file.bytes holds
// the repaired text and path names the copy (beside the file, or in the user's scratch folder
// when its folder may not be written).
int CheckLineEndsOf(PhotometricFile& file, std::string& path, std::string& message, int noRepair,
                    LineEndBuild build);

// What every host reader does before it parses: one read of path, the exponent rule and the
// line-end check on that text. True with text holding the bytes to parse (path then names the
// repaired copy when one was made); false with the finding and CR LF appended to message.
bool ReadForReader(std::string& path, std::string& message, int noRepair, std::string& text);

// The library tool's line-end rule: the first CR must be followed by LF. Empty when it is, else
// the delimiter message with its diagnostics ("CR, " or "No-CR, ", then "No-LF"). A CR that ends
// the text raises 62 "Input past end of file", as reading the character behind it does.
std::string FirstLineEndFinding(std::string_view bytes);

// What every library-tool reader does before it parses: one read of path (failures raise), the
// exponent rule and the first-line-end rule; nothing is repaired. True with text holding the
// bytes; false with the finding and CR LF appended to message.
bool ReadForLibrary(const std::string& path, std::string& message, std::string& text);
// The two rules of ReadForLibrary on bytes already read.
bool FitsLibraryRules(std::string_view text, std::string& message);

// What the line-end check says of a file that ReadPhotometricBytes could not read (e): a file this
// user may not read is said to be unreadable, once and with why ("This file cannot be read:
// Permission denied"); any other failure as a repair that failed ("Unable to repair (add
// delimiters) and save file: File not found").
std::string ReadFailureText(const rt::RuntimeError& e);

// The refusal of a file larger than maxBytes, as ReadPhotometricBytes words it.
std::string TooBigText(std::size_t maxBytes);

}  // namespace VeldraMain::detail
