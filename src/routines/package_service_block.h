#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/resources/resource_manager.h"
#include "platform/system/id_registry.h"
#include "shell/plugins/package_handles.h"
#include "shell/plugins/zq_modules.h"

// What every package service shares: the fields of the block as the services read and write them,
// and the handles behind the ids in it. The services are in three tables by role: the program and
// its structure (package_services.cpp), resources and handles, and dialogs.

namespace zq {

struct ServiceEntry {
  int32_t number;
  void (*serve)(ZqPluginCallBlock& block);
};
std::span<const ServiceEntry> ResourceServices();
std::span<const ServiceEntry> DialogServices();

// The lists made for packages, which only they dispose of.
bool IsPackageList(ObjectId id);
void DisposePackageList(ObjectId id);
// Leaves every dialog context that a package entered, the innermost first.
void LeavePackageDialogContexts();

inline std::string_view TextOf(const ZqPluginCallBlock& block) {
  return {reinterpret_cast<const char*>(block.text + 1), block.text[0]};
}

inline void SetText(ZqPluginCallBlock& block, std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), sizeof block.text - 1);
  block.text[0] = uint8_t(length);
  std::copy_n(text.begin(), length, block.text + 1);
}

inline FourCC TypeOf(int32_t word) { return FourCC(uint32_t(word)); }
inline ResourceId IdOf(int32_t word) {
  return ResourceId(std::clamp<int32_t>(word, INT16_MIN, INT16_MAX));
}

inline ObjectId HandleIdOf(const ZqPluginCallBlock& block) {
  return ObjectId(std::clamp<intptr_t>(block.handle, 0, INT32_MAX));
}
inline RawHandle HandleOf(const ZqPluginCallBlock& block) {
  return HandedOutHandle(HandleIdOf(block));
}
// A resource handle as the manager should see it: nil unless the manager still holds it.
inline RawHandle ResourceOf(const ZqPluginCallBlock& block) {
  return IsHandedOutResource(HandleIdOf(block)) ? HandleOf(block) : nullptr;
}

inline void AnswerResResult(ZqPluginCallBlock& block) { block.result = int16_t(gResResult); }

inline std::string_view NameOf(const ZqPluginCallBlock& block) {
  return {reinterpret_cast<const char*>(block.name + 1),
          std::min<size_t>(block.name[0], sizeof block.name - 1)};
}

inline void SetName(ZqPluginCallBlock& block, std::string_view name) {
  const size_t length = std::min<size_t>(name.size(), sizeof block.name - 1);
  block.name[0] = uint8_t(length);
  std::copy_n(name.begin(), length, block.name + 1);
}

}  // namespace zq
