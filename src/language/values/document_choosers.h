#pragma once

#include "platform/system/four_cc.h"
#include "platform/ui/file_dialog.h"

// Naming a document for the language's routines. Nothing is opened or created. The reply's name is
// also left in the process variable "DOCUMENT": a whole path when the user chose it, and empty
// after a cancel.

namespace zq {

// Stand-ins for a file type.
inline constexpr FourCC kAnyDocument = "@@@@"_cc;
inline constexpr FourCC kSetDocument = "----"_cc;
inline constexpr FourCC kListedDocuments = "***+"_cc;  // the type that resource 'ZQTY' 0 gives

// Asks only when the name is empty. A name that no file has gets the type's extension.
FileReply ChooseExistingDocument(std::string_view name, FourCC type);

// A name that is given gets the type's extension, unless the type is 0.
FileReply ChooseDocumentToCreate(std::string_view name, bool alwaysAsk, FourCC type);
inline FileReply ChooseDocumentToCreateByName(std::string_view name, FourCC type) {
  return ChooseDocumentToCreate(name, false, type);
}
// Nothing here calls this: each routine that creates a document may be given its name.
inline FileReply AskDocumentToCreate(FourCC type) { return ChooseDocumentToCreate({}, true, type); }

}  // namespace zq
