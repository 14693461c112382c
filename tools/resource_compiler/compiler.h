#pragma once

#include <map>

#include "platform/memory/byte_writer.h"
#include "platform/resources/resource_id.h"
#include "source.h"

// The resource compiler is a table of kinds. A source file holds entries such as [[strings]] or
// [[menu]], and each goes to the function registered under that word, in a file of kinds/:
//
//   void CompileString(const Source& entry, ResourceSet& resources) {
//     ByteWriter writer(kNativeOrder);
//     writer.PText(entry["text"].Text());
//     resources.Add(entry, "STR "_cc, writer.Finish());
//   }
//   const ResourceKind kString("string", CompileString);

namespace zq {

// The resources compiled so far. Giving a type an id or a name twice is an error.
class ResourceSet {
 public:
  // Takes the id and the optional name from the entry's keys `id` and `name`.
  void Add(const Source& entry, FourCC type, Bytes data);
  void Add(const Source& origin, FourCC type, ResourceId id, std::string_view name, Bytes data);
  bool Has(FourCC type, ResourceId id) const { return resources_.contains({type, id}); }

  // Replaces the file, or says on the error output why it cannot.
  bool WriteTo(const std::filesystem::path& path) const;

 private:
  struct Compiled {
    std::string place;
    std::string name;
    Bytes data;
  };
  std::map<std::pair<FourCC, ResourceId>, Compiled> resources_;
};

// Defining one of these adds a kind to the table.
struct ResourceKind {
  using Compile = void (*)(const Source& entry, ResourceSet& resources);
  // Runs after every entry of every file, for a kind that gathers its entries first.
  using Finish = void (*)(ResourceSet& resources);

  ResourceKind(std::string_view word, Compile compile, Finish finish = nullptr);
};

}  // namespace zq
