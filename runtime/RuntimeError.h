#pragma once
// Run-time errors with the classic error numbers and texts, so that error handlers can show
// "died in sub Main. reason: #<n> Msg:<text>" exactly as users of the suite know it.
#include <stdexcept>
#include <string>

namespace rt {

enum ErrorNumber : int {
  errReturnWithoutGosub = 3,
  errInvalidProcedureCall = 5,  // "Invalid procedure call or argument"
  errOverflow = 6,              // "Overflow"
  errOutOfMemory = 7,           // "Out of memory"
  errSubscriptOutOfRange = 9,   // "Subscript out of range"
  errDivisionByZero = 11,       // "Division by zero"
  errTypeMismatch = 13,         // "Type mismatch"
  errOutOfStringSpace = 14,     // "Out of string space"
  errBadFileNameOrNumber = 52,  // "Bad file name or number"
  errFileNotFound = 53,         // "File not found"
  errBadFileMode = 54,          // "Bad file mode"
  errFileAlreadyOpen = 55,      // "File already open"
  errDeviceIO = 57,             // "Device I/O error"
  errFileAlreadyExists = 58,    // "File already exists"
  errDiskFull = 61,             // "Disk full"
  errInputPastEndOfFile = 62,   // "Input past end of file"
  errBadFileName = 64,          // "Bad file name"
  errPermissionDenied = 70,     // "Permission denied"
  errDiskNotReady = 71,         // "Disk not ready"
  errPathFileAccess = 75,       // "Path/File access error"
  errPathNotFound = 76,         // "Path not found"
  errObjectRequired = 424,      // "Object required"
};

// The classic description of an error number ("Application-defined or object-defined error" for
// numbers without one of their own).
std::string errorDescription(int number);

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, std::string description);
  explicit RuntimeError(int number);
  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  int number_;
  std::string description_;
};

// What a handler shows of any failure: a run-time error's own number and text, and for any other
// exception (a store failure, bad_alloc) the number of "Path/File access error" with its own text.
int errorNumberOf(const std::exception& e) noexcept;
std::string errorTextOf(const std::exception& e);
// Called in a catch (...) block: the number and text of the error being handled, a run-time
// error's own or error 7 for memory that ran out; any other exception goes on to the caller.
void gsbCaughtError(int& number, std::string& description);
// The suite's failure form: "died in sub <where>. reason: #<n> Msg:<text>".
std::string diedInSubText(const std::string& where, const std::exception& e);

[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const std::string& description);

// The error number and text of a failed file operation, mapped from errno
// (ENOENT -> 53 "File not found", EACCES -> 70 "Permission denied", ENOSPC -> 61 ...).
[[noreturn]] void raiseFromErrno(int err);

}  // namespace rt
