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

HostCallBlock Call(HostService service, HostCallBlock block = {}) {
  CallHostGateway(service, block);
  return block;
}

HostCallBlock TableBlock(int16_t table, int16_t field = 0) {
  HostCallBlock block;
  block.table = table;
  block.field = field;
  return block;
}

Str255 Cut(std::string_view text, size_t length) { return text.substr(0, length); }

RawHandle NewTextHandle(std::string_view text) {
  return TbxNewHandleFrom({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

HostInfo InitHostInfo() {
  const HostCallBlock block = Call(HostService::kHostInfo);
  return {int16_t(block.second), (uint32_t(block.reference) & kHostCapabilityDocuments) != 0};
}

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

int16_t HostFirstRecord(int16_t table) {
  return Call(HostService::kFirstRecord, TableBlock(table)).error;
}
int16_t HostNextRecord(int16_t table) {
  return Call(HostService::kNextRecord, TableBlock(table)).error;
}

int16_t HostGotoRecord(int16_t table, int32_t record) {
  HostCallBlock block = TableBlock(table);
  block.record = record;
  block.flag = 1;
  return Call(HostService::kGotoRecord, block).error;
}

int16_t HostCountSelectedRecords(int16_t table, int32_t& count) {
  const HostCallBlock block = Call(HostService::kCountSelected, TableBlock(table));
  count = block.reference;
  return block.error;
}

int16_t HostGetCurrentRecord(int16_t table, int32_t& record) {
  const HostCallBlock block = Call(HostService::kCurrentRecord, TableBlock(table));
  record = block.reference;
  return block.error;
}

int16_t HostCountTables(int16_t& count) {
  const HostCallBlock block = Call(HostService::kCountTables);
  count = int16_t(block.reference);
  return block.error;
}

int16_t HostCountFields(int16_t table, int16_t& count) {
  HostCallBlock block = TableBlock(table);
  block.fourth = kHostListMark;
  block = Call(HostService::kCountFields, block);
  count = int16_t(block.reference);
  return block.error;
}

int16_t HostGetTableProperties(int16_t table, HostTableProperties& properties) {
  HostCallBlock block = TableBlock(table);
  block.fourth = kHostListMark;
  block = Call(HostService::kTableProperties, block);
  properties.visible = block.reference != 1;
  properties.name = block.text;
  return block.error;
}

int16_t HostGetFieldInfo(int16_t table, int16_t field, HostFieldInfo& info) {
  HostCallBlock block = TableBlock(table, field);
  block.fourth = kHostListMark;
  block = Call(HostService::kFieldInfo, block);
  info.type = int16_t(block.reference);
  info.attributes = int16_t(block.fourth);
  info.name = block.text;
  return block.error;
}

std::string FormatBracketedFieldName(int16_t table, int16_t field) {
  constexpr std::string_view kUnreadable = "??";
  HostTableProperties properties;
  HostFieldInfo info;
  const bool tableRead = HostGetTableProperties(table, properties) == 0;
  const bool fieldRead = HostGetFieldInfo(table, field, info) == 0;
  const char open = gChart && gChart->tableOpenChar ? char(gChart->tableOpenChar) : '[';
  const char close = gChart && gChart->tableCloseChar ? char(gChart->tableCloseChar) : ']';
  return open + std::string(tableRead ? properties.name.View() : kUnreadable) + close +
         std::string(fieldRead ? info.name.View() : kUnreadable);
}

int16_t HostGetFieldType(int16_t table, int16_t field) {
  const HostCallBlock block = Call(HostService::kFieldInfo, TableBlock(table, field));
  return block.error ? int16_t(-1) : int16_t(block.reference);
}

int16_t HostGetFieldAttribute(int16_t table, int16_t field, int16_t& attribute) {
  const HostCallBlock block = Call(HostService::kFieldInfo, TableBlock(table, field));
  attribute = block.error ? int16_t(0) : int16_t(block.second);
  return block.error;
}

void HostFindFieldByName(std::string_view name, int16_t& table, int16_t& field) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kFindFieldByName, block);
  table = block.table;
  field = block.field;
}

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

int16_t HostGetResourceFileName(Str255& name, int16_t& volume) {
  const HostCallBlock block = Call(HostService::kResourceFileName);
  if (block.error) return block.error;
  name = block.text;
  volume = block.shortValue;
  return 0;
}

int16_t HostGetDefaultTable() { return Call(HostService::kDefaultTable).error; }

int16_t HostGetFieldValue(int16_t table, int16_t field, HostFieldValue& value) {
  const HostCallBlock block = Call(HostService::kFieldValue, TableBlock(table, field));
  if (block.error) return block.error;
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
    default: value.value = std::monostate{}; break;
  }
  return kNoErr;
}

