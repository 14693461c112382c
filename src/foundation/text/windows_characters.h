#pragma once

#include <string>
#include <string_view>

namespace zq {

// Texts between the program's Mac Roman and the Windows character set (code page 1252). The
// upper halves map one to one: the characters that both sets have keep their meaning, and the
// rest of each set take the places that the other leaves free.

// CR becomes CR LF and the ellipsis three periods.
std::string MacToWindowsChars(std::string_view text);
// LF is dropped, and a zero byte ends the text.
std::string WindowsToMacChars(std::string_view text);

}  // namespace zq
