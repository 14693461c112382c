/*
 * Shows the program's frame in an SDL window and passes SDL's events, clipboard, cursors and sound
 * through the Backend interface. OpenSdlBackend sets hints, starts SDL's video, picks a placement
 * and hands the window to an SdlBackend, which owns it and shuts SDL down when destroyed.
 * ReadInput lets Notice look at each event for signs that the window needs repainting or the
 * clipboard may have changed, then gives the event to the translator. Present copies the changed
 * parts of the frame to the window's surface. Sound runs on a device opened for one sound and
 * closed once its time is up.
 */
#include "platform/backends/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/backends/sdl_input.h"
#include "platform/backends/x_errors.h"
#include "platform/system/sanitizers.h"
#include "platform/system/scoped.h"

#ifdef ZQ_ADDRESS_SANITIZER
// The message bus's library, which SDL loads, keeps a block for good.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus"; }
// Without this the sanitizer would list the suppressed leaks on each exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace zq {
namespace {

constexpr Point kSmallestFrame{640, 480};
constexpr Point kUsualFrame{1024, 700};
constexpr int kCursorSide = 16;

// Where there is no sound device, the sound libraries under SDL write their complaints to standard
// error. A beep that cannot be heard is no news to the user, and the terminal is not the place.
class QuietStandardError : Pinned {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    // Flushed before the switch, so that text already buffered still reaches the real standard
    // error; the destructor flushes again, so that text buffered meanwhile goes to the sink. The
    // descriptor belongs to the whole process, so output of other threads is lost too while this
    // object lives.
    std::fflush(stderr);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink >= 0) {
      dup2(sink, STDERR_FILENO);
      close(sink);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

Rect FromSdl(const SDL_Rect& rect) { return Rect::FromSize({rect.x, rect.y}, rect.w, rect.h); }

Rect UsableArea(int display) {
  // This usual area stands if SDL cannot tell the bounds of the display.
  SDL_Rect area{0, 0, kUsualFrame.h, kUsualFrame.v};
  SDL_GetDisplayUsableBounds(display, &area);
  return FromSdl(area);
}

// Keeps the wanted rectangle only if it has at least the smallest size and lies wholly within the
// usable area of one display. Otherwise the usual size, cut down to what the first display offers,
// is centred there: a usable area of 800 by 600 gives a frame of 800 by 600.
Rect ChoosePlacement(const Rect& wanted) {
  const bool largeEnough =
      wanted.Width() >= kSmallestFrame.h && wanted.Height() >= kSmallestFrame.v;
  for (int display = 0; largeEnough && display < SDL_GetNumVideoDisplays(); ++display) {
    if (UsableArea(display).Contains(wanted)) return wanted;
  }
  const Rect area = UsableArea(0);
  return Rect::FromSize({}, std::min(kUsualFrame.h, area.Width()),
                        std::min(kUsualFrame.v, area.Height()))
      .CentredIn(area);
}

// The caller owns the result, which is null if SDL cannot make the cursor. A new CursorShape needs
// its entry in the table at the same position, since the shape's value is the index.
SDL_Cursor* MakeCursor(const Cursor& cursor) {
  // In the order of CursorShape.
  constexpr SDL_SystemCursor kSystemCursors[] = {
      SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_CROSSHAIR,
      SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_SIZEWE,
      SDL_SYSTEM_CURSOR_SIZENS,    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW};
  if (cursor.shape != CursorShape::kOwnImage) {
    return SDL_CreateSystemCursor(kSystemCursors[size_t(cursor.shape)]);
  }
  uint8_t image[2 * kCursorSide];
  uint8_t mask[2 * kCursorSide];
  // SDL wants the leftmost pixel in the highest bit of the first byte, hence big-endian rows:
  // 0x8001 becomes the bytes 0x80 and 0x01, the two outermost pixels.
  for (int row = 0; row < kCursorSide; ++row) {
    StoreInteger<uint16_t>(image + 2 * row, cursor.image[row], ByteOrder::kBig);
    StoreInteger<uint16_t>(mask + 2 * row, cursor.mask[row], ByteOrder::kBig);
  }
  return SDL_CreateCursor(image, mask, kCursorSide, kCursorSide, cursor.hotSpot.h,
                          cursor.hotSpot.v);
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SDL_Window* window) : window_(window) {}
  ~SdlBackend() override;

  Point FrameSize() const override;
  void ReadInput(const InputPoll& poll, std::deque<Input>& input) override;
  bool ShowsPixels() const override { return true; }
  void Present(const BitMap& frame, std::span<const Rect> changed) override;
  void SetCursor(const Cursor& cursor, bool visible) override;

  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
  int ClipboardChangeCount() override { return clipboardChanges_; }

  void Play(const SampledSound& sound) override;
  void PlayFile(const std::filesystem::path& file) override;
  bool IsPlaying() override;
  void StopPlaying() override;

  Rect Placement() const override;
  Point DesktopSize() const override;
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void Raise() override;
  bool IsMinimised() const override { return SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED; }

 private:
  void Notice(const SDL_Event& event);
  void StartSound(SDL_AudioSpec format, ByteSpan samples);

  SDL_Window* window_;
  SdlInputTranslator translator_;
  // Set when the window's contents may be lost or its size has changed; the next Present then
  // ignores its list of changes and copies the whole frame.
  bool presentsAll_ = true;
  // Each cursor is made once and kept until the destructor frees it. A null is kept too, so a
  // cursor that could not be made is not tried again.
  std::vector<std::pair<Cursor, SDL_Cursor*>> cursors_;
  int clipboardChanges_ = 0;
  // Empty until the first sound. Once false it stays false, and later sounds are dropped without
  // another attempt.
  std::optional<bool> hasAudio_;
  SDL_AudioDeviceID audio_ = 0;
  // On the clock of SDL_GetTicks64; means something only while audio_ is not 0.
  uint64_t soundEnd_ = 0;
};

// The device, the cursors and the window all belong to SDL, so they must go before SDL_Quit.
SdlBackend::~SdlBackend() {
  StopPlaying();
  for (const auto& [cursor, made] : cursors_) SDL_FreeCursor(made);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

Point SdlBackend::FrameSize() const {
  Point size;
  SDL_GetWindowSize(window_, &size.h, &size.v);
  return size;
}

void SdlBackend::ReadInput(const InputPoll& poll, std::deque<Input>& input) {
  // Nothing else closes the device when a sound runs out, so it stays open until input is next
  // read.
  if (audio_ && !IsPlaying()) StopPlaying();
  SDL_Event event;
  // Only the first call may wait; the rest empty the queue without waiting. Translate frees the
  // text of drop events, so the event must not be used after it.
  for (int got = SDL_WaitEventTimeout(&event, poll.waitMilliseconds); got;
       got = SDL_PollEvent(&event)) {
    Notice(event);
    translator_.Translate(event, input);
  }
}

void SdlBackend::Notice(const SDL_Event& event) {
  const int windowEvent = event.type == SDL_WINDOWEVENT ? event.window.event : 0;
  if (windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED) {
    presentsAll_ = true;
  }
  // Not every desktop announces a change; coming back from another program is a sign too.
  if (event.type == SDL_CLIPBOARDUPDATE || windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED) {
    ++clipboardChanges_;
  }
}

void SdlBackend::Present(const BitMap& frame, std::span<const Rect> changed) {
  if (std::exchange(presentsAll_, false)) changed = {&frame.bounds, 1};
  // Fetched anew each time, because a resize makes the former surface invalid.
  SDL_Surface* surface = changed.empty() ? nullptr : SDL_GetWindowSurface(window_);
  if (!surface) return;
  // The window may already have another size than the frame, so only the part common to both is
  // copied. Rect takes top, left, bottom, right, hence the height before the width.
  const Rect shared = frame.bounds.Intersection({0, 0, surface->h, surface->w});
  std::vector<SDL_Rect> copied;
  for (const Rect& area : changed) {
    const Rect rect = area.Intersection(shared);
    if (rect.IsEmpty()) continue;
    // With a pitch of 4096 and 4 bytes per pixel, top 10 and left 20 give the offset 40960 + 80 =
    // 41040.
    uint8_t* target = static_cast<uint8_t*>(surface->pixels) + rect.top * surface->pitch +
                      rect.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(rect.Width(), rect.Height(), SDL_PIXELFORMAT_XRGB8888,
                      frame.PixelAddress(rect.TopLeft()), frame.rowBytes, surface->format->format,
                      target, surface->pitch);
    copied.push_back({rect.left, rect.top, rect.Width(), rect.Height()});
  }
  SDL_UpdateWindowSurfaceRects(window_, copied.data(), int(copied.size()));
}

void SdlBackend::SetCursor(const Cursor& cursor, bool visible) {
  auto known = std::find_if(cursors_.begin(), cursors_.end(),
                            [&](const auto& entry) { return entry.first == cursor; });
  if (known == cursors_.end()) known = cursors_.insert(known, {cursor, MakeCursor(cursor)});
  if (known->second) SDL_SetCursor(known->second);
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::string SdlBackend::ClipboardText() {
  const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

// The sound system is started only when there is something to hear.
void SdlBackend::StartSound(SDL_AudioSpec format, ByteSpan samples) {
  constexpr int kBufferSamples = 1024;
  constexpr uint64_t kDrainMilliseconds = 200;
  StopPlaying();
  format.samples = kBufferSamples;
  {
    const QuietStandardError quiet;
    // Tried at most once; the block ends right after the opening, so that standard error is muted
    // no longer than needed.
    if (!hasAudio_) hasAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No changes of format are allowed, so SDL converts for the device and the samples keep the
    // rate that the end time below is worked out from.
    if (*hasAudio_) audio_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
  }
  if (!audio_) {
    hasAudio_ = false;
    return;
  }
  // SDL copies the samples, so PlayFile may free its own as soon as this returns. The device opens
  // paused and is silent until the next call.
  SDL_QueueAudio(audio_, samples.data(), uint32_t(samples.size()));
  SDL_PauseAudioDevice(audio_, 0);
  const uint64_t bytesPerSecond =
      uint64_t(format.freq) * format.channels * SDL_AUDIO_BITSIZE(format.format) / 8;
  // The extra time lets the device play out what it has buffered before it is closed. 11025 bytes
  // of 8-bit mono at 11025 Hz last 1000 ms, so the end lies 1200 ms ahead.
  soundEnd_ = SDL_GetTicks64() + samples.size() * 1000 / bytesPerSecond + kDrainMilliseconds;
}

void SdlBackend::Play(const SampledSound& sound) {
  StartSound({.freq = sound.rate, .format = AUDIO_U8, .channels = 1}, sound.samples);
}

void SdlBackend::PlayFile(const std::filesystem::path& file) {
  // Comes before the loading, so that even a file that cannot be read ends the earlier sound.
  StopPlaying();
  SDL_AudioSpec format{};
  uint8_t* samples = nullptr;
  uint32_t size = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &samples, &size)) return;
  StartSound(format, {samples, size});
  SDL_FreeWAV(samples);
}

bool SdlBackend::IsPlaying() { return audio_ && SDL_GetTicks64() < soundEnd_; }

void SdlBackend::StopPlaying() {
  // Zeroing the handle makes a second call harmless; 0 is never an open device.
  if (audio_) SDL_CloseAudioDevice(std::exchange(audio_, 0));
}

Rect SdlBackend::Placement() const {
  Point corner;
  SDL_GetWindowPosition(window_, &corner.h, &corner.v);
  return Rect::FromCorners(corner, corner + FrameSize());
}

Point SdlBackend::DesktopSize() const {
  // The index is negative on failure; the first display serves then.
  const Rect area = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(window_)));
  return {area.Width(), area.Height()};
}

