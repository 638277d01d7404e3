#include "tools/library/PhotoDB.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ContainedPath.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/FileDescriptor.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxDetails.h"

namespace Catalyx {

std::string LibraryAppName = FileSystemAppName;
std::string CurrentLibraryFolder;

namespace {
// A setting that reads as true: the word True in any letter case or a number other than 0.
bool ReadsTrue(const std::string& value) {
  const std::string v = rt::Trim(value);
  if (rt::UCase(v) == "TRUE") return true;
  return rt::IsNumeric(v) && rt::Val(v) != 0;
}
}  // namespace

std::string gfnChooseLibraryAppName() {
  if (platform::GetSetting(OlderAppName, "Catalyx", "CatalyxCurLocation").empty())
    return FileSystemAppName;
  if (ReadsTrue(platform::GetSetting(OlderAppName, "Catalyx", "_CatalyxMovedToFSSettings")))
    return FileSystemAppName;
  return OlderAppName;
}

}  // namespace Catalyx

namespace PhotoDB {

namespace {

constexpr int kErrObjectNotSet = 91;
constexpr int kErrInvalidUseOfNull = 94;
constexpr int kErrFileInUse = 3045;
constexpr int kErrNotADatabase = 3343;
constexpr int kErrCouldNotFindFile = 3024;

// What a library may hold: rows of Photo, and bytes of any one value (a text of the tree's
// columns at most kMaxTreeText). A file beyond them is refused as no library.
constexpr long long kMaxPhotoRows = 200000;
constexpr int kMaxValueBytes = 1 << 20;
constexpr int kMaxTreeText = 4096;
constexpr int kErrOverflow = 6;
// The work one query may do, in the engine's instructions: many times what a read of the largest
// library takes, so that only a file built to stall the tool reaches it. The handler is asked
// every kWorkStep instructions.
constexpr int kWorkStep = 1000;
constexpr long long kWorkBudget = 400000;  // calls of the handler, so 400 million instructions

int OnProgress(void* work) { return ++*static_cast<long long*>(work) > kWorkBudget ? 1 : 0; }

bool FileSystemMode() { return Catalyx::LibraryAppName == Catalyx::FileSystemAppName; }

// The URI that opens the library at path read-only and immutable: the engine then reads the file
// alone and never looks for a journal or WAL file beside it, so that none another user put there
// is rolled into the library or read with it.
std::string ImmutableUri(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

// The journal or WAL file beside the library at path that is not this user's own regular file
// (another user's in a shared folder, a link); empty when there is none.
std::string ForeignSideFile(const std::string& path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    struct stat st {};
    const std::string side = path + suffix;
    if (::lstat(side.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) return side;
  }
  return {};
}

// True when no other user can put a file beside the library at path: its folder is this user's or
// root's and writable by no one else. Only such a library is written (brought up to date), since
// the engine's writes read back any journal that stands beside the file.
bool OnlyOwnerWritesBeside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const rt::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  return dir.get() >= 0 && ::fstat(dir.get(), &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// One open library file: its advisory lock and its connection.
class Library {
 public:
  ~Library() { Close(); }
  // Opens path with the lock (exclusive or shared, never waiting) and the connection (read-only
  // or read-write); raises the engine's error when the file cannot be had or is no database.
  void Open(const std::string& path, bool exclusive, bool readOnly) {
    Close();
    fd_ = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0 && !readOnly && errno == EACCES)
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      const int err = errno;
      Close();
      if (err == ENOENT) throw rt::RuntimeError(kErrCouldNotFindFile, "Could not find file '" + path + "'.");
      throw rt::RuntimeError(kErrFileInUse, "Could not use '" + path + "'; file already in use.");
    }
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      Close();
      throw rt::RuntimeError(kErrFileInUse, "Could not use '" + path + "'; file already in use.");
    }
    if (const std::string side = ForeignSideFile(path); !side.empty()) {
      Close();
      throw rt::RuntimeError(kErrFileInUse, "Could not use '" + path + "'; the file '" + side +
                                                "' beside it is not yours and could change what it holds.");
    }
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(readOnly ? ImmutableUri(path).c_str() : path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      Close();
      throw rt::RuntimeError(kErrNotADatabase, "Unrecognized database format '" + path + "'.");
    }
    // A library is outside input: its schema may not run functions with side effects.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
    sqlite3_busy_timeout(db_, 0);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // Every query on the file ends after a bounded amount of work (SQLITE_INTERRUPT, raised as
    // the engine's error), whatever the file asks the engine to compute.
    work_ = 0;
    sqlite3_progress_handler(db_, kWorkStep, OnProgress, &work_);
    // A branch's read goes through the whole table, and every branch change reads it again: its
    // pages stay in the connection's cache (up to 32 MB) while the file is unchanged.
    sqlite3_exec(db_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // Photo and General, where the file has them, are plain tables: a view (which may recurse
    // without end or make texts of any size) or a virtual table is no library, and neither is a
    // table with hidden or generated columns, whose expressions every read would run.
    int others = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT count(*) FROM sqlite_master WHERE (name = 'Photo' COLLATE NOCASE OR "
                           "name = 'General' COLLATE NOCASE) AND (type <> 'table' OR "
                           "upper(substr(ltrim(sql), 1, 12)) <> 'CREATE TABLE')",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      others = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    if (others == 0) {
      others = -1;
      if (sqlite3_prepare_v2(db_,
                             "SELECT (SELECT count(*) FROM pragma_table_xinfo('Photo') WHERE hidden <> 0) + "
                             "(SELECT count(*) FROM pragma_table_xinfo('General') WHERE hidden <> 0)",
                             -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        others = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    if (others != 0) {
      Close();
      throw rt::RuntimeError(kErrNotADatabase, "Unrecognized database format '" + path + "'.");
    }
  }
  void Close() noexcept {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  sqlite3* db() const { return db_; }
  // A new query: its work is counted from nothing.
  void StartWork() { work_ = 0; }

 private:
  long long work_ = 0;
  int fd_ = -1;
  sqlite3* db_ = nullptr;
};

// A prepared statement, finalized with its owner.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Library* owner = nullptr;
  std::map<std::string, int> columns;  // upper-cased column name -> index
  ~Statement() { Reset(); }
  // Runs the statement again from its first row, with a new work budget.
  void Restart() {
    sqlite3_reset(stmt);
    if (owner != nullptr) owner->StartWork();
  }
  void Reset() noexcept {
    if (stmt != nullptr) sqlite3_finalize(stmt);
    stmt = nullptr;
    columns.clear();
  }
  void Prepare(Library& library, const Selection& selection) {
    Reset();
    owner = &library;
    sqlite3* db = library.db();
    if (db == nullptr) throw rt::RuntimeError(kErrObjectNotSet, "Object variable or With block variable not set");
    if (sqlite3_prepare_v2(db, selection.Sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db);
      Reset();
      throw rt::RuntimeError(3061, message);
    }
    library.StartWork();
    for (std::size_t i = 0; i < selection.Params.size(); ++i)
      sqlite3_bind_text(stmt, static_cast<int>(i) + 1, selection.Params[i].c_str(),
                        static_cast<int>(selection.Params[i].size()), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) columns.emplace(rt::UCase(sqlite3_column_name(stmt, i)), i);
  }
  // Steps to the next row: false at the end; an engine error raises.
  bool Next() {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_INTERRUPT) throw rt::RuntimeError(kErrTooMuchWork, "The library asks for more work than a library takes.");
    throw rt::RuntimeError(3343, sqlite3_errmsg(sqlite3_db_handle(stmt)));
  }
  int Column(const std::string& name) const {
    const auto it = columns.find(rt::UCase(name));
    if (it == columns.end()) throw rt::RuntimeError(3265, "Item not found in this collection.");
    return it->second;
  }
  bool IsNull(int col) const { return sqlite3_column_type(stmt, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    if (IsNull(col)) throw rt::RuntimeError(kErrInvalidUseOfNull);
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
  }
  double Number(int col) const {
    switch (sqlite3_column_type(stmt, col)) {
      case SQLITE_NULL: throw rt::RuntimeError(kErrInvalidUseOfNull);
      case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(stmt, col));
      case SQLITE_FLOAT: return sqlite3_column_double(stmt, col);
      case SQLITE_TEXT: return rt::CDbl(Text(col));
      default: throw rt::RuntimeError(rt::errTypeMismatch);
    }
  }
};

Library gLibrary;
bool gOpen = false;
Statement gNodeRows;
// The rows of gNodeRows that have a Fullpath, in their order: the hash of the path and the rowid,
// which gRowById reads back, so that a node's record is found by a scan of these numbers (the
// first row whose path is the node's, as a walk from the first row finds it) rather than by a
// walk through the branch.
std::vector<std::pair<std::size_t, sqlite3_int64>> gRowIds;
Statement gRowById;
constexpr const char* kRowIdColumn = "NodeRowid";

const char* const kZones[] = {"FL", "FM", "FH", "FVH", "BL", "BM", "BH", "BVH", "UL", "UH"};

// Adds each added column that Photo lacks, and General when it is missing; failures are passed
// over so that a library that cannot be written goes through unchanged.
void Upgrade(sqlite3* db) {
  std::map<std::string, bool> have;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(Photo)", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      have[rt::UCase(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))] = true;
  }
  sqlite3_finalize(st);
  auto add = [&](const AddedColumn& c) {
    if (have.count(rt::UCase(c.Name)) != 0) return;
    const std::string sql = std::string("ALTER TABLE Photo ADD COLUMN \"") + c.Name + "\" " + c.Type;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  };
  const auto& cols = AddedPhotoColumns();
  add(cols[0]);
  add(cols[1]);
  bool general = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'General' COLLATE NOCASE",
                         -1, &st, nullptr) == SQLITE_OK)
    general = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (!general)
    sqlite3_exec(db, "CREATE TABLE General (DateCreated TEXT, TimeCreated TEXT, Creator TEXT, Password TEXT)",
                 nullptr, nullptr, nullptr);
  for (std::size_t i = 2; i < cols.size(); ++i) add(cols[i]);
}

// A text of the tree's columns; a longer one than a library holds raises 6 "Overflow".
std::string TreeText(const Statement& st, int col) {
  if (!st.IsNull(col) && sqlite3_column_bytes(st.stmt, col) > kMaxTreeText) throw rt::RuntimeError(kErrOverflow);
  return st.Text(col);
}

// The hash of a text column's bytes.
std::size_t PathHash(const Statement& st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, col));
  const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, col));
  return std::hash<std::string_view>{}(p == nullptr ? std::string_view() : std::string_view(p, n));
}

