#pragma once
// The per-user settings store: text values addressed by application, section and key, shared by
// every program of one user and seen by every process at once (no cache). Names compare without
// letter case. A section lists its keys in the order they were first written.
//
// Kept in one SQLite file (WAL) per user, mode 0600 in a 0700 folder, below
// KnownFolders::StoreFolder(). A store that cannot be opened or is corrupt raises
// StoreError with a message that names the file and the reason; a refused save raises
// rt::RuntimeError, which callers handle by their own rules. A store file that is deleted or
// replaced while a program runs is opened again at its path before the next call, so that the
// program never writes into a file no other program can reach.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class StoreError : public std::runtime_error {
 public:
  // Why the store cannot serve: it cannot be reached, the file is no store or its content is
  // broken, another program keeps it locked past the wait, it (or its folder) cannot be written,
  // or it is a sound database of another layout (another program's file at the store's path).
  enum Kind { Unusable, Damaged, Locked, ReadOnly, Foreign };
  explicit StoreError(const std::string& what, Kind kind = Unusable)
      : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class SettingsStore {
 public:
  // Opens (creating when missing) the store file at dbPath.
  explicit SettingsStore(const std::string& dbPath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store of this user (KnownFolders), opened on first use.
  static SettingsStore& Instance();
  // Tests and tools that change VELDRA_HOME drop the open instance with this.
  static void ResetInstance();

  const std::string& Path() const;

  // Reads the whole file once and takes the write lock once, as a program's start does before it
  // relies on the store: raises StoreError of the kind Damaged, ReadOnly or Locked (past the
  // wait) when the store cannot serve.
  void CheckUsable();

  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue = {}) const;
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value);
  // Removes a section with all its keys.
  void DeleteSetting(const std::string& app, const std::string& section);
  // Key and value pairs of a section in the order the keys were first written; empty when missing.
  std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                  const std::string& section) const;
  // Reads a value and empties it in one step, so that of two takers only one gets it (mailboxes).
  std::string TakeSetting(const std::string& app, const std::string& section, const std::string& key);

  // Saves a value only when the key holds nothing (missing or empty), in one step, so that of two
  // writers into an empty mailbox only one succeeds and no command overwrites one not yet taken.
  // False when the key still holds a value.
  bool PostSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value);

  // Runs work inside one write transaction: other processes see all of its saves or none.
  // An exception from work rolls back and propagates. Nested calls join the outer transaction.
  void Transaction(const std::function<void()>& work);
  // Runs then once what was saved so far is committed: at once outside a transaction, else after
  // the outermost Transaction() commits (never when it rolls back).
  void AfterCommit(std::function<void()> then);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The calls every program makes, on SettingsStore::Instance().
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = {});
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
void DeleteSetting(const std::string& app, const std::string& section);
std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                const std::string& section);

}  // namespace platform
