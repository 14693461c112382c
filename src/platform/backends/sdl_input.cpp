/*
 * Turns each SDL event into zero or more Input records, appended to the caller's queue in order. A
 * key press takes one of two paths: special keys and command combinations are reported from the
 * key event, while ordinary typing is reported from the text event that follows it. The translator
 * remembers the modifiers and whether the key repeats, because text, mouse and window events do
 * not bring these along. NewInput stamps the remembered modifiers on every record, so they must be
 * updated before it is called.
 */
#include "platform/backends/sdl_input.h"

#include <SDL.h>

#include "platform/text/charset.h"

namespace zq {
namespace {

struct SpecialKey {
  SDL_Keycode symbol;
  char character;
  uint8_t keyCode;
};
constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, kReturnKey, 36},
    {SDLK_KP_ENTER, kEnterKey, 76},
    {SDLK_TAB, kTabKey, 48},
    {SDLK_BACKSPACE, kBackspaceKey, 51},
    {SDLK_ESCAPE, kEscapeKey, 53},
    {SDLK_DELETE, kDeleteKey, 117},
    {SDLK_INSERT, kHelpKey, 114},
    {SDLK_HOME, kHomeKey, 115},
    {SDLK_END, kEndKey, 119},
    {SDLK_PAGEUP, kPageUpKey, 116},
    {SDLK_PAGEDOWN, kPageDownKey, 121},
    {SDLK_LEFT, kLeftArrowKey, 123},
    {SDLK_RIGHT, kRightArrowKey, 124},
    {SDLK_DOWN, kDownArrowKey, 125},
    {SDLK_UP, kUpArrowKey, 126},
};

// All function keys share one character and differ only in key code. SDL numbers F1 to F12 in
// sequence, so F3 takes entry 2 of kFunctionKeyCodes.
std::optional<SpecialKey> FindSpecialKey(SDL_Keycode symbol) {
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.symbol == symbol) return key;
  }
  if (symbol >= SDLK_F1 && symbol <= SDLK_F12) {
    return SpecialKey{symbol, kFunctionKey, kFunctionKeyCodes[symbol - SDLK_F1]};
  }
  return {};
}

// The right Alt key is left alone: on many keyboards it types characters.
Modifiers ToModifiers(int state) {
  return (state & KMOD_CTRL ? kCommandKey : 0) | (state & KMOD_SHIFT ? kShiftKey : 0) |
         (state & KMOD_CAPS ? kCapsLockKey : 0) | (state & KMOD_LALT ? kOptionKey : 0);
}

// A keyboard of another alphabet gives the letter that a Latin one has in that place.
char CommandCharacter(const SDL_Keysym& key) {
  if (key.sym >= ' ' && key.sym <= '~') return char(key.sym);
  const bool isLetter = key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z;
  // The key in the place of C on a Cyrillic keyboard has a symbol beyond '~', but its scancode
  // gives 'a' + 2, which is 'c'. Other keys outside the ASCII range give 0 and so no input.
  return isLetter ? char('a' + key.scancode - SDL_SCANCODE_A) : 0;
}

}  // namespace

Input SdlInputTranslator::NewInput(Input::Kind kind, Point where) const {
  return {.kind = kind, .modifiers = modifiers_, .where = where, .when = TbxPeekTickCount()};
}

void SdlInputTranslator::Translate(const SDL_Event& event, std::deque<Input>& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      input.push_back(NewInput(Input::Kind::kMouseMoved, {event.motion.x, event.motion.y}));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button, input); break;
    case SDL_MOUSEWHEEL:
      // SDL counts turns away from the user as positive, so a y of -2 becomes 2 notches down.
      input.emplace_back(NewInput(Input::Kind::kWheel)).notchesDown = -event.wheel.y;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key, input); break;
    case SDL_TEXTINPUT: TranslateText(event.text.text, input); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, input); break;
    case SDL_DROPFILE:
      // The path is copied first, as the shared case below frees SDL's string. Dropped text is
      // freed too, but not reported.
      input.emplace_back(NewInput(Input::Kind::kFileDropped)).file = event.drop.file;
      [[fallthrough]];
    case SDL_DROPTEXT: SDL_free(event.drop.file); break;
    case SDL_QUIT: input.push_back(NewInput(Input::Kind::kQuitRequested)); break;
  }
}

// Keys that type text come again as text, with dead keys and the layout applied.
void SdlInputTranslator::TranslateKey(const SDL_KeyboardEvent& event, std::deque<Input>& input) {
  const Modifiers modifiers = ToModifiers(event.keysym.mod);
  // The new state is stored before the comparison, so the kModifiersChanged record already carries
  // it and comes ahead of the key itself. A key release can cause nothing more than this record.
  if (std::exchange(modifiers_, modifiers) != modifiers) {
    input.push_back(NewInput(Input::Kind::kModifiersChanged));
  }
  if (event.type == SDL_KEYUP) return;
  // Kept for the text event that this key press may bring.
  repeating_ = event.repeat != 0;

  Input key = NewInput(Input::Kind::kKey);
  key.repeated = repeating_;
  // Special keys come first, so an arrow key stays an arrow key with Ctrl held.
  if (const std::optional<SpecialKey> special = FindSpecialKey(event.keysym.sym)) {
    key.character = special->character;
    key.keyCode = special->keyCode;
  } else if (modifiers & kCommandKey) {
    key.character = CommandCharacter(event.keysym);
  }
  // A character of 0 means that the key was not handled here; if it types something, TranslateText
  // reports it.
  if (key.character != 0) input.push_back(key);
}

void SdlInputTranslator::TranslateText(std::string_view utf8, std::deque<Input>& input) const {
  // TranslateKey has already reported the character of a command, so its text would count twice.
  if (modifiers_ & kCommandKey) return;
  while (!utf8.empty()) {
    const std::optional<char32_t> codePoint = TakeUtf8Character(utf8);
    const std::optional<uint8_t> character =
        codePoint ? UnicodeToMacRoman(*codePoint) : std::nullopt;
    // Characters without a Mac Roman code are skipped one at a time: "a", a Cyrillic letter and
    // "b" in one event give two key inputs.
    if (!character) continue;
    Input& key = input.emplace_back(NewInput(Input::Kind::kKey));
    key.character = char(*character);
    key.repeated = repeating_;
  }
}

void SdlInputTranslator::TranslateButton(const SDL_MouseButtonEvent& event,
                                         std::deque<Input>& input) const {
  // Other buttons, such as the middle one, give no input at all.
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
  const auto kind = event.state == SDL_PRESSED ? Input::Kind::kMouseDown : Input::Kind::kMouseUp;
  input.emplace_back(NewInput(kind, {event.x, event.y})).secondaryButton =
      event.button == SDL_BUTTON_RIGHT;
}

void SdlInputTranslator::TranslateWindowEvent(const SDL_WindowEvent& event,
                                              std::deque<Input>& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return input.push_back(NewInput(Input::Kind::kResized, {event.data1, event.data2}));
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Keys may have been pressed or released while another program had the keyboard, so the
      // state is asked for afresh.
      modifiers_ = ToModifiers(SDL_GetModState());
      return input.push_back(NewInput(Input::Kind::kFocusGained));
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release of a held key will go to another window, so held modifiers are dropped now or
      // they would seem stuck. Caps Lock is a toggle and stays.
      modifiers_ &= kCapsLockKey;
      return input.push_back(NewInput(Input::Kind::kFocusLost));
    case SDL_WINDOWEVENT_CLOSE: return input.push_back(NewInput(Input::Kind::kCloseRequested));
  }
}

}  // namespace zq
