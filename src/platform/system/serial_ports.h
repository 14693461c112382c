#pragma once

#include <cstdint>

// The serial ports, named by the references that the layer hands out when it opens one. A driver
// that has ports installs itself here; without one no port ever has data waiting.

namespace zq {

using SerialPortRef = int16_t;
inline constexpr SerialPortRef kNoSerialPort = 0;

class SerialDriver {
 public:
  virtual ~SerialDriver() = default;
  // The bytes that wait to be read; 0 when there are none or the port fails.
  virtual int32_t BytesWaiting(SerialPortRef port) = 0;
};
inline SerialDriver* gSerialDriver = nullptr;

inline int32_t TbxSerialBytesWaiting(SerialPortRef port) {
  return gSerialDriver && port != kNoSerialPort ? gSerialDriver->BytesWaiting(port) : 0;
}

}  // namespace zq
