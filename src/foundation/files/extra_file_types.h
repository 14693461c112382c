#pragma once

#include "platform/files/file_types.h"

// Document types besides the product's own, for the layer's file dialogs.

namespace zq {

// Takes them from every 'ExtW' resource of the chain, in place of those known so far.
void LoadExtraFileTypes();
std::span<const FileTypeEntry> GetExtraFileTypes();
// Null when there is none. The answer lasts until the next type is registered.
const FileTypeEntry* FindExtraFileType(FourCC type);
// A type that is there already stays as it is.
void RegisterExtraFileType(const FileTypeEntry& entry);

}  // namespace zq
