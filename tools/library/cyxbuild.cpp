// cyxbuild [--calc] [--old] [--no-general] [--records N] [--date D] [--time T]
//          [--picture ROW=NAME] [--symbol ROW=NAME] [--info ROW=NAME] FOLDER OUT.cyx
// Writes a photometric library of the files in and below FOLDER as the library builder lays one
// out: every folder a branch row (a top-level one NodeType 0, a deeper one NodeType 1) whose Key
// begins with its parent's ("B1", "B1.2" ...), the files lying in FOLDER itself under a first
// top-level branch of FOLDER's name, and every file the library tool reads a NodeType 2 row with
// its tree path as Fullpath and as Filename its name from the folder that holds OUT.cyx, "\" in
// front of each part (the library tool finds a library's files there and only there: OUT.cyx
// lies in FOLDER or in a folder above it, however far, else nothing is written); rows
// depth-first by name, Photo_idx 1, 2 ... in row order. The library tool's own reader decides (so that every row
// previews and sends): a file it does not read has no row, and a line on stderr says why; one
// whose lines do not all end in CR LF is listed as the host's repaired copy beside it,
// "<name>_Repaired<extension>" (or the next free name, "<name>_Repaired (2)<extension>" ..., where
// another file holds that name), when the tool reads that (tried in scratch first) and the folder
// takes it. A file row's Description, keyword slots and file date come from the host's reader for
// its extension (read from a scratch copy). Nothing to list writes no library (exit code 2). The
// table General holds one row.
//   --calc        also fills the classifications, the LCS columns and the lumen figures from the
//                 calculation component (a file that does not read leaves them Null).
//   --old         writes only the base columns of Photo, as an older library has them.
//   --no-general  writes no table General.
//   --records N   adds a top-level branch "Records" whose folders of 100 rows hold N file rows, the
//                 files below FOLDER repeated in turn (captions "<n> <name>").
//   --date D, --time T   DateCreated and TimeCreated of the General row (2026-01-02, 10:11:12).
//   --picture, --symbol, --info ROW=NAME   the Picture, Symbol or InfoURLFilename of the row whose
//                 Fullpath is ROW: NAME is a file's "\"-relative name below FOLDER, stored from
//                 the library's folder as every name is; a file named so under FOLDER gets no row
//                 of its own.
// OUT is written only where nothing stands or over a library of this user's that this builder made
// (the library is written beside it and renamed over it); anything else there is left as it is,
// with a message.
// Exit code 0 on success, 2 on a wrong command line, an OUT that is not written over, a folder
// without a file to list, an OUT.cyx whose folder does not hold FOLDER or a database that cannot
// be written.
// Installed for users as veldra-make-library, under which name it then speaks.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "photocalc/PhotometricCalculator.h"
#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"
#include "tools/library/CalcJson.h"
#include "tools/library/CatalyxDetails.h"

namespace fs = std::filesystem;

