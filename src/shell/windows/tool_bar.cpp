#include "shell/windows/tool_bar.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/icon_drawing.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr int kHeight = 30;
constexpr int kStripHeight = 32;
constexpr int kButtonTop = 3;
constexpr int kButtonSide = 23;
constexpr int kButtonStep = 22;
constexpr int kGapBetweenMenus = 6;
constexpr int kGapOfNoButton = 4;
constexpr Ticks kUpdateInterval = 30;
constexpr RGBColor kInnerShadow = RGBColor::Grey(0x4000);
constexpr FourCC kToolEventMessage = "Tool"_cc;

struct ToolButton {
  Rect HitRect() const { return {6, box.left + 2, 22, box.right - 4}; }

  Rect box;
  MenuChoice command;
  int16_t iconId = 0;
  bool enabled = false;
};

struct ToolBar {
  std::vector<ToolButton> buttons;
  std::optional<MenuBar> builtFrom;
  Ticks updatedAt = 0;
};
ToolBar gToolBar;

void BuildToolBarButtons() {
  gToolBar.buttons.clear();
  gToolBar.builtFrom = TbxGetMenuBar();
  int left = 0;
  for (const Menu* menu : TbxGetMenuBar().Menus()) {
    ByteReader icons(TbxGetResource("Micn"_cc, menu->id).Span(), kNativeOrder);
    for (int count = icons.U16(); count > 0 && icons.Ok(); --count) {
      ToolButton button{.command = {menu->id, icons.U16()}, .iconId = icons.I16()};
      if (!button.command || TbxGetItemCmd(menu, button.command.item) == kSubmenuKey) {
        left += kGapOfNoButton;
        continue;
      }
      if (gToolBar.buttons.empty() || gToolBar.buttons.back().command.menu != menu->id) {
        left += kGapBetweenMenus;
      }
      button.box = Rect::FromSize({left, kButtonTop}, kButtonSide, kButtonSide);
      left += kButtonStep;
      gToolBar.buttons.push_back(button);
    }
  }
}

void DrawToolButton(const ToolButton& button, bool pressed) {
  const ScopedDrawingState state;
  SetSystemFaceColours();
  const Rect edge = button.box.Inset(1);
  TbxEraseRect(edge);
  const Rect picture = edge.Inset(1).Moved(pressed, pressed);
  (button.enabled ? PlotColourIcon : PlotColourIconDisabled)(picture, GetCachedIcon(button.iconId));

  const auto corner = [](const Rect& rect, bool upper, RGBColor colour) {
    const Point last = rect.BottomRight() - Point{1, 1};
    TbxRGBForeColor(colour);
    DrawPolyline({{rect.left, last.v}, upper ? rect.TopLeft() : last, {last.h, rect.top}});
  };
  corner(edge, true, pressed ? kBlackRGB : kWhiteRGB);
  corner(edge, false, pressed ? kWhiteRGB : kBlackRGB);
  corner(edge.Inset(1), pressed, kInnerShadow);
}

void DrawToolBar() {
  const ScopedPort port(gToolBarWindow);
  SetSystemFaceColours();
  TbxEraseRect(gToolBarWindow->portRect);
  for (const ToolButton& button : gToolBar.buttons) DrawToolButton(button, false);
  TbxValidRect(gToolBarWindow->portRect);
}

void UpdateToolBarState() {
  if (gToolBar.builtFrom && TbxPeekTickCount() - gToolBar.updatedAt < kUpdateInterval) return;
  gToolBar.updatedAt = TbxPeekTickCount();
  bool changed = gToolBar.builtFrom != TbxGetMenuBar();
  if (changed) BuildToolBarButtons();
  for (ToolButton& button : gToolBar.buttons) {
    const auto [menu, item] = button.command;
    const bool enabled = IsMenuItemEnabled(TbxGetMenuHandle(menu), item);
    changed |= std::exchange(button.enabled, enabled) != enabled;
  }
  if (changed) DrawToolBar();
}

const ToolButton* ButtonAt(Point point) {
  for (const ToolButton& button : gToolBar.buttons) {
    if (button.HitRect().Contains(point)) return &button;
  }
  return nullptr;
}

bool TrackButton(const ToolButton& button) {
  bool inside = true;
  do {
    DrawToolButton(button, inside);
    inside = button.HitRect().Contains(TbxGetMouse());
  } while (TbxStillDown());
  DrawToolButton(button, false);
  return button.HitRect().Contains(TbxGetMouse());
}

void ClickToolBar(EventRecord& event) {
  const ScopedPort port(gToolBarWindow);
  const ToolButton* button = ButtonAt(event.where - gToolBarWindow->ContentRect().TopLeft());
  event.what = kNullEvent;
  if (!button || !button->enabled || !TrackButton(*button)) return;
  event = {.what = kMouseDown,
           .message = kToolEventMessage,
           .when = button->command.Packed(),
           .where = kMenuBarMark};
}

}  // namespace

void ShowToolBar() {
  if (gToolBarWindow) return;
  gToolBar = {};
  ShiftMdiClient(kStripHeight);
  SetNextWindowClass(WindowClass::kToolBar);
  gToolBarWindow = TbxNewCWindow(
      {.bounds = Rect::FromSize({0, GetMenuBarHeight()}, GetFullScreenWidth(), kHeight),
       .title = "ToolBar",
       .definition = kPlainBoxWindow});
  SetWindowOwner(gToolBarWindow, kNoProcess);
}

void HideToolBar() {
  if (!gToolBarWindow) return;
  ShiftMdiClient(-kStripHeight);
  TbxDisposeWindow(std::exchange(gToolBarWindow, nullptr));
  TbxSetPort(gCurrentWindow);
}

void ServeToolBar(EventRecord& event) {
  if (!gToolBarWindow) return;
  UpdateToolBarState();
  if (event.what == kUpdateEvent && event.window == gToolBarWindow) {
    DrawToolBar();
    event.what = kNullEvent;
  } else if (event.what == kMouseDown && TbxFindWindow(event.where).window == gToolBarWindow) {
    ClickToolBar(event);
  }
}

MenuChoice MenuChoiceOfEvent(const EventRecord& event) {
  if (event.message != kToolEventMessage) return TbxMenuSelect(event.where);
  return MenuChoice::FromPacked(static_cast<int32_t>(event.when));
}

std::optional<ToolTip> FindTipForPoint(Point point) {
  const ToolButton* button = ButtonAt(point);
  if (!button) return std::nullopt;
  const auto [menu, item] = button->command;
  return ToolTip{TbxGetMenuItemText(TbxGetMenuHandle(menu), item), button->HitRect()};
}

}  // namespace zq