int16_t HostGetFieldHandle(int16_t table, int16_t field, RawHandle& handle) {
  const HostCallBlock block = Call(HostService::kFieldHandle, TableBlock(table, field));
  handle = block.error ? RawHandle() : block.valueHandle;
  return block.error;
}

int16_t HostPutFieldHandle(int16_t table, int16_t field, RawHandle handle) {
  HostCallBlock block = TableBlock(table, field);
  block.textLength = 1;
  block.valueHandle = handle;
  return Call(HostService::kPutFieldHandle, block).error;
}

int16_t HostFormatValue(const HostFieldValue& value, int16_t dateFormat, int16_t timeFormat,
                        std::optional<std::string_view> format, RawHandle& text) {
  text = {};
  HostCallBlock block;
  if (format) block.item = Cut(*format, kMaxItemText);
  block.reference = int16_t(value.type);
  const auto ownText = [&](std::string_view characters) -> int16_t {
    if (format) {
      block.text = Cut(*format, kMaxNameInBlock);
      block.item = Cut(characters, kMaxItemText);
      return kNoErr;
    }
    text = NewTextHandle(characters);
    return text ? int16_t(kNoErr) : int16_t(TbxMemError());
  };
  const auto* alpha = std::get_if<Str255>(&value.value);
  switch (value.type) {
    case HostFieldType::kAlpha:
    case HostFieldType::kText: {
      std::string characters;
      if (alpha) characters = alpha->ToString();
      if (const auto* handle = std::get_if<RawHandle>(&value.value); handle && *handle)
        characters.assign(reinterpret_cast<const char*>(handle->Data()), handle->Size());
      if (const int16_t error = ownText(characters); error || !format) return error;
      break;
    }
    case HostFieldType::kReal: block.real = std::get<double>(value.value); break;
    case HostFieldType::kDate: {
      const auto date = std::get<HostDate>(value.value);
      block.date = {date.day, date.month, date.year};
      block.second = dateFormat;
      break;
    }
    case HostFieldType::kBoolean:
      block.reference = int16_t(HostFieldType::kInteger);
      block.shortValue = std::get<bool>(value.value);
      block.second = 0;
      break;
    case HostFieldType::kInteger: block.shortValue = std::get<int16_t>(value.value); break;
    case HostFieldType::kLongint: block.longValue = std::get<int32_t>(value.value); break;
    case HostFieldType::kTime:
      block.longValue = std::get<int32_t>(value.value);
      block.second = timeFormat;
      break;
    default: return -1;
  }
  block = Call(HostService::kFormatValue, block);
  if (block.error) return block.error;
  text = NewTextHandle(block.item);
  return text ? int16_t(kNoErr) : int16_t(TbxMemError());
}

int16_t HostExecuteText(std::string_view statement) {
  RawHandle copy = NewTextHandle(statement);
  if (!copy) return TbxMemError();
  HostCallBlock block;
  block.error = HostGetDefaultTable();
  block.handle = copy;  // the host takes it over; an inert one leaves it to us
  block = Call(HostService::kExecuteText, block);
  if (HostIsInert()) TbxDisposeHandle(copy);
  return block.error;
}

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

int16_t HostEvaluateText(HostFieldValue& value, std::string_view text) {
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
  return block.error;
}

int16_t HostPrepareFormula(RawHandle formula, RawHandle& prepared) {
  HostCallBlock block;
  block.handle = formula;
  block = Call(HostService::kPrepareFormula, block);
  prepared = block.error ? RawHandle() : block.valueHandle;
  return block.error;
}