namespace {

// The name the program was started by (installed for users as veldra-make-library), in its messages.
std::string gName = "cyxbuild";
// Set while a reader's notice is not to be passed on.
bool gQuiet = false;

// The base columns of Photo in the builder's order, and the columns of a current library after
// them, in the order in which they came to the format (text, numbers as REAL, LCSSet -1 or 0).
const std::vector<std::string> kBase = {
    "Key", "Relative", "NodeType", "Text", "Photo_idx", "Fullpath", "Picture", "ParentPicture",
    "Manufac", "Filename", "FileDateTime", "IESClass", "LongClass", "Cutoff", "CIEType",
    "NemaTypeH", "NemaTypeV", "Description", "Test", "Date", "LumCat", "Luminaire", "LampCat",
    "Lamp", "Ballast"};
const char* const kZones[] = {"FL", "FM", "FH", "FVH", "BL", "BM", "BH", "BVH", "UL", "UH"};

std::vector<std::pair<std::string, const char*>> CurrentColumns() {
  std::vector<std::pair<std::string, const char*>> c{{"Symbol", "TEXT"}, {"ParentSymbol", "TEXT"}};
  for (const char* suffix : {"", "ptLamp", "ptLum"})
    for (const char* z : kZones) c.emplace_back(std::string(z) + suffix, "REAL");
  c.emplace_back("LCSRating", "TEXT");
  c.emplace_back("LCSSet", "INTEGER");
  c.emplace_back("LER", "REAL");
  c.emplace_back("InfoURLFilename", "TEXT");
  for (const char* n : {"TotalLumens", "TotalLLF", "LumLumens", "LumEff", "LumLLF", "LumensPerLamp"})
    c.emplace_back(n, "REAL");
  return c;
}

// A row: column -> value; a column not named is Null, except the base columns (empty text).
using Row = std::map<std::string, std::string>;

struct Options {
  bool calc = false, old = false, general = true;
  long records = 0;
  std::string date = "2026-01-02", time = "10:11:12";
  std::map<std::string, std::string> picture, symbol, info;  // Fullpath -> stored name
  std::string folder, out;
};

bool ParseNamed(const std::string& value, std::map<std::string, std::string>& into) {
  const std::size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  into[value.substr(0, eq)] = value.substr(eq + 1);
  return true;
}

std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The stored form of a name below the folder: "\" in front of each component.
std::string Stored(const fs::path& relative) {
  std::string s;
  for (const auto& part : relative) s += "\\" + part.string();
  return s;
}

// The classifications, LCS values and lumen figures of a record read without a finding, on the
// record loaded as the interior report loads it.
void AddCalculation(PhotometricRecord r, Row& row) {
  using namespace photocalc;
  PhotometricCalculator calc;
  LoadAsInteriorReport(calc, r);
  const ZonalLumensResult zonal = calc.CalcZonalLumens(0);
  row["CIEType"] = zonal.CIEType;
  // The roadway tool's figures and rating; a web without data above the horizontal gives no LCS
  // columns.
  const Roadway::Figures road = RoadwayFiguresOf(r);
  row["IESClass"] = road.LateralClass;
  row["LongClass"] = road.LongitudinalClass;
  row["Cutoff"] = road.CutoffClass;
  const double luminaire = LuminaireLumens(r.PhotometricType);
  const double lamp = road.LampLumens;
  if (road.LcsAvailable) {
    for (int k = 0; k < 10; ++k) {
      row[kZones[k]] = Number(road.ZoneLumens[size_t(k)]);
      row[std::string(kZones[k]) + "ptLamp"] = Number(road.PctLamp[size_t(k)]);
      row[std::string(kZones[k]) + "ptLum"] = Number(road.PctLuminaire[size_t(k)]);
    }
  }
  row["LCSRating"] = road.Rating;
  row["LCSSet"] = road.LcsAvailable ? "-1" : "0";
  row["TotalLumens"] = Number(lamp);
  row["TotalLLF"] = Number(r.BallastFactor);
  row["LumLumens"] = Number(luminaire);
  row["LumEff"] = Number(lamp > 0 ? luminaire / lamp * 100 : 0);
  row["LumLLF"] = Number(r.BallastFactor);
  row["LumensPerLamp"] = Number(r.LumensPerLamp);
  row["LER"] = Number(r.InputWatts > 0 ? luminaire * r.BallastFactor / r.InputWatts : 0);
  // Floodlight types on the web held as the standard type B array, as the floodlight tool holds it.
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r, 0, r.PhotometricType == TypeC ? -1 : 0));
  const FloodlightClassification flood = calc.ClassifyFloodlight();
  row["NemaTypeH"] = flood.NemaTypeH;
  row["NemaTypeV"] = flood.NemaTypeV;
}

// A reader's findings on one line.
std::string OneLine(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) message.replace(at, 2, "; ");
  return message;
}

