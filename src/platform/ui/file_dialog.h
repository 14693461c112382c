#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/files/files.h"

// The dialogs that ask for a file. They run a loop of their own, in which no process gets a turn.

namespace zq {

struct FileReply {
  bool good = false;
  FourCC type = 0;
  VolumeRef volume = VolumeRef::kDefault;
  Str255 name;
  bool extraButton = false;  // that ended the dialog: the reply is good, and may name no file
};

struct FileFilter {
  bool operator==(const FileFilter&) const = default;

  std::string name;
  std::vector<std::string> extensions;  // without the dot, in any letter case; none: every file
};

struct FileDialogRequest {
  bool saves = false;
  std::string title;
  std::vector<FileFilter> filters;  // "All files" is added when none shows every file
  int firstFilter = 0;
  std::string defaultName;
  std::string defaultExtension;  // for a typed name that has none
  std::string cancelTitle;       // empty: "Cancel"
  std::string extraTitle;        // empty: no extra button
};

// Starts in the default volume's folder. A file to open exists; one to save has a folder, and if
// it exists the user has agreed to replace it.
FileReply RunFileDialog(const FileDialogRequest& request);

// No types: every file.
FileReply TbxSFGetFile(std::string_view prompt, std::span<const FourCC> types);
FileReply TbxSFPutFile(std::string_view prompt, std::string_view defaultName);
// The one type that the next of these two lists; a name to save gets its extension.
void SetDialogFileType(FourCC type);

}  // namespace zq
