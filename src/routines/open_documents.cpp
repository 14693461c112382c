/*
 * Keeps the files that methods opened in one list and gives out a time value carrying the registry
 * id of each, which later calls turn back into the list's entry until a close removes it.
 */
#include "routines/open_documents.h"

#include <memory>
#include <vector>

#include "foundation/files/checked_files.h"
#include "platform/system/id_registry.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

struct OpenDocument {
  explicit OpenDocument(FileRef opened) : file(opened) {}
  RegisteredId<OpenDocument> id{this};
  FileRef file;
};

// Each id is registered with its object's address, so the documents are held by pointer: a growing
// vector moves the pointers, not the documents.
std::vector<std::unique_ptr<OpenDocument>> gOpenDocuments;

OpenDocument* Find(const TypedValue& reference) {
  if (reference.Kind() != ValueKind::kTime) return nullptr;
  return FindById<OpenDocument>(static_cast<ObjectId>(reference.AsReal()));
}

// No method runs once the database is closed, so nothing can reach its documents any more.
void CloseEveryOpenDocument() {
  for (const auto& document : gOpenDocuments) (void)CloseFileChecked(document->file);
  gOpenDocuments.clear();
}

const DatabaseHookRegistration kHooks({.closing = CloseEveryOpenDocument});

}  // namespace

TypedValue AdoptOpenDocument(FileRef file) {
  gOpenDocuments.push_back(std::make_unique<OpenDocument>(file));
  return TypedValue::Time(gOpenDocuments.back()->id);
}

std::optional<FileRef> FindOpenDocument(const TypedValue& reference) {
  const OpenDocument* document = Find(reference);
  return document ? std::optional(document->file) : std::nullopt;
}

Error CloseOpenDocument(const TypedValue& reference) {
  const OpenDocument* document = Find(reference);
  if (!document) return kErrFileNotOpen;
  // The file is closed before the entry that holds it is destroyed, and the entry goes even when
  // closing fails.
  const Error error = CloseFileChecked(document->file);
  std::erase_if(gOpenDocuments, [document](const auto& held) { return held.get() == document; });
  return error;
}

}  // namespace zq
