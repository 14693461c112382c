#pragma once

#include <optional>
#include <string_view>

#include "chart/chart_area.h"
#include "platform/files/files.h"
#include "platform/memory/bytes.h"
#include "platform/system/four_cc.h"

// Chart document files (type 'CTDC', creator 'ZQct') and picture files (type 'PICT': a header
// of 512 zero bytes, then the picture, whose size word and frame are big-endian in the file).
// A save writes the whole file beside the old one and only then takes its place, so a save that
// fails leaves the old file as it was, and a read changes the area only when it succeeded.

namespace zq {

inline constexpr FourCC kChartDocumentType = "CTDC"_cc;
inline constexpr FourCC kChartCreator = "ZQct"_cc;
inline constexpr FourCC kPictureFileType = "PICT"_cc;
inline constexpr int kPictureFileHeaderSize = 512;

// The file asked for in the layer's file dialogs: its type, volume and name.
// The extensions of chart documents and picture files, for the dialogs and for file information.
void RegisterChartFileTypes();

struct ChosenFile {
  FourCC type = 0;
  VolumeRef volume = VolumeRef::kDefault;
  Str255 name;
};
// The chart documents; the dialog's "All files" reaches the pictures that an area imports.
std::optional<ChosenFile> AskNewDocumentFile(const ChartArea& area);
// Nothing here calls this: the Open item's "All files" reaches pictures too.
std::optional<ChosenFile> AskOpenPictureFile(const ChartArea& area);
// The dialogs that ask where to save start with `name`.
std::optional<ChosenFile> AskSaveDocumentFile(const ChartArea& area, std::string_view name);
std::optional<ChosenFile> AskSavePictureFile(const ChartArea& area, std::string_view name,
                                             bool selectionOnly);

// Writes the area as a document. A failed save leaves the old file (and nothing else).
[[nodiscard]] Error SaveDocumentToFile(const ChartArea& area, VolumeRef volume,
                                       std::string_view name);
// Whether two document names are the same: of one length and equal in the layer's comparison.
// Nothing here calls this: documents are written whole by name; no file stays open.
bool SameDocumentName(std::string_view first, std::string_view second);
// Reads a document file into the area, which is changed only when the whole file was read.
[[nodiscard]] Error ReadDocumentFile(ChartArea& area, VolumeRef volume, std::string_view name);

// The objects' picture at 100 %, as a picture file.
[[nodiscard]] Error SavePictureFile(ChartArea& area, int format, VolumeRef volume,
                                    std::string_view name, const ObjectList& objects);
// The picture of a picture file, in the machine's order; none when the file holds nothing after
// its header.
Result<std::optional<Bytes>> ReadPictureFile(VolumeRef volume, std::string_view name);
// The bytes of a picture file for a picture, and the picture of a picture file's bytes.
Bytes EncodePictureFile(ByteSpan picture);
std::optional<Bytes> DecodePictureFile(ByteSpan file);

}  // namespace zq
