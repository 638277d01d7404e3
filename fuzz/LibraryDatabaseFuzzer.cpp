// Feeds each input to the library tool as a library file (*.cyx) in the scratch folder: it is
// opened under both settings applications (the open upgrades a writable file), its General row,
// branch keys, every branch's rows and tree, and the record of every row are read, and it is
// closed again. Any crash, hang, leak or escaping exception but the engine's refusal of the open is
// a fault, and so is a tree whose nodes are not rows of the branch or whose parents do not come
// before them.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "readers/VeldraMain.h"
#include "runtime/RuntimeError.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/PhotoDB.h"

namespace {

// Rows whose records are loaded per branch: enough for every seed, bounded for the run's speed.
constexpr int kMaxLoadedRows = 64;

void ReadAll(const std::string& path) {
  std::string d, t, c, p;
  const int general = PhotoDB::gfnReadGeneral(path, d, t, c, p);
  if (general != -1 && general != 0) fuzz::Scratch::Fail("gfnReadGeneral gave neither -1 nor 0");
  try {
    PhotoDB::gsbOpenLibrary(path);
  } catch (const rt::RuntimeError&) {
    return;  // no library: the caller's message
  }
  rt::Array1<std::string> keys;
  try {
    PhotoDB::gsbReadBranchKeys(keys);
  } catch (const rt::RuntimeError&) {
  }
  keys.ReDimPreserve(keys.Count() + 1);  // and the whole table through the empty key
  for (int k = 1; k <= keys.Count(); ++k) {
    PhotoDB::NodeArrays rows;
    try {
      PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(keys(k)), rows);
    } catch (const rt::RuntimeError&) {
      // The rows read before the failure are kept, as the tree shows them.
    }
    if (rows.Relative.Count() != rows.Count() || rows.Fullpath.Count() != rows.Count() ||
        rows.PhotoIdx.Count() != rows.Count())
      fuzz::Scratch::Fail("the six row arrays differ in length");
    const auto tree = Catalyx::gfnTreeRows(rows, keys(k));
    for (std::size_t i = 0; i < tree.size(); ++i)
      if (tree[i].Row < 1 || tree[i].Row > rows.Count() || tree[i].Parent >= static_cast<int>(i))
        fuzz::Scratch::Fail("a tree node outside its rows or before its parent");
    for (int i = 1; i <= rows.Count() && i <= kMaxLoadedRows; ++i) {
      PhotoDB::gsbLoadRecord(rows.Fullpath(i));
      if (VeldraMain::ScratchRecords.UBound() > 1) fuzz::Scratch::Fail("the loader made more than one record");
    }
  }
  PhotoDB::gsbCloseLibrary();
  PhotoDB::gsbLoadRecord("x");
  if (VeldraMain::ScratchRecords.UBound() != 0) fuzz::Scratch::Fail("a record loaded from a closed library");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  for (const char* app : {Catalyx::FileSystemAppName, Catalyx::OlderAppName}) {
    scratch.Clean();
    Catalyx::LibraryAppName = app;
    Catalyx::CurrentLibraryFolder = scratch.Path() + "/";
    ReadAll(scratch.Write("library.cyx", data, size));
  }
  return 0;
}
