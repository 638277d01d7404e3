// The library module's display-free routines: the LCS rating of a record, the file text, and the
// subscription pages' text routines.
#include "tools/library/Catalyx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"

namespace Catalyx {

LCSRating::LCSRatingTable LCSRatingTable;
std::string LCSRatingText;

void gsbCalcLCS(int recordIndex) {
  if (LCSRatingTable.Title.empty())
    LCSRating::gsbReadLCSRating(LCSRatingTable, LCSRating::gfnLCSRatingPath());
  const PhotometricRecord& r = VeldraMain::ScratchRecords(recordIndex);
  const LCSRating::ZoneLumens lumens = {r.FL, r.FM, r.FH, r.FVH, r.BL, r.BM, r.BH, r.BVH, r.UL, r.UH};
  // The threshold table is chosen by the stored lateral class, as the roadway report chooses it,
  // so that a file carries one rating wherever it is shown.
  LCSRating::gsbCalcLCSRating(LCSRatingTable, lumens, LCSRating::gfnUsesTypeVTable(r.IESClass));
  LCSRatingText = LCSRatingTable.RatingText;
}

std::string gfnReadFileText(const std::string& path, int fromTilt) {
  return VeldraMain::gfnReadFileText(path, fromTilt, VeldraMain::FileTextBuild::Library);
}

void gsbReadTM14File(const std::string& path, std::string& errorText) {
  std::string file = path;
  VeldraMain::gsbReadTM(file, errorText, 0, VeldraMain::ReaderBuild::Library);
}

void gsbReadEulumdatFile(const std::string& path, std::string& errorText) {
  std::string file = path;
  VeldraMain::gsbReadEulumdatFile(file, errorText, 0, VeldraMain::ReaderBuild::Library);
}

namespace {

// The permutation: the 254 byte values other than LF (10) and CR (13), in ascending order, are
// the list L; decoding takes L[i] to L[(77 i + 101) mod 254]. 77 is prime to 254, so every
// value has one image.
struct PpfTables {
  std::array<unsigned char, 256> decode{}, encode{};
  PpfTables() {
    std::array<unsigned char, 254> list{};
    int n = 0;
    for (int b = 0; b < 256; ++b)
      if (b != '\n' && b != '\r') list[n++] = static_cast<unsigned char>(b);
    for (int b = 0; b < 256; ++b) decode[b] = encode[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 254; ++i) {
      const unsigned char from = list[i], to = list[(77 * i + 101) % 254];
      decode[from] = to;
      encode[to] = from;
    }
  }
};
const PpfTables& ppfTables() {
  static const PpfTables tables;
  return tables;
}

void mapBytes(std::string& text, const std::array<unsigned char, 256>& table) {
  for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

}  // namespace

std::string gfnDecodePPF(std::string& text) {
  mapBytes(text, ppfTables().decode);
  return text;
}

std::string gfnEncodePPF(std::string text) {
  mapBytes(text, ppfTables().encode);
  return text;
}

void gsbReadIESText(std::string path, std::optional<std::string> bytes, bool preview, std::string& errorText) {
  using VeldraMain::ScratchRecords;
  if (!preview) ScratchRecords.ReDim(1);
  ScratchRecords(1).MaxCandela = 0;
  if (!bytes) {
    errorText = VeldraMain::detail::PrematureEndFinding({}) + "\r\n";
    return;
  }
  if (rt::UCase(path).find(".PPF") != std::string::npos) gfnDecodePPF(*bytes);
  VeldraMain::gsbReadIESText(path, std::move(*bytes), errorText);
}

void gsbReadIESFile(const std::string& path, std::string& errorText) {
  const bool preview = VeldraMain::ScratchRecords.Count() >= 1 && &path == &VeldraMain::ScratchRecords(1).Filename;
  std::optional<std::string> bytes;
  try {
    bytes = VeldraMain::detail::ReadPhotometricBytes(path).bytes;
  } catch (const rt::RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  gsbReadIESText(path, std::move(bytes), preview, errorText);
}

std::string gfnURLDecode(const std::string& text) {
  // The service's escapes, upper-case hexadecimal digits only; no character they give is "%" or
  // a hexadecimal digit, so one pass decodes them as replacing each in turn would. Every other
  // escape ("%5C", "%2f", "%20" ...) stays as written, so that no backslash comes out of a name.
  static const std::array<std::pair<std::string_view, char>, 22> escapes = {{
      {"21", '!'}, {"23", '#'}, {"24", '$'}, {"26", '&'}, {"28", '('}, {"29", ')'}, {"2A", '*'}, {"2B", '+'},
      {"2C", ','}, {"2F", '/'}, {"3B", ';'}, {"3C", '<'}, {"3D", '='}, {"3E", '>'}, {"3F", '?'}, {"5B", '['},
      {"5D", ']'}, {"5E", '^'}, {"5F", '_'}, {"60", '`'}, {"7C", '|'}, {"7E", '~'},
  }};
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      decoded += ' ';
      continue;
    }
    if (c == '%' && i + 2 < text.size()) {
      const std::string_view code = std::string_view(text).substr(i + 1, 2);
      const auto e = std::find_if(escapes.begin(), escapes.end(), [&](const auto& x) { return x.first == code; });
      if (e != escapes.end()) {
        decoded += e->second;
        i += 2;
        continue;
      }
    }
    decoded += c;
  }
  // Last, "%25" gives "%", which is not decoded again.
  std::string out;
  out.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded.compare(i, 3, "%25") == 0) {
      out += '%';
      i += 2;
    } else {
      out += decoded[i];
    }
  }
  return out;
}

