#pragma once
// Reading the desktop's font configuration and filling Qt's font database from it is about a
// third of what a program does before its first window shows. FontsAhead does both on a thread
// of its own while the program connects to the display and builds its window: the configuration
// at once, the database once the application is made. Qt's font database is thread-safe, so the
// first text the program measures waits for the database and then finds it filled.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

class FontsAhead {
 public:
  // Made in main before the QApplication, once nothing changes the environment any more: the
  // thread reads it (setenv beside getenv is a race).
  FontsAhead();
  // Joins the thread (it has stopped after the configuration when no application was made).
  ~FontsAhead();
  FontsAhead(const FontsAhead&) = delete;
  FontsAhead& operator=(const FontsAhead&) = delete;

  // Called once, right after the QApplication is made: the thread goes on to fill the database,
  // and is joined before the application goes.
  void ApplicationMade();

 private:
  void run();
  void join();

  std::mutex lock_;
  std::condition_variable told_;
  bool made_ = false, ending_ = false;
  std::thread thread_;
};

}  // namespace platform
