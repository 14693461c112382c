/*
 * Binds numbered language routines to operations on named sets: making them, changing the record
 * in them, turning them into a selection, copying them, and loading or saving them as documents.
 * Routines that accept a table first read their arguments through ReadSetCall, while the others
 * work from names alone. The sets live in a store shared by name, so one routine finds what
 * another left there. Loading and saving answer through OK, which they clear on entry and set on
 * the paths that end them.
 */
#include "formruntime/entry/records/subrecord_path.h"
#include "foundation/files/checked_files.h"
#include "language/values/document_choosers.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "routines/variable_documents.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/records/set_document.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"

// Named sets of records, and the documents that keep them.

namespace zq {
namespace {

inline constexpr std::string_view kDefaultSetName = "UserSet";

// The set name follows an optional table.
struct SetCall {
  int table = 0;
  Str255 name;
  int next = 0;  // the argument after the name
};
// Tells where the name sits by whether argument 1 is a table. With a table, the name is argument 2
// and next is 3; without one, the default table is used, the name is argument 1 and next is 2. An
// empty result means that no table was found, and callers stop there.
std::optional<SetCall> ReadSetCall(RoutineCallFrame& frame) {
  const int given = TableOfArgument(frame, 1);
  const int table = TableOrDefault(frame, 1);
  if (table == 0) return std::nullopt;
  const int nameAt = given ? 2 : 1;
  return SetCall{table, GetArgString(frame, nameAt), nameAt + 1};
}

// Raises positive codes alone; zero and negative codes end the routine without a language error.
void RaiseSetError(Error error, RoutineCallFrame& frame) {
  if (error > 0) RaiseLanguageError(error, frame);
}

void CreateSetRoutine(RoutineCallFrame& frame) {
  const std::optional<SetCall> call = ReadSetCall(frame);
  if (!call) return;
  RaiseSetError(CreateSetFromSelection(call->name.View(), call->table,
                                       CurrentSelection(call->table).position),
                frame);
}

void CreateEmptySetRoutine(RoutineCallFrame& frame) {
  if (const std::optional<SetCall> call = ReadSetCall(frame)) {
    CreateEmptySet(call->name.View(), call->table);
  }
}

void ChangeRecordInSetRoutine(RoutineCallFrame& frame) {
  const std::optional<SetCall> call = ReadSetCall(frame);
  if (!call) return;
  // The selector tells two routines apart: 119 is installed with 1 and passes true here, 561 with
  // 0 and passes false.
  RaiseSetError(ChangeRecordInSet(call->name.View(), call->table, frame.selector == 1), frame);
}

Str255 SetNameOrDefault(RoutineCallFrame& frame) {
  Str255 name;
  if (!GetOptionalArgString(frame, 1, name)) name = Str255(kDefaultSetName);
  return name;
}

void ClearSetRoutine(RoutineCallFrame& frame) {
  DeleteSet(SetNameOrDefault(frame).View());
}

void UseSetRoutine(RoutineCallFrame& frame) {
  const Result<SetPlace> place = UseSetAsSelection(SetNameOrDefault(frame).View());
  if (!place) return RaiseSetError(place.GetError(), frame);
  const int table = place->table;
  // The table's record bitset is brought to size before the selection is counted and read below.
  SyncRecordBitsetSize(table);
  TableSelection& selection = CurrentSelection(table);
  selection.position = place->position;
  // A position from 0 to Count() - 1 names a record to load. Any other, such as any position in an
  // empty selection, has no record, so the current one is unloaded.
  if (selection.position >= 0 && selection.position < selection.Count()) {
    IgnoreError(LoadRecordForTable(GetSelectedRecord(selection.position, table), table, false));
  } else {
    UnloadCurrentRecord(table);
  }
  FollowCurrentRelationPath();
}

void CopySetRoutine(RoutineCallFrame& frame) {
  RaiseSetError(CopySet(GetArgString(frame, 1).View(), GetArgString(frame, 2).View()), frame);
}

// ---- Set documents

// Reads the opened document whole, and closes it.
Result<Bytes> ReadWholeDocument(FileRef file) {
  // A starting value that both branches below replace.
  Result<Bytes> bytes = kErrEndOfFile;
  if (const Result<int64_t> size = TbxGetEOF(file); !size) {
    bytes = size.GetError();
  } else {
    Bytes content(static_cast<size_t>(*size));
    const Error error = ReadFileWithRetry(file, content);
    bytes = error ? Result<Bytes>(error) : Result<Bytes>(std::move(content));
  }
  // The document is closed whether or not the read worked. A close error is returned if the read
  // succeeded; otherwise the earlier read error is kept.
  const Error closed = CloseFileChecked(file);
  if (bytes && closed) return closed;
  return bytes;
}

// Routine 185. A document that cannot be opened ends it quietly; one that cannot be read, or
// does not hold what its count says, is refused, told, and leaves the set empty.
void LoadSetRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const std::optional<SetCall> call = ReadSetCall(frame);
  if (!call) return SetOK(false);
  const FileReply reply =
      ChooseExistingDocument(GetArgString(frame, call->next).View(), kSetDocumentType);
  if (!reply.good) return SetOK(false);
  const Result<FileRef> file = OpenFileReadWrite(reply.name.View(), reply.volume);
  if (!file) return SetOK(false);
  // A failed read does not return here: its error is carried to the decoding step, so unreadable
  // and malformed documents share one failure path. By contrast, the exits above come before
  // FindOrCreateSet and leave an existing set untouched.
  const Result<Bytes> content = ReadWholeDocument(*file);

