// A plug-in package for the tests: "Double it" (1) doubles the long that it is given, "Count
// calls" (2) counts its calls in the package's work area, and "Window" (3) drives windows: it
// refuses one titled "Refused", keeps one titled "Keep" from closing, lets one titled "Small"
// shrink to 150 by 90 and one titled "Fixed" not be resized at all, leaves the last event's kind in
// the work area's second long, the message and modifiers of an update in the sixth and seventh, and
// the point of a click (v in the high word) or the message of a key in the eighth; it asks the
// program's service 9000 at each update, so that a test sees for whom it runs. "Area" (4) drives an
// area of a form: it keeps the last event's kind there too, the description's code in the third
// long, the table of the start event in the fourth and the width of the last update in the fifth;
// it takes the area at its start (data 77) and gives it up at its end; the area takes the focus,
// and it answers Tab (Shift-Tab) with the request to go on to the next (previous) object. "Repeat"
// (5), for methods, takes a text and a long: it answers the text that many times and sets the long
// to the answer's length. "Ask the program" (6) takes a service number, a text and five longs: it
// hands the text and the longs to the program's service as the block's text, first, third, its two
// words and its flag, and takes them back from the block; it answers what the service answered (-2
// without the program's services). "Scale" (7) takes a short, a 64-bit integer, an extended and an
// 8-byte real and a long: it answers their sum as an 8-byte real and doubles each of them.
// `zq_test_ask` hands a whole block to the program's service, as a package would. Built with
// TEST_PACKAGE_CRASHES it brings the program down as it describes itself; with TEST_PACKAGE_REFUSES
// it refuses to be loaded; with TEST_PACKAGE_MISCOUNTS it claims one routine more than it
// describes; with TEST_PACKAGE_MISNUMBERS its last routine has a number past the count; with
// TEST_PACKAGE_NAME_LENGTH its last routine's name is that many letters 'n' long.

#include <cstdlib>
#include <cstring>
#include <utility>

#include "shell/plugins/zq_modules.h"

