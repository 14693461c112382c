#pragma once

#include "platform/memory/bytes.h"
#include "platform/text/pstring.h"

namespace zq {

using ScrambleKey = PString<15>;

// XORs the data with the key, repeated. Doing it twice restores them; an empty key does nothing.
void XorWithKeyString(MutableByteSpan data, const ScrambleKey& key);
// The same on a copy, which it gives; the data stay as they are.
Bytes XorWithKeyStringCopy(ByteSpan data, const ScrambleKey& key);

// The key of the users-and-groups resources ('PAZQ'): ZQ.INI [ZQ] "UsersKey".
ScrambleKey UsersResourceKey();

}  // namespace zq
