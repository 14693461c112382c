/*
 * Carries out the language's calls on volumes, folders and documents, and reads and writes picture
 * documents. Opening a document yields a reference of the time kind, and the calls for size,
 * position, pictures and closing use it to find the file again. Failures take one of two ways:
 * some handlers report them and clear OK, others only put a code in gLayerError. Where one handler
 * serves several routine numbers, the selector given at installation tells it which variant to
 * run.
 */
#include <cstring>
#include "foundation/files/checked_files.h"
#include "foundation/memory/handles.h"
#include "language/dispatch/routine_call.h"
#include "language/values/document_choosers.h"
#include "language/values/value_array.h"

#include "platform/files/file_types.h"
#include "platform/files/files.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/system/system_services.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "routines/open_documents.h"
#include "routines/picture_documents.h"
#include "shell/reporting/errors.h"
#include "storage/cache/flush.h"
#include "storage/open/open_data_file.h"

// Volumes, folders and documents by path. A method writes its paths with "\" or "/" and may
// begin them with a drive letter; MethodPathToLayer makes them the layer's. This system has one
// volume, its root.

namespace zq {
namespace {

constexpr std::string_view kRootVolume = "/";
// ExtensionOf and SetDocumentType both use this window, so they agree on which dot begins an
// extension.
constexpr size_t kExtensionWindow = 5;  // the extension is looked for in the name's last characters
constexpr size_t kExtensionLength = 3;
constexpr size_t kTypeLength = 4;

std::string PathArgument(RoutineCallFrame& frame, int i) {
  return MethodPathToLayer(GetArgString(frame, i).View());
}

void ListVolumes(RoutineCallFrame& frame) {
  // The order matters: the array is bound empty, the append call names no array and relies on that
  // binding, and the store hands the elements to the argument.
  BindStringArrayArgument(frame, 1, 0);
  if (IsDriveAvailable(kRootVolume)) AppendArrayElementString(kRootVolume);
  StoreArrayArgument(frame, 1);
}

void VolumeSpace(RoutineCallFrame& frame) {
  const std::string volume = MethodPathToLayer(GetArgText(frame, 1));
  // An empty path means the root volume.
  const Result<DiskSpace> space = GetDiskSpace(volume.empty() ? kRootVolume : volume);
  if (!space) ReportOrStoreError(ErrorClassIndex::kReadDiskOrFolder, kErrNoSuchVolume, volume);
  // After a failure the three arguments are still assigned, from a default DiskSpace, so they do
  // not keep their former values.
  const DiskSpace sizes = space.ValueOr({});
  AssignRealToArgument(frame, 2, sizes.total);
  // Argument 3 is the space in use: a total of 500 with 120 free gives 380.
  AssignRealToArgument(frame, 3, sizes.total - sizes.free);
  AssignRealToArgument(frame, 4, sizes.free);
}

// Folders or documents; OK is set only on success and otherwise left as it was.
void ListFolder(RoutineCallFrame& frame) {
  std::string folder = PathArgument(frame, 1);
  // The pattern needs a slash before its star to match what is inside the folder. An empty path
  // becomes the root.
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  const EntryKind kind = frame.selector ? EntryKind::kFile : EntryKind::kFolder;
  const Result<std::vector<Str255>> found = FindFiles(folder + "*", kind);
  if (!found) {
    // Returning before the array is bound leaves the caller's array as it was.
    ReportOrStoreError(ErrorClassIndex::kReadDiskOrFolder, kErrFileNotFound, folder);
    return;
  }
  BindStringArrayArgument(frame, 2, 0);
  for (const Str255& name : *found) {
    // The entries for the folder itself and its parent are not part of the list.
    if (name.View() != "." && name.View() != "..") AppendArrayElementString(name.View());
  }
  StoreArrayArgument(frame, 2);
  SetOK(true);
}

void CreateFolder(RoutineCallFrame& frame) {
  ClearOK();
  const std::string path = PathArgument(frame, 1);
  const Error error = TbxCreateFolder(path, VolumeRef::kDefault);
  if (error) ReportOrStoreError(ErrorClassIndex::kCreateFolder, error, path);
  SetOK(error == kNoErr);
}

void TestPath(RoutineCallFrame& frame) {
  const Result<EntryKind> kind = GetEntryKindByPath(PathArgument(frame, 1));
  // The result is 1 for a document, 0 for a folder, and the error code when the path leads to
  // neither.
  SetResultLong(frame, !kind ? kind.GetError() : *kind == EntryKind::kFile ? 1 : 0);
}

void DocumentProperties(RoutineCallFrame& frame) {
  ClearOK();
  const std::string path = PathArgument(frame, 1);
  // Both queries are made before the first assignment, so a failure of either leaves all six
  // arguments unchanged. If both fail, the error of the attributes is the one reported.
  const Result<FileAttributes> attributes = GetFileAttributesByPath(path);
  const Result<FileTimes> times = GetFileTimesByPath(path);
  if (!attributes || !times) {
    ReportOrStoreError(ErrorClassIndex::kOpenResourceFile,
                       attributes ? times.GetError() : attributes.GetError(), path);
    return SetOK(false);
  }
  AssignBooleanToArgument(frame, 2, attributes->readOnly);
  AssignBooleanToArgument(frame, 3, attributes->hidden);
  AssignDateToArgument(frame, 4, times->created);
  AssignTimeToArgument(frame, 5, times->created);
  AssignDateToArgument(frame, 6, times->modified);
  AssignTimeToArgument(frame, 7, times->modified);
  SetOK(true);
}

// Errors go to the layer's error global only. This system cannot set a creation time, so the
// four dates and times set the modification alone.
void SetDocumentProperties(RoutineCallFrame& frame) {
  const std::string path = PathArgument(frame, 1);
  Error first = kNoErr;
  // Keeps the first error but does not stop the work: the steps after a failed one are still
  // tried.
  const auto keep = [&first](Error error) {
    if (first == kNoErr) first = error;
  };
  bool on = false;
  if (GetOptionalArgBoolean(frame, 2, on)) keep(SetFileReadOnlyAttribute(path, on));
  if (GetOptionalArgBoolean(frame, 3, on)) keep(SetFileHiddenAttribute(path, on));
  CalendarRecord createdDate, createdTime, modifiedDate, modifiedTime;
  // The times are changed only if all four arguments are given; with one left out, the document
  // keeps its modification time.
  if (GetOptionalArgDate(frame, 4, createdDate) && GetOptionalArgTime(frame, 5, createdTime) &&
      GetOptionalArgDate(frame, 6, modifiedDate) && GetOptionalArgTime(frame, 7, modifiedTime)) {
    // The new moment takes its day from argument 6 and its clock time from argument 7.
    CalendarRecord modified = modifiedDate;
    modified.hour = modifiedTime.hour;
    modified.minute = modifiedTime.minute;
    modified.second = modifiedTime.second;
    keep(SetFileTimesByPath(path, modified));
  }
  // Stored on success too, which clears the code of an earlier call.
  gLayerError = first;
}

// Of an open document given by its reference, or of one on the disk given by its path.
void DocumentSize(RoutineCallFrame& frame) {
  ClearOK();
  const TypedValue given = GetArgValue(frame, 1);
  // This starting value is what a reference to no open document reports, since the branch below
  // then assigns nothing.
  Result<double> size = kErrFileNotOpen;
  std::string name;
  // The kind of the argument decides: a time is a document reference, and anything else is read as
  // a path. For a reference the name stays empty, so an error is reported without one.
  if (given.Kind() == ValueKind::kTime) {
    if (const std::optional<FileRef> file = FindOpenDocument(given)) {
      const Result<int64_t> length = TbxGetEOF(*file);
      size = length ? Result<double>(double(*length)) : Result<double>(length.GetError());
    }
  } else {
    name = PathArgument(frame, 1);
    size = GetFileSizeByPath(name);
  }
  if (!size) ReportOrStoreError(ErrorClassIndex::kOpenResourceFile, size.GetError(), name);
  SetResultReal(frame, size.ValueOr(0));
  SetOK(size.Ok());
}

// Only documents that a method opened are reached by a reference.
std::optional<FileRef> DocumentArgument(RoutineCallFrame& frame, int i) {
  return FindOpenDocument(GetArgValue(frame, i));
}

void SetDocumentSize(RoutineCallFrame& frame) {
  const std::optional<FileRef> file = DocumentArgument(frame, 1);
  const double size = GetArgReal(frame, 2);
  // The file is checked before the size, so a bad reference wins over a negative size. TbxSetEOF
  // is reached only when both are good.
  gLayerError = !file      ? kErrFileNotOpen
                : size < 0 ? kErrBadParameter
                           : TbxSetEOF(*file, int64_t(size));
}

void DocumentPosition(RoutineCallFrame& frame) {
  const std::optional<FileRef> file = DocumentArgument(frame, 1);
  const Result<int64_t> position = file ? TbxGetFPos(*file) : Result<int64_t>(kErrFileNotOpen);
  // Position 0 is a valid answer, so failure is shown as -1.
  SetResultReal(frame, position ? double(*position) : -1);
}

// Mode 1 from the start, 2 from the end, 3 from the position; any other does nothing.
void SetDocumentPosition(RoutineCallFrame& frame) {
  const std::optional<FileRef> file = DocumentArgument(frame, 1);
  int32_t mode = int32_t(SeekMode::kFromStart);
  GetOptionalArgLong(frame, 3, mode);
  // This return comes before gLayerError is touched, so an unknown mode leaves the code of the
  // previous call in place. An omitted mode counts from the start.
  if (mode < int32_t(SeekMode::kFromStart) || mode > int32_t(SeekMode::kFromPosition)) return;
  gLayerError =
      file ? TbxSetFPos(*file, SeekMode(mode), int64_t(GetArgReal(frame, 2))) : kErrFileNotOpen;
}

// These values are the selectors installed with routines 264, 265 and 266.
enum DocumentOpening : uint16_t { kOpenExisting, kAppend, kCreate };

// The first four characters of a string of at least three; 0 otherwise.
FourCC TypeArgument(RoutineCallFrame& frame, int i, FourCC fallback) {
  Str255 text;
  // An omitted argument gives the fallback, while one that is present but too short gives 0.
  if (!GetOptionalArgString(frame, i, text)) return fallback;
  return text.size() < 3 ? 0 : MakeFourCC(text.View().substr(0, kTypeLength));
}

// Turns the chooser's reply into an open file with its position set: at the end for kAppend, at
// the start otherwise.
Result<FileRef> OpenChosenDocument(uint16_t how, const FileReply& reply) {
  const std::string_view name = reply.name.View();
  if (how == kCreate) {
    // Creation is tried first, and only the answer that the file exists leads to deletion. Any
    // other error is returned with nothing deleted.
    Error error = TbxCreate(name, reply.volume);
    // An existing document of the name is replaced by an empty one.
    if (error == kErrFileExists) {
      error = TbxFSDelete(name, reply.volume);
      if (!error) error = TbxCreate(name, reply.volume);
    }
    if (error) return error;
  }
  const Result<FileRef> file = OpenFileDefaultPerm(name, reply.volume);
  if (!file) return file;
  const Error placed = how == kAppend ? TbxSetFPos(*file, SeekMode::kFromEnd, 0)
                                      : TbxSetFPos(*file, SeekMode::kFromStart, 0);
  // The file is already open here and the caller will get only an error, so it must be closed now
  // or nobody could close it. The error returned is that of the positioning.
  if (placed) {
    (void)CloseFileChecked(*file);
    return placed;
  }
  return file;
}

void OpenDocumentRoutine(RoutineCallFrame& frame) {
  ClearOK();
  // Set before anything can fail, so that every early return leaves a zero reference as the
  // result.
  SetResultValue(frame, TypedValue::Time(0));
  const std::string name = PathArgument(frame, 1);
  // The type defaults differ: a new document is TEXT, while opening accepts any document.
  const FileReply reply =
      frame.selector == kCreate
          ? ChooseDocumentToCreateByName(name, TypeArgument(frame, 2, "TEXT"_cc))
          : ChooseExistingDocument(name, TypeArgument(frame, 2, kAnyDocument));
  // Without a good reply there is no document to name, so OK is cleared and no error is reported.
  if (!reply.good) return SetOK(false);
  const Result<FileRef> file = OpenChosenDocument(frame.selector, reply);
  if (!file) {
    ReportOrStoreError(ErrorClassIndex::kOpenDocument, file.GetError(), reply.name.View());
    return SetOK(false);
  }
  // Adoption comes last, once the file is open and positioned; its value replaces the zero
  // reference and is what the later calls look up.
  SetResultValue(frame, AdoptOpenDocument(*file));
  SetOK(true);
}

// A picture document: 512 bytes of zeros, then the picture without its trailer, its header
// big-endian. In memory the header is in native (little-endian) order and a 6-byte trailer follows
// the data.
constexpr Error kErrNotAPicture{64};

bool IsPictureDestination(RoutineCallFrame& frame, int i) {
  return GetArgField(frame, i) || GetArgVariable(frame, i);
}

void ReadPictureDocument(RoutineCallFrame& frame) {
  ClearOK();
  // The destination is the last argument that counts: the fourth if there are four or more,
  // otherwise the third.
  const int destination = frame.Count() >= 4 ? 4 : 3;
  // Checked before the file is touched, so a call whose destination is neither a field nor a
  // variable costs no reading.
  if (!IsPictureDestination(frame, destination)) {
    RaiseLanguageError(kErrNotAPicture, frame);
    return SetOK(false);
  }
  const std::optional<FileRef> file = DocumentArgument(frame, 1);
  const Result<int64_t> length = file ? TbxGetEOF(*file) : Result<int64_t>(kErrFileNotOpen);
  Error error = length.GetError();
  Bytes document;
  if (!error) {
    // The whole document is read from offset 0, wherever its current position is.
    document.resize(size_t(*length));
    error = TbxReadAt(*file, 0, document);
  }
  std::optional<Bytes> picture = error ? std::nullopt : PictureOfDocument(document);
  if (!picture) {
    // With no read error, the picture is missing because the document is too short for its
    // headers, which is reported as an end of file.
    ReportOrStoreError(ErrorClassIndex::kReadPictureFile, error ? error : kErrEndOfFile, {});
    return SetOK(false);
  }
  AssignPictureArgument(frame, destination, std::move(*picture));
  // The assignment can itself raise a language error, so OK waits for its outcome.
  SetOK(gLanguageError == kNoErr);
}

// Written at the document's position; the document ends where the write ends.
void WritePictureDocument(RoutineCallFrame& frame) {
  ClearOK();
  TypedValue slot;
  std::optional<Bytes> picture = GetPictureArgument(frame, 2, slot);
  if (!picture) {
    RaiseLanguageError(kErrNotAPicture, frame);
    return SetOK(false);
  }
  // The trailer exists in memory only and must not reach the document. PictureOfDocument adds it
  // again on reading.
  if (picture->size() >= kPictureTrailerSize)
    picture->resize(picture->size() - kPictureTrailerSize);
  TurnPictureHeader(*picture, ByteOrder::kBig);
  const std::optional<FileRef> file = DocumentArgument(frame, 1);
  const Result<int64_t> start = file ? TbxGetFPos(*file) : Result<int64_t>(kErrFileNotOpen);
  Error error = start.GetError();
  // From here each step runs only if those before it succeeded, so the error reported is the first
  // one.
  if (!error) error = TbxWriteAt(*file, *start, Bytes(size_t(kPictureDocumentHeader), 0));
  if (!error) error = TbxWriteAt(*file, *start + kPictureDocumentHeader, *picture);
  // For a start of 100 and 1,000 bytes of picture data, the end is 100 + 512 + 1,000 = 1,612.
  // Whatever the document held beyond that is cut off.
  const int64_t end = start.ValueOr(0) + kPictureDocumentHeader + int64_t(picture->size());
  if (!error) error = TbxSetEOF(*file, end);
  // The writes above name their own offsets, so the position is moved here explicitly to the end
  // of the picture.
  if (!error) error = TbxSetFPos(*file, SeekMode::kFromStart, end);
  if (error) ReportOrStoreError(ErrorClassIndex::kWritePictureFile, error, {});
  SetOK(error == kNoErr);
}

// Two picture-file routines that are always refused: this system reads and writes no such files.
constexpr Error kErrNoPictureCompression{-9955};
void RefusedPictureRoutine(RoutineCallFrame&) {
  ReportOrStoreError(ErrorClassIndex::kCompressPicture, kErrNoPictureCompression, {});
}

void CloseDocumentRoutine(RoutineCallFrame& frame) {
  gLayerError = CloseOpenDocument(GetArgValue(frame, 1));
}

// The characters after a '.' among the name's last five, upper-cased, at most four.
std::string ExtensionOf(std::string_view name) {
  // The first index at which a dot still counts. "report.json" has 11 characters, so the window
  // starts at 6, where the dot is, and the result is "JSON". In "report.xhtml" the window starts
  // at 7, the dot at 6 lies before it, and there is no extension.
  const size_t window = name.size() > kExtensionWindow ? name.size() - kExtensionWindow : 0;
  const size_t dot = name.rfind('.');
  if (dot == name.npos || dot < window) return {};
  std::string extension(name.substr(dot + 1, kTypeLength));
  for (char& c : extension) {
    // Only the letters a to z change; accented letters and digits stay as they are.
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return extension;
}

void DocumentType(RoutineCallFrame& frame) {
  // ExtensionOf may return four characters, but three are used here: "photo.jpeg" is looked up as
  // ".JPE".
  const std::string extension =
      ExtensionOf(GetArgString(frame, 1).View()).substr(0, kExtensionLength);
  const FourCC type = extension.empty() ? kUnknownFileType : TbxFileTypeOfName("." + extension);
  // When no type is known for the extension, the extension itself is the answer, and a name
  // without one gives an empty string.
  SetResultString(frame, type == kUnknownFileType ? extension : FourCCToText(type));
}

void DocumentCreator(RoutineCallFrame& frame) { SetResultString(frame, ""); }

void SetDocumentType(RoutineCallFrame& frame) {
  ClearOK();
  std::string type(GetArgString(frame, 2).View().substr(0, kTypeLength));
  // Padding makes a full four-character code, so a short type such as "AB" is looked up with two
  // trailing spaces.
  type.resize(kTypeLength, ' ');
  const FileTypeEntry* entry = TbxFindFileType(MakeFourCC(type));
  // A type without an entry lends its own first three characters as the extension. The padding is
  // then stripped, so "AB" ends as "AB", and an empty type leaves no extension at all.
  std::string extension = entry ? entry->extension : type.substr(0, kExtensionLength);
  while (!extension.empty() && extension.back() == ' ') extension.pop_back();

  const std::string path = PathArgument(frame, 1);
  std::string name = path;
  const size_t window = name.size() > kExtensionWindow ? name.size() - kExtensionWindow : 0;
  // The old extension goes before the new one is added. With "notes.txt" the window starts at 4
  // and the dot is at 5, so "notes" remains; type "ABCD", if it has no entry, makes it
  // "notes.ABC".
  if (const size_t dot = name.rfind('.'); dot != name.npos && dot >= window) name.resize(dot);
  if (!extension.empty()) name += "." + extension;
  // A name that comes out unchanged needs no renaming and counts as success.
  const Error error = name == path ? kNoErr : TbxRenameFile(path, VolumeRef::kDefault, name);
  if (error) ReportOrStoreError(ErrorClassIndex::kOpenResourceFile, error, path);
  SetOK(error == kNoErr);
}

// A routine kept for its number: it takes nothing and does nothing.
void AnswerNothing(RoutineCallFrame&) {}

void MoveDocument(RoutineCallFrame& frame) {
  ClearOK();
  const std::string source = PathArgument(frame, 1);
  const Error error = MoveFileByPath(source, PathArgument(frame, 2));
  if (error) ReportOrStoreError(ErrorClassIndex::kMoveDocument, error, source);
  SetOK(error == kNoErr);
}

void CopyDocument(RoutineCallFrame& frame) {
  ClearOK();
  const std::string source = PathArgument(frame, 1);
  const Error error = CopyFileByPath(source, PathArgument(frame, 2), IsStarArgument(frame, 3));
  if (error) ReportOrStoreError(ErrorClassIndex::kCopyDocument, error, source);
  SetOK(error == kNoErr);
}

// The user adds segments to the open data file in the segments dialog; the flush process then
// writes what waits without delay.
void AddDataSegment(RoutineCallFrame&) {
  ClearOK();
  // The flush is made due only if a segment was really added; otherwise OK is cleared and nothing
  // is scheduled.
  const bool added = AddSegmentsToDataFile();
  if (added) MakeFlushDue();
  SetOK(added);
}

// ListFolder tests its selector only for being nonzero, so kFolders has to stay 0.
enum FolderListing : uint16_t { kFolders, kDocuments };

}  // namespace

// Stands outside the unnamed namespace so that other files can call it too. It builds the
// in-memory form of a picture from the bytes of a document.
std::optional<Bytes> PictureOfDocument(ByteSpan document) {
  // Both headers must be complete, since the lines below skip the first and reorder the second
  // without checking again.
  if (int64_t(document.size()) < kPictureDocumentHeader + kPictureHeaderSize) return std::nullopt;
  Bytes picture(document.begin() + kPictureDocumentHeader, document.end());
  // The header goes from the document's byte order to the native one here; WritePictureDocument
  // makes the same call for the opposite direction.
  TurnPictureHeader(picture, ByteOrder::kBig);
  // Pictures in memory are expected to end in a trailer, and code that writes them out takes that
  // many bytes off, so a zeroed one is added.
  picture.resize(picture.size() + kPictureTrailerSize, 0);
  return picture;
}

void InstallDocumentRoutines() {
  InstallRoutine(471, ListVolumes);
  InstallRoutine(472, VolumeSpace);
  InstallRoutine(473, ListFolder, kFolders);
  InstallRoutine(474, ListFolder, kDocuments);
  InstallRoutine(475, CreateFolder);
  InstallRoutine(476, TestPath);
  InstallRoutine(477, DocumentProperties);
  InstallRoutine(478, SetDocumentProperties);
  InstallRoutine(479, DocumentSize);
  InstallRoutine(480, SetDocumentSize);
  InstallRoutine(481, DocumentPosition);
  InstallRoutine(482, SetDocumentPosition);
  InstallRoutine(264, OpenDocumentRoutine, kOpenExisting);
  InstallRoutine(265, OpenDocumentRoutine, kAppend);
  InstallRoutine(266, OpenDocumentRoutine, kCreate);
  InstallRoutine(267, CloseDocumentRoutine);
  InstallRoutine(355, RefusedPictureRoutine);
  InstallRoutine(359, RefusedPictureRoutine);
  InstallRoutine(357, ReadPictureDocument);
  InstallRoutine(358, WritePictureDocument);
  InstallRoutine(528, DocumentType);
  InstallRoutine(529, DocumentCreator);
  InstallRoutine(530, SetDocumentType);
  InstallRoutine(531, AnswerNothing);
  InstallRoutine(361, AddDataSegment);
  InstallRoutine(540, MoveDocument);
  InstallRoutine(541, CopyDocument);
}

}  // namespace zq
