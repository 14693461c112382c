/*
 * Turns requests about records, fields, values, links, procedures and printing into calls through
 * one shared block, and the answered block back into typed results. A wrapper fills a
 * HostCallBlock, Call sends a copy through the gateway, and the results are read from the copy it
 * returns. Services share the slots, so reference or second means something else from one wrapper
 * to the next. Formula results arrive in a separate HostValueCell, which ConvertHostValue turns
 * into the HostFieldValue that field reads also give. Handle ownership differs too: some handles
 * pass to the host, others are freed here after the call.
 */
#include "chart/host/host_services.h"

#include <cstring>

#include "chart/host/host_gateway.h"
#include "chart/module/chart_globals.h"
#include "platform/memory/memory.h"
#include "platform/printing/print_driver.h"

namespace zq {
namespace {

inline constexpr int32_t kHostListMark = 911;  // preset before the table and field services
inline constexpr int kMaxNameInBlock = 247;
inline constexpr int kMaxItemText = 81;
// This has the same value, -1, as kErrHostAnswersNot, so a caller cannot tell the two apart by
// number.
constexpr Error kErrTypeNotFormatted{-1};  // a value of a type that the host does not format
constexpr Error kErrHostAnswersNot{-1};    // the host gives no such service

// The block is taken by value: the caller's own block keeps what was filled in, and only the
// returned copy holds the answer. Wrappers that need the answer must therefore use the return
// value.
HostCallBlock Call(HostService service, HostCallBlock block = {}) {
  CallHostGateway(service, block);
  return block;
}

// The host answers in the block's 16-bit error slot; here alone it becomes this side's Error.
Error AnswerOf(const HostCallBlock& block) { return Error(block.error); }

HostCallBlock TableBlock(int16_t table, int16_t field = 0) {
  HostCallBlock block;
  block.table = table;
  block.field = field;
  return block;
}

// Counts bytes, and a text shorter than the limit stays whole.
Str255 Cut(std::string_view text, size_t length) { return text.substr(0, length); }

RawHandle NewTextHandle(std::string_view text) {
  return TbxNewHandleFrom({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

// The version is the low 16 bits of second. The capability is one bit of reference: 0x4000001
// gives true, 0x0000001 gives false. The error slot is not looked at.
HostInfo InitHostInfo() {
  const HostCallBlock block = Call(HostService::kHostInfo);
  return {int16_t(block.second), (uint32_t(block.reference) & kHostCapabilityDocuments) != 0};
}

// The wanted version goes out in reference, but the answer comes back in second.
int32_t HostGetVersion(int32_t wanted) {
  HostCallBlock block;
  block.reference = wanted;
  return Call(HostService::kHostVersion, block).second;
}

int32_t HostGetCallerId() {
  const HostCallBlock block = Call(HostService::kCallerId);
  return block.error ? 0 : block.reference;
}

int16_t HostCurrentWindow() { return int16_t(Call(HostService::kCurrentWindow).reference); }

Error HostFirstRecord(int16_t table) {
  return AnswerOf(Call(HostService::kFirstRecord, TableBlock(table)));
}
Error HostNextRecord(int16_t table) {
  return AnswerOf(Call(HostService::kNextRecord, TableBlock(table)));
}

Error HostGotoRecord(int16_t table, int32_t record) {
  HostCallBlock block = TableBlock(table);
  block.record = record;
  block.flag = 1;
  return AnswerOf(Call(HostService::kGotoRecord, block));
}

// The count is written even when the host answers an error, so callers must check the error before
// they use it. HostGetCurrentRecord, HostCountTables and HostCountFields do the same.
Error HostCountSelectedRecords(int16_t table, int32_t& count) {
  const HostCallBlock block = Call(HostService::kCountSelected, TableBlock(table));
  count = block.reference;
  return AnswerOf(block);
}

Error HostGetCurrentRecord(int16_t table, int32_t& record) {
  const HostCallBlock block = Call(HostService::kCurrentRecord, TableBlock(table));
  record = block.reference;
  return AnswerOf(block);
}

Error HostCountTables(int16_t& count) {
  const HostCallBlock block = Call(HostService::kCountTables);
  count = int16_t(block.reference);
  return AnswerOf(block);
}

Error HostCountFields(int16_t table, int16_t& count) {
  HostCallBlock block = TableBlock(table);
  // The mark must be in the block before the call, because the next line replaces the whole block
  // with the answer.
  block.fourth = kHostListMark;
  block = Call(HostService::kCountFields, block);
  count = int16_t(block.reference);
  return AnswerOf(block);
}

Error HostGetTableProperties(int16_t table, HostTableProperties& properties) {
  HostCallBlock block = TableBlock(table);
  block.fourth = kHostListMark;
  block = Call(HostService::kTableProperties, block);
  // Only the answer 1 means hidden; 0 or any other number leaves the table visible.
  properties.visible = block.reference != 1;
  properties.name = block.text;
  return AnswerOf(block);
}

Error HostGetFieldInfo(int16_t table, int16_t field, HostFieldInfo& info) {
  HostCallBlock block = TableBlock(table, field);
  block.fourth = kHostListMark;
  block = Call(HostService::kFieldInfo, block);
  info.type = int16_t(block.reference);
  // The fourth slot carries the mark on the way in and the attribute word on the way out.
  info.attributes = int16_t(block.fourth);
  info.name = block.text;
  return AnswerOf(block);
}

std::string FormatBracketedFieldName(int16_t table, int16_t field) {
  constexpr std::string_view kUnreadable = "??";
  HostTableProperties properties;
  HostFieldInfo info;
  const bool tableRead = HostGetTableProperties(table, properties) == 0;
  const bool fieldRead = HostGetFieldInfo(table, field, info) == 0;
  // Plain brackets stand in when the chart globals do not exist yet or hold a zero character, so
  // the name can be built at any time.
  const char open = gChart && gChart->tableOpenChar ? char(gChart->tableOpenChar) : '[';
  const char close = gChart && gChart->tableCloseChar ? char(gChart->tableCloseChar) : ']';
  return open + std::string(tableRead ? properties.name.View() : kUnreadable) + close +
         std::string(fieldRead ? info.name.View() : kUnreadable);
}

// Asks the same service as HostGetFieldInfo but without the mark, and folds every error into -1.
int16_t HostGetFieldType(int16_t table, int16_t field) {
  const HostCallBlock block = Call(HostService::kFieldInfo, TableBlock(table, field));
  return block.error ? int16_t(-1) : int16_t(block.reference);
}

Error HostGetFieldAttribute(int16_t table, int16_t field, int16_t& attribute) {
  const HostCallBlock block = Call(HostService::kFieldInfo, TableBlock(table, field));
  // The attribute is read from second here, while HostGetFieldInfo takes its attributes from
  // fourth. On error the caller gets 0 and not a leftover of the block.
  attribute = block.error ? int16_t(0) : int16_t(block.second);
  return AnswerOf(block);
}

// There is no error to return: table and field are simply what the block holds after the call.
void HostFindFieldByName(std::string_view name, int16_t& table, int16_t& field) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kFindFieldByName, block);
  table = block.table;
  field = block.field;
}

// The table is both input and output. With 1 or more, the search stays in that table and the
// number is left as it was; with 0 or less, 0 is sent, another service is asked and the host's
// table number is written back.
void HostFindFieldAtPoint(Point global, int16_t& table, int16_t& field) {
  const bool inTable = table >= 1;
  HostCallBlock block;
  block.table = inTable ? table : 0;
  block.reference = global.h;
  block.second = global.v;
  block = Call(inTable ? HostService::kFieldAtPointInTable : HostService::kFieldAtPoint, block);
  if (!inTable) table = block.table;
  field = block.field;
}

// On error neither name nor volume is touched, so the caller's earlier values survive.
Error HostGetResourceFileName(Str255& name, int16_t& volume) {
  const HostCallBlock block = Call(HostService::kResourceFileName);
  if (block.error) return AnswerOf(block);
  name = block.text;
  volume = block.shortValue;
  return kNoErr;
}

// The host answers the table number in the block's error slot.
int16_t HostGetDefaultTable() { return Call(HostService::kDefaultTable).error; }

// Reads the type first, since it decides which slot of the block holds the value. Type 8, for
// instance, takes the 16-bit shortValue, and type 11 takes the 32-bit longValue. On error the
// caller's value stays as it was.
Error HostGetFieldValue(int16_t table, int16_t field, HostFieldValue& value) {
  const HostCallBlock block = Call(HostService::kFieldValue, TableBlock(table, field));
  if (block.error) return AnswerOf(block);
  value.type = HostFieldType(int16_t(block.reference));
  switch (value.type) {
    case HostFieldType::kAlpha: value.value = block.item; break;
    case HostFieldType::kReal: value.value = block.real; break;
    case HostFieldType::kText:
    case HostFieldType::kPicture:
    case HostFieldType::kBlob: value.value = block.valueHandle; break;
    case HostFieldType::kDate:
      value.value = HostDate{block.date[0], block.date[1], block.date[2]};
      break;
    case HostFieldType::kBoolean: value.value = block.shortValue != 0; break;
    case HostFieldType::kInteger: value.value = block.shortValue; break;
    case HostFieldType::kLongint:
    case HostFieldType::kTime: value.value = block.longValue; break;
    // A type not listed keeps its code but has no value. With type 5, for example, HostFormatValue
    // later answers kErrTypeNotFormatted.
    default: value.value = std::monostate{}; break;
  }
  return kNoErr;
}

Error HostGetFieldHandle(int16_t table, int16_t field, RawHandle& handle) {
  const HostCallBlock block = Call(HostService::kFieldHandle, TableBlock(table, field));
  // A handle is passed on only without an error, so a failed call never leaves the caller with one
  // to free.
  handle = block.error ? RawHandle() : block.valueHandle;
  return AnswerOf(block);
}

Error HostPutFieldHandle(int16_t table, int16_t field, RawHandle handle) {
  HostCallBlock block = TableBlock(table, field);
  block.textLength = 1;
  block.valueHandle = handle;
  return AnswerOf(Call(HostService::kPutFieldHandle, block));
}

// Takes one of three ways. Alpha and text without a format are copied here and never reach the
// host; picture, blob and unknown types are refused before any call; all others go to the host,
// which answers the text in item. The type and the alternative held in the variant must match for
// the remaining types, because std::get throws otherwise.
Error HostFormatValue(const HostFieldValue& value, int16_t dateFormat, int16_t timeFormat,
                      std::optional<std::string_view> format, RawHandle& text) {
  // Cleared first, so that each early error return leaves the caller without a handle.
  text = {};
  HostCallBlock block;
  // For numbers, dates and times the format travels in item. For alpha and text, ownText moves it
  // to the text slot, because item is then needed for the characters.
  if (format) block.item = Cut(*format, kMaxItemText);
  block.reference = int16_t(value.type);
  // With a format this only prepares the block and the host call still follows; without one it
  // makes the final handle itself.
  const auto ownText = [&](std::string_view characters) -> Error {
    if (format) {
      block.text = Cut(*format, kMaxNameInBlock);
      block.item = Cut(characters, kMaxItemText);
      return kNoErr;
    }
    text = NewTextHandle(characters);
    return text ? kNoErr : TbxMemError();
  };
  const auto* alpha = std::get_if<Str255>(&value.value);
  switch (value.type) {
    case HostFieldType::kAlpha:
    case HostFieldType::kText: {
      std::string characters;
      if (alpha) characters = alpha->ToString();
      // The characters may be held as a string or in a handle. A null handle leaves them empty and
      // is not read.
      if (const auto* handle = std::get_if<RawHandle>(&value.value); handle && *handle)
        characters.assign(reinterpret_cast<const char*>(handle->Data()), handle->Size());
      // Without a format the result is already in text, so this returns even on success; going on
      // would call the host and replace that handle.
      if (const Error error = ownText(characters); error || !format) return error;
      break;
    }
    case HostFieldType::kReal: block.real = std::get<double>(value.value); break;
    case HostFieldType::kDate: {
      const auto date = std::get<HostDate>(value.value);
      block.date = {date.day, date.month, date.year};
      block.second = dateFormat;
      break;
    }
    // A boolean is sent as an integer: true goes as type 8 with shortValue 1 and second 0, false
    // the same with shortValue 0.
    case HostFieldType::kBoolean:
      block.reference = int16_t(HostFieldType::kInteger);
      block.shortValue = std::get<bool>(value.value);
      block.second = 0;
      break;
    case HostFieldType::kInteger: block.shortValue = std::get<int16_t>(value.value); break;
    case HostFieldType::kLongint: block.longValue = std::get<int32_t>(value.value); break;
    // A time uses the same slot as a long integer; the type in reference and the time format in
    // second set it apart.
    case HostFieldType::kTime:
      block.longValue = std::get<int32_t>(value.value);
      block.second = timeFormat;
      break;
    default: return kErrTypeNotFormatted;
  }
  // The answer overwrites the block, so item now holds the formatted text and no longer the format
  // or the characters that were sent.
  block = Call(HostService::kFormatValue, block);
  if (block.error) return AnswerOf(block);
  text = NewTextHandle(block.item);
  return text ? kNoErr : TbxMemError();
}

Error HostExecuteText(std::string_view statement) {
  RawHandle copy = NewTextHandle(statement);
  if (!copy) return TbxMemError();
  HostCallBlock block;
  // The error slot has two uses here: it carries the default table's number to the host and brings
  // the answer back.
  block.error = HostGetDefaultTable();
  block.handle = copy;  // the host takes it over; an inert one leaves it to us
  block = Call(HostService::kExecuteText, block);
  if (HostIsInert()) TbxDisposeHandle(copy);
  return AnswerOf(block);
}

// The cell's kind numbering is the host's own and is translated to HostFieldType here. Long
// integers and times both come from longValue and differ only in the resulting type. A handle is
// passed on as it stands, and an unknown kind gives type kNone with an empty value.
HostFieldValue ConvertHostValue(const HostValueCell& cell) {
  switch (cell.kind) {
    case kHostCellReal: return {HostFieldType::kReal, cell.real};
    case kHostCellText: return {HostFieldType::kText, cell.handle};
    case kHostCellDate:
      return {HostFieldType::kDate, HostDate{cell.date[0], cell.date[1], cell.date[2]}};
    case kHostCellBoolean: return {HostFieldType::kBoolean, cell.boolean};
    case kHostCellLongint: return {HostFieldType::kLongint, cell.longValue};
    case kHostCellPicture: return {HostFieldType::kPicture, cell.handle};
    case kHostCellTime: return {HostFieldType::kTime, cell.longValue};
    case kHostCellString: return {HostFieldType::kAlpha, cell.text};
    default: return {};
  }
}

// The text goes out in a handle of its own and the result comes back through the cell. The cell is
// a local, so the host must fill it before the call returns. On error the caller's value is left
// unchanged.
Error HostEvaluateText(HostFieldValue& value, std::string_view text) {
  RawHandle copy = NewTextHandle(text);
  if (!copy) return TbxMemError();
  HostValueCell cell;
  HostCallBlock block;
  block.error = HostGetDefaultTable();
  block.handle = copy;  // the host takes it over; an inert one leaves it to us
  block.valueCell = &cell;
  block = Call(HostService::kEvaluateText, block);
  if (HostIsInert()) TbxDisposeHandle(copy);
  if (!block.error) value = ConvertHostValue(cell);
  return AnswerOf(block);
}

// The caller's formula handle is sent as it is, with no copy made, unlike the text of
// HostEvaluateText. The prepared form comes back in valueHandle, and is null on error.
Error HostPrepareFormula(RawHandle formula, RawHandle& prepared) {
  HostCallBlock block;
  block.handle = formula;
  block = Call(HostService::kPrepareFormula, block);
  prepared = block.error ? RawHandle() : block.valueHandle;
  return AnswerOf(block);
}

// Nothing is freed here, so the same prepared handle can be evaluated again for the next record.
Error HostEvaluatePrepared(HostFieldValue& value, RawHandle prepared) {
  HostValueCell cell;
  HostCallBlock block;
  block.error = HostGetDefaultTable();
  block.handle = prepared;
  block.valueCell = &cell;
  block = Call(HostService::kEvaluatePrepared, block);
  if (!block.error) value = ConvertHostValue(cell);
  return AnswerOf(block);
}

namespace {

HostCallBlock LinkBlock(const LinkRecord& link) {
  HostCallBlock block;
  block.text = Cut(link.name.View(), kMaxNameInBlock);
  block.reference = int32_t(link.kind);
  return block;
}

}  // namespace

// The question uses the publishing service, with the query code in shortValue to mark it as a
// question. The "error" 12003 is the positive answer: it gives true, while 0 and any other error
// give false.
bool HostLinkExists(const LinkRecord& link) {
  HostCallBlock block = LinkBlock(link);
  block.shortValue = kLinkExistsQuery;
  return AnswerOf(Call(HostService::kPublishLink, block)) == kErrLinkExists;
}

namespace {

constexpr Error kErrNoLinkData{1};

HostCallBlock ItemBlock(const PublishedItemKey& key) {
  HostCallBlock block;
  block.text = key.name.View();
  block.longValue = key.id;
  return block;
}

// An empty list gives a null handle on purpose. Callers must therefore check that the list was not
// empty before they take a null handle for lack of memory.
RawHandle HandleOrNone(ByteSpan bytes) {
  return bytes.empty() ? RawHandle() : TbxNewHandleFrom(bytes);
}

}  // namespace

Error HostPublishItem(const PublishedItemKey& key, const PublishedItemUpdate& update) {
  HostCallBlock block = ItemBlock(key);
  block.table = update.table;
  block.field = update.field;
  block.record = update.reference;
  block.item = Cut(update.fileName, 255);
  // Tells the host whether item holds a file name, since an empty one is allowed.
  block.flag = update.fileName.empty() ? 0 : 1;
  // The lists are the module's: the host copies what it keeps.
  block.handle = HandleOrNone(update.fieldLinks);
  block.valueHandle = HandleOrNone(update.itemKeys);
  // Either allocation can fail alone, so both handles are given up before the error is returned,
  // and the host is not called with half of the data.
  if ((!update.fieldLinks.empty() && !block.handle) ||
      (!update.itemKeys.empty() && !block.valueHandle)) {
    TbxDisposeHandle(block.handle);
    TbxDisposeHandle(block.valueHandle);
    return kErrMemoryFull;
  }
  // Both handles stay the module's and are freed after the call, whether or not the host answered
  // an error.
  const RawHandle links = block.handle, keys = block.valueHandle;
  const Error error = AnswerOf(Call(HostService::kPublishLink, block));
  TbxDisposeHandle(links);
  TbxDisposeHandle(keys);
  return error;
}

// HostRegisterLinks, HostChooseLink and HostSendLinkUpdate all call kRegisterLinks and differ in
// the slots they fill: this one sends the item key and the list handle, the second a list of
// kinds, the third a link's name and kind. Adding a slot to one can make it look like another to
// the host.
Error HostRegisterLinks(const PublishedItemKey& key, ByteSpan fieldLinks, int32_t entries,
                        int32_t area) {
  HostCallBlock block = ItemBlock(key);
  block.handle = HandleOrNone(fieldLinks);
  if (!fieldLinks.empty() && !block.handle) return kErrMemoryFull;
  block.second = entries;
  block.third = area;
  const RawHandle links = block.handle;
  const Error error = AnswerOf(Call(HostService::kRegisterLinks, block));
  TbxDisposeHandle(links);
  return error;
}

Error HostGetLinkInfo(uint32_t kind, std::string_view name, HostLinkData& data) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.reference = int32_t(kind);
  block = Call(HostService::kLinkInfo, block);
  // Emptied before the checks, so that on any failure the caller holds neither an old stamp nor an
  // old handle.
  data = {};
  if (block.error) {
    // The host may give a handle along with an error; the caller never sees it, so it is freed
    // here.
    TbxDisposeHandle(block.handle);
    return AnswerOf(block);
  }
  if (!block.handle) return kErrNoLinkData;
  data = {uint32_t(block.second), block.handle};
  return kNoErr;
}

// Returns error 1 when the host answers without an error but with an empty name. The caller's link
// changes only on success.
Error HostChooseLink(std::span<const uint32_t> kinds, int32_t area, LinkRecord& link) {
  Bytes list;
  // Each kind is written as four bytes, highest first, whatever the machine's byte order:
  // 0x50494354 becomes 50 49 43 54.
  for (const uint32_t kind : kinds)
    for (int shift = 24; shift >= 0; shift -= 8) list.push_back(uint8_t(kind >> shift));
  HostCallBlock block;
  block.data = list;
  block.second = int32_t(kinds.size());
  block.third = area;
  block = Call(HostService::kRegisterLinks, block);
  if (block.error) return AnswerOf(block);
  if (block.text.View().empty()) return kErrNoLinkData;
  // 31 is the capacity of LinkRecord's name, so a longer name is cut to fit.
  link = {uint32_t(block.reference), block.text.View().substr(0, 31)};
  return kNoErr;
}

Error HostSendLinkUpdate(const LinkRecord& link, int32_t area) {
  HostCallBlock block;
  block.text = link.name.View();
  block.reference = int32_t(link.kind);
  block.third = area;
  return AnswerOf(Call(HostService::kRegisterLinks, block));
}

Error HostItemChanged(const PublishedItemKey& key) {
  return AnswerOf(Call(HostService::kLinkDataChanged, ItemBlock(key)));
}

Error HostWithdrawItem(const PublishedItemKey& key) {
  return AnswerOf(Call(HostService::kWithdrawLink, ItemBlock(key)));
}

// Both directions send the same block; only the service number tells them apart.
Error HostAttachItem(bool attach, const PublishedItemKey& key, int32_t area) {
  HostCallBlock block = ItemBlock(key);
  block.third = area;
  return AnswerOf(Call(attach ? HostService::kAttachLink : HostService::kDetachLink, block));
}

int32_t HostFindProcedure(std::string_view name) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kFindProcedure, block);
  return block.error ? 0 : block.reference;
}

