#include <algorithm>

#include "language/dispatch/routine_call.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port.h"
#include "platform/resources/resources.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/scrap.h"
#include "routines/install.h"

// The clipboard, by type, and the choice menu at the mouse. 'TEXT' is the desktop's clipboard as
// well; the other types stay in the program.

namespace zq {
namespace {

constexpr FourCC kTextScrap = "TEXT"_cc;
constexpr FourCC kPictureScrap = "PICT"_cc;
constexpr size_t kTypeLength = 4;
constexpr int32_t kLongestClipboardText = 32000;
constexpr size_t kLongestMenuItem = 255;
constexpr int kPopUpOffset = 8;
constexpr int kPopUpMenu = -1;  // inserted as a pop-up menu, not in the bar

// The type that a string of at least four characters names.
std::optional<FourCC> TypeArgument(RoutineCallFrame& frame) {
  const Str255 text = GetArgString(frame, 1);
  if (text.size() < kTypeLength) return std::nullopt;
  return MakeFourCC(text.View().substr(0, kTypeLength));
}

// The size of text is that of what the desktop holds now.
void ClipboardSizeRoutine(RoutineCallFrame& frame) {
  const std::optional<FourCC> type = TypeArgument(frame);
  if (!type) return SetResultLong(frame, 0);
  if (*type != kTextScrap) return SetResultLong(frame, TbxGetScrap(nullptr, *type));
  const std::optional<Bytes> text = ReadScrap(kTextScrap);
  SetResultLong(frame, text ? int32_t(text->size()) : kErrNoScrapOfType);
}

void ClipboardToBlobRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const std::optional<FourCC> type = TypeArgument(frame);
  std::optional<Bytes> data = type ? ReadScrap(*type) : std::nullopt;
  const bool copied = data.has_value();
  AssignBlobArgument(frame, 2, data ? std::move(*data) : Bytes());
  SetOK(copied && !gLanguageError);
}

void ClearClipboardRoutine(RoutineCallFrame&) { TbxZeroScrap(); }

// Data of a type that is there already replaces everything; of a new type it goes beside it.
void BlobToClipboardRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const std::optional<FourCC> type = TypeArgument(frame);
  TypedValue slot;
  const std::optional<Bytes> blob = GetBlobArgument(frame, 2, slot);
  if (!type || !blob) return SetOK(false);
  if (TbxGetScrap(nullptr, *type) >= 0) TbxZeroScrap();
  SetOK(TbxPutScrap(*type, *blob) == kNoErr);
}

// The clipboard holds the picture without the trailer that values keep.
void PictureToClipboardRoutine(RoutineCallFrame& frame) {
  ClearOK();
  TypedValue slot;
  const std::optional<Bytes> picture = GetPictureArgument(frame, 1, slot);
  TbxZeroScrap();
  const size_t size = picture && picture->size() > kPictureTrailerSize
                          ? picture->size() - kPictureTrailerSize
                          : 0;
  if (size == 0) return SetOK(false);
  SetOK(TbxPutScrap(kPictureScrap, ByteSpan(*picture).first(size)) == kNoErr);
}

void ClipboardToPictureRoutine(RoutineCallFrame& frame) {
  ClearOK();
  std::optional<Bytes> data = ReadScrap(kPictureScrap);
  const bool copied = data && !data->empty();
  Bytes picture = copied ? std::move(*data) : Bytes();
  if (copied) picture.resize(picture.size() + kPictureTrailerSize, 0);
  AssignPictureArgument(frame, 1, std::move(picture));
  SetOK(copied && !gLanguageError);
}

void TextToClipboardRoutine(RoutineCallFrame& frame) {
  ClearOK();
  TbxZeroScrap();
  const std::string text = GetArgText(frame, 1);
  SetOK(TbxPutScrap(kTextScrap, AsBytes(text)) == kNoErr);
}

// A text of more than 32,000 bytes is not taken. The desktop is asked each time: another program
// may have put text there since.
void ClipboardTextRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const std::optional<Bytes> data = ReadScrap(kTextScrap);
  const bool copied = data && !data->empty() && std::ssize(*data) <= kLongestClipboardText;
  SetResultText(frame, copied ? AsText(*data) : std::string_view());
  SetOK(copied);
}

// The items are the pieces between the semicolons; a piece of more than 255 characters goes on
// in the next item.
std::vector<std::string_view> MenuItems(std::string_view text) {
  std::vector<std::string_view> items;
  for (;;) {
    const size_t end = std::min(text.find(';'), text.size());
    std::string_view piece = text.substr(0, end);
    do {
      items.push_back(piece.substr(0, kLongestMenuItem));
      piece.remove_prefix(std::min(piece.size(), kLongestMenuItem));
    } while (!piece.empty());
    if (end == text.size()) return items;
    text.remove_prefix(end + 1);
  }
}

void ChoiceMenuRoutine(RoutineCallFrame& frame) {
  const Point where = TbxLocalToGlobal(TbxGetMouse()) - Point{kPopUpOffset, kPopUpOffset};
  int id = TbxUniqueID("MENU"_cc);
  while (TbxGetMenuHandle(id)) ++id;
  Menu* menu = TbxNewMenu(id, "");
  if (!menu) return SetResultLong(frame, 0);
  const std::string text = GetArgText(frame, 1);
  for (const std::string_view item : MenuItems(text)) {
    TbxAppendMenu(menu, " ");
    TbxSetMenuItemText(menu, TbxCountMItems(menu), item);
  }
  int32_t chosen = 1;
  GetOptionalArgLong(frame, 2, chosen);
  chosen = std::clamp(chosen, 1, std::max(TbxCountMItems(menu), 1));
  TbxInsertMenu(menu, kPopUpMenu);
  const MenuChoice choice = TbxPopUpMenuSelect(menu, where.v, where.h, chosen);
  TbxDeleteMenu(id);
  TbxDisposeMenu(menu);
  SetResultLong(frame, choice.item);
}

}  // namespace

void InstallClipboardRoutines() {
  InstallRoutine(400, ClipboardSizeRoutine);
  InstallRoutine(401, ClipboardToBlobRoutine);
  InstallRoutine(402, ClearClipboardRoutine);
  InstallRoutine(403, BlobToClipboardRoutine);
  InstallRoutine(521, PictureToClipboardRoutine);
  InstallRoutine(522, ClipboardToPictureRoutine);
  InstallRoutine(523, TextToClipboardRoutine);
  InstallRoutine(524, ClipboardTextRoutine);
  InstallRoutine(542, ChoiceMenuRoutine);
}

}  // namespace zq
