#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/KnownFolders.h"
#include "runtime/RuntimeError.h"

// Layout: one table; a row per key. The row id grows with every new key, so ordering by it gives
// the order in which the keys of a section were first written; an update keeps the row and so
// its place, and a deleted section's keys come back with new, higher ids. Names are compared
// with NOCASE (ASCII letters), values are BLOBs so that every byte comes back as it was saved.
//
// Writers that touch more than one row take the write lock up front (BEGIN IMMEDIATE), so that
// two processes never deadlock upgrading a read to a write. Every statement is retried while
// another process holds the lock, up to kLockWait; after that the call fails.

namespace platform {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr auto kLockWait = std::chrono::milliseconds(kBusyTimeoutMs);

enum Stmt {
  kGet,
  kUpsert,
  kEmpty,
  kDeleteSection,
  kList,
  kBegin,
  kCommit,
  kRollback,
  kSavepoint,
  kRelease,
  kRollbackTo,
  kStmtCount
};

const char* const kSql[kStmtCount] = {
    "SELECT value FROM setting WHERE app = ?1 AND section = ?2 AND name = ?3",
    "INSERT INTO setting (app, section, name, value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (app, section, name) DO UPDATE SET value = excluded.value",
    "UPDATE setting SET value = x'' WHERE app = ?1 AND section = ?2 AND name = ?3",
    "DELETE FROM setting WHERE app = ?1 AND section = ?2",
    "SELECT name, value FROM setting WHERE app = ?1 AND section = ?2 ORDER BY id",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT nested",
    "RELEASE nested",
    "ROLLBACK TO nested",
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS setting ("
    " id INTEGER PRIMARY KEY,"
    " app TEXT NOT NULL COLLATE NOCASE,"
    " section TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " value BLOB NOT NULL,"
    " UNIQUE (app, section, name))";

bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void narrowToOwner(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 077) != 0)
    chmod(path.c_str(), 0600);
}

void makeParentFolder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  std::string folder = path.substr(0, slash);
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return;
  try {
    KnownFolders::MakeFolders(folder, 0700);
  } catch (const rt::RuntimeError& e) {
    throw StoreError("The settings store " + path + " cannot be opened: its folder cannot be made (" +
                     e.description() + ")");
  }
}

}  // namespace

