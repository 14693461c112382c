#pragma once

#include "platform/memory/bytes.h"
#include "platform/resources/resource_id.h"
#include "platform/system/four_cc.h"

// Converts a resource in place between big-endian and native order, according to its type.
// The resource managers do this by themselves; others need it only for bytes from elsewhere.

namespace zq {

// Set when data end before their layout does; the conversion stops there.
inline bool gFlipOverrun = false;

// For structure files. They clear gFlipOverrun first. False only for a type that goes by its first
// character and whose size does not fit, which is then left alone.
bool FlipResourceIn(FourCC type, MutableByteSpan data);
bool FlipResourceOut(FourCC type, MutableByteSpan data);

// For the layer's files: TbxSetResourceConverter(gResourceTypeTable, ConvertResourceByType).
extern const std::span<const FourCC> gResourceTypeTable;
bool ConvertResourceByType(FlipDirection direction, int typeIndex, MutableByteSpan data);

// The types that both of the above share.
void SwapResourceByType(FlipDirection direction, FourCC type, MutableByteSpan data);

// Single layouts; each sets gFlipOverrun when it has to stop, and never clears it.
void FlipFormResource(FlipDirection direction, MutableByteSpan data);    // 'FOZQ'
void FlipResourceLayout(FlipDirection direction, MutableByteSpan data);  // 'CCZQ'
void FlipOpcodeRecords(FlipDirection direction, MutableByteSpan tokens);
// The same for the older token layout, whose names have fixed sizes.
void SwapTypedItemList(FlipDirection direction, MutableByteSpan tokens);

}  // namespace zq
