/*
 * Asks for files in the open and save dialogs and moves whole documents and pictures between
 * memory and disk. A save first builds all its bytes, then passes them to ReplaceFileWith, which
 * documents and pictures share. A read takes the whole file into memory before LoadChartDocument
 * or DecodePictureFile looks at it. Failures come back as an Error, while a cancelled dialog comes
 * back as an empty optional.
 */
#include "chart/documents/document_files.h"

#include <array>
#include <string>

#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/module/module_resources.h"
#include "platform/files/file_types.h"
#include "platform/graphics/picture.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"
#include "platform/ui/file_dialog.h"

namespace zq {
namespace {

// The prompts of the save dialogs, items of the module's messages.
enum SavePrompt : int {
  kSaveDocumentPrompt = 5,
  kExportAreaPrompt = 6,
  kExportSelectionPrompt = 7,
};

// The picture's size word and its frame: the ten bytes that a picture file keeps big-endian.
constexpr size_t kSwappedWords = 5;

// The name that a file is written under before it takes the old one's place.
std::string AsideName(std::string_view name) { return std::string(name) + ".saving"; }

// Once the file is open, the flush and the close run even after a failed write, so the file does
// not stay open. KeepFirstError lets the write's error win over theirs.
Error WriteWholeFile(std::string_view name, VolumeRef volume, ByteSpan bytes) {
  IgnoreError(TbxFSDelete(name, volume));  // what a failed save may have left
  if (const Error error = TbxCreate(name, volume)) return error;
  Result<FileRef> file = TbxFSOpen(name, volume, FilePermission::kWrite);
  if (!file) return file.GetError();
  Error error = TbxFSWrite(*file, bytes);
  KeepFirstError(error, TbxFlushFile(*file));
  KeepFirstError(error, TbxFSClose(*file));
  return error;
}

// Writes the bytes aside, then puts them in the file's place; nothing is left of a failure.
Error ReplaceFileWith(std::string_view name, VolumeRef volume, ByteSpan bytes) {
  const std::string aside = AsideName(name);
  Error error = WriteWholeFile(aside, volume, bytes);
  // The old file is touched only here, after the new bytes were written, flushed and closed
  // without an error.
  if (!error) error = TbxReplaceFile(aside, volume, name);
  if (error) IgnoreError(TbxFSDelete(aside, volume));
  // The volume is flushed after a failure too, but its error is reported only when nothing failed
  // before it.
  KeepFirstError(error, TbxFlushVol(volume));
  return error;
}

// The buffer takes its size from the end of file before the read. A failed close also fails the
// read, even when the bytes had arrived.
Result<Bytes> ReadWholeFile(VolumeRef volume, std::string_view name) {
  Result<FileRef> file = TbxFSOpen(name, volume, FilePermission::kRead);
  if (!file) return file.GetError();
  Bytes bytes;
  Result<int64_t> size = TbxGetEOF(*file);
  Error error = size.Ok() ? kNoErr : size.GetError();
  if (!error) {
    bytes.resize(size_t(*size));
    error = TbxFSRead(*file, bytes);
  }
  KeepFirstError(error, TbxFSClose(*file));
  if (error) return error;
  return bytes;
}

// Swaps the two bytes of each header word in place, so the same call converts in both directions.
// A short picture stops the loop early: with 7 bytes the pairs 0-1, 2-3 and 4-5 are swapped and
// byte 6 stays as it is.
void SwapPictureHeader(MutableByteSpan picture) {
  for (size_t word = 0; word < kSwappedWords && 2 * word + 1 < picture.size(); ++word)
    std::swap(picture[2 * word], picture[2 * word + 1]);
}

// A type of 0 means that the caller takes whatever type the chosen file has. Opening uses this
// because the user may pick a file of another type, and the caller then decides by that type.
// Saving passes the type it is going to write.
std::optional<ChosenFile> ChosenFrom(const FileReply& reply, FourCC type) {
  if (!reply.good) return std::nullopt;
  return ChosenFile{type ? type : reply.type, reply.volume, reply.name};
}

// The dialog shows the files of one type (and offers all files besides).
std::optional<ChosenFile> AskOpenFile(FourCC type) {
  RegisterChartFileTypes();
  SetDialogFileType(type);
  return ChosenFrom(TbxSFGetFile("", std::span(&type, 1)), 0);
}

std::optional<ChosenFile> AskSaveFile(FourCC type, int prompt, std::string_view name) {
  RegisterChartFileTypes();
  SetDialogFileType(type);
  return ChosenFrom(TbxSFPutFile(TbxGetIndString(kChartMessages, prompt).View(), name), type);
}

}  // namespace

// The extensions that the file dialogs and the names of new files take.
void RegisterChartFileTypes() {
  static const std::array<FileTypeEntry, 2> kTypes{{
      {kChartDocumentType, "ZCT", "Chart document"},
      {kPictureFileType, "PCT", "Picture file"},
  }};
  TbxRegisterFileTypes(kTypes);
}

std::optional<ChosenFile> AskNewDocumentFile(const ChartArea&) {
  return AskOpenFile(kChartDocumentType);
}

std::optional<ChosenFile> AskOpenPictureFile(const ChartArea&) {
  return AskOpenFile(kPictureFileType);
}

std::optional<ChosenFile> AskSaveDocumentFile(const ChartArea&, std::string_view name) {
  return AskSaveFile(kChartDocumentType, kSaveDocumentPrompt, name);
}

std::optional<ChosenFile> AskSavePictureFile(const ChartArea&, std::string_view name,
                                             bool selectionOnly) {
  return AskSaveFile(kPictureFileType, selectionOnly ? kExportSelectionPrompt : kExportAreaPrompt,
                     name);
}

Error SaveDocumentToFile(const ChartArea& area, VolumeRef volume, std::string_view name) {
  // The contents are made before the disk is touched, so an area that cannot be written out leaves
  // no trace there.
  Result<Bytes> bytes = WriteDocumentContents(area);
  if (!bytes) return bytes.GetError();
  return ReplaceFileWith(name, volume, *bytes);
}

bool SameDocumentName(std::string_view first, std::string_view second) {
  return first.size() == second.size() && TbxEqualString(first, second);
}

Error ReadDocumentFile(ChartArea& area, VolumeRef volume, std::string_view name) {
  Result<Bytes> bytes = ReadWholeFile(volume, name);
  if (!bytes) return bytes.GetError();
  return LoadChartDocument(area, *bytes);
}

Bytes EncodePictureFile(ByteSpan picture) {
  // A picture of 100 bytes makes a file of 612: the zero header, then the picture, of which file
  // bytes 512 to 521 are swapped on a little-endian machine.
  Bytes file(kPictureFileHeaderSize, 0);
  file.insert(file.end(), picture.begin(), picture.end());
  if constexpr (kNativeOrder != ByteOrder::kBig)
    SwapPictureHeader(MutableByteSpan(file).subspan(kPictureFileHeaderSize));
  return file;
}

std::optional<Bytes> DecodePictureFile(ByteSpan file) {
  // A file of exactly 512 bytes is all header and gives no picture; one of 513 gives a picture of
  // one byte.
  if (file.size() <= size_t(kPictureFileHeaderSize)) return std::nullopt;
  Bytes picture(file.begin() + kPictureFileHeaderSize, file.end());
  if constexpr (kNativeOrder != ByteOrder::kBig) SwapPictureHeader(picture);
  return picture;
}

Error SavePictureFile(ChartArea& area, int format, VolumeRef volume, std::string_view name,
                      const ObjectList& objects) {
  // Any other format writes nothing and still reports success.
  if (format != 0) return kNoErr;  // the only format is the picture
  Result<Bytes> picture = MakePictureOfObjects(area, objects);
  if (!picture) return picture.GetError();
  return ReplaceFileWith(name, volume, EncodePictureFile(*picture));
}

// There are three outcomes: an error when the file could not be read, an empty optional when it
// holds no picture, and otherwise the picture's bytes.
Result<std::optional<Bytes>> ReadPictureFile(VolumeRef volume, std::string_view name) {
  Result<Bytes> file = ReadWholeFile(volume, name);
  if (!file) return file.GetError();
  return DecodePictureFile(*file);
}

}  // namespace zq
