// Forms in the flattened layout: a version, a page count, and a list of items for each page.

#include "foundation/byte_order/resource_layouts.h"
#include "platform/system/four_cc.h"

namespace zq {
namespace {

enum ItemKind : uint8_t {
  kField = 1,
  kRectangle = 2,
  kRoundRectangle = 3,
  kOval = 4,
  kText = 5,
  kLine = 6,
  kVariable = 9,
  kPicture = 10,
  kSubform = 11,
  kGroup = 18,
  kGrid = 19,
  kGroupBox = 20,
};

// The fixed part of an item, after its two-byte head.
struct Block {
  SwapTemplateId id;
  int size;
};
constexpr Block kGridBlock{24, 38};
constexpr Block kVariableBlock{25, 42};
constexpr Block kDisplayRecordBlock{27, 68};
constexpr Block kTextBlock{28, 28};
constexpr Block kFieldBlock{29, 28};
constexpr Block kSubformBlock{30, 48};
constexpr Block kShapeBlock{32, 34};

constexpr int kItemHeadSize = 2;
constexpr int kRectWords = 4;
constexpr int kPictureHeadWords = 5;
constexpr int16_t kExtraWordMarker = -2;
constexpr int kMaxGroupDepth = 64;

void FlipBlock(FlipCursor& cursor, Block block) {
  FlipRecordByTemplate(cursor, block.id, block.size);
}

// A display record's upper and lower limit: a kind, a spare byte and ten bytes of value.
void FlipDateLimits(MutableByteSpan displayRecord) {
  constexpr uint8_t kDateLimit = 4;
  constexpr size_t kDateSize = 6;
  for (const size_t limit : {10, 22}) {
    if (displayRecord[limit] != kDateLimit) continue;
    TbxSwap16Array(displayRecord.subspan(limit + 2, kDateSize));
  }
}

// What follows the fixed part of a field or a variable.
void FlipEntryTail(FlipCursor& cursor) {
  cursor.SkipPaddedString();
  if (cursor.Peek<int16_t>() == kExtraWordMarker) cursor.Words(2);
  const bool hasDisplayRecord = cursor.Word() != 0;
  if (!hasDisplayRecord) return;
  if (cursor.Remaining() >= kDisplayRecordBlock.size) FlipDateLimits(cursor.Rest());
  FlipBlock(cursor, kDisplayRecordBlock);
  cursor.SkipPaddedString();
}

// A name of 5 characters that begins with code 1 or 7 is not a text: the other four are a number.
void FlipNumberInVariableName(FlipCursor& cursor) {
  constexpr int kNameOffset = 8;
  if (cursor.Remaining() < kVariableBlock.size) return;
  const MutableByteSpan name = cursor.Rest().subspan(kNameOffset);
  if (name[0] == 5 && (name[1] == 1 || name[1] == 7)) TbxSwap32Array(name.subspan(2, 4));
}

void FlipPicture(FlipCursor& cursor) {
  cursor.Words(kRectWords);
  cursor.Within(FlipCursor::Even(cursor.Long()), [](FlipCursor& picture) {
    if (picture.Remaining() >= 2 * kPictureHeadWords) picture.Words(kPictureHeadWords);
  });
}

void FlipItemList(FlipCursor& cursor, int depth) {
  if (depth > kMaxGroupDepth) cursor.Fail();
  while (cursor.Ok()) {
    const uint8_t kind = cursor.Peek<uint8_t>();
    cursor.Skip(kItemHeadSize);
    switch (kind) {
      case kField:
        FlipBlock(cursor, kFieldBlock);
        FlipEntryTail(cursor);
        break;
      case kVariable:
        FlipNumberInVariableName(cursor);
        FlipBlock(cursor, kVariableBlock);
        FlipEntryTail(cursor);
        break;
      case kRectangle:
      case kOval:
      case kRoundRectangle:
      case kLine: FlipBlock(cursor, kShapeBlock); break;
      case kText:
      case kGroupBox:
        FlipBlock(cursor, kTextBlock);
        cursor.Skip(FlipCursor::Even(cursor.Word()));
        break;
      case kPicture: FlipPicture(cursor); break;
      case kSubform: FlipBlock(cursor, kSubformBlock); break;
      case kGroup:
        cursor.Words(kRectWords);
        FlipItemList(cursor, depth + 1);
        break;
      case kGrid: FlipBlock(cursor, kGridBlock); break;
      default: return;
    }
  }
}

}  // namespace

void FlipFormResource(FlipCursor& cursor) {
  // A chunked form says its own byte order.
  const FourCC tag = cursor.Peek<FourCC>();
  if (!cursor.Ok() || tag == "FORM"_cc || tag == "MROF"_cc) return;

  const MutableByteSpan version = cursor.Take(2);
  version[1] = version[0];
  cursor.Repeat(cursor.Word(), [&] { FlipItemList(cursor, 1); });
}

}  // namespace zq