struct SettingsStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmts[kStmtCount] = {};
  int depth = 0;  // open Transaction() calls
  std::vector<std::function<void()>> afterCommit;  // what the outermost open Transaction() runs once committed
  bool readOnly = false;
  dev_t device = 0;  // the file opened, to notice when the path names another one
  ino_t inode = 0;
  mutable std::recursive_mutex mutex;

  ~Impl() { close(); }

  void close() {
    for (sqlite3_stmt*& s : stmts) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens the store again when its file was deleted or replaced since it was opened: writes into
  // an unlinked file would reach no other program (new tools' mailboxes among them).
  void followFile() {
    if (depth > 0) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) return;
    close();
    open();
  }

  std::string lastMessage(int rc) const {
    if (diskFull(rc)) return "the disk is full";
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? msg : sqlite3_errstr(rc);
  }

  // A full disk reaches SQLite as SQLITE_FULL, or as an I/O error whose system error is ENOSPC
  // (a write-ahead log or shared-memory file that cannot grow).
  bool diskFull(int rc) const {
    if ((rc & 0xff) == SQLITE_FULL) return true;
    return (rc & 0xff) == SQLITE_IOERR && db != nullptr && sqlite3_system_errno(db) == ENOSPC;
  }

  // Turns a failed SQLite call into the error the callers expect.
  [[noreturn]] void fail(int rc, const char* doing) const {
    std::string why = lastMessage(rc);
    if (isDamaged(rc))
      throw StoreError("The settings store " + path + " is damaged or is not a settings store (" +
                       why + ")", StoreError::Damaged);
    if ((rc & 0xff) == SQLITE_CANTOPEN)
      throw StoreError("The settings store " + path + " cannot be opened (" + why + ")");
    int number = rt::errPathFileAccess;
    std::string reason;
    switch (diskFull(rc) ? SQLITE_FULL : rc & 0xff) {
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH:
        number = rt::errPermissionDenied;
        reason = "the store cannot be written";
        break;
      case SQLITE_FULL:
        number = rt::errDiskFull;
        reason = "no room left on the disk";
        break;
      case SQLITE_IOERR:
        number = rt::errDeviceIO;
        reason = "the disk reported an error";
        break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        reason = "another program kept the store locked";
        break;
      case SQLITE_TOOBIG:
        number = rt::errOutOfStringSpace;
        reason = "the value is too long";
        break;
      case SQLITE_NOMEM:
        number = rt::errOutOfMemory;
        reason = "out of memory";
        break;
      default:
        reason = "the store refused the call";
        break;
    }
    throw rt::RuntimeError(number, rt::errorDescription(number) + " (settings store " + path + ", " +
                                       doing + ": " + reason + "; " + why + ")");
  }

  sqlite3_stmt* stmt(Stmt which) {
    if (!stmts[which]) {
      int rc = sqlite3_prepare_v3(db, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &stmts[which],
                                  nullptr);
      if (rc != SQLITE_OK) {
        sqlite3_finalize(stmts[which]);
        stmts[which] = nullptr;
        fail(rc, "preparing");
      }
    }
    return stmts[which];
  }

  // Runs fn (which returns an SQLite result code) again while the store is locked by another
  // process, up to kLockWait.
  template <class Fn>
  int retry(Fn&& fn) {
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (int round = 0;; ++round) {
      int rc = fn();
      if (!isBusy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
      std::this_thread::sleep_for(std::chrono::milliseconds(round < 10 ? 1 : 5));
    }
  }

  // Binds the names of a key (and the value) to a statement.
  static void bindNames(sqlite3_stmt* s, const std::string& app, const std::string& section,
                        const std::string* key = nullptr) {
    sqlite3_bind_text(s, 1, app.data(), static_cast<int>(app.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, section.data(), static_cast<int>(section.size()), SQLITE_STATIC);
    if (key) sqlite3_bind_text(s, 3, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
  }

  static std::string columnBytes(sqlite3_stmt* s, int col) {
    const void* p = sqlite3_column_blob(s, col);
    int n = sqlite3_column_bytes(s, col);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
                      : std::string();
  }

  // Resets a statement when it goes out of scope, so that no read stays open between calls.
  struct Use {
    sqlite3_stmt* s;
    ~Use() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  };

  // Executes a statement that returns no rows, retrying while locked.
  void execute(Stmt which, const char* doing) {
    sqlite3_stmt* s = stmt(which);
    int rc = retry([&] {
      int r = sqlite3_step(s);
      sqlite3_reset(s);
      return r;
    });
    if (rc != SQLITE_DONE) fail(rc, doing);
  }

  // Runs one write step: inside a caller's transaction directly, otherwise in a transaction of its
  // own that holds the write lock from the start.
  template <class Fn>
  void write(Fn&& fn) {
    if (depth > 0) {
      fn();
      return;
    }
    execute(kBegin, "starting a write");
    try {
      fn();
      execute(kCommit, "committing");
    } catch (...) {
      quiet(kRollback);
      throw;
    }
  }

  std::optional<std::string> read(const std::string& app, const std::string& section,
                                  const std::string& key) {
    sqlite3_stmt* s = stmt(kGet);
    Use use{s};
    bindNames(s, app, section, &key);
    int rc = retry([&] {
      int r = sqlite3_step(s);
      if (isBusy(r)) sqlite3_reset(s);
      return r;
    });
    if (rc == SQLITE_ROW) return columnBytes(s, 0);
    if (rc != SQLITE_DONE) fail(rc, "reading");
    return std::nullopt;
  }

  // Runs a statement whose failure changes nothing for the caller (undoing after an error).
  void quiet(Stmt which) noexcept {
    if (!stmts[which] &&
        sqlite3_prepare_v3(db, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &stmts[which], nullptr) !=
            SQLITE_OK)
      return;
    sqlite3_step(stmts[which]);
    sqlite3_reset(stmts[which]);
  }

  void stepWrite(sqlite3_stmt* s, const char* doing) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) fail(rc, doing);
  }

  void open();
};

