#pragma once

#include "storage/structure/structure.h"

// The codecs of the resources that describe tables, in native order (docs/file-formats.md).

namespace zq {

inline constexpr size_t kTableNameSize = 32;

// Nothing when the resource is shorter than its counts say. Of a list in another version than the
// current one, only the version is decoded.
std::optional<StructureTableList> DecodeStructureTableList(ByteSpan resource);
// Subtable fields are left without their fields.
std::optional<FieldArray> DecodeFieldArray(ByteSpan resource);

Bytes EncodeStructureTableList(const StructureTableList& list);
// Lays the fields out in the fixed data as it goes.
Bytes EncodeFieldArray(const FieldArray& fields);

// These change a resource in place, which keeps all that the codecs do not know.
void PatchMainWindow(MutableByteSpan resource, const Rect& window);
// Index numbers and flags. True when any differed.
bool PatchFieldIndexes(MutableByteSpan resource, const FieldArray& fields);

}  // namespace zq
