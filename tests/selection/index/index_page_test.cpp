/*
 * Checks how an index page becomes stored bytes and comes back, and which stored bytes are refused
 * as damage. The pages spelled out in hex follow one layout: two 16-bit sizes (bytes of entries,
 * then number of keys), a 32-bit link, the entries, and a 32-bit offset for each key, counted from
 * the first entry. An entry is a record number, a child number and a key. A link of ffffffff marks
 * a leaf, whose entries have no children either. The tests of sizes alone write just the first
 * four bytes, from which StoredSizeOf works out the whole length.
 */
#include "selection/index/index_page.h"

#include <gtest/gtest.h>

#include "platform/memory/byte_writer.h"
#include "storage/format/data_file_format.h"
#include "storage/storage_errors.h"
#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;

// Encodes a page of one entry, compares it with bytes written by hand, then decodes those same
// bytes. The real and the 64-bit integer are stored alike in both orders, while the date, integer,
// boolean and time are swapped part by part. Text is a length byte, the characters, and a zero
// where the size would be odd: "ab" takes 4 bytes and the empty text 2.
TEST(IndexPage, StoresEachKindOfKeyInBothOrders) {
  const struct {
    IndexKey key;
    const char* big;
    const char* little;
  } cases[] = {
      {FieldValue::Alpha("ab"), "02 'ab' 00", "02 'ab' 00"},
      {FieldValue::Alpha(""), "00 00", "00 00"},
      {FieldValue::Real(-2), "c000 8000000000000000", "c000 8000000000000000"},
      {FieldValue::Date({1, 2, 2000}), "0001 0002 07d0", "0100 0200 d007"},
      {FieldValue::Integer(-2), "fffe", "feff"},
      {FieldValue::Boolean(true), "0001", "0100"},
      {FieldValue::Time(258), "00000102", "02010000"},
      {FieldValue::Int64(1), "0100000000000000", "0100000000000000"},
  };
  for (const auto& [key, big, little] : cases) {
    IndexPage page(key.type);
    page.Reset(3);
    page.Append({5, 4, key});
    // The data length covers the record and child numbers, 4 bytes apiece, and the key: 12 for
    // "ab".
    const uint8_t length = 8 + Hex(big).size();
    for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
      const bool isBig = order == ByteOrder::kBig;
      Bytes stored =
          Hex(isBig ? std::string("0000 0001 00000003 00000005 00000004") + big + "00000000"
                    : std::string("0000 0100 03000000 05000000 04000000") + little + "00000000");
      // The hex above leaves the 16-bit length at zero. The lengths here are below 256, so one
      // byte fills it in: the second in big-endian order, the first in little-endian, which is the
      // index that isBig gives.
      stored[isBig] = length;
      EXPECT_EQ(page.Encode(order), stored) << big;
      // Child numbers must stay below the last argument, so the link 3 and the child 4 pass with
      // 5. The link counts as child 0, which makes the entry's own child number 1.
      const Result<IndexPage> read = IndexPage::Decode(stored, key.type, order, 5);
      ASSERT_TRUE(read) << big;
      EXPECT_TRUE(read->Entry(0).key == key && read->Record(0) == 5 && read->Child(1) == 4) << big;
    }
  }
}

TEST(IndexPage, RefusesWhatCannotBeAPage) {
  // The first entry is fixed and takes 10 bytes: record, child, length byte and one character. A
  // second like it makes 20 bytes of data, 0x14, and starts at offset 10, 0x0a.
  const auto page = [](std::string head, std::string second, std::string offsets) {
    return Hex(head + "00000001 ffffffff 01 'a'" + second + offsets);
  };
  const std::string head = "0014 0002 ffffffff";
  const std::string second = "00000002 ffffffff 01 'b'";
  const std::string offsets = "00000000 0000000a";
  const auto decode = [](const Bytes& stored) {
    return IndexPage::Decode(stored, FieldType::kAlpha, ByteOrder::kBig, 10).GetError();
  };
  // The unchanged page must decode, or the cases below could be refused for a mistake that they
  // share.
  ASSERT_EQ(decode(page(head, second, offsets)), kNoErr);

  // The 65 keys come with 300 spare zero bytes, more than their offsets need, so the page is not
  // refused for being short. The 81 characters fit their page exactly: 0x5a is 90, or 8 + 1 + 81,
  // and the 85 zero bytes give the characters and one offset, so only the key is too long. A page
  // without keys still has its link checked.
  const std::pair<const char*, Bytes> cases[] = {
      {"65 keys", page("0014 0041 ffffffff", second, offsets + std::string(600, '0'))},
      {"cut short", page(head, second, "00000000")},
      {"length past the end", page("0114 0002 ffffffff", second, offsets)},
      {"offset outside", page(head, second, "00000000 fffffffe")},
      {"overlap", page(head, second, "00000000 00000000")},
      {"key past the data", page(head, "00000002 ffffffff 09 'b'", offsets)},
      {"child in a leaf", page(head, "00000002 00000001 01 'b'", offsets)},
      {"missing child", page("0014 0002 00000001", second, offsets)},
      {"child beyond the index", Hex("0000 0000 0000000a")},
      {"81 characters", Hex("005a 0001 ffffffff 00000001 ffffffff 51" + std::string(170, '0'))},
  };
  for (const auto& [name, stored] : cases) EXPECT_EQ(decode(stored), kErrDamagedIndexPage) << name;
}

