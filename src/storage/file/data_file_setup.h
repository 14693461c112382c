#pragma once

#include "storage/file/data_file.h"

// Making a DataFile: a new one, or step by step from files that exist. Nothing here asks the user.

namespace zq {

// Makes the file of a segment to come (number from 1), as 18 KB of zeros. An existing file is
// never replaced: kErrFileExists.
Result<Segment> CreateSegment(const FileSpec& where, int number, ByteOrder order);
// Lays out a further segment that CreateSegment has made, and appends it. The segment table is the
// caller's to write.
Error AppendSegment(DataFile& file, Segment segment);

// Lays out an empty data file, without tables, in segments that CreateSegment has made. After a
// failure their files are deleted.
Result<std::unique_ptr<DataFile>> LayOutDataFile(std::vector<Segment> segments, ByteOrder order);
// Both steps, for a file name for each segment.
Result<std::unique_ptr<DataFile>> CreateDataFileAt(std::span<const FileSpec> files,
                                                   ByteOrder order = kNativeOrder);

// Opens the file of segment `number` and, from the second on, checks that it is that one
// (kErrWrongSegment), unless it is to be taken as it is.
enum class SegmentNumbering : uint8_t { kChecked, kTakenAsItIs };
Error OpenSegmentFile(Segment& segment, const FileSpec& where,
                      SegmentNumbering numbering = SegmentNumbering::kChecked);
// The number at the start of a further segment's file; nothing when it is too short to hold one.
Result<std::optional<uint16_t>> ReadSegmentNumber(const FileSpec& where, ByteOrder order);

// The steps of opening, in order, on a DataFile whose first segment is open. Whatever fails a check
// gives kErrDamagedDataFile.
inline constexpr Error kErrDamagedDataFile{-10505};
Error ReadDataFileHeader(DataFile& file);
// The further segments are then still to be opened. kErrBadBlockSize for a block size unheard of.
Error ReadSegmentTable(DataFile& file);
Error ReadTableList(DataFile& file);
Error ReadIndexList(DataFile& file);
// Gives up all but the segments, leaving blank entries for so many tables.
void DistrustDataFile(DataFile& file, int tableCount);

// The collation that new indexes are ordered by.
uint16_t CurrentCollationIdentity();
int32_t DrawFileIdentity();

}  // namespace zq
