#pragma once
// File names as a user on a German, French or Japanese desktop writes them, which every program
// keeps as the file system's bytes (UTF-8) and shows as written: letters outside ASCII, blanks,
// several dots, a leading dash. Each name comes with the characters a reader sees, written here as
// UTF-16 so that no conversion of the code under test makes them, and the fixture whose bytes the
// file holds.
#include <QString>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// A failed comparison of shown names prints them as text, not as UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct WrittenName {
  const char* bytes;      // the name on disk
  const char16_t* shown;  // the name as it reads
  const char* fixture;    // below tests/fixtures: a CR LF IES or EULUMDAT file
  QString Shown() const { return QString::fromUtf16(shown); }
};

inline const std::vector<WrittenName>& WrittenNames() {
  static const std::vector<WrittenName> names = {
      {"gr\xC3\xBCn_flood.ldt", u"gr\u00FCn_flood.ldt", "eulumdat/isym1.ldt"},
      {"B\xC3\xBCro_Leuchte.IES", u"B\u00FCro_Leuchte.IES", "readers/type_c.ies"},
      {"\xC3\xA9" "clairage caf\xC3\xA9.ies", u"\u00E9clairage caf\u00E9.ies", "readers/type_c.ies"},
      {"Stra\xC3\x9F" "enleuchte.ies", u"Stra\u00DFenleuchte.ies", "readers/type_c.ies"},
      {"\xE7\x85\xA7\xE6\x98\x8E\xE5\x99\xA8\xE5\x85\xB7.ies", u"\u7167\u660E\u5668\u5177.ies", "readers/type_c.ies"},
      {"lamp with spaces.ies", u"lamp with spaces.ies", "readers/type_c.ies"},
      {"LUM_5P5_S05_3.140-3M.IES", u"LUM_5P5_S05_3.140-3M.IES", "readers/type_c.ies"},
      {"-leading_dash.ies", u"-leading_dash.ies", "readers/type_c.ies"},
  };
  return names;
}

// A path's text without the invisible marks by which PathToQString keeps the bytes outside UTF-8:
// the text a reader sees.
inline QString WithoutByteMarks(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4())
    if (c < 0xE0100 || c >= 0xE0180) out += QString::fromUcs4(&c, 1);
  return out;
}

// Copies the name's fixture into folder under the name; the copy's path.
inline std::string CopyAsWritten(const WrittenName& n, const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + n.bytes;
  std::filesystem::copy_file(std::string(VELDRA_FIXTURES) + "/" + n.fixture, path,
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

// A folder name of the same kind, so that every folder part of a path is a written name too.
inline constexpr const char* kWrittenFolder = "Ordner f\xC3\xBCr \xE7\x85\xA7\xE6\x98\x8E";
inline const char16_t* const kWrittenFolderShown = u"Ordner f\u00FCr \u7167\u660E";