int16_t HostEvaluatePrepared(HostFieldValue& value, RawHandle prepared) {
  HostValueCell cell;
  HostCallBlock block;
  block.error = HostGetDefaultTable();
  block.handle = prepared;
  block.valueCell = &cell;
  block = Call(HostService::kEvaluatePrepared, block);
  if (!block.error) value = ConvertHostValue(cell);
  return block.error;
}

namespace {

HostCallBlock LinkBlock(const LinkRecord& link) {
  HostCallBlock block;
  block.text = Cut(link.name.View(), kMaxNameInBlock);
  block.reference = int32_t(link.kind);
  return block;
}

}  // namespace

bool HostLinkExists(const LinkRecord& link) {
  HostCallBlock block = LinkBlock(link);
  block.shortValue = kLinkExistsQuery;
  return Call(HostService::kPublishLink, block).error == kErrLinkExists;
}

namespace {

constexpr int16_t kErrNoLinkData = 1;

HostCallBlock ItemBlock(const PublishedItemKey& key) {
  HostCallBlock block;
  block.text = key.name.View();
  block.longValue = key.id;
  return block;
}

RawHandle HandleOrNone(ByteSpan bytes) {
  return bytes.empty() ? RawHandle() : TbxNewHandleFrom(bytes);
}

}  // namespace

int16_t HostPublishItem(const PublishedItemKey& key, const PublishedItemUpdate& update) {
  HostCallBlock block = ItemBlock(key);
  block.table = update.table;
  block.field = update.field;
  block.record = update.reference;
  block.item = Cut(update.fileName, 255);
  block.flag = update.fileName.empty() ? 0 : 1;
  // The lists are the module's: the host copies what it keeps.
  block.handle = HandleOrNone(update.fieldLinks);
  block.valueHandle = HandleOrNone(update.itemKeys);
  if ((!update.fieldLinks.empty() && !block.handle) ||
      (!update.itemKeys.empty() && !block.valueHandle)) {
    TbxDisposeHandle(block.handle);
    TbxDisposeHandle(block.valueHandle);
    return kErrMemoryFull;
  }
  const RawHandle links = block.handle, keys = block.valueHandle;
  const int16_t error = Call(HostService::kPublishLink, block).error;
  TbxDisposeHandle(links);
  TbxDisposeHandle(keys);
  return error;
}

int16_t HostRegisterLinks(const PublishedItemKey& key, ByteSpan fieldLinks, int32_t entries,
                          int32_t area) {
  HostCallBlock block = ItemBlock(key);
  block.handle = HandleOrNone(fieldLinks);
  if (!fieldLinks.empty() && !block.handle) return kErrMemoryFull;
  block.second = entries;
  block.third = area;
  const RawHandle links = block.handle;
  const int16_t error = Call(HostService::kRegisterLinks, block).error;
  TbxDisposeHandle(links);
  return error;
}

int16_t HostGetLinkInfo(uint32_t kind, std::string_view name, HostLinkData& data) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.reference = int32_t(kind);
  block = Call(HostService::kLinkInfo, block);
  data = {};
  if (block.error) {
    TbxDisposeHandle(block.handle);
    return block.error;
  }
  if (!block.handle) return kErrNoLinkData;
  data = {uint32_t(block.second), block.handle};
  return 0;
}

int16_t HostChooseLink(std::span<const uint32_t> kinds, int32_t area, LinkRecord& link) {
  Bytes list;
  for (const uint32_t kind : kinds)
    for (int shift = 24; shift >= 0; shift -= 8) list.push_back(uint8_t(kind >> shift));
  HostCallBlock block;
  block.data = list;
  block.second = int32_t(kinds.size());
  block.third = area;
  block = Call(HostService::kRegisterLinks, block);
  if (block.error) return block.error;
  if (block.text.View().empty()) return kErrNoLinkData;
  link = {uint32_t(block.reference), block.text.View().substr(0, 31)};
  return 0;
}

int16_t HostSendLinkUpdate(const LinkRecord& link, int32_t area) {
  HostCallBlock block;
  block.text = link.name.View();
  block.reference = int32_t(link.kind);
  block.third = area;
  return Call(HostService::kRegisterLinks, block).error;
}

