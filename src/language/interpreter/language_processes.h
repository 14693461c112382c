#pragma once

#include <vector>

#include "language/interpreter.h"
#include "platform/system/serial_ports.h"
#include "platform/text/pstring.h"
#include "shell/process/process.h"

// The bodies of the processes that run language code: a new process that runs one method, the
// event-call process that runs a method for every event, and the serial-port-call process that
// runs one whenever data wait at a port. The routines that start and stop them hand each body what
// it needs; CreateProcess then runs it.

namespace zq {

struct NewProcessStart {
  MethodCode method;
  std::vector<TypedValue> parameters = std::vector<TypedValue>(1);  // slot 0 takes the result
};
ProcessBody NewProcessBody(NewProcessStart start);

// The start-up process: set to kNext, the next new process is the one that runs the database's
// start-up method; it becomes kDone when that process ends.
enum class StartUpProcess : uint8_t { kNone, kNext, kDone };
inline StartUpProcess gStartUpProcess = StartUpProcess::kNone;

struct EventCallStart {
  Str31 methodName;
  bool shareVariables = false;  // use process 1's variables in place of its own
};
ProcessBody EventCallBody(EventCallStart start);

struct SerialPortCallStart {
  Str31 methodName;
  SerialPortRef input = kNoSerialPort;
  SerialPortRef output = kNoSerialPort;
  bool shareVariables = false;
};
ProcessBody SerialPortCallBody(SerialPortCallStart start);

// Each loop runs until its flag is set or the program quits.
inline bool gEventCallStopRequested = false;
inline bool gSerialCallStopRequested = false;
// Set while a serial-port-call process runs; it clears it at its end.
inline bool gSerialCallActive = false;

// Set before the event method runs; a method that clears it keeps the event from going on to the
// window it was meant for.
inline bool gPassEventOn = true;
// The method that the event-call process runs for each event; the process starts with the one it
// was given, and a method may name another. While it is empty, events go straight on.
inline Str31 gEventMethodName;

// The ports of a serial-port-call process.
struct SerialPortState {
  SerialPortRef input = kNoSerialPort;
  SerialPortRef output = kNoSerialPort;
};

// Where the window of a new process goes: the 'ZRec' 1 rectangle (or the usual one) for process
// 3, and each further process 10 pixels right and 20 down, kept inside the screen.
Rect NewProcessWindowRect(int processNumber, Rect screen);

// Runs a method as the body of a process: the new-process body's run.
TypedValue RunProcessMethod(const MethodCode& method, std::vector<TypedValue>& parameters);

}  // namespace zq
