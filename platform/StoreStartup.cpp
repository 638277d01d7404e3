#include "platform/StoreStartup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace platform {

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string dateStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string MoveStoreAside(const std::string& path, const std::string& why) {
  const std::string base = path + "." + why + "-" + dateStamp();
  std::string aside = base;
  for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
  // The log goes first: a log left behind would be replayed into the fresh store.
  if (exists(path + "-wal") && std::rename((path + "-wal").c_str(), (aside + "-wal").c_str()) != 0)
    rt::raiseFromErrno(errno);
  if (std::rename(path.c_str(), aside.c_str()) != 0) rt::raiseFromErrno(errno);
  ::unlink((path + "-shm").c_str());
  return aside;
}

bool OpenStoreForStart() {
  for (;;) {
    std::string path = KnownFolders::StorePath();
    try {
      SettingsStore& store = SettingsStore::Instance();
      path = store.Path();
      store.CheckUsable();
      return true;
    } catch (const StoreError& e) {
      SettingsStore::ResetInstance();
      const std::string reason = e.what();
      switch (e.kind()) {
        case StoreError::Damaged:
        case StoreError::Foreign: {
          // Another program's database is moved aside as a damaged store is, and kept whole.
          const bool damaged = e.kind() == StoreError::Damaged;
          const std::string what = damaged ? "damaged " : "";
          if (rt::MsgBox(reason + ".\r\n\r\nMove the " + (damaged ? "damaged file" : "file") +
                             " aside (it is kept beside the new one, named with today's date) and start with fresh "
                             "settings?",
                         rt::vbYesNo + rt::vbCritical, rt::AppTitle()) != rt::vbYes)
            return false;
          try {
            const std::string aside = MoveStoreAside(path, damaged ? "damaged" : "other");
            rt::MsgBox("The " + what + "settings store was kept as " + aside + ".", rt::vbInformation, rt::AppTitle());
          } catch (const rt::RuntimeError& moveError) {
            rt::MsgBox("The " + what + "settings store " + path + " cannot be moved aside (" +
                           moveError.description() + ").",
                       rt::vbCritical, rt::AppTitle());
            return false;
          }
          continue;
        }
        case StoreError::Locked:
          if (rt::MsgBox(reason + ".\r\n\r\nTry again?", rt::vbRetryCancel + rt::vbExclamation, rt::AppTitle()) ==
              rt::vbRetry)
            continue;
          return false;
        case StoreError::ReadOnly:
          rt::MsgBox(reason + ".\r\n\r\nThe program keeps its settings and exchanges files with the other tools "
                              "through this file and cannot run without writing it. Give your user write access "
                              "to the file and its folder.",
                     rt::vbCritical, rt::AppTitle());
          return false;
        case StoreError::Unusable:
          break;
      }
      rt::MsgBox(reason + ".", rt::vbCritical, rt::AppTitle());
      return false;
    } catch (const rt::RuntimeError& e) {
      SettingsStore::ResetInstance();
      rt::MsgBox("The settings store " + path + " cannot be used (" + e.description() + ").", rt::vbCritical,
                 rt::AppTitle());
      return false;
    }
  }
}

}  // namespace platform