// True when the open file's Photo is a table within the caps on rows and tree texts.
bool PhotoWithinCaps(Library& library) {
  Statement st;
  st.Prepare(library, {"SELECT count(*), max(length(CAST(Key AS BLOB))), max(length(CAST(Relative AS BLOB))), "
                  "max(length(CAST(Text AS BLOB))), max(length(CAST(Fullpath AS BLOB))) FROM Photo",
                  {}});
  if (!st.Next()) return false;
  if (sqlite3_column_int64(st.stmt, 0) > kMaxPhotoRows) return false;
  for (int i = 1; i <= 4; ++i)
    if (sqlite3_column_int64(st.stmt, i) > kMaxTreeText) return false;
  return true;
}

std::string EscapeLike(const std::string& key) {
  std::string out;
  for (const char c : key) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

float Single(double v) { return rt::CSng(v); }

}  // namespace

const std::vector<AddedColumn>& AddedPhotoColumns() {
  static const std::vector<AddedColumn> columns = [] {
    std::vector<AddedColumn> c{{"Symbol", "TEXT"}, {"ParentSymbol", "TEXT"}};
    static std::vector<std::string> names;
    names.reserve(30);
    for (const char* suffix : {"", "ptLamp", "ptLum"})
      for (const char* z : kZones) names.push_back(std::string(z) + suffix);
    for (const auto& n : names) c.push_back({n.c_str(), "REAL"});
    c.push_back({"LCSRating", "TEXT"});
    c.push_back({"LCSSet", "INTEGER"});
    c.push_back({"LER", "REAL"});
    c.push_back({"InfoURLFilename", "TEXT"});
    for (const char* n : {"TotalLumens", "TotalLLF", "LumLumens", "LumEff", "LumLLF", "LumensPerLamp"})
      c.push_back({n, "REAL"});
    return c;
  }();
  return columns;
}

