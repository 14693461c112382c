#pragma once

#include "forms/format/chunked_form.h"

// The contents of the single chunks of a form. A reader fails on a chunk that is cut short.

namespace zq {

inline constexpr FourCC kLayoutGroup = "LAYO"_cc;
inline constexpr FourCC kMembersGroup = "OBJG"_cc;
inline constexpr FourCC kVersionChunk = "Vers"_cc;
inline constexpr FourCC kNameCountersChunk = "Nam#"_cc;
inline constexpr FourCC kDrawChunk = "DRAW"_cc;
inline constexpr FourCC kFontChunk = "FONT"_cc;
inline constexpr FourCC kOptionsChunk = "FLAG"_cc;
inline constexpr FourCC kPageCountChunk = "PAG#"_cc;
inline constexpr FourCC kPageEndChunk = "PAGE"_cc;
inline constexpr FourCC kDisplayRecordChunk = "SATT"_cc;
inline constexpr FourCC kDefaultDataChunk = "DfSt"_cc;
inline constexpr FourCC kMethodChunk = "CCZQ"_cc;

FourCC ObjectChunkId(FormObjectType type);
std::optional<FormObjectType> ObjectTypeOfChunk(FourCC id);

// These two hold for all objects that follow them.
struct DrawAttributes {
  ShapePen pen;
  int32_t foreColor = 0;
  int32_t backColor = kWhiteObjectColour;

  bool operator==(const DrawAttributes&) const = default;
};

struct FontAttributes {
  ObjectTextStyle style;
  int16_t styleId = kNoStyle;
  int16_t lineHeight = 0;

  bool operator==(const FontAttributes&) const = default;
};

DrawAttributes ReadDrawChunk(ByteReader& reader);
void WriteDrawChunk(ByteWriter& writer, const DrawAttributes& draw);
FontAttributes ReadFontChunk(ByteReader& reader);
void WriteFontChunk(ByteWriter& writer, const FontAttributes& font);
FormOptions ReadOptionsChunk(ByteReader& reader);
void WriteOptionsChunk(ByteWriter& writer, const FormOptions& options);
Bytes ReadDefaultDataChunk(ByteReader& reader);

// The object's own chunk. What the attribute chunks say is the caller's to apply and to write.
void ReadFromChunk(ByteReader& reader, FormObject& object);
void WriteToChunk(ByteWriter& writer, const FormObject& object);

}  // namespace zq
