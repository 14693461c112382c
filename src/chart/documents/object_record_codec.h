#pragma once

#include <cstddef>

#include "chart/objects/draw_object.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// The fixed part of a drawing object's stored record past its header: one table of the object
// types, each with its record size and one layout of its fields that both reads and writes them.
// What follows the record (points, members, text, blocks, chart data) is the document's.

namespace zq {

// The record's size, header included; 0 for a type that no document holds.
size_t FixedRecordSize(DrawObjectType type);
// Reads the fields of the object's type from the record, `in` standing past the header; false for
// a type that no document holds.
bool ReadObjectFields(ByteReader& in, DrawObject& object);
// Writes the fields of the object's data, the record having begun at `start`; nothing for an
// object without data.
void WriteObjectFields(ByteWriter& out, size_t start, const DrawObject& object);

}  // namespace zq
