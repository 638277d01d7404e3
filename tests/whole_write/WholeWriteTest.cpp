// Every writer of a whole file (a save, the repaired copy, the library builder, the report, the
// banner picture, the library installation's record and copy) on a file system without hard links and without the no-replace rename, and
// killed in the middle of its write: the new file whole, or the old one as it was.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "readers/VeldraMain.h"
#include "reportkit/frmBanner.h"
#include "reportkit/frmReport.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"
#include "tests/TestApp.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/InstallRecord.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Starts program with args, the shim preloaded and extra variables; the process id.
pid_t startUnderShim(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string("LD_PRELOAD=") + VELDRA_FS_SHIM);
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  argv.push_back(name.data());
  std::vector<std::string> held = args;
  for (std::string& a : held) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

int exitCodeOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool inChild() { return std::getenv("VELDRA_SHIM_CHILD") != nullptr; }
std::string sharedFolder() { return std::getenv("VELDRA_SHIM_FOLDER"); }

std::string thisCase() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

class WholeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    rt::SetMsgBoxHook([this](const std::string& p, int, const std::string&) {
      boxes.push_back(p);
      return rt::vbOK;
    });
    if (inChild()) {
      folder_ = sharedFolder();
      return;
    }
    folder_ = std::string(std::getenv("HOME")) + "/whole-write";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { rt::SetMsgBoxHook(nullptr); }

  // Runs this case again in a child process on the file system without links; its exit code.
  int runWithoutLinks() {
    return exitCodeOf(startUnderShim("/proc/self/exe", {"--gtest_filter=" + thisCase()},
                                     {"VELDRA_SHIM_NOLINK=1", "VELDRA_SHIM_CHILD=1", "VELDRA_SHIM_FOLDER=" + folder_}));
  }

  // Starts program under the shim so that its first write into a file whose path holds part
  // stops half-way, waits for that stop (or for the program's end) and kills it; true when it was
  // stopped there.
  bool killMidWrite(const std::string& program, const std::vector<std::string>& args, const std::string& part,
                    const std::vector<std::string>& extra = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    std::vector<std::string> env = {"VELDRA_SHIM_STALL=" + part, "VELDRA_SHIM_STALL_FD=" + std::to_string(pipeFds[1]),
                                    "VELDRA_SHIM_FOLDER=" + folder_};
    env.insert(env.end(), extra.begin(), extra.end());
    const pid_t pid = startUnderShim(program, args, env);
    ::close(pipeFds[1]);
    char byte = 0;
    // The stop's byte, or the end of the pipe when the program ends without stopping.
    ssize_t got;
    do got = ::read(pipeFds[0], &byte, 1); while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    if (pid > 0 && got == 1) ::kill(pid, SIGKILL);
    if (pid > 0) exitCodeOf(pid);
    return got == 1;
  }
  bool killThisCaseMidWrite(const std::string& part, const std::string& writer) {
    return killMidWrite("/proc/self/exe", {"--gtest_filter=" + thisCase()}, part,
                        {"VELDRA_SHIM_CHILD=1", "VELDRA_SHIM_WRITER=" + writer});
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
  std::vector<std::string> boxes;
};

// The stand-in is what it stands for: no hard link, no rename with flags.
void expectNoLinks(const std::string& folder) {
  writeAll(folder + "/probe", "p");
  errno = 0;
  EXPECT_EQ(::link((folder + "/probe").c_str(), (folder + "/probe2").c_str()), -1);
  EXPECT_EQ(errno, EPERM);
  errno = 0;
  EXPECT_EQ(::renameat2(AT_FDCWD, (folder + "/probe").c_str(), AT_FDCWD, (folder + "/probe3").c_str(), RENAME_NOREPLACE),
            -1);
  EXPECT_EQ(errno, EINVAL);
  fs::remove(folder + "/probe");
}

