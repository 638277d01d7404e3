#pragma once
// Small library databases (*.cyx) for the library tool's tests: the Photo table with the base
// columns (an older library) or with every column, a General row, rows given column by column
// (for rows that hold what no library built from files holds: Nulls, odd keys); and libraries of
// a folder of photometric files written by the library builder cyxbuild.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/library/PhotoDB.h"

namespace libfixture {

inline const std::vector<std::string>& BaseColumns() {
  static const std::vector<std::string> c{
      "Key", "Relative", "NodeType", "Text", "Photo_idx", "Fullpath", "Picture", "ParentPicture",
      "Manufac", "Filename", "FileDateTime", "IESClass", "LongClass", "Cutoff", "CIEType",
      "NemaTypeH", "NemaTypeV", "Description", "Test", "Date", "LumCat", "Luminaire", "LampCat",
      "Lamp", "Ballast"};
  return c;
}

// A row: column -> value; a missing base column is written as empty text (NodeType and Photo_idx
// as numbers), std::nullopt writes Null.
using Row = std::map<std::string, std::optional<std::string>>;

inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(message + " in " + sql);
  }
}

struct Options {
  bool Added = true;     // the upgrade's columns too
  bool General = true;   // a table General
  std::optional<std::string> DateCreated = "2026-01-02", TimeCreated = "10:11:12";
};

inline void Build(const std::string& path, const std::vector<Row>& rows, const Options& o = {}) {
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string create = "CREATE TABLE Photo (";
  std::vector<std::string> columns = BaseColumns();
  if (o.Added)
    for (const auto& c : PhotoDB::AddedPhotoColumns()) columns.push_back(c.Name);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& c = columns[i];
    const bool number = c == "NodeType" || c == "Photo_idx" || i >= BaseColumns().size() + 2;
    create += (i ? ", \"" : "\"") + c + "\" " + (number ? "REAL" : "TEXT");
  }
  Exec(db, create + ")");
  if (o.General) {
    Exec(db, "CREATE TABLE General (DateCreated TEXT, TimeCreated TEXT, Creator TEXT, Password TEXT)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO General VALUES (?1, ?2, 'builder', 'secret')", -1, &st, nullptr);
    if (o.DateCreated) sqlite3_bind_text(st, 1, o.DateCreated->c_str(), -1, SQLITE_TRANSIENT);
    if (o.TimeCreated) sqlite3_bind_text(st, 2, o.TimeCreated->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }
  Exec(db, "BEGIN");
  int idx = 0;
  for (const Row& row : rows) {
    ++idx;
    std::string names, marks;
    std::vector<std::optional<std::string>> values;
    for (const std::string& c : columns) {
      std::optional<std::string> v;
      const auto it = row.find(c);
      if (it != row.end()) {
        v = it->second;
      } else if (c == "Photo_idx") {
        v = std::to_string(idx);
      } else if (c == "NodeType") {
        v = "2";
      } else if (std::find(BaseColumns().begin(), BaseColumns().end(), c) != BaseColumns().end()) {
        v = "";
      } else {
        continue;  // an added column left Null
      }
      names += (names.empty() ? "\"" : ", \"") + c + "\"";
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(v);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("INSERT INTO Photo (" + names + ") VALUES (" + marks + ")").c_str(), -1,
                           &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i]) sqlite3_bind_text(st, static_cast<int>(i) + 1, values[i]->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }
  Exec(db, "COMMIT");
  sqlite3_close(db);
}

// The column names of Photo in table order.
inline std::vector<std::string> PhotoColumns(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA table_info(Photo)", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return names;
}

// A branch row, a folder row below parent and a file row below parent.
inline Row Branch(const std::string& key, const std::string& text) {
  return {{"NodeType", "0"}, {"Key", key}, {"Relative", ""}, {"Text", text}, {"Fullpath", text}};
}
inline Row Folder(const std::string& key, const std::string& parent, const std::string& text,
                  const std::string& fullpath) {
  return {{"NodeType", "1"}, {"Key", key}, {"Relative", parent}, {"Text", text}, {"Fullpath", fullpath}};
}
inline Row File(const std::string& parent, const std::string& text, const std::string& fullpath,
                const std::string& filename) {
  return {{"NodeType", "2"}, {"Key", ""}, {"Relative", parent}, {"Text", text}, {"Fullpath", fullpath},
          {"Filename", filename}};
}