// The size that a page's first words give, by which the storage frees and claims its blocks: as
// many keys and bytes as a stored page may have, and not one more of either.
TEST(IndexPage, TellsItsStoredSizeUpToTheMostKeysAndBytes) {
  const auto sizeOf = [](int keyDataLength, int keyCount) {
    ByteWriter out(ByteOrder::kBig);
    out.U16(uint16_t(keyDataLength));
    out.U16(uint16_t(keyCount));
    return IndexPage::StoredSizeOf(out.View(), ByteOrder::kBig);
  };
  // With a single key, this is the data that the header and one offset leave room for in the
  // largest page.
  const int most = kMaxStoredIndexPageSize - kIndexPageHeaderSize - IndexPageSizes::kOffsetSize;
  EXPECT_EQ(*sizeOf(20, kMaxIndexEntries),
            kIndexPageHeaderSize + 20 + IndexPageSizes::kOffsetSize * kMaxIndexEntries);
  EXPECT_EQ(*sizeOf(most, 1), kMaxStoredIndexPageSize);
  // Each limit is passed on its own: little data with one key too many, then one key with two
  // bytes too many.
  for (const auto& [length, count] : {std::pair{20, kMaxIndexEntries + 1}, {most + 2, 1}}) {
    EXPECT_EQ(sizeOf(length, count).GetError(), kErrDamagedIndexPage) << length << " " << count;
  }
  // Two bytes hold the length but not the count, so there is no size to tell.
  EXPECT_EQ(IndexPage::StoredSizeOf(Hex("0014"), ByteOrder::kBig).GetError(), kErrDamagedIndexPage);
}

// The same checks on pages of numbers in the order of the machine, whose keys all have one size:
// a leaf, a branch, and a leaf with a gap between its entries, which memory closes.
TEST(IndexPage, RefusesWhatCannotBeAPageOfNumbers) {
  const auto page = [](std::string head, std::string first, std::string second,
                       std::string offsets) { return Hex(head + first + second + offsets); };
  // An entry takes 12 bytes here, so two make 24, 0x18, and the second starts at 12, 0x0c. The
  // bytes stand low byte first, so these pages are sound only where kNativeOrder is little-endian.
  const std::string leaf = "1800 0200 ffffffff";
  const std::string branch = "1800 0200 03000000";
  const std::string a = "01000000 ffffffff 05000000";
  const std::string b = "02000000 ffffffff 06000000";
  const std::string aBranch = "01000000 04000000 05000000";
  const std::string bBranch = "02000000 09000000 06000000";
  const std::string offsets = "00000000 0c000000";
  const auto decode = [](const Bytes& stored) {
    return IndexPage::Decode(stored, FieldType::kLongint, kNativeOrder, 10);
  };
  const Result<IndexPage> sound = decode(page(leaf, a, b, offsets));
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->Record(1) == 2 && sound->Entry(1).key == FieldValue::Longint(6));
  // Two bytes between the entries raise the length to 26 and the second offset to 14. Encoding
  // must give 24 and 12 again.
  const Result<IndexPage> gap =
      decode(page("1a00 0200 ffffffff", a, "0000" + b, "00000000 0e000000"));
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->Encode(kNativeOrder), page(leaf, a, b, offsets));
  const Result<IndexPage> tree = decode(page(branch, aBranch, bBranch, offsets));
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->Child(0) == 3 && tree->Child(1) == 4 && tree->Child(2) == 9);

  // The odd offset is wrong in its parity alone: 13 plus 12 bytes stays within the 26 and overlaps
  // nothing. Offset 14 would end the entry at 26, past the 24 bytes of data, and offset 10 lies
  // inside the first entry.
  const std::pair<const char*, Bytes> cases[] = {
      {"odd offset", page("1a00 0200 ffffffff", a, "00" + b + "00", "00000000 0d000000")},
      {"key past the data", page(leaf, a, b, "00000000 0e000000")},
      {"overlap", page(leaf, a, b, "00000000 0a000000")},
      {"child in a leaf", page(leaf, a, "02000000 01000000 06000000", offsets)},
      {"missing child", page(branch, aBranch, b, offsets)},
      {"child beyond the index", page(branch, aBranch, "02000000 0a000000 06000000", offsets)},
      {"link beyond the index", page("1800 0200 0a000000", aBranch, bBranch, offsets)},
  };
  for (const auto& [name, stored] : cases) EXPECT_FALSE(decode(stored)) << name;
}

