/*
 * Names the number pairs that identify the storage code's texts, so that callers pass a constant
 * instead of wording. Each constant joins a group number and an item number within that group. The
 * pair is the whole link to the text: a wrong number still compiles, and so does a constant whose
 * item has been moved in the resource.
 */
#pragma once

#include "foundation/resources/indexed_strings.h"

// The items of resources/storage/texts.toml.

namespace zq {

// The items named from this group are 5, 6, 8 and 9. The numbers follow the resource, so the gap
// must not be closed here.
inline constexpr StringItem kAccessRefusedText{56, 5};
inline constexpr StringItem kAccessRefusedAdviceText{56, 6};
inline constexpr StringItem kWrongPasswordText{56, 8};
inline constexpr StringItem kUserMayNotOpenText{56, 9};
inline constexpr StringItem kWrongDataFileText{169, 1};
// Item numbers start again in each group: {169, 1} and {179, 1} are different items.
inline constexpr StringItem kMissingSegmentText{179, 1};
inline constexpr StringItem kFindSegmentTitleText{179, 2};
inline constexpr StringItem kSkipSegmentText{179, 3};
inline constexpr StringItem kSkippedSegmentText{179, 4};
inline constexpr StringItem kSkippedRecordsText{179, 5};
inline constexpr StringItem kSkippedRecordsEndText{179, 6};
inline constexpr StringItem kSkippedAdviceText{179, 7};
inline constexpr StringItem kMisnumberedFileText{179, 8};
inline constexpr StringItem kMisnumberedSaysText{179, 9};
inline constexpr StringItem kMisnumberedNotText{179, 10};
inline constexpr StringItem kMisnumberedOfferText{179, 11};
inline constexpr StringItem kMisnumberedMeansText{179, 12};
inline constexpr StringItem kSkippedRecordsUncountedText{179, 13};
inline constexpr StringItem kSkippedEarlierVersionsText{179, 14};
// Numbered from 1 to 17 without a gap. Putting a new item between two others would shift every
// later pair, while one added at the end leaves them alone.
inline constexpr StringItem kSegmentLimitOpenText{180, 1};
inline constexpr StringItem kSegmentLimitCloseText{180, 2};
inline constexpr StringItem kNoRoomForSegmentText{180, 3};
inline constexpr StringItem kFileInUseText{180, 4};
inline constexpr StringItem kAddSegmentPromptText{180, 5};
inline constexpr StringItem kSegmentsTooSmallText{180, 6};
inline constexpr StringItem kSegmentsTooSmallEndText{180, 7};
inline constexpr StringItem kTooManySegmentsText{180, 8};
inline constexpr StringItem kNoFurtherSegmentText{180, 9};
inline constexpr StringItem kAddSegmentsAdviceText{180, 10};
inline constexpr StringItem kStartMakingFileText{180, 11};
inline constexpr StringItem kNextSegmentNameText{180, 12};
inline constexpr StringItem kTakenBySegmentText{180, 13};
inline constexpr StringItem kOfOpenDataFileText{180, 14};
inline constexpr StringItem kTakenByOpenDatabaseText{180, 15};
inline constexpr StringItem kTakenByNewSegmentText{180, 16};
inline constexpr StringItem kNameTakenAdviceText{180, 17};
inline constexpr StringItem kUnknownStructureText{400, 1};
inline constexpr StringItem kUnknownDataFileText{400, 2};
inline constexpr StringItem kUnknownDataFileAdviceText{400, 3};
// The item number steps from 3 to 7 here, so the next number after a constant is not always free
// to assume.
inline constexpr StringItem kCannotConvertText{400, 7};
inline constexpr StringItem kNotAStructureFileText{401, 1};
inline constexpr StringItem kFolderNotStructureText{401, 2};
inline constexpr StringItem kDataFileNotFoundText{401, 3};
inline constexpr StringItem kDamagedStructureText{401, 4};
inline constexpr StringItem kDamagedStructureAdviceText{401, 5};
inline constexpr StringItem kConvertingTableText{409, 1};
inline constexpr StringItem kConvertingIndexText{409, 2};
inline constexpr StringItem kRecordsUnitText{409, 3};
inline constexpr StringItem kPagesUnitText{409, 4};
inline constexpr StringItem kUserNotAllowedText{8007, 1};
inline constexpr StringItem kDescribeSegmentsText{8010, 1};
// Constants are found by their numbers alone; the order of these lines has no effect.
inline constexpr StringItem kDescribeSegmentsEndText{8010, 4};
inline constexpr StringItem kOlderStructureText{8011, 1};

}  // namespace zq
