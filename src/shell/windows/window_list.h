#pragma once

// On top of the layer's windows the program notes who owns each, which class it has and which
// procedures serve it while its owner is busy. An unregistered window is a document of no owner.

#include <functional>

#include "platform/graphics/region.h"
#include "platform/system/four_cc.h"
#include "platform/system/id_registry.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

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
inline constexpr int kStaysHiddenWindowKind = 3;  // when its process is shown again
inline constexpr int kModalWindowKind = 9;
inline constexpr int kPaletteWindowKind = 14;
inline constexpr int kModelessDialogKind = 19;  // the scheduler runs it through the layer

void SetNextWindowClass(WindowClass windowClass);
WindowClass WindowClassOf(const Window* window);
// Also moves the window to the front of its new class.
void SetWindowClass(Window* window, WindowClass windowClass);
// Of the front window that can be active.
WindowClass GetFrontWindowClass();

// They are called in the owner's context. Each setter gives what the window had before.
using WindowDrawProc = std::function<void(Window*)>;
using WindowClickProc = std::function<void(const EventRecord&)>;
WindowDrawProc SetWindowDrawProc(Window* window, WindowDrawProc proc);
WindowClickProc SetWindowClickProc(Window* window, WindowClickProc proc);
ObjectId SetWindowRefValue(Window* window, ObjectId value);
ObjectId GetWindowRefValue(const Window* window);

struct WindowListEntry {
  Window* window = nullptr;
  int owner = 0;
  WindowClass windowClass = WindowClass::kDocument;
  bool frontEligible = true;
  ObjectId refValue{};
  WindowDrawProc drawProc;
  WindowClickProc clickProc;
  FourCC kindCode = 0;  // see window_kinds.h
  uint32_t kindData = 0;
  // What needs drawing once the owner gets to it, counted from the content's top left corner.
  Region pendingUpdate;
};

// Gives the window to the running process. Windows made under the scheduler are so already.
WindowListEntry& RegisterProcessWindow(Window* window);
// Null for an unregistered window. An entry stays where it is until its window is unregistered.
WindowListEntry* GetWindowEntry(const Window* window);
void UnregisterWindow(const Window* window);
void UnregisterVanishedWindows();
// Disposes of a process's windows, except gStartWindow.
void RemoveProcessWindows(int processNumber);
void ClearWindowList();

// The process-aware forms of the layer's routines, which keep the classes in order.
Window* NewProcessWindow(const WindowSpec& spec);
void ShowProcessWindow(Window* window);
void HideProcessWindow(Window* window);
void SelectProcessWindow(Window* window);
void CloseProcessWindow(Window* window);

inline void BringWindowToFront(Window* window) { TbxSelectWindow(window); }
void SelectUnlessFront(Window* window);
// Where a window of the class stands when it comes as far forward as it may.
WindowPlace FindInsertionPoint(const Window* window, WindowClass windowClass);
// Selectable and floating windows count only when they are included.
bool IsActivatable(const Window* window, bool includeFloating);
Window* FrontActivatableWindow(bool includeFloating);
// False behind a modal window or an alert.
bool IsClickable(const Window* window);
bool ShouldBeHighlighted(const Window* window);
void RehiliteWindows();

void SetWindowOwner(Window* window, int processNumber);
// 0 when the window has no owner.
int ProcessOfWindow(const Window* window);
// The first visible window that is neither a palette nor the tool bar: of any process, or of the
// running one.
Window* FrontWindowOfProcess();
Window* FrontWindowOfCurrentProcess();
bool IsFrontWindowOwnProcess();
// Whether it is the window that the user works in; for null, whether the running process owns the
// front window. False while the program is in the background.
// Nothing here calls this: FrontWindowOfCurrentProcess finds the working window itself.
bool IsWindowOfCurrentProcess(const Window* window);

}  // namespace zq
