#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/date_record.h"
#include "platform/memory/bytes.h"

// The records of an accounting package's exchange files, as byte images with named accessors.
// The files are little-endian and never swapped; an amount is an 8-byte double at the start of a
// 10-byte slot whose last two bytes are kept as they are; a text is a length byte and its
// characters in a field of fixed width; 16-bit record indexes and links use -1 for none. A record
// that is rewritten keeps every byte that no accessor names. The layout is in
// docs/file-formats.md.

namespace zq {

inline constexpr int16_t kNoLink = -1;  // a record index or chain link that leads nowhere
inline constexpr int kJournalCount = 32;
// Counts and indexes are 16-bit and signed: a file holds at most this many records.
inline constexpr int kMostRecords = 32767;
// Address strings are written, and read, with at most this many characters.
inline constexpr size_t kLongestAddress = 200;

// A fixed-size little-endian image. Reads outside it are a fault of the caller, checked in
// debug builds; every offset used is a constant of the record's layout.
template <size_t N>
class LittleEndianImage {
 public:
  static constexpr size_t kSize = N;

  std::array<uint8_t, N>& Bytes() { return bytes_; }
  const std::array<uint8_t, N>& Bytes() const { return bytes_; }

  uint8_t U8(size_t at) const { return bytes_[at]; }
  void SetU8(size_t at, uint8_t value) { bytes_[at] = value; }
  int16_t I16(size_t at) const { return Load<int16_t>(at); }
  void SetI16(size_t at, int16_t value) { Store<int16_t>(at, value); }
  uint16_t U16(size_t at) const { return Load<uint16_t>(at); }
  void SetU16(size_t at, uint16_t value) { Store<uint16_t>(at, value); }
  int32_t I32(size_t at) const { return Load<int32_t>(at); }
  void SetI32(size_t at, int32_t value) { Store<int32_t>(at, value); }
  uint32_t U32(size_t at) const { return Load<uint32_t>(at); }
  void SetU32(size_t at, uint32_t value) { Store<uint32_t>(at, value); }

  // The double at the start of a 10-byte slot.
  double Amount(size_t at) const { return std::bit_cast<double>(Load<uint64_t>(at)); }
  void SetAmount(size_t at, double value) { Store<uint64_t>(at, std::bit_cast<uint64_t>(value)); }

  // Day, month and year, 16 bits each.
  DateRecord Date(size_t at) const { return {I16(at), I16(at + 2), I16(at + 4)}; }
  void SetDate(size_t at, DateRecord date) {
    SetI16(at, date.day);
    SetI16(at + 2, date.month);
    SetI16(at + 4, date.year);
  }

  // A length byte larger than the field allows reads as the whole field.
  std::string_view Text(size_t at, size_t width) const {
    const size_t length = std::min<size_t>(bytes_[at], width - 1);
    return {reinterpret_cast<const char*>(bytes_.data() + at + 1), length};
  }
  // Cut to the field; the bytes behind the characters are kept.
  void SetText(size_t at, size_t width, std::string_view text) {
    text = text.substr(0, width - 1);
    bytes_[at] = uint8_t(text.size());
    std::memcpy(bytes_.data() + at + 1, text.data(), text.size());
  }

 private:
  template <std::integral T>
  T Load(size_t at) const {
    return LoadInteger<T>(bytes_.data() + at, ByteOrder::kLittle);
  }
  template <std::integral T>
  void Store(size_t at, T value) {
    StoreInteger<T>(bytes_.data() + at, value, ByteOrder::kLittle);
  }

  std::array<uint8_t, N> bytes_ = {};
};

// The main file's first 2894 bytes; the only part of it that is ever written.
class AccountingHeader : public LittleEndianImage<2894> {
 public:
  static constexpr size_t kPrintRecordAt = 2894;
  static constexpr size_t kPrintRecordSize = 120;
  static constexpr size_t kItemsAt = kPrintRecordAt + kPrintRecordSize;
  static constexpr size_t kItemSize = 8;

  int AccountCount() const { return U16(0); }
  void SetAccountCount(int count) { SetU16(0, uint16_t(count)); }
  int FreeSlotCount() const { return U16(2); }
  void SetFreeSlotCount(int count) { SetU16(2, uint16_t(count)); }
  int EntryCount() const { return U16(4); }
  void SetEntryCount(int count) { SetU16(4, uint16_t(count)); }
  int ClientSupplierCount() const { return U16(6); }
  void SetClientSupplierCount(int count) { SetU16(6, uint16_t(count)); }
  uint32_t AddressEnd() const { return U32(8); }
  void SetAddressEnd(uint32_t end) { SetU32(8, end); }
  int AuxiliaryCount() const { return U16(12); }
  void SetAuxiliaryCount(int count) { SetU16(12, uint16_t(count)); }

  // The package's own mark that the file has been seen; set, with 1000 at 22, when missing.
  void MarkSeen() {
    if (U8(21) & 0x80) return;
    SetU8(21, U8(21) | 0x80);
    SetU32(22, 1000);
  }