// A library whose Photo.NodeType is a virtual generated column with a costly expression (about a
// third of a megabyte of text made for each row, every time a read takes the column), over
// `rows` file rows below one branch: a read of NodeType over the whole table takes long enough
// to stall a window, though the rows and texts are within every cap.
inline void BuildWithCostlyNodeType(const std::string& path, int rows) {
  Build(path, {Branch("A", "Alpha")});
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db, "ALTER TABLE Photo DROP COLUMN NodeType");
  Exec(db, "ALTER TABLE Photo ADD COLUMN NodeType INTEGER GENERATED ALWAYS AS "
           "(CASE WHEN length(hex(zeroblob(160000 + Photo_idx))) > 0 AND Key = 'A' THEN 0 ELSE 2 END) VIRTUAL");
  Exec(db, "INSERT INTO Photo (Key, Relative, Text, Photo_idx, Fullpath) WITH RECURSIVE r(n) AS (SELECT 1 "
           "UNION ALL SELECT n + 1 FROM r LIMIT " + std::to_string(rows) +
           ") SELECT '', 'A', 'f' || n || '.ies', n + 1, 'Alpha\\f' || n || '.ies' FROM r");
  sqlite3_close(db);
}

}  // namespace libfixture

#ifdef VELDRA_BIN_DIR
#include "platform/Processes.h"

namespace libfixture {

// Writes the library of the photometric files below folder to cyx with the library builder cyxbuild
// (build/bin; its options in tools/library/cyxbuild.cpp): empty when it did, else what
// went wrong.
inline std::string CyxBuild(const std::string& folder, const std::string& cyx,
                            std::vector<std::string> options = {}) {
  namespace P = platform::Processes;
  options.push_back(folder);
  options.push_back(cyx);
  const auto run = P::Start(std::string(VELDRA_BIN_DIR) + "/cyxbuild", options);
  if (!run.ok()) return "cyxbuild did not start: " + run.error;
  if (!P::Wait(run.pid, 120)) {
    P::Terminate(run.pid);
    return "cyxbuild did not end";
  }
  const auto code = P::ExitCode(run.pid);
  return code == 0 ? std::string() : "cyxbuild ended with " + std::to_string(code.value_or(-1));
}

}  // namespace libfixture
#endif

#include <fstream>
#include <sstream>

namespace libfixture {

// Copies a text file with every line ending in CR LF (the library readers' line end).
inline void CopyWithCrLf(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out;
  for (const char c : text.str()) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  std::ofstream(to, std::ios::binary) << out;
}

// A file row's columns, Null left out.
using Columns = std::map<std::string, std::string>;

// The file rows of a library by their file name.
inline std::map<std::string, Columns> FileRows(const std::string& cyx) {
  std::map<std::string, Columns> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(cyx.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM Photo WHERE NodeType = 2", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    Columns c;
    for (int k = 0; k < sqlite3_column_count(st); ++k)
      if (sqlite3_column_type(st, k) != SQLITE_NULL)
        c[sqlite3_column_name(st, k)] = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
    rows[c["Text"]] = c;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

}  // namespace libfixture

namespace libfixture {

// A subscription reply as the service encodes it for the page's form field: a blank as "+", "%"
// and the punctuation its decoding knows as "%" with upper-case digits; everything else as it is.
inline std::string ServiceEncoded(const std::string& text) {
  static const std::string escaped = "%!#$&()*+,/;<=>?[]^_`|~";
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (escaped.find(c) != std::string::npos) {
      static const char digits[] = "0123456789ABCDEF";
      out += '%';
      out += digits[(static_cast<unsigned char>(c) >> 4) & 15];
      out += digits[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace libfixture
