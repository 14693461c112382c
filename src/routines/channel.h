#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "language/dispatch/routine_call.h"
#include "platform/files/files.h"
#include "platform/memory/bytes.h"
#include "platform/system/clock.h"
#include "platform/system/four_cc.h"
#include "platform/system/serial_ports.h"

// The process channel: a byte stream on a text document or on a serial port, one a process.
// Every transfer of the channel routines goes through WriteChannelBytes and ReadChannelBytes; a
// failure is reported, ends the routine's remaining transfers through gLanguageError or `failed`,
// and leaves OK at 0.

namespace zq {

using CharacterMap = std::array<uint8_t, 256>;
CharacterMap IdentityCharacterMap();
// A 'FILT' document: its first 256 bytes are the map, byte i the replacement of character i.
inline constexpr FourCC kCharacterMapType = "FILT"_cc;
std::optional<CharacterMap> CharacterMapOfDocument(ByteSpan bytes);

struct ChannelState {
  enum class Kind : uint8_t { kNone, kDocument, kSerial };
  Kind kind = Kind::kNone;
  FileRef document = FileRef::kNone;
  SerialPortRef output = kNoSerialPort;
  SerialPortRef input = kNoSerialPort;
  Ticks timeoutTicks = 0;  // of every wait on the port; 0 waits without limit
  Bytes received;          // taken from the port's driver and not yet consumed
  CharacterMap inputMap = IdentityCharacterMap();   // applied to text received
  CharacterMap outputMap = IdentityCharacterMap();  // applied to text sent

  // Of one routine call.
  bool failed = false;
  int32_t lastReadCount = 0;  // what the last document read delivered
  bool quietReads = false;    // document read errors are not reported

  ChannelState() = default;
  ChannelState(const ChannelState&) = delete;
  ~ChannelState() { Close(); }
  // Closes the document or the port's drivers; the channel is then none.
  void Close();
  bool IsSerial() const { return kind == Kind::kSerial; }
};
// The running process's channel.
ChannelState& CurrentChannel();

[[nodiscard]] bool WriteChannelBytes(ByteSpan bytes);
// On a document a read may deliver fewer (lastReadCount); true unless it failed.
[[nodiscard]] bool ReadChannelBytes(MutableByteSpan buffer);

// Stores a value received for a variable as routine 81 does: an element, or a whole variable of
// no fixed kind, takes it as it is; a declared one converts it or raises error 54.
void StoreReceivedValue(RoutineCallFrame& frame, const VariableRef& variable, TypedValue value);

// The value of a tag and its payload as they came on the channel; nothing for a payload that no
// value of the tag can be, or a tag that is not known.
std::optional<TypedValue> ValueOfChannelItem(uint8_t tag, Bytes payload);

// Routines 80 and 81, on values; 78 and 79, on records.
void InstallChannelValueRoutines();

}  // namespace zq