void SdlBackend::Raise() {
  if (IsMinimised()) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

// SDL's defaults suit a game.
void AskForDesktopManners() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The click that activates the window also arrives as a mouse button event.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Closing the window then sends its close request alone, without a quit event after it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Without this SDL would settle for a driver that shows nothing.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

}  // namespace

std::unique_ptr<Backend> OpenSdlBackend(const std::string& title, const Rect& placement,
                                        std::string& problem) {
  // Must precede SDL_Init, which reads the choice of driver.
  AskForDesktopManners();
  const bool displayNamed = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
  if (SDL_getenv("DISPLAY")) IgnoreXErrorsOnGoneWindows();
  if (!displayNamed || SDL_Init(SDL_INIT_VIDEO) != 0) {
    problem = displayNamed ? std::string("the display does not answer (") + SDL_GetError() + ")"
                           : "there is no display";
    return nullptr;
  }
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    // The driver is known only after SDL_Init, and the hint has to be in place before Present
    // first asks for the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const Rect rect = ChoosePlacement(placement);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), rect.left, rect.top, rect.Width(),
                                        rect.Height(), SDL_WINDOW_RESIZABLE);
  if (!window) {
    // Copied before SDL_Quit, which may discard the message.
    problem = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kSmallestFrame.h, kSmallestFrame.v);
  // Without text input there are no SDL_TEXTINPUT events, and ordinary typing would be lost.
  SDL_StartTextInput();
  return std::make_unique<SdlBackend>(window);
}

}  // namespace zq