  DateRecord NewRecordDate() const { return Date(26); }
  DateRecord EarliestEntryDate() const { return Date(32); }
  DateRecord LatestEntryDate() const { return Date(38); }
  void SetLatestEntryDate(DateRecord date) { SetDate(38, date); }
  double OpeningTotal() const { return Amount(102); }
  void SetOpeningTotal(double total) { SetAmount(102, total); }

  // Journals 1 to 32.
  int16_t JournalFirst(int j) const { return I16(JournalAt(j)); }
  void SetJournalFirst(int j, int16_t entry) { SetI16(JournalAt(j), entry); }
  int16_t JournalLast(int j) const { return I16(JournalAt(j) + 2); }
  void SetJournalLast(int j, int16_t entry) { SetI16(JournalAt(j) + 2, entry); }
  int16_t JournalPiece(int j) const { return I16(JournalAt(j) + 10); }
  void SetJournalPiece(int j, int16_t piece) { SetI16(JournalAt(j) + 10, piece); }

  int ItemCount() const { return U16(2888); }
  void ClearWrittenMark() { SetU8(2892, 0); }

 private:
  static size_t JournalAt(int j) { return 1028 + 44 * size_t(j); }
};

// ".CPT": slot s (from 1) at (s - 1) * 104. Number 0 marks a free slot.
class AccountRecord : public LittleEndianImage<104> {
 public:
  static constexpr size_t kLabelWidth = 26;

  int32_t Number() const { return I32(0); }
  void SetNumber(int32_t number) { SetI32(0, number); }
  int16_t FirstAuxiliary() const { return I16(4); }
  int16_t LastAuxiliary() const { return I16(6); }
  void SetAuxiliaries(int16_t first, int16_t last) {
    SetI16(4, first);
    SetI16(6, last);
  }
  bool HasAuxiliaries() const { return FirstAuxiliary() != kNoLink; }
  std::string_view Label() const { return Text(8, kLabelWidth); }
  void SetLabel(std::string_view label) { SetText(8, kLabelWidth, label); }
  DateRecord LatestDate() const { return Date(34); }
  void SetLatestDate(DateRecord date) { SetDate(34, date); }
  int16_t FirstEntry() const { return I16(40); }
  int16_t LastEntry() const { return I16(42); }
  void SetEntries(int16_t first, int16_t last) {
    SetI16(40, first);
    SetI16(42, last);
  }

  enum Slot : size_t {
    kOpeningDebit = 44,
    kOpeningCredit = 54,
    kYearDebit = 64,
    kYearCredit = 74,
    kDebitTotal = 84,
    kCreditTotal = 94,
  };
};

// The two kinds of auxiliary account hold the same fields at different places: the layout says
// where.
struct AuxiliaryLayout {
  size_t size;
  size_t accountSlot, number, label, labelWidth, letteringFlag;
  size_t creditTotal, debitTotal, yearDebit, yearCredit, openingDebit, openingCredit;
  size_t firstEntry, lastEntry, next, latestDate;
};
// ".Cl/Fo": record i (from 0) at i * 160, with a kind and address offsets.
inline constexpr AuxiliaryLayout kClientSupplierLayout{160, 2,   4,  34,  32,  66,  88,  78,
                                                       118, 128, 98, 108, 148, 150, 152, 154};
// ".Aux": record i at i * 104.
inline constexpr AuxiliaryLayout kOtherAuxiliaryLayout{104, 0,  2,  4,  26, 30, 32, 42,
                                                       52,  62, 72, 82, 92, 94, 96, 98};

enum class AuxiliaryKind : int16_t { kOther = 0, kClient = 1, kSupplier = 2 };

// An auxiliary record of either file; the client and supplier kind also holds its kind and the
// offsets of its address strings.
class AuxiliaryRecord : public LittleEndianImage<160> {
 public:
  static constexpr int kAddressCount = 5;  // four lines and a comment
  static constexpr size_t kLongestClientLabel = 30;

  explicit AuxiliaryRecord(const AuxiliaryLayout& layout = kOtherAuxiliaryLayout)
      : layout_(&layout) {}
  // A new client or supplier record: every link and address none, the lettering flag set.
  static AuxiliaryRecord NewClientSupplier();
  // The other kind's record with the same fields, its label cut to its width.
  AuxiliaryRecord ClientSupplierToAuxiliary() const;

  const AuxiliaryLayout& Layout() const { return *layout_; }
  size_t Size() const { return layout_->size; }
  ByteSpan Stored() const { return ByteSpan(Bytes()).first(Size()); }
  MutableByteSpan Stored() { return MutableByteSpan(Bytes()).first(Size()); }
  bool IsClientSupplier() const { return layout_ == &kClientSupplierLayout; }

