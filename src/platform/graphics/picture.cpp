/*
 * Starts and ends the recording of pictures, gives access to their frames, and hands playback to
 * PlayPicture. A recording belongs to the port that was current when it was opened, so that port
 * must be current again when it is closed. The pixel hook is shared by all playback started here
 * and stays until another is installed.
 */
#include "platform/graphics/picture.h"

#include "platform/graphics/geometry_codec.h"
#include "platform/graphics/picture/picture_player.h"
#include "platform/graphics/port_recordings.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"

namespace zq {

void TurnPictureHeader(MutableByteSpan picture, ByteOrder stored) {
  if (stored == kNativeOrder || picture.size() < size_t(kPictureHeaderSize)) return;
  TbxSwap16Array(picture.first(size_t(kPictureHeaderSize)));
}

namespace {

constexpr size_t kFrameOffset = 2;

PicturePixelHook gPicturePixelHook = nullptr;

}  // namespace

Rect PictureFrame(ByteSpan picture) {
  ByteReader reader(picture, kNativeOrder);
  reader.Skip(kFrameOffset);
  const Rect frame = ReadRect(reader);
  return reader.Ok() ? frame : Rect{};
}

void SetPictureFrame(PicHandle picture, const Rect& frame) {
  if (picture.Size() < kPictureHeaderSize) return;
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, frame);
  // The frame's 8 bytes after the 2 of the size end exactly at the header's 10, so the size test
  // above covers the copy. The size word is left as it was.
  std::copy(writer.View().begin(), writer.View().end(), picture.Data() + kFrameOffset);
}

PicHandle TbxOpenPicture(const Rect& frame) {
  Port& port = *TbxGetPort();
  const PicHandle picture = port.IsRecordingPicture() ? nullptr : TbxNewHandle(kPictureHeaderSize);
  // Returning before the pen is hidden keeps hiding and showing in balance, as no recorder will
  // exist for TbxClosePicture to find.
  if (!picture) return nullptr;
  SetPictureFrame(picture, frame);
  TbxHidePen();
  port.recordings->picture.emplace(port, frame, picture);
  return picture;
}

void TbxClosePicture() {
  auto& recorder = TbxGetPort()->recordings->picture;
  // A close without a recording must not reach TbxShowPen, which would undo someone else's hiding
  // of the pen.
  if (!recorder) return;
  recorder->Finish();
  recorder.reset();
  TbxShowPen();
}

void TbxPicComment(int16_t kind, ByteSpan data) { CurrentDrawProcs().CommentProc(kind, data); }

void TbxKillPicture(PicHandle picture) {
  if (picture) TbxDisposeHandle(picture);
}

void TbxDrawPicture(ByteSpan picture, const Rect& destination) {
  PlayPicture(picture, destination, gPicturePixelHook);
}

void TbxDrawPicture(PicHandle picture, const Rect& destination) {
  // Playing works on a plain span of the handle's bytes, so they must stay in place until it
  // returns.
  const ScopedHandleLock lock(picture);
  TbxDrawPicture(picture.Span(), destination);
}

PicHandle TbxGetPicture(int16_t id) { return TbxGetResource("PICT"_cc, id); }

void TbxInstallHookRecord(PicturePixelHook hook) { gPicturePixelHook = hook; }

}  // namespace zq
