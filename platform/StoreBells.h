#pragma once
// Bells beside the settings store: a writer that saves into a key another program polls (a
// mailbox) rings that key's bell, and a program that watches the bell looks at the key at once
// instead of at its next poll. A bell is the creation of an empty file named after the key in the
// folder "bells" of StoreFolder() (this user's only), removed again at once; watchers hear it
// through inotify. A bell carries nothing: the key's value is read from the store as before, and
// the poll stays, so that a bell that is not heard (a folder that cannot be watched, a watcher
// that started late) costs only time.
#include <string>

namespace platform {

// Rings the bell of a key, for every watcher of this user's store. Nothing when no program has
// ever watched a bell of this store (the folder is missing) or the folder cannot be written.
// Callers ring once the value is committed (SettingsStore::AfterCommit), so that a woken reader
// finds it.
void RingStoreBell(const std::string& app, const std::string& section, const std::string& key);

// Watches the bell of one key (names without regard to letter case, as the store compares them).
class StoreBellWatch {
 public:
  StoreBellWatch(const std::string& app, const std::string& section, const std::string& key);
  ~StoreBellWatch();
  StoreBellWatch(const StoreBellWatch&) = delete;
  StoreBellWatch& operator=(const StoreBellWatch&) = delete;

  // The descriptor that becomes readable when a bell of the folder rings; -1 when the folder
  // cannot be watched.
  int Descriptor() const { return fd_; }
  // Reads what rang since the last call, without blocking: true when this key's bell was among it.
  bool Rang();

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace platform
