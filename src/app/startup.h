#pragma once

namespace zq {

// Opens the tool's resource file and, where they exist or can be made, the preferences and the
// files that override the tool's resources. False, after a word on standard error, when the program
// cannot run.
[[nodiscard]] bool OpenPreferencesAndResources();

// Gives the subsystems their settings and hooks. Fonts are measured in the current port.
void InitGlobalsFromResources();

// False, after a note, when the settings ask for more memory than the program may use.
[[nodiscard]] bool ApplyMemoryPreferences();

// Installs the collation of the 'TRIC' resources if there is one, else the standard one.
void LoadLanguageTables();

}  // namespace zq
