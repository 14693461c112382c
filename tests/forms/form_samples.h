#pragma once

#include <string>

#include "forms/format/form_record.h"

namespace zq::test {

// One form assembled by hand, without the writers: a rectangle, a text, a field with a display
// record, a button, a picture, a subform, a grid and a group of three scrollable areas.
Bytes FlatSampleForm();
Bytes ChunkedSampleForm(ByteOrder order);

// Chunks for forms of a test's own.
Bytes Chunk(ByteOrder order, FourCC id, ByteSpan data);
Bytes Group(ByteOrder order, FourCC type, std::initializer_list<Bytes> chunks);
Bytes Words(ByteOrder order, std::initializer_list<int> words);
// The parts one after the other.
Bytes Join(std::initializer_list<Bytes> parts);

// What both layouts can say of an object, as a line of text; and that for a form but its groups.
std::string Describe(const FormObjectRecord& object);
std::vector<std::string> Describe(const FormRecord& form);

}  // namespace zq::test
