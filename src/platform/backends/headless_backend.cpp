#include "platform/backends/headless_backend.h"

namespace zq {

void HeadlessBackend::Send(Input input) {
  if (input.kind == Input::Kind::kResized) size_ = input.where;
  input.when = TbxPeekTickCount();
  pending_.push_back(std::move(input));
}

void HeadlessBackend::ReadInput(const InputPoll& poll, std::deque<Input>& input) {
  if (pending_.empty() && input.empty() && onPoll) onPoll(poll);
  // Even a look in passing takes some time, or a loop that waits for the clock would never end.
  if (pending_.empty() && IsClockVirtual()) AdvanceVirtualClock(std::max(poll.waitMilliseconds, 1));
  std::move(pending_.begin(), pending_.end(), std::back_inserter(input));
  pending_.clear();
}

void HeadlessBackend::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  ++clipboardChanges_;
}

}  // namespace zq
