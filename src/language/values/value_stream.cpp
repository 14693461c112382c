/*
 * Writes and reads language values as a kind byte followed by the data of that kind.
 * WriteTypedValue and ReadTypedValue pass stored arrays to WriteArray and ReadArray, and single
 * values to WriteData and ReadData, which also handle the elements of the arrays listed in
 * kElementForms. Writer and reader must keep the same order and sizes of fields, since no field is
 * labelled in the stream. A failed read stays recorded in the stream, so ReadTypedValue can test
 * Ok() once at the end.
 */
#include "language/values/value_stream.h"

#include "foundation/numbers/extended_real.h"
#include "language/values/host.h"
#include "platform/graphics/picture.h"

namespace zq {
namespace {

using enum ValueKind;

constexpr size_t kNameFieldSize = 32;

// How the elements of an array are stored: like values of this kind, in at least this many bytes.
struct ElementForm {
  ValueKind array;
  ValueKind element;
  // Lets the reader test a stored count against the bytes that are left before it makes the array.
  size_t leastSize;
};
// String and boolean arrays are missing because they have forms of their own. For texts and
// pictures the least size is that of the length field alone, as an empty element has no more.
constexpr ElementForm kElementForms[] = {
    {kRealArray, kReal, kExtendedSize},
    {kIntegerArray, kInteger, 2},
    {kLongintArray, kLongint, 4},
    {kDateArray, kDate, 6},
    {kTextArray, kText, 2},
    {kPictureArray, kPicture, 4},
};

const ElementForm* ElementFormOf(ValueKind array) {
  const auto* form = std::ranges::find(kElementForms, array, &ElementForm::array);
  return form == std::end(kElementForms) ? nullptr : form;
}

bool IsStoredArray(ValueKind kind) {
  return ElementFormOf(kind) || kind == kStringArray || kind == kBooleanArray;
}

// Text lengths are stored in 16 bits, so 65535 characters fit and 65536 do not. Writers call this
// before their first byte, which lets WriteData narrow the length without a test.
bool HasOverlongText(const TypedValue& value) {
  if (const ValueArray* array = value.AsArray(); value.Is(kTextArray)) {
    for (int32_t i = 0; i <= array->Count(); ++i) {
      if (array->TextAt(i).size() > UINT16_MAX) return true;
    }
  }
  return value.AsText().size() > UINT16_MAX;
}

void WriteData(ByteWriter& stream, ValueKind kind, const TypedValue& value) {
  switch (kind) {
    case kReal: return WriteExtended(stream, value.AsReal());
    case kBoolean: return stream.Flag(value.AsBoolean());
    case kInteger: return stream.I16(static_cast<int16_t>(value.AsLong()));
    case kLongint:
    case kTime: return stream.I32(value.AsLong());
    case kDate:
      stream.I16(value.AsDate().day);
      stream.I16(value.AsDate().month);
      return stream.I16(value.AsDate().year);
    case kText:
      stream.U16(static_cast<uint16_t>(value.AsText().size()));
      return stream.Text(value.AsText());
    case kString:
      stream.U16(static_cast<uint16_t>(value.Capacity()));
      return stream.PText(value.AsText());
    case kPicture: {
      // A copy, because the header is turned to the stream's order in place and the value must
      // stay as it is.
      Bytes picture(value.AsBytes().begin(), value.AsBytes().end());
      TurnPictureHeader(picture, stream.Order());
      stream.I32(static_cast<int32_t>(picture.size()));
      return stream.Append(picture);
    }
    case kBlob:
      stream.I32(static_cast<int32_t>(value.AsBytes().size()));
      return stream.Append(value.AsBytes());
    default: return;
  }
}

TypedValue ReadData(ByteReader& stream, ValueKind kind) {
  switch (kind) {
    case kReal: return TypedValue::Real(ReadExtended(stream));
    case kBoolean: return TypedValue::Boolean(stream.Flag());
    case kInteger: return TypedValue::Integer(stream.I16());
    case kLongint: return TypedValue::Longint(stream.I32());
    case kTime: return TypedValue::Time(stream.I32());
    // The braces matter: they make the three reads run from left to right, as day, month, year.
    // Plain call arguments would not guarantee that order.
    case kDate: return TypedValue::Date({stream.I16(), stream.I16(), stream.I16()});
    case kText: return TypedValue::Text(stream.Text(stream.U16()));
    case kString: {
      const size_t capacity = stream.U16();
      const std::string_view text = stream.PText();
      // A stored capacity below the text's length is raised to it, so the string can hold its
      // text.
      return TypedValue::String(text, std::max(capacity, text.size()));
    }
    case kPicture:
    case kBlob: {
      const ByteSpan stored = stream.Take(stream.I32());
      Bytes bytes(stored.begin(), stored.end());
      if (kind == kBlob) return TypedValue::Blob(std::move(bytes));
      TurnPictureHeader(bytes, stream.Order());
      return TypedValue::Picture(std::move(bytes));
    }
    default: return TypedValue::Empty(kind);
  }
}

void WriteArray(ByteWriter& stream, const ValueArray& array) {
  const int32_t last = array.Count();
  // The last index, not the number of elements: a 3 here is followed by four elements, as element
  // 0 is stored too.
  stream.I32(last);
  stream.I32(array.current);
  if (array.Kind() == kStringArray) {
    stream.U16(static_cast<uint16_t>(array.StringWidth()));
    for (int32_t i = 0; i <= last; ++i) stream.PTextField(array.TextAt(i), array.StringWidth());
  } else if (array.Kind() == kBooleanArray) {
    // One bit for each element, lowest bit first. A last index of 8 means nine elements in 2
    // bytes, with element 8 in bit 0 of the second.
    Bytes bits(last / 8 + 1);
    for (int32_t i = 0; i <= last; ++i) bits[i / 8] |= array.Get(i).AsBoolean() << (i % 8);
    stream.Append(bits);
  } else {
    // Not null here: WriteTypedValue passes stored kinds alone, and the two without a form are
    // handled above.
    const ValueKind element = ElementFormOf(array.Kind())->element;
    for (int32_t i = 0; i <= last; ++i) WriteData(stream, element, array.Get(i));
  }
}

ValueArray ReadElements(ByteReader& stream, ValueKind kind, int32_t last) {
  // In 64 bits, since adding 1 and rounding up to whole bytes could pass the range of int32_t.
  const int64_t count = int64_t{last} + 1;
  if (kind == kBooleanArray) {
    const ByteSpan bits = stream.Take((count + 7) / 8);
    // If the bits are not all there, the array is made with element 0 alone instead of the claimed
    // size.
    ValueArray array(kind, stream.Ok() ? last : 0);
    for (int32_t i = 0; stream.Ok() && i <= last; ++i) {
      array.Set(i, TypedValue::Boolean(bits[i / 8] >> (i % 8) & 1));
    }
    return array;
  }

  const ElementForm* form = ElementFormOf(kind);
  // A string array stores its width here, ahead of the elements. It includes the length byte, so 0
  // cannot be right.
  const size_t size = form ? form->leastSize : stream.U16();
  if (size == 0) stream.Fail();
  // The bytes must be present before the array is made: a last index of 999999 for longints needs
  // 4000000 of them. Without this, a few damaged bytes could ask for a huge allocation.
  if (!stream.Ok() || !stream.Holds(count, size)) return ValueArray(kind);
  ValueArray array(kind, last, static_cast<int>(size));
  for (int32_t i = 0; stream.Ok() && i <= last; ++i) {
    array.Set(i,
              form ? ReadData(stream, form->element) : TypedValue::Text(stream.PTextField(size)));
  }
  return array;
}

TypedValue ReadArray(ByteReader& stream, ValueKind kind) {
  const int32_t last = stream.I32();
  const auto current = static_cast<int16_t>(stream.I32());
  // A last index of -1 means that no elements follow, and gives an array with an empty element 0.
  // INT32_MAX is refused because a loop that runs while i <= last could not end.
  if (last < -1 || last == INT32_MAX) stream.Fail();
  if (!stream.Ok()) return {};
  ValueArray array = ReadElements(stream, kind, last);
  array.current = current;
  return TypedValue(array);
}

}  // namespace

ByteWriter OpenWriteStream(ByteOrder order, ByteSpan start) {
  ByteWriter stream(order);
  stream.Append(start);
  return stream;
}

ByteReader OpenReadStreamAt(ByteOrder order, ByteSpan bytes, size_t position) {
  ByteReader stream(bytes, order);
  stream.Seek(position);
  return stream;
}

Error WriteTypedValue(ByteWriter& stream, const TypedValue& value) {
  if (HasOverlongText(value)) return kErrBadParameter;
  stream.U8(static_cast<uint8_t>(value.Kind()));
  if (IsStoredArray(value.Kind())) {
    WriteArray(stream, *value.AsArray());
  } else if (!value.Is(kInteger)) {  // integers have a stored form only inside their arrays
    WriteData(stream, value.Kind(), value);
  }
  return kNoErr;
}

Result<TypedValue> ReadTypedValue(ByteReader& stream) {
  const auto kind = static_cast<ValueKind>(stream.U8());
  // An integer on its own has no data in the stream, so it must not reach ReadData, which would
  // take two bytes of the next item.
  TypedValue value = IsStoredArray(kind) ? ReadArray(stream, kind)
                     : kind == kInteger  ? TypedValue::Empty(kind)
                                         : ReadData(stream, kind);
  if (!stream.Ok()) return kErrBadValueStream;
  return value;
}

Error WriteValueDescriptor(ByteWriter& stream, VariableRef variable, const TypedValue* value) {
  if (value && HasOverlongText(*value)) return kErrBadParameter;
  if (gTraceHook) NormalizeVariablePointer(variable);
  const size_t start = stream.Position();
  stream.PTextField(variable.name, kNameFieldSize);
  if (const auto direct = DirectReference::FromName(variable.name); direct && gCompiledMode) {
    // In compiled mode the offset of a direct reference is written over bytes 2 to 5 of the name
    // field.
    stream.Patch<int32_t>(start + 2, direct->offset);
  }
  // An absent index still takes its four bytes, which keeps the reference at 32 + 4 + 4 + 1 + 1 =
  // 42 bytes.
  stream.I32(variable.elementIndex.value_or(kNoElementNumber));
  stream.I32(variable.secondIndex.value_or(kNoElementNumber));
  stream.U8(static_cast<uint8_t>(variable.scope));
  stream.U8(0);
  return value ? WriteTypedValue(stream, *value) : kNoErr;
}

Error WriteStreamSwapped(ByteWriter& stream, ByteSpan structure, SwapTemplateId layout) {
  // Converted in a copy that is appended on success, so an error leaves both the structure and the
  // stream as they were.
  Bytes copy(structure.begin(), structure.end());
  if (Error error = SwapStructToMac(layout, copy, stream.Order()).GetError()) return error;
  stream.Append(copy);
  return kNoErr;
}

Result<Bytes> ReadStreamSwapped(ByteReader& stream, size_t size, SwapTemplateId layout) {
  const ByteSpan stored = stream.Take(size);
  Bytes structure(stored.begin(), stored.end());
  if (!stream.Ok() || !SwapStructToNative(layout, structure, stream.Order())) {
    return kErrBadValueStream;
  }
  return structure;
}

Result<Str255> ReadStreamLine(ByteReader& stream) {
  // The end is an error, so that a loop over lines can stop; an empty line gives an empty result
  // instead.
  if (stream.AtEnd()) return kErrBadValueStream;
  Str255 line;
  while (!stream.AtEnd()) {
    const char character = static_cast<char>(stream.U8());
    if (character == '\r' || character == '\n') {
      const char partner = character == '\r' ? '\n' : '\r';
      // Looks ahead through a copy, so a failed read at the end does not touch the stream itself.
      // CR LF is one break, while LF LF leaves an empty line between the two.
      if (ByteReader ahead = stream; ahead.U8() == partner) stream = ahead;
      break;
    }
    line += character;
  }
  return line;
}

}  // namespace zq
