// The only file that knows the TOML library.

#include <toml++/toml.h>

#include <algorithm>

#include "source.h"

namespace zq {

// Copies the library's tree into Source values that own their keys and texts, so that nothing of
// the library is needed once Parse returns. It is a friend of Source because it fills the private
// fields directly.
class SourceBuilder {
 public:
  static Source Parse(const std::filesystem::path& file) {
    try {
      return Build(toml::parse_file(file.string()), {}, file);
    } catch (const toml::parse_error& error) {
      // At makes a Source that has just a place, which is all that Fail needs. Fail does not
      // return, so no value follows.
      At(file, error.source()).Fail(error.description());
    }
  }

 private:
  static Source At(const std::filesystem::path& file, const toml::source_region& region) {
    Source source;
    source.file_ = file;
    source.line_ = int(region.begin.line);
    return source;
  }

  static Source Build(const toml::node& node, std::string_view key,
                      const std::filesystem::path& file) {
    Source source = At(file, node.source());
    // Items of an array get an empty key.
    source.key_ = key;
    if (const toml::table* table = node.as_table()) {
      source.kind_ = Source::Kind::kTable;
      for (const auto& [name, value] : InFileOrder(*table)) {
        source.items_.push_back(Build(*value, name, file));
      }
    } else if (const toml::array* array = node.as_array()) {
      source.kind_ = Source::Kind::kArray;
      for (const toml::node& value : *array) source.items_.push_back(Build(value, {}, file));
    }
    // At most one of these four applies. Tables, arrays, dates and times leave scalar_ empty, so
    // every scalar getter fails on them.
    if (const auto* value = node.as_integer()) source.scalar_ = value->get();
    if (const auto* value = node.as_floating_point()) source.scalar_ = value->get();
    if (const auto* value = node.as_boolean()) source.scalar_ = value->get();
    if (const auto* value = node.as_string()) source.scalar_ = value->get();
    return source;
  }

  using Entry = std::pair<std::string_view, const toml::node*>;

  static std::vector<Entry> InFileOrder(const toml::table& table) {
    std::vector<Entry> entries;
    for (const auto& [name, value] : table) entries.emplace_back(name.str(), &value);
    // The library keeps a table sorted by key, which would put "10" before "2", so the order of
    // the file is restored from the positions.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.second->source().begin < b.second->source().begin;
    });
    return entries;
  }
};

Source Source::Parse(const std::filesystem::path& file) { return SourceBuilder::Parse(file); }

}  // namespace zq
