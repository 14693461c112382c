/*
 * Looks up and applies text styles through one shared current list. EnsureStyleList fills it from
 * the database when it is empty, and the lookups by id go through it. LoadStyleList puts a
 * dialog's list in its place and hands back the previous one, which the caller restores with
 * SetStyleListHandle. Closing the structure empties it, so the next lookup reads again.
 */
#include "forms/library/text_styles.h"

#include <map>

#include "foundation/resources/resource_manager.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/graphics.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr int16_t kDatabaseStyleList = 128;
constexpr int16_t kDefaultStyle = 803;  // one entry, without a list's head

// Null means that no list is current. Dialog lists stay in the map once read, whatever becomes of
// the current one.
StyleListHandle gCurrentList;
std::map<int, StyleListHandle> gDialogLists;  // by range

// Font numbers can differ from one system to the next, so the number is looked up again by the
// stored font name, unless the spec has a reserved font.
StyleListHandle WithLocalFonts(StyleList list) {
  for (StyleListEntry& entry : list) {
    StyleFontSpec& spec = entry.OwnFont();
    spec.font = spec.reservedFont ? spec.reservedFont : TbxGetFNum(spec.fontName);
  }
  return std::make_shared<StyleList>(std::move(list));
}

// Builds the list for a database that has none, from the single default entry. An unreadable entry
// gives an empty list.
StyleListHandle MakeDatabaseList() {
  ByteReader reader(TbxGetResource(kStyleListType, kDefaultStyle).Span(), kNativeOrder);
  const StyleListEntry entry = ReadStyleListEntry(reader);
  StyleListHandle list = WithLocalFonts(reader.Ok() ? StyleList{entry} : StyleList());
  // Where the structure takes no changes, the list lives in memory alone.
  const OwnedHandle stored(TbxNewHandleFrom(WriteStyleList(*list)));
  if (stored && !AddResourceAndWrite(stored.Get(), kStyleListType, kDatabaseStyleList))
    IgnoreError(UpdateResourceFile(CurrentResourceFileRef()));
  return list;
}

const DatabaseHookRegistration kHooks({.structureClosing = ForgetStyleList});

}  // namespace

// The reference holds as long as the list stays current or someone else owns it, so take it again
// after a call that changes the current list.
StyleList& EnsureStyleList() {
  if (gCurrentList) return *gCurrentList;
  const Result<RawHandle> stored = GetResourceOrError(kStyleListType, kDatabaseStyleList);
  if (stored) {
    gCurrentList = WithLocalFonts(ReadStyleList(stored->Span()));
  } else if (stored.GetError() == kErrResNotFound) {
    gCurrentList = MakeDatabaseList();
  } else {
    // A list that cannot be read just now must not be written over.
    gCurrentList = std::make_shared<StyleList>();
  }
  return *gCurrentList;
}

int GetStyleIndex(int16_t styleId) {
  if (styleId == kNoStyle) return -1;
  const StyleList& list = EnsureStyleList();
  // The search runs from the end: of two styles with the same id the later one wins, and a miss
  // ends at -1.
  int index = static_cast<int>(list.size()) - 1;
  while (index >= 0 && list[index].id != styleId) --index;
  return index;
}

int16_t GetStyleIdAt(int index) {
  const StyleList& list = EnsureStyleList();
  return index >= 0 && index < std::ssize(list) ? list[index].id : 0;
}

FontSpec GetStyleFont(int16_t styleId) {
  const int index = GetStyleIndex(styleId);
  if (index < 0) return {.font = kApplicationFont};
  const StyleFontSpec& spec = EnsureStyleList()[index].OwnFont();
  return {spec.font, spec.size, spec.face};
}

void ApplyStyle(int16_t styleId, uint8_t extraFace) {
  FontSpec font = GetStyleFont(styleId);
  // The extra face is added to the style's own and can take nothing away from it.
  font.face |= extraFace;
  TbxSetFont(font);
}

int GetStyleLineHeight(int16_t styleId) {
  // The measure is of the port's current font, so the style must be applied first, and it stays
  // applied afterwards.
  ApplyStyle(styleId);
  return TbxGetFontInfo().LineHeight() + 1;
}

StyleListHandle LoadStyleList(int16_t dialogListId) {
  // The cast puts negative ids in the upper ranges: 6000 falls in range 2, and -5536, read as
  // 60000, in range 20.
  StyleListHandle& list = gDialogLists[static_cast<uint16_t>(dialogListId) / kDialogStyleListRange];
  if (!list) {
    if (const RawHandle stored = TbxGetResource(kDialogStyleListType, dialogListId))
      list = WithLocalFonts(ReadStyleList(stored.Span()));
  }
  // When the resource is missing the list is null and becomes current as such: the next lookup
  // then takes the database's list, and the next load tries the resource again.
  return std::exchange(gCurrentList, list);
}

void SetStyleListHandle(StyleListHandle list) { gCurrentList = std::move(list); }

Error SaveDialogStyleList(int16_t dialogListId) {
  OwnedHandle copy(TbxNewHandleFrom(WriteStyleList(EnsureStyleList())));
  if (!copy) return kErrMemoryFull;
  if (Error error = TbxAddResource(copy.Get(), kDialogStyleListType, dialogListId)) return error;
  // Once added, the handle belongs to the resource file, so the copy gives it up here.
  if (Error error = TbxWriteResource(copy.Release())) return error;
  return TbxUpdateResFile(TbxCurResFile());
}

void SetStyleFontByName(std::string_view styleName, int specNumber, std::string_view fontName,
                        uint8_t size, uint8_t face) {
  for (StyleListEntry& entry : EnsureStyleList()) {
    if (specNumber < 1 || specNumber > std::ssize(entry.fonts)) return;
    if (CompareTextWildcard(entry.name, styleName) != TextOrder::kEqual) continue;
    StyleFontSpec& spec = entry.fonts[specNumber - 1];
    // A new font replaces the whole spec, so the size and face are carried over.
    if (!fontName.empty()) spec = {fontName, TbxGetFNum(fontName), spec.size, spec.face};
    if (size > 0) spec.size = size;
    if (face > 0) spec.face = face;
  }
}

}  // namespace zq