// Cell 0 is kept for the result, so the arguments start at cell 1 and second counts the arguments
// alone: two arguments make three cells and a count of 2. The parameter block is local, so a
// result in cell 0 is dropped on return.
Error HostCallProcedure(int32_t id, std::span<const int32_t> arguments) {
  HostParameterBlock parameters;
  parameters.cells.resize(arguments.size() + 1);
  for (size_t i = 0; i < arguments.size(); ++i) parameters.cells[i + 1] = {9, arguments[i]};
  HostCallBlock block;
  block.reference = id;
  block.parameters = &parameters;
  block.second = int32_t(arguments.size());
  return AnswerOf(Call(HostService::kCallProcedure, block));
}

// The cells are copied, so whatever the host writes into them, the result included, does not reach
// the caller's span.
Error HostCallProcedureWithCells(int32_t id, std::span<const HostParameterCell> cells) {
  HostParameterBlock parameters{{cells.begin(), cells.end()}};
  // Keeps the result cell present when no cells are given. Without it the count below would come
  // out as -1 and not 0.
  if (parameters.cells.empty()) parameters.cells.resize(1);
  HostCallBlock block;
  block.reference = id;
  block.parameters = &parameters;
  block.second = int32_t(parameters.cells.size() - 1);
  return AnswerOf(Call(HostService::kCallProcedure, block));
}

