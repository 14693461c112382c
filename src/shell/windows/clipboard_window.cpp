/*
 * Shows the clipboard's picture or text in a single window that the processes share through
 * gClipboardWindow. UpdateClipboardWindow only compares change counts and invalidates; the drawing
 * itself happens in DrawClipboardWindow, between the begin and the end of an update.
 */
#include "shell/windows/clipboard_window.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "platform/ui/scrap.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_chrome.h"
#include "shell/windows/window_kinds.h"

namespace zq {
namespace {

constexpr StringItem kTitle{71, 6};
constexpr Rect kBounds{50, 50, 250, 400};
constexpr int32_t kReference = 2047;
constexpr int kMargin = 16;  // at the right and the bottom, for the grow box
constexpr size_t kLongestText = 32700;

int gShownChangeCount = 0;

void DrawScrap(const Rect& area) {
  const ScopedClip clip(area);
  // A picture wins over text when the clipboard holds both. It is drawn at its own size from the
  // top left corner, and the clip cuts off what passes the area.
  if (const std::optional<Bytes> picture = ReadScrap("PICT"_cc)) {
    TbxDrawPicture(*picture, PictureFrame(*picture).MovedTo({}));
  } else if (const std::optional<Bytes> text = ReadScrap("TEXT"_cc)) {
    TbxSetFont({kSystemFont, kSystemFontSize});
    TbxTextBox(std::string(text->begin(), text->end()).substr(0, kLongestText), area);
  }
}

}  // namespace

void ShowClipboardWindow() {
  if (gClipboardWindow) {
    // The window may have been opened by another process, so it changes owner before it comes
    // forward.
    SetWindowOwner(gClipboardWindow, gCurrentProcessNumber);
    return BringWindowToFront(gClipboardWindow);
  }
  gClipboardWindow = NewProgramWindow({.bounds = kBounds,
                                       .title = GetIndexedString(kTitle).ToString(),
                                       .definition = kZoomDocumentWindow,
                                       .hasCloseBox = true,
                                       .reference = kReference});
  SetWindowKind(gClipboardWindow, "CLIP"_cc);
  TbxSetPort(gClipboardWindow);
  UpdateClipboardWindow();
}

void UpdateClipboardWindow() {
  const int changeCount = TbxInfoScrap().changeCount;
  // While the window is closed the count is not recorded, so a change made in the meantime is
  // still noticed when it opens.
  if (!gClipboardWindow || changeCount == gShownChangeCount) return;
  gShownChangeCount = changeCount;
  const ScopedPort port;
  InvalidateWholeWindow(gClipboardWindow);
}

void DrawClipboardWindow() {
  if (!gClipboardWindow) return;
  const ScopedPort port(gClipboardWindow);
  const Rect whole = gClipboardWindow->portRect;
  TbxBeginUpdate(gClipboardWindow);
  TbxClipRect(whole);
  TbxEraseRect(whole);
  DrawScrap({whole.top, whole.left, whole.bottom - kMargin, whole.right - kMargin});
  DrawGrowBox();
  TbxEndUpdate(gClipboardWindow);
}

void CloseClipboardWindow() {
  // The global is null before the window is disposed of, so nothing called on the way finds a
  // dying window in it. The port is then set anew, as it may have been this window's.
  TbxDisposeWindow(std::exchange(gClipboardWindow, nullptr));
  TbxSetPort(gCurrentWindow);
}

}  // namespace zq
