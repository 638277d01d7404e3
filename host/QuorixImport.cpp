#include "host/QuorixImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/JSON.h"
#include "runtime/SplitText.h"
#include "platform/ContainedPath.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace JSON {
namespace {

rt::Array1<std::string> gImportedFiles;

constexpr const char* kCr = "\r";
constexpr double kMinVersion = 1.1;
constexpr const char* kMinVersionText = "1.1";

using Bytes = std::shared_ptr<const std::string>;

enum class Root { Cloud, Scratch };

// One file the import will write, in order.
struct PlannedFile {
  Root root = Root::Cloud;
  std::vector<std::string> folders;  // below the root, made as needed
  std::string name;
  Bytes bytes;
  int listIndex = 0;  // element of the imported-file list it fills (0: none)
  bool createMessage = true;  // failures get the create-file message (else the general one)
};

// A refusal or failure with the message box text it shows.
struct ImportFailure {
  std::string message;
};

ImportFailure GeneralFailure(const std::string& description) {
  return {std::string("Unable to import file due to the following error:") + kCr + kCr + description};
}

ImportFailure CreateFailure(const std::string& description, const std::string& path) {
  return {std::string("Unable to create file due to the following error:") + kCr + kCr +
          description + kCr + kCr + path + kCr + kCr +
          "If you are downloading from Catalyx in the Cloud, the resultant path to the selected "
          "file may be too long. Please contact Marrowfield for assistance."};
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

using platform::IsPlainName;

std::string JoinPath(const std::string& root, const std::vector<std::string>& folders,
                     const std::string& name) {
  std::string path = root;
  for (const auto& f : folders) path += "/" + f;
  if (!name.empty()) path += "/" + name;
  return path;
}

// Checks the whole file and lists what to write; raises ImportFailure.
class Planner {
 public:
  Planner(const Object& root, const QuorixFolders& folders, const QuorixLimits& limits)
      : root_(root), folders_(folders), limits_(limits) {}

  int result = 0;
  int listSize = 0;
  std::vector<PlannedFile> files;

  void Run() {
    for (const auto& [key, value] : root_.Members()) {
      if (key == "Quorix") {
        Version(value);
      } else if (key == "ProjectParameters") {
        Parameters(value);
      } else if (key == "PhotometricFiles") {
        Photometric(value);
      } else if (key == "SymbolFiles") {
        RootFiles(value, "SymbolFiles", false);
      } else if (key == "ImageFiles") {
        RootFiles(value, "ImageFiles", true);
      }
    }
  }

 private:
  [[noreturn]] static void WrongKind(const std::string& what, const std::string& kind) {
    throw GeneralFailure(rt::errorDescription(rt::errTypeMismatch) + ": " + what + " is not " + kind);
  }

  static const Object& ObjectOf(const Value& v, const std::string& what) {
    if (!v.IsObject()) WrongKind(what, "an object");
    return v.AsObject();
  }
  // A list; one longer than the limit is refused (the associations search the lists once per
  // photometric file).
  const Array& ArrayOf(const Value& v, const std::string& what) const {
    if (!v.IsArray()) WrongKind(what, "an array");
    if (v.AsArray().Count() > limits_.maxElements)
      throw GeneralFailure(what + " lists too many files (" + std::to_string(v.AsArray().Count()) + "; at most " +
                           std::to_string(limits_.maxElements) + " are accepted)");
    return v.AsArray();
  }
  // A text member; nullopt when absent.
  static std::optional<std::string> TextOf(const Object& o, const char* key, const std::string& where) {
    const Value* v = o.Find(key);
    if (!v) return std::nullopt;
    if (!v->IsString()) WrongKind(where + " " + Quoted(key), "a text");
    return v->AsString();
  }
  // A file name member, as the file system's bytes (JSON::Value::AsName); nullopt when absent.
  static std::optional<std::string> NameOf(const Object& o, const char* key, const std::string& where) {
    const Value* v = o.Find(key);
    if (!v) return std::nullopt;
    if (!v->IsString()) WrongKind(where + " " + Quoted(key), "a text");
    return v->AsName();
  }
  static std::string Element(const char* array, std::size_t i) {
    return Quoted(array) + " element " + std::to_string(i);
  }

  void Version(const Value& v) {
    if (!v.IsNumber()) WrongKind(Quoted("Quorix"), "a number");
    if (v.AsNumber() < kMinVersion) {
      throw ImportFailure{"Unable to import: Older version file (" + rt::CStr(v.AsNumber()) +
                          "). Must be version " + kMinVersionText + " or greater."};
    }
  }

  void Parameters(const Value& v) {
    const Object& p = ObjectOf(v, Quoted("ProjectParameters"));
    const Value* t = p.Find("TransferType");
    if (!t) {
      result = 0;
      return;
    }
    if (!t->IsNumber()) WrongKind(Quoted("TransferType"), "a number");
    try {
      result = rt::CLng(t->AsNumber());
    } catch (const rt::RuntimeError& e) {
      throw GeneralFailure(e.description() + ": " + Quoted("TransferType"));
    }
  }

  // The folder parts of a "Node" below the cloud folder; an empty Node has none.
  std::vector<std::string> NodeFolders(const std::string& node, const std::string& name) const {
    std::vector<std::string> out;
    if (node.empty()) return out;
    std::string rest = node;
    rt::Array1<std::string> parts;
    rt::gfnSplitText(rest, parts, '\\');
    for (const auto& part : parts) out.push_back(part);
    for (const auto& part : out) {
      if (!IsPlainName(part)) {
        throw CreateFailure(rt::errorDescription(rt::errBadFileName),
                            JoinPath(folders_.cloud, out, name));
      }
    }
    return out;
  }

  void CheckSize(std::size_t size, const std::string& what) {
    if (size > limits_.maxPayloadBytes) {
      throw GeneralFailure("The contents of " + what + " are too large (" + std::to_string(size) +
                           " bytes; an import accepts at most " +
                           std::to_string(limits_.maxPayloadBytes) + " bytes per file)");
    }
  }

  void Add(PlannedFile f) {
    total_ += f.bytes->size();
    if (total_ > limits_.maxTotalBytes) {
      throw GeneralFailure("The file holds more than an import writes (at most " +
                           std::to_string(limits_.maxTotalBytes) + " bytes in all)");
    }
    files.push_back(std::move(f));
  }

  void Photometric(const Value& v) {
    const Array& list = ArrayOf(v, Quoted("PhotometricFiles"));
    listSize = static_cast<int>(list.Count());
    for (std::size_t i = 1; i <= list.Count(); ++i) {
      const std::string where = Element("PhotometricFiles", i);
      const Object& element = ObjectOf(list.Item(i), where);
      const Value* info = element.Find("CatalyxInfo");
      if (!info) {
        throw GeneralFailure(rt::errorDescription(rt::errObjectRequired) + ": " + where + " has no " +
                             Quoted("CatalyxInfo"));
      }
      const Object& catalyx = ObjectOf(*info, where + " " + Quoted("CatalyxInfo"));
      const std::string node = NameOf(catalyx, "Node", where + " CatalyxInfo").value_or("");
      const std::optional<std::string> name = NameOf(element, "FileName", where);
      PlannedFile f;
      f.root = Root::Cloud;
      f.folders = NodeFolders(node, name.value_or(""));
      if (!name) {
        throw CreateFailure(rt::errorDescription(rt::errPathFileAccess),
                            JoinPath(folders_.cloud, f.folders, ""));
      }
      if (!IsPlainName(*name)) {
        throw CreateFailure(rt::errorDescription(rt::errBadFileName),
                            JoinPath(folders_.cloud, f.folders, *name));
      }
      f.name = *name;
      const std::string contents = TextOf(element, "FileContents", where).value_or("");
      CheckSize(contents.size() + 2, "the photometric file " + Quoted(*name));
      f.bytes = std::make_shared<const std::string>(contents + "\r\n");
      f.listIndex = static_cast<int>(i);
      Add(std::move(f));

      if (const Value* assoc = element.Find("AssociatedFiles")) {
        const Object& a = ObjectOf(*assoc, where + " " + Quoted("AssociatedFiles"));
        for (const auto& [key, value] : a.Members()) {
          if (key == "ImageFileName") {
            Associated(value, "ImageFiles", scratchImages_, where);
          } else if (key == "SymbolFileName") {
            Associated(value, "SymbolFiles", scratchSymbols_, where);
          }
        }
      }
    }
  }

  // Copies the scratch copy of the first element of the root array whose "FileName" is the value.
  void Associated(const Value& value, const char* arrayName,
                  const std::map<std::string, Bytes>& scratch, const std::string& where) {
    if (!value.IsString()) WrongKind(where + " associated file name", "a text");
    const std::string& wanted = value.AsName();
    const Value* arrayValue = root_.Find(arrayName);
    if (!arrayValue) return;
    const Array& array = ArrayOf(*arrayValue, Quoted(arrayName));
    for (std::size_t k = 1; k <= array.Count(); ++k) {
      const std::string at = Element(arrayName, k);
      const Object& element = ObjectOf(array.Item(k), at);
      const std::optional<std::string> name = NameOf(element, "FileName", at);
      if (!name || *name != wanted) continue;
      PlannedFile f;
      f.root = Root::Cloud;
      f.folders = NodeFolders(NameOf(element, "Node", at).value_or(""), *name);
      if (!IsPlainName(*name)) {
        throw CreateFailure(rt::errorDescription(rt::errBadFileName),
                            JoinPath(folders_.cloud, f.folders, *name));
      }
      f.name = *name;
      // The source is the scratch copy as the root array has left it so far: an array that
      // stands after "PhotometricFiles" has not written it yet.
      auto source = scratch.find(*name);
      if (source == scratch.end()) {
        throw CreateFailure(rt::errorDescription(rt::errFileNotFound),
                            JoinPath(folders_.cloud, f.folders, *name));
      }
      f.bytes = source->second;
      Add(std::move(f));
      return;
    }
  }

  void RootFiles(const Value& v, const char* arrayName, bool base64) {
    const Array& list = ArrayOf(v, Quoted(arrayName));
    auto& scratch = base64 ? scratchImages_ : scratchSymbols_;
    for (std::size_t i = 1; i <= list.Count(); ++i) {
      const std::string where = Element(arrayName, i);
      const Object& element = ObjectOf(list.Item(i), where);
      const std::optional<std::string> name = NameOf(element, "FileName", where);
      if (!name) {
        throw GeneralFailure(rt::errorDescription(rt::errPathFileAccess) + ": " + where +
                             " has no " + Quoted("FileName"));
      }
      if (!IsPlainName(*name)) {
        throw GeneralFailure(rt::errorDescription(rt::errBadFileName) + ": " + Quoted(*name) +
                             " (" + where + ") is not a plain file name");
      }
      const std::string contents = TextOf(element, "FileContents", where).value_or("");
      std::string bytes;
      if (base64) {
        // Four characters carry three bytes; a text far too long is refused before decoding.
        CheckSize(contents.size() / 4 * 3, "the image file " + Quoted(*name));
        try {
          bytes = gfnDecodeBase64(contents);
        } catch (const rt::RuntimeError&) {
          throw GeneralFailure("The contents of the image file " + Quoted(*name) +
                               " are not valid Base64 data");
        }
      } else {
        CheckSize(contents.size() + 2, "the symbol file " + Quoted(*name));
        bytes = contents + "\r\n";
      }
      PlannedFile f;
      f.root = Root::Scratch;
      f.name = *name;
      f.bytes = std::make_shared<const std::string>(std::move(bytes));
      f.createMessage = false;
      scratch[*name] = f.bytes;
      Add(std::move(f));
    }
  }

  const Object& root_;
  const QuorixFolders& folders_;
  const QuorixLimits& limits_;
  std::size_t total_ = 0;
  std::map<std::string, Bytes> scratchImages_;
  std::map<std::string, Bytes> scratchSymbols_;
};

// ------------------------------------------------------------------------------------- writing

struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
};

// The error text of a failed file-system call, as the suite words it.
std::string ErrnoDescription(int err) {
  if (err == ELOOP || err == ENOTDIR) return rt::errorDescription(rt::errPathFileAccess);
  try {
    rt::raiseFromErrno(err);
  } catch (const rt::RuntimeError& e) {
    return e.description();
  }
  return rt::errorDescription(rt::errDeviceIO);
}

struct WriteError {
  int err;
};

bool IsMine(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

// A name whose every form (EntryNameAt) another user holds.
struct AllNamesTaken {
  std::string first, last;
};

// This user's folder called name below dir, made (with at most `mode`) when missing, never
// through a link: in a folder that users share, the first of the names name may take
// (platform::EntryNameAt) whose folder is this user's, on the descriptor that is written into, so
// that a folder another user makes or swaps in at that name meanwhile is passed over. name is left
// holding the name taken.
Fd OwnFolder(int dir, std::string& name, mode_t mode) {
  const std::string planned = name;
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  for (int n = 0;; ++n) {
    name = platform::OwnEntryName(dir, planned, false, {}, n, platform::kEntryNames - 1);
    if (name.empty())
      throw AllNamesTaken{platform::EntryNameAt(planned, false, 1),
                          platform::EntryNameAt(planned, false, platform::kEntryNames - 1)};
    n = platform::EntryNameIndex(name, planned, false);
    if (::mkdirat(dir, name.c_str(), mode) != 0 && errno != EEXIST) throw WriteError{errno};
    Fd fd(::openat(dir, name.c_str(), flags));
    if (fd.fd >= 0 && IsMine(fd.fd)) return fd;
    // Gone meanwhile, or another's folder, link or file: the next name. This user's own link or
    // file in a folder's place is never followed nor passed over.
    if (fd.fd < 0 && errno != ENOENT) {
      const int err = errno;
      struct stat st {};
      if ((err != ELOOP && err != ENOTDIR) ||
          (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid()))
        throw WriteError{err};
    }
  }
}

// Writes bytes as this user's file called name in dir: the first of the names it may take that
// is free or this user's; what stands there of this user's (a link included, never what it points
// to) is removed, then the file is created exclusively, so that one another user makes at that
// name meanwhile passes it on to the next name. name is left holding the name written.
void WriteOwnFile(int dir, std::string& name, const std::string& bytes, mode_t mode) {
  const std::string planned = name;
  Fd file;
  for (int n = 0; file.fd < 0; ++n) {
    name = platform::OwnEntryName(dir, planned, true, {}, n, platform::kEntryNames - 1);
    if (name.empty())
      throw AllNamesTaken{platform::EntryNameAt(planned, true, 1),
                          platform::EntryNameAt(planned, true, platform::kEntryNames - 1)};
    n = platform::EntryNameIndex(name, planned, true);
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) throw WriteError{errno};
    file = Fd(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.fd < 0 && errno != EEXIST) throw WriteError{errno};
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::unlinkat(dir, name.c_str(), 0);
      throw WriteError{err};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(file.fd) != 0) {
    const int err = errno;
    file.fd = -1;
    ::unlinkat(dir, name.c_str(), 0);
    throw WriteError{err};
  }
  file.fd = -1;
}

// The entries that took a numbered name ("Maker (ann) 2"), where the name and the login's were
// both another's: the import says where they went.
std::vector<std::string> gNumberedEntries;

void NoteNumbered(const std::string& planned, const std::string& taken, bool file, const std::string& path) {
  if (platform::EntryNameIndex(taken, planned, file) > 1 &&
      std::find(gNumberedEntries.begin(), gNumberedEntries.end(), path) == gNumberedEntries.end())
    gNumberedEntries.push_back(path);
}

void Write(const PlannedFile& f, const QuorixFolders& folders) {
  const std::string& rootPath = f.root == Root::Cloud ? folders.cloud : folders.scratch;
  // The path as written, each part this user's own; what is not reached yet as planned.
  std::vector<std::string> parts = f.folders;
  std::string name = f.name;
  try {
    Fd dir(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) throw WriteError{errno};
    // Scratch files are the user's alone; others may read the photometric files, never write
    // them, whatever the umask.
    const bool scratch = f.root == Root::Scratch;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::string& part = parts[i];
      dir = OwnFolder(dir.fd, part, scratch ? 0700 : 0755);
      const std::vector<std::string> reached(parts.begin(), parts.begin() + long(i) + 1);
      NoteNumbered(f.folders[i], part, false, JoinPath(rootPath, reached, ""));
    }
    WriteOwnFile(dir.fd, name, *f.bytes, scratch ? 0600 : 0644);
    NoteNumbered(f.name, name, true, JoinPath(rootPath, parts, name));
  } catch (const WriteError& e) {
    const std::string path = JoinPath(rootPath, parts, name);
    if (f.createMessage) throw CreateFailure(ErrnoDescription(e.err), path);
    throw GeneralFailure(ErrnoDescription(e.err) + " (" + path + ")");
  } catch (const AllNamesTaken& t) {
    const std::string path = JoinPath(rootPath, parts, name);
    throw GeneralFailure("Other users hold " + path + " and every name beside it, " + Quoted(t.first) + " to " +
                         Quoted(t.last) + ": nothing more of the file was imported there");
  }
  if (f.listIndex > 0) gImportedFiles(f.listIndex) = JoinPath(rootPath, parts, name);
}

