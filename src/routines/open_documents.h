#pragma once

#include <optional>

#include "language/values/typed_value.h"
#include "platform/files/files.h"

// The documents that methods opened. A method holds one by its reference: a time value whose 32
// bits are an id of the registry, never the layer's file reference, so that a number made up by a
// method, or a stale one, names no file (the data file's least of all).

namespace zq {

// Takes the open file over and gives the method its reference.
TypedValue AdoptOpenDocument(FileRef file);
// The file that the reference names; nothing for a value that is no reference of an open document.
std::optional<FileRef> FindOpenDocument(const TypedValue& reference);
// Closes the document and forgets the reference; kErrFileNotOpen for one that names none.
Error CloseOpenDocument(const TypedValue& reference);

}  // namespace zq
