/*
 * Cuts a short extension off a name or puts another in its place.
 */
#include "platform/files/short_names.h"

namespace zq {
namespace {

constexpr size_t kExtensionLength = 3;

}  // namespace

Str255 StripShortExtension(std::string_view name) {
  // Searching for the slash as well keeps a dot in a folder's name from counting. "a.txt" has four
  // characters from its dot and is cut; "a.jpeg" has five and stays.
  const size_t dot = name.find_last_of("./");
  const bool isShort =
      dot != name.npos && name[dot] == '.' && name.size() - dot <= kExtensionLength + 1;
  return isShort ? name.substr(0, dot) : name;
}

Str255 SetShortExtension(std::string_view name, std::string_view extension) {
  Str255 result = StripShortExtension(name);
  if (result.size() + 1 + kExtensionLength > Str255::kCapacity) return result;
  result += '.';
  result += extension.substr(0, kExtensionLength);
  return result;
}

}  // namespace zq
