// The library manager on a package of a 10,000-row library and 2,000 pictures (about 20 MB): its
// installation (both phases, into a library folder that exists already) and the download run
// taking it from a server on 127.0.0.1 until the progress bar is full (the chunk loop with
// events flowing). The user watches a progress bar: the install should stay under 3 s and the
// download loop at 10 MB/s or more.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "platform/WebBrowser.h"
#include "runtime/MessageHook.h"
#include "tests/LocalHttpServer.h"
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
  // The server answers from a thread of its own, as a service would from another machine.
  QThread serverThread;
  serverThread.start();
  QObject anchor;
  anchor.moveToThread(&serverThread);
  LocalHttpServer* server = nullptr;
  QMetaObject::invokeMethod(&anchor, [&] {
    server = new LocalHttpServer;
    server->set("/svc/uploads/f/Big.pdp", 200, "application/octet-stream", QByteArray::fromStdString(bytes));
  }, Qt::BlockingQueuedConnection);
  const std::string reply = "<SID>5</SID><CATALYX>f/Big.pdp/" + std::to_string(bytes.size()) + "/Big</CATALYX>";
  for (auto _ : state) {
    frmPhotoDBAdd m;
    m.Form_Load();
    m.ServiceAddress = QUrl(server->url("/svc/"));
    QEventLoop loop;
    std::chrono::steady_clock::time_point full;
    QObject::connect(m.pgbDownload, &QProgressBar::valueChanged, &loop, [&](int value) {
      if (value == 100 && m.Downloading && m.pgbDownload->maximum() == 100) full = std::chrono::steady_clock::now();
    });
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
      if (!m.Downloading) loop.quit();
    });
    done.start(5);
    const auto start = std::chrono::steady_clock::now();
    m.msbReadReply(QUrl::toPercentEncoding(QString::fromStdString(reply)).toStdString());
    if (m.Downloading) loop.exec();
    if (full == std::chrono::steady_clock::time_point()) {
      state.SkipWithError("the run did not fill the progress bar");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(full - start).count());
  }
  QMetaObject::invokeMethod(&anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DownloadLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!scratch().empty()) fs::remove_all(scratch(), ec);
  }
} cleanup;

}  // namespace