Selection BranchSelection(const std::string& key) {
  // Only the tree's columns: the record loader reads a row's others by its rowid, and the sort
  // by Photo_idx then carries seven columns of each row rather than all of them. A library's rows
  // mostly lie in Photo_idx order already, and are then read without the sort.
  const std::string unsorted = std::string("SELECT rowid AS ") + kRowIdColumn +
                               ", NodeType, Relative, Key, Text, Photo_idx, Fullpath FROM Photo WHERE Relative "
                               "LIKE ?1 ESCAPE '\\' OR Key LIKE ?1 ESCAPE '\\'";
  return {unsorted + " ORDER BY Photo_idx", {EscapeLike(key) + "%"}, unsorted};
}

void gsbOpenLibrary(const std::string& path) {
  gsbCloseLibrary();
  const bool fileSystem = FileSystemMode();
  bool probed = true;
  try {
    Library probe;
    probe.Open(path, true, true);
  } catch (const rt::RuntimeError&) {
    probed = false;
  }
  // The library is only read: by a connection that sees the file alone. In use elsewhere, missing
  // or no database, it is opened shared, without the upgrade; only a library whose folder no other
  // user writes into is upgraded.
  if (probed && OnlyOwnerWritesBeside(path)) {
    try {
      Library upgrade;
      upgrade.Open(path, true, false);
      Upgrade(upgrade.db());
    } catch (const rt::RuntimeError&) {
    }
  }
  gLibrary.Open(path, probed && fileSystem, true);
  gOpen = true;
}

