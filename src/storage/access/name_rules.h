#pragma once

#include <string_view>

#include "platform/text/pstring.h"

// What counts as a word in a name, and how a name becomes that of a file on an 8.3 disk.

namespace zq {

// `position` counts from 0. The script's 'wbrk' resource decides, if there is one.
bool IsWordCharacter(std::string_view text, size_t position);

enum class FileNameRule { kLongNames, kEightDotThree };

// The part before the first dot, with the characters that no file name may hold as "_". Under
// kEightDotThree it is in capitals and, if too long, loses its vowels and then its end.
Str255 ShortenBaseName(std::string_view name, FileNameRule rule);
// The same, followed by the first three characters of the extension.
Str255 MakeShortFileName(std::string_view name, FileNameRule rule);

}  // namespace zq
