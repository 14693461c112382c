/*
 * Edits a list of search lines, converts their values from and to text, and keeps them in the
 * caller's memory or in a file. A request begins with the caller's stored lines or one empty line,
 * changes through the `selected` position, which counts from 1 with 0 for none, and ends by being
 * encoded back to the caller. A file is distrusted on loading: its length and raw bytes are
 * checked before decoding, and the decoded fields are then checked against the open structure.
 * Saving builds the whole file under another name and then puts it in place of the old one.
 */
#include "selection/search/search_request.h"

#include <charconv>

#include "foundation/text/date_record.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// A stored line and its link take 96 + 12 = 108 bytes. The offsets below count from the start of
// the line.
constexpr size_t kLineSize = 96;
constexpr size_t kLinkSize = 12;
constexpr size_t kCountSize = 2;
constexpr size_t kTypeOffset = 6;
constexpr size_t kValueOffset = 8;
constexpr size_t kConjunctionOffset = 92;
constexpr size_t kMostSubfields = 5;
// The length byte at offset 8 and 80 bytes of text end at offset 88, which keeps them clear of the
// conjunction at 92.
constexpr size_t kMostValueText = 80;
constexpr std::string_view kAsideSuffix = ".new";

bool IsTextType(FieldType type) { return type == FieldType::kAlpha || type == FieldType::kText; }

bool IsKnownType(uint8_t type) {
  using enum FieldType;
  switch (FieldType{type}) {
    case kAlpha:
    case kReal:
    case kText:
    case kPicture:
    case kDate:
    case kFreeSlot:
    case kBoolean:
    case kSubtable:
    case kInteger:
    case kLongint:
    case kTime:
    case kInt64:
    case kBlob: return true;
  }
  // The switch has no default, so a byte that is none of the listed types ends up here.
  return false;
}

// The bytes of each line and link, before any of them is believed.
bool StoredLinesAreSound(ByteSpan lines, ByteSpan links) {
  // The links must hold as many entries as the lines; the caller ensures it by checking the total
  // length first.
  for (size_t i = 0; i < lines.size() / kLineSize; ++i) {
    ByteReader line(lines.subspan(i * kLineSize, kLineSize), ByteOrder::kBig);
    const int16_t field = line.I16();
    line.Skip(2);
    const uint8_t comparator = line.U8();
    line.Seek(kTypeOffset);
    const uint8_t type = line.U8();
    line.Seek(kValueOffset);
    const uint8_t textLength = line.U8();
    line.Seek(kConjunctionOffset);
    const uint8_t conjunction = line.U8();
    // These bounds hold only while kDoesNotContain and kExcept are the highest values of their
    // enums.
    if (comparator > uint8_t(Comparator::kDoesNotContain)) return false;
    if (conjunction > uint8_t(Conjunction::kExcept) || !IsKnownType(type)) return false;
    // Only text types use the byte at the value's start as a length; in other types it is part of
    // the value and may be anything.
    if (IsTextType(FieldType{type}) && textLength > kMostValueText) return false;

    ByteReader link(links.subspan(i * kLinkSize, kLinkSize), ByteOrder::kBig);
    const uint16_t depth = link.U16();
    // A negative field number marks a line that goes through subfields, so its link must give a
    // depth from 1 to 5. For other lines the depth is not looked at.
    if (field < 0 && (depth == 0 || depth > kMostSubfields)) return false;
  }
  return true;
}

// The line's table and field, and the subfields, lead to a field of the open structure.
bool LeadsToField(const CriteriaLine& line, int table) {
  // A line that names no field is acceptable, as an empty line may be stored too.
  if (!NamesField(line)) return true;
  const int owner = line.table != 0 ? line.table : table;
  if (!IsTableNumber(owner)) return false;
  FieldArray* fields = TableFields(owner);
  int field = line.field;
  // Each step needs a subtable to go down into. For field 4 with subfield 2, field 4 must be a
  // subtable and field 2 within it an ordinary field. Without subfields the loop is skipped and
  // the field itself must be an ordinary one.
  for (const int16_t subfield : line.subfields) {
    if (!fields->Has(field) || !(*fields)[field].IsSubtable()) return false;
    fields = (*fields)[field].subtable.get();
    field = subfield;
  }
  return fields->Has(field) && !(*fields)[field].IsSubtable();
}

