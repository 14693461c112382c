/*
 * Builds the requests for the program's file dialogs and runs each of them on the main process.
 * The filters come from the table of registered file types and the wording from one string list.
 * Every dialog ends in Ask, which also records in gFileReplyKind whether the extra button closed
 * it, so that value describes only the latest dialog and has to be read before another is shown.
 */
#include "shell/desktop/file_dialogs.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/files/file_types.h"
#include "platform/files/short_names.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

constexpr ResourceId kFileDialogTexts = 128;
constexpr int kCustomCancelText = 1;
constexpr int kSaveDataFileTitle = 3;
constexpr int kSegmentsButtonText = 5;
constexpr int kUnnamedTypeText = 7;
constexpr int kSaveDocumentTitle = 8;
constexpr int kAllFilesText = 10;
constexpr int kCombinedFilterText = 17;

constexpr FourCC kDataFileFileType = "dat5"_cc;
constexpr FourCC kPlainTextFileType = "TEXT"_cc;

std::string Text(int item) { return GetIndexedString(kFileDialogTexts, item).ToString(); }

FileFilter FilterOf(const FileTypeEntry& entry) {
  return {entry.description + " (*." + entry.extension + ')', {entry.extension}};
}

// A type that nobody registered takes its extension from its code.
FileTypeEntry DescribeType(FourCC type) {
  const FileTypeEntry* entry = TbxFindFileType(type);
  // The unregistered type 'TEXT' would get the extension "TEX", the first three characters of its
  // code.
  return entry ? *entry : FileTypeEntry{type, FourCCToText(type).substr(0, 3), Text(kUnnamedTypeText)};
}

FileReply Ask(const FileDialogRequest& request) {
  FileReply reply;
  // The lambda writes to the local reply by reference, so this call must not return before the
  // dialog has closed.
  RunOnMainProcess([&] { reply = RunFileDialog(request); });
  gFileReplyKind = reply.extraButton ? kExtraButtonReplyKind : kPlainReplyKind;
  return reply;
}

FileDialogRequest SaveRequest(int title, const FileTypeEntry& type, std::string_view defaultName) {
  return {.saves = true,
          .title = Text(title),
          .filters = {FilterOf(type)},
          .defaultName =
              defaultName.empty() ? "" : SetShortExtension(defaultName, type.extension).ToString(),
          .defaultExtension = type.extension};
}

}  // namespace

std::vector<FileFilter> BuildFileFilter(std::span<const FourCC> types) {
  std::vector<FileFilter> filters;
  FileFilter combined{Text(kCombinedFilterText)};
  for (const FourCC type : types) {
    for (const FileTypeEntry& entry : TbxListFileType(type)) {
      if (entry.description.empty()) continue;
      // `filters` is still empty at the first entry, which decides the separator: the extensions
      // "abc" and "xyz" add "*.abc;*.xyz". This must therefore come before the entry's own filter
      // is pushed.
      combined.name += (filters.empty() ? "*." : ";*.") + entry.extension;
      combined.extensions.push_back(entry.extension);
      filters.push_back(FilterOf(entry));
    }
  }
  combined.name += ')';
  // A single filter would only be repeated by the combined one. It goes last, where ShowFileDialog
  // expects it.
  if (filters.size() > 1) filters.push_back(combined);
  return filters;
}

FileReply ShowFileDialog(std::span<const FourCC> types, FileDialogTitle title, bool customCancel) {
  const std::vector<FileFilter> filters = BuildFileFilter(types);
  // Preselects the last filter: three entries give four filters and index 3, the combined one.
  // Without filters the index is -1.
  return Ask({.title = Text(int(title)),
              .filters = filters,
              .firstFilter = int(filters.size()) - 1,
              .cancelTitle = customCancel ? Text(kCustomCancelText) : ""});
}

FileReply ShowSaveDataFileDialog(std::string_view defaultName) {
  FileDialogRequest request =
      SaveRequest(kSaveDataFileTitle, DescribeType(kDataFileFileType), defaultName);
  request.extraTitle = Text(kSegmentsButtonText);
  return Ask(request);
}

FileReply ShowSaveDocumentDialog(FourCC type, std::string_view defaultName) {
  return Ask(SaveRequest(kSaveDocumentTitle, DescribeType(type ? type : kPlainTextFileType), defaultName));
}

FileReply ShowOpenDocumentDialog(std::span<const FourCC> types) {
  FileDialogRequest request{.title = Text(int(FileDialogTitle::kOpenDocument))};
  const FileFilter allFiles{Text(kAllFilesText)};
  // Runs backwards, so the last type is listed first, and the last registered type supplies the
  // default extension.
  for (auto type = types.rbegin(); type != types.rend(); ++type) {
    // A code whose top byte is zero, such as 0, stands for all files.
    request.filters.push_back(*type >> 24 == 0 ? allFiles : FilterOf(DescribeType(*type)));
    const FileTypeEntry* entry = TbxFindFileType(*type);
    if (entry && request.defaultExtension.empty()) request.defaultExtension = entry->extension;
  }
  if (types.empty()) request.filters.push_back(allFiles);
  return Ask(request);
}

}  // namespace zq
