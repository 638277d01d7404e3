#pragma once
// Small library databases (*.cyx) for the library tool's tests: the Photo table with the base
// columns (an older library) or with every column, a General row, rows given column by column.
#include <sqlite3.h>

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

}  // namespace libfixture

#include <algorithm>
#include <filesystem>

namespace libfixture {

// A library of the files below folder, written to cyx: every folder a branch row (a top-level
// one NodeType 0, deeper ones 1) whose key begins with its parent's, every file a NodeType 2 row
// with its "\"-relative Filename; rows in depth-first order by name, Photo_idx ascending.
inline void BuildFromFolder(const std::string& folder, const std::string& cyx, const Options& o = {}) {
  namespace fs = std::filesystem;
  std::vector<Row> rows;
  int counter = 0;
  std::function<void(const fs::path&, const std::string&, const std::string&, const std::string&)> walk =
      [&](const fs::path& dir, const std::string& key, const std::string& fullpath, const std::string& relative) {
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& p : entries) {
          const std::string name = p.filename().string();
          const std::string path = fullpath + "\\" + name;
          if (fs::is_directory(p)) {
            const std::string child = key + "." + std::to_string(++counter);
            rows.push_back(Folder(child, key, name, path));
            walk(p, child, path, relative + "\\" + name);
          } else if (p.extension() != ".cyx") {
            rows.push_back(File(key, name, path, relative + "\\" + name));
          }
        }
      };
  std::vector<fs::path> tops;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_directory()) tops.push_back(e.path());
  std::sort(tops.begin(), tops.end());
  for (const fs::path& top : tops) {
    const std::string key = "B" + std::to_string(++counter);
    rows.push_back(Branch(key, top.filename().string()));
    walk(top, key, top.filename().string(), "\\" + top.filename().string());
  }
  Build(cyx, rows, o);
}

}  // namespace libfixture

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

}  // namespace libfixture
