#pragma once

#include <map>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture/opcodes.h"
#include "platform/graphics/port.h"
#include "platform/memory/byte_writer.h"

namespace zq {

// Turns a port's drawing into opcodes. Before each it writes whatever the drawing depends on of the
// port's state, unless the picture has that already.
class PictureRecorder {
 public:
  // The port's pen has been hidden for the recording.
  PictureRecorder(const Port& port, const Rect& frame, PicHandle picture);

  void AddText(std::string_view text, const TextScale& scale);
  void AddLine(Point from, Point to);
  void AddRect(DrawVerb verb, const Rect& rect);
  void AddRoundRect(DrawVerb verb, const Rect& rect, Point oval);
  void AddOval(DrawVerb verb, const Rect& rect);
  void AddArc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle);
  void AddPolygon(DrawVerb verb, const Polygon& polygon);
  void AddRegion(DrawVerb verb, const Region& region);
  void AddBits(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
               TransferMode mode, const Region* mask);
  void AddComment(int16_t kind, ByteSpan data);

  // Puts the picture in its handle.
  void Finish();

 private:
  void Begin(PictureOp op, int addend = 0);
  void BeginShape(PictureOp shape, DrawVerb verb);
  template <class Write>
  void State(PictureOp op, Write write);
  void WordState(PictureOp op, int value);
  void PointState(PictureOp op, Point value);
  void PatternState(PictureOp op, const Pattern& pattern);
  void CommonState();
  void VerbState(DrawVerb verb);
  void AddImage(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask);

  const Port& port_;
  Rect frame_;
  PicHandle picture_;
  int penVisibility_;
  Point origin_;
  ByteWriter out_{ByteOrder::kBig};
  std::map<PictureOp, Bytes> written_;  // the latest data of each state opcode
};

}  // namespace zq
