/*
 * Lets methods read and change BLOBs through numbered routines. A value to be written is mostly
 * encoded in a ByteWriter first and handed to PutBytes, which picks its place in the BLOB; numbers
 * are read back through TakeBytes, which checks the range. BlobArgument carries the working copy
 * and OkReport the outcome, so a plain early return is a whole failure path: OK stays 0 and,
 * without Store, the BLOB keeps its bytes. Offsets live in the method's variables and advance on
 * success, so repeated calls with one variable walk through a BLOB.
 */
#include <algorithm>
#include <cstring>

#include "forms/lists/choice_lists.h"
#include "foundation/compression/compressed_blob.h"
#include "foundation/files/checked_files.h"
#include "foundation/numbers/extended_real.h"
#include "language/dispatch/routine_call.h"
#include "language/values/blob_variable_stream.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/system_services.h"
#include "routines/install.h"
#include "routines/method_lists.h"
#include "shell/reporting/errors.h"

// Routines on the bytes of BLOBs: numbers and texts at offsets, variables kept in them,
// compression, and ranges copied, inserted and deleted. A BLOB is changed in a copy, which
// replaces the argument's bytes only once the whole change has worked.

namespace zq {

namespace {

// InstallBlobRoutines registers these numbers, and a handler that serves two of them compares
// frame.number with them to tell which was called.
enum BlobRoutine : int {
  kDocumentIntoBlob = 525,
  kBlobIntoDocument = 526,
  kPutVariable = 532,
  kTakeVariable = 533,
  kCompress = 534,
  kExpand = 535,
  kCompressionOf = 536,
  kPutInteger = 548,
  kTakeInteger = 549,
  kPutLongint = 550,
  kTakeLongint = 551,
  kPutReal = 552,
  kTakeReal = 553,
  kPutText = 554,
  kTakeText = 555,
  kPutList = 556,
  kTakeList = 557,
  kCopyBytes = 558,
  kInsertBytes = 559,
  kDeleteBytes = 560,
  kSizeOf = 605,
  kSetSize = 606,
};

constexpr ErrorClassIndex kBlobWriteClass{105};
constexpr ErrorClassIndex kBlobReadClass{116};
constexpr ErrorClassIndex kDocumentReadClass{75};
constexpr ErrorClassIndex kDocumentWriteClass{76};
constexpr FourCC kBlobDocumentType = "BLOB"_cc;
// PutList writes the tag big-endian; TakeList tries it in both orders, and the order in which it
// matches is the one used for the rest of the stream.
constexpr FourCC kListStreamTag = "BLLS"_cc;
// A document is written under this name beside its own, and takes its place once it is whole.
constexpr std::string_view kPartialSuffix = ".partial";
// Shares its value with kErrNotABlock, so a test on the error code alone cannot tell the two
// apart.
constexpr Error kErrOutsideBlob = kErrNotABlock;

// Any other value, or no argument, means little-endian.
constexpr int32_t kBigEndianArgument = 1;
// Any other value, or no argument, means the eight bytes of a double in the machine's own order.
enum RealFormat : int32_t { kExtendedBigEndian = 1, kDoubleBigEndian = 2 };
enum TextFormat : int32_t {
  kZeroEnded = 0,
  kByteLength = 1,
  kWordLength = 2,
  kCharactersAlone = 3
};
// TakeText cuts to this in each format, even where a word length field announces up to 65535
// characters.
constexpr size_t kLongestTakenText = 32000;
constexpr size_t kLongestByteLength = 255;
// Offsets and sizes are 32-bit in the language.
constexpr int64_t kLargestBlob = INT32_MAX;

// The OK protocol: cleared on entry and published on every way out; 1 only after Succeed.
class OkReport {
 public:
  OkReport() { ClearOK(); }
  // Declare the report before the routine's other locals: they are destroyed in reverse order, so
  // OK is published after the rest is done. Two nested reports would conflict, as the outer one
  // publishes last and would overwrite the inner; that is why TakeBytes borrows its caller's
  // report, while the routines that end in PutBytes leave the report to it.
  ~OkReport() { SetOK(success_); }
  OkReport(const OkReport&) = delete;
  OkReport& operator=(const OkReport&) = delete;
  void Succeed() { success_ = true; }

