/*
 * Sends and receives typed values and whole records over the process channel as blocks with a
 * length in front. Going out, ChannelItemOf turns a value into tag and payload, and SendValue
 * writes tag, length and payload; coming in, ReceiveValue reads them in that order and
 * ValueOfChannelItem rebuilds the value, so the two switches must change together. Records have no
 * tag, just a 32-bit length and the packed image. WriteEncoded and ReadEncoded take care of the
 * doubling into characters on a serial port, while WriteLength doubles the length and the
 * receivers halve it. Failures travel in `failed`, which the installed routines turn into OK.
 */
#include <algorithm>

#include "formruntime/entry/records/subrecord_path.h"
#include "foundation/memory/byte_blocks.h"
#include "foundation/numbers/extended_real.h"
#include "foundation/numbers/real_math.h"
#include "foundation/text/truncate_text.h"
#include "language/values/variables.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/scoped.h"
#include "routines/channel.h"
#include "routines/table_argument.h"
#include "shell/reporting/errors.h"
#include "storage/format/addresses.h"
#include "storage/format/record_format.h"
#include "storage/records/record_load.h"
#include "storage/records/record_packing.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

// Values on the channel. Each is a tag, a length and the payload, all big-endian; on a serial
// port every byte after the tag goes as two characters (EncodeNibbles), and the length counts
// those characters. The layout is in docs/file-formats.md.