int16_t HostItemChanged(const PublishedItemKey& key) {
  return Call(HostService::kLinkDataChanged, ItemBlock(key)).error;
}

int16_t HostWithdrawItem(const PublishedItemKey& key) {
  return Call(HostService::kWithdrawLink, ItemBlock(key)).error;
}

int16_t HostAttachItem(bool attach, const PublishedItemKey& key, int32_t area) {
  HostCallBlock block = ItemBlock(key);
  block.third = area;
  return Call(attach ? HostService::kAttachLink : HostService::kDetachLink, block).error;
}

int32_t HostFindProcedure(std::string_view name) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kFindProcedure, block);
  return block.error ? 0 : block.reference;
}

int16_t HostCallProcedure(int32_t id, std::span<const int32_t> arguments) {
  HostParameterBlock parameters;
  parameters.cells.resize(arguments.size() + 1);
  for (size_t i = 0; i < arguments.size(); ++i) parameters.cells[i + 1] = {9, arguments[i]};
  HostCallBlock block;
  block.reference = id;
  block.parameters = &parameters;
  block.second = int32_t(arguments.size());
  return Call(HostService::kCallProcedure, block).error;
}

int16_t HostCallProcedureWithCells(int32_t id, std::span<const HostParameterCell> cells) {
  HostParameterBlock parameters{{cells.begin(), cells.end()}};
  if (parameters.cells.empty()) parameters.cells.resize(1);
  HostCallBlock block;
  block.reference = id;
  block.parameters = &parameters;
  block.second = int32_t(parameters.cells.size() - 1);
  return Call(HostService::kCallProcedure, block).error;
}

int16_t HostLoadDocument(std::string_view name, RawHandle& document) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block = Call(HostService::kLoadDocument, block);
  document = block.error ? RawHandle() : block.handle;
  return block.error;
}

int16_t HostSaveDocument(std::string_view name, uint32_t creator, uint32_t type,
                         std::span<const uint8_t> data) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.fourth = int32_t(creator);
  block.third = int32_t(type);
  block.data = data;
  block.second = int32_t(data.size());
  return Call(HostService::kSaveDocument, block).error;
}

int16_t HostSortTable(int16_t table) {
  HostCallBlock block;
  block.table = table;
  return Call(HostService::kSortTable, block).error;
}

int16_t HostSearchTable(int16_t table) {
  HostCallBlock block;
  block.table = table;
  return Call(HostService::kSearchTable, block).error;
}

void HostSetAreaTitle(std::string_view title, int32_t area) {
  HostCallBlock block;
  block.text = Cut(title, kMaxNameInBlock);
  block.reference = area;
  IgnoreError(Error(Call(HostService::kAreaTitle, block).error));
}

bool HostDocumentExists(std::string_view name, uint32_t creator, uint32_t type) {
  HostCallBlock block;
  block.text = Cut(name, kMaxNameInBlock);
  block.third = int32_t(creator);
  block.fourth = int32_t(type);
  return Call(HostService::kDocumentExists, block).reference != 0;
}

std::optional<std::array<uint8_t, 120>> HostGetPrintRecord() {
  const HostCallBlock block = Call(HostService::kPrintRecord);
  if (!block.handle || block.handle.Size() < 120) return std::nullopt;
  std::array<uint8_t, 120> record;
  std::memcpy(record.data(), block.handle.Data(), record.size());
  return record;
}

int16_t HostBeginPrinting() {
  // A host that answers -1 prints nothing of its own; a default record can always be made here,
  // so the module does not print either.
  if (Call(HostService::kBeginPrinting).error == -1) return -1;
  TbxPrOpen();
  return TbxPrError();
}

void HostEndPrinting() {
  TbxPrClose();
  Call(HostService::kEndPrinting);
}

bool HostWantsDrawNotice() {
  const HostCallBlock block = Call(HostService::kWantsDrawNotice);
  return block.error != -1 && uint8_t(block.reference) != 0;
}

void HostDrawNotice(bool done) {
  HostCallBlock block;
  block.reference = done;
  Call(HostService::kDrawNotice, block);
}

}  // namespace zq