// The columns of a file row that the photometric file itself gives: the host's reader of its
// format, or for a format only the library tool reads (scrambled IES) the record that tool read.
Row FileColumns(const fs::path& file, const fs::path& scratch, bool calc, const PhotometricRecord& toolRecord) {
  Row row;
  PhotometricRecord r = toolRecord;
  if (HostReadsFormat(FormatForPath(file.string()))) {
    std::string path = (scratch / file.filename()).string(), message;
    try {
      const std::string bytes = VeldraMain::detail::ReadPhotometricBytes(file.string()).bytes;
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    } catch (const std::exception&) {
      return row;
    }
    VeldraMain::ScratchRecords.ReDim(0);
    ReadPhotometricFile(path, message);
    fs::remove(path);
    if (!message.empty() || !VeldraMain::ScratchRecords.IsAllocated() || VeldraMain::ScratchRecords.UBound() < 1) {
      std::cerr << gName << ": " << file.string() << " does not read: " << OneLine(message) << "\n";
      return row;
    }
    r = VeldraMain::ScratchRecords(1);
  }
  row = {{"Description", r.Description}, {"Test", r.Test},       {"Date", r.IssueDate},
         {"Manufac", r.Manufac},         {"LumCat", r.LumCat},   {"Luminaire", r.Luminaire},
         {"LampCat", r.LampCat},         {"Lamp", r.Lamp},       {"Ballast", r.Ballast},
         {"FileDateTime", VeldraMain::detail::FileDateTimeText(file.string())}};
  if (calc) {
    try {
      AddCalculation(r, row);
    } catch (const std::exception& e) {
      std::cerr << gName << ": " << file.string() << ": no calculation: " << e.what() << "\n";
    }
  }
  return row;
}

// The host's line-end repair of path, without its notice (the builder says what it lists): true
// with path naming the CR LF copy beside the file that the repair wrote or found.
bool RepairLineEnds(std::string& path, std::string& message) {
  gQuiet = true;
  const bool repaired = VeldraMain::gfnCheckLineEnds(path, message, 0) != 0;
  gQuiet = false;
  return repaired;
}

// The file that a row of the library of folder lists for the file named stored there (p), read as
// the library tool reads it (Catalyx::gfnReadLibraryFile, its record left in toolRecord), so that
// the library holds only files the tool previews and sends; nothing when the file has no row, said
// on stderr. A file whose line ends the tool refuses gets the host's repair when the tool reads the
// repaired text (tried on a copy in scratch first, so that no copy is left beside a file that has
// no row): a CR LF copy beside it ("<name>_Repaired<extension>", or the next free name), which
// the row then lists under the name written, as the host lists the copy it loads.
std::optional<fs::path> ListedFile(const fs::path& p, const std::string& folder, const std::string& stored,
                                   const fs::path& scratch, PhotometricRecord& toolRecord) {
  const PhotometricFormat format = FormatForPath(p.string());
  const auto skipped = [&](const std::string& why) {
    std::cerr << gName << ": " << p.string() << ": skipped, " << why << "\n";
    return std::nullopt;
  };
  if (format == PhotometricFormat::None) return skipped("not a photometric file");
  if (format == PhotometricFormat::LibraryIES) return skipped("the text a library keeps beside a file");
  const auto read = [&](const std::string& in, const std::string& name, std::string& message) {
    VeldraMain::ScratchRecords.ReDim(0);
    VeldraMain::ScratchRecords.ReDim(1);
    message.clear();
    const bool found = !Catalyx::gfnReadLibraryFile(in, name, message).empty();
    toolRecord = VeldraMain::ScratchRecords(1);
    return found;
  };
  std::string message;
  if (!read(folder, stored, message))
    return skipped("the library tool cannot open it as " + Catalyx::gfnShownLibraryPath(folder, stored) +
                   " (it opens no link)");
  if (message.empty()) return p;
  // The host's line-end rule: a file with a line end other than CR LF is read from its repaired copy.
  const std::string refused = "the library tool cannot read it: " + OneLine(message);
  std::string path = p.string(), check;
  if (VeldraMain::gfnCheckLineEnds(path, check, -1) != 0) return skipped(refused);
  const fs::path trialFolder = scratch / "line-ends";
  std::string trial = (trialFolder / p.filename()).string();
  try {
    fs::remove_all(trialFolder);
    fs::create_directories(trialFolder);
    const std::string bytes = VeldraMain::detail::ReadPhotometricBytes(p.string()).bytes;
    std::ofstream(trial, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  } catch (const std::exception&) {
    return skipped(refused);  // a file that cannot be read whole is the reader's finding
  }
  if (!RepairLineEnds(trial, check) || !read(trialFolder.string(), "\\" + fs::path(trial).filename().string(), message) ||
      !message.empty())
    return skipped("the library tool cannot read it, with its line ends repaired either: " +
                   OneLine(message.empty() ? check : message));
  if (::access(p.parent_path().empty() ? "." : p.parent_path().c_str(), W_OK) != 0)
    return skipped("its lines do not end in CR LF, and its folder takes no repaired copy");
  if (!RepairLineEnds(path, check)) return skipped(OneLine(check));
  const fs::path copy = path;
  const std::string copyStored = stored.substr(0, stored.size() - p.filename().string().size()) + copy.filename().string();
  if (copy.parent_path() != p.parent_path() || !read(folder, copyStored, message) || !message.empty())
    return skipped("its repaired copy " + copy.string() + " is not one the library tool reads");
  std::cerr << gName << ": " << p.string() << ": its lines do not end in CR LF; listed as its repaired copy "
            << copy.filename().string() << "\n";
  return copy;
}

bool Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::cerr << gName << ": " << (error ? error : "?") << " in " << sql << "\n";
  sqlite3_free(error);
  return false;
}