// The writing routine's three ways: a replace, a replace of the name itself, a write to a free
// name (which there takes an exclusive create of the name); a taken free name is left as it is.
TEST_F(WholeWrite, TheRoutineWritesWithoutLinks) {
  if (!inChild()) {
    ASSERT_EQ(runWithoutLinks(), 0);
    return;
  }
  expectNoLinks(folder_);
  const std::string saved = folder_ + "/saved.ies", fresh = folder_ + "/caf\xE9 new.ies";
  writeAll(saved, "old");
  rt::WriteFileAtomic(saved, "new save");
  EXPECT_EQ(readAll(saved), "new save");
  rt::WriteWhole freeName;
  freeName.over = rt::WriteOver::FreeName;
  freeName.mode = 0640;
  EXPECT_TRUE(rt::WriteFileAtomic(fresh, "fresh", freeName));
  EXPECT_EQ(readAll(fresh), "fresh");
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(rt::WriteFileAtomic(fresh, "other", freeName));
  EXPECT_EQ(readAll(fresh), "fresh");
  EXPECT_EQ(entries(), (std::vector<std::string>{"caf\xE9 new.ies", "saved.ies"}));  // no temporary left
}

// The repaired copy of a file whose lines end in LF alone is written beside it and read.
TEST_F(WholeWrite, TheRepairWritesItsCopyWithoutLinks) {
  if (!inChild()) {
    ASSERT_EQ(runWithoutLinks(), 0);
    return;
  }
  expectNoLinks(folder_);
  std::string path = folder_ + "/lf.ies";
  writeAll(path, "IESNA:LM-63-2002\nTILT=NONE");
  std::string message;
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0, VeldraMain::LineEndBuild::Host), -1) << message;
  EXPECT_EQ(path, folder_ + "/lf_Repaired.ies");
  EXPECT_EQ(readAll(path), "IESNA:LM-63-2002\r\nTILT=NONE\r\n");
}

