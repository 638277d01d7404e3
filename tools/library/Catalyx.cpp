// The library module's display-free routines: the LCS rating of a record, the file text, and the
// subscription pages' text routines.
#include "tools/library/Catalyx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace Catalyx {

LCSRating::LCSRatingTable LCSRatingTable;
std::string LCSRatingText;

void gsbCalcLCS(int recordIndex) {
  if (LCSRatingTable.Title.empty())
    LCSRating::gsbReadLCSRating(LCSRatingTable, LCSRating::gfnLCSRatingPath());
  const PhotometricRecord& r = VeldraMain::ScratchRecords(recordIndex);
  const bool symmetric = r.FL == r.BL && r.FM == r.BM && r.FH == r.BH && r.FVH == r.BVH;
  const LCSRating::ZoneLumens lumens = {r.FL, r.FM, r.FH, r.FVH, r.BL, r.BM, r.BH, r.BVH, r.UL, r.UH};
  LCSRating::gsbCalcLCSRating(LCSRatingTable, lumens, symmetric);
  LCSRatingText = LCSRatingTable.RatingText;
}

std::string gfnReadFileText(const std::string& path, int fromTilt) {
  return VeldraMain::gfnReadFileText(path, fromTilt, VeldraMain::FileTextBuild::Library);
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string gfnURLDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
      continue;
    }
    if (c == '%' && i + 2 < text.size()) {
      const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += c;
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
