// Stored methods: lines of tokens, each token beginning with its kind and a spare byte.

#include <cstdlib>

#include "foundation/byte_order/resource_layouts.h"

namespace zq {
namespace {

enum TokenCode : uint8_t {
  kOperator = 0,
  kCommand = 1,
  kLiteral = 2,
  kField = 3,
  kVariable = 9,
  kUnused = 10,
  kMethod = 11,
  kParameter = 13,
  kExternal = 22,
  kComment = 23,
  kLocal = 26,
  kUnresolved = 27,
  kInterprocess = 35,
  kConstant = 36,
};

enum LiteralCode : uint8_t {
  kTextLiteral = 0,
  kRealLiteral = 1,
  kDateLiteral = 4,
  kLongLiteral = 9,
  kTimeLiteral = 11,
  kEightByteLiteral = 25,
};

// The older layout gives names a field of fixed size, and lacks constants and long literals.
enum class NameLayout { kCounted, kFixed };

constexpr SwapTemplateId kLineHeaderTemplate = 31;
constexpr int kLineHeaderSize = 16;
constexpr int kMethodHeadWords = 5;

void FlipLiteral(FlipCursor& cursor, NameLayout layout) {
  const uint8_t code = cursor.Peek<uint8_t>();
  cursor.Skip(2);
  if (code == kLongLiteral && layout == NameLayout::kFixed) return cursor.Fail();
  switch (code) {
    case kTextLiteral: return cursor.SkipPaddedString();
    case kRealLiteral: return cursor.Skip(10);
    case kEightByteLiteral: return cursor.Skip(8);
    case kDateLiteral: cursor.Words(3); return;
    case kLongLiteral:
    case kTimeLiteral: cursor.Long(); return;
    default: return cursor.Fail();
  }
}

int64_t NameSize(FlipCursor& cursor, uint8_t token, NameLayout layout) {
  const uint8_t length = cursor.Peek<uint8_t>();
  if (layout == NameLayout::kCounted) return FlipCursor::Even(1 + length);
  if (token == kMethod || token == kExternal) return 16;
  return length < 6 ? 6 : 12;
}

// A name of 5 or 7 characters that begins with code 2 is a reference made of two numbers.
void FlipNameOrReference(FlipCursor& name) {
  const uint8_t length = name.Peek<uint8_t>();
  if ((length != 5 && length != 7) || name.Peek<uint8_t>(1) != 2) return;
  name.Skip(2);
  name.Words(2);
}

void FlipToken(FlipCursor& cursor, NameLayout layout) {
  const uint8_t token = cursor.Peek<uint8_t>();
  const uint8_t lastToken = layout == NameLayout::kCounted ? kConstant : kInterprocess;
  if (token > lastToken || token == kUnused) return cursor.Fail();
  cursor.Skip(2);
  switch (token) {
    case kOperator: return cursor.Skip(2);
    case kCommand:
    case kParameter: cursor.Word(); return;
    case kLiteral: return FlipLiteral(cursor, layout);
    case kField:  // field, table, and a count of subfields
      cursor.Words(cursor.Words(3));
      return;
    case kVariable:
    case kMethod:
    case kLocal:
    case kInterprocess: return cursor.Skip(NameSize(cursor, token, layout));
    case kExternal:
    case kConstant: return cursor.Within(NameSize(cursor, token, layout), FlipNameOrReference);
    case kComment:
    case kUnresolved: cursor.Skip(2); return cursor.SkipPaddedString();
  }
}

void FlipLine(FlipCursor& line) {
  const int tokenBytes = line.Peek<int16_t>(2);
  FlipRecordByTemplate(line, kLineHeaderTemplate, kLineHeaderSize);
  line.Within(tokenBytes, FlipOpcodeRecords);
}

}  // namespace

void FlipOpcodeRecords(FlipCursor& cursor) {
  while (cursor.Remaining() > 0) FlipToken(cursor, NameLayout::kCounted);
}

void SwapTypedItemList(FlipCursor& cursor) {
  while (cursor.Remaining() > 0) FlipToken(cursor, NameLayout::kFixed);
}

void FlipResourceLayout(FlipCursor& cursor) {
  const int lines = std::abs(cursor.Words(kMethodHeadWords));
  cursor.Repeat(lines, [&] { cursor.Within(cursor.Word(), FlipLine); });
}

}  // namespace zq
