#pragma once
// An EULUMDAT file's text built from its parts, for the tests of both EULUMDAT reader builds.
#include <string>
#include <vector>

#include "tests/readers_eulum_tm14/ReaderFiles.h"

// An EULUMDAT text built line by line; the defaults match tests/fixtures/eulumdat/isym0.ldt.
struct Ldt {
  std::string isym = "0";
  std::vector<std::string> cAngles{"0", "90", "180", "270"};
  std::string mc;  // empty: the number of C angles
  std::vector<std::string> gammas{"0", "45", "90"};
  std::string ng;  // empty: the number of gammas
  std::string areaWidth = "300";
  std::vector<std::vector<std::string>> sets{{"2", "T5 28W", "3000", "840", "1B", "32"}};
  std::vector<std::string> intensities;  // empty: 50, 10k+1, 10k+2 for each stored plane k
  int planes = 4;

  std::string text() const {
    std::vector<std::string> l{"Maker & Co.", "1", isym, mc.empty() ? std::to_string(cAngles.size()) : mc,
                               "90", ng.empty() ? std::to_string(gammas.size()) : ng, "45", "R-17",
                               "Test luminaire", "CAT-1", "test.ldt", "2024-01-02 / tester", "1200",
                               "200", "80", "600", areaWidth, "50", "51", "52", "53", "95.5", "80.25",
                               "1.0", "0", std::to_string(sets.size())};
    for (const auto& s : sets) l.insert(l.end(), s.begin(), s.end());
    for (const char* dr : {"0.61", "0.70", "0.75", "0.80", "0.84", "0.88", "0.90", "0.92", "0.94", "0.95"})
      l.push_back(dr);
    l.insert(l.end(), cAngles.begin(), cAngles.end());
    l.insert(l.end(), gammas.begin(), gammas.end());
    if (intensities.empty()) {
      for (int k = 1; k <= planes; ++k)
        for (std::size_t j = 0; j < gammas.size(); ++j)
          l.push_back(j == 0 ? "50" : std::to_string(10 * k + static_cast<int>(j)));
    } else {
      l.insert(l.end(), intensities.begin(), intensities.end());
    }
    return crlf(l);
  }
};