void gsbCloseLibrary() noexcept {
  gNodeRows.Reset();
  gRowById.Reset();
  gRowIds.clear();
  gLibrary.Close();
  gOpen = false;
}

bool gfnLibraryOpen() { return gOpen; }

namespace {

// Reads the rows of query as gsbReadNodes does; rising stops the read at the first row whose
// Photo_idx is not a number above the one before, with false.
bool ReadNodeRows(const Selection& query, NodeArrays& rows, bool rising) {
  gNodeRows.Reset();
  gRowIds.clear();
  rows = NodeArrays{};
  rows.NodeType.ReDim(0);
  rows.Relative.ReDim(0);
  rows.Key.ReDim(0);
  rows.Text.ReDim(0);
  rows.PhotoIdx.ReDim(0);
  rows.Fullpath.ReDim(0);
  gNodeRows.Prepare(gLibrary, query);
  const int cType = gNodeRows.Column("NodeType"), cRelative = gNodeRows.Column("Relative"),
            cKey = gNodeRows.Column("Key"), cText = gNodeRows.Column("Text"),
            cIdx = gNodeRows.Column("Photo_idx"), cFull = gNodeRows.Column("Fullpath");
  const auto rowId = gNodeRows.columns.find(rt::UCase(kRowIdColumn));
  // The counts are 32-bit: a branch of more than 32,767 rows is read whole, up to the cap.
  int n = 0;
  double last = 0;
  while (gNodeRows.Next()) {
    if (rising) {
      // Numbers rising as doubles rise as the engine compares them.
      const int type = sqlite3_column_type(gNodeRows.stmt, cIdx);
      if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
      const double idx = sqlite3_column_double(gNodeRows.stmt, cIdx);
      if (n > 0 && idx <= last) return false;
      last = idx;
    }
    if (n >= kMaxPhotoRows) throw rt::RuntimeError(kErrOverflow);
    if (rowId != gNodeRows.columns.end() && !gNodeRows.IsNull(cFull))
      gRowIds.emplace_back(PathHash(gNodeRows, cFull), sqlite3_column_int64(gNodeRows.stmt, rowId->second));
    ++n;
    rows.NodeType.ReDimPreserve(n);
    rows.Relative.ReDimPreserve(n);
    rows.Key.ReDimPreserve(n);
    rows.Text.ReDimPreserve(n);
    rows.PhotoIdx.ReDimPreserve(n);
    rows.Fullpath.ReDimPreserve(n);
    rows.NodeType(n) = rt::CInt(gNodeRows.Number(cType));
    rows.Relative(n) = TreeText(gNodeRows, cRelative);
    rows.Key(n) = TreeText(gNodeRows, cKey);
    rows.Text(n) = TreeText(gNodeRows, cText);
    rows.PhotoIdx(n) = rt::CLng(gNodeRows.Number(cIdx));
    rows.Fullpath(n) = TreeText(gNodeRows, cFull);
  }
  return true;
}

}  // namespace