void SettingsStore::Impl::open() {
  makeParentFolder(path);

  // The store writes its journal files beside it: a folder that cannot be written is said as such,
  // not as the file SQLite then fails to open.
  const std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
  if (!folder.empty() && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno == EROFS || errno == EACCES || errno == EPERM))
    throw StoreError("The settings store " + path + " cannot be used: its folder " + folder +
                         (errno == EROFS ? " is read-only" : " cannot be written by your user"),
                     StoreError::ReadOnly);

  // Made here rather than by SQLite, so that the file never exists with wider rights.
  readOnly = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  int err = errno;
  if (fd < 0 && (err == EACCES || err == EROFS || err == EPERM)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly = fd >= 0;
  }
  if (fd < 0)
    throw StoreError("The settings store " + path + " cannot be opened (" +
                     (err == ENOSPC ? std::string("the disk is full") : std::strerror(err)) + ")");
  struct stat st {};
  fstat(fd, &st);
  ::close(fd);
  device = st.st_dev;
  inode = st.st_ino;
  if (!S_ISREG(st.st_mode))
    throw StoreError("The settings store " + path + " cannot be opened (not a file)");
  narrowToOwner(path);

  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK)
    throw StoreError("The settings store " + path + " cannot be opened (" + lastMessage(rc) + ")");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  auto run = [&](const char* sql) {
    return retry([&] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
  };
  auto check = [&](int r) {
    if (r == SQLITE_OK) return;
    if (isDamaged(r))
      throw StoreError("The settings store " + path + " is damaged or is not a settings store (" +
                       lastMessage(r) + ")", StoreError::Damaged);
    throw StoreError("The settings store " + path + " cannot be opened (" + lastMessage(r) + ")");
  };
  // Reading the schema is the first touch of the file: a file that is not a database fails here.
  // A database is the store only with the store's one table (and its index) of the store's
  // columns, or with nothing at all (a new store): another program's file is never written into.
  std::vector<std::string> others, columns;
  bool haveTable = false;
  const auto rows = [&](const char* sql, std::vector<std::string>& out) {
    return retry([&] {
      out.clear();
      return sqlite3_exec(
          db, sql,
          [](void* list, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(list)->push_back(values[0] ? values[0] : "");
            return 0;
          },
          &out, nullptr);
    });
  };
  std::vector<std::string> tables;
  check(rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'setting'", tables));
  haveTable = !tables.empty();
  check(rows("SELECT type || ' ' || name FROM sqlite_master WHERE tbl_name <> 'setting' OR "
             "type NOT IN ('table', 'index')",
             others));
  if (haveTable) check(rows("SELECT name FROM pragma_table_info('setting') ORDER BY cid", columns));
  if (!others.empty() || (haveTable && columns != std::vector<std::string>{"id", "app", "section", "name", "value"})) {
    std::string held;
    for (const std::string& o : others) held += (held.empty() ? "" : ", ") + o;
    if (haveTable) {
      std::string cols;
      for (const std::string& c : columns) cols += (cols.empty() ? "" : ", ") + c;
      held += std::string(held.empty() ? "" : ", ") + "table setting (" + cols + ")";
    }
    throw StoreError("The settings store " + path +
                         " is a database of another layout, not a settings store (it holds " + held + ")",
                     StoreError::Foreign);
  }
  if (!readOnly) {
    // Exchange values are tens of KB (candela tables): larger pages keep them in fewer pieces.
    // The size takes effect only while the file is still empty.
    if (!haveTable) check(run("PRAGMA page_size = 16384"));
    check(run("PRAGMA journal_mode = WAL"));
    // In WAL mode NORMAL keeps the file consistent through crashes; only a power cut can lose
    // the last writes.
    check(run("PRAGMA synchronous = NORMAL"));
    check(run("PRAGMA cache_size = -16384"));  // KiB: all 25 exchange slots fit
    if (!haveTable) check(run(kSchema));
    for (const char* suffix : {"-wal", "-shm"}) narrowToOwner(path + suffix);
  } else if (!haveTable) {
    throw StoreError("The settings store " + path + " cannot be opened (read-only and empty)");
  }
}

SettingsStore::SettingsStore(const std::string& dbPath) : impl_(std::make_unique<Impl>()) {
  impl_->path = dbPath;
  impl_->open();
}

SettingsStore::~SettingsStore() = default;

namespace {
std::mutex instanceMutex;
std::unique_ptr<SettingsStore> instance;
}  // namespace

SettingsStore& SettingsStore::Instance() {
  std::lock_guard lock(instanceMutex);
  if (!instance) {
    try {
      KnownFolders::StoreFolder(true);
    } catch (const rt::RuntimeError& e) {
      throw StoreError("The settings store " + KnownFolders::StorePath() +
                       " cannot be opened: its folder cannot be made (" + e.description() + ")");
    }
    instance = std::make_unique<SettingsStore>(KnownFolders::StorePath());
  }
  return *instance;
}

void SettingsStore::ResetInstance() {
  std::lock_guard lock(instanceMutex);
  instance.reset();
}

const std::string& SettingsStore::Path() const { return impl_->path; }

void SettingsStore::CheckUsable() {
  std::lock_guard lock(impl_->mutex);
  Impl& d = *impl_;
  d.followFile();
  // A damaged page shows only when read: the check reads every page once.
  std::string verdict;
  int rc = d.retry([&] {
    verdict.clear();
    return sqlite3_exec(
        d.db, "PRAGMA quick_check(1)",
        [](void* out, int n, char** values, char**) {
          if (n > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
          return 0;
        },
        &verdict, nullptr);
  });
  if (rc != SQLITE_OK) d.fail(rc, "checking");
  if (verdict != "ok")
    throw StoreError("The settings store " + d.path + " is damaged (" + verdict + ")", StoreError::Damaged);
  if (d.readOnly)
    throw StoreError("The settings store " + d.path + " cannot be written (the file is read-only)",
                     StoreError::ReadOnly);
  if (d.depth > 0) return;
  rc = d.retry([&] { return sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); });
  if (rc == SQLITE_OK) rc = sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return;
  const std::string why = d.lastMessage(rc);
  d.quiet(kRollback);
  if (isBusy(rc))
    throw StoreError("The settings store " + d.path + " is locked by another program (" + why + ")",
                     StoreError::Locked);
  const int primary = rc & 0xff;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH)
    throw StoreError("The settings store " + d.path + " cannot be written (" + why + ")", StoreError::ReadOnly);
  if (isDamaged(rc))
    throw StoreError("The settings store " + d.path + " is damaged (" + why + ")", StoreError::Damaged);
  throw StoreError("The settings store " + d.path + " cannot be used (" + why + ")");
}

