/*
 * Translates names between Mac Roman text and desktop paths, and keeps the list that gives each
 * opened folder a small number. A volume number is an index into gVolumeFolders plus
 * kFirstFolderVolume; the list only grows, so a number once handed out keeps its folder while the
 * process lives. TbxFileSpecToPath starts at a volume's folder and takes a name step by step
 * through FindInFolder, which lists a folder when the exact spelling is not there. The rest finds
 * the folders of the user and the program, and turns errno into the layer's errors.
 */
#include "platform/files/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/files/file_types.h"
#include "platform/files/open_file.h"
#include "platform/text/charset.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kEscape = 0xD7;  // the lozenge
constexpr size_t kFirstFolderVolume = 4;

// Made when first needed, and removed by the process that made it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ignored;
    std::string pattern =
        fs::canonical(fs::temp_directory_path(ignored), ignored) / "zqtool-XXXXXX";
    // mkdtemp writes the final name over the X's in place. If it fails, path_ stays empty, and
    // TbxSetVol then refuses kTemporary as no such volume.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // A forked child that exits normally runs this too; its process number differs from owner_, so
    // the parent keeps its folder.
    if (owner_ == getpid()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  pid_t owner_ = getpid();
};

std::vector<fs::path> gVolumeFolders;  // from kFirstFolderVolume on
VolumeRef gDefaultVolume = VolumeRef::kDefault;

bool EntryExists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// The entry of that name; else the first that differs only in case; else the name as it is.
fs::path FindInFolder(const fs::path& folder, const fs::path& name) {
  // Tried first, so that an exact spelling wins over one in another case and the folder need not
  // be listed.
  if (EntryExists(folder / name)) return folder / name;
  const std::string wanted = PathToText(name);
  // A folder that cannot be listed counts as empty, and the name falls through unchanged.
  for (const FolderEntry& entry : TbxListFolder(folder).ValueOr({})) {
    if (TbxEqualString(entry.name, wanted, Diacritics::kKeep))
      return folder / TextToPath(entry.name);
  }
  return folder / name;
}

fs::path XdgFolder(const char* variable, const char* belowHome) {
  // A relative value is passed over as if the variable were not set.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return (home ? fs::path(home) : TbxVolumeFolder(VolumeRef::kTemporary)) / belowHome;
}

// A stored escape never spells a separator or a dot, so that a name stays the name it looks like.
std::optional<char> ReadEscape(std::string_view text) {
  if (text.size() < 3 || uint8_t(text[0]) != kEscape) return std::nullopt;
  uint8_t byte = 0;
  const char* end = text.data() + 3;
  // Both digits must be read. A lozenge followed by 2F would spell a slash, but 0x2F is below
  // 0x80, so that lozenge is taken as an ordinary character.
  if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end || byte < 0x80)
    return std::nullopt;
  return char(byte);
}

}  // namespace

