#include "chart/documents/document_files.h"

#include <string>

#include "chart/documents/chart_document.h"

namespace zq {
namespace {

// The name that a document is written under before it takes the old one's place.
std::string AsideName(std::string_view name) { return std::string(name) + ".saving"; }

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

}  // namespace

Error SaveChartDocumentFile(const ChartArea& area, std::string_view name, VolumeRef volume) {
  Result<Bytes> bytes = WriteChartDocument(area);
  if (!bytes) return bytes.GetError();
  const std::string aside = AsideName(name);
  Error error = WriteWholeFile(aside, volume, *bytes);
  if (!error) error = TbxReplaceFile(aside, volume, name);
  if (error) IgnoreError(TbxFSDelete(aside, volume));
  if (!error) error = TbxFlushVol(volume);
  return error;
}

Error OpenChartDocumentFile(ChartArea& area, std::string_view name, VolumeRef volume) {
  Result<FileRef> file = TbxFSOpen(name, volume, FilePermission::kRead);
  if (!file) return file.GetError();
  Bytes bytes;
  Result<int64_t> size = TbxGetEOF(*file);
  Error error = size.Ok() ? kNoErr : size.GetError();
  if (!error) {
    bytes.resize(size_t(*size));
    error = TbxFSRead(*file, bytes);
  }
  IgnoreError(TbxFSClose(*file));
  if (error) return error;
  return LoadChartDocument(area, bytes);
}

}  // namespace zq