namespace zq {
namespace {

// These numbers are written to the channel, so changing one makes documents already written
// unreadable or misread.
enum ChannelTag : uint8_t {
  kTagReal = 2,
  kTagDate = 3,
  kTagText = 4,
  kTagBoolean = 5,
  kTagPicture = 6,
  kTagLongint = 7,
  kTagTime = 8,
  kTagString = 9,
  kTagBlob = 16,
};

// Pictures and BLOBs have a 4-byte length, the other tags a 2-byte one. Sender and receiver both
// ask here, which keeps them in step.
constexpr bool HasLongLength(uint8_t tag) { return tag == kTagPicture || tag == kTagBlob; }
// The numbers have a gap: 10 to 15 are not tags.
constexpr bool IsKnownTag(uint8_t tag) {
  return (tag >= kTagReal && tag <= kTagString) || tag == kTagBlob;
}

// A string's payload: the capacity word, the length byte and at most 255 characters.
constexpr size_t kStringPayloadHead = 3;
constexpr size_t kMostStringPayload = kStringPayloadHead + TypedValue::kMaxStringCapacity;
// No picture or BLOB that a port brings is taken beyond this.
constexpr uint32_t kMostSerialPayload = 64u << 20;

// The payload is held in its big-endian form before any serial encoding, and size limits are
// tested against this size.
struct ChannelItem {
  uint8_t tag = 0;
  Bytes payload;
};

// Nothing for a kind that has no tag.
std::optional<ChannelItem> ChannelItemOf(const TypedValue& value) {
  // Fixed as big-endian, whatever the order of the machine, so that both ends agree.
  ByteWriter out(ByteOrder::kBig);
  uint8_t tag = 0;
  switch (value.Kind()) {
    case ValueKind::kReal:
      tag = kTagReal;
      WriteExtended(out, value.AsReal());
      break;
    case ValueKind::kDate: {
      tag = kTagDate;
      // Day, month and year take two bytes each, in that order: day 5 of month 3 begins 00 05 00
      // 03.
      const DateRecord date = value.AsDate();
      out.U16(uint16_t(date.day));
      out.U16(uint16_t(date.month));
      out.U16(uint16_t(date.year));
      break;
    }
    case ValueKind::kText:
    // An alpha travels as a text, so its own kind is not known to the receiver.
    case ValueKind::kAlpha:
      tag = kTagText;
      out.Append(AsBytes(value.AsText()));
      break;
    case ValueKind::kBoolean:
      tag = kTagBoolean;
      out.U8(value.AsBoolean() ? 1 : 0);
      break;
    case ValueKind::kPicture: {
      tag = kTagPicture;
      // A copy, because the header is turned in place and the value itself must stay as it is.
      Bytes picture(value.AsBytes().begin(), value.AsBytes().end());
      // A block too short to hold a header is sent untouched, since turning it would run past its
      // end.
      if (picture.size() >= size_t(kPictureHeaderSize)) TurnPictureHeader(picture, ByteOrder::kBig);
      out.Append(picture);
      break;
    }
    case ValueKind::kLongint:
      tag = kTagLongint;
      out.I32(value.AsLong());
      break;
    case ValueKind::kTime:
      tag = kTagTime;
      out.I32(value.AsLong());
      break;
    case ValueKind::kString:
      tag = kTagString;
      // "abc" with capacity 10 becomes 00 0A, 03 and the three characters: 6 bytes.
      out.U16(uint16_t(value.Capacity()));
      out.U8(uint8_t(value.AsText().size()));
      out.Append(AsBytes(value.AsText()));
      break;
    case ValueKind::kBlob:
      tag = kTagBlob;
      out.Append(value.AsBytes());
      break;
    default: return std::nullopt;
  }
  return ChannelItem{tag, out.Finish()};
}

// A new block of two characters a byte, which the caller sends.
Bytes EncodeForSerial(ByteSpan bytes) {
  const std::string characters = EncodeNibbles(bytes);
  return {characters.begin(), characters.end()};
}
// A new block of a byte for each two characters.
Bytes DecodeChannelData(ByteSpan characters) { return DecodeNibbles(AsText(characters)); }

// Used for what follows a tag, and for both parts of a record.
bool WriteEncoded(ByteSpan bytes) {
  if (!CurrentChannel().IsSerial()) return WriteChannelBytes(bytes);
  // The encoded block is a temporary that lives until this call returns. That is long enough,
  // because WriteSerial waits until the write is finished or given up.
  return WriteChannelBytes(EncodeForSerial(bytes));
}

// Goes straight to WriteChannelBytes, because the receiver reads the tag as one plain byte even on
// a port.
bool WriteChannelTag(uint8_t tag) { return WriteChannelBytes({&tag, 1}); }
bool ReadChannelByte(uint8_t& byte) { return ReadChannelBytes({&byte, 1}); }

// The length fields count payload bytes on a document and characters on a port.
bool WriteChannelLength16(uint16_t length) {
  ByteWriter field(ByteOrder::kBig);
  field.U16(length);
  return WriteEncoded(field.View());
}
bool WriteChannelLength32(uint32_t length) {
  ByteWriter field(ByteOrder::kBig);
  field.U32(length);
  return WriteEncoded(field.View());
}
// A payload of 6 bytes has length 6 on a document and 12 on a port, where the length field itself
// goes as 4 characters. The cast to 16 bits relies on SendValue, which holds a narrow payload on a
// port to 16383 bytes, so to a length of 32766.
bool WriteLength(uint32_t payloadSize, bool wide) {
  const uint32_t length = CurrentChannel().IsSerial() ? payloadSize * 2 : payloadSize;
  return wide ? WriteChannelLength32(length) : WriteChannelLength16(uint16_t(length));
}

// Reads `size` bytes, decoding a port's characters.
std::optional<Bytes> ReadEncoded(size_t size) {
  ChannelState& channel = CurrentChannel();
  Bytes bytes(channel.IsSerial() ? size * 2 : size);
  if (!ReadChannelBytes(bytes)) return std::nullopt;
  if (!channel.IsSerial()) {
    // ReadChannelBytes lets a short document read pass, but part of a field or payload is of no
    // use here, so it becomes a failure. ReadSerial returns true only for a full buffer and needs
    // no such test.
    if (size_t(channel.lastReadCount) < size) {
      channel.failed = true;
      return std::nullopt;
    }
    return bytes;
  }
  return DecodeChannelData(bytes);
}

// Whether a payload of this size can be read: on a document, what is left of it holds it.
bool FitsOnChannel(ChannelState& channel, int64_t size) {
  // Asked before the payload's buffer is allocated, so that a damaged length cannot demand
  // gigabytes.
  if (size < 0) return false;
  if (channel.IsSerial()) return size <= int64_t(kMostSerialPayload);
  const Result<int64_t> end = TbxGetEOF(channel.document);
  const Result<int64_t> at = TbxGetFPos(channel.document);
  // With the end at 100 and the position at 60, up to 40 bytes fit. If either cannot be found,
  // nothing does.
  return end && at && size <= *end - *at;
}

// A text or string longer than the signed 16-bit length can say is refused; so is a value of a
// kind that has no tag.
bool SendValue(const TypedValue& value) {
  ChannelState& channel = CurrentChannel();
  const std::optional<ChannelItem> item = ChannelItemOf(value);
  const bool wide = item && HasLongLength(item->tag);
  // A wide payload may have 64 MiB. A narrow one is held to what the signed 16-bit length can say,
  // which on a port is half as many bytes because the length counts characters.
  const size_t most =
      wide ? kMostSerialPayload : size_t(channel.IsSerial() ? INT16_MAX / 2 : INT16_MAX);
  // Tested before the tag goes out, so a refused value leaves no half item on the channel. It
  // shows in OK only; no language error is raised.
  if (!item || item->payload.size() > most) {
    channel.failed = true;
    return false;
  }
  // The chain stops at the first write that fails. An empty payload ends with its length of 0.
  return WriteChannelTag(item->tag) && WriteLength(uint32_t(item->payload.size()), wide) &&
         (item->payload.empty() || WriteEncoded(item->payload));
}

void SendVariables(RoutineCallFrame& frame) {
  ClearOK();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  // The first failure ends the loop; arguments before it have already been sent.
  for (int i = 1; i <= frame.Count() && gLanguageError == kNoErr && !channel.failed; ++i) {
    (void)SendValue(GetArgValue(frame, i));
  }
  SetOK(!channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

// Nothing when the channel ends, fails, or brings what no value of its tag can be. A tag that is
// not known gives an undefined value, and nothing more is read for it.
std::optional<TypedValue> ReceiveValue() {
  ChannelState& channel = CurrentChannel();
  uint8_t tag = 0;
  if (!ReadChannelByte(tag)) return std::nullopt;
  if (!IsKnownTag(tag)) return TypedValue();
  const bool wide = HasLongLength(tag);
  const std::optional<Bytes> field = ReadEncoded(wide ? 4 : 2);
  if (!field) return std::nullopt;
  ByteReader reader(*field, ByteOrder::kBig);
  // The short length is read as signed, so 0x8000 and above come out negative and are refused
  // below.
  const int64_t length = wide ? int64_t(reader.U32()) : int64_t(reader.I16());
  int64_t size = channel.IsSerial() ? length / 2 : length;
  // On a port, length 12 means 6 bytes, while an odd length such as 13 cannot be whole pairs and
  // is refused.
  bool sound = length >= 0 && (!channel.IsSerial() || length % 2 == 0);
  // Only a wide length needs this test: a narrow one is at most 32767, and a document that ends
  // too early is caught in ReadEncoded.
  if (sound && wide) sound = FitsOnChannel(channel, size);
  std::optional<Bytes> payload = sound ? ReadEncoded(size_t(size)) : std::nullopt;
  std::optional<TypedValue> value =
      payload ? ValueOfChannelItem(tag, std::move(*payload)) : std::nullopt;
  // Covers a refused length and a payload that does not suit its tag, neither of which has set
  // `failed` by itself.
  if (!value) channel.failed = true;
  return value;
}

void ReceiveVariables(RoutineCallFrame& frame) {
  ClearOK();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  for (int i = 1; i <= frame.Count() && gLanguageError == kNoErr && !channel.failed; ++i) {
    std::optional<TypedValue> value = ReceiveValue();
    // An undefined value leaves its variable alone and the loop goes on to the next argument. A
    // missing one has set `failed`, which ends the loop.
    if (!value || value->IsUndefined()) continue;
    // Looked up after the value was read, so the channel has moved past the item even when the
    // argument is not a variable.
    const VariableRef* variable = GetArgVariable(frame, i);
    if (!variable) {
      RaiseLanguageError(kErrWrongValueKind, frame);
      break;
    }
    StoreReceivedValue(frame, *variable, std::move(*value));
  }
  SetOK(!channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

bool IsNumberKind(ValueKind kind) {
  return kind == ValueKind::kReal || kind == ValueKind::kLongint || kind == ValueKind::kTime;
}
bool IsTextKind(ValueKind kind) { return kind == ValueKind::kText || kind == ValueKind::kString; }

// The value converted for a declared variable that holds `held`; nothing when it cannot take it.
std::optional<TypedValue> ConvertForDeclared(const TypedValue& held, const TypedValue& received) {
  const ValueKind kind = held.Kind(), from = received.Kind();
  // Real, longint and time convert freely into one another; a longint 60 stored in a time variable
  // becomes the time 60.
  if (IsNumberKind(kind) && IsNumberKind(from)) {
    const double number = from == ValueKind::kReal ? received.AsReal() : double(received.AsLong());
    if (kind == ValueKind::kReal) return TypedValue::Real(number);
    // Whole numbers skip the double; only a real goes through RealToLong.
    const int32_t whole = from == ValueKind::kReal ? RealToLong(number) : received.AsLong();
    return kind == ValueKind::kTime ? TypedValue::Time(whole) : TypedValue::Longint(whole);
  }
  if (kind == ValueKind::kText && IsTextKind(from)) return TypedValue::Text(received.AsText());
  // The declared capacity wins over the received one: a variable of capacity 5 stays at 5 and a
  // longer text is cut to fit.
  if (kind == ValueKind::kString && IsTextKind(from))
    return TypedValue::String(TruncateText(received.AsText(), held.Capacity()), held.Capacity());
  // Other kinds must match exactly. A date for a text variable gives nothing, and
  // StoreReceivedValue raises the error.
  if (kind == from) return received;
  return std::nullopt;
}

// Records on the channel: a u32 length, then the record packed as PackRecordData packs it. On a
// port both go as characters, and the length counts them.

void MarkAllFieldsModified(const FieldArray& fields, RecordBuffer& record) {
  // Fields count from 1, and the loop ends at the first one the record has no slot for.
  for (int field = 1; field <= fields.Count() && record.slots.Has(field); ++field) {
    // Subrecords are marked by recursion, and the subtable field that holds them is then marked
    // like any other.
    if (const FieldArray* subfields = fields.Subtable(field)) {
      for (RecordPtr& subrecord : record.slots[field].subrecords) {
        if (subrecord) MarkAllFieldsModified(*subfields, *subrecord);
      }
    }
    record.changedFields.set(size_t(field));
    record.modifiedFields.set(size_t(field));
  }
}

void SendRecord(RoutineCallFrame& frame) {
  ClearOK();
  const int table = TableOrDefault(frame, 1);
  if (!table) return PublishOKVariable();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  TableDescriptor& state = TableState(table);
  // With no record loaded nothing is sent, not even a length, and OK is still 1.
  if (!state.recordLoaded || !state.currentRecordBuffer) return SetOK(true);
  const FieldArray& fields = *TableFields(table);
  (void)ConformRecordAndSize(fields, *state.currentRecordBuffer);
  Bytes image;
  Error error = kNoErr;
  {
    // Raised for the packing only. It is put back before the write, during which a serial channel
    // yields to other processes.
    const ScopedValue transfer(gRecordTransferActive, true);
    error = PackRecordData(fields, *state.currentRecordBuffer, image);
  }
  if (error) {
    ReportLanguageError(ErrorClassIndex::kSendData, error);
  } else if (image.empty()) {
    // ReceiveRecord refuses a length of 0, so an empty image is treated as a failure and not sent.
    channel.failed = true;
  } else {
    (void)(WriteLength(uint32_t(image.size()), true) && WriteEncoded(image));
  }
  SetOK(!error && !channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

void ReceiveRecord(RoutineCallFrame& frame) {
  ClearOK();
  const int table = TableOrDefault(frame, 1);
  if (!table) return PublishOKVariable();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  // The old record is gone before the channel is read, so a receive that fails does not bring it
  // back.
  UnloadCurrentRecord(table);
  if (Error error = LoadCurrentRecord(kNewRecord, table)) {
    ReportLanguageError(ErrorClassIndex::kReceiveData, error);
    return SetOK(false);
  }
  const FieldArray& fields = *TableFields(table);
  std::optional<Bytes> image;
  if (const std::optional<Bytes> field = ReadEncoded(4)) {
    const uint32_t length = ByteReader(*field, ByteOrder::kBig).U32();
    // On a port, a length of 400 characters stands for an image of 200 bytes.
    const int64_t size = channel.IsSerial() ? length / 2 : length;
    // Zero, more than the channel can hold and, on a port, an odd count are refused before
    // anything of the image is read.
    if (length >= 1 && FitsOnChannel(channel, size) && (!channel.IsSerial() || length % 2 == 0))
      image = ReadEncoded(size_t(size));
  }
  // Starts as an error, so each way past the unpacking without a record ends in `failed`.
  Result<RecordPtr> record = kErrEndOfFile;
  if (image) {
    // A peer of the other byte order: its first word reads 256. Values that share bytes would each
    // take the other's once swapped, and such a record is refused as it would be unswapped.
    const ByteOrder other = kNativeOrder == ByteOrder::kBig ? ByteOrder::kLittle : ByteOrder::kBig;
    // 256 is 0x0100, the number 1 with its two bytes exchanged. The size test comes first so that
    // a one-byte image is not read past its end.
    const bool swaps =
        image->size() >= 2 && LoadInteger<uint16_t>(image->data(), kNativeOrder) == 256;
    // The layout is checked in the peer's order before the swap, because the swap rewrites the
    // image in place.
    if (!swaps || HasSoundLayout(*image, other)) {
      if (swaps) (void)SwapNestedBlock(*image, other);
      const ScopedValue transfer(gRecordTransferActive, true);
      record = UnpackRecordFromBuffer(fields, *image);
    }
  }
  TableDescriptor& state = TableState(table);
  // Both tests are needed: the unpacking can return an error, and a result without an error could
  // still hold a null record.
  if (record && *record) {
    (*record)->isNew = true;
    // Marked while `record` still holds it; the move below hands the record over to the table.
    MarkAllFieldsModified(fields, **record);
    state.currentRecordBuffer = std::move(*record);
    state.recordModified = true;
    // Comes last, when the table already holds the received record.
    FollowCurrentRelationPath();
  } else {
    // Raises no language error by itself: a missing or refused image shows in OK alone.
    channel.failed = true;
  }
  SetOK(!channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

}  // namespace

std::optional<TypedValue> ValueOfChannelItem(uint8_t tag, Bytes payload) {
  ByteReader in(payload, ByteOrder::kBig);
  // Tags of fixed size accept that size only, so a payload cut short or padded is refused rather
  // than read in part.
  const auto exactly = [&payload](size_t size) { return payload.size() == size; };
  switch (tag) {
    case kTagReal:
      if (!exactly(kExtendedSize)) return std::nullopt;
      return TypedValue::Real(Extended80ToDouble(payload));
    case kTagDate: {
      if (!exactly(6)) return std::nullopt;
      DateRecord date;
      date.day = in.I16();
      date.month = in.I16();
      date.year = in.I16();
      return TypedValue::Date(date);
    }
    case kTagText: return TypedValue::Text(AsText(payload));
    case kTagBoolean:
      if (!exactly(1)) return std::nullopt;
      // Any byte but 0 is true, though ChannelItemOf writes 1.
      return TypedValue::Boolean(payload[0] != 0);
    case kTagPicture:
      // An empty picture is valid; one with some bytes but less than a header is not.
      if (!payload.empty() && payload.size() < size_t(kPictureHeaderSize)) return std::nullopt;
      if (!payload.empty()) TurnPictureHeader(payload, ByteOrder::kBig);
      return TypedValue::Picture(std::move(payload));
    case kTagLongint:
    case kTagTime: {
      if (!exactly(4)) return std::nullopt;
      const int32_t number = in.I32();
      return tag == kTagTime ? TypedValue::Time(number) : TypedValue::Longint(number);
    }
    case kTagString: {
      // A payload shorter than its 3-byte head could not be parsed, and one above the maximum
      // cannot come from a string.
      if (payload.size() < kStringPayloadHead || payload.size() > kMostStringPayload)
        return std::nullopt;
      // A capacity of 0 is raised to 1, and one above the maximum is lowered to it.
      const size_t capacity = std::clamp<size_t>(in.U16(), 1, TypedValue::kMaxStringCapacity);
      const size_t length = in.U8();
      // A length byte that promises more characters than are left refuses the item.
      if (length > in.Remaining()) return std::nullopt;
      // Length 8 with capacity 5 is cut to fit 5, so the string never exceeds its own capacity.
      return TypedValue::String(TruncateText(in.Text(length), capacity), capacity);
    }
    case kTagBlob: return TypedValue::Blob(std::move(payload));
    default: return std::nullopt;
  }
}

void StoreReceivedValue(RoutineCallFrame& frame, const VariableRef& variable, TypedValue value) {
  // An array element skips the lookup and so takes the value unconverted, as does a variable not
  // yet known or not declared.
  VariableEntry* entry = variable.elementIndex == kNoElement
                             ? FindVariableEntry(variable.name, variable.scope)
                             : nullptr;
  if (!entry || (entry->flags & kVariableDeclared) == 0) {
    SetVariableWithElement(variable, std::move(value));
    return;
  }
  // The value the variable holds now supplies the kind, and for a string the capacity, to convert
  // to.
  std::optional<TypedValue> converted = ConvertForDeclared(entry->value, value);
  // Returns before anything is stored, so the variable keeps its old value.
  if (!converted) return RaiseLanguageError(kErrWrongValueKind, frame);
  StoreVariableValue(*entry, std::move(*converted));
}

// Called from InstallChannelRoutines. Routine 81 reads what 80 writes, and 79 what 78 writes; the
// two formats do not mix, since a record has no tag.
void InstallChannelValueRoutines() {
  InstallRoutine(80, SendVariables);
  InstallRoutine(81, ReceiveVariables);
  InstallRoutine(78, SendRecord);
  InstallRoutine(79, ReceiveRecord);
}

}  // namespace zq
