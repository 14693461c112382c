#pragma once

#include <cstdint>
#include <unordered_map>

namespace zq {

// Values by 32-bit key. The first value put under a key stays; an absent key gives an empty value.
template <class Value = int32_t>
class LongPairMap {
 public:
  void Put(uint32_t key, Value value) { values_.emplace(key, std::move(value)); }
  Value Get(uint32_t key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? Value{} : found->second;
  }

 private:
  std::unordered_map<uint32_t, Value> values_;
};

}  // namespace zq