int Fail(const ImportFailure& failure) {
  rt::MsgBox(failure.message, rt::vbOKOnly | rt::vbExclamation);
  return -1;
}

}  // namespace

const rt::Array1<std::string>& ImportedFiles() { return gImportedFiles; }

int gfnImportQuorix(const std::string& path, const QuorixFolders& folders,
                    const QuorixLimits& limits) {
  gImportedFiles.Erase();
  QuorixFolders roots = folders;
  for (std::string* p : {&roots.scratch, &roots.cloud}) {
    while (p->size() > 1 && p->back() == '/') p->pop_back();
  }
  try {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && static_cast<unsigned long long>(st.st_size) > limits.maxInputBytes) {
      return Fail(GeneralFailure("The file is too large to import (" + std::to_string(st.st_size) +
                                 " bytes; at most " + std::to_string(limits.maxInputBytes) +
                                 " bytes are accepted)"));
    }
    const std::string text = gfnReadWholeFile(path, limits.maxInputBytes);
    const std::optional<Value> root = gfnParse(text, limits.maxValues);
    if (!root) return Fail({"Object not set."});
    if (!gfnParseErrors().empty()) {
      return Fail({std::string("Unable to import file due to the following parsing error(s):") + kCr +
                   kCr + gfnParseErrors()});
    }
    if (!root->IsObject()) {
      return Fail(GeneralFailure(rt::errorDescription(rt::errTypeMismatch) +
                                 ": the file holds an array, not an object"));
    }

    Planner plan(root->AsObject(), roots, limits);
    plan.Run();

    if (plan.listSize > 0) gImportedFiles.ReDim(plan.listSize);
    gNumberedEntries.clear();
    for (const auto& f : plan.files) Write(f, roots);
    if (!gNumberedEntries.empty()) {
      std::string list;
      for (const std::string& entry : gNumberedEntries) list += std::string(kCr) + entry;
      rt::MsgBox("Other users' entries hold the names this import's files would take, and the names with your "
                 "login beside them as well; the files went to the next free names:" + std::string(kCr) + list,
                 rt::vbOKOnly | rt::vbInformation);
    }
    return plan.result;
  } catch (const ImportFailure& failure) {
    return Fail(failure);
  } catch (const rt::RuntimeError& e) {
    return Fail(GeneralFailure(e.description()));
  } catch (const std::exception& e) {
    return Fail(GeneralFailure(e.what()));
  }
}

}  // namespace JSON