std::string SettingsStore::GetSetting(const std::string& app, const std::string& section,
                                      const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  // A stored empty text reads as empty, whatever the default: only a missing key gives it.
  std::optional<std::string> v = impl_->read(app, section, key);
  return v ? std::move(*v) : defaultValue;
}

void SettingsStore::SaveSetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  impl_->write([&] {
    sqlite3_stmt* s = impl_->stmt(kUpsert);
    Impl::Use use{s};
    Impl::bindNames(s, app, section, &key);
    // A non-null pointer with length 0 binds an empty BLOB, not NULL.
    sqlite3_bind_blob64(s, 4, value.data(), value.size(), SQLITE_STATIC);
    impl_->stepWrite(s, "saving");
  });
}

void SettingsStore::DeleteSetting(const std::string& app, const std::string& section) {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  impl_->write([&] {
    sqlite3_stmt* s = impl_->stmt(kDeleteSection);
    Impl::Use use{s};
    Impl::bindNames(s, app, section);
    impl_->stepWrite(s, "deleting a section");
  });
}

std::vector<std::pair<std::string, std::string>> SettingsStore::GetAllSettings(
    const std::string& app, const std::string& section) const {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  sqlite3_stmt* s = impl_->stmt(kList);
  std::vector<std::pair<std::string, std::string>> out;
  int rc = impl_->retry([&] {
    Impl::Use use{s};
    Impl::bindNames(s, app, section);
    out.clear();
    int r;
    while ((r = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(s, 0);
      std::string key(name ? reinterpret_cast<const char*>(name) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
      out.emplace_back(std::move(key), Impl::columnBytes(s, 1));
    }
    return r;
  });
  if (rc != SQLITE_DONE) impl_->fail(rc, "listing a section");
  return out;
}

std::string SettingsStore::TakeSetting(const std::string& app, const std::string& section,
                                       const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  // Polling an empty mailbox is only a read; the write lock is taken when there is something to
  // take, and the value read again under it.
  if (impl_->depth == 0) {
    std::optional<std::string> peek = impl_->read(app, section, key);
    if (!peek || peek->empty()) return {};
  }
  std::string taken;
  impl_->write([&] {
    std::optional<std::string> v = impl_->read(app, section, key);
    if (!v || v->empty()) return;
    taken = std::move(*v);
    sqlite3_stmt* s = impl_->stmt(kEmpty);
    Impl::Use use{s};
    Impl::bindNames(s, app, section, &key);
    impl_->stepWrite(s, "emptying");
  });
  return taken;
}

bool SettingsStore::PostSetting(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  impl_->followFile();
  bool posted = false;
  impl_->write([&] {
    std::optional<std::string> v = impl_->read(app, section, key);
    if (v && !v->empty()) return;
    sqlite3_stmt* s = impl_->stmt(kUpsert);
    Impl::Use use{s};
    Impl::bindNames(s, app, section, &key);
    sqlite3_bind_blob64(s, 4, value.data(), value.size(), SQLITE_STATIC);
    impl_->stepWrite(s, "saving");
    posted = true;
  });
  return posted;
}

void SettingsStore::Transaction(const std::function<void()>& work) {
  std::lock_guard lock(impl_->mutex);
  Impl& d = *impl_;
  d.followFile();
  bool outer = d.depth == 0;
  d.execute(outer ? kBegin : kSavepoint, "starting a transaction");
  ++d.depth;
  try {
    work();
  } catch (...) {
    --d.depth;
    // Undo this call's work; an outer call's earlier work stays for the outer call to decide.
    if (outer) {
      d.quiet(kRollback);
      d.afterCommit.clear();
    } else {
      d.quiet(kRollbackTo);
      d.quiet(kRelease);
    }
    throw;
  }
  --d.depth;
  if (!outer) {
    d.execute(kRelease, "ending a nested transaction");
    return;
  }
  int rc = d.retry([&] {
    sqlite3_stmt* s = d.stmt(kCommit);
    int r = sqlite3_step(s);
    sqlite3_reset(s);
    return r;
  });
  std::vector<std::function<void()>> committed = std::move(d.afterCommit);
  d.afterCommit.clear();
  if (rc != SQLITE_DONE) {
    d.quiet(kRollback);
    d.fail(rc, "committing");
  }
  for (const auto& f : committed) f();
}

void SettingsStore::AfterCommit(std::function<void()> then) {
  std::unique_lock lock(impl_->mutex);
  if (impl_->depth > 0) {
    impl_->afterCommit.push_back(std::move(then));
    return;
  }
  lock.unlock();
  then();
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
  return SettingsStore::Instance().GetSetting(app, section, key, defaultValue);
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
  SettingsStore::Instance().SaveSetting(app, section, key, value);
}

void DeleteSetting(const std::string& app, const std::string& section) {
  SettingsStore::Instance().DeleteSetting(app, section);
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                const std::string& section) {
  return SettingsStore::Instance().GetAllSettings(app, section);
}

}  // namespace platform
