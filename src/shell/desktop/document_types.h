#pragma once

namespace zq {

// Tells the desktop that this program opens structure files: one desktop entry and one file of MIME
// types in the user's data folder, written only when they differ. No default application changes.
void RegisterDocumentTypes();

}  // namespace zq
