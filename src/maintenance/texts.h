/*
 * Gives names to the texts that maintenance code shows or logs, so that a call site holds neither
 * wording nor bare numbers. A name stands for a pair: the first number picks a list of texts, the
 * second a place in that list, counted from 1. The lists part the texts roughly by use, such as
 * faults, verdicts and progress lines. Nothing here runs, and the wording lives in the resource,
 * so a pair and its entry there must be changed together.
 */
#pragma once

#include "foundation/resources/indexed_strings.h"

// The texts of resources/maintenance/texts.toml.

namespace zq::maintenance_text {

// What is wrong with an item; it follows the item's name in the log.
inline constexpr StringItem kUnreadable{8000, 1};
inline constexpr StringItem kOutsideFile{8000, 2};
inline constexpr StringItem kWrongHeader{8000, 3};
inline constexpr StringItem kBadLength{8000, 4};
inline constexpr StringItem kBadPackedData{8000, 5};
inline constexpr StringItem kBlockConflict{8000, 6};
inline constexpr StringItem kBadKeyCount{8000, 7};
inline constexpr StringItem kBadChecksum{8000, 8};
inline constexpr StringItem kMisplaced{8000, 9};
// A further fault needs a place of its own, from 11 on; a pair used twice would give two faults
// the same text.
inline constexpr StringItem kPastRecordCount{8000, 10};

// The pieces of an item's name.
inline constexpr StringItem kRecord{8001, 1};
inline constexpr StringItem kOfTable{8001, 2};
inline constexpr StringItem kIndex{8001, 3};
inline constexpr StringItem kPage{8001, 4};

inline constexpr StringItem kVerdictClean{8002, 1};
inline constexpr StringItem kVerdictDamaged{8002, 2};
inline constexpr StringItem kVerdictStructureDamaged{8002, 3};
inline constexpr StringItem kVerdictBitmapsUnreadable{8002, 4};
inline constexpr StringItem kVerdictRepairing{8002, 5};
inline constexpr StringItem kVerdictNoMemory{8002, 6};
inline constexpr StringItem kFindingsLogged{8002, 7};
inline constexpr StringItem kFindingsNotLogged{8002, 8};
inline constexpr StringItem kCannotRepairReadOnly{8002, 9};
// The places jump from 9 to 20 here, so a place cannot be found by counting lines.
inline constexpr StringItem kTooManyToRemove{8002, 20};

inline constexpr StringItem kFileDescription{8003, 1};
inline constexpr StringItem kBitmapTable{8003, 2};
inline constexpr StringItem kBitmapPage{8003, 3};
inline constexpr StringItem kRecordAddressIndex{8003, 4};
inline constexpr StringItem kRecordAddressPage{8003, 5};
inline constexpr StringItem kIndexDirectory{8003, 6};
inline constexpr StringItem kIndexTablePage{8003, 7};

inline constexpr StringItem kSearchingForRecords{8004, 1};
inline constexpr StringItem kSalvagingRecords{8004, 2};
inline constexpr StringItem kFinishingTable{8004, 3};
inline constexpr StringItem kVerifyStopped{8004, 4};
// List 8004 goes from place 4 to 6, and the next line turns to list 8005: a new entry must be
// checked against both numbers of its neighbours.
inline constexpr StringItem kCopyPrompt{8004, 6};
inline constexpr StringItem kCopying{8005, 1};
inline constexpr StringItem kCopyingIndexOn{8009, 1};
inline constexpr StringItem kCheckingRecordsOf{8009, 2};
inline constexpr StringItem kCheckingIndexOn{8009, 3};
inline constexpr StringItem kInTable{8009, 4};

// This list mixes titles, units and the sentences of a result. The order of the lines has no
// effect, since the pair alone picks the text.
inline constexpr StringItem kVerifyTitle{8012, 1};
inline constexpr StringItem kRepairTitle{8012, 2};
inline constexpr StringItem kRebuildTitle{8012, 3};
inline constexpr StringItem kCopyTitle{8012, 4};
inline constexpr StringItem kSortTitle{8012, 5};
inline constexpr StringItem kRecordsUnit{8012, 6};
inline constexpr StringItem kBlocksUnit{8012, 7};
inline constexpr StringItem kPagesUnit{8012, 8};
inline constexpr StringItem kStoppedVerdict{8012, 9};
inline constexpr StringItem kRecordsKeptIn{8012, 10};
inline constexpr StringItem kOldFileIsNow{8012, 11};
inline constexpr StringItem kRecordsCopiedInto{8012, 12};
inline constexpr StringItem kRecordsOf{8012, 13};
inline constexpr StringItem kWereSorted{8012, 14};
inline constexpr StringItem kLastOperationHeading{8012, 15};
inline constexpr StringItem kDamagedRecordsRemoved{8012, 16};
inline constexpr StringItem kRebuildNotOffered{8012, 17};
// From here on, several names repeat an earlier one in the singular. The choice between the two
// has to go by name, because the distance between their places varies: 18 against 10 for this one,
// 20 against 13 for kRecordOf, 28 against 27 for kDamagedRecordLeft.
inline constexpr StringItem kRecordKeptIn{8012, 18};
inline constexpr StringItem kRecordCopiedInto{8012, 19};
inline constexpr StringItem kRecordOf{8012, 20};
inline constexpr StringItem kWasSorted{8012, 21};
inline constexpr StringItem kDamagedRecordRemoved{8012, 22};
inline constexpr StringItem kCancelledVerdict{8012, 23};
inline constexpr StringItem kPathNotRemembered{8012, 24};
inline constexpr StringItem kLastNameJoin{8012, 25};
inline constexpr StringItem kFilesBelongTogether{8012, 26};
inline constexpr StringItem kDamagedRecordsLeft{8012, 27};
inline constexpr StringItem kDamagedRecordLeft{8012, 28};
inline constexpr StringItem kNothingSaved{8012, 29};
inline constexpr StringItem kSegmentsLeftOut{8012, 30};
inline constexpr StringItem kSegmentsLeftOutAdvice{8012, 31};
inline constexpr StringItem kRepairCancelled{8012, 32};
// The places go on at 40 after 32, with each plural directly before its singular: 40 and 41, then
// 42 and 43.
inline constexpr StringItem kMisplacedRecordsKept{8012, 40};
inline constexpr StringItem kMisplacedRecordKept{8012, 41};
inline constexpr StringItem kSharedNumbersGiven{8012, 42};
inline constexpr StringItem kSharedNumberGiven{8012, 43};

inline constexpr StringItem kRebuildFollows{8010, 2};
inline constexpr StringItem kCannotGoOnWithoutRebuild{8010, 3};

inline constexpr StringItem kNoSortOrder{8021, 1};

// The lists do not stand in numeric order: 8013 comes after 8010 and 8021. Search the whole header
// for a list's number before giving out a new place in it.
inline constexpr StringItem kWritingNewFiles{8013, 1};
inline constexpr StringItem kFailedVerdict{8013, 2};
inline constexpr StringItem kNothingChanged{8013, 3};
inline constexpr StringItem kIndexesNotBuilt{8013, 4};
inline constexpr StringItem kIndexesBuiltAtOpening{8013, 5};
inline constexpr StringItem kOldFileNotRenamed{8013, 6};
inline constexpr StringItem kOldFileOpensAgain{8013, 7};
inline constexpr StringItem kVerifyWithoutLog{8013, 8};
inline constexpr StringItem kOldFileKeepsItsName{8013, 9};

}  // namespace zq::maintenance_text