void gsbReadNodes(const Selection& selection, NodeArrays& rows) {
  // The unsorted rows, when they come in the sort's order, are the sorted query's rows; a row out
  // of that order or one that does not read is left to the sorted query, which raises as it does.
  if (!selection.Unsorted.empty()) {
    try {
      if (ReadNodeRows({selection.Unsorted, selection.Params}, rows, true)) return;
    } catch (const rt::RuntimeError&) {
    }
  }
  ReadNodeRows(selection, rows, false);
}

void gsbReadBranchKeys(rt::Array1<std::string>& keys) {
  keys.ReDim(0);
  Statement st;
  st.Prepare(gLibrary, {"SELECT Key FROM Photo WHERE NodeType = 0", {}});
  int n = 0;
  while (st.Next()) {
    if (n >= kMaxPhotoRows) throw rt::RuntimeError(kErrOverflow);
    ++n;
    keys.ReDimPreserve(n);
    keys(n) = TreeText(st, 0);
  }
}

int gfnReadGeneral(const std::string& path, std::string& dateCreated, std::string& timeCreated,
                   std::string& creator, std::string& password) {
  try {
    Library file;
    file.Open(path, FileSystemMode(), true);
    if (!PhotoWithinCaps(file)) return 0;
    Statement st;
    st.Prepare(file, {"SELECT DateCreated, TimeCreated, Creator, Password FROM General LIMIT 1", {}});
    if (st.Next()) {
      std::string* outputs[] = {&dateCreated, &timeCreated, &creator, &password};
      for (int i = 0; i < 4; ++i)
        if (!st.IsNull(i)) *outputs[i] = st.Text(i);
    }
    return -1;
  } catch (const std::exception&) {
    return 0;
  }
}

