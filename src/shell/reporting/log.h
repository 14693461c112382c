#pragma once

#include <string_view>

// The text file to which the operations write their findings.

namespace zq {

// Opens or creates the log in the default folder and appends a dated header. When that fails the
// lines go nowhere and the operations still run.
void OpenLogFile();
// Appends the text, up to 255 characters, and CR LF at once.
void LogLine(std::string_view text);
void CloseLogFile();
// False when the log could not be opened, so that nothing is kept of what the operations find.
bool IsLogOpen();

}  // namespace zq
