// zq_resource_compiler SOURCE_FOLDER OUTPUT_FILE

#include "compiler.h"

#include <cstdio>
#include <set>

#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

struct Kind {
  ResourceKind::Compile compile;
  ResourceKind::Finish finish;
};

// The table is built on first use, because ResourceKind objects in other source files register
// during static initialisation, whose order between files is not fixed.
std::map<std::string, Kind>& Kinds() {
  static std::map<std::string, Kind> kinds;
  return kinds;
}

void CompileFile(const Source& file, ResourceSet& resources) {
  for (const Source& entries : file.Items()) {
    const auto kind = Kinds().find(entries.Key());
    // `kind` is used below as found, so this relies on Fail not returning.
    if (kind == Kinds().end()) entries.Fail("unknown kind '" + entries.Key() + "'");
    if (!entries.IsArray()) entries.Fail("expected [[" + entries.Key() + "]]");
    for (const Source& entry : entries.Items()) kind->second.compile(entry, resources);
  }
}

bool CompileFolder(const fs::path& folder, const fs::path& output) {
  // Directory iteration has no set order; the sorted set makes files compile, and errors appear,
  // in the same order everywhere.
  std::set<fs::path> paths;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".toml") paths.insert(entry.path());
  }
  std::vector<Source> files;
  for (const fs::path& path : paths) files.push_back(Source::Parse(path));

  ResourceSet resources;
  for (const Source& file : files) CompileFile(file, resources);
  for (const auto& [word, kind] : Kinds()) {
    if (kind.finish) kind.finish(resources);
  }
  // Which keys were used is known only once all entries are compiled. Checked before writing, so a
  // misspelt key leaves the output file untouched.
  for (const Source& file : files) file.RejectUnusedKeys();
  return resources.WriteTo(output);
}

}  // namespace

ResourceKind::ResourceKind(std::string_view word, Compile compile, Finish finish) {
  Kinds()[std::string(word)] = {compile, finish};
}

void ResourceSet::Add(const Source& entry, FourCC type, Bytes data) {
  Add(entry, type, entry["id"].Int(), entry.TextOr("name", {}, Str31::kCapacity), std::move(data));
}

void ResourceSet::Add(const Source& origin, FourCC type, ResourceId id, std::string_view name,
                      Bytes data) {
  // A name clash cannot be found by key, so all resources are searched. Clashes count only within
  // a type: 'STR ' 128 and 'CURS' 128 can stand together, and so can resources without names.
  for (const auto& [key, other] : resources_) {
    const bool sameName = !name.empty() && TbxEqualString(name, other.name);
    if (key.first == type && (key.second == id || sameName)) {
      origin.Fail("this '" + FourCCToText(type) + "' has the id or name of that at " + other.place);
    }
  }
  resources_[{type, id}] = {origin.Place(), std::string(name), std::move(data)};
}

bool ResourceSet::WriteTo(const fs::path& path) const {
  // Written beside the target, as out.rsrc.new for out.rsrc, and renamed only when complete, so a
  // failure leaves the old file in place.
  const fs::path draft = fs::absolute(path) += ".new";
  fs::remove(draft);
  Error error = TbxCreateResFile(PathToText(draft));
  const ResFileRef file = TbxOpenResFile(PathToText(draft));
  KeepFirstError(error, TbxResError());
  for (const auto& [key, resource] : resources_) {
    if (error) break;
    error = TbxAddResource(TbxNewHandleFrom(resource.data), key.first, key.second, resource.name);
  }
  // The file is closed even after an error, and the first error is the one reported.
  KeepFirstError(error, TbxCloseResFile(file));
  if (error) {
    std::fprintf(stderr, "%s: error: cannot be written (%d)\n", path.c_str(), error);
    return false;
  }
  fs::rename(draft, path);
  return true;
}

}  // namespace zq

int main(int argc, char** argv) {
  if (argc == 3) return zq::CompileFolder(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: %s SOURCE_FOLDER OUTPUT_FILE\n", argv[0]);
  return 2;
}