void gsbLoadRecord(const std::string& nodePath) {
  auto& records = VeldraMain::ScratchRecords;
  records.ReDim(0);
  if (gNodeRows.stmt == nullptr) return;
  // The row: by its rowid when the selection named them, else by a walk from the first row.
  Statement* found = nullptr;
  try {
    if (gNodeRows.columns.count(rt::UCase(kRowIdColumn)) != 0) {
      const std::size_t hash = std::hash<std::string_view>{}(nodePath);
      for (const auto& [pathHash, id] : gRowIds) {
        if (pathHash != hash) continue;
        if (gRowById.stmt == nullptr) gRowById.Prepare(gLibrary, {"SELECT * FROM Photo WHERE rowid = ?1", {}});
        gRowById.Restart();
        sqlite3_bind_int64(gRowById.stmt, 1, id);
        const int cFull = gRowById.Column("Fullpath");
        if (gRowById.Next() && !gRowById.IsNull(cFull) && gRowById.Text(cFull) == nodePath) {
          found = &gRowById;
          break;
        }
      }
    } else {
      gNodeRows.Restart();
      const int cFull = gNodeRows.Column("Fullpath");
      while (found == nullptr && gNodeRows.Next())
        if (!gNodeRows.IsNull(cFull) && gNodeRows.Text(cFull) == nodePath) found = &gNodeRows;
    }
    if (found == nullptr) return;
  } catch (const std::exception&) {
    records.ReDim(0);
    return;
  }
  records.ReDim(1);
  PhotometricRecord& r = records(1);
  const Statement& row = *found;
  auto text = [&](const char* column, std::string& field, bool nullTested) {
    const int c = row.Column(column);
    if (nullTested && row.IsNull(c)) return;
    field = row.Text(c);
  };
  auto single = [&](const std::string& column, float& field) {
    const int c = row.Column(column);
    if (row.IsNull(c)) return;
    field = Single(row.Number(c));
  };
  try {
    r.NodeType = rt::CInt(row.Number(row.Column("NodeType")));
    text("Fullpath", r.FullPath, false);
    text("Picture", r.PictureFilename, false);
    text("ParentPicture", r.ParentPicture, false);
    text("Symbol", r.Symbol, true);
    text("ParentSymbol", r.ParentSymbol, true);
    if (!r.Symbol.empty() && rt::UCase(r.Symbol).find(".SY_") != std::string::npos) {
      // The symbol's name is resolved inside the library folder: one that leaves it counts as
      // missing, as one that is not there does.
      const auto symbol = platform::ReadInside(Catalyx::CurrentLibraryFolder, r.Symbol, Catalyx::SymbolFirstBytes,
                                               Catalyx::gfnOwnFilesOnly(Catalyx::CurrentLibraryFolder));
      if (!symbol || !Catalyx::gfnSymbolNamesItself(symbol->Path, symbol->Bytes)) {
        r.Symbol.clear();
        r.ParentSymbol.clear();
      }
    }
    text("Manufac", r.Manufac, false);
    text("Filename", r.Filename, false);
    text("FileDateTime", r.FileDateTime, false);
    text("IESClass", r.IESClass, false);
    text("LongClass", r.LongClass, false);
    text("Cutoff", r.Cutoff, false);
    text("CIEType", r.CIEType, false);
    text("NemaTypeH", r.NemaTypeH, false);
    text("NemaTypeV", r.NemaTypeV, false);
    text("Description", r.Description, false);
    text("Test", r.Test, false);
    text("Date", r.IssueDate, false);
    text("LumCat", r.LumCat, false);
    text("Luminaire", r.Luminaire, false);
    text("LampCat", r.LampCat, false);
    text("Lamp", r.Lamp, false);
    text("Ballast", r.Ballast, false);
    float* lumens[] = {&r.FL, &r.FM, &r.FH, &r.FVH, &r.BL, &r.BM, &r.BH, &r.BVH, &r.UL, &r.UH};
    float* lamp[] = {&r.FLptLamp, &r.FMptLamp, &r.FHptLamp, &r.FVHptLamp, &r.BLptLamp,
                     &r.BMptLamp, &r.BHptLamp, &r.BVHptLamp, &r.ULptLamp, &r.UHptLamp};
    float* lum[] = {&r.FLptLum, &r.FMptLum, &r.FHptLum, &r.FVHptLum, &r.BLptLum,
                    &r.BMptLum, &r.BHptLum, &r.BVHptLum, &r.ULptLum, &r.UHptLum};
    for (int i = 0; i < 10; ++i) single(kZones[i], *lumens[i]);
    for (int i = 0; i < 10; ++i) single(std::string(kZones[i]) + "ptLamp", *lamp[i]);
    for (int i = 0; i < 10; ++i) single(std::string(kZones[i]) + "ptLum", *lum[i]);
    text("LCSRating", r.LCSRating, true);
    {
      const int c = row.Column("LCSSet");
      if (!row.IsNull(c)) r.LCSSet = row.Number(c) != 0 ? -1 : 0;
    }
    single("LER", r.LER);
    text("InfoURLFilename", r.InfoURLFilename, true);
    single("TotalLumens", r.TotalLumens);
    single("TotalLLF", r.TotalLLF);
    single("LumLumens", r.LumLumens);
    single("LumEff", r.LumEff);
    single("LumensPerLamp", r.LumensPerLamp);
  } catch (const std::exception&) {
    // The fields read before the failing column stay; the rest stay as cleared.
  }
}

}  // namespace PhotoDB