Error HostLoadDocument(std::string_view name, RawHandle& document) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kLoadDocument, block);
  document = block.error ? RawHandle() : block.handle;
  return AnswerOf(block);
}

Error HostSaveDocument(std::string_view name, uint32_t creator, uint32_t type,
                       std::span<const uint8_t> data) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.fourth = int32_t(creator);
  block.third = int32_t(type);
  block.data = data;
  block.second = int32_t(data.size());
  return AnswerOf(Call(HostService::kSaveDocument, block));
}

Error HostSortTable(int16_t table) {
  HostCallBlock block;
  block.table = table;
  return AnswerOf(Call(HostService::kSortTable, block));
}

Error HostSearchTable(int16_t table) {
  HostCallBlock block;
  block.table = table;
  return AnswerOf(Call(HostService::kSearchTable, block));
}

void HostSetAreaTitle(std::string_view title, int32_t area) {
  HostCallBlock block;
  block.text = Cut(title, kMaxNameInBlock);
  block.reference = area;
  // A title that the host does not accept is not reported, as the caller has no error to read.
  IgnoreError(AnswerOf(Call(HostService::kAreaTitle, block)));
}

bool HostDocumentExists(std::string_view name, uint32_t creator, uint32_t type) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.third = int32_t(creator);
  block.fourth = int32_t(type);
  // Only reference decides; an error in the answer is not told apart from its value.
  return Call(HostService::kDocumentExists, block).reference != 0;
}

