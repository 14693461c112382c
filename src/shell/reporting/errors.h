#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/error.h"

// The reporters put an error before the user: what the program was doing (the class), what it was
// doing it to, and what went wrong (the code). Texts are cut to 80 characters.

namespace zq {

// An item of string list 91.
enum class ErrorClassIndex : uint16_t {
  kOpenFile = 1,
  kOpenDocument = 2,
  kReadTableDefinition = 3,
  kConvertMenus = 5,
  kReadTablePreferences = 6,
  kReadPasswords = 7,
  kWriteNewFile = 8,
  kWriteUsersAndGroups = 9,
  kAddIndex = 10,
  kIndexPage = 11,
  kReadAddress = 20,
  kStoreAddress = 21,
  kReadRecord = 22,
  kWriteRecord = 23,
  kCreateDocument = 26,
  kOpenDocumentOrPort = 27,
  kOpenDocumentForWriting = 28,
  kWriteValues = 29,
  kReadVariables = 30,
  kReadSetDocument = 31,
  kWriteSetDocument = 32,
  kReadCharacterMap = 33,
  kReadCriteria = 37,
  kReceiveData = 41,
  kSendData = 42,
  kRemoveResource = 44,
  kChannelTransfer = 52,
  kWriteCriteria = 38,
  kCreateDataFile = 57,
  kAllocateBlocks = 59,
  kAddRecord = 64,
  kDeleteRecord = 65,
  kModifyRecord = 67,
  kOpenResourceFile = 75,
  kCreateResourceFile = 76,
  kTransferRecord = 78,
  kMakeSelection = 83,
  kUseNamedSelection = 84,
  kSelectionFile = 85,
  kCompressPicture = 97,
  kReadPictureFile = 98,
  kWritePictureFile = 99,
  kRunPackageCommand = 100,
  kCreateFolder = 103,
  kReadDiskOrFolder = 104,
  kChangeUsersAndGroups = 106,
  kNoSuchUser = 107,
  kNoSuchGroup = 108,
  kMoveDocument = 109,
  kCopyDocument = 110,
  kReadPictureResource = 111,
  kStoreResource = 112,
  kReadResource = 113,
  kClearNamedSelection = 117,
};

// While false the reporters show nothing; they still store codes.
inline bool gShowErrors = true;
// Set while a whole record is packed for a channel or unpacked from one.
inline bool gRecordTransferActive = false;

// The error that stops the running method, which the reporters below store. Each process has its
// own, zero at its start.
inline Error gLanguageError = kNoErr;

// The data file is full. The reporters store the second code for the first, and offer more room.
inline constexpr Error kErrNoRoomForRecord{9999};
inline constexpr Error kErrNoRoomForIndex{-9999};
// Memory ran out for a value: the method stops, and no error method hears of it.
inline constexpr Error kErrMemoryStop{10001};

// What the alert on a full data file offers: more room, where the user may add it. The storage
// fills it in when it installs a data file; while it is empty the alert offers nothing.
struct RoomOffer {
  bool (*mayAdd)() = nullptr;
  void (*add)() = nullptr;
};
inline RoomOffer gRoomOffer;

// True when the user accepted the alert, which confirms the action that `actionText` offers. Shows
// nothing inside a dialog's context or after an abort request. When the data file is full, the
// alert offers to add a segment.
bool ShowErrorAlert(std::string_view classText, std::string_view detailText,
                    std::string_view actionText, Error code);

// What went wrong, in the words of the alert, with what to do about it.
std::string DescribeErrorCode(Error code);

// These only show the error.
void ReportError(ErrorClassIndex errorClass, Error code);
void ReportNamedError(ErrorClassIndex errorClass, Error code, std::string_view name);
void ReportNumberedError(ErrorClassIndex errorClass, Error code, int32_t number);
// Leaves kErrMemoryStop in gLanguageError.
// Nothing here calls this: a variable here is stored without a memory failure to report.
void ReportErrorSetting10001(ErrorClassIndex errorClass, Error code);

// These also store the code, in gLanguageError and for the process's error method; when there is
// such a method they show nothing. Those on records and indexes are in
// storage/access/record_errors.h.
void ReportOrStoreError(ErrorClassIndex errorClass, Error code, std::string_view name);
// With the detail and the action of the alert as they are given. True when the user accepted it.
bool ReportAndStoreError(ErrorClassIndex errorClass, Error code, std::string_view detail,
                         std::string_view action = {});

// The parts of the reporters, for those of the floors above: whether they may show an alert now,
// the alert (shown whatever that says, with the error words left as they are), and the storing.
bool ErrorsMayShow();
bool ShowErrorOfClass(ErrorClassIndex errorClass, Error code, std::string_view detail = {},
                      std::string_view action = {});
void StoreError(Error code);
// An error raised while the same reporter's alert is up shows no second one.
void ReportLanguageError(ErrorClassIndex errorClass, Error code);
void ReportLanguageErrorWithText(ErrorClassIndex errorClass, Error code, std::string_view text);

// Nothing here calls this: no method is compiled here, so no compile message is shown.
void ShowCompileMessage(int16_t code, std::string_view text, int32_t number);

// Sets aside the memory that an error alert frees for itself, unless it is held; and lets it go.
void HoldErrorReserve();
void ReleaseErrorReserve();

}  // namespace zq