// The builder's mark in every library it writes (the database header's application id, "VELD"),
// by which it knows a file at OUT that it may write over.
constexpr std::uint32_t kLibraryMark = 0x56454C44;

// A library this builder made: a database whose header carries its mark, or, written before the
// mark, a rollback-journal database with a table Photo whose one General row has the builder as
// its Creator. The file is only read (a database in another journal mode is not opened, so that
// no side file is made beside it).
bool MadeByThisBuilder(const std::string& path) {
  unsigned char header[100] = {};
  {
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  }
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const std::uint32_t mark = std::uint32_t(header[68]) << 24 | std::uint32_t(header[69]) << 16 |
                             std::uint32_t(header[70]) << 8 | header[71];
  if (mark == kLibraryMark) return true;
  if (header[18] != 1 || header[19] != 1) return false;
  sqlite3* db = nullptr;
  bool made = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  made = made &&
         sqlite3_prepare_v2(db,
                            "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Photo'), "
                            "(SELECT count(*) FROM General), (SELECT Creator FROM General)",
                            -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1 && sqlite3_column_int(st, 1) == 1 &&
         sqlite3_column_type(st, 2) == SQLITE_TEXT &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))) == "cyxbuild";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return made;
}

// What stands at OUT, which the library may replace only when it is a library this builder made.
struct OutPath {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
};

// Why nothing may be written at out (empty when the library may go there), with what stands there.
std::string OutRefusal(const std::string& out, OutPath& at) {
  struct stat st {};
  if (::lstat(out.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
  }
  at = {true, st.st_dev, st.st_ino, st.st_mode & 07777};
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is no regular file";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (MadeByThisBuilder(out)) return {};
  if (FormatForPath(out) != PhotometricFormat::None) return "it is a photometric file";
  return "it is a file that is not a library " + gName + " made";
}

// Writes the library into the new file at path (made empty beside OUT).
bool WriteInto(const std::string& path, const Options& o, const std::vector<Row>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::cerr << gName << ": cannot write " << o.out << "\n";
    sqlite3_close(db);
    return false;
  }
  std::vector<std::string> columns = kBase;
  std::string create = "CREATE TABLE Photo (";
  for (const std::string& c : kBase)
    create += (c == kBase.front() ? "\"" : ", \"") + c + "\" " + (c == "NodeType" || c == "Photo_idx" ? "INTEGER" : "TEXT");
  if (!o.old)
    for (const auto& [name, type] : CurrentColumns()) {
      create += ", \"" + name + "\" " + type;
      columns.push_back(name);
    }
  bool ok = Exec(db, "PRAGMA application_id = " + std::to_string(std::int32_t(kLibraryMark))) && Exec(db, create + ")");
  if (ok && o.general) {
    ok = Exec(db, "CREATE TABLE General (DateCreated TEXT, TimeCreated TEXT, Creator TEXT, Password TEXT)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO General VALUES (?1, ?2, 'cyxbuild', '')", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, o.date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, o.time.c_str(), -1, SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
  }
  std::string names, marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", \"" : "\"") + columns[i] + "\"";
    marks += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  sqlite3_stmt* insert = nullptr;
  ok = ok && Exec(db, "BEGIN") &&
       sqlite3_prepare_v2(db, ("INSERT INTO Photo (" + names + ") VALUES (" + marks + ")").c_str(), -1, &insert,
                          nullptr) == SQLITE_OK;
  for (std::size_t n = 0; ok && n < rows.size(); ++n) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string& c = columns[i];
      const auto it = rows[n].find(c);
      const int at = static_cast<int>(i) + 1;
      if (c == "Photo_idx")
        sqlite3_bind_int64(insert, at, static_cast<sqlite3_int64>(n + 1));
      else if (c == "NodeType")
        sqlite3_bind_int(insert, at, std::stoi(rows[n].at(c)));
      else if (it != rows[n].end())
        sqlite3_bind_text(insert, at, it->second.c_str(), -1, SQLITE_TRANSIENT);
      else if (i < kBase.size())
        sqlite3_bind_text(insert, at, "", 0, SQLITE_STATIC);
    }
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT");
  if (!ok) std::cerr << gName << ": " << sqlite3_errmsg(db) << "\n";
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  return ok;
}