std::optional<std::array<uint8_t, 120>> HostGetPrintRecord() {
  const HostCallBlock block = Call(HostService::kPrintRecord);
  // A record under 120 bytes is refused, because the copy below would read past its end. Of a
  // longer one, only the first 120 bytes are taken.
  if (!block.handle || block.handle.Size() < 120) return std::nullopt;
  std::array<uint8_t, 120> record;
  std::memcpy(record.data(), block.handle.Data(), record.size());
  return record;
}

// Only the answer -1 stops here, before the print manager is opened. With any other answer, an
// error included, it is opened and its own error is the result.
Error HostBeginPrinting() {
  // A host that answers so prints nothing of its own; a default record can always be made here,
  // so the module does not print either.
  if (AnswerOf(Call(HostService::kBeginPrinting)) == kErrHostAnswersNot) return kErrHostAnswersNot;
  TbxPrOpen();
  return Error(TbxPrError());
}

// Closes in the reverse order of HostBeginPrinting: first the print manager, then the host is
// told.
void HostEndPrinting() {
  TbxPrClose();
  Call(HostService::kEndPrinting);
}

bool HostWantsDrawNotice() {
  const HostCallBlock block = Call(HostService::kWantsDrawNotice);
  // Only the low byte of reference counts: 0x101 gives true, 0x100 gives false. Errors other than
  // -1 do not matter.
  return AnswerOf(block) != kErrHostAnswersNot && uint8_t(block.reference) != 0;
}

// The flag goes as 1 or 0 in reference, and the host's answer is dropped.
void HostDrawNotice(bool done) {
  HostCallBlock block;
  block.reference = done;
  Call(HostService::kDrawNotice, block);
}

}  // namespace zq