  NamedSet& set = FindOrCreateSet(call->name.View());
  SyncRecordBitsetSize(call->table);
  set.table = call->table;
  // An empty record set built for the table shows how many bits its sets hold now, and the decoder
  // receives that count to judge the document by.
  const int32_t tableRecords = RecordSet::NoneOf(call->table).stored.Size();
  const Result<SetDocument> document =
      content ? DecodeSetDocument(*content, tableRecords) : Result<SetDocument>(content.GetError());
  if (!document) {
    set.currentRecord = kNoRecord;
    set.SetRecords(RecordSet::NoneOf(call->table));
    ReportOrStoreError(ErrorClassIndex::kReadSetDocument, document.GetError(), reply.name.View());
    return SetOK(false);
  }
  set.currentRecord = document->currentRecord;
  // Starting from NoneOf ties the records to the call's table before the decoded bits replace the
  // empty ones.
  RecordSet records = RecordSet::NoneOf(call->table);
  records.stored = document->bits;
  set.SetRecords(std::move(records));
  SetOK(true);
}

// Routine 184.
void SaveSetRoutine(RoutineCallFrame& frame) {
  ClearOK();
  // An unknown set ends the routine with OK false before a document is asked for.
  const NamedSet* set = FindSet(GetArgString(frame, 1).View());
  if (!set) return SetOK(false);
  const FileReply reply =
      ChooseDocumentToCreateByName(GetArgString(frame, 2).View(), kSetDocumentType);
  if (!reply.good) return SetOK(false);
  const SetDocument document{.currentRecord = set->currentRecord, .bits = set->Records().stored};
  // Written beside the document that it replaces, which a failure leaves as it was.
  ErrorClassIndex step = ErrorClassIndex::kWriteSetDocument;
  if (const Error error = WriteDocumentAside(reply, EncodeSetDocument(document), step)) {
    ReportOrStoreError(ErrorClassIndex::kWriteSetDocument, error, reply.name.View());
    return SetOK(false);
  }
  SetOK(true);
}

}  // namespace

void InstallSetRoutines() {
  InstallRoutine(116, CreateSetRoutine);
  InstallRoutine(140, CreateEmptySetRoutine);
  InstallRoutine(119, ChangeRecordInSetRoutine, 1);
  InstallRoutine(561, ChangeRecordInSetRoutine, 0);
  InstallRoutine(117, ClearSetRoutine);
  InstallRoutine(118, UseSetRoutine);
  InstallRoutine(600, CopySetRoutine);
  InstallRoutine(185, LoadSetRoutine);
  InstallRoutine(184, SaveSetRoutine);
}

}  // namespace zq