 private:
  bool success_ = false;
};

// The BLOB of an argument, as a copy to change, and how to give it back.
class BlobArgument {
 public:
  // An argument that holds no BLOB leaves bytes empty, so most routines treat it as a BLOB of size
  // 0; those that must tell the difference ask Held.
  BlobArgument(RoutineCallFrame& frame, int index) : frame_(frame), index_(index) {
    held_ = GetBlobArgument(frame, index, slot_);
    if (held_) bytes = *held_;
  }

  bool Held() const { return held_.has_value(); }
  // Call this once and last, after every check has passed: it moves bytes away, so their size must
  // not be read afterwards. PutBytes therefore works out the new offset from its own numbers.
  void Store() {
    if (held_) {
      ReplaceBlobArgument(frame_, index_, std::move(bytes), slot_);
    } else {
      // There was no BLOB to replace, so the argument is assigned a new one.
      AssignBlobArgument(frame_, index_, std::move(bytes));
    }
  }

  Bytes bytes;

 private:
  RoutineCallFrame& frame_;
  int index_;
  TypedValue slot_;
  std::optional<Bytes> held_;
};

// The order is a number in an optional argument; only 1 selects big-endian.
ByteOrder OrderArgument(RoutineCallFrame& frame, int i) {
  int32_t order = 0;
  return GetOptionalArgLong(frame, i, order) && order == kBigEndianArgument ? ByteOrder::kBig
                                                                            : ByteOrder::kLittle;
}

// Whether argument i is an offset variable; one that holds no number stands for offset 0.
bool OffsetArgument(RoutineCallFrame& frame, int i, int32_t& offset) {
  // An offset is taken from a variable only, since the caller writes the new position back to it.
  // Otherwise offset keeps the value the caller gave it, which is 0 in all the callers here.
  if (!GetArgVariable(frame, i)) return false;
  if (!GetVariableArgLong(frame, i, offset)) offset = 0;
  return true;
}

// Puts the bytes of a value into the BLOB of argument 2: at its end with '*' as argument 3 or 4,
// at the offset of a variable argument 4 (which then moves past them), or else as its whole
// content.
void PutBytes(RoutineCallFrame& frame, ByteSpan value) {
  OkReport ok;
  BlobArgument blob(frame, 2);
  // The '*' may stand in place of the format or byte order, or after it. It wins over an offset: a
  // variable in argument 4 is then neither read nor moved.
  const bool append = IsStarArgument(frame, 3) || IsStarArgument(frame, 4);
  int32_t offset = 0;
  const bool atOffset = !append && OffsetArgument(frame, 4, offset);
  size_t at = 0;
  if (append) {
    at = blob.bytes.size();
  } else if (atOffset) {
    if (offset < 0) return ReportLanguageError(kBlobWriteClass, kErrOutsideBlob);
    // Bytes at the offset are overwritten, not pushed along: 4 bytes put at offset 2 of a 10-byte
    // BLOB replace bytes 2 to 5 and the size stays 10.
    at = static_cast<size_t>(offset);
  } else {
    blob.bytes.clear();
  }
  // The sum is made in 64 bits, because an offset near the 32-bit limit plus the value's size
  // would overflow an int32_t.
  if (static_cast<int64_t>(at) + static_cast<int64_t>(value.size()) > kLargestBlob)
    return ReportLanguageError(kBlobWriteClass, kErrMemoryFull);
  // An offset past the end leaves a gap of zeros: 4 bytes at offset 10 of a 4-byte BLOB make it 14
  // bytes long, with bytes 4 to 9 zero and the offset variable set to 14.
  if (blob.bytes.size() < at + value.size()) blob.bytes.resize(at + value.size());
  // An empty text written without a length or an end mark gives no bytes, and memcpy must not be
  // given a null pointer even for a size of 0.
  if (!value.empty()) std::memcpy(blob.bytes.data() + at, value.data(), value.size());
  blob.Store();
  if (atOffset) AssignLongToArgument(frame, 4, static_cast<int32_t>(at + value.size()));
  ok.Succeed();
}

// The n bytes at the offset of variable argument 3 (0 without it), which then moves past them.
std::optional<ByteSpan> TakeBytes(RoutineCallFrame& frame, const Bytes& blob, size_t n,
                                  OkReport& ok) {
  int32_t offset = 0;
  const bool hasOffset = OffsetArgument(frame, 3, offset);
  // The order of the tests matters. A negative offset is caught before the cast makes it huge, and
  // an offset past the end before the subtraction could wrap. With 10 bytes and offset 8, n = 4
  // fails since only 2 remain.
  if (offset < 0 || static_cast<size_t>(offset) > blob.size() ||
      n > blob.size() - static_cast<size_t>(offset)) {
    ReportLanguageError(kBlobReadClass, kErrOutsideBlob);
    return std::nullopt;
  }
  if (hasOffset)
    AssignLongToArgument(frame, 3, static_cast<int32_t>(offset + static_cast<int32_t>(n)));
  ok.Succeed();
  // The span points into the caller's blob, which must outlive it; the callers keep their
  // BlobArgument until they have decoded the bytes.
  return ByteSpan(blob).subspan(static_cast<size_t>(offset), n);
}

void PutWhole(RoutineCallFrame& frame) {
  ByteWriter writer(OrderArgument(frame, 3));
  if (frame.number == kPutInteger) {
    // Only the low 16 bits are kept: 70000 is stored as 4464, and 65535 as FF FF, which TakeWhole
    // reads back as -1.
    writer.I16(static_cast<int16_t>(GetArgLong(frame, 1)));
  } else {
    writer.I32(GetArgLong(frame, 1));
  }
  PutBytes(frame, writer.View());
}

void TakeWhole(RoutineCallFrame& frame) {
  OkReport ok;
  const BlobArgument blob(frame, 1);
  const size_t n = frame.number == kTakeInteger ? 2 : 4;
  const std::optional<ByteSpan> bytes = TakeBytes(frame, blob.bytes, n, ok);
  // TakeBytes has already reported the error and left the offset variable alone; the routine still
  // has to give a result.
  if (!bytes) return SetResultLong(frame, 0);
  const ByteOrder order = OrderArgument(frame, 2);
  SetResultLong(frame, n == 2 ? LoadInteger<int16_t>(bytes->data(), order)
                              : LoadInteger<int32_t>(bytes->data(), order));
}

void PutReal(RoutineCallFrame& frame) {
  const double number = GetArgReal(frame, 1);
  int32_t format = 0;
  (void)GetOptionalArgLong(frame, 3, format);
  ByteWriter writer(format == kDoubleBigEndian ? ByteOrder::kBig : kNativeOrder);
  if (format == kExtendedBigEndian) {
    WriteExtended(writer, number);
  } else {
    // The bit pattern is copied into an integer so that the writer can order its bytes without
    // changing the number; TakeReal does the reverse.
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    writer.Write<uint64_t>(bits);
  }
  PutBytes(frame, writer.View());
}

void TakeReal(RoutineCallFrame& frame) {
  OkReport ok;
  const BlobArgument blob(frame, 1);
  int32_t format = 0;
  (void)GetOptionalArgLong(frame, 2, format);
  // The format decides the size as well as the decoding, so it must be known before the range is
  // checked and the offset moved.
  const std::optional<ByteSpan> bytes = TakeBytes(
      frame, blob.bytes, format == kExtendedBigEndian ? kExtendedSize : sizeof(double), ok);
  if (!bytes) return SetResultReal(frame, 0);
  if (format == kExtendedBigEndian) return SetResultReal(frame, Extended80ToDouble(*bytes));
  const uint64_t bits = LoadInteger<uint64_t>(
      bytes->data(), format == kDoubleBigEndian ? ByteOrder::kBig : kNativeOrder);
  double number;
  std::memcpy(&number, &bits, sizeof number);
  SetResultReal(frame, number);
}

void PutText(RoutineCallFrame& frame) {
  std::string text = GetArgText(frame, 1);
  int32_t format = kZeroEnded;
  (void)GetOptionalArgLong(frame, 3, format);
  ByteWriter writer(ByteOrder::kBig);
  switch (format) {
    case kByteLength: writer.PText(text); break;
    case kWordLength:
      // The length field has 16 bits, so the text is cut first to keep field and characters in
      // agreement: 70000 characters are written as 65535.
      text.resize(std::min<size_t>(text.size(), UINT16_MAX));
      writer.U16(static_cast<uint16_t>(text.size()));
      writer.Text(text);
      break;
    case kCharactersAlone: writer.Text(text); break;
    // Zero-ended is also the form for a format number that is not listed.
    default:
      writer.Text(text);
      writer.U8(0);
      break;
  }
  PutBytes(frame, writer.View());
}

// The text at the offset in its format; a length field that the BLOB does not hold whole, or an
// offset outside it, gives the empty text.
void TakeText(RoutineCallFrame& frame) {
  OkReport ok;
  const BlobArgument blob(frame, 1);
  int32_t format = kZeroEnded;
  (void)GetOptionalArgLong(frame, 2, format);
  int32_t offset = 0;
  const bool hasOffset = OffsetArgument(frame, 3, offset);
  const size_t size = blob.bytes.size();
  // Unlike the number readers, this reports no error for a bad offset: the result is empty, OK is
  // 0 and the offset variable stays. An offset equal to the size is allowed.
  if (offset < 0 || static_cast<size_t>(offset) > size) return SetResultText(frame, "");
  size_t start = static_cast<size_t>(offset);
  size_t length = size - start;
  switch (format) {
    case kZeroEnded: {
      const auto zero =
          std::find(blob.bytes.begin() + static_cast<ptrdiff_t>(start), blob.bytes.end(), 0);
      // Without a zero byte, find gives the end of the BLOB, so the text runs to there.
      length = static_cast<size_t>(zero - blob.bytes.begin()) - start;
      break;
    }
    case kByteLength:
      if (start + 1 > size) return SetResultText(frame, "");
      length = blob.bytes[start];
      start += 1;
      break;
    case kWordLength:
      if (start + 2 > size) return SetResultText(frame, "");
      length = LoadInteger<uint16_t>(blob.bytes.data() + start, ByteOrder::kBig);
      start += 2;
      break;
    // Without a count the text is the rest of the BLOB. A negative count is taken as 0, which
    // gives an empty text but still succeeds.
    default: {
      int32_t wanted = 0;
      if (GetOptionalArgLong(frame, 4, wanted)) length = static_cast<size_t>(std::max(wanted, 0));
      break;
    }
  }
  // A length field or count may promise more than there is: a byte length of 10 with 4 bytes left
  // gives 4 characters.
  length = std::min({length, size - start, kLongestTakenText});
  size_t end = start + length;
  const std::string_view text = AsText(ByteSpan(blob.bytes).subspan(start, length));
  if (format == kZeroEnded && end < size) ++end;  // past the zero byte
  SetResultText(frame, text);
  if (hasOffset) AssignLongToArgument(frame, 3, static_cast<int32_t>(end));
  ok.Succeed();
}

void PutVariable(RoutineCallFrame& frame) {
  OkReport ok;
  // The value is turned into its stream before the BLOB is touched, so a value that cannot be
  // written leaves the BLOB alone.
  const Result<Bytes> stream = WriteBlobVariable(GetArgValue(frame, 1));
  if (!stream) return ReportLanguageError(kBlobWriteClass, stream.GetError());
  BlobArgument blob(frame, 2);
  // There is no offset form here: the stream is either appended with '*' or becomes the whole
  // content.
  if (!IsStarArgument(frame, 3)) blob.bytes.clear();
  if (static_cast<int64_t>(blob.bytes.size() + stream->size()) > kLargestBlob)
    return ReportLanguageError(kBlobWriteClass, kErrMemoryFull);
  blob.bytes.insert(blob.bytes.end(), stream->begin(), stream->end());
  blob.Store();
  ok.Succeed();
}

void TakeVariable(RoutineCallFrame& frame) {
  OkReport ok;
  const BlobArgument blob(frame, 1);
  int32_t offset = 0;
  const bool hasOffset = OffsetArgument(frame, 3, offset);
  if (offset < 0) return;
  const Result<BlobVariable> read = ReadBlobVariable(blob.bytes, static_cast<size_t>(offset));
  if (!read) {
    // Bytes that are not a variable's stream only leave OK at 0, so a method can probe a BLOB
    // without raising an error. Other read failures are reported.
    if (read.GetError() != kErrNotAVariableStream)
      ReportLanguageError(kBlobReadClass, read.GetError());
    return;
  }
  AssignValueToArgument(frame, 2, read->value);
  // The end is stored as it stands because the reader was given the whole BLOB; TakeList reads
  // from a part of it and has to add the offset.
  if (hasOffset) AssignLongToArgument(frame, 3, static_cast<int32_t>(read->end));
  ok.Succeed();
}

// The document's whole data fork becomes the BLOB of argument 2.
void DocumentIntoBlob(RoutineCallFrame& frame) {
  OkReport ok;
  const std::string name = MethodPathToLayer(GetArgString(frame, 1).View());
  const auto fail = [&](Error error) { ReportOrStoreError(kDocumentReadClass, error, name); };
  if (name.empty()) return fail(kErrFileNotFound);
  const Result<FileRef> file = TbxFSOpen(name, VolumeRef::kDefault, FilePermission::kRead);
  if (!file) return fail(file.GetError());
  const Result<int64_t> length = TbxGetEOF(*file);
  Error error = length.GetError();
  // The length is looked at only when it was obtained, and checked before the resize so that an
  // oversized document is never loaded.
  if (!error && *length > kLargestBlob) error = kErrMemoryFull;
  Bytes bytes;
  if (!error) {
    bytes.resize(static_cast<size_t>(*length));
    error = ReadFileAtWithRetry(*file, 0, bytes);
  }
  // The document is closed even after a failed read, and the earlier error is the one kept.
  const Error closed = CloseFileChecked(*file);
  if (!error) error = closed;
  if (error) return fail(error);
  AssignBlobArgument(frame, 2, std::move(bytes));
  ok.Succeed();
}

// The BLOB is written to a new document beside the named one, which it replaces only once it is
// whole: a failure leaves the old document as it was.
void BlobIntoDocument(RoutineCallFrame& frame) {
  OkReport ok;
  const std::string name = MethodPathToLayer(GetArgString(frame, 1).View());
  const auto fail = [&](Error error) { ReportOrStoreError(kDocumentWriteClass, error, name); };
  if (name.empty()) return fail(kErrFileNotFound);
  TypedValue slot;
  const std::optional<Bytes> blob = GetBlobArgument(frame, 2, slot);
  // Checked before any document is created or deleted, so an argument without a BLOB leaves the
  // disk alone.
  if (!blob) return fail(kErrNilHandle);
  const std::string partial = name + std::string(kPartialSuffix);
  (void)TbxFSDelete(partial, VolumeRef::kDefault);  // left by an earlier failure
  Error error = CreateFileWithType(partial, kBlobDocumentType);
  if (error) return fail(error);
  const Result<FileRef> file = OpenFileReadWrite(partial, VolumeRef::kDefault);
  // From here on each step runs only if the ones before it worked, and a failure falls through to
  // the single cleanup below, which deletes the partial document.
  error = file.GetError();
  if (!error) error = WriteFileAtWithRetry(*file, 0, *blob);
  if (!error) error = TbxSetEOF(*file, static_cast<int64_t>(blob->size()));
  if (file) {
    // Closing comes before the replacement, and an error from it stops the replacement, since the
    // data may then not be whole.
    const Error closed = CloseFileChecked(*file);
    if (!error) error = closed;
  }
  if (!error) error = TbxReplaceFile(partial, VolumeRef::kDefault, name);
  if (error) {
    (void)TbxFSDelete(partial, VolumeRef::kDefault);
    return fail(error);
  }
  ok.Succeed();
}

// A 'BLLS' stream: the tag, then the list's settings and items, all big-endian.
void PutList(RoutineCallFrame& frame) {
  const ListObject* list = FindList(GetArgLong(frame, 1));
  if (!list) {
    // Its constructor and destructor do the work: OK is cleared and published as 0 when the block
    // ends.
    const OkReport refused;  // no list: OK is 0
    return;
  }
  ByteWriter writer(ByteOrder::kBig);
  writer.U32(kListStreamTag);
  if (const Error error = WriteListSettingsAndItems(writer, *list)) {
    // PutBytes, which normally publishes OK, is not reached on this path, so a report is made here
    // to set OK to 0.
    OkReport ok;
    return ReportLanguageError(kBlobWriteClass, error);
  }
  PutBytes(frame, writer.View());
}

// A new list from the 'BLLS' stream at the offset, in either byte order; 0 for anything else.
void TakeList(RoutineCallFrame& frame) {
  OkReport ok;
  // Set first, so that each early return below already gives 0.
  SetResultLong(frame, 0);
  const BlobArgument blob(frame, 1);
  int32_t offset = 0;
  // The offset is argument 2 here, not 3 as in the other readers, as there is no format or order
  // to pass.
  const bool hasOffset = OffsetArgument(frame, 2, offset);
  if (offset < 0 || static_cast<size_t>(offset) > blob.bytes.size()) return;
  const ByteSpan stream = ByteSpan(blob.bytes).subspan(static_cast<size_t>(offset));
  ByteReader in(stream, ByteOrder::kBig);
  if (in.U32() != kListStreamTag) {
    in = ByteReader(stream, ByteOrder::kLittle);
    if (in.U32() != kListStreamTag) return;
  }
  // The list must exist before it can be filled, so a stream that fails halfway has to dispose of
  // it again.
  ListObject& list = MakeMethodList();
  if (ReadListSettingsAndItems(in, list, ListSettings::kSkip) != kNoErr) {
    DisposeListObject(list);
    return;
  }
  MarkListDirty(list);
  // The reader counts from the start of the stream, not of the BLOB: offset 10 and 50 bytes read
  // give 60.
  if (hasOffset) AssignLongToArgument(frame, 2, offset + static_cast<int32_t>(in.Position()));
  SetResultLong(frame, list.id);
  ok.Succeed();
}

// Serves both compressing and expanding; the method argument matters only for compressing, and a
// value other than LZ3a selects LZSS.
void Compress(RoutineCallFrame& frame) {
  OkReport ok;
  BlobArgument blob(frame, 1);
  if (!blob.Held()) return;
  int32_t method = 1;
  (void)GetOptionalArgLong(frame, 2, method);
  const CompressionMethod coder = method == static_cast<int32_t>(CompressionMethod::kLZ3a)
                                      ? CompressionMethod::kLZ3a
                                      : CompressionMethod::kLZSS;
  const int32_t result =
      frame.number == kCompress ? CompressBlob(coder, blob.bytes) : ExpandBlob(blob.bytes);
  // The coder worked on the copy, so giving up here drops whatever it did and the argument keeps
  // its bytes.
  if (result <= 0) return;
  blob.Store();
  ok.Succeed();
}

// Publishes no OK, like SizeOf. An argument without a BLOB gives the values of an empty
// BlobCompressionInfo.
void CompressionOf(RoutineCallFrame& frame) {
  const BlobArgument blob(frame, 1);
  const BlobCompressionInfo info =
      blob.Held() ? ReadBlobCompressionInfo(blob.bytes) : BlobCompressionInfo{};
  AssignLongToArgument(frame, 2, static_cast<int32_t>(info.method));
  AssignLongToArgument(frame, 3, static_cast<int32_t>(info.expandedSize));
  AssignLongToArgument(frame, 4, static_cast<int32_t>(info.currentSize));
}

void CopyBytes(RoutineCallFrame& frame) {
  OkReport ok;
  const BlobArgument source(frame, 1);
  // Held in 64 bits so that the sums below cannot overflow: 2000000000 + 2000000000 would not fit
  // in 32.
  const int64_t from = GetArgLong(frame, 3);
  const int64_t to = GetArgLong(frame, 4);
  const int64_t count = GetArgLong(frame, 5);
  // A range not wholly inside the source copies nothing, rather than the part that exists: from 8,
  // count 3 in a 10-byte source is refused, with OK 0 and no error.
  if (count < 1 || from < 0 || to < 0 || from + count > static_cast<int64_t>(source.bytes.size()))
    return;
  if (to + count > kLargestBlob) return ReportLanguageError(kBlobWriteClass, kErrMemoryFull);
  BlobArgument target(frame, 2);
  const auto end = static_cast<size_t>(to + count);
  if (target.bytes.size() < end) target.bytes.resize(end);
  // Source and target are separate copies, so the ranges cannot overlap even when both arguments
  // name the same BLOB.
  std::memcpy(target.bytes.data() + to, source.bytes.data() + from, static_cast<size_t>(count));
  target.Store();
  ok.Succeed();
}

void InsertBytes(RoutineCallFrame& frame) {
  OkReport ok;
  BlobArgument blob(frame, 1);
  const int64_t offset = GetArgLong(frame, 2);
  const int64_t count = GetArgLong(frame, 3);
  int32_t filler = 0;
  (void)GetOptionalArgLong(frame, 4, filler);
  if (count < 1 || offset < 0) return;
  // An offset past the end first stretches the BLOB to it, so the larger of offset and size is
  // what grows by count.
  if (std::max<int64_t>(offset, static_cast<int64_t>(blob.bytes.size())) + count > kLargestBlob)
    return ReportLanguageError(kBlobWriteClass, kErrMemoryFull);
  // Only the low 8 bits count: 321 fills with 65.
  const auto fill = static_cast<uint8_t>(filler);
  if (blob.bytes.size() < static_cast<size_t>(offset))
    blob.bytes.resize(static_cast<size_t>(offset), fill);
  // The gap gets the filler too, not zeros: 3 bytes inserted at offset 6 of a 4-byte BLOB give 9
  // bytes, of which 4 to 8 hold it.
  blob.bytes.insert(blob.bytes.begin() + offset, static_cast<size_t>(count), fill);
  blob.Store();
  ok.Succeed();
}

void DeleteBytes(RoutineCallFrame& frame) {
  OkReport ok;
  BlobArgument blob(frame, 1);
  const int64_t offset = GetArgLong(frame, 2);
  const int64_t count = GetArgLong(frame, 3);
  const auto size = static_cast<int64_t>(blob.bytes.size());
  // An offset equal to the size passes: nothing is erased and OK is 1.
  if (count < 1 || offset < 0 || offset > size) return;
  // The range is cut at the end: offset 7, count 5 in a 10-byte BLOB erases bytes 7 to 9 and
  // leaves 7.
  blob.bytes.erase(blob.bytes.begin() + offset,
                   blob.bytes.begin() + std::min(size, offset + count));
  blob.Store();
  ok.Succeed();
}

void SizeOf(RoutineCallFrame& frame) {
  const BlobArgument blob(frame, 1);
  SetResultLong(frame, static_cast<int32_t>(blob.bytes.size()));
}

// New bytes hold the filler, or zeros without one.
void SetSize(RoutineCallFrame& frame) {
  OkReport ok;
  BlobArgument blob(frame, 1);
  const int32_t size = GetArgLong(frame, 2);
  // No upper check is needed, as a 32-bit size cannot pass kLargestBlob.
  if (size < 0) return ReportLanguageError(kBlobWriteClass, kErrMemoryFull);
  int32_t filler = 0;
  (void)GetOptionalArgLong(frame, 3, filler);
  // A smaller size cuts bytes off the end, and the filler then plays no part.
  blob.bytes.resize(static_cast<size_t>(size), static_cast<uint8_t>(filler));
  blob.Store();
  ok.Succeed();
}

}  // namespace

// The shared handlers test for one number and take any other as the second case: PutWhole writes a
// longint unless called as kPutInteger, and Compress expands unless called as kCompress.
// Registering one of them under a further number needs a new case in it.
void InstallBlobRoutines() {
  InstallRoutine(kDocumentIntoBlob, DocumentIntoBlob);
  InstallRoutine(kBlobIntoDocument, BlobIntoDocument);
  InstallRoutine(kPutList, PutList);
  InstallRoutine(kTakeList, TakeList);
  InstallRoutine(kPutVariable, PutVariable);
  InstallRoutine(kTakeVariable, TakeVariable);
  InstallRoutine(kCompress, Compress);
  InstallRoutine(kExpand, Compress);
  InstallRoutine(kCompressionOf, CompressionOf);
  InstallRoutine(kPutInteger, PutWhole);
  InstallRoutine(kPutLongint, PutWhole);
  InstallRoutine(kTakeInteger, TakeWhole);
  InstallRoutine(kTakeLongint, TakeWhole);
  InstallRoutine(kPutReal, PutReal);
  InstallRoutine(kTakeReal, TakeReal);
  InstallRoutine(kPutText, PutText);
  InstallRoutine(kTakeText, TakeText);
  InstallRoutine(kCopyBytes, CopyBytes);
  InstallRoutine(kInsertBytes, InsertBytes);
  InstallRoutine(kDeleteBytes, DeleteBytes);
  InstallRoutine(kSizeOf, SizeOf);
  InstallRoutine(kSetSize, SetSize);
}

}  // namespace zq
