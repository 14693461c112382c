#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/files/files.h"
#include "platform/memory/handle.h"
#include "storage/access/data_access.h"
#include "storage/storage_errors.h"
#include "storage/users/users.h"

// Opening and closing a database: a structure file, its sibling, and a data file.

namespace zq {

// What the request to open a database brought along. The open uses them up.
inline std::optional<FileSpec> gHandedOverDataFile;
inline std::optional<Login> gHandedOverLogin;

// The last open failed because the user gave up at the password.
inline bool gPasswordCancelled = false;

// Runs last in a successful open, for the settings of the floors above.
inline std::function<void()> gDatabaseOpenedHook;

// How the floors above take part in opening and closing a database. Like the process hooks, each
// registration is a constant at namespace scope in the source file that implements what it
// concerns:
//
//   const DatabaseHookRegistration kHooks({.closing = ReleaseInterprocessSelections});
struct DatabaseHooks {
  void (*lookRead)() = nullptr;          // gLookPreference holds the structure's look
  void (*settingsRead)() = nullptr;      // the structure's resources may be read for settings
  void (*closing)() = nullptr;           // the data file is closed, the structure is still open
  void (*structureClosing)() = nullptr;  // what was read from the structure must go
};

struct DatabaseHookRegistration {
  explicit DatabaseHookRegistration(const DatabaseHooks& hooks);
};

// Opens the database of a structure file on the default volume; with no name, asks for one. It has
// told the user of any failure. On success DatabaseIsOpen() holds, and
// DataFileInUse().rebuildNeeded may be.
Error OpenStructureFile(std::string_view name);

// Flushes, and lets go of everything that belongs to the open database, in every process. Gives
// the first failure to write. Does no harm when none is open.
Error CloseDatabase();

// Makes another structure file and its sibling the open ones, for a copy that has the same tables.
// The data file, the user and the processes' records stay. `path` is where the structure's name
// leads, already found.
Error SwitchToStructureFile(const FileSpec& structure, const std::filesystem::path& path);

}  // namespace zq
