/*
 * Applies a repeating XOR key to data in place or on a copy, and reads one such key from the
 * settings.
 */
#include "foundation/resources/key_scramble.h"

#include "platform/system/settings.h"

namespace zq {

void XorWithKeyString(MutableByteSpan data, const ScrambleKey& key) {
  // With an empty key the modulo below would divide by zero.
  if (key.empty()) return;
  for (size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % key.size()];
}

Bytes XorWithKeyStringCopy(ByteSpan data, const ScrambleKey& key) {
  Bytes copy(data.begin(), data.end());
  XorWithKeyString(copy, key);
  return copy;
}

ScrambleKey UsersResourceKey() {
  return TbxGetProfileString("ZQ.INI", "ZQ", "UsersKey", "ZQ-users-groups");
}

}  // namespace zq