Result<Bytes> ReadWholeFile(const FileSpec& spec) {
  Result<FileRef> opened = TbxFSOpen(spec.name, spec.volume, FilePermission::kRead);
  if (!opened) return opened.GetError();
  OwnedFile file(*opened);
  Result<int64_t> length = TbxGetEOF(*opened);
  if (!length) return length.GetError();
  // The count is a 16-bit signed number, so no sound file is longer than 2 + 32767 * 108 = 3538838
  // bytes. Testing this before the buffer is made keeps a huge file from being read into memory.
  if (*length > int64_t(kCountSize + 0x7FFF * (kLineSize + kLinkSize))) return kErrBadParameter;
  Bytes bytes(static_cast<size_t>(*length));
  if (const Error error = TbxFSRead(*opened, bytes)) return error;
  return bytes;
}

Error WriteNewFile(std::string_view name, VolumeRef volume, ByteSpan bytes) {
  // A file left under this name by an earlier attempt would stand in the way of the new one.
  // Usually there is none, so a failure here means nothing.
  IgnoreError(TbxFSDelete(name, volume));
  if (const Error error = TbxCreate(name, volume)) return error;
  Result<FileRef> opened = TbxFSOpen(name, volume, FilePermission::kWrite);
  if (!opened) return opened.GetError();
  OwnedFile file(*opened);
  Error error = TbxFSWrite(*opened, bytes);
  // Flushing and closing are done even after a failed write, and their own failures count, since
  // data may still be on its way to the disk.
  KeepFirstError(error, TbxFlushFile(*opened));
  KeepFirstError(error, file.Close());
  return error;
}

std::string Int64Text(int64_t value) { return std::to_string(value); }

int64_t TextToInt64(std::string_view text) {
  int64_t value = 0;
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  // Parsing stops at the first character that is not part of the number, and the value stays 0
  // when there is no number or it does not fit. So " 12x" gives 12, while "abc" and "+5" give 0.
  std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

}  // namespace

CriteriaLine EmptyCriteriaLine(Conjunction conjunction) {
  return {.conjunction = conjunction,
          .comparator = Comparator{0},
          .value = FieldValue{.type = kNoValueType}};
}

void SearchRequest::Append() {
  lines.push_back(EmptyCriteriaLine(Conjunction::kAnd));
  selected = static_cast<int>(lines.size());
}

void SearchRequest::Insert() {
  if (selected < 1) return Append();
  const auto conjunction = selected == 1 ? Conjunction::kNone : Conjunction::kAnd;
  // The new line goes in front of the selected one and takes over its number, so it is now the
  // selected line. With 3 selected, the old third line becomes the fourth.
  lines.insert(lines.begin() + (selected - 1), EmptyCriteriaLine(conjunction));
}

void SearchRequest::DeleteSelected() {
  if (selected < 1) return;
  lines.erase(lines.begin() + (selected - 1));
  // The line that moves up to the first place joins nothing: an "or" kept there would let every
  // record through.
  if (selected == 1 && !lines.empty()) lines.front().conjunction = Conjunction::kNone;
  // The number stays and so names the line that followed. Deleting the last of three lines selects
  // the second, and deleting the only line gives 0.
  selected = std::min(selected, static_cast<int>(lines.size()));
}

void SearchRequest::Clear() {
  lines.clear();
  selected = 0;
}

SearchRequest InitSearchRequest(int table, const CallerCriteria& caller) {
  SearchRequest request{.table = table};
  if (caller.count != 0) {
    Result<std::vector<CriteriaLine>> lines = DecodeCriteria(caller.stored, kNativeOrder);
    // The size of the count says how many lines to use and its sign whether to run them at once: 3
    // takes three lines and executes, -3 takes three lines for editing. Surplus stored lines are
    // cut off; too few, or lines that can't be decoded, lead to a fresh request.
    const size_t wanted = static_cast<size_t>(std::abs(caller.count));
    if (lines && lines->size() >= wanted) {
      lines->resize(wanted);
      request.lines = std::move(*lines);
      request.execute = caller.count > 0;
      request.selected = 1;
      return request;
    }
  }
  request.fresh = true;
  request.lines.push_back(EmptyCriteriaLine(Conjunction::kNone));
  request.selected = 1;
  return request;
}

