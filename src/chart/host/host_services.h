#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "chart/host/host_call_block.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

namespace zq {

// One small wrapper a host service: each fills the block of its service, calls the gateway and
// reads back what it names. Errors are the host's own, passed through unchanged.

// The database's field types, as the host names them.
enum class HostFieldType : int16_t {
  kNone = -1,  // the value could not be read or converted
  kAlpha = 0,
  kReal = 1,
  kText = 2,
  kPicture = 3,
  kDate = 4,
  kBoolean = 6,
  kInteger = 8,
  kLongint = 9,
  kTime = 11,
  kBlob = 30,
};

struct HostDate {
  int16_t day = 0, month = 0, year = 0;
  constexpr bool operator==(const HostDate&) const = default;
};

// The value of one field or expression as the module keeps it.
struct HostFieldValue {
  HostFieldType type = HostFieldType::kNone;
  std::variant<std::monostate, Str255, double, RawHandle, HostDate, bool, int16_t, int32_t> value;
};

// Host version and capabilities, read once at start-up.
struct HostInfo {
  int16_t version = 0;
  bool documentsByHost = false;  // the capability bit 0x4000000
};
inline constexpr uint32_t kHostCapabilityDocuments = 0x4000000;

HostInfo InitHostInfo();
int32_t HostGetVersion(int32_t wanted);
int32_t HostGetCallerId();    // 0 on error
int16_t HostCurrentWindow();  // the host's current window reference

// Records of a table's selection; 1-based table numbers.
Error HostFirstRecord(int16_t table);
Error HostNextRecord(int16_t table);
Error HostGotoRecord(int16_t table, int32_t record);
Error HostCountSelectedRecords(int16_t table, int32_t& count);
Error HostGetCurrentRecord(int16_t table, int32_t& record);

// Tables and fields.
Error HostCountTables(int16_t& count);
Error HostCountFields(int16_t table, int16_t& count);
struct HostTableProperties {
  bool visible = true;
  Str255 name;
};
Error HostGetTableProperties(int16_t table, HostTableProperties& properties);
struct HostFieldInfo {
  int16_t type = -1;
  int16_t attributes = 0;  // kHostFieldInvisible
  Str255 name;
};
inline constexpr int16_t kHostFieldInvisible = 0x100;
Error HostGetFieldInfo(int16_t table, int16_t field, HostFieldInfo& info);
// "[Table]Field" of the host's names, between the bracket characters that the module loaded at
// start-up; a name that cannot be read is "??".
std::string FormatBracketedFieldName(int16_t table, int16_t field);
int16_t HostGetFieldType(int16_t table, int16_t field);  // -1 on error
// The field's attribute word: an alphanumeric field's length.
Error HostGetFieldAttribute(int16_t table, int16_t field, int16_t& attribute);
void HostFindFieldByName(std::string_view name, int16_t& table, int16_t& field);
// The field of the host's form under the global point: in `table` when it is 1 or more, else the
// host names the table too. Both stay 0 when the host finds none.
void HostFindFieldAtPoint(Point global, int16_t& table, int16_t& field);
int16_t HostGetDefaultTable();
// The host's sort and search editors on a table's selection.
Error HostSortTable(int16_t table);
Error HostSearchTable(int16_t table);

// Field values. The handle that HostGetFieldHandle gives is the caller's; the one that
// HostPutFieldHandle stores stays the caller's.
Error HostGetFieldValue(int16_t table, int16_t field, HostFieldValue& value);
Error HostGetFieldHandle(int16_t table, int16_t field, RawHandle& handle);
Error HostPutFieldHandle(int16_t table, int16_t field, RawHandle handle);

// The text of a value as the host formats it, in a new handle (0 on error). Alpha and text
// values without a format are the module's own to copy.
Error HostFormatValue(const HostFieldValue& value, int16_t dateFormat, int16_t timeFormat,
                      std::optional<std::string_view> format, RawHandle& text);

// Formulas: the value of a formula text (kEvaluateText); a formula prepared once
// (kPrepareFormula, a handle that the caller frees) and evaluated again for each record
// (kEvaluatePrepared). The value's text or picture handle is the caller's.
HostFieldValue ConvertHostValue(const HostValueCell& cell);
Error HostEvaluateText(HostFieldValue& value, std::string_view text);
Error HostPrepareFormula(RawHandle formula, RawHandle& prepared);
Error HostEvaluatePrepared(HostFieldValue& value, RawHandle prepared);

// Links: a data kind ('PICT', 'TTR ') and a name. The host keeps published items as editions.
struct LinkRecord {
  uint32_t kind = 0;
  PString<31> name;
};
inline constexpr uint32_t kLinkPictureKind = 0x50494354;    // 'PICT'
inline constexpr uint32_t kLinkChartTextKind = 0x54545220;  // 'TTR '

inline constexpr int16_t kLinkExistsQuery = 103;
inline constexpr Error kErrLinkExists{12003};
bool HostLinkExists(const LinkRecord& link);

// A published item as the host knows it: its id and name.
struct PublishedItemKey {
  int32_t id = 0;
  PString<31> name;
  constexpr bool operator==(const PublishedItemKey&) const = default;
};
// The item's data (52): the table and field it comes from, a reference, the document file it
// comes from (empty when none), its field links and the keys of the items it shows; empty lists
// go as no handle.
struct PublishedItemUpdate {
  int16_t table = 0;
  int16_t field = 0;
  int32_t reference = 0;
  std::string_view fileName;
  ByteSpan fieldLinks;
  ByteSpan itemKeys;
};
Error HostPublishItem(const PublishedItemKey& key, const PublishedItemUpdate& update);
Error HostItemChanged(const PublishedItemKey& key);   // 54
Error HostWithdrawItem(const PublishedItemKey& key);  // 53
// Tells the host what an area depends on (58): the key, the field-link list and its number of
// entries (none for an item key alone), and the area.
Error HostRegisterLinks(const PublishedItemKey& key, ByteSpan fieldLinks, int32_t entries,
                        int32_t area);
// The data of a link as the host has it now (55): its change stamp and a data handle, which is the
// caller's. Error 1 when the host gives no handle.
struct HostLinkData {
  uint32_t stamp = 0;
  RawHandle data;
};
Error HostGetLinkInfo(uint32_t kind, std::string_view name, HostLinkData& data);
// The user's choice of a link among those of the given data kinds (58); error 1 when none.
Error HostChooseLink(std::span<const uint32_t> kinds, int32_t area, LinkRecord& link);
// Asks the host to send the link's data to the area (58).
Error HostSendLinkUpdate(const LinkRecord& link, int32_t area);
// 59 to attach the area to the item, 63 to detach it.
Error HostAttachItem(bool attach, const PublishedItemKey& key, int32_t area);

// The name and volume of a resource file that the host gives the module to open.
Error HostGetResourceFileName(Str255& name, int16_t& volume);

// Statements, procedures, documents and printing.
Error HostExecuteText(std::string_view statement);
int32_t HostFindProcedure(std::string_view name);  // above 0 when found
Error HostCallProcedure(int32_t id, std::span<const int32_t> arguments);
// With typed arguments: cells[0] is the result, the arguments follow.
Error HostCallProcedureWithCells(int32_t id, std::span<const HostParameterCell> cells);
Error HostLoadDocument(std::string_view name, RawHandle& document);
Error HostSaveDocument(std::string_view name, uint32_t creator, uint32_t type,
                       std::span<const uint8_t> data);
bool HostDocumentExists(std::string_view name, uint32_t creator, uint32_t type);
// A copy of the host's print record, or nothing when the host gives none.
std::optional<std::array<uint8_t, 120>> HostGetPrintRecord();
// Opens the layer's print manager for the module: 0 when printing may go on, and only then is
// HostEndPrinting called, which closes it again.
Error HostBeginPrinting();
void HostEndPrinting();
// The title of an area in a window of its own (66), with the area.
void HostSetAreaTitle(std::string_view title, int32_t area);
bool HostWantsDrawNotice();
void HostDrawNotice(bool done);

}  // namespace zq
