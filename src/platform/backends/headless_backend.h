#pragma once

#include <functional>

#include "platform/backends/backend.h"

namespace zq {

// A desktop that shows nothing. Its input comes from Send, and a wait in vain only moves the
// virtual clock. What the program asks of it is kept for whoever wants to look.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Point frameSize) : size_(frameSize) {}

  void Send(Input input);

  Point FrameSize() const override { return size_; }
  void ReadInput(const InputPoll& poll, std::deque<Input>& input) override;
  bool ShowsPixels() const override { return false; }
  void Present(const BitMap&, std::span<const Rect>) override {}
  void SetCursor(const Cursor& newCursor, bool visible) override {
    cursor = newCursor;
    cursorVisible = visible;
  }

  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override;
  int ClipboardChangeCount() override { return clipboardChanges_; }

  void Play(const SampledSound& sound) override { sounds.push_back(sound); }
  void PlayFile(const std::filesystem::path& file) override { soundFiles.push_back(file); }
  bool IsPlaying() override { return false; }
  void StopPlaying() override {}

  Rect Placement() const override { return Rect::FromSize({}, size_.h, size_.v); }
  Point DesktopSize() const override { return size_; }
  void SetTitle(const std::string& newTitle) override { title = newTitle; }
  void Raise() override {}
  bool IsMinimised() const override { return false; }

  // Called whenever the layer asks for input and has none in hand.
  std::function<void(const InputPoll&)> onPoll;

  Cursor cursor;
  bool cursorVisible = true;
  std::string title;
  std::vector<SampledSound> sounds;
  std::vector<std::filesystem::path> soundFiles;

 private:
  Point size_;
  std::deque<Input> pending_;
  std::string clipboard_;
  int clipboardChanges_ = 0;
};

}  // namespace zq
