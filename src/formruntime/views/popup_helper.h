#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "formruntime/views/handle_array.h"
#include "platform/graphics/geometry.h"
#include "platform/text/pstring.h"

// The pop-up menu of a dialog item. Its entries come from a string list; an entry that equals one
// of the submenu markers (list 658) loses its first character and opens a submenu: the fonts, the
// sizes, the styles, a menu of marks, the language's commands, or the display formats by field
// type. A choice comes back as a kind and a value. A helper lives while one pop-up is shown.

namespace zq {
struct Menu;
}  // namespace zq

namespace zq::views {

enum class PopupResultKind : int16_t {
  kSizeCancelled = -1,
  kChoice = 0,   // the menu and item chosen, as the layer packs them: menu << 16 | item
  kFont = 1,     // a font number
  kSize = 2,     // a text size
  kStyle = 3,    // the item number in the style menu
  kMark = 4,     // the item number in the mark menu, negated for a marked item
  kCommand = 5,  // a routine number
  kFormat = 6,   // a display format, as a text
};

// A number for every kind but kFormat, which gives its text.
using PopupResult = std::variant<int32_t, Str255>;

enum class SubmenuKind : int16_t {
  kNone = 0,
  kFont = 1,
  kSize = 2,
  kStyle = 3,
  kMark = 4,
  kCommands = 5,
  kFormats = 6
};

// Asks for a size that the size menu does not list; 0 or less when the user cancelled. Without it
// such a choice counts as cancelled.
inline int16_t (*gAskForFontSize)(int16_t currentSize) = nullptr;

void DisposeSubmenu(Menu* menu);

class PopupHelper {
 public:
  static constexpr int kMenuId = 992;
  static constexpr int kFormatMenuBase = 230;  // the five format submenus are 231 to 235
  static constexpr int kFormatVariants = 5;

  PopupHelper();
  ~PopupHelper();
  PopupHelper(const PopupHelper&) = delete;
  PopupHelper& operator=(const PopupHelper&) = delete;

  // Fills the menu from the entries of string list `listId`, up to the first empty one.
  void Load(int16_t listId);
  // Shows the menu with its top left near `local` in the current port, and translates the choice.
  PopupResult Track(Point local, PopupResultKind* resultKind = nullptr);

  SubmenuKind FindSubmenuKind(std::string_view text) const;
  Menu* AttachSubmenu(SubmenuKind kind, int entry);
  void PrepareTypeMenu();

  // Check marks in the submenus; -1 leaves them alone.
  void MarkCurrentStyle(int code);
  void MarkCurrentSize(int size);
  void MarkCurrentFont(int fontNumber);

  Menu* GetMenu() const { return menu_; }
  Menu* FontMenu() const { return fontMenu_; }
  Menu* SizeMenu() const { return sizeMenu_; }
  Menu* StyleMenu() const { return styleMenu_; }
  Menu* MarkMenu() const { return markMenu_; }
  Menu* TypeMenu() const { return typeMenu_; }

 private:
  void Hang(Menu* submenu, Menu* from, int entry);
  void FillFormatMenu(int entry, Menu* submenu, int variant);
  PopupResult Translate(int32_t choice, PopupResultKind& kind) const;

  Menu* menu_;
  HandleArray<Menu*, &DisposeSubmenu> submenus_;
  int16_t listId_ = 0;
  int16_t typeItem_ = 0;
  int16_t currentSize_ = 0;
  bool typeMenuFilled_ = false;
  Menu* fontMenu_ = nullptr;
  Menu* sizeMenu_ = nullptr;
  Menu* styleMenu_ = nullptr;
  Menu* markMenu_ = nullptr;
  Menu* structureMenus_ = nullptr;
  Menu* typeMenu_ = nullptr;
};

}  // namespace zq::views
