#pragma once

#include <optional>

#include "platform/memory/bytes.h"
#include "platform/memory/handle.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"

// The clipboard. 'TEXT' is exchanged with the desktop; other types stay inside the program and are
// dropped when another program copies something.

namespace zq {

inline constexpr Error kErrNoScrapOfType{-102};

struct ScrapInfo {
  int32_t size = 0;
  int changeCount = 0;
};

void TbxZeroScrap();
Error TbxPutScrap(FourCC type, ByteSpan data);
// The size of the data, which replaces the handle's if one is given; or a negative error.
int32_t TbxGetScrap(RawHandle destination, FourCC type);
std::optional<Bytes> ReadScrap(FourCC type);
ScrapInfo TbxInfoScrap();

}  // namespace zq
