/*
 * Drives serial ports through termios and lists the devices that can serve as ports. Port N is the
 * Nth path in the list the driver was made with. The input and output refs of a port share one
 * descriptor, one set of modes and one entry in ports_, which lasts until both have closed. A
 * write is queued in that entry: StartWrite sends what the device takes at once, and the caller
 * repeats WritePending until it returns false or an error.
 */
#include "platform/system/serial_ports.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string_view>

// The termios driver. A port's device opens non-blocking, in raw mode; a write goes out in pieces
// as the device takes them, so that the caller may yield and poll meanwhile, or cancel.

namespace zq {
namespace {

constexpr std::string_view kDeviceGroups[] = {"ttyS", "ttyUSB", "ttyACM"};

speed_t SpeedOf(uint16_t code) {
  // Stays at 9600 when the table has no entry for the code.
  uint32_t bits = 9600;
  for (const SerialSpeed& speed : kSerialSpeeds) {
    if (speed.code == (code & kSerialSpeedMask)) bits = speed.bitsPerSecond;
  }
  switch (bits) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B9600;
  }
}

tcflag_t DataBitsOf(uint16_t settings) {
  switch (settings & kSerialDataBitsMask) {
    case 0x0000: return CS5;
    case 0x0800: return CS6;
    case 0x0400: return CS7;
    default: return CS8;
  }
}

class TermiosDriver final : public SerialDriver {
 public:
  explicit TermiosDriver(std::vector<std::string> devices) : devices_(std::move(devices)) {}
  ~TermiosDriver() override {
    for (auto& [port, open] : ports_) ::close(open.fd);
  }

  Error Open(SerialPortRef ref) override {
    const int port = SerialPortOfRef(ref);
    if (port < 1 || size_t(port) > devices_.size()) return kErrNoSerialPort;
    // The port's other ref may have opened the device already. Users are bits and not a count, so
    // opening the same ref twice still takes only one Close.
    if (auto found = ports_.find(port); found != ports_.end()) {
      found->second.users |= UserBit(ref);
      return kNoErr;
    }
    // O_NOCTTY keeps the device from becoming the program's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier, and makes a full output buffer return EAGAIN, on which
    // WritePending relies.
    const int fd = ::open(devices_[size_t(port - 1)].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return kErrNoSerialPort;
    termios mode{};
    // A device that refuses terminal modes still opens, but a later Reset or Handshake on it
    // fails.
    if (::tcgetattr(fd, &mode) == 0) {
      ::cfmakeraw(&mode);
      // Ignore the modem's carrier line, and enable the receiver.
      mode.c_cflag |= CLOCAL | CREAD;
      (void)::tcsetattr(fd, TCSANOW, &mode);
    }
    ports_[port] = {.fd = fd, .users = UserBit(ref)};
    return kNoErr;
  }

  void Close(SerialPortRef ref) override {
    const auto found = ports_.find(SerialPortOfRef(ref));
    if (found == ports_.end()) return;
    // The descriptor stays open while the other ref uses it. With the last user gone, bytes still
    // queued are dropped along with the entry.
    found->second.users &= ~UserBit(ref);
    if (found->second.users != 0) return;
    ::close(found->second.fd);
    ports_.erase(found);
  }

  // Starts from the device's present mode and replaces only speed, data bits, parity and stop
  // bits, so an earlier Handshake stays in force. The change reaches both refs of the port.
  Error Reset(SerialPortRef ref, uint16_t settings) override {
    Port* port = Find(ref);
    termios mode{};
    if (!port || ::tcgetattr(port->fd, &mode) != 0) return kErrNoSerialPort;
    (void)::cfsetispeed(&mode, SpeedOf(settings));
    (void)::cfsetospeed(&mode, SpeedOf(settings));
    // The fields are cleared first, since the new values are only or-ed in and CSIZE spans several
    // bits.
    mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    mode.c_cflag |= DataBitsOf(settings);
    // PARENB turns parity on; PARODD only selects odd over even.
    if ((settings & kSerialParityMask) == kSerialOddParity) mode.c_cflag |= PARENB | PARODD;
    if ((settings & kSerialParityMask) == kSerialEvenParity) mode.c_cflag |= PARENB;
    // One and a half stop bits are not to be had: they become two.
    if ((settings & kSerialStopMask) != 0x4000 && (settings & kSerialStopMask) != 0)
      mode.c_cflag |= CSTOPB;
    return ::tcsetattr(port->fd, TCSANOW, &mode) == 0 ? kNoErr : kErrSerialIO;
  }

  Error Handshake(SerialPortRef ref, const HandshakeRecord& record) override {
    Port* port = Find(ref);
    termios mode{};
    if (!port || ::tcgetattr(port->fd, &mode) != 0) return kErrNoSerialPort;
    mode.c_iflag &= ~(IXON | IXOFF);
    // IXON lets a received stop character halt the output; IXOFF sends one when the input buffer
    // fills.
    if (record.xOnOutput) mode.c_iflag |= IXON;
    if (record.xOnInput) mode.c_iflag |= IXOFF;
    mode.c_cc[VSTART] = record.xOn;
    mode.c_cc[VSTOP] = record.xOff;
    mode.c_cflag &= ~CRTSCTS;
    // One flag covers both directions, so asking for either turns on RTS/CTS for both.
    if (record.ctsOutput || record.dtrInput) mode.c_cflag |= CRTSCTS;
    return ::tcsetattr(port->fd, TCSANOW, &mode) == 0 ? kNoErr : kErrSerialIO;
  }

  int32_t BytesWaiting(SerialPortRef ref) override {
    Port* port = Find(ref);
    int count = 0;
    if (!port || ::ioctl(port->fd, FIONREAD, &count) != 0) return 0;
    return std::max(count, 0);
  }

  Error Read(SerialPortRef ref, std::span<uint8_t> buffer) override {
    Port* port = Find(ref);
    if (!port) return kErrNoSerialPort;
    size_t done = 0;
    // The descriptor does not block, so asking for more than BytesWaiting reported ends in an
    // error instead of a wait.
    while (done < buffer.size()) {
      const ssize_t got = ::read(port->fd, buffer.data() + done, buffer.size() - done);
      if (got > 0) {
        done += size_t(got);
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        return kErrSerialIO;  // fewer than were waiting
      }
    }
    return kNoErr;
  }

  Error StartWrite(SerialPortRef ref, std::span<const uint8_t> bytes) override {
    Port* port = Find(ref);
    if (!port) return kErrNoSerialPort;
    // Copied, so the caller's buffer need not outlive the call. Whatever an earlier write had left
    // is replaced.
    port->unsent.assign(bytes.begin(), bytes.end());
    // Bytes left over are not an error here: a result of true or false both give kNoErr, and only
    // WritePending tells them apart.
    return WritePending(ref).GetError();
  }

  // True means that bytes are still queued and the caller should try again later; false means that
  // the device has taken them all.
  Result<bool> WritePending(SerialPortRef ref) override {
    Port* port = Find(ref);
    if (!port) return kErrNoSerialPort;
    while (!port->unsent.empty()) {
      const ssize_t sent = ::write(port->fd, port->unsent.data(), port->unsent.size());
      if (sent > 0) {
        // The device may take only a part: of 100 bytes with 60 sent, 40 stay at the front for the
        // next round.
        port->unsent.erase(port->unsent.begin(), port->unsent.begin() + sent);
      } else if (sent < 0 && errno == EINTR) {
        continue;
      } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
      } else {
        // Without this, each later call would try the same failed bytes again.
        port->unsent.clear();
        return kErrSerialIO;
      }
    }
    return false;
  }

