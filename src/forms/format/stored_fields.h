#pragma once

#include "forms/format/form_object_record.h"
#include "platform/graphics/picture/shape_codec.h"

// Fields that occur in several places of the stored layouts.

namespace zq {

// Two 16-bit colour numbers. Only colours that have numbers can be written: the standard ones,
// those of the program's palette, and the look's marks (-1 in front, -2 behind).
void ReadColourNumbers(ByteReader& reader, int32_t& foreColor, int32_t& backColor);
bool HaveColourNumbers(int32_t foreColor, int32_t backColor);
void WriteColourNumbers(ByteWriter& writer, int32_t foreColor, int32_t backColor);

constexpr int16_t LookNumberFromStored(uint32_t stored) { return static_cast<int16_t>(stored); }
constexpr uint32_t LookNumberToStored(int16_t number) { return static_cast<uint32_t>(number); }

// A 32-bit length and the picture, whose head comes out in native order.
Bytes ReadEmbeddedPicture(ByteReader& reader);
void WriteEmbeddedPicture(ByteWriter& writer, ByteSpan picture);

KeyEquivalent ReadKeyEquivalent(ByteReader& reader);
void WriteKeyEquivalent(ByteWriter& writer, const KeyEquivalent& key);

}  // namespace zq
