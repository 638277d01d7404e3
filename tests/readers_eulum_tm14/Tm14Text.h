#pragma once
// A TM14 file's text built from its parts, for the tests of both TM14 reader builds.
#include <string>
#include <vector>

#include "tests/readers_eulum_tm14/ReaderFiles.h"

// A TM14 text; the defaults are a sound Type C file with planes 0, 90, 180.
struct Tm {
  std::string id = "CIBSE/1";
  std::string line7, line8;
  std::string lamps = "1";
  std::string type = "1";
  std::vector<std::string> v{"0", "45", "90"};
  std::vector<std::string> h{"0", "90", "180"};
  std::string nv, nh;  // empty: the number of angles
  std::vector<std::string> cd;  // empty: 100 at 0 degrees, then 10k+1, 10k+2 for plane k
  bool tail = true;

  std::string text() const {
    std::vector<std::string> l{id, "TR 42", "LC-9", "Downlight", "TC-D 26W", "Opal", line7, line8,
                               lamps, type, "0.6", "0.3", "0.1", "1", "58", "12.5", "65",
                               nv.empty() ? std::to_string(v.size()) : nv,
                               nh.empty() ? std::to_string(h.size()) : nh};
    l.insert(l.end(), v.begin(), v.end());
    l.insert(l.end(), h.begin(), h.end());
    if (cd.empty()) {
      for (std::size_t k = 1; k <= h.size(); ++k) {
        std::string row;
        for (std::size_t j = 0; j < v.size(); ++j)
          row += (j ? "," : "") + (j == 0 ? std::string("100") : std::to_string(10 * k + j));
        l.push_back(row);
      }
    } else {
      l.insert(l.end(), cd.begin(), cd.end());
    }
    if (tail) l.insert(l.end(), {"1.2", "0.5", "0.25", "0.125"});
    return crlf(l);
  }
};