void gsbParseSubscriberReply(const std::string& reply, std::string& subscriberId,
                             rt::Array1<std::string>& folders, rt::Array1<std::string>& fileNames,
                             rt::Array1<int>& sizes, rt::Array1<std::string>& libraryNames) {
  constexpr std::string_view sidOpen = "<SID>", sidClose = "</SID>";
  constexpr std::string_view entryOpen = "<CATALYX>", entryClose = "</CATALYX>";
  subscriberId = "-1";
  if (const std::size_t open = reply.find(sidOpen); open != std::string::npos) {
    const std::size_t begin = open + sidOpen.size();
    if (const std::size_t close = reply.find(sidClose, begin); close != std::string::npos)
      subscriberId = reply.substr(begin, close - begin);
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = reply.find(entryOpen, from);
    if (open == std::string::npos) return;
    const std::size_t begin = open + entryOpen.size();
    const std::size_t close = reply.find(entryClose, begin);
    if (close == std::string::npos) return;
    const std::string_view entry = std::string_view(reply).substr(begin, close - begin);
    const std::size_t s1 = entry.find('/');
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : entry.find('/', s1 + 1);
    const std::size_t s3 = s2 == std::string_view::npos ? s2 : entry.find('/', s2 + 1);
    if (s3 == std::string_view::npos) rt::raise(rt::errInvalidProcedureCall);
    const int size = rt::CLng(rt::Val(entry.substr(s2 + 1, s3 - s2 - 1)));
    const int n = folders.Count() + 1;
    folders.ReDimPreserve(n);
    fileNames.ReDimPreserve(n);
    sizes.ReDimPreserve(n);
    libraryNames.ReDimPreserve(n);
    folders(n) = std::string(entry.substr(0, s1));
    fileNames(n) = std::string(entry.substr(s1 + 1, s2 - s1 - 1));
    sizes(n) = size;
    libraryNames(n) = std::string(entry.substr(s3 + 1));
    from = close;
  }
}

std::string gfnClockText(float minutes) {
  if (!(minutes >= 0) || std::isinf(minutes)) return "00:00:00";
  const float hours = std::floor(minutes / 60.0f);
  // Single precision can put minutes / 60 on the next whole hour; the clamps keep the minutes and
  // seconds fields a clock's.
  const float mins = std::clamp(std::floor(minutes - 60.0f * hours), 0.0f, 59.0f);
  const float secs = std::clamp(std::floor((minutes - std::floor(minutes)) * 60.0f), 0.0f, 59.0f);
  char text[64];
  std::snprintf(text, sizeof text, "%02.0f:%02d:%02d", double(hours), int(mins), int(secs));
  return text;
}

}  // namespace Catalyx
