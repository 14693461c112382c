#pragma once

#include "platform/files/files.h"
#include "platform/memory/bytes.h"
#include "platform/resources/resource_id.h"
#include "platform/system/error.h"

// Converts stored structures in place between big-endian and native order, by walking a numbered
// template over them. The templates are the text of resource 'Swap' 256, which describes its own
// language (resources/byte_order/templates.txt).
//
// A structure that has a codec is better read with ByteReader in the file's order.

namespace zq {

using SwapTemplateId = int32_t;

// The data end before their layout does, or hold a count that cannot be.
inline constexpr Error kErrSwapOverrun = kErrEndOfFile;

// Builds the table from 'Swap' 256. A file ByteSwap.TXT on the volume replaces that resource, and
// is deleted once it is stored, so call this after the preferences file has been opened.
Error LoadByteSwapTemplates(VolumeRef volume);
// Replaces the table with the templates of a text, unless that is malformed.
Error InstallByteSwapTemplates(std::string_view text);
// Without any, big-endian files would be misread. A refused file leaves the stored ones in force.
bool HasByteSwapTemplates();

// The number of bytes walked: 0 for a native file, for id 0 and for an id without a template.
// After an overrun the data are converted up to that point.
Result<size_t> SwapStruct(FlipDirection direction, SwapTemplateId id, MutableByteSpan data);

inline Result<size_t> SwapStructToNative(SwapTemplateId id, MutableByteSpan data,
                                         ByteOrder fileOrder = ByteOrder::kBig) {
  return fileOrder == kNativeOrder ? size_t{0} : SwapStruct(FlipDirection::kToNative, id, data);
}
inline Result<size_t> SwapStructToMac(SwapTemplateId id, MutableByteSpan data,
                                      ByteOrder fileOrder = ByteOrder::kBig) {
  return fileOrder == kNativeOrder ? size_t{0} : SwapStruct(FlipDirection::kToBigEndian, id, data);
}

bool FindSwapTemplate(SwapTemplateId id);
// The lowest id whose template has the name, or 0.
SwapTemplateId FindSwapTemplateByName(std::string_view name);

// Nothing here calls this: each codec here swaps through its template's id.
inline Result<size_t> SwapStructToNativeByName(std::string_view name, MutableByteSpan data,
                                               ByteOrder fileOrder = ByteOrder::kBig) {
  return SwapStructToNative(FindSwapTemplateByName(name), data, fileOrder);
}
inline Result<size_t> SwapStructToMacByName(std::string_view name, MutableByteSpan data,
                                            ByteOrder fileOrder = ByteOrder::kBig) {
  return SwapStructToMac(FindSwapTemplateByName(name), data, fileOrder);
}

}  // namespace zq