// Such a page is copied as it stands, so the answer must never be yes where decoding, renumbering
// and encoding again would write other bytes.
TEST(IndexPage, KnowsAStoredPageThatEncodingGivesBackUnchanged) {
  const auto page = [](std::string sizes, std::string link, std::string entries) {
    return Hex(sizes + link + entries);
  };
  const std::string leaf = "ffffffff";
  const std::string a = "01000000 ffffffff 01 'a'";
  const std::string b = "02000000 ffffffff 02 'bc' 00";
  const std::string offsets = "00000000 0a000000";
  // Record numbers must stay below recordEnd: records 1 and 2 pass with 3, but 2 does not pass
  // with 2. The first 8 characters of b are its record number, reused with child 3 to make a
  // branch's entry.
  const struct {
    const char* name;
    Bytes stored;
    int32_t recordEnd;
    bool asStored;
  } cases[] = {
      {"leaf", page("1600 0200", leaf, a + b + offsets), 3, true},
      {"a record not kept", page("1600 0200", leaf, a + b + offsets), 2, false},
      {"branch",
       page("1600 0200", "09000000",
            "01000000 02000000 01 'a'" + b.substr(0, 8) + "03000000 02 'bc' 00" + offsets),
       3, true},
      {"child beyond the index",
       page("1600 0200", "0a000000",
            "01000000 02000000 01 'a'" + b.substr(0, 8) + "03000000 02 'bc' 00" + offsets),
       3, false},
      {"padding not zero", page("1600 0200", leaf, a + "02000000 ffffffff 02 'bc' 07" + offsets), 3,
       false},
      {"a gap between entries", page("1800 0200", leaf, a + "0000" + b + "00000000 0c000000"), 3,
       false},
      {"room after the entries", page("1800 0200", leaf, a + b + "0000" + offsets), 3, false},
      {"no keys", page("0000 0000", leaf, ""), 3, false},
      {"cut short", page("1600 0200", leaf, a + b + "00000000"), 3, false},
  };
  for (const auto& [name, stored, recordEnd, asStored] : cases) {
    const bool answer = IndexPage::IsStoredAsEncoded(stored, FieldType::kAlpha, 10, recordEnd);
    EXPECT_EQ(answer, asStored) << name;
    if (!answer) continue;
    // A yes is proved by really decoding and encoding the page; a no rests on the table alone.
    const Result<IndexPage> read = IndexPage::Decode(stored, FieldType::kAlpha, kNativeOrder, 10);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->Encode(kNativeOrder), stored) << name;
  }

  // Whatever the padding of a key held is cleared when the page is read, even where every key
  // has padding, so that encoding again writes zeros there.
  const std::string bc = "01000000 ffffffff 02 'bc'";
  const std::string de = "02000000 ffffffff 02 'de'";
  const Result<IndexPage> padded =
      IndexPage::Decode(page("1800 0200", leaf, bc + "07" + de + "09" + "00000000 0c000000"),
                        FieldType::kAlpha, kNativeOrder, 10);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->Encode(kNativeOrder),
            page("1800 0200", leaf, bc + "00" + de + "00" + "00000000 0c000000"));
}

// A stored page is as long as its sizes say, up to the most that a page takes: a page of the most
// entries and the longest stored size is read, and one more entry or one more byte is damage.
TEST(IndexPage, AStoredPageOfTheMostEntriesAndSizeIsReadAndOneMoreIsDamage) {
  // The data length that fills the largest page exactly once the most entries have taken their
  // offsets.
  constexpr int32_t kLongest = kMaxStoredIndexPageSize - kIndexPageHeaderSize -
                               IndexPageSizes::kOffsetSize * kMaxIndexEntries;
  const struct {
    int32_t keyDataLength;
    int keyCount;
    bool read;
  } cases[] = {{kLongest, kMaxIndexEntries, true},
               {kLongest + 1, kMaxIndexEntries, false},
               {kLongest - IndexPageSizes::kOffsetSize, kMaxIndexEntries + 1, false}};
  // The last case gives up one offset's worth of data for its extra entry, so the total is still
  // the largest size and only the count can be refused.
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    for (const auto& [length, count, read] : cases) {
      ByteWriter out(order);
      IndexPageSizes{length, count}.Encode(out);
      const Result<int32_t> size = IndexPage::StoredSizeOf(out.View(), order);
      EXPECT_EQ(size.Ok(), read) << length << " " << count;
      EXPECT_EQ(size.ValueOr(0), read ? kMaxStoredIndexPageSize : 0);
    }
  }
}

}  // namespace
}  // namespace zq
