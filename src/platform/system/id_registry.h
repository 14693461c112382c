#pragma once

#include <cstdint>

#include "platform/system/scoped.h"

namespace zq {

// What stands for an object where only a 32-bit number fits, as in a language longint. An id is
// never 0, never an address and never used twice, so a stale or invented one finds nothing.
using ObjectId = int32_t;

namespace id_registry {

ObjectId Add(const void* kind, void* object);
void Remove(ObjectId id);
void* Find(const void* kind, ObjectId id);

template <class T>
inline char gKind;  // only its address counts

}  // namespace id_registry

// A member that keeps its object registered for as long as it lives:
//   struct ListObject { RegisteredId<ListObject> id{this}; };
template <class T>
class RegisteredId : Pinned {
 public:
  explicit RegisteredId(T* object) : id_(id_registry::Add(&id_registry::gKind<T>, object)) {}
  ~RegisteredId() { id_registry::Remove(id_); }
  operator ObjectId() const { return id_; }

 private:
  ObjectId id_;
};

// Null when the id is stale or names an object of another kind.
template <class T>
T* FindById(ObjectId id) {
  return static_cast<T*>(id_registry::Find(&id_registry::gKind<T>, id));
}

}  // namespace zq
