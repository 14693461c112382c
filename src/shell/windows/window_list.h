#pragma once

// On top of the layer's windows the program notes who owns each, which class it has and which
// procedures serve it while its owner is busy. An unregistered window is a document of no owner.

#include <functional>

#include "platform/system/id_registry.h"
#include "platform/ui/events.h"

namespace zq {

// Windows of a higher class stay in front of those of a lower one.
enum class WindowClass {
  kDocument = 1,
  kPalette = 2,
  kSelectable = 3,
  kModal = 4,  // no click reaches a window behind it
  kFloating = 5,
  kCapture = 6,
  kToolBar = 7,
  kPopUp = 8,
  kTip = 9,
  kAlert = 10,
};

// Window kinds that the program gives.
inline constexpr int kModalWindowKind = 9;
inline constexpr int kPaletteWindowKind = 14;

void SetNextWindowClass(WindowClass windowClass);
// Of the front window that can be active.
WindowClass GetFrontWindowClass();

// They are called in the owner's context. Each setter gives what the window had before.
using WindowDrawProc = std::function<void(Window*)>;
using WindowClickProc = std::function<void(const EventRecord&)>;
WindowDrawProc SetWindowDrawProc(Window* window, WindowDrawProc proc);
WindowClickProc SetWindowClickProc(Window* window, WindowClickProc proc);
ObjectId SetWindowRefValue(Window* window, ObjectId value);
ObjectId GetWindowRefValue(const Window* window);

// 0 when the window has no owner.
int ProcessOfWindow(const Window* window);
// The first visible window that is neither a palette nor the tool bar: of any process, or of the
// running one.
Window* FrontWindowOfProcess();
Window* FrontWindowOfCurrentProcess();

}  // namespace zq
