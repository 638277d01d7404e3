#pragma once
// The settings store at a program's start. Every program opens its store through this before it
// reads a setting, so that a store that cannot serve ends in a message rather than an abort:
// - a damaged store is moved aside, kept beside the fresh one as "<file>.damaged-<date>-<time>",
//   once the user agrees, and the program starts on a fresh store; so is a database of another
//   layout (another program's file), as "<file>.other-<date>-<time>";
// - a store that another program keeps locked past the wait is offered again (Retry) or given up;
// - a store that cannot be written, or cannot be reached at all, is said with its reason: the
//   programs exchange their files through it and cannot run without saving into it.
// Every message names the file and the reason.
#include <string>

namespace platform {

// True when SettingsStore::Instance() is ready for use; false when the program must end (the
// message has been shown).
bool OpenStoreForStart();

// Moves the store file at path (with its write-ahead log) aside as "<path>.<why>-<date>-<time>"
// and removes its shared-memory index; returns the new name. Raises rt::RuntimeError when it fails.
std::string MoveStoreAside(const std::string& path, const std::string& why = "damaged");

}  // namespace platform