  void CancelWrite(SerialPortRef ref) override {
    if (Port* port = Find(ref)) {
      // Drops both what is queued here and what the system has accepted but not yet transmitted.
      port->unsent.clear();
      (void)::tcflush(port->fd, TCOFLUSH);
    }
  }

 private:
  struct Port {
    int fd = -1;
    unsigned users = 0;  // bit 0 the output driver, bit 1 the input driver
    std::vector<uint8_t> unsent;
  };
  // Negating first makes the remainder positive for negative refs: -7 gives 1, the output bit, and
  // -6 gives 2, the input bit.
  static unsigned UserBit(SerialPortRef ref) { return (-ref) % 2 == 1 ? 1u : 2u; }
  Port* Find(SerialPortRef ref) {
    const auto found = ports_.find(SerialPortOfRef(ref));
    return found == ports_.end() ? nullptr : &found->second;
  }

  std::vector<std::string> devices_;
  std::map<int, Port> ports_;
};

// The number after the group's name; -1 when the rest is not all digits.
long DeviceNumber(std::string_view name, std::string_view group) {
  // Refuses the bare group name; the loop below refuses names such as "ttySAC0", which begin like
  // a group but go on with letters.
  if (!name.starts_with(group) || name.size() == group.size()) return -1;
  long number = 0;
  for (const char c : name.substr(group.size())) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::vector<std::string> ListSerialDevices() {
  std::vector<std::string> devices;
  // With an error code the iterator does not throw when /dev cannot be opened; the list is then
  // empty.
  std::error_code failed;
  for (const std::string_view group : kDeviceGroups) {
    // Collected anew for each group, so the result keeps the order of kDeviceGroups whatever order
    // the directory gives.
    std::vector<std::pair<long, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", failed)) {
      const std::string name = entry.path().filename().string();
      if (const long number = DeviceNumber(name, group); number >= 0)
        found.emplace_back(number, entry.path().string());
    }
    // Sorts by number first, so ttyS2 comes before ttyS10, which plain text order would reverse.
    std::ranges::sort(found);
    for (auto& [number, path] : found) devices.push_back(std::move(path));
  }
  return devices;
}

std::unique_ptr<SerialDriver> MakeTermiosSerialDriver(std::vector<std::string> devices) {
  return std::make_unique<TermiosDriver>(std::move(devices));
}

}  // namespace zq
