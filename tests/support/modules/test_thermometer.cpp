// A thermometer module for the tests. It takes over the display without a window of its own and
// keeps each message it is sent, with the three values, for the test to read.

#include <cstdint>
#include <vector>

#include "platform/ui/events.h"

namespace {

std::vector<std::vector<int32_t>> gMessages;

}  // namespace

extern "C" __attribute__((visibility("default"))) void proc_1(zq::EventRecord* event, void** window,
                                                              uint8_t* title, int32_t* a,
                                                              int32_t* b, int32_t* c,
                                                              int32_t* result) {
  (void)window;
  (void)title;
  (void)result;
  gMessages.push_back({event->what, *a, *b, *c});
}

extern "C" __attribute__((visibility("default"))) const std::vector<std::vector<int32_t>>*
test_thermometer_messages() {
  return &gMessages;
}