namespace {

// A key event, its character, and the answers with which an area hands Tab back to the form.
constexpr int32_t kKeyDownEvent = 3;
constexpr uint32_t kCharacterBits = 0xFF;
constexpr uint32_t kTab = 9;
constexpr uint16_t kShiftBit = 0x0200;
constexpr uint32_t kAreaTabs = 110;
constexpr uint32_t kAreaTabsBack = 111;
// The start of an area, and its answer that it takes part in entry.
constexpr int32_t kAreaStartEvent = 20;
constexpr uint32_t kAreaTakesTheFocus = 'e';

ZqServiceEntry gServices = nullptr;

void Name(unsigned char* to, const char* name) {
  to[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(to + 1, name, to[0]);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t zq_package(int32_t selector,
                                                                     void* arguments,
                                                                     void* workArea,
                                                                     int32_t* result) {
  switch (selector) {
    case ZQ_DESCRIBE: {
#if defined(TEST_PACKAGE_CRASHES)
      std::abort();
#endif
#if defined(TEST_PACKAGE_REFUSES)
      *result = 1;
      return 0;
#endif
      auto* block = static_cast<ZqDescribeBlock*>(arguments);
      Name(block->package.name, "Test Pack");
      block->package.packageId = 900;
      block->package.secondId = 1;
      block->package.routineCount = 8;
      block->count = 8;
#if defined(TEST_PACKAGE_MISCOUNTS)
      ++block->package.routineCount;
#endif
      gServices = block->services;
      Name(block->routines[0].name, "Double it");
      block->routines[0].number = 1;
      Name(block->routines[1].name, "Count calls");
      block->routines[1].number = 2;
      Name(block->routines[2].name, "Window");
      block->routines[2].number = 3;
      Name(block->routines[3].name, "Area");
      block->routines[3].number = 4;
      Name(block->routines[4].name, "Repeat");
      block->routines[4].number = 5;
      block->routines[4].resultType = 5;
      block->routines[4].parameterCount = 2;
      block->routines[4].parameterTypes[0] = 5;
      block->routines[4].parameterTypes[1] = 2;
      Name(block->routines[5].name, "Ask the program");
      block->routines[5].number = 6;
      block->routines[5].resultType = 2;
      block->routines[5].parameterCount = 7;
      block->routines[5].parameterTypes[0] = 2;
      block->routines[5].parameterTypes[1] = 5;
      block->routines[5].parameterTypes[2] = 2;
      block->routines[5].parameterTypes[3] = 2;
      block->routines[5].parameterTypes[4] = 2;
      block->routines[5].parameterTypes[5] = 2;
      block->routines[5].parameterTypes[6] = 2;
      Name(block->routines[6].name, "Scale");
      block->routines[6].number = 7;
      block->routines[6].resultType = 14;
      block->routines[6].parameterCount = 5;
      for (const auto& [i, type] : {std::pair{0, 1}, {1, 12}, {2, 3}, {3, 14}, {4, 2}}) {
        block->routines[6].parameterTypes[i] = static_cast<uint8_t>(type);
      }
      // Its parameter is of a type that has no kind; it counts its calls as routine 2 does.
      Name(block->routines[7].name, "Of no kind");
      block->routines[7].number = 8;
      block->routines[7].resultType = 2;
      block->routines[7].parameterCount = 1;
      block->routines[7].parameterTypes[0] = 99;
#if defined(TEST_PACKAGE_NAME_LENGTH)
      // The last routine's name claims this length, over as many letters as its field holds.
      block->routines[7].name[0] = TEST_PACKAGE_NAME_LENGTH;
      std::memset(block->routines[7].name + 1, 'n', sizeof block->routines[7].name - 1);
#endif
#if defined(TEST_PACKAGE_MISNUMBERS)
      block->routines[block->count - 1].number = static_cast<uint16_t>(block->count + 1);
#endif
      *result = 0;
      return 0;
    }
    case 1: *result = *static_cast<int32_t*>(arguments) * 2; return 0;
    case 2: *result = ++*static_cast<int32_t*>(workArea); return 0;
    case 8: ++*static_cast<int32_t*>(workArea); return 0;
    case 3: {
      auto* block = static_cast<ZqAreaCallBlock*>(arguments);
      const auto titled = [&](const char* title) {
        return block->name[0] == std::strlen(title) &&
               std::memcmp(block->name + 1, title, block->name[0]) == 0;
      };
      static_cast<int32_t*>(workArea)[1] = block->event->what;
      if (block->event->what == 0 && block->event->modifiers == 1 && !titled("Refused")) {
        *block->privateData = 55;
      }
      if (block->event->what == 1) {
        static_cast<int32_t*>(workArea)[7] = block->event->v << 16 | (block->event->h & 0xFFFF);
      }
      if (block->event->what == 43) {
        static_cast<int32_t*>(workArea)[7] = static_cast<int32_t>(block->event->message);
      }
      if (block->event->what == 20) block->event->message = 1 << 8;
      // The grow question: "Small" may shrink to 150 by 90, "Fixed" may not be resized.
      if (block->event->what == 50 && (titled("Small") || titled("Fixed"))) {
        block->event->modifiers = 121;
        block->event->message = titled("Fixed") ? 0xFFFFFFFFu : 90u << 16 | 150u;
      }
      if (block->event->what == 6) {
        static_cast<int32_t*>(workArea)[5] = static_cast<int32_t>(block->event->message);
        static_cast<int32_t*>(workArea)[6] = block->event->modifiers;
      }
      if (block->event->what == 6 && gServices) {
        ZqPluginCallBlock ask;
        std::memset(&ask, 0, sizeof ask);
        gServices(9000, &ask);
      }
      if (block->event->what == 0 && block->event->message == 130 && titled("Keep")) {
        block->event->message = 122;
      }
      return 0;
    }
    case 4: {
      auto* block = static_cast<ZqAreaCallBlock*>(arguments);
      int32_t* words = static_cast<int32_t*>(workArea);
      const ZqEvent& event = *block->event;
      words[1] = event.what;
      if (event.what == ZQ_OBJECT_EVENT) words[2] = block->object ? block->object->code : -1;
      if (event.what == 16) {
        *block->privateData = 77;
        words[3] = static_cast<int32_t>(event.when);
      }
      if (event.what == 6) words[4] = block->rect->right - block->rect->left;
      if (event.what == 17) *block->privateData = 0;
      if (event.what == kAreaStartEvent) block->event->message = kAreaTakesTheFocus;
      // Tab goes on past the area, backwards with Shift; the area keeps every other key.
      if (event.what == kKeyDownEvent && (event.message & kCharacterBits) == kTab) {
        block->event->message = event.modifiers & kShiftBit ? kAreaTabsBack : kAreaTabs;
      }
      return 0;
    }
    case 5: {
      auto* call = static_cast<ZqRoutineCall*>(arguments);
      if (call->count != 2) return 0;
      const unsigned char* text = call->parameters[0].text;
      unsigned char* answer = call->result->text;
      answer[0] = 0;
      for (int32_t n = 0; n < call->parameters[1].whole; ++n) {
        if (answer[0] + text[0] >= ZQ_TEXT_SLOT) break;
        std::memcpy(answer + 1 + answer[0], text + 1, text[0]);
        answer[0] = static_cast<unsigned char>(answer[0] + text[0]);
      }
      call->parameters[1].whole = answer[0];
      return 0;
    }
    case 6: {
      auto* call = static_cast<ZqRoutineCall*>(arguments);
      if (call->count != 7 || !gServices) {
        call->result->whole = -2;
        return 0;
      }
      ZqPluginCallBlock block;
      std::memset(&block, 0, sizeof block);
      std::memcpy(block.text, call->parameters[1].text, sizeof block.text);
      block.first = call->parameters[2].whole;
      block.third = call->parameters[3].whole;
      block.wordA = static_cast<int16_t>(call->parameters[4].whole);
      block.wordB = static_cast<int16_t>(call->parameters[5].whole);
      block.flag = static_cast<uint8_t>(call->parameters[6].whole);
      call->result->whole = gServices(call->parameters[0].whole, &block);
      std::memcpy(call->parameters[1].text, block.text, sizeof block.text);
      call->parameters[2].whole = block.first;
      call->parameters[3].whole = block.third;
      call->parameters[4].whole = block.wordA;
      call->parameters[5].whole = block.wordB;
      call->parameters[6].whole = block.flag;
      return 0;
    }
    case 7: {
      auto* call = static_cast<ZqRoutineCall*>(arguments);
      if (call->count != 5) return 0;
      ZqValueSlot* p = call->parameters;
      call->result->real = p[0].whole + double(p[1].wide) + p[2].real + p[3].real + p[4].whole;
      p[0].whole *= 2;
      p[1].wide *= 2;
      p[2].real *= 2;
      p[3].real *= 2;
      p[4].whole *= 2;
      return 0;
    }
    default: *result = -1; return 0;
  }
}

extern "C" __attribute__((visibility("default"))) int32_t zq_test_ask(int32_t service,
                                                                      ZqPluginCallBlock* block) {
  return gServices ? gServices(service, block) : -2;
}
