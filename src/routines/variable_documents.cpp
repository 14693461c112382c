/*
 * Saves the arguments of a routine call to a document and fills them from one again. Saving
 * gathers the blocks in memory with WriteBlock and passes them to WriteDocumentAside; loading
 * reads the whole document and decodes one block for an argument with ReadVariableBlock. A block
 * does not carry its total length, so the next one is found by decoding the present one: the
 * writing and the reading switch must agree byte for byte. Both routines clear OK first and set it
 * at the end, so an early return leaves it cleared.
 */
#include "routines/variable_documents.h"
#include "foundation/files/checked_files.h"
#include "foundation/numbers/extended_real.h"
#include "language/values/document_choosers.h"
#include "language/values/variables.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/system_services.h"
#include "routines/channel.h"
#include "routines/install.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"

// 'VAR1' documents: the values of variables, each a kind byte, a flag byte and the payload of
// its kind, all big-endian, and a block of kind 5 at the end. The layout is in
// docs/file-formats.md. A document is written beside the old one, which it replaces only once it
// is whole.

namespace zq {
namespace {

constexpr FourCC kVariableDocumentType = "VAR1"_cc;
constexpr std::string_view kPartialSuffix = ".partial";
constexpr uint8_t kEndKind = uint8_t(ValueKind::kUndefined);
// Argument 1 names the document, so the variables start at the second.
constexpr int kFirstVariable = 2;
// A document that claims more than this for one value is damaged.
constexpr int64_t kLargestDocument = int64_t(1) << 31;
constexpr Error kErrDamagedDocument{-39};  // read as the end of file that it reaches too soon
// The largest signed 16-bit number: a text length with its high bit set is refused.
constexpr size_t kMostTextLength = 32767;

// A kind without a case gets its two header bytes alone, which is just what the default case of
// ReadVariableBlock consumes.
void WriteBlock(ByteWriter& out, const TypedValue& value) {
  const ValueKind kind = value.Kind();
  out.U8(uint8_t(kind));
  out.U8(0);  // the flag byte, which readers ignore
  switch (kind) {
    case ValueKind::kReal: WriteExtended(out, value.AsReal()); break;
    case ValueKind::kText:
      out.U16(uint16_t(value.AsText().size()));
      out.Append(AsBytes(value.AsText()));
      break;
    case ValueKind::kDate: {
      const DateRecord date = value.AsDate();
      out.U16(uint16_t(date.day));
      out.U16(uint16_t(date.month));
      out.U16(uint16_t(date.year));
      break;
    }
    // Two bytes: the truth value and a zero that the reader skips.
    case ValueKind::kBoolean:
      out.U8(value.AsBoolean() ? 1 : 0);
      out.U8(0);
      break;
    case ValueKind::kLongint:
    case ValueKind::kTime: out.I32(value.AsLong()); break;
    case ValueKind::kPicture: {
      // The header is turned in a copy, so the variable's own picture keeps its byte order.
      Bytes picture(value.AsBytes().begin(), value.AsBytes().end());
      if (picture.size() >= size_t(kPictureHeaderSize)) TurnPictureHeader(picture, ByteOrder::kBig);
      out.U32(uint32_t(picture.size()));
      out.Append(picture);
      break;
    }
    case ValueKind::kString: {
      // Every character position of the capacity, used or not.
      const size_t capacity = value.Capacity();
      // The payload takes 3 bytes more than the capacity. With capacity 10, "abc" becomes 00 0A,
      // 03, the three characters and seven zeros: 13 bytes.
      out.U16(uint16_t(capacity));
      out.U8(uint8_t(value.AsText().size()));
      out.Append(AsBytes(value.AsText()));
      out.Zeros(capacity - value.AsText().size());
      break;
    }
    case ValueKind::kBlob:
      out.U32(uint32_t(value.AsBytes().size()));
      out.Append(value.AsBytes());
      break;
    default: break;
  }
}

// Must name the same kinds as the cases of WriteBlock. A kind added there but not here would be
// read and then dropped by LoadVariables.
bool IsStoredKind(uint8_t kind) {
  switch (ValueKind(kind)) {
    case ValueKind::kReal:
    case ValueKind::kText:
    case ValueKind::kDate:
    case ValueKind::kBoolean:
    case ValueKind::kLongint:
    case ValueKind::kPicture:
    case ValueKind::kTime:
    case ValueKind::kString:
    case ValueKind::kBlob: return true;
    default: return false;
  }
}

void SaveVariables(RoutineCallFrame& frame) {
  ClearOK();
  const FileReply reply =
      ChooseDocumentToCreateByName(MethodPathToLayer(GetArgText(frame, 1)), kVariableDocumentType);
  if (!reply.good) return PublishOKVariable();
  ByteWriter out(ByteOrder::kBig);
  for (int i = kFirstVariable; i <= frame.Count() && gLanguageError == kNoErr; ++i)
    WriteBlock(out, GetArgValue(frame, i));
  // The end block lets a load that asks for more variables than were saved stop without an error.
  out.U8(kEndKind);
  out.U8(0);
  ErrorClassIndex failedClass = ErrorClassIndex::kWriteValues;
  const Error error = WriteDocumentAside(reply, out.View(), failedClass);
  if (error) ReportOrStoreError(failedClass, error, reply.name.View());
  (void)FlushDatabaseVolumes();
  SetOK(!error && gLanguageError == kNoErr);
}

// Once the file is open, each path goes through the close, and the first error is the one
// returned; a failed close counts as an error too.
Result<Bytes> ReadWholeDocument(const FileReply& reply) {
  const Result<FileRef> file = OpenFileReadWrite(reply.name.View(), reply.volume);
  if (!file) return file.GetError();
  const Result<int64_t> length = TbxGetEOF(*file);
  Error error = length.GetError();
  // Tested before the buffer is sized, so a length above 2^31 is refused without an allocation.
  // Exactly 2^31 still passes.
  if (!error && *length > kLargestDocument) error = kErrDamagedDocument;
  Bytes bytes;
  if (!error) {
    bytes.resize(size_t(*length));
    error = ReadFileAtWithRetry(*file, 0, bytes);
  }
  const Error closed = CloseFileChecked(*file);
  if (!error) error = closed;
  if (error) return error;
  return bytes;
}

// Each value is stored as soon as its block is read: when the third block is damaged, the first
// two variables already have their new values.
void LoadVariables(RoutineCallFrame& frame) {
  ClearOK();
  const FileReply reply =
      ChooseExistingDocument(MethodPathToLayer(GetArgText(frame, 1)), kVariableDocumentType);
  if (!reply.good) return PublishOKVariable();
  const Result<Bytes> bytes = ReadWholeDocument(reply);
  if (!bytes) {
    // A document that does not exist is not reported; the method sees it from OK alone.
    if (bytes.GetError() != kErrFileNotFound)
      ReportOrStoreError(ErrorClassIndex::kReadVariables, bytes.GetError(), reply.name.View());
    return PublishOKVariable();
  }
  ByteReader in(*bytes, ByteOrder::kBig);
  bool ok = true;
  for (int i = kFirstVariable; i <= frame.Count() && gLanguageError == kNoErr; ++i) {
    // The kind is peeked at because an undefined value comes back for the end block and for other
    // kinds without payload alike. With nothing left this gives kEndKind, but ReadVariableBlock
    // then fails and its error ends the loop first.
    const uint8_t kind = in.Remaining() > 0 ? (*bytes)[in.Position()] : kEndKind;
    Result<TypedValue> value = ReadVariableBlock(in);
    if (!value) {
      ReportOrStoreError(ErrorClassIndex::kReadVariables, value.GetError(), reply.name.View());
      ok = false;
      break;
    }
    // Variables after the end block keep their values, and OK can still be set.
    if (kind == kEndKind) break;
    if (!IsStoredKind(kind)) continue;  // fills nothing, but takes the argument
    const VariableRef* variable = GetArgVariable(frame, i);
    if (!variable) {
      RaiseLanguageError(kErrWrongValueKind, frame);
      break;
    }
    StoreReceivedValue(frame, *variable, std::move(*value));
  }
  SetOK(ok && gLanguageError == kNoErr);
}

}  // namespace

Error WriteDocumentAside(const FileReply& reply, ByteSpan bytes, ErrorClassIndex& failedClass) {
  const std::string name(reply.name.View());
  // For "Settings" the bytes go to "Settings.partial" on the same volume.
  const std::string partial = name + std::string(kPartialSuffix);
  (void)TbxFSDelete(partial, reply.volume);  // left by an earlier failure
  // Set ahead of each group of steps, so that on any return it fits the step that failed.
  failedClass = ErrorClassIndex::kOpenDocumentForWriting;
  Error error = TbxCreate(partial, reply.volume);
  const Result<FileRef> file =
      error ? Result<FileRef>(error) : OpenFileReadWrite(partial, reply.volume);
  if (!file) return file.GetError();
  failedClass = ErrorClassIndex::kWriteValues;
  error = WriteFileAtWithRetry(*file, 0, bytes);
  // Closed even after a failed write, and before the replacement. A close that fails also keeps
  // the old document in place.
  const Error closed = CloseFileChecked(*file);
  if (!error) error = closed;
  if (!error) error = TbxReplaceFile(partial, reply.volume, name);
  if (error) (void)TbxFSDelete(partial, reply.volume);
  return error;
}

// Reads past the end are caught by the one test of the reader after the switch; the cases
// themselves test just the sizes they read.
Result<TypedValue> ReadVariableBlock(ByteReader& in) {
  const ValueKind kind = ValueKind(in.U8());
  (void)in.U8();
  if (!in.Ok()) return kErrDamagedDocument;
  std::optional<TypedValue> value;
  switch (kind) {
    case ValueKind::kReal: value = TypedValue::Real(ReadExtended(in)); break;
    case ValueKind::kText: {
      const size_t length = in.U16();
      if (length > kMostTextLength) return kErrDamagedDocument;
      value = TypedValue::Text(in.Text(length));
      break;
    }
    case ValueKind::kDate: {
      DateRecord date;
      date.day = in.I16();
      date.month = in.I16();
      date.year = in.I16();
      value = TypedValue::Date(date);
      break;
    }
    case ValueKind::kBoolean: {
      const bool truth = in.U8() != 0;
      (void)in.U8();
      value = TypedValue::Boolean(truth);
      break;
    }
    case ValueKind::kLongint: value = TypedValue::Longint(in.I32()); break;
    case ValueKind::kTime: value = TypedValue::Time(in.I32()); break;
    case ValueKind::kPicture: {
      const uint32_t size = in.U32();
      // Size 0 is an empty picture. Any other must hold a whole header, since TurnPictureHeader
      // works on one.
      if (size > 0 && size < uint32_t(kPictureHeaderSize)) return kErrDamagedDocument;
      const ByteSpan stored = in.Take(size);
      Bytes picture(stored.begin(), stored.end());
      if (!picture.empty()) TurnPictureHeader(picture, ByteOrder::kBig);
      value = TypedValue::Picture(std::move(picture));
      break;
    }
    case ValueKind::kString: {
      const size_t capacity = in.U16();
      if (capacity == 0 || capacity > TypedValue::kMaxStringCapacity) return kErrDamagedDocument;
      const size_t length = in.U8();
      // Takes the whole capacity, not just the used length, so that the reader ends up at the next
      // block.
      const std::string_view characters = in.Text(capacity);
      if (length > capacity) return kErrDamagedDocument;
      value = TypedValue::String(characters.substr(0, length), capacity);
      break;
    }
    case ValueKind::kBlob: {
      const ByteSpan stored = in.Take(in.U32());
      value = TypedValue::Blob(Bytes(stored.begin(), stored.end()));
      break;
    }
    default: value = TypedValue(); break;
  }
  if (!in.Ok()) return kErrDamagedDocument;
  // The kind read, kept for the end block: an undefined value of kind 5 ends the document.
  if (kind == ValueKind::kUndefined) return TypedValue();
  return *value;
}

void InstallVariableDocumentRoutines() {
  InstallRoutine(74, LoadVariables);
  InstallRoutine(75, SaveVariables);
}

}  // namespace zq
