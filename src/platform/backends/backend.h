#pragma once

#include <deque>
#include <filesystem>
#include <span>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/memory/bytes.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"

namespace zq {

// One thing that the user, or the desktop, did to the frame.
struct Input {
  enum class Kind : uint8_t {
    kMouseMoved,
    kMouseDown,
    kMouseUp,
    kWheel,
    kKey,
    kModifiersChanged,
    kResized,
    kFocusGained,
    kFocusLost,
    kCloseRequested,
    kQuitRequested,
    kFileDropped,
  };

  Kind kind = Kind::kMouseMoved;
  Modifiers modifiers = 0;
  Point where;  // of the mouse; for kResized the new size
  bool secondaryButton = false;
  int notchesDown = 0;
  char character = 0;
  uint8_t keyCode = 0;
  bool repeated = false;
  Ticks when = 0;
  std::filesystem::path file;
};

// Why the layer asks for input.
struct InputPoll {
  int waitMilliseconds = 0;    // how long it would sleep if none came
  bool waitsForEvent = false;  // false: a tracking loop, or a look in passing
};

// 8-bit unsigned mono samples.
struct SampledSound {
  int rate = 0;
  Bytes samples;
};

// All that the layer needs of a desktop. Texts are UTF-8.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual Point FrameSize() const = 0;
  // Appends what has happened, after waiting as long as the poll allows for anything to happen.
  virtual void ReadInput(const InputPoll& poll, std::deque<Input>& input) = 0;
  virtual bool ShowsPixels() const = 0;
  virtual void Present(const BitMap& frame, std::span<const Rect> changed) = 0;
  virtual void SetCursor(const Cursor& cursor, bool visible) = 0;

  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // Changes whenever the text may have.
  virtual int ClipboardChangeCount() = 0;

  virtual void Play(const SampledSound& sound) = 0;
  virtual void PlayFile(const std::filesystem::path& file) = 0;
  virtual bool IsPlaying() = 0;
  virtual void StopPlaying() = 0;

  virtual Rect Placement() const = 0;
  virtual Point DesktopSize() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void Raise() = 0;
  virtual bool IsMinimised() const = 0;
};

}  // namespace zq
