#pragma once
// The corpus's largest web laid out so that every group ends its line, which the IES reader's
// rest-of-line rule takes in full (as shipped its candela groups run on within lines): the ten
// lamp values, the three ballast values, the vertical angles, the horizontal angles and each
// plane's candela values, ten to a line.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

inline std::filesystem::path LargestCorpusIes() {
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  const std::filesystem::path folder = std::filesystem::path(VELDRA_CORPUS) / "ies";
  if (!std::filesystem::is_directory(folder)) return largest;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file() && e.file_size() > size) size = e.file_size(), largest = e.path();
  return largest;
}

// The text of an IES file with "TILT=NONE" and CR LF line ends, laid out one group per line.
inline std::string LayOutOneGroupPerLine(const std::string& text) {
  const std::size_t tilt = text.find("TILT=NONE\r\n");
  if (tilt == std::string::npos) return {};
  std::istringstream values(text.substr(tilt + 11));
  std::vector<std::string> v;
  for (std::string t; values >> t;) v.push_back(t);
  if (v.size() < 13) return {};
  const int nv = std::stoi(v[3]), nh = std::stoi(v[4]);
  std::string out = text.substr(0, tilt + 11);
  std::size_t i = 0;
  auto group = [&](std::size_t n, std::size_t perLine) {
    for (std::size_t k = 0; k < n && i < v.size(); ++k) {
      out += v[i++];
      out += (k + 1 == n || (k + 1) % perLine == 0) ? "\r\n" : " ";
    }
  };
  group(10, 10);
  group(3, 3);
  group(nv, 10);
  group(nh, 10);
  for (int h = 0; h < nh; ++h) group(nv, 10);
  return out;
}

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