// The library builder writes a new library and replaces its own.
TEST_F(WholeWrite, TheLibraryBuilderWritesWithoutLinks) {
  fs::create_directories(folder_ + "/files");
  fs::copy_file(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies", folder_ + "/files/a.ies");
  const std::string out = folder_ + "/files/lib.cyx";
  for (int run = 0; run < 2; ++run) {
    const pid_t pid = startUnderShim(VELDRA_BIN_DIR "/cyxbuild", {folder_ + "/files", out}, {"VELDRA_SHIM_NOLINK=1"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(exitCodeOf(pid), 0) << "run " << run;
    EXPECT_EQ(readAll(out).substr(0, 15), "SQLite format 3");
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder_ + "/files")) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.ies", "lib.cyx"}));
}

// The report window's report.txt and the banner's pasted picture.
TEST_F(WholeWrite, TheReportAndTheBannerWriteWithoutLinks) {
  if (!inChild()) {
    ASSERT_EQ(runWithoutLinks(), 0);
    return;
  }
  expectNoLinks(fs::path(frmReport::ReportPath()).parent_path().string());
  for (int run = 0; run < 2; ++run) {
    frmReport r;
    r.rtfReport->setPlainText(QStringLiteral("report %1").arg(run));
    r.cmdOk_Click();
    EXPECT_NE(readAll(frmReport::ReportPath()).find("report " + std::to_string(run)), std::string::npos);
  }
  QImage clip(40, 20, QImage::Format_RGB32);
  clip.fill(Qt::green);
  platform::Clipboard::SetImage(clip);
  frmBanner dlg;
  dlg.mnuEditItem_Click(2);
  dlg.cmdOk_Click();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(QImage(QString::fromStdString(frmBanner::PastedBannerPath())).size(), QSize(40, 20));
}

// The library installation's record and the copy of a library (made with the master's rights less
// the umask), each written new and then over the one written before.
TEST_F(WholeWrite, TheLibraryInstallWritesItsRecordAndCopyWithoutLinks) {
  if (!inChild()) {
    ASSERT_EQ(runWithoutLinks(), 0);
    return;
  }
  expectNoLinks(folder_);
  ::umask(022);
  const std::string master = folder_ + "/lib.cyx";
  const std::string copy = folder_ + "/" + CatalyxInstall::CopyName(master, "1");
  for (const std::string run : {"first", "second"}) {
    SCOPED_TRACE(run);
    CatalyxInstall::InstallRecord record;
    record.target = "Roadway " + run;
    ASSERT_TRUE(CatalyxInstall::WriteRecord(folder_, record));
    const auto back = CatalyxInstall::ReadRecord(folder_);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->target, record.target);
    writeAll(master, "library " + run);
    ASSERT_EQ(::chmod(master.c_str(), 0660), 0);
    std::string error;
    ASSERT_TRUE(CatalyxInstall::MakeCopy(master, "1", error)) << error;
    EXPECT_EQ(readAll(copy), "library " + run);
    struct stat st {};
    ASSERT_EQ(::stat((folder_ + "/" + CatalyxInstall::kRecordName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
  // No temporary left beside them.
  std::vector<std::string> expected = {CatalyxInstall::kRecordName, fs::path(copy).filename().string(), "lib.cyx"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(), expected);
}

// Killed in the middle of its write, each writer leaves the file that stood there as it was.
TEST_F(WholeWrite, AKillMidWriteLeavesTheOldFileWhole) {
  if (inChild()) {
    // Each of these writes stops half-way, so that nothing after it runs.
    const std::string which = std::getenv("VELDRA_SHIM_WRITER");
    if (which == "save") rt::WriteFileAtomic(folder_ + "/saved.ies", std::string(100000, 'n'));
    if (which == "report") {
      frmReport r;
      r.rtfReport->setPlainText(QString(5000, QChar('n')));
      r.cmdOk_Click();
    }
    if (which == "banner") {
      QImage clip(400, 200, QImage::Format_RGB32);
      clip.fill(Qt::red);
      platform::Clipboard::SetImage(clip);
      frmBanner dlg;
      dlg.mnuEditItem_Click(2);
      dlg.cmdOk_Click();
    }
    if (which == "record") {
      CatalyxInstall::InstallRecord record;
      record.target = "Roadway";
      CatalyxInstall::WriteRecord(folder_, record);
    }
    if (which == "copy") {
      writeAll(folder_ + "/lib.cyx", std::string(100000, 'n'));
      std::string error;
      CatalyxInstall::MakeCopy(folder_ + "/lib.cyx", "1", error);
    }
    if (which == "repair") {
      std::string path = folder_ + "/lf.ies", message;
      VeldraMain::gfnCheckLineEnds(path, message, 0, VeldraMain::LineEndBuild::Host);
    }
    ADD_FAILURE() << which << " was not stopped";
    return;
  }
  struct Case {
    const char* writer;
    std::string path;
  } cases[] = {{"save", folder_ + "/saved.ies"},
               {"report", frmReport::ReportPath()},
               {"banner", frmBanner::PastedBannerPath()},
               {"record", folder_ + "/" + CatalyxInstall::kRecordName},
               {"copy", folder_ + "/" + CatalyxInstall::CopyName(folder_ + "/lib.cyx", "1")},
               {"repair", folder_ + "/lf.ies"}};
  const std::string old = "old bytes\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    fs::create_directories(fs::path(c.path).parent_path());
    writeAll(c.path, c.writer == std::string("repair") ? std::string(2000, '\n') : old);
    const std::string before = readAll(c.path);
    // The repair's copy is a new name: the stop is in its temporary file, as in the others'.
    ASSERT_TRUE(killThisCaseMidWrite(".veldra~", c.writer));
    EXPECT_EQ(readAll(c.path), before);
  }
  EXPECT_FALSE(fs::exists(folder_ + "/lf_Repaired.ies"));  // no half copy under the copy's name

  // The library builder, stopped in its library's first write, leaves the library there.
  fs::create_directories(folder_ + "/files");
  fs::copy_file(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies", folder_ + "/files/a.ies");
  const std::string out = folder_ + "/files/lib.cyx";
  const pid_t pid = startUnderShim(VELDRA_BIN_DIR "/cyxbuild", {folder_ + "/files", out}, {});
  ASSERT_EQ(exitCodeOf(pid), 0);
  const std::string library = readAll(out);
  ASSERT_TRUE(killMidWrite(VELDRA_BIN_DIR "/cyxbuild", {"--records", "500", folder_ + "/files", out}, ".veldra~"));
  EXPECT_EQ(readAll(out), library);
}

}  // namespace