  AuxiliaryKind Kind() const;
  void SetKind(AuxiliaryKind kind) { SetI16(0, int16_t(kind)); }
  int16_t AccountSlot() const { return I16(layout_->accountSlot); }
  void SetAccountSlot(int16_t slot) { SetI16(layout_->accountSlot, slot); }
  int16_t Number() const { return I16(layout_->number); }
  void SetNumber(int16_t number) { SetI16(layout_->number, number); }
  std::string_view Label() const { return Text(layout_->label, layout_->labelWidth); }
  void SetLabel(std::string_view label) { SetText(layout_->label, layout_->labelWidth, label); }
  bool Letters() const { return U8(layout_->letteringFlag) != 0; }
  double Total(size_t slot) const { return Amount(slot); }
  int16_t FirstEntry() const { return I16(layout_->firstEntry); }
  int16_t LastEntry() const { return I16(layout_->lastEntry); }
  void SetEntries(int16_t first, int16_t last) {
    SetI16(layout_->firstEntry, first);
    SetI16(layout_->lastEntry, last);
  }
  int16_t Next() const { return I16(layout_->next); }
  void SetNext(int16_t next) { SetI16(layout_->next, next); }
  DateRecord LatestDate() const { return Date(layout_->latestDate); }
  void SetLatestDate(DateRecord date) { SetDate(layout_->latestDate, date); }

  // Address lines 1 to 4 and the comment (5): offsets in the address file, -1 for none.
  int32_t AddressOffset(int line) const { return I32(2 + 4 * size_t(line)); }
  void SetAddressOffset(int line, int32_t offset) { SetI32(2 + 4 * size_t(line), offset); }

 private:
  const AuxiliaryLayout* layout_;
};

// ".ECR": record i (from 0) at i * E; E is 88 with an analytic code, else 78.
class EntryRecord : public LittleEndianImage<88> {
 public:
  static constexpr size_t kShortSize = 78;
  static constexpr size_t kLongSize = 88;

  int16_t AccountSlot() const { return I16(0); }
  void SetAccountSlot(int16_t slot) { SetI16(0, slot); }
  int16_t Auxiliary() const { return I16(2); }
  void SetAuxiliary(int16_t index) { SetI16(2, index); }
  int16_t Journal() const { return I16(4); }
  void SetJournal(int16_t journal) { SetI16(4, journal); }
  std::string_view Lettering() const { return Text(6, 4); }
  void SetLettering(std::string_view code) { SetText(6, 4, code); }
  std::string_view Piece() const { return Text(10, 8); }
  void SetPiece(std::string_view piece) { SetText(10, 8, piece.substr(0, 6)); }
  std::string_view Label() const { return Text(18, 32); }
  void SetLabel(std::string_view label) { SetText(18, 32, label); }
  DateRecord Date() const { return LittleEndianImage::Date(60); }
  void SetDate(DateRecord date) { LittleEndianImage::SetDate(60, date); }
  bool IsDebit() const { return U8(66) == 1; }
  // Stored as its absolute value; 0 and below are debits.
  double SignedAmount() const { return IsDebit() ? -Amount(50) : Amount(50); }
  void SetSignedAmount(double amount);
  int16_t NextOfAccount() const { return I16(68); }
  void SetNextOfAccount(int16_t next) { SetI16(68, next); }
  int16_t NextOfJournal() const { return I16(70); }
  void SetNextOfJournal(int16_t next) { SetI16(70, next); }
  int16_t NextOfAuxiliary() const { return I16(72); }
  void SetNextOfAuxiliary(int16_t next) { SetI16(72, next); }
  int16_t PieceNumber() const { return I16(74); }
  int16_t LineNumber() const { return I16(76); }
  void SetPieceAndLine(int16_t piece, int16_t line) {
    SetI16(74, piece);
    SetI16(76, line);
  }
  int32_t PieceAndLine() const { return int32_t(PieceNumber()) * 100 + LineNumber(); }
  std::string_view AnalyticCode() const { return Text(78, 10); }
  void SetAnalyticCode(std::string_view code) { SetText(78, 10, code); }
};

// Resource "SE01" 256 of the main file's resource file.
struct AccountingSettings {
  int32_t supplierStart = 40'000'000;
  int32_t clientStart = 41'000'000;
  size_t entrySize = EntryRecord::kShortSize;

  static constexpr int32_t kRangeWidth = 1'000'000;
  // Missing or too short for a field: that field keeps its default.
  static AccountingSettings Decode(ByteSpan resource);

  bool IsSupplier(int32_t account) const {
    return account >= supplierStart && account - supplierStart < kRangeWidth;
  }
  bool IsClient(int32_t account) const {
    return account >= clientStart && account - clientStart < kRangeWidth;
  }
  bool IsClientOrSupplierAccount(int32_t account) const {
    return IsClient(account) || IsSupplier(account);
  }
  bool HasAnalyticCode() const { return entrySize == EntryRecord::kLongSize; }
};

// An account number as eight digits: its decimal text followed by zeros, cut to eight (411 is
// 41100000, 123456789 is 12345678).
int32_t NormaliseAccountNumber(int32_t number);

// One address string: a length byte and at most 200 characters.
Bytes EncodeAddressString(std::string_view text);
// The string at the start of the bytes, cut to 200 characters; none when the bytes end first.
std::optional<std::string> DecodeAddressString(ByteSpan bytes);

// The three-letter code that follows the highest one given ("AA@" when there is none), in small
// letters: after "AAZ" comes "aba", after "ZZZ" "aaa".
std::string NextLetteringCode(std::string_view highest);

}  // namespace zq
