/*
 * Holds the record operations that go beyond reading or writing one field: building a client or
 * supplier record, converting it to the other layout, splitting an amount into sign and size, and
 * decoding the settings. The free functions normalise account numbers, code address strings and
 * step lettering codes. None of them keeps state between calls.
 */
#include "routines/accounting_files.h"

#include <charconv>

#include "platform/memory/byte_reader.h"

namespace zq {
namespace {

constexpr size_t kSupplierRangeFlagAt = 28;
constexpr size_t kAnalyticCodeFlagAt = 70;
constexpr int kAccountDigits = 8;
constexpr std::string_view kFirstLetteringCode = "AA@";

}  // namespace

AuxiliaryRecord AuxiliaryRecord::NewClientSupplier() {
  AuxiliaryRecord record(kClientSupplierLayout);
  // Two places past the five addresses are filled as well, bytes 26 to 33, right up to the label
  // at 34.
  for (int line = 1; line <= kAddressCount + 2; ++line) record.SetAddressOffset(line, -1);
  record.SetU8(kClientSupplierLayout.letteringFlag, 1);
  record.SetEntries(kNoLink, kNoLink);
  record.SetNext(kNoLink);
  return record;
}

AuxiliaryRecord AuxiliaryRecord::ClientSupplierToAuxiliary() const {
  const AuxiliaryLayout& from = Layout();
  const AuxiliaryLayout& to = kOtherAuxiliaryLayout;
  AuxiliaryRecord other(to);
  other.SetAccountSlot(AccountSlot());
  other.SetNumber(Number());
  other.SetLabel(Label());
  other.SetU8(to.letteringFlag, U8(from.letteringFlag));
  for (const auto slot : {&AuxiliaryLayout::creditTotal, &AuxiliaryLayout::debitTotal,
                          &AuxiliaryLayout::yearDebit, &AuxiliaryLayout::yearCredit,
                          &AuxiliaryLayout::openingDebit, &AuxiliaryLayout::openingCredit}) {
    // Whole 10-byte slots are copied, because Amount and SetAmount would carry only the double and
    // lose the last two bytes.
    std::memcpy(other.Bytes().data() + to.*slot, Bytes().data() + from.*slot, 10);
  }
  other.SetEntries(FirstEntry(), LastEntry());
  other.SetNext(Next());
  other.SetLatestDate(LatestDate());
  return other;
}

AuxiliaryKind AuxiliaryRecord::Kind() const {
  // Has to come first: in the other layout bytes 0 and 1 hold the account slot, not a kind.
  if (!IsClientSupplier()) return AuxiliaryKind::kOther;
  return AuxiliaryKind(I16(0));
}

void EntryRecord::SetSignedAmount(double amount) {
  SetU8(66, amount <= 0 ? 1 : 0);
  SetAmount(50, amount < 0 ? -amount : amount);
}

AccountingSettings AccountingSettings::Decode(ByteSpan resource) {
  AccountingSettings settings;
  if (resource.size() > kSupplierRangeFlagAt && resource[kSupplierRangeFlagAt] != 0) {
    settings.supplierStart = 20'000'000;
    settings.clientStart = 21'000'000;
  }
  // Each field is tested against the size by itself: a resource of 40 bytes can move the account
  // ranges and still leave entries at 78 bytes.
  if (resource.size() >= kAnalyticCodeFlagAt + 2) {
    ByteReader word(resource.subspan(kAnalyticCodeFlagAt, 2), ByteOrder::kLittle);
    if (word.U16() != 0) settings.entrySize = EntryRecord::kLongSize;
  }
  return settings;
}

int32_t NormaliseAccountNumber(int32_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  std::string text(digits, end);
  // Eight zeros are enough for the shortest number. A minus sign takes one of the eight places: -5
  // becomes "-5000000".
  text.append(kAccountDigits, '0');
  text.resize(kAccountDigits);
  int32_t normalised = 0;
  std::from_chars(text.data(), text.data() + text.size(), normalised);
  return normalised;
}

Bytes EncodeAddressString(std::string_view text) {
  text = text.substr(0, kLongestAddress);
  Bytes bytes{uint8_t(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::optional<std::string> DecodeAddressString(ByteSpan bytes) {
  ByteReader in(bytes, ByteOrder::kLittle);
  const size_t length = in.U8();
  const std::string_view text = in.Text(std::min(length, kLongestAddress));
  if (!in.Ok()) return std::nullopt;
  return std::string(text);
}

std::string NextLetteringCode(std::string_view highest) {
  std::string code(highest.empty() ? kFirstLetteringCode : highest);
  code.resize(3, 'A');
  for (int i = 2; i >= 0; --i) {
    // Works from the right and stops at the first letter that can rise: "AZZ" turns into "BAA".
    // Capitals are expected, since a small letter counts as past 'Z' and is reset.
    if (code[i] < 'Z') {
      ++code[i];
      break;
    }
    code[i] = 'A';
  }
  for (char& letter : code) letter = char(letter + 32);
  return code;
}

}  // namespace zq
