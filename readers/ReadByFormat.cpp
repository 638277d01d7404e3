// The reader for a file, picked by its upper-cased extension as every caller does.
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/Text.h"

namespace {

std::string upperExtension(const std::string& path) {
  std::string name = path, folder, extension;
  VeldraMain::gsbSplitPath(name, folder, extension);
  return rt::UCase(extension);
}

}  // namespace

PhotometricFormat FormatForPath(const std::string& path) {
  const std::string ext = upperExtension(path);
  if (ext == ".IES") return PhotometricFormat::IES;
  if (ext == ".EXL" || ext == ".LDT") return PhotometricFormat::Eulumdat;
  if (ext == ".CIB" || ext == ".TML" || ext == ".C1S" || ext == ".CC") return PhotometricFormat::TM14;
  if (ext == ".PPF") return PhotometricFormat::ScrambledIES;
  if (ext == ".PDE") return PhotometricFormat::LibraryIES;
  return PhotometricFormat::None;
}

bool HostReadsFormat(PhotometricFormat format) {
  return format == PhotometricFormat::IES || format == PhotometricFormat::Eulumdat ||
         format == PhotometricFormat::TM14;
}

bool IsEulumdat2Path(const std::string& path) { return upperExtension(path) == ".EXL"; }

bool IsEuropeanDataPath(const std::string& path) {
  const std::string ext = upperExtension(path);
  return FormatForPath(path) == PhotometricFormat::Eulumdat || ext == ".CIB" || ext == ".TML";
}

std::string NotPhotometricFileText(const std::string& path) {
  return "Not a photometric file (.IES, .LDT, .EXL, .CIB, .TML, .C1S or .CC): " + path + "\r\n";
}

void ReadPhotometricFile(std::string& path, std::string& message) {
  switch (FormatForPath(path)) {
    case PhotometricFormat::IES: VeldraMain::gsbReadIESFile(path, message, 0); return;
    case PhotometricFormat::Eulumdat: VeldraMain::gsbReadEulumdatFile(path, message, 0); return;
    case PhotometricFormat::TM14: VeldraMain::gsbReadTM(path, message, 0); return;
    case PhotometricFormat::None:
    case PhotometricFormat::ScrambledIES:
    case PhotometricFormat::LibraryIES: break;
  }
  message = NotPhotometricFileText(path);
}