void EndSearchRequest(const SearchRequest& request, CallerCriteria& caller, bool discard) {
  const bool empty = std::ranges::none_of(request.lines, NamesField);
  // A fresh request in which no field was named leaves the caller with nothing stored. Lines that
  // came from the caller are written back even if they are now empty.
  if (discard || (request.fresh && empty)) {
    caller = {};
    return;
  }
  caller.stored = EncodeCriteria(request.lines, kNativeOrder);
  // The negative count makes the next InitSearchRequest offer these lines for editing without
  // executing them.
  caller.count = static_cast<int16_t>(-static_cast<int>(request.lines.size()));
}

ComparisonPrefix ReadComparisonPrefix(std::string_view text) {
  using enum Comparator;
  // The two-character prefixes come before the one-character ones that begin them.
  static constexpr std::pair<std::string_view, Comparator> kPrefixes[] = {
      {"#", kNotEqual}, {"<=", kLessOrEqual},    {"<", kLess},
      {"=", kEqual},    {">=", kGreaterOrEqual}, {">", kGreater}};
  // The text ">=10" gives kGreaterOrEqual and length 2, so the value begins at "10". Plain "10"
  // gives kEqual and length 0.
  for (const auto& [prefix, comparator] : kPrefixes) {
    if (text.starts_with(prefix)) return {comparator, prefix.size()};
  }
  return {kEqual, 0};
}

FieldValue TextToCriterionValue(std::string_view text, FieldType type) {
  using enum FieldType;
  // A stored line has no room for longer text, so the value is cut here, before any conversion.
  text = text.substr(0, kMostValueText);
  switch (type) {
    case kAlpha:
    case kText: return FieldValue::Of(type, text);
    case kReal: return FieldValue::Real(TextToReal(text));
    case kDate: return FieldValue::Date(TextToDate(text));
    // Either a word for true or a number other than 0 will do, so "2" is true.
    case kBoolean: return FieldValue::Boolean(TextToBoolean(text) || TextToLong(text) != 0);
    case kInteger: return FieldValue::Integer(static_cast<int16_t>(TextToLong(text)));
    case kLongint: return FieldValue::Longint(TextToLong(text));
    case kTime: return FieldValue::Time(TextToTime(text));
    case kInt64: return FieldValue::Int64(TextToInt64(text));
    default: return FieldValue{.type = type};
  }
}

std::string CriterionValueToText(const FieldValue& value, FieldType fieldType) {
  using enum FieldType;
  // A line stored before its field changed type reads through its text.
  if (value.type != fieldType && value.type != kNoValueType) {
    // The inner call is given the value's own type and so goes straight to the switch. A longint
    // 12 under a field that is now text becomes "12", then a text value, then "12" again.
    return CriterionValueToText(
        TextToCriterionValue(CriterionValueToText(value, value.type), fieldType), fieldType);
  }
  switch (fieldType) {
    case kAlpha:
    case kText: return value.bytes;
    case kReal: return RealToText(value.real).ToString();
    case kDate:
      return IsValidDate(value.date) ? DateToText(value.date, DateFormat::kNumericPadded).ToString()
                                     : "";
    case kBoolean: return BooleanToText(value.number != 0).ToString();
    case kInteger:
    case kLongint: return std::to_string(value.number);
    case kTime: return TimeToText(int32_t(value.number), TimeFormat::kHourMinuteSecond).ToString();
    case kInt64: return Int64Text(value.number);
    default: return "";
  }
}

