/*
 * Turns numbers, rectangles and handles into bytes and back on top of the virtual Read and Write,
 * and supplies the in-memory stream that implements them. ReadHeader settles the byte order that
 * the later typed reads use, so it has to come before them. WriteHeader does the same for writing
 * and always chooses native order.
 */
#include "foundation/streams/object_stream.h"

#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

template <class T>
Result<T> ReadInteger(StreamBase& stream, ByteOrder order) {
  std::array<uint8_t, sizeof(T)> bytes;
  if (const Error error = stream.Read(bytes)) return error;
  return LoadInteger<T>(bytes.data(), order);
}

template <class T>
Error WriteInteger(StreamBase& stream, T value, ByteOrder order) {
  std::array<uint8_t, sizeof(T)> bytes;
  StoreInteger<T>(bytes.data(), value, order);
  return stream.Write(bytes);
}

}  // namespace

Error StreamBase::ReadHeader() {
  std::array<uint8_t, 2> flag;
  if (const Error error = Read(flag)) return error;
  // The order is set before the version is read, because StreamReadWord already depends on it. A
  // clear flag means native order.
  order_ = flag[0] ? ByteOrder::kBig : kNativeOrder;
  const Result<uint16_t> version = StreamReadWord();
  if (version) version_ = *version;
  return version.GetError();
}

Error StreamBase::WriteHeader() {
  order_ = kNativeOrder;
  // A zero word has the same bytes in either order, and gives both the clear flag and the zero
  // byte after it.
  const Error error = StreamWriteWord(0);
  return error ? error : StreamWriteWord(version_);
}

Error StreamBase::StreamWriteWord(uint16_t value) { return WriteInteger(*this, value, order_); }
Error StreamBase::StreamWriteLong(uint32_t value) { return WriteInteger(*this, value, order_); }
Result<uint16_t> StreamBase::StreamReadWord() { return ReadInteger<uint16_t>(*this, order_); }
Result<uint32_t> StreamBase::StreamReadLong() { return ReadInteger<uint32_t>(*this, order_); }

Error StreamBase::StreamWriteRect(const Rect& rect) {
  ByteWriter out(order_);
  zq::WriteRect(out, rect);
  return Write(out.View());
}

Result<Rect> StreamBase::StreamReadRect() {
  std::array<uint8_t, 4 * sizeof(int16_t)> bytes;
  if (const Error error = Read(bytes)) return error;
  ByteReader in(bytes, order_);
  return zq::ReadRect(in);
}

Result<OwnedHandle> StreamBase::StreamReadHandle() {
  const Result<uint32_t> length = StreamReadLong();
  if (!length) return length.GetError();
  // The length comes from the data, so it is checked before memory is asked for: a length of 1000
  // with 6 bytes left fails here without an allocation. The four length bytes have been consumed
  // by then.
  if (int64_t{*length} > Remaining()) return kErrEndOfFile;
  OwnedHandle handle(TbxNewHandle(*length));
  if (!handle) return kErrMemoryFull;
  if (const Error error = Read(handle.Span())) return error;
  return handle;
}

Error HandleStream::Read(MutableByteSpan buffer) {
  // A short read still fills the front of the buffer and leaves the position at the end.
  const size_t count = std::min<size_t>(buffer.size(), Remaining());
  std::ranges::copy(data_.Elements().subspan(position_, count), buffer.begin());
  position_ += static_cast<int32_t>(count);
  return count == buffer.size() ? kNoErr : kErrEndOfFile;
}

Error HandleStream::Write(ByteSpan bytes) {
  if (Remaining() > 0) return kErrStreamNotAtEnd;
  // The position equals the byte count here, so this keeps the new count within 32 bits.
  if (std::ssize(bytes) > INT32_MAX - position_) return kErrMemoryFull;
  data_.AppendBytes(bytes);
  position_ = data_.GetCount();
  return kNoErr;
}

Result<OwnedHandle> HandleStream::Detach() {
  OwnedHandle handle = data_.DynamicArrayTakeHandle();
  if (!handle) return kErrMemoryFull;
  position_ = 0;
  return handle;
}

}  // namespace zq
