#pragma once

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "platform/memory/handle.h"

// A picture is recorded drawing: a header (a 16-bit size and the frame, in native order in memory),
// then big-endian opcodes up to an end mark. Other bytes may follow the end mark.

namespace zq {

using PicHandle = RawHandle;

inline constexpr int kPictureHeaderSize = 10;

// The one rule for the header's order, wherever a picture is kept: native in memory, and in the
// byte order of the structure that stores it (big-endian in data files, documents and forms; the
// writer's order in a value stream). Turns the five words between the stored order and memory,
// in either direction; a picture shorter than its header is left alone.
void TurnPictureHeader(MutableByteSpan picture, ByteOrder stored);

// Empty for bytes too short to be a picture.
Rect PictureFrame(ByteSpan picture);
inline Rect PictureFrame(PicHandle picture) { return PictureFrame(picture.Span()); }
void SetPictureFrame(PicHandle picture, const Rect& frame);

// Until TbxClosePicture the pen is hidden, and the current port's drawing goes into the handle,
// which is the caller's. Nil if memory is short or the port is recording already.
PicHandle TbxOpenPicture(const Rect& frame);
// Leaves the handle with no bytes if memory is short.
void TbxClosePicture();
void TbxPicComment(int16_t kind, ByteSpan data = {});
void TbxKillPicture(PicHandle picture);

// Plays a picture with its frame scaled to `destination`, and leaves the port's state as it was.
// Any bytes are safe: playing stops at the first thing that it does not understand.
void TbxDrawPicture(ByteSpan picture, const Rect& destination);
void TbxDrawPicture(PicHandle picture, const Rect& destination);

// The 'PICT' resource, or nil.
PicHandle TbxGetPicture(int16_t id);

// Sees, and may replace, each pixel of the 32-bit images in a picture as it is played.
using PicturePixelHook = Pixel (*)(Pixel);
void TbxInstallHookRecord(PicturePixelHook hook);

}  // namespace zq