void BuildCriteriaTable(SearchRequest& request, std::span<const QuerySlot> slots) {
  const FieldArray* fields = TableFields(request.table);
  if (!fields) return;
  // Slot 0 belongs to field 1. When the two counts differ, the surplus fields or slots are left
  // out.
  const int count = std::min<int>(fields->Count(), static_cast<int>(slots.size()));
  for (int field = 1; field <= count; ++field) {
    const QuerySlot& slot = slots[field - 1];
    const FieldType type = (*fields)[field].type;
    CriteriaLine line{.conjunction = request.lines.empty() ? Conjunction::kNone : Conjunction::kAnd,
                      .field = static_cast<int16_t>(field)};
    if (type == FieldType::kBoolean) {
      if (slot.kind == QuerySlot::Kind::kEmpty) continue;
      line.comparator = Comparator::kEqual;
      line.value = FieldValue::Boolean(slot.kind != QuerySlot::Kind::kFalse);
    } else {
      if (slot.kind != QuerySlot::Kind::kText || slot.text.empty()) continue;
      line.conjunction = Conjunction::kAnd;
      const ComparisonPrefix prefix = ReadComparisonPrefix(slot.text);
      line.comparator = prefix.comparator;
      // Text that is only a prefix, such as ">", leaves an empty remainder, which is converted
      // like any other text.
      line.value = TextToCriterionValue(std::string_view(slot.text).substr(prefix.length), type);
    }
    request.lines.push_back(std::move(line));
  }
}

Bytes EncodeCriteriaFile(std::span<const CriteriaLine> lines) {
  // The byte order is fixed for files, so they read the same on every machine, whereas lines kept
  // in memory use the native order.
  const StoredCriteria stored = EncodeCriteria(lines, ByteOrder::kBig);
  ByteWriter out(ByteOrder::kBig);
  out.I16(static_cast<int16_t>(lines.size()));
  out.Append(stored.lines);
  out.Append(stored.links);
  return out.Finish();
}

Result<std::vector<CriteriaLine>> DecodeCriteriaFile(ByteSpan bytes, int table) {
  ByteReader in(bytes, ByteOrder::kBig);
  const int16_t count = in.I16();
  if (!in.Ok() || count < 0) return kErrBadParameter;
  const size_t n = static_cast<size_t>(count);
  // The length must match exactly: a count of 2 needs 216 more bytes. A short file and one with
  // extra bytes at the end are both refused, and the two takes below can't run out.
  if (in.Remaining() != n * (kLineSize + kLinkSize)) return kErrBadParameter;
  const ByteSpan lines = in.Take(n * kLineSize);
  const ByteSpan links = in.Take(n * kLinkSize);
  // This has to come before DecodeCriteria, which then sees only known types and values within
  // their bounds.
  if (!StoredLinesAreSound(lines, links)) return kErrBadParameter;

  Result<std::vector<CriteriaLine>> decoded = DecodeCriteria(
      {Bytes(lines.begin(), lines.end()), Bytes(links.begin(), links.end())}, ByteOrder::kBig);
  if (!decoded) return decoded.GetError();
  for (const CriteriaLine& line : *decoded) {
    // A single line that leads nowhere refuses the whole file, because dropping it would change
    // what the search finds.
    if (!LeadsToField(line, table)) return kErrBadParameter;
  }
  return decoded;
}

Result<std::vector<CriteriaLine>> LoadCriteriaFile(const FileSpec& file, int table) {
  Result<Bytes> bytes = ReadWholeFile(file);
  // A failure to read and a failure to decode end up in the same result, so one report below
  // serves both.
  Result<std::vector<CriteriaLine>> lines =
      bytes ? DecodeCriteriaFile(*bytes, table)
            : Result<std::vector<CriteriaLine>>(bytes.GetError());
  if (!lines) ReportNamedError(ErrorClassIndex::kReadCriteria, lines.GetError(), file.name);
  return lines;
}

Error SaveCriteriaFile(const FileSpec& file, std::span<const CriteriaLine> lines) {
  const std::string aside = file.name.ToString() + std::string(kAsideSuffix);
  Error error = WriteNewFile(aside, file.volume, EncodeCriteriaFile(lines));
  // The old file stays whole until the new one is completely written. A file named "Orders" is
  // first built as "Orders.new".
  if (!error) error = TbxReplaceFile(aside, file.volume, file.name);
  if (error) {
    IgnoreError(TbxFSDelete(aside, file.volume));
    ReportNamedError(ErrorClassIndex::kWriteCriteria, error, file.name);
    return error;
  }
  // Done last, so that the flush covers the replacement as well as the new contents.
  return FlushDatabaseVolumes();
}

}  // namespace zq
