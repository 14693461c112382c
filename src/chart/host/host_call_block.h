#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/memory/handle.h"
#include "platform/text/pstring.h"

namespace zq {

// The services that the chart module asks of its host. The gateway sends a positive selector
// negated, so the host gets the field-contents request and the field-value request as one.
enum class HostService : int16_t {
  kNextRecord = 3,
  kGotoRecord = 5,
  kCountSelected = 6,
  kFirstRecord = 8,
  kCountTables = 9,
  kCountFields = 10,
  kTableProperties = 11,
  kFieldInfo = 12,
  kSortTable = 13,
  kSearchTable = 14,
  kFieldValue = -17,
  kFieldHandle = 17,
  kPutFieldHandle = 18,
  kExecuteText = 30,
  kEvaluateText = 31,
  kFormatValue = 47,
  kFieldAtPointInTable = 48,  // the field under a global point, in the table given
  kFieldAtPoint = 49,         // the field and its table under a global point
  kFindFieldByName = 50,
  kCurrentRecord = 51,
  kHostInfo = 56,
  kPublishLink = 52,  // with the query marker: whether a link of the name exists
  kWithdrawLink = 53,
  kLinkDataChanged = 54,
  kLinkInfo = 55,
  kRegisterLinks = 58,
  kAttachLink = 59,
  kDetachLink = 63,
  kDefaultTable = 65,
  kAreaTitle = 66,
  kCurrentWindow = 80,
  kPrepareFormula = 82,
  kEvaluatePrepared = 84,
  kCallerId = 91,
  kLoadDocument = 100,
  kSaveDocument = 101,
  kBeginPrinting = 104,
  kEndPrinting = 105,
  kPrintRecord = 130,
  kFindProcedure = 117,
  kCallProcedure = 118,
  kResourceFileName = 115,
  kDocumentExists = 127,
  kWantsDrawNotice = 178,
  kDrawNotice = 179,
  // Dialogs: forms of the host whose names begin with "ct_".
  kNewDialogContext = 200,
  kOpenDialog = 201,
  kCloseDialog = 202,
  kDialogEventStep = 203,
  kEnableDialogItem = 204,
  kGetDialogItemValue = 207,
  kSetDialogItemValue = 208,
  kGetDialogItemReal = 209,
  kSetDialogItemReal = 210,
  kGetDialogItemText = 211,
  kSetDialogItemText = 212,
  kPutResourceData = 213,
  kItemNameEquals = 214,
  kGetListItemText = 218,
  kGetListItemValue = 219,
  kSetUserItemProc = 221,
  kSetPopupMenu = 223,
  kListTables = 224,
  kListFields = 225,
  kClearList = 228,
  kInsertListItem = 229,
  kSetDialogItemDate = 230,
  kGetDialogItemDate = 231,
  kShowDialogItem = 232,
  kShowDialogPage = 233,
  kDialogPage = 234,
  kDropItems = 237,
  kClearValueList = 239,
  kInsertListValue = 240,
  kFillListFromText = 241,
  kCountListLines = 242,
  kRemoveListLines = 243,
  kRedrawUserItem = 244,
  kPassText = 248,
  kShowAlertText = 249,
  kConfirmText = 250,
  kEnableEditItem = 251,
  kSetNumberBound = 252,
  kHostVersion = 255,
};

// A user item of a dialog is drawn and clicked by a procedure of the module: the host calls it
// with the item's rectangle, in the dialog's port, during a step or a redraw (244).
enum HostUserItemCode : int16_t { kUserItemClick = 1, kUserItemDraw = 6 };
inline constexpr int16_t kUserItemNotHandled = 102;  // the reply to a code the procedure leaves
struct HostUserItemEvent {
  int16_t code = 0;
  int16_t reply = 0;
  int16_t following = 0;  // cleared with a reply of 102
  Point where;            // of a click, in the port's coordinates
};
using HostDialogRef = int32_t;  // 0: not opened
using HostUserItemProc = void (*)(HostDialogRef dialog, int32_t refCon, const Rect& rect,
                                  HostUserItemEvent& event);

// The arguments of a host procedure, and in cell 0 its result.
struct HostParameterCell {
  uint8_t kind = 5;  // 5: no value yet; 9: a long; 24: a string
  std::variant<std::monostate, int32_t, Str255> value;
};
struct HostParameterBlock {
  std::vector<HostParameterCell> cells;  // cell 0 is the result
};

// A value of the host's language, as services 31 and 84 give it back, by the language's value
// kinds (kHostCell...).
struct HostValueCell {
  uint8_t kind = 0;
  double real = 0;
  int32_t longValue = 0;  // a longint or a time
  std::array<int16_t, 3> date{};
  bool boolean = false;
  Str255 text;       // a string
  RawHandle handle;  // a text or a picture, the receiver's
};
inline constexpr uint8_t kHostCellReal = 1, kHostCellText = 2, kHostCellDate = 4,
                         kHostCellBoolean = 6, kHostCellLongint = 9, kHostCellPicture = 10,
                         kHostCellTime = 11, kHostCellString = 24;

// The request and the answer of one host service. Each wrapper fills the members of its service
// and reads back those that it names; the block starts out all zero, so that a member that the
// host leaves alone reads as nothing rather than as whatever was there.
struct HostCallBlock {
  int16_t table = 0;
  int16_t field = 0;
  int32_t record = 0;
  uint8_t flag = 0;                          // in: an argument; out: cancelled (203), equal (214)
  uint8_t finished = 0;                      // out: the dialog is finished (203)
  Str255 text;                               // names and texts; a form name for 201
  RawHandle handle;                          // in or out, by service
  std::span<const uint8_t> data;             // the bytes of a document to store (101)
  HostParameterBlock* parameters = nullptr;  // of a procedure call (118)
  int16_t error = 0;      // out: 0 = none; in: the default table (30, 84); out for 65
  int32_t reference = 0;  // a dialog reference, a kind, an id; out: counts, results
  int32_t second = 0;
  int32_t third = 0;
  int32_t fourth = 0;
  double real = 0;
  std::array<int16_t, 3> date{};  // day, month, year
  int32_t longValue = 0;
  int16_t shortValue = 0;
  Str255 item;  // an item name; out: the hit item (203), a formatted text (47), an alpha value (17)
  int16_t textLength = 0;
  RawHandle valueHandle;               // the text, picture or BLOB handle of a field value
  HostValueCell* valueCell = nullptr;  // where services 31 and 84 put their value
  HostUserItemProc userItemProc = nullptr;  // of a user item (221)
};

// The host's side of the gateway: called with the selector as the host receives it.
using HostServiceProcedure = void (*)(int16_t selector, HostCallBlock& block);

}  // namespace zq