std::string PathToText(const fs::path& path) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string text;
  for (std::string_view rest = path.native(); !rest.empty();) {
    const std::string_view before = rest;
    const std::optional<char32_t> codePoint = TakeUtf8Character(rest);
    // A real lozenge maps to kEscape as well and is escaped too: its UTF-8 bytes E2 97 8A become
    // three escapes, nine characters. Left bare before two hex digits, it could be read back as a
    // single byte.
    const uint8_t character = codePoint ? UnicodeToMacRoman(*codePoint).value_or(kEscape) : kEscape;
    if (character != kEscape) {
      text += char(character);
      continue;
    }
    // By now `rest` starts after the character, so the difference in size is the number of bytes
    // it took.
    for (const uint8_t byte : before.substr(0, before.size() - rest.size())) {
      text += {char(kEscape), kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
  }
  return text;
}

fs::path TextToPath(std::string_view text) {
  std::string path;
  while (!text.empty()) {
    const std::optional<char> escaped = ReadEscape(text);
    // An escaped byte goes in untranslated, so that several in a row rebuild the bytes PathToText
    // took apart.
    path += escaped ? std::string(1, *escaped) : TbxTranslateText(text.substr(0, 1));
    text.remove_prefix(escaped ? 3 : 1);
  }
  return path;
}

Result<VolumeRef> TbxOpenVolume(const fs::path& folder) {
  std::error_code error;
  // Links and dots are resolved first, so that two spellings of one folder compare equal in the
  // list.
  const fs::path real = fs::canonical(folder, error);
  if (error || !fs::is_directory(real, error)) return kErrFolderNotFound;
  // For a new folder this is the index one past the end, which is the place it is about to take;
  // the first folder gets number 4. The limit is tested before the list grows, so a refused folder
  // leaves no trace.
  const size_t index = std::ranges::find(gVolumeFolders, real) - gVolumeFolders.begin();
  if (kFirstFolderVolume + index > INT16_MAX) return kErrTooManyFilesOpen;
  if (index == gVolumeFolders.size()) gVolumeFolders.push_back(real);
  return VolumeRef(kFirstFolderVolume + index);
}

fs::path TbxVolumeFolder(VolumeRef volume) {
  if (volume == VolumeRef::kDefault) volume = TbxGetVol();
  if (volume == VolumeRef::kTemporary) {
    // Made on the first request for the temporary volume and destroyed at normal exit.
    static const ScratchFolder scratch;
    return scratch.Path();
  }
  // A number below kFirstFolderVolume wraps round to a huge index and fails the test below.
  const size_t index = size_t(volume) - kFirstFolderVolume;
  return index < gVolumeFolders.size() ? gVolumeFolders[index] : fs::path();
}

VolumeRef TbxGetVol() {
  // The working folder is looked up once, on first need; a later change of it does not move the
  // default volume.
  if (gDefaultVolume == VolumeRef::kDefault) {
    gDefaultVolume = TbxOpenVolume(".").ValueOr(VolumeRef::kTemporary);
  }
  return gDefaultVolume;
}

Error TbxSetVol(VolumeRef volume) {
  // kDefault passes this test by way of TbxGetVol and leaves the default as it is.
  if (TbxVolumeFolder(volume).empty()) return kErrNoSuchVolume;
  if (volume != VolumeRef::kDefault) gDefaultVolume = volume;
  return kNoErr;
}

Result<FileSpec> TbxPathToFileSpec(const fs::path& path) {
  const std::string name = PathToText(path.filename());
  // The length is that of the escaped name, in which a byte that Mac Roman cannot spell counts as
  // three characters.
  if (name.empty() || name.size() > Str255::kCapacity) return kErrBadFileName;
  const Result<VolumeRef> volume = TbxOpenVolume(path.has_parent_path() ? path.parent_path() : ".");
  if (!volume) return volume.GetError();
  return FileSpec{name, *volume};
}

Result<fs::path> TbxFileSpecToPath(std::string_view name, VolumeRef volume) {
  // A system call would end the path at a zero byte and reach another file.
  if (name.empty() || name.find('\0') != name.npos) return kErrBadFileName;
  const fs::path given = TextToPath(name);
  // An absolute name starts at the root, and `volume` is then not looked at.
  fs::path path = given.is_absolute() ? given.root_path() : TbxVolumeFolder(volume);
  if (path.empty()) return kErrNoSuchVolume;
  // A step that is not found is kept as written, so the path of a file yet to be made comes out
  // whole.
  for (const fs::path& step : given.relative_path()) path = FindInFolder(path, step);
  return path;
}

Result<std::vector<FolderEntry>> TbxListFolder(const fs::path& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  // An error on opening or on any step ends the loop, and what was gathered so far is dropped for
  // the error.
  for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
    std::error_code ignored;
    const std::string name = PathToText(at->path().filename());
    entries.push_back({name, at->is_directory(ignored), TbxFileTypeOfName(name)});
  }
  if (error) return ErrorFromErrno(error.value());
  std::ranges::sort(entries, [](const FolderEntry& a, const FolderEntry& b) {
    return a.isFolder != b.isFolder ? a.isFolder : TbxCompareText(a.name, b.name) < 0;
  });
  return entries;
}

fs::path ProgramFile() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

fs::path ProgramFolder() { return ProgramFile().parent_path(); }

fs::path SettingsFolder() {
  const fs::path folder = XdgFolder("XDG_CONFIG_HOME", ".config") / "QRV";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

namespace {

// The documents folder as the desktop's own list of user folders names it, in a line such as
// XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<fs::path> ListedDocumentsFolder(const fs::path& home) {
  std::ifstream list(XdgFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  constexpr std::string_view kHome = "$HOME";
  for (std::string line; std::getline(list, line);) {
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    // The leading slash is cut by relative_path(), since joining an absolute path would discard
    // `home`: "$HOME/Documents" leaves "/Documents", which is added as "Documents".
    if (value.starts_with(kHome))
      return home / fs::path(value.substr(kHome.size())).relative_path();
    if (value.starts_with('/')) return value;
  }
  return std::nullopt;
}

}  // namespace

fs::path DocumentsFolder() {
  const char* variable = std::getenv("HOME");
  const fs::path home =
      variable && *variable == '/' ? variable : TbxVolumeFolder(VolumeRef::kTemporary);
  std::error_code failure;
  // A listed folder that no longer exists is passed over for the next choice.
  for (const std::optional<fs::path>& folder :
       {ListedDocumentsFolder(home), std::optional(home / "Documents")}) {
    if (folder && fs::is_directory(*folder, failure)) return *folder;
  }
  return home;
}

// As the calls that make files judge it: a folder marked read-only refuses them even to the
// superuser.
bool IsWritableFolder(const fs::path& folder) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  return !files::IsMarkedReadOnly(status.st_mode) && access(folder.c_str(), W_OK | X_OK) == 0;
}

// Call it only with the errno of a failure: 0 has no case of its own and would come out as kErrIo.
Error ErrorFromErrno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR: return kErrFileNotFound;
    case EEXIST: return kErrFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EACCES:
    case EPERM: return kErrPermissionDenied;
    case EROFS: return kErrVolumeLocked;
    case ENAMETOOLONG:
    case ELOOP: return kErrBadFileName;
    case EMFILE:
    case ENFILE: return kErrTooManyFilesOpen;
    case EBUSY:
    case ENOTEMPTY:
    case ETXTBSY: return kErrFileBusy;
    case ENOMEM: return kErrMemoryFull;
    default: return kErrIo;
  }
}

}  // namespace zq
