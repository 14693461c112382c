/*
 * Converts a method between its stored bytes and StoredMethod, in either byte order. Decoding
 * takes one length-prefixed line at a time, turns its tokens to native order and has them
 * validated before the line is kept; one bad line discards the whole method. Encoding writes the
 * same layout back, turning the tokens on a copy so that the caller's method stays native.
 */
#include "language/tokens/method_code.h"

#include "foundation/byte_order/flip_resource.h"
#include "language/tokens/detokenizer.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

constexpr size_t kLineHeaderSize = 16;
constexpr size_t kSpareBytes = 4;

// The header in the stored order, the tokens turned to native order.
std::optional<TokenizedCode> DecodeLine(ByteSpan bytes, ByteOrder order) {
  ByteReader in(bytes, order);
  TokenizedCode code;
  code.nextLine = in.U16();
  const uint16_t size = in.U16();
  code.lineIfTrue = in.U16();
  code.isCondition = in.Flag();
  // The fields read so far end well before byte 16, where the tokens begin, so the reader jumps
  // over the rest of the header.
  in.Seek(kLineHeaderSize);
  // Host code is made in memory for the host and never comes from a file.
  if (size > TokenizedCode::kMaxTokenBytes) return std::nullopt;
  const ByteSpan tokens = in.Take(size);
  if (!in.Ok()) return std::nullopt;
  code.tokens.assign(tokens.begin(), tokens.end());
  if (order != kNativeOrder) {
    // The flag is shared and is read only after the call, so it is cleared first; a value left by
    // an earlier line would reject this one.
    gFlipOverrun = false;
    FlipOpcodeRecords(FlipDirection::kToNative, code.tokens);
    if (gFlipOverrun) return std::nullopt;
  }
  return code;
}

void EncodeLine(ByteWriter& out, const TokenizedCode& line, ByteOrder order) {
  Bytes tokens = line.tokens;
  if (order != kNativeOrder) FlipOpcodeRecords(FlipDirection::kToBigEndian, tokens);
  // For 10 token bytes the length is 16 + 10 + 4 = 30; the two bytes of the length itself are not
  // in it.
  out.U16(static_cast<uint16_t>(kLineHeaderSize + tokens.size() + kSpareBytes));
  out.U16(line.nextLine);
  out.U16(static_cast<uint16_t>(tokens.size()));
  out.U16(line.lineIfTrue);
  out.Flag(line.isCondition);
  out.Zeros(kLineHeaderSize - 7);
  out.Append(tokens);
  out.Zeros(kSpareBytes);
}

}  // namespace

std::optional<StoredMethod> DecodeMethodCode(ByteSpan resource, ByteOrder order,
                                             const FieldArray* localFields) {
  ByteReader in(resource, order);
  StoredMethod method;
  // Braced initializers are evaluated left to right, so the two reads fill the header in stored
  // order.
  method.header = {in.U32(), in.U32()};
  const int count = in.I16();
  method.linked = count > 0;
  for (int line = 0; line < std::abs(count) && in.Ok(); ++line) {
    // A line is its header and its tokens; what its stored length holds beyond them is spare.
    std::optional<TokenizedCode> code = DecodeLine(in.Take(in.U16()), order);
    if (!in.Ok() || !code || ValidateTokenizedCode(*code, localFields) != kNoErr) {
      return std::nullopt;
    }
    method.lines.push_back(std::move(*code));
  }
  if (!in.Ok()) return std::nullopt;
  return method;
}

Bytes EncodeMethodCode(const StoredMethod& method, ByteOrder order) {
  ByteWriter out(order);
  out.U32(method.header[0]);
  out.U32(method.header[1]);
  const auto count = static_cast<int16_t>(method.lines.size());
  // With no lines the sign is lost: 0 is written either way and decodes as not linked.
  out.I16(method.linked ? count : int16_t(-count));
  for (const TokenizedCode& line : method.lines) EncodeLine(out, line, order);
  return out.Finish();
}

}  // namespace zq