// Writes the library whole at OUT: over what stood there only when that is still the library of
// this builder that was found there at the start, and to a free OUT only while it stays free, so
// that nothing put there meanwhile is replaced.
bool Write(const Options& o, const std::vector<Row>& rows, const OutPath& at) {
  struct NotMade {};
  rt::WriteWhole how;
  how.over = at.exists ? rt::WriteOver::Name : rt::WriteOver::FreeName;
  // The new library has the mode of the one it replaces, or the mode a new file gets.
  if (at.exists) how.mode = static_cast<int>(at.mode);
  how.onlyOverFound = at.exists;
  how.foundDevice = at.device;
  how.foundInode = at.inode;
  try {
    const bool written = rt::WriteFileAtomic(
        o.out,
        [&](int, const std::string& path) {
          const bool made = WriteInto(path, o, rows);
          ::unlink((path + "-journal").c_str());
          if (!made) throw NotMade{};
        },
        how);
    if (!written)
      std::cerr << gName << ": " << o.out
                << (at.exists ? " changed while the library was made; it is left as it is\n"
                              : " appeared while the library was made; it is left as it is\n");
    return written;
  } catch (const NotMade&) {
    return false;
  } catch (const rt::RuntimeError& e) {
    std::cerr << gName << ": cannot write " << o.out << " (" << e.description() << ")\n";
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) gName = fs::path(argv[0]).filename().string();
  Options o;
  bool usage = false;
  std::vector<std::string> plain;
  for (int i = 1; i < argc && !usage; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--calc") o.calc = true;
    else if (a == "--old") o.old = true;
    else if (a == "--no-general") o.general = false;
    else if (a == "--records" && hasValue) o.records = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--date" && hasValue) o.date = argv[++i];
    else if (a == "--time" && hasValue) o.time = argv[++i];
    else if (a == "--picture" && hasValue) usage = !ParseNamed(argv[++i], o.picture);
    else if (a == "--symbol" && hasValue) usage = !ParseNamed(argv[++i], o.symbol);
    else if (a == "--info" && hasValue) usage = !ParseNamed(argv[++i], o.info);
    else if (!a.empty() && a[0] != '-') plain.push_back(a);
    else usage = true;
  }
  if (plain.size() != 2 || o.records < 0 || (o.old && (!o.symbol.empty() || !o.info.empty()))) usage = true;
  if (usage || !fs::is_directory(plain[0])) {
    std::cerr << "usage: " << gName << " [--calc] [--old] [--no-general] [--records N] [--date D] [--time T] "
                 "[--picture ROW=NAME] [--symbol ROW=NAME] [--info ROW=NAME] FOLDER OUT.cyx\n"
                 "(--symbol and --info need the current columns, not --old)\n";
    return 2;
  }
  o.folder = plain[0];
  o.out = plain[1];
  // Only a new path or a library this builder made is written: anything else at OUT is the
  // user's, and stays as it is.
  OutPath outAt;
  if (const std::string refusal = OutRefusal(o.out, outAt); !refusal.empty()) {
    std::cerr << gName << ": " << o.out << ": not written, " << refusal
              << "; a library goes only to a new path or over a library " << gName << " made\n";
    return 2;
  }
  // The library tool finds each stored name inside the folder that holds the library file, walking
  // down from it without following a link: FOLDER must lie there, and every name starts with the
  // way from that folder to FOLDER. Both are taken as the file system has them (links resolved), so
  // that a link on FOLDER's way down, which the tool would not follow, leaves it outside.
  std::error_code folderError;
  const fs::path outFolder = fs::absolute(o.out).parent_path();
  const fs::path libraryFolder = fs::canonical(outFolder, folderError);
  if (folderError) {
    std::cerr << gName << ": cannot write " << o.out << ": the folder " << outFolder.string() << " is not found\n";
    return 2;
  }
  const fs::path listedFolder = fs::canonical(o.folder, folderError);
  fs::path fromLibrary = folderError ? fs::path() : listedFolder.lexically_relative(libraryFolder);
  if (fromLibrary.empty() || *fromLibrary.begin() == "..") {
    std::cerr << gName << ": no library written: the library tool looks for a library's files only in the folder "
              << "that holds the library file (" << libraryFolder.string() << ") and below it, without following "
              << "links, and " << o.folder << " does not lie there; write the library into "
              << (folderError ? fs::path(o.folder) : listedFolder).string() << " or into a folder above it\n";
    return 2;
  }
  if (fromLibrary == ".") fromLibrary.clear();
  const std::string storedFolder = Stored(fromLibrary);
  // A name below FOLDER ("\"-relative) as the library stores it; an empty one stays empty.
  const auto storedName = [&](const std::string& belowFolder) {
    if (belowFolder.empty()) return belowFolder;
    const bool separated = belowFolder[0] == '\\' || belowFolder[0] == '/';
    return storedFolder + (separated ? "" : "\\") + belowFolder;
  };

  // A reader's notice (a repair, a message box) goes to stderr.
  rt::SetAppTitle(gName);
  rt::SetMsgBoxHook([](const std::string& prompt, int, const std::string&) {
    if (!gQuiet) std::cerr << prompt << "\n";
    return rt::vbOK;
  });
  std::string pattern = (fs::temp_directory_path() / "cyxbuild-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << gName << ": cannot make a scratch folder\n";
    return 2;
  }
  const fs::path scratch = pattern;
  // The scratch folder goes on every way out, a failure's included.
  struct ScratchGone {
    fs::path path;
    ~ScratchGone() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } scratchGone{scratch};
  try {

  // Names given to rows are the library's own files, not photometric files of the tree.
  std::set<std::string> named;
  for (const auto* m : {&o.picture, &o.symbol, &o.info})
    for (const auto& [row, name] : *m) named.insert(name);
  const fs::path outPath = fs::absolute(o.out).lexically_normal();

  std::vector<Row> rows;
  std::vector<Row> files;  // the file rows, for --records
  int counter = 0;
  // The walk enters real folders only, each once: a link to a folder (which may lead out of the
  // tree or back into it) and a folder met before are skipped with a line each, as is a folder
  // that cannot be read.
  std::set<std::pair<dev_t, ino_t>> walked;
  const auto enter = [&](const fs::path& p) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(p, ec);
    if (fs::is_symlink(own)) {
      if (fs::is_directory(p, ec)) std::cerr << gName << ": " << p.string() << ": skipped, a link to a folder\n";
      return false;
    }
    if (!fs::is_directory(own)) return false;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return false;
    if (!walked.insert({st.st_dev, st.st_ino}).second) {
      std::cerr << gName << ": " << p.string() << ": skipped, a folder already walked\n";
      return false;
    }
    return true;
  };
  const auto isFolder = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec)) || fs::is_directory(p, ec);
  };
  const auto list = [&](const fs::path& dir) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) std::cerr << gName << ": " << dir.string() << ": skipped, " << ec.message() << "\n";
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  // A file's row below the node key (tree path fullpath), for the file p that lies at relative
  // below the folder; a file the library tool would not read has none (ListedFile says why), and
  // a file listed already (as another's repaired copy) none again.
  std::set<std::string> listed;
  const auto addFile = [&](const fs::path& p, const std::string& key, const std::string& fullpath,
                           const fs::path& relative) {
    if (fs::absolute(p).lexically_normal() == outPath || named.count(Stored(relative / p.filename())) != 0) return;
    PhotometricRecord toolRecord;
    const std::optional<fs::path> file =
        ListedFile(p, libraryFolder.string(), storedName(Stored(relative / p.filename())), scratch, toolRecord);
    if (!file) return;
    const std::string name = file->filename().string(), stored = storedName(Stored(relative / name));
    if (!listed.insert(stored).second) return;
    Row row = FileColumns(*file, scratch, o.calc, toolRecord);
    row.insert({{"NodeType", "2"}, {"Relative", key}, {"Text", name}, {"Fullpath", fullpath + "\\" + name},
                {"Filename", stored}});
    files.push_back(row);
    rows.push_back(row);
  };
  std::function<void(const fs::path&, const std::string&, const std::string&, const fs::path&)> walk =
      [&](const fs::path& dir, const std::string& key, const std::string& fullpath, const fs::path& relative) {
        for (const fs::path& p : list(dir)) {
          const std::string name = p.filename().string();
          if (isFolder(p)) {
            if (!enter(p)) continue;
            const std::string child = key + "." + std::to_string(++counter), path = fullpath + "\\" + name;
            rows.push_back({{"NodeType", "1"}, {"Key", child}, {"Relative", key}, {"Text", name}, {"Fullpath", path}});
            walk(p, child, path, relative / name);
          } else {
            addFile(p, key, fullpath, relative);
          }
        }
      };
  if (struct stat st {}; ::stat(o.folder.c_str(), &st) == 0) walked.insert({st.st_dev, st.st_ino});
  const std::vector<fs::path> top = list(o.folder);
  // The files lying in the folder itself form a branch of the folder's name (the first of its
  // names that no folder in it has), so that none of them is lost.
  std::set<std::string> topNames;
  for (const fs::path& p : top) topNames.insert(p.filename().string());
  std::string own = fs::absolute(o.folder).lexically_normal().filename().string();
  if (own.empty()) own = fs::absolute(o.folder).lexically_normal().parent_path().filename().string();
  if (own.empty()) own = "Library";
  const std::string base = own;
  for (int n = 2; topNames.count(own) != 0; ++n) own = base + " (" + std::to_string(n) + ")";
  const std::string ownKey = "B" + std::to_string(++counter);
  const std::size_t ownAt = rows.size();
  rows.push_back({{"NodeType", "0"}, {"Key", ownKey}, {"Relative", ""}, {"Text", own}, {"Fullpath", own}});
  for (const fs::path& p : top)
    if (!isFolder(p)) addFile(p, ownKey, own, "");
  if (rows.size() == ownAt + 1) {
    rows.pop_back();
    --counter;
  }
  for (const fs::path& p : top) {
    if (!isFolder(p) || !enter(p)) continue;
    const std::string key = "B" + std::to_string(++counter), name = p.filename().string();
    rows.push_back({{"NodeType", "0"}, {"Key", key}, {"Relative", ""}, {"Text", name}, {"Fullpath", name}});
    walk(p, key, name, name);
  }
  // A library without a file would show nothing: it is not written.
  if (files.empty()) {
    std::cerr << gName << ": no file in or below " << o.folder
              << " that the library tool reads (each skipped file is named above); no library written\n";
    return 2;
  }
  if (o.records > 0) {
    const std::string key = "B" + std::to_string(++counter);
    rows.push_back({{"NodeType", "0"}, {"Key", key}, {"Relative", ""}, {"Text", "Records"}, {"Fullpath", "Records"}});
    std::string group, groupPath;
    for (long n = 0; n < o.records; ++n) {
      if (n % 100 == 0) {
        group = key + "." + std::to_string(++counter);
        groupPath = "Records\\Group " + std::to_string(n / 100 + 1);
        rows.push_back({{"NodeType", "1"}, {"Key", group}, {"Relative", key},
                        {"Text", "Group " + std::to_string(n / 100 + 1)}, {"Fullpath", groupPath}});
      }
      Row row = files[static_cast<std::size_t>(n) % files.size()];
      row["Text"] = std::to_string(n + 1) + " " + row["Text"];
      row["Relative"] = group;
      row["Fullpath"] = groupPath + "\\" + row["Text"];
      rows.push_back(row);
    }
  }
  for (const auto& [column, names] : std::vector<std::pair<const char*, const std::map<std::string, std::string>*>>{
           {"Picture", &o.picture}, {"Symbol", &o.symbol}, {"InfoURLFilename", &o.info}})
    for (const auto& [fullpath, name] : *names) {
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.at("Fullpath") == fullpath; });
      if (row == rows.end()) {
        std::cerr << gName << ": no row " << fullpath << "\n";
        return 2;
      }
      (*row)[column] = storedName(name);
    }
  return Write(o, rows, outAt) ? 0 : 2;
  } catch (const std::exception& e) {
    std::cerr << gName << ": " << e.what() << "\n";
    return 2;
  }
}
