#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/pstring.h"
#include "shell/plugins/zq_modules.h"

// Network components: shared libraries of the folder "NetWork" in the settings folder, each with
// one entry that takes a call block and a selector. Nothing of the program calls them yet; these
// are the calls that something attached later finds. Components count from 1.

namespace zq {

inline constexpr std::string_view kNetworkFolder = "NetWork";

enum class NetworkSelector : uint32_t {
  kOpen = 0,
  kPoll = 1,
  kClose = 2,
};

// Loads every component of the folder; true when at least one was loaded.
bool LoadNetworkComponents();
// The component's entry, or null when it did not load or refused to open.
ZqNetworkEntry LoadNetworkComponent(std::string_view path);
int UnloadNetworkComponents();

// Component n's answer to the block; below 1 or past the count the result is 0 and nothing is
// called.
void CallNetworkComponent(ZqNetworkCallBlock& block, int n);
void PollNetworkComponents();
void PollNetworkComponent(int n);

int CountNetworkComponents();
int FindNetworkComponentByKind(int kind);  // the lowest slot, 0 for none
int FirstNetworkComponentKind();
int ChooseNetworkComponentKind(int kind);
// Nothing here calls this: no caller here has a use for an answer that is always 0.
int NetworkComponentsNoOp();
PString<63> NetworkComponentName(int n);

// The selectors: each fills a block, calls, and gives the result. Those that wait let the other
// processes run until the component's result is 0 or below.
int16_t NetworkSelectorCall(int n, uint32_t selector);                     // 1, 2, 5
// Nothing here calls this: nothing of the program names a peer to a component yet.
int16_t NetworkNameCall(int n, uint32_t selector, std::string_view name);  // 3, 4, 21, 22
int16_t NetworkWaitingCall(int n, uint32_t selector, int32_t a, int32_t b = 0, int32_t c = 0,
                           uint32_t flag = 0);                             // 8, 9, 10, 11, 16, 18
// Nothing here calls this: nothing of the program names a peer to a component yet.
int16_t NetworkLookupCall(int n, std::string_view name, int32_t& answer);  // 7
// 5 and 14: two longs back; 14 goes only to a server, and gives -1 without a call to another.
int16_t NetworkPairCall(int n, uint32_t selector, int32_t& first, int32_t& second);
// 6: a name for a value, which the component leaves behind the text pointer.
int16_t NetworkNameForValueCall(int n, int32_t value, PString<63>& name);
// 17: a long in and out; it waits.
int16_t NetworkInOutCall(int n, int32_t a, int32_t b, int32_t& inOut);
// 12 and 13, with a code; 'altp' goes to the first server, and the result starts at -444.
int16_t NetworkModeCall(int n, uint32_t selector, uint32_t code, int32_t value);

// The filter of a dialog in which the user picks a component from the list "listeNetComp": a
// double click (object event 13) on the list makes the choice and answers the dialog itself; one
// on any other object is dropped (no event, no dialog); every other event goes on as it is.
inline constexpr std::string_view kNetworkComponentList = "listeNetComp";
inline constexpr int kObjectDoubleClick = 13;
struct NetworkComponentChoice {
  bool chosen = false;
};
struct NetworkListAnswer {
  int event = 0;
  NetworkComponentChoice* choice = nullptr;
};
NetworkListAnswer NetworkComponentListFilter(NetworkComponentChoice& choice,
                                             std::string_view objectName, int event);

}  // namespace zq
