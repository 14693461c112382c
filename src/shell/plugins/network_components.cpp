#include "shell/plugins/network_components.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/text/text_compare.h"
#include "platform/files/paths.h"
#include "platform/system/modules.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

constexpr std::string_view kComponentExtension = ".so";
constexpr uint32_t kAlternativePort = 0x616C7470;  // 'altp'
constexpr int32_t kDefaultAlternativePort = 80;
constexpr int32_t kNoAnswerYet = -444;
constexpr int kServerKind = 2;

struct NetworkComponent {
  uint32_t reference = 0;
  ZqNetworkEntry entry = nullptr;
  Module* module = nullptr;
  PString<63> name;
  int kind = 0;
};

// Slot n is component n + 1.
std::vector<NetworkComponent> gComponents;

bool IsComponentFile(std::string_view name) {
  const std::string pattern = gWildcardChar + std::string(kComponentExtension);
  return CompareTextWildcard(name, pattern) == TextOrder::kEqual;
}

void CallEntry(ZqNetworkEntry entry, ZqNetworkCallBlock& block) {
  if (CurrentProcessNumber() == kNoProcess) return entry(&block);
  RunOnMainProcess([&] { entry(&block); });
}

ZqNetworkCallBlock Block(uint32_t selector) {
  ZqNetworkCallBlock block;
  std::memset(&block, 0, sizeof block);
  block.selector = selector;
  return block;
}

// Keeps a copy of the name inside the block, where the component reads it.
const unsigned char* CopyName(ZqNetworkCallBlock& block, std::string_view name) {
  const size_t length = std::min<size_t>(name.size(), ZQ_NETWORK_NAME_COPY - 1);
  block.nameCopy[0] = static_cast<unsigned char>(length);
  std::memcpy(block.nameCopy + 1, name.data(), length);
  return block.nameCopy;
}

// Other processes run until the component has finished; without any, it is polled here.
void WaitForResult(ZqNetworkCallBlock& block) {
  SetProcessWaitCounter(&block.result);
  while (block.result > 0) {
    if (CurrentProcessNumber() == kNoProcess || gCurrentProcess->abortRequested()) {
      PollNetworkComponents();
      if (gCurrentProcess->abortRequested()) break;
    } else {
      YieldProcess();
    }
  }
  SetProcessWaitCounter(nullptr);
}

int16_t Result16(const ZqNetworkCallBlock& block) { return static_cast<int16_t>(block.result); }

bool IsServer(int n) {
  return n >= 1 && n <= CountNetworkComponents() && gComponents[n - 1].kind == kServerKind;
}

}  // namespace

bool LoadNetworkComponents() {
  UnloadNetworkComponents();
  const std::filesystem::path folder = SettingsFolder() / kNetworkFolder;
  Result<std::vector<FolderEntry>> entries = TbxListFolder(folder);
  if (!entries) return false;
  for (const FolderEntry& entry : *entries) {
    if (!entry.isFolder && IsComponentFile(entry.name)) {
      LoadNetworkComponent(PathToText(folder / entry.name));
    }
  }
  return !gComponents.empty();
}

ZqNetworkEntry LoadNetworkComponent(std::string_view path) {
  Module* module = LoadModule(path);
  if (!module) return nullptr;
  const auto entry = reinterpret_cast<ZqNetworkEntry>(GetModuleProc(module, ZQ_NETWORK_ENTRY));
  if (!entry) {
    FreeModule(module);
    return nullptr;
  }
  ZqNetworkCallBlock block = Block(uint32_t(NetworkSelector::kOpen));
  block.instance = reinterpret_cast<intptr_t>(module);
  CallEntry(entry, block);
  if (block.result != 0) {
    FreeModule(module);
    return nullptr;
  }
  NetworkComponent& added = gComponents.emplace_back(
      NetworkComponent{.reference = block.reference, .entry = entry, .module = module});
  if (block.code == ZQ_NAMES_ITSELF && block.text) {
    added.name = std::string_view(reinterpret_cast<const char*>(block.text + 1), block.text[0]);
    added.kind = block.kind & 0xFFFF;
  } else {
    const size_t slash = path.find_last_of('/');
    added.name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    added.kind = static_cast<int>(gComponents.size());
  }
  return entry;
}

int UnloadNetworkComponents() {
  for (int n = 1; n <= CountNetworkComponents(); ++n) {
    ZqNetworkCallBlock block = Block(uint32_t(NetworkSelector::kClose));
    CallNetworkComponent(block, n);
  }
  for (NetworkComponent& component : gComponents) {
    if (component.module) FreeModule(component.module);
  }
  gComponents.clear();
  return 0;
}

