#include "runtime/RuntimeError.h"

#include <cerrno>
#include <new>

namespace rt {

std::string errorDescription(int number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 64: return "Bad file name";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 424: return "Object required";
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError::RuntimeError(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

RuntimeError::RuntimeError(int number) : RuntimeError(number, errorDescription(number)) {}

int errorNumberOf(const std::exception& e) noexcept {
  const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
  return runtime ? runtime->number() : errPathFileAccess;
}

std::string errorTextOf(const std::exception& e) {
  const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
  return runtime ? runtime->description() : std::string(e.what());
}

void gsbCaughtError(int& number, std::string& description) {
  try {
    throw;
  } catch (const RuntimeError& e) {
    number = e.number();
    description = e.description();
  } catch (const std::bad_alloc&) {
    number = errOutOfMemory;
    description = errorDescription(errOutOfMemory);
  }
}

std::string diedInSubText(const std::string& where, const std::exception& e) {
  return "died in sub " + where + ". reason: #" + std::to_string(errorNumberOf(e)) + " Msg:" + errorTextOf(e);
}

void raise(int number) { throw RuntimeError(number); }

void raise(int number, const std::string& description) { throw RuntimeError(number, description); }

void raiseFromErrno(int err) {
  switch (err) {
    case ENOENT: raise(errFileNotFound);
    case ENOTDIR: raise(errPathNotFound);
    case EACCES:
    case EPERM:
    case EROFS: raise(errPermissionDenied);
    case EISDIR: raise(errPathFileAccess);
    case ENOSPC: raise(errDiskFull);
    case EEXIST: raise(errFileAlreadyExists);
    case ENAMETOOLONG: raise(errBadFileName);
    case ENOMEM: raise(errOutOfMemory);
    default: raise(errDeviceIO);
  }
}

}  // namespace rt
