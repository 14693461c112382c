#include "shell/dialogs/thermometer_module.h"

#include <array>

#include "platform/files/paths.h"
#include "platform/system/modules.h"

namespace zq {
namespace {

// The message is the event's kind: one of these, or that of a click, key or update. The module asks
// to stop by making a click or a key a null event.
constexpr int kOpenMessage = 16;
constexpr int kCloseMessage = 17;
constexpr int kUpdateMessage = 18;

// The title is length-prefixed. An update brings the count in `a` and the total in `b`; the open
// message brings the kind in `c`.
using HookEntry = void (*)(EventRecord* event, Window** window, uint8_t* title, int32_t* a,
                           int32_t* b, int32_t* c, int32_t* result);

// Once loaded, the module stays.
HookEntry FindHookEntry() {
  static HookEntry entry = nullptr;
  if (!entry) {
    Module* module = LoadModule(PathToText(ProgramFolder() / "Thermo.VOZ"));
    entry = reinterpret_cast<HookEntry>(GetModuleProc(module, 1));
  }
  return entry;
}

class ThermometerModule : public ProgressDisplay {
 public:
  ThermometerModule(HookEntry entry, std::string_view title, ThermometerKind kind)
      : entry_(entry), title_(title) {
    SendThermometerHookMessage({.what = kOpenMessage}, 0, 0, static_cast<int32_t>(kind));
  }
  ~ThermometerModule() override { SendThermometerHookMessage({.what = kCloseMessage}); }

 private:
  Window* GetWindow() const override { return window_; }

  void Show(int32_t count, int32_t total) override {
    SendThermometerHookMessage({.what = kUpdateMessage}, count, total);
  }

  bool Handle(const EventRecord& event) override {
    return SendThermometerHookMessage(event).what == kNullEvent && event.what != kUpdateEvent;
  }

  EventRecord SendThermometerHookMessage(EventRecord event, int32_t a = 0, int32_t b = 0,
                                         int32_t c = 0) {
    std::array<uint8_t, 256> title{static_cast<uint8_t>(title_.size())};
    std::copy(title_.begin(), title_.end(), title.begin() + 1);
    entry_(&event, &window_, title.data(), &a, &b, &c, &result_);
    return event;
  }

  const HookEntry entry_;
  const Str255 title_;
  Window* window_ = nullptr;
  int32_t result_ = 0;
};

}  // namespace

std::unique_ptr<ProgressDisplay> OpenThermometerModule(std::string_view title,
                                                       ThermometerKind kind) {
  const HookEntry entry = FindHookEntry();
  return entry ? std::make_unique<ThermometerModule>(entry, title, kind) : nullptr;
}

}  // namespace zq