void CallNetworkComponent(ZqNetworkCallBlock& block, int n) {
  if (n < 1 || n > CountNetworkComponents()) {
    block.result = 0;
    return;
  }
  const NetworkComponent& component = gComponents[n - 1];
  block.reference = component.reference;
  CallEntry(component.entry, block);
}

void PollNetworkComponents() {
  for (int n = 1; n <= CountNetworkComponents(); ++n) PollNetworkComponent(n);
}

void PollNetworkComponent(int n) {
  if (n == 0) return;
  ZqNetworkCallBlock block = Block(uint32_t(NetworkSelector::kPoll));
  CallNetworkComponent(block, n);
}

int CountNetworkComponents() { return static_cast<int>(gComponents.size()); }

int FindNetworkComponentByKind(int kind) {
  const auto found = std::ranges::find(gComponents, kind, &NetworkComponent::kind);
  return found == gComponents.end() ? 0 : static_cast<int>(found - gComponents.begin()) + 1;
}

int FirstNetworkComponentKind() { return gComponents.empty() ? 0 : gComponents.front().kind; }

int ChooseNetworkComponentKind(int kind) {
  return FindNetworkComponentByKind(kind) ? kind : FirstNetworkComponentKind();
}

int NetworkComponentsNoOp() { return 0; }

PString<63> NetworkComponentName(int n) {
  return n >= 1 && n <= CountNetworkComponents() ? gComponents[n - 1].name : PString<63>();
}

int16_t NetworkSelectorCall(int n, uint32_t selector) {
  ZqNetworkCallBlock block = Block(selector);
  CallNetworkComponent(block, n);
  return Result16(block);
}

int16_t NetworkNameCall(int n, uint32_t selector, std::string_view name) {
  if (!IsServer(n)) return 0;
  ZqNetworkCallBlock block = Block(selector);
  block.text = CopyName(block, name);
  CallNetworkComponent(block, n);
  return Result16(block);
}

int16_t NetworkWaitingCall(int n, uint32_t selector, int32_t a, int32_t b, int32_t c,
                           uint32_t flag) {
  ZqNetworkCallBlock block = Block(selector);
  block.longA = a;
  block.longD = b;
  block.instance = c;
  block.flag = flag;
  CallNetworkComponent(block, n);
  WaitForResult(block);
  return Result16(block);
}

int16_t NetworkLookupCall(int n, std::string_view name, int32_t& answer) {
  constexpr uint32_t kLookup = 7;
  ZqNetworkCallBlock block = Block(kLookup);
  block.name = CopyName(block, name);
  CallNetworkComponent(block, n);
  WaitForResult(block);
  answer = block.longC;
  return Result16(block);
}

int16_t NetworkPairCall(int n, uint32_t selector, int32_t& first, int32_t& second) {
  constexpr uint32_t kServerPair = 14;
  if (selector == kServerPair && !IsServer(n)) {
    first = second = -1;
    return -1;
  }
  ZqNetworkCallBlock block = Block(selector);
  CallNetworkComponent(block, n);
  first = block.longA;
  second = block.longB;
  return Result16(block);
}

int16_t NetworkNameForValueCall(int n, int32_t value, PString<63>& name) {
  constexpr uint32_t kNameForValue = 6;
  ZqNetworkCallBlock block = Block(kNameForValue);
  block.longA = value;
  CallNetworkComponent(block, n);
  name = block.text ? std::string_view(reinterpret_cast<const char*>(block.text + 1), block.text[0])
                    : std::string_view();
  return Result16(block);
}

int16_t NetworkInOutCall(int n, int32_t a, int32_t b, int32_t& inOut) {
  constexpr uint32_t kInOut = 17;
  ZqNetworkCallBlock block = Block(kInOut);
  block.longA = a;
  block.longD = b;
  block.instance = inOut;
  block.flag = 1;
  CallNetworkComponent(block, n);
  WaitForResult(block);
  inOut = static_cast<int32_t>(block.instance);
  return Result16(block);
}

int16_t NetworkModeCall(int n, uint32_t selector, uint32_t code, int32_t value) {
  ZqNetworkCallBlock block = Block(selector);
  block.result = kNoAnswerYet;
  block.code = code;
  block.kind = value;
  if (code == kAlternativePort) {
    n = FindNetworkComponentByKind(kServerKind);
    if (n == 0) return -1;
    if (value == 0) block.kind = kDefaultAlternativePort;
  }
  if (n < 1 || n > CountNetworkComponents()) return Result16(block);
  CallNetworkComponent(block, n);
  return Result16(block);
}

NetworkListAnswer NetworkComponentListFilter(NetworkComponentChoice& choice,
                                             std::string_view objectName, int event) {
  if (event != kObjectDoubleClick) return {.event = event};
  if (CompareTextWildcard(objectName, kNetworkComponentList) != TextOrder::kEqual) return {};
  choice.chosen = true;
  return {.choice = &choice};
}

}  // namespace zq
