#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "platform/system/scoped.h"

namespace zq {

// A set of the values of an enum whose values run from 0 to below 64.
template <class Enum>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<Enum> members) {
    for (const Enum member : members) Add(member);
  }

  constexpr bool Has(Enum member) const { return (bits_ & Bit(member)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

  constexpr void Add(Enum member) { bits_ |= Bit(member); }
  constexpr void Remove(Enum member) { bits_ &= ~Bit(member); }
  constexpr void Set(Enum member, bool present) { present ? Add(member) : Remove(member); }
  // Removes the member, and says whether it was there.
  constexpr bool Take(Enum member) {
    const bool had = Has(member);
    Remove(member);
    return had;
  }

  friend constexpr bool operator==(EnumSet, EnumSet) = default;

 private:
  static constexpr uint64_t Bit(Enum member) {
    return uint64_t{1} << static_cast<std::underlying_type_t<Enum>>(member);
  }

  uint64_t bits_ = 0;
};

// Puts a member in a set, or takes it out, until the end of the scope.
template <class Enum>
class [[nodiscard]] ScopedMember : Pinned {
 public:
  ScopedMember(EnumSet<Enum>& set, Enum member, bool present = true)
      : set_(set), member_(member), had_(set.Has(member)) {
    set.Set(member, present);
  }
  ~ScopedMember() { set_.Set(member_, had_); }

 private:
  EnumSet<Enum>& set_;
  Enum member_;
  bool had_;
};

}  // namespace zq
