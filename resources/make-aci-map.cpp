// Turns the text table of the 255 AutoCAD Color Index colours (lines "number red green blue" with
// components from 0 to 255; blank lines and lines starting with "#" are skipped) into the colour
// table file the template tool's DXF export reads: 255 records of red, green and blue as
// little-endian IEEE singles, fractions from 0 to 1.
//
// The export turns a fraction back into a component by 255 x fraction in single precision,
// rounded up. Each fraction written is the largest single whose product with 255 does not exceed
// the component, so that every component comes back exactly.
//
// make-aci-map <table.txt> <output.dat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

float fractionOf(int component) {
  float f = float(component) / 255.0f;
  while (255.0f * f > float(component)) f = std::nextafter(f, 0.0f);
  while (std::ceil(255.0f * f) < float(component)) f = std::nextafter(f, 1.0f);
  return f;
}

void put(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int k = 0; k < 4; ++k) out.push_back(char((bits >> (8 * k)) & 0xff));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-aci-map <table.txt> <output.dat>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make-aci-map: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string out, line;
  int expected = 1, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    std::istringstream fields(line);
    int n = 0, rgb[3] = {0, 0, 0};
    std::string rest;
    if (!(fields >> n >> rgb[0] >> rgb[1] >> rgb[2]) || (fields >> rest) || n != expected) {
      std::cerr << argv[1] << ":" << lineNo << ": expected colour " << expected << " as four whole numbers\n";
      return 1;
    }
    for (int c : rgb)
      if (c < 0 || c > 255) {
        std::cerr << argv[1] << ":" << lineNo << ": a component lies outside 0 to 255\n";
        return 1;
      }
    for (int c : rgb) put(out, fractionOf(c));
    ++expected;
  }
  if (expected != 256) {
    std::cerr << argv[1] << ": holds " << expected - 1 << " of the 255 colours\n";
    return 1;
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file.flush()) {
    std::cerr << "make-aci-map: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
