#include "platform/FontsAhead.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFontDatabase>

namespace platform {

namespace {
// The one instance whose thread the application's end joins.
FontsAhead* joinAtEnd = nullptr;
}  // namespace

FontsAhead::FontsAhead() : thread_([this] { run(); }) {}

FontsAhead::~FontsAhead() { join(); }

void FontsAhead::ApplicationMade() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    made_ = true;
  }
  told_.notify_one();
  // The database belongs to the application's platform: the thread ends before the application
  // takes its platform down (Qt runs its post routines first thing when it goes).
  joinAtEnd = this;
  qAddPostRoutine([] {
    if (joinAtEnd) joinAtEnd->join();
  });
}

void FontsAhead::run() {
  // Fontconfig makes its default configuration once; Qt's own call finds it made.
  FcInit();
  std::unique_lock<std::mutex> hold(lock_);
  told_.wait(hold, [this] { return made_ || ending_; });
  if (!made_) return;
  hold.unlock();
  QFontDatabase::families();
}

void FontsAhead::join() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  told_.notify_one();
  if (thread_.joinable()) thread_.join();
  if (joinAtEnd == this) joinAtEnd = nullptr;
}

}  // namespace platform
