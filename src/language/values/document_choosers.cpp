/*
 * Settles which document to open or create, by a dialog or from a given name. Either way the
 * resulting name goes into the variable DOCUMENT before the reply is returned. Names from a dialog
 * are first made into full paths, while given names may get an extension that suits the file type.
 */
#include "language/values/document_choosers.h"

#include "foundation/files/volumes.h"
#include "language/values/variables.h"
#include "platform/files/file_types.h"
#include "platform/files/short_names.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "shell/desktop/file_dialogs.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr FourCC kSetFileType = "ZQSE"_cc;

Str255 WithExtensionOf(FourCC type, std::string_view name) {
  if (const FileTypeEntry* entry = TbxFindFileType(type)) {
    return SetShortExtension(name, entry->extension);
  }
  // Without a table entry the first three characters of the type serve as extension, so "ABCD"
  // gives "ABC".
  const char spelled[] = {char(type >> 24), char(type >> 16), char(type >> 8)};
  return SetShortExtension(name, type == 0 ? "TXT" : std::string_view(spelled, sizeof spelled));
}

// None: every file.
std::vector<FourCC> TypesToList(FourCC type) {
  if (type == kAnyDocument) return {};
  if (type != kListedDocuments) return {type == kSetDocument ? kSetFileType : type};
  ByteReader listed(TbxGetResource("ZQTY"_cc, 0).Span(), kNativeOrder);
  // Only the first type of the resource is used. If it holds fewer than four bytes, the empty list
  // lets every file show.
  const FourCC first = listed.U32();
  return listed.Ok() ? std::vector{first} : std::vector<FourCC>();
}

FileReply Publish(FileReply reply) {
  // This runs after a cancel too, which leaves DOCUMENT empty.
  SetStringVariable({"DOCUMENT"}, reply.name);
  return reply;
}

FileReply PublishGiven(std::string_view name) { return Publish({.good = true, .name = name}); }

// A path that is too long to keep counts as a cancel, since a part of it would name another file.
FileReply PublishChosen(FileReply reply) {
  reply.name = reply.good ? MakeFullPathName(reply.name, reply.volume) : Str255();
  reply.good = !reply.name.empty();
  return Publish(reply);
}

}  // namespace

FileReply ChooseExistingDocument(std::string_view name, FourCC type) {
  if (name.empty()) {
    SetArrowCursor();
    return PublishChosen(ShowOpenDocumentDialog(TypesToList(type)));
  }
  if (TbxGetFInfo(name, VolumeRef::kDefault)) return PublishGiven(name);
  // The type for any document names no real type, so text stands in for it when the extension is
  // chosen.
  if (type == kAnyDocument) type = "TEXT"_cc;
  return PublishGiven(WithExtensionOf(type == kSetDocument ? kSetFileType : type, name));
}

FileReply ChooseDocumentToCreate(std::string_view name, bool alwaysAsk, FourCC type) {
  if (name.empty() || alwaysAsk) {
    SetArrowCursor();
    // The dialog is not passed the given name, even when alwaysAsk brought it up.
    return PublishChosen(ShowSaveDocumentDialog(type, {}));
  }
  return PublishGiven(type == 0 ? Str255(name) : WithExtensionOf(type, name));
}

}  // namespace zq
