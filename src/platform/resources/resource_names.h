#pragma once

#include <vector>

#include "platform/resources/resource_file.h"

namespace zq {

// The names of a file's resources, which are themselves kept in a resource of that file.
class ResourceNameList {
 public:
  static constexpr FourCC kType = "NAM#"_cc;
  static constexpr ResourceId kId = 128;

  struct Entry {
    ResourceId id = 0;
    Str31 name;
  };

  // Empty for a file without names. A list that is cut off gives the names before the cut.
  static Result<ResourceNameList> Load(ResourceFile& file);
  // Puts the list into the file, for the next update to write.
  Error Store(ResourceFile& file) const;
  // Between the byte orders, in place; false for a list that is cut off.
  static bool Convert(FlipDirection direction, MutableByteSpan data);

  std::span<const Entry> OfType(FourCC type) const;
  Str31 NameOf(FourCC type, ResourceId id) const;
  void Set(FourCC type, ResourceId id, std::string_view name);
  // Whether there was such an entry. Its group stays, even when empty.
  bool Remove(FourCC type, ResourceId id);

 private:
  struct Group {
    FourCC type = 0;
    std::vector<Entry> entries;
  };

  std::vector<Group> groups_;
};

}  // namespace zq
