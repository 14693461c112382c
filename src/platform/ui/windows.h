#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/port.h"
#include "platform/system/id_registry.h"
#include "platform/ui/events.h"

// The windows inside the frame. The layer itself moves, resizes and zooms them; the program still
// sees the mouse-down in a title bar, and may ignore it.

namespace zq {

struct Control;
struct DialogState;

// Window definitions. Of any other number, 720 to 735 and 1984 to 1999 give a palette's small
// title bar, 17 to 23 a fixed document, and the rest a plain box.
inline constexpr int kDocumentWindow = 0;  // resizable
inline constexpr int kDialogBoxWindow = 1;
inline constexpr int kPlainBoxWindow = 2;
inline constexpr int kShadowBoxWindow = 3;
inline constexpr int kFixedDocumentWindow = 4;
inline constexpr int kMovableDialogWindow = 5;
inline constexpr int kZoomDocumentWindow = 8;  // resizable
inline constexpr int kRoundedWindow = 16;

inline constexpr int kDialogWindowKind = 2;
inline constexpr int kProgramWindowKind = 8;
inline constexpr int kFileDialogWindowKind = -2;

inline constexpr int kWindowTitleBarHeight = 26;

// A window is the port of its content.
struct Window : Port {
  Window();
  ~Window() override;

  Rect ContentRect() const { return ToGlobal(portRect); }  // global
  Rect StructureRect() const;                              // global, with border and title bar

  // The program's to change.
  int windowKind = kProgramWindowKind;
  int32_t reference = 0;
  // The sizes that the user may give it: top and left the least, bottom and right the most.
  Rect sizeLimits{48, 96, 32000, 32000};
  bool resizesHorizontally = true;
  bool resizesVertically = true;
  // What an exposed part is filled with before it is updated.
  RGBColor contentColour = kWhiteRGB;
  std::vector<std::unique_ptr<Control>> controls;

  // Changed through the routines below.
  const RegisteredId<Window> id{this};
  std::string title;
  int definition = kDocumentWindow;
  bool visible = false;
  bool hilited = false;
  bool hasCloseBox = false;
  Window* nextWindow = nullptr;  // the one behind it
  // Counted from the content's top left corner, so that neither a move nor a new origin alters it.
  Region updateRgn;
  Rect restoredRect;                   // global; not empty while it is zoomed
  Region shownRgn;                     // global: what the user sees of it, border included
  std::optional<Region> beingUpdated;  // counted like `updateRgn`
  std::unique_ptr<DialogState> dialog;
};

// Where a window goes in the order from front to back.
struct WindowPlace {
  static constexpr WindowPlace InFront() { return {true, nullptr}; }
  // Null: behind all.
  static constexpr WindowPlace Behind(Window* window) { return {false, window}; }

  bool inFront = true;
  Window* behind = nullptr;
};

struct WindowSpec {
  Rect bounds;  // of the content, global
  std::string title;
  bool visible = true;
  int definition = kDocumentWindow;
  WindowPlace place;
  bool hasCloseBox = false;
  int32_t reference = 0;
};

// The two are alike: every window has colour. Neither changes the current port.
Window* TbxNewWindow(const WindowSpec& spec);
Window* TbxNewCWindow(const WindowSpec& spec);
// Both free the window with its controls and dialog items. Null or a stale window is ignored.
void TbxCloseWindow(Window* window);
inline void TbxDisposeWindow(Window* window) { TbxCloseWindow(window); }

Window* TbxFirstWindow();  // visible or not; the others follow through `nextWindow`
Window* TbxFrontWindow();  // the first visible one
bool IsLiveWindow(const Window* window);
Window* WindowOfPort(Port* port);  // null for any other port
inline Window* CurrentPortWindow() { return WindowOfPort(TbxGetPort()); }

// These three move the highlight to the front document or dialog, and post the activate events for
// it. Boxes and palettes never take it.
void TbxShowWindow(Window* window);
void TbxHideWindow(Window* window);
void TbxSelectWindow(Window* window);
// These change one thing each, repaint what it exposes, and post no activate events.
void TbxShowHide(Window* window, bool visible);
void TbxBringToFront(Window* window);
void TbxSendBehind(Window* window, Window* behind);  // null: behind all
void TbxHiliteWindow(Window* window, bool hilited);

void TbxSetWTitle(Window* window, std::string_view title);
inline void TbxSetWindowReference(Window* window, int32_t value) { window->reference = value; }
inline int32_t TbxGetWindowReference(const Window* window) { return window->reference; }

void TbxMoveWindow(Window* window, int left, int top, bool select = false);
void TbxSizeWindow(Window* window, int width, int height, bool update = true);

enum class WindowPart : int16_t {
  kDesk = 0,
  kMenuBar = 1,
  kSystemWindow = 2,  // there are none
  kContent = 3,
  kDrag = 4,
  kGrow = 5,
  kGoAway = 6,
  kZoomIn = 7,   // back to the user's size
  kZoomOut = 8,  // to the whole frame
};
struct WindowHit {
  WindowPart part = WindowPart::kDesk;
  Window* window = nullptr;
};
WindowHit TbxFindWindow(Point global);

// Each follows the mouse from a global point until the button is released.
bool TbxTrackGoAway(Window* window, Point start);
bool TbxTrackBox(Window* window, Point start, WindowPart part);
void TbxDragWindow(Window* window, Point start);
// The new width and height within `limits` (like `sizeLimits`); (0, 0) when nothing changes.
Point TbxGrowWindow(Window* window, Point start, const Rect& limits);
void TbxZoomWindow(Window* window, WindowPart part, bool select = false);
void TbxDrawGrowIcon(Window* window);
inline void TbxSystemClick(const EventRecord&, Window*) {}

// In the current port's coordinates; nothing happens when that is no window.
void TbxInvalRect(const Rect& rect);
void TbxInvalRgn(const Region& region);
void TbxValidRect(const Rect& rect);
// Between the two only the update region is visible; Begin empties it and erases nothing.
void TbxBeginUpdate(Window* window);
void TbxEndUpdate(Window* window);

// A port over the whole frame, in global coordinates.
Port* TbxGetWMgrPort();

}  // namespace zq
