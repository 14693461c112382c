#include "platform/system/id_registry.h"

#include <unordered_map>

namespace zq::id_registry {
namespace {

// Above every 16-bit number, so that an id is not mistaken for a resource or table number.
constexpr ObjectId kFirstId = 0x10000;

struct Entry {
  const void* kind;
  void* object;
};

// Never destroyed: objects with static lifetime unregister during exit.
std::unordered_map<ObjectId, Entry>& Entries() {
  static auto* entries = new std::unordered_map<ObjectId, Entry>;
  return *entries;
}

}  // namespace

ObjectId Add(const void* kind, void* object) {
  static ObjectId nextId = kFirstId;
  Entries()[nextId] = {kind, object};
  return nextId++;
}

void Remove(ObjectId id) { Entries().erase(id); }

void* Find(const void* kind, ObjectId id) {
  const auto found = Entries().find(id);
  return found != Entries().end() && found->second.kind == kind ? found->second.object : nullptr;
}

}  // namespace zq::id_registry
