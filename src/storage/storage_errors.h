#pragma once

#include "platform/system/error.h"
#include "shell/reporting/errors.h"  // kErrNoRoomForRecord, kErrNoRoomForIndex

namespace zq {

// An open that ends with one of these has told the user all there is to tell.
inline constexpr Error kErrOpenCancelled{1};
inline constexpr Error kErrOpenRefused{3};

inline constexpr Error kErrTransactionFailed{9445};
inline constexpr Error kErrWrongSegment{-9950};
inline constexpr Error kErrBadBlockSize{-9952};
inline constexpr Error kErrDeleteLoop{-9985};
inline constexpr Error kErrRecordReadOnly{-9986};
inline constexpr Error kErrRelatedRecordsExist{-9987};
inline constexpr Error kErrBadStructure{-9989};
inline constexpr Error kErrAccessRefused{-9991};
inline constexpr Error kErrDuplicateValue{-9998};
inline constexpr Error kErrDamagedIndexPage{-10501};
inline constexpr Error kErrDamagedRecord{-10502};
inline constexpr Error kErrRecordOutOfRange{-10503};
inline constexpr Error kErrIndexPageOutOfRange{-10504};

}  // namespace zq
