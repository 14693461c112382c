#pragma once

#include "platform/graphics/port.h"

// Each guard puts back, at the end of its scope, something of the port that was current at its
// start. A port that has gone meanwhile is left alone.

namespace zq {

bool IsLivePort(const Port* port);

class [[nodiscard]] ScopedPort : Pinned {
 public:
  ScopedPort() = default;
  explicit ScopedPort(Port* port) { TbxSetPort(port); }
  ~ScopedPort() { TbxSetPort(saved_); }

 private:
  Port* saved_ = TbxGetPort();
};

template <class State, State Port::*member>
class [[nodiscard]] ScopedPortState : Pinned {
 public:
  ScopedPortState() = default;
  explicit ScopedPortState(State state) { port_->*member = std::move(state); }
  ~ScopedPortState() {
    if (IsLivePort(port_)) port_->*member = std::move(saved_);
  }
  const State& Saved() const { return saved_; }

 private:
  Port* port_ = TbxGetPort();
  State saved_ = port_->*member;
};

using ScopedPen = ScopedPortState<PenState, &Port::pen>;
using ScopedColours = ScopedPortState<PortColours, &Port::colours>;
using ScopedTextState = ScopedPortState<TextState, &Port::text>;
using ScopedDrawProcs = ScopedPortState<DrawProcs*, &Port::procs>;
// With an argument, replaces the clip.
using ScopedClip = ScopedPortState<Region, &Port::clipRgn>;

// Narrows the clip to what it shares with an area.
class [[nodiscard]] ScopedClipWithin : public ScopedClip {
 public:
  explicit ScopedClipWithin(const Region& area) : ScopedClip(TbxGetClip().Intersection(area)) {}
};

// Pen, colours, text state, background pattern and clip together.
class [[nodiscard]] ScopedDrawingState {
  ScopedPen pen_;
  ScopedColours colours_;
  ScopedTextState text_;
  ScopedPortState<Pattern, &Port::backPattern> backPattern_;
  ScopedClip clip_;
};

}  // namespace zq
