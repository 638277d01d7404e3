// The library manager on a package of a 10,000-row library and 2,000 pictures (about 20 MB): its
// installation (both phases, into a library folder that exists already) and the download run
// taking it from a server on 127.0.0.1 until the progress bar is full (the chunk loop with
// events flowing). The user watches a progress bar: the install should stay under 3 s and the
// download loop at 10 MB/s or more. A body without end shows the peak memory of a download.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "platform/WebBrowser.h"
#include "runtime/MessageHook.h"
#include "tests/LocalHttpServer.h"
#include "tests/ProcessMemory.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBAdd.h"

namespace fs = std::filesystem;

namespace {

const char kApp[] = "Halvorn-FileSystem";

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "veldra-manager-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    ::setenv("VELDRA_HOME", pattern.c_str(), 1);
    return fs::path(pattern);
  }();
  return dir;
}

// The package: the library at the cabinet's top, the pictures in a folder.
const std::string& package() {
  static const std::string path = [] {
    const fs::path src = scratch() / "src";
    fs::create_directories(src / "pics");
    std::vector<libfixture::Row> rows{libfixture::Branch("B", "Big")};
    for (int i = 0; i < 10000; ++i) {
      const std::string name = "file" + std::to_string(i) + ".ies";
      libfixture::Row r = libfixture::File("B", name, "Big\\" + name, "\\" + name);
      r["Description"] = "A luminaire of the benchmark";
      r["Picture"] = "\\pics\\p" + std::to_string(i % 2000) + ".jpg";
      rows.push_back(r);
    }
    libfixture::Build((src / "Big.cyx").string(), rows);
    std::mt19937 random(7);
    std::string bytes(9000, '\0');
    for (int p = 0; p < 2000; ++p) {
      for (char& c : bytes) c = char(random());
      std::ofstream(src / "pics" / ("p" + std::to_string(p) + ".jpg"), std::ios::binary) << bytes;
    }
    const std::string pdp = (scratch() / "Big.pdp").string();
    const std::string command = "cd '" + src.string() + "' && gcab -c -z '" + pdp + "' Big.cyx pics/* >/dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    return pdp;
  }();
  return path;
}

void BM_InstallPackage(benchmark::State& state) {
  if (package().empty()) {
    state.SkipWithError("gcab failed");
    return;
  }
  const std::string files = (scratch() / "files").string();
  fs::create_directories(files);
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  CatalyxInstall::InstallHooks hooks;
  hooks.app = kApp;
  hooks.copyId = "1234567-42";
  hooks.isLibrary = [](const std::string& path) {
    std::string date, time, creator, password;
    return PhotoDB::gfnReadGeneral(path, date, time, creator, password) == -1;
  };
  bool ok = true;
  for (auto _ : state) {
    std::vector<CatalyxInstall::BatchEntry> batch{{package(), "Big", "", ""}};
    ok = CatalyxInstall::ExtractFiles(batch, files, {}, hooks) && ok;
  }
  if (!ok) state.SkipWithError("the package did not install");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(package())));
}
BENCHMARK(BM_InstallPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

// A LocalHttpServer answering from a thread of its own, as a service would from another machine.
class ServerThread {
 public:
  explicit ServerThread(const std::function<void(LocalHttpServer&)>& routes) {
    thread_.start();
    anchor_.moveToThread(&thread_);
    QMetaObject::invokeMethod(&anchor_, [&] {
      server_ = new LocalHttpServer;
      routes(*server_);
    }, Qt::BlockingQueuedConnection);
  }
  ~ServerThread() {
    QMetaObject::invokeMethod(&anchor_, [&] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  QUrl url(const QString& path) const { return QUrl(server_->url(path)); }

 private:
  QThread thread_;
  QObject anchor_;
  LocalHttpServer* server_ = nullptr;
};

// A loaded manager window on the service.
void Load(frmPhotoDBAdd& m, const QUrl& service) {
  m.Form_Load();
  m.ServiceAddress = service;
}

// Runs the loaded manager's download of a reply until the run ends.
void RunDownload(frmPhotoDBAdd& m, const std::string& reply) {
  QEventLoop loop;
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, &loop, [&] {
    if (!m.Downloading) loop.quit();
  });
  done.start(5);
  m.msbReadReply(libfixture::ServiceEncoded(reply));
  if (m.Downloading) loop.exec();
}

void BM_DownloadLoop(benchmark::State& state) {
  platform::PrepareWebEngine(VELDRA_BIN_DIR);
  testApp();
  if (package().empty()) {
    state.SkipWithError("gcab failed");
    return;
  }
  Catalyx::LibraryAppName = kApp;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  std::ifstream in(package(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ServerThread server([&](LocalHttpServer& s) {
    s.set("/svc/uploads/f/Big.pdp", 200, "application/octet-stream", QByteArray::fromStdString(bytes));
  });
  const std::string reply = "<SID>5</SID><CATALYX>f/Big.pdp/" + std::to_string(bytes.size()) + "/Big</CATALYX>";
  for (auto _ : state) {
    frmPhotoDBAdd m;
    std::chrono::steady_clock::time_point full;
    QObject::connect(m.pgbDownload, &QProgressBar::valueChanged, &m, [&](int value) {
      if (value == 100 && m.Downloading && m.pgbDownload->maximum() == 100) full = std::chrono::steady_clock::now();
    });
    Load(m, server.url("/svc/"));
    const auto start = std::chrono::steady_clock::now();
    RunDownload(m, reply);
    if (full == std::chrono::steady_clock::time_point()) {
      state.SkipWithError("the run did not fill the progress bar");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(full - start).count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DownloadLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A server that sends a body without end as fast as it is taken, to a package announced at
// 200 MB: the run takes it until the announced size is passed. The figure is the peak resident
// memory above the start ("peak_MB"); the memory a download holds should not grow with the body.
void BM_EndlessBodyPeakMemory(benchmark::State& state) {
  platform::PrepareWebEngine();
  testApp();
  Catalyx::LibraryAppName = kApp;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbNo); });
  ServerThread server([](LocalHttpServer& s) {
    LocalHttpServer::Route endless;
    endless.endless = qint64{1} << 30;
    s.set("/svc/uploads/f/A.pdp", endless);
  });
  const std::string reply = "<SID>5</SID><CATALYX>f/A.pdp/" + std::to_string(200 << 20) + "/A</CATALYX>";
  long most = 0;
  for (auto _ : state) {
    frmPhotoDBAdd m;
    Load(m, server.url("/svc/"));
    const long before = StatusMb("VmRSS:");
    ResetPeakResident();
    RunDownload(m, reply);
    most = std::max(most, StatusMb("VmHWM:") - before);
    if (m.Packages.empty() || m.Packages[0].downloaded) {
      state.SkipWithError("the endless package did not fail");
      break;
    }
  }
  state.counters["peak_MB"] = double(most);
}
BENCHMARK(BM_EndlessBodyPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!scratch().empty()) fs::remove_all(scratch(), ec);
  }
} cleanup;

}  // namespace
