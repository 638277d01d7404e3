// The LCS rating table reader on the input as the file's bytes. Faults beyond crashes: a refused
// file that leaves categories behind or a title other than "N.A.", a read table past the caps, and
// a rating whose labels are not the categories' own labels joined by the separator.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "reportkit/LCSRating.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LCSRating::LCSRatingTable table;
  std::string error;
  if (!LCSRating::gfnParseLCSRating(bytes, table, error)) {
    if (table.Title != "N.A." || table.Categories.Count() != 0 || error.empty())
      fuzz::Scratch::Fail("a refused table keeps what it read");
    return 0;
  }
  if (table.Categories.Count() > LCSRating::MaxCategories) fuzz::Scratch::Fail("too many categories");
  for (const bool typeV : {false, true}) {
    LCSRating::ZoneLumens lumens{};
    for (size_t z = 0; z < lumens.size(); ++z) lumens[z] = float(z * 731 % 9001);
    LCSRating::gsbCalcLCSRating(table, lumens, typeV);
    std::string joined;
    for (int c = 1; c <= table.Categories.Count(); ++c) {
      const LCSRating::LCSRatingCategory& k = table.Categories(c);
      bool own = false;
      for (int n = 1; n <= k.LevelCount; ++n) own = own || k.Levels(n) == k.Rating;
      if (!own) fuzz::Scratch::Fail("a rating that is not one of the category's levels");
      joined += k.Rating + (c < table.Categories.Count() ? table.Separator : "");
    }
    if (joined != table.RatingText) fuzz::Scratch::Fail("rating text is not the labels joined");
  }
  return 0;
}
