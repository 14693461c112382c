#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/system/error.h"

// The serial ports, named by driver references: port k (from 1) has the output driver -5 - 2k and
// the input driver -4 - 2k. Both drivers of a port share one device, opened by the first of them
// and closed with the last. A driver that has ports installs itself in gSerialDriver; without one
// no port opens and none ever has data waiting.

namespace zq {

using SerialPortRef = int16_t;
inline constexpr SerialPortRef kNoSerialPort = 0;

constexpr SerialPortRef SerialOutputRef(int port) { return SerialPortRef(-5 - 2 * port); }
constexpr SerialPortRef SerialInputRef(int port) { return SerialPortRef(-4 - 2 * port); }
// The port of a driver reference; 0 for none.
constexpr int SerialPortOfRef(SerialPortRef ref) { return ref <= -6 ? (-4 - ref) / 2 : 0; }

inline constexpr Error kErrNoSerialPort{-28};  // the port does not exist or is not open
inline constexpr Error kErrSerialIO{-36};
inline constexpr Error kErrSerialWriteCancelled{-27};

// The settings word: bits 0 to 9 the speed code, 10 and 11 the data bits (0 five, 0x800 six,
// 0x400 seven, 0xC00 eight), 12 and 13 the parity (0 none, 0x1000 odd, 0x3000 even), 14 and 15 the
// stop bits (0x4000 one, 0x8000 one and a half, read as two, 0xC000 two).
struct SerialSpeed {
  uint16_t code;
  uint32_t bitsPerSecond;
};
inline constexpr SerialSpeed kSerialSpeeds[] = {
    {380, 300}, {189, 600}, {94, 1200}, {62, 1800}, {46, 2400},
    {22, 4800}, {10, 9600}, {4, 19200}, {1, 38400}, {0, 57600},
};
inline constexpr uint16_t kSerialSpeedMask = 0x03FF;
inline constexpr uint16_t kSerialDataBitsMask = 0x0C00;
inline constexpr uint16_t kSerialParityMask = 0x3000;
inline constexpr uint16_t kSerialOddParity = 0x1000;
inline constexpr uint16_t kSerialEvenParity = 0x3000;
inline constexpr uint16_t kSerialStopMask = 0xC000;
inline constexpr uint16_t kSerialTwoStopBits = 0xC000;

// The flow control of a port; a flag byte is 0 or 0xFF.
struct HandshakeRecord {
  uint8_t xOnOutput = 0;  // stop sending on XOff
  uint8_t ctsOutput = 0;  // send only while CTS is up
  uint8_t xOn = 0x11;
  uint8_t xOff = 0x13;
  uint8_t errorMask = 0x70;
  uint8_t eventMask = 0x80;
  uint8_t xOnInput = 0;  // send XOff when the input fills
  uint8_t dtrInput = 0;  // drop DTR when the input fills
};

class SerialDriver {
 public:
  virtual ~SerialDriver() = default;
  virtual Error Open(SerialPortRef) { return kErrNoSerialPort; }
  virtual void Close(SerialPortRef) {}
  virtual Error Reset(SerialPortRef, uint16_t /*settings*/) { return kErrNoSerialPort; }
  virtual Error Handshake(SerialPortRef, const HandshakeRecord&) { return kErrNoSerialPort; }
  // The bytes that wait to be read; 0 when there are none or the port fails.
  virtual int32_t BytesWaiting(SerialPortRef port) = 0;
  // Reads exactly as many bytes as the buffer holds, of those that wait.
  virtual Error Read(SerialPortRef, std::span<uint8_t>) { return kErrNoSerialPort; }
  // Starts a write that goes on while the caller polls WritePending; one at a time a port.
  virtual Error StartWrite(SerialPortRef, std::span<const uint8_t>) { return kErrNoSerialPort; }
  // True while bytes of the write remain; an error ends the write.
  virtual Result<bool> WritePending(SerialPortRef) { return false; }
  // Drops what is left of the write.
  virtual void CancelWrite(SerialPortRef) {}
};
inline SerialDriver* gSerialDriver = nullptr;

inline int32_t TbxSerialBytesWaiting(SerialPortRef port) {
  return gSerialDriver && port != kNoSerialPort ? gSerialDriver->BytesWaiting(port) : 0;
}
inline Error TbxSerialOpen(SerialPortRef port) {
  return gSerialDriver ? gSerialDriver->Open(port) : kErrNoSerialPort;
}
inline void TbxSerialClose(SerialPortRef port) {
  if (gSerialDriver) gSerialDriver->Close(port);
}

// The serial devices of the system, in port order: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, each
// group by number.
std::vector<std::string> ListSerialDevices();

// Serial ports on termios, port k being the k-th device of the list.
std::unique_ptr<SerialDriver> MakeTermiosSerialDriver(std::vector<std::string> devices);

}  // namespace zq
