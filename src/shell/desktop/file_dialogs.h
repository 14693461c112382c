#pragma once

#include <span>

#include "platform/ui/file_dialog.h"

// The program's file dialogs. The calling process waits, and no other runs, until one is closed.

namespace zq {

// How the latest dialog ended, for those who offer an extra button.
inline constexpr int kPlainReplyKind = 0;
inline constexpr int kExtraButtonReplyKind = 9;
inline int gFileReplyKind = kPlainReplyKind;

// The items of string list 128 that may be the title of ShowFileDialog.
enum class FileDialogTitle { kOpenDatabase = 2, kOpenDataFile = 4, kOpenDocument = 9 };

// Lists the files of these types. With `customCancel` the cancel button reads "Quit".
FileReply ShowFileDialog(std::span<const FourCC> types, FileDialogTitle title,
                         bool customCancel = false);
// Has an extra button that asks for segments.
FileReply ShowSaveDataFileDialog(std::string_view defaultName);
// Type 0 means 'TEXT'.
FileReply ShowSaveDocumentDialog(FourCC type, std::string_view defaultName);
// No types: every file.
FileReply ShowOpenDocumentDialog(std::span<const FourCC> types);

// One filter for each registered extension of the types, then one for all if there are several.
std::vector<FileFilter> BuildFileFilter(std::span<const FourCC> types);

}  // namespace zq
