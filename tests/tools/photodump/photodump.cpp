// photodump [--scratch DIR] [--convert B|C] [--calc | --library | --raw-roundtrip] FILE
// Reads FILE with the host's readers (chosen by its extension) and prints the record as JSON.
// --library reads it as the photometric library tool's preview does, with the library builds of
// the readers: TM14 and EULUMDAT by extension, .IES, .PPF (scrambled) and .PDE as IES, into a
// record whose Filename is the file.
// FILE is first copied into a scratch folder, so that a repaired copy never lands beside FILE:
// a fresh temporary folder that is removed afterwards, or DIR (kept) with --scratch.
// --calc prints the calculation component's figures of the record instead (tools/library/CalcJson.h).
// --raw-roundtrip prints the record after the editing tool's raw editing without an edit: the text
// of its composer (SaveIES::gfnBuildIESText) read back by its parser (RawIES::gfnParseIES) into the
// record; a text the parser refuses ends with exit code 1.
// --convert B|C first turns the record into type B or C as the conversion tool does on its default
// target sets (candela times the multiplier as fetched, the default presets of both angle combos,
// the offered "[_CONVERT]" line); the converted record (or with --calc its figures) is printed,
// with "Warnings": the texts the tool puts to the user before sending (flux the sets cannot hold).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tools/library/CalcJson.h"
#include "tests/tools/photodump/RecordJson.h"
#include "runtime/RuntimeError.h"
#include "tools/edit/RawIES.h"
#include "tools/edit/SaveIES.h"
#include "tools/library/Catalyx.h"
#ifdef PHOTODUMP_CONVERT
#include "exchange/ToolFrame.h"
#include "tools/convert/ConvertData.h"
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string file, scratch, convert;
  bool calc = false, library = false, raw = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scratch" && i + 1 < argc)
      scratch = argv[++i];
    else if (a == "--calc")
      calc = true;
    else if (a == "--library")
      library = true;
    else if (a == "--raw-roundtrip")
      raw = true;
    else if (a == "--convert" && i + 1 < argc && (std::string(argv[i + 1]) == "B" || std::string(argv[i + 1]) == "C"))
      convert = argv[++i];
    else if (file.empty() && (a.empty() || a[0] != '-'))
      file = a;
    else
      file.clear(), i = argc;
  }
  if (file.empty() || (calc && raw)) {
    std::cerr << "usage: photodump [--scratch DIR] [--convert B|C] [--calc | --library | --raw-roundtrip] FILE\n";
    return 2;
  }

  bool removeScratch = false;
  if (scratch.empty()) {
    std::string pattern = (fs::temp_directory_path() / "photodump-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << "photodump: cannot make a scratch folder\n";
      return 2;
    }
    scratch = pattern;
    removeScratch = true;
  }
  std::error_code ec;
  const std::string copy = (fs::path(scratch) / fs::path(file).filename()).string();
  // The copy is made as the readers read a file: a FIFO, a device or a huge file is refused, not
  // waited for or copied without end.
  try {
    const std::string bytes = VeldraMain::detail::ReadPhotometricBytes(file).bytes;
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw rt::RuntimeError(rt::errDeviceIO);
  } catch (const rt::RuntimeError& e) {
    std::cerr << "photodump: cannot copy " << file << ": " << e.description() << "\n";
    if (removeScratch) fs::remove_all(scratch, ec);
    return 2;
  } catch (const std::bad_alloc&) {
    std::cerr << "photodump: cannot copy " << file << ": " << rt::errorDescription(rt::errOutOfMemory) << "\n";
    if (removeScratch) fs::remove_all(scratch, ec);
    return 2;
  }

  // The repair notice goes to stderr, its line breaks as newlines.
  rt::SetAppTitle("photodump");
  rt::SetMsgBoxHook([](const std::string& prompt, int, const std::string&) {
    std::string text = prompt;
    for (char& c : text)
      if (c == '\r') c = '\n';
    std::cerr << text << "\n";
    return rt::vbOK;
  });

  std::string path = copy, message;
  if (!library) {
    ReadPhotometricFile(path, message);
  } else {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1).Filename = path;
    const std::string& own = VeldraMain::ScratchRecords(1).Filename;
    switch (FormatForPath(path)) {
      case PhotometricFormat::TM14: Catalyx::gsbReadTM14File(own, message); break;
      case PhotometricFormat::Eulumdat: Catalyx::gsbReadEulumdatFile(own, message); break;
      case PhotometricFormat::None: message = NotPhotometricFileText(path); break;
      default: Catalyx::gsbReadIESFile(own, message); break;
    }
  }
  if (raw && message.empty() && VeldraMain::ScratchRecords.IsAllocated()) {
    // As the Edit Raw dialog's OK: a scratch reading first, then record 1 itself.
    const std::string text = SaveIES::gfnBuildIESText();
    PhotometricRecord scratchRecord;
    if (!RawIES::gfnParseIES(scratchRecord, text, text.size())) {
      std::cerr << "photodump: the raw text is not valid\n";
      if (removeScratch) fs::remove_all(scratch, ec);
      return 1;
    }
    RawIES::gfnParseIES(VeldraMain::ScratchRecords(1), text, text.size());
  }
  const PhotometricRecord empty;
  const PhotometricRecord* read = VeldraMain::ScratchRecords.IsAllocated() ? &VeldraMain::ScratchRecords(1) : &empty;
  PhotometricRecord converted;
  std::vector<std::string> warnings;
  if (!convert.empty()) {
#ifdef PHOTODUMP_CONVERT
    if (!message.empty() || !VeldraMain::ScratchRecords.IsAllocated()) {
      std::cerr << "photodump: " << message << "\n";
      if (removeScratch) fs::remove_all(scratch, ec);
      return 1;
    }
    // The record as the tool fetches it: candela times the file's multiplier.
    PhotometricRecords fetched(1);
    ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, 1, fetched, 1, -1);
    const bool typeC = convert == "C";
    if (!ConvertData::mfnConvertData(ConvertData::gfnDefaultChoices(typeC, fetched(1).PhotometricType), fetched(1),
                                     converted, &warnings)) {
      // The conversion's message went to stderr.
      if (removeScratch) fs::remove_all(scratch, ec);
      return 1;
    }
    read = &converted;
#else
    std::cerr << "photodump: built without the conversion tool\n";
    if (removeScratch) fs::remove_all(scratch, ec);
    return 2;
#endif
  }
  const PhotometricRecord& record = *read;
  if (!calc) {
    WriteRecordJson(std::cout, record, message, convert.empty() ? nullptr : &warnings);
  } else if (convert.empty() && (!message.empty() || !VeldraMain::ScratchRecords.IsAllocated())) {
    std::cerr << "photodump: " << message << "\n";
    if (removeScratch) fs::remove_all(scratch, ec);
    return 1;
  } else {
    try {
      std::cout << CalcToJson(record);
    } catch (const rt::RuntimeError& e) {
      std::cerr << "photodump: calculation failed: #" << e.number() << " " << e.description() << "\n";
      if (removeScratch) fs::remove_all(scratch, ec);
      return 1;
    } catch (const std::bad_alloc&) {
      // Memory that runs out ends the calculation with a message, not an abort.
      std::cerr << "photodump: calculation failed: #7 " << rt::errorDescription(rt::errOutOfMemory) << "\n";
      if (removeScratch) fs::remove_all(scratch, ec);
      return 1;
    }
  }
  if (removeScratch) fs::remove_all(scratch, ec);
  return 0;
}
