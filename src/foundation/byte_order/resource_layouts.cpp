#include "foundation/byte_order/resource_layouts.h"

#include "foundation/resources/key_scramble.h"
#include "platform/resources/resource_names.h"

namespace zq {
namespace {

constexpr int kNameSize = 32;

// Records that begin with a name and one word. They are left alone unless they fill the rest.
void FlipNamedRecords(FlipCursor& cursor, int count, int recordSize) {
  if (int64_t{count} * recordSize != static_cast<int64_t>(cursor.Remaining())) return;
  cursor.Repeat(count, [&] {
    cursor.Skip(kNameSize);
    cursor.Word();
    cursor.Skip(recordSize - kNameSize - 2);
  });
}

void FlipUnscrambledUsers(FlipCursor& cursor) {
  constexpr uint16_t kCurrentLayoutMark = 0xA0A0;
  constexpr SwapTemplateId kUserTemplate = 38;
  constexpr SwapTemplateId kGroupTemplate = 40;
  constexpr SwapTemplateId kOlderUserTemplate = 107;

  const bool current = cursor.Peek<uint16_t>() == kCurrentLayoutMark;
  if (current) cursor.Word();
  const int users = cursor.Word();
  const int groups = cursor.Word();
  cursor.Repeat(users, [&] {
    FlipRecordByTemplate(cursor, current ? kUserTemplate : kOlderUserTemplate, current ? 112 : 96);
  });
  cursor.Repeat(groups, [&] { FlipByTemplate(cursor, kGroupTemplate); });
}

// Gives the number of entries that follow the table.
int FlipHelpTable(FlipCursor& table) {
  if (table.Remaining() == 0) return 0;
  const int pairs = table.Word();
  const int entries = table.Word();
  table.Longs(4);
  table.Words(2 * pairs);
  return entries;
}

void FlipHelpEntries(FlipCursor& cursor, int count) {
  cursor.Repeat(count, [&] {
    cursor.Words(4);
    cursor.Skip(2);
    cursor.Words(4);
  });
}

}  // namespace

void FlipByTemplate(FlipCursor& cursor, SwapTemplateId id) {
  if (!cursor.Ok()) return;
  const Result<size_t> walked = SwapStruct(cursor.Direction(), id, cursor.Rest());
  walked ? cursor.Skip(*walked) : cursor.Fail();
}

void FlipRecordByTemplate(FlipCursor& cursor, SwapTemplateId id, int64_t size) {
  cursor.Within(size, [id](FlipCursor& record) { FlipByTemplate(record, id); });
}

// The resource is scrambled in memory as well as in the file.
void FlipUsersResource(FlipCursor& cursor) {
  constexpr size_t kHeadSize = 6;
  const MutableByteSpan whole = cursor.Rest();
  if (whole.size() < kHeadSize) return;
  const ScrambleKey key = UsersResourceKey();
  XorWithKeyString(whole, key);
  FlipUnscrambledUsers(cursor);
  XorWithKeyString(whole, key);
}

// The picture library's index: a count and records of 34 bytes.
void FlipCounted34ByteRecords(FlipCursor& cursor) { FlipNamedRecords(cursor, cursor.Word(), 34); }

// A colour table: seed, flags, last index, and entries of a value and three channels.
void FlipHeaderedWordList(FlipCursor& cursor) {
  cursor.Long();
  cursor.Words(4 * (cursor.Words(2) + 1));
}

// Style sheets. A count above 255 shows that the list is in the other order already.
void FlipFourWordHeaderList(FlipCursor& cursor) {
  const int count = cursor.Peek<uint16_t>();
  if (count > UINT8_MAX) return;
  cursor.Words(2);
  FlipNamedRecords(cursor, count, 238);
}

// Help: a text, a table and the table's entries, each with its length in front.
void FlipLongHeaderedList(FlipCursor& cursor) {
  int entries = 0;
  cursor.Long();
  cursor.Skip(FlipCursor::Even(cursor.Long()));
  cursor.Within(FlipCursor::Even(cursor.Long()),
                [&](FlipCursor& table) { entries = FlipHelpTable(table); });
  cursor.Within(FlipCursor::Even(cursor.Long()),
                [&](FlipCursor& list) { FlipHelpEntries(list, entries); });
}

// A list of names.
void FlipLongCountedList(FlipCursor& cursor) {
  if (!ResourceNameList::Convert(cursor.Direction(), cursor.Rest())) cursor.Fail();
}

// A form's fonts: numbers with their names.
void FlipWordCountedRecords(FlipCursor& cursor) {
  cursor.Repeat(cursor.Word(), [&] {
    cursor.Word();
    cursor.SkipPaddedString();
  });
}

void SwapCountedLongArray(FlipCursor& cursor) {
  cursor.Repeat(cursor.Word(), [&] {
    cursor.Long();
    cursor.Words(2);
  });
}

void SwapCountedWordArray(FlipCursor& cursor) {
  cursor.SkipPaddedString();
  cursor.SkipPaddedString();
  cursor.Skip(8);
  cursor.Words(cursor.Words(3) + 1);
}

void SwapNestedCountedArrays(FlipCursor& cursor) {
  cursor.Repeat(cursor.Words(2), [&] {
    cursor.Word();
    cursor.SkipPaddedString();
    cursor.Words(cursor.Word());
  });
}

// An offset for each group, then the groups: two words, a flag byte and a pad byte, then the
// 12-byte entries.
void FlipSyntaxResource(FlipCursor& cursor) {
  const int32_t groups = cursor.Long();
  cursor.Longs(groups);
  cursor.Repeat(groups, [&] {
    const int entries = cursor.Word();
    cursor.Word();
    cursor.Skip(2);
    cursor.Repeat(entries, [&] {
      cursor.Skip(2);
      cursor.Word();
      cursor.Skip(4);
      cursor.Words(2);
    });
  });
}

void FlipSettingsResource(FlipCursor& cursor) {
  cursor.Words(20);
  cursor.Longs(2);
  cursor.Words(cursor.Remaining() / 2);
}

void FlipSoundHeader(FlipCursor& cursor) {
  cursor.Words(3);
  cursor.Long();
  cursor.Words(3);
  cursor.Long();
  cursor.Words(11);
}

void FlipExtraFileTypes(FlipCursor& cursor) {
  constexpr int kEntrySize = 40;
  cursor.Repeat(cursor.Remaining() / kEntrySize, [&] {
    cursor.Long();
    cursor.Skip(kEntrySize - 4);
  });
}

}  // namespace zq
