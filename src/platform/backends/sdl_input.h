#pragma once

#include <SDL_events.h>

#include "platform/backends/backend.h"

namespace zq {

// Turns SDL's events into the layer's input.
class SdlInputTranslator {
 public:
  void Translate(const SDL_Event& event, std::deque<Input>& input);

 private:
  Input NewInput(Input::Kind kind, Point where = {}) const;
  void TranslateKey(const SDL_KeyboardEvent& event, std::deque<Input>& input);
  void TranslateText(std::string_view utf8, std::deque<Input>& input) const;
  void TranslateButton(const SDL_MouseButtonEvent& event, std::deque<Input>& input) const;
  void TranslateWindowEvent(const SDL_WindowEvent& event, std::deque<Input>& input);

  // As of the event in hand; SDL's own state may be further on.
  Modifiers modifiers_ = 0;
  bool repeating_ = false;
};

}  // namespace zq
