/*
 * Keeps one byte stream for the running process, on a document or a serial port, and moves raw
 * text through it. SetChannel closes the old stream before opening the next, and the kind it
 * leaves in the state decides which path WriteChannelBytes and ReadChannelBytes take. SendText and
 * ReceiveText clear `failed` on entry, let the transfers set it, turn it into OK and clear it
 * again. Serial transfers are polling loops that yield to other processes until the bytes are
 * through, an error comes, the time limit passes or the abort chord is held. The text routines
 * apply the character maps, not the byte functions, so values sent through those functions travel
 * unmapped.
 */
#include "routines/channel.h"

#include <algorithm>

#include "foundation/files/checked_files.h"
#include "foundation/memory/handles.h"
#include "foundation/numbers/real_math.h"
#include "language/values/document_choosers.h"
#include "language/values/variables.h"
#include "platform/system/scoped.h"
#include "platform/system/system_services.h"
#include "platform/ui/events.h"
#include "routines/install.h"
#include "routines/open_documents.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"

// The channel itself and the routines that choose it and move raw text on it.

namespace zq {

CharacterMap IdentityCharacterMap() {
  CharacterMap map;
  // The index is wider than a byte so that it can reach 256 and end the loop.
  for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(i);
  return map;
}

namespace {
// Closing a driver cannot fail here.
void CloseSerialDriver(SerialPortRef driver) { TbxSerialClose(driver); }
}  // namespace

// Also run by the destructor, and harmless on a channel of kind none, where it only resets fields.
// The character maps and the time limit are left alone, so they stay in force for the next
// channel.
void ChannelState::Close() {
  if (kind == Kind::kDocument) {
    (void)CloseFileChecked(document);
    (void)FlushDatabaseVolumes();
  }
  // Output first.
  if (output != kNoSerialPort) CloseSerialDriver(output);
  if (input != kNoSerialPort) CloseSerialDriver(input);
  kind = Kind::kNone;
  document = FileRef::kNone;
  output = input = kNoSerialPort;
  // Bytes taken from this port must not be read as the start of the next channel.
  received.clear();
}

ChannelState& CurrentChannel() { return gCurrentProcess->State<ChannelState>(); }

namespace {

constexpr Error kErrNoChannel{-28};
constexpr Error kErrChannelTimeOut{-9990};
constexpr Error kErrAbortChord{-9994};
constexpr Error kErrPortNumber{29};
// In ticks: how long ReadSerial lets the process sleep when the port has brought nothing.
constexpr Ticks kEmptyReadPause = 10;
// ReceiveText stores no more than this while it looks for a delimiter; bytes beyond it are read
// and dropped.
constexpr size_t kMostDelimitedBytes = 32600;

// Command, Shift and Option held down together.
bool IsAbortKeyChordDown() {
  // Key codes, used as positions in the key map. The three are looked up in one snapshot, so they
  // must be down at the same moment.
  constexpr int kCommandKey = 55, kShiftKey = 56, kOptionKey = 58;
  const KeyMap keys = TbxGetKeys();
  return keys[kCommandKey] && keys[kShiftKey] && keys[kOptionKey];
}

void Fail(ChannelState& channel, ErrorClassIndex errorClass, Error code) {
  ReportLanguageError(errorClass, code);
  channel.failed = true;
}

// The wait has gone on too long, or the user asked it to stop: either is reported.
bool WaitMustEnd(ChannelState& channel, Ticks start) {
  // The chord is tested first, so it is the error reported when the time is up as well. With a
  // limit of 300 ticks, a wait of 300 goes on and one of 301 ends.
  if (IsAbortKeyChordDown()) {
    Fail(channel, ErrorClassIndex::kChannelTransfer, kErrAbortChord);
  } else if (channel.timeoutTicks > 0 && std::abs(TbxTickCount() - start) > channel.timeoutTicks) {
    Fail(channel, ErrorClassIndex::kChannelTransfer, kErrChannelTimeOut);
  }
  // Read from gLanguageError rather than from the tests above, so an error raised elsewhere while
  // the process yielded ends the wait too.
  return gLanguageError != kNoErr;
}

// Starts the write and then polls it, yielding between polls so that other processes run while the
// port drains.
bool WriteSerial(ChannelState& channel, ByteSpan bytes) {
  if (!gSerialDriver) {
    Fail(channel, ErrorClassIndex::kChannelTransfer, kErrNoSerialPort);
    return false;
  }
  Error error = gSerialDriver->StartWrite(channel.output, bytes);
  const Ticks start = TbxTickCount();
  // A write that failed to start is not pending: the loop and the cancel are skipped, and its
  // error is reported at the end.
  bool pending = !error;
  while (pending && gLanguageError == kNoErr) {
    const Result<bool> still = gSerialDriver->WritePending(channel.output);
    if (!still) {
      // `pending` is still true on this way out, so the write is cancelled below as well.
      error = still.GetError();
      break;
    }
    pending = *still;
    // `pending` is tested first, so a write found finished in this poll is not charged with a
    // time-out.
    if (!pending || WaitMustEnd(channel, start)) break;
    YieldProcess();
  }
  // A write given up leaves nothing behind to go out later.
  if (pending) gSerialDriver->CancelWrite(channel.output);
  // When WaitMustEnd has already reported a time-out or an abort, that first report stands.
  if (error && gLanguageError == kNoErr) Fail(channel, ErrorClassIndex::kChannelTransfer, error);
  return !channel.failed && gLanguageError == kNoErr;
}

// Serves the caller from `received` and refills that from the driver when it runs dry; a surplus
// stays there for the next call. With 5 bytes waiting, a read of 1 takes all 5 from the driver,
// delivers 1 and keeps 4.
bool ReadSerial(ChannelState& channel, MutableByteSpan buffer) {
  size_t delivered = 0;
  // Started afresh in each call, so a receive that reads byte by byte is limited by the silence
  // between bytes, not by its whole length.
  Ticks start = TbxTickCount();
  while (delivered < buffer.size() && gLanguageError == kNoErr) {
    if (WaitMustEnd(channel, start)) break;
    const size_t served = std::min(buffer.size() - delivered, channel.received.size());
    std::copy_n(channel.received.begin(), served, buffer.begin() + ptrdiff_t(delivered));
    channel.received.erase(channel.received.begin(), channel.received.begin() + ptrdiff_t(served));
    delivered += served;
    if (channel.received.empty()) {
      const int32_t waiting = TbxSerialBytesWaiting(channel.input);
      if (waiting > 0) {
        // Asks for just what the driver says it holds, so the read has no need to wait for more.
        channel.received.resize(size_t(waiting));
        const Error error = gSerialDriver->Read(channel.input, channel.received);
        if (error) {
          // The block was already resized; left as it is, its filler would be served later as
          // received data.
          channel.received.clear();
          Fail(channel, ErrorClassIndex::kChannelTransfer, error);
          break;
        }
        start = TbxTickCount();  // the time limit counts from the last arrival
      }
    }
    // Sleeps only when this round neither served nor fetched anything. Bytes just fetched are
    // served in the next round without a pause.
    if (served == 0 && channel.received.empty()) {
      SetProcessWakeTime(CurrentProcessNumber(), kEmptyReadPause);
      YieldProcess();
    }
  }
  // Set for a short read too: ReceiveText uses it to keep the part that came.
  channel.lastReadCount = int32_t(delivered);
  return delivered == buffer.size() && !channel.failed;
}

}  // namespace

bool WriteChannelBytes(ByteSpan bytes) {
  ChannelState& channel = CurrentChannel();
  // WriteSerial reports its own failures. Below, a document's error is reported, and a channel of
  // kind none counts as a file that is not open.
  if (channel.IsSerial()) return WriteSerial(channel, bytes);
  const Error error = channel.kind == ChannelState::Kind::kNone
                          ? kErrFileNotOpen
                          : WriteFileWithRetry(channel.document, bytes);
  if (error) Fail(channel, ErrorClassIndex::kSendData, error);
  return !error;
}

bool ReadChannelBytes(MutableByteSpan buffer) {
  ChannelState& channel = CurrentChannel();
  if (channel.IsSerial()) return ReadSerial(channel, buffer);
  size_t delivered = 0;
  Error error = kErrFileNotOpen;
  if (channel.kind == ChannelState::Kind::kDocument)
    error = TbxFSRead(channel.document, buffer, &delivered);
  channel.lastReadCount = int32_t(delivered);
  // An end of file after some bytes is a short read, not a failure. With 40 bytes left, a read of
  // 100 returns true with lastReadCount 40; the next one delivers 0 and fails, without a report.
  if (error == kErrEndOfFile) {
    if (delivered == 0) channel.failed = true;
  } else if (error) {
    // quietReads holds back the report only; the read still fails.
    if (!channel.quietReads) ReportLanguageError(ErrorClassIndex::kReceiveData, error);
    channel.failed = true;
  }
  // An earlier failure makes this false as well, so a routine must clear `failed` before its first
  // read.
  return !channel.failed;
}

namespace {

// Which ports routine 77 accepts, and what each does.
bool IsAcceptedPort(int32_t port) {
  return port == 0 || port == 1 || (port >= 10 && port <= 13) || port == 20 || port == 21 ||
         port == 30 || port == 31 || port == 40 || port == 41 || (port >= 101 && port <= 499);
}
bool IsDocumentPort(int32_t port) { return port >= 10 && port <= 13; }
// The port of the layer (from 1): 0, 20, 30 and 40 the second, 1, 21, 31 and 41 the first.
int LayerPortOf(int32_t port) {
  // The hundreds choose the handshake and the rest the port: 201 is port 1, 302 is port 2.
  if (port >= 101) return port % 100;
  return port % 10 == 0 ? 2 : 1;
}
bool UsesSoftwareHandshake(int32_t port) {
  return port == 20 || port == 21 || (port >= 201 && port <= 299);
}
// Ports in neither list, such as 0, 1 and 101 to 199, run without a handshake.
bool UsesHardwareHandshake(int32_t port) {
  return port == 30 || port == 31 || port == 40 || port == 41 || (port >= 301 && port <= 499);
}

// Opens output and input as a pair and fills in the channel only when both are open. The channel
// must be closed beforehand, since the refs it holds are overwritten.
bool OpenSerialPort(ChannelState& channel, int32_t port) {
  const int layerPort = LayerPortOf(port);
  const SerialPortRef output = SerialOutputRef(layerPort), input = SerialInputRef(layerPort);
  const Error outputError = TbxSerialOpen(output);
  const Error inputError = TbxSerialOpen(input);
  if (outputError || inputError) {
    // Neither driver stays open without the other.
    if (!outputError) CloseSerialDriver(output);
    if (!inputError) CloseSerialDriver(input);
    // When both fail, the input's error is the one reported.
    ReportLanguageError(ErrorClassIndex::kOpenDocumentOrPort,
                        inputError ? inputError : outputError);
    return false;
  }
  channel.kind = ChannelState::Kind::kSerial;
  channel.output = output;
  channel.input = input;
  return true;
}

// Gives both drivers the settings, then the handshake. An error does not stop the later steps; it
// ends up in gLayerError and raises no language error.
void ConfigureSerialPort(ChannelState& channel, int32_t port, uint16_t settings) {
  if (!gSerialDriver || !channel.IsSerial()) return;
  Error first = gSerialDriver->Reset(channel.input, settings);
  // Keeps the first error only: results of 0, -5 and -7 leave -5.
  const auto keep = [&first](Error error) {
    if (!first) first = error;
  };
  keep(gSerialDriver->Reset(channel.output, settings));
  HandshakeRecord handshake;
  if (UsesSoftwareHandshake(port)) handshake.xOnOutput = handshake.xOnInput = 0xFF;
  if (UsesHardwareHandshake(port)) handshake.ctsOutput = handshake.dtrInput = 0xFF;
  keep(gSerialDriver->Handshake(channel.output, handshake));
  keep(gSerialDriver->Handshake(channel.input, handshake));
  gLayerError = first;
}

bool OpenChannelDocument(ChannelState& channel, int32_t port, std::string_view name) {
  // Port 12 asks for a document to create and 10 offers any type. Port 13, or a serial port number
  // given with a name, offers TEXT documents. Port 11 does not get here, as SetChannel returns
  // before.
  const FileReply reply = port == 12
                              ? ChooseDocumentToCreateByName(name, "TEXT"_cc)
                              : ChooseExistingDocument(name, port == 10 ? kAnyDocument : "TEXT"_cc);
  if (!reply.good) return false;
  const std::string_view chosen = reply.name.View();
  // Creation is tried whatever the port, so for a document that is already there kErrFileExists is
  // the expected answer and not a failure.
  Error error = TbxCreate(chosen, reply.volume);
  // Port 12 empties an existing document; 10 and 13 write over its start.
  if (error == kErrFileExists && port == 12) {
    error = TbxFSDelete(chosen, reply.volume);
    if (!error) error = TbxCreate(chosen, reply.volume);
  }
  if (error && error != kErrFileExists) {
    ReportOrStoreError(ErrorClassIndex::kCreateDocument, error, chosen);
    return false;
  }
  const Result<FileRef> file = OpenFileDefaultPerm(chosen, reply.volume);
  // The channel takes the file only once it stands at its start; until then this function has to
  // close it itself.
  if (file && TbxSetFPos(*file, SeekMode::kFromStart, 0) == kNoErr) {
    channel.kind = ChannelState::Kind::kDocument;
    channel.document = *file;
    return true;
  }
  if (file) (void)CloseFileChecked(*file);
  ReportOrStoreError(ErrorClassIndex::kOpenDocumentOrPort, file ? kErrFileNotOpen : file.GetError(),
                     chosen);
  return false;
}

void SetChannel(RoutineCallFrame& frame) {
  ClearOK();
  // Publishes OK on every way out from here, so the paths below need only set okValue.
  const ScopeExit publish([] { PublishOKVariable(); });
  const int32_t port = GetArgLong(frame, 1);
  // Tested before the close, so a wrong number leaves the current channel open.
  if (!IsAcceptedPort(port)) return RaiseLanguageError(kErrPortNumber, frame);
  ChannelState& channel = CurrentChannel();
  channel.Close();
  // Port 11, and a document port without a second argument, do no more than close the channel.
  if (port == 11 || (frame.Count() < 2 && IsDocumentPort(port))) return;
  // The port is opened before the second argument is looked at, so a port that fails to open ends
  // the call even when a document is named.
  if (!IsDocumentPort(port) && !OpenSerialPort(channel, port)) return;
  if (frame.Count() < 2) return;  // the port stays open, unconfigured
  const TypedValue second = GetArgValue(frame, 2);
  if (second.Is(ValueKind::kText) || second.Is(ValueKind::kString) ||
      second.Is(ValueKind::kAlpha)) {
    // A document takes the place of a port opened with it.
    channel.Close();
    gCurrentProcess->okValue =
        OpenChannelDocument(channel, port, MethodPathToLayer(GetArgText(frame, 2)));
    return;
  }
  // The driver gets the low 16 bits of the argument.
  ConfigureSerialPort(channel, port, uint16_t(GetArgLong(frame, 2)));
  gCurrentProcess->okValue = 1;
}

void SetChannelTimeLimit(RoutineCallFrame& frame) {
  // A negative argument counts as 0, which turns the limit off.
  CurrentChannel().timeoutTicks = std::max(0, GetArgLong(frame, 1)) * kTicksPerSecond;
}

// Routines 103 and 104 may take a document that the method opened as their channel for one call.
class BorrowedChannel {
 public:
  // Swaps only the kind and the document; port refs, maps, time limit and `received` stay, so a
  // serial channel carries on afterwards. A reference to no open document gives kind none, so the
  // call fails instead of falling back on the process's own channel.
  BorrowedChannel(ChannelState& channel, const TypedValue* reference) : channel_(channel) {
    if (!reference) return;
    borrowed_ = true;
    saved_ = {channel.kind, channel.document};
    const std::optional<FileRef> file = FindOpenDocument(*reference);
    channel.kind = file ? ChannelState::Kind::kDocument : ChannelState::Kind::kNone;
    channel.document = file.value_or(FileRef::kNone);
  }
  // Puts the process's channel back without closing the borrowed document, which the method goes
  // on using.
  ~BorrowedChannel() {
    if (!borrowed_) return;
    channel_.kind = saved_.first;
    channel_.document = saved_.second;
  }

 private:
  ChannelState& channel_;
  bool borrowed_ = false;
  std::pair<ChannelState::Kind, FileRef> saved_;
};

// The number of arguments alone decides: two for SendText and three for ReceiveText mean that the
// first names a document.
std::optional<TypedValue> DocumentReference(RoutineCallFrame& frame, int expected) {
  if (frame.Count() < expected) return std::nullopt;
  return GetArgValue(frame, 1);
}

void SendText(RoutineCallFrame& frame) {
  ClearOK();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  const std::optional<TypedValue> reference = DocumentReference(frame, 2);
  const BorrowedChannel borrowed(channel, reference ? &*reference : nullptr);
  std::string text = GetArgText(frame, reference ? 2 : 1);
  // An empty text on an open channel writes nothing and still sets OK.
  if (channel.kind == ChannelState::Kind::kNone) {
    Fail(channel, ErrorClassIndex::kChannelTransfer, kErrNoChannel);
  } else if (!text.empty()) {
    // The cast matters where char is signed: byte 0xE9 must pick entry 233, not a negative index.
    for (char& c : text) c = char(channel.outputMap[uint8_t(c)]);
    (void)WriteChannelBytes(AsBytes(text));
  }
  SetOK(!channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

// A string variable keeps its capacity; anything else receives a text.
void StoreReceivedText(RoutineCallFrame& frame, int i, std::string_view text) {
  const TypedValue held = GetArgValue(frame, i);
  if (held.Is(ValueKind::kString)) {
    const size_t capacity = held.Capacity();
    // A variable of capacity 10 that receives 14 characters keeps the first 10.
    AssignValueToArgument(frame, i, TypedValue::String(text.substr(0, capacity), capacity));
  } else {
    AssignValueToArgument(frame, i, TypedValue::Text(text));
  }
}

void ReceiveText(RoutineCallFrame& frame) {
  ClearOK();
  ChannelState& channel = CurrentChannel();
  channel.failed = false;
  const std::optional<TypedValue> reference = DocumentReference(frame, 3);
  const BorrowedChannel borrowed(channel, reference ? &*reference : nullptr);
  const int target = reference ? 2 : 1;
  // The kind of this argument picks the mode: a text gives a delimiter, anything else a number of
  // bytes.
  const TypedValue how = GetArgValue(frame, target + 1);
  std::string text;
  if (how.Is(ValueKind::kText) || how.Is(ValueKind::kString) || how.Is(ValueKind::kAlpha)) {
    const std::string delimiters = GetArgText(frame, target + 1);
    // A document read error then ends the loop and leaves OK at 0 without raising a language
    // error.
    const ScopedValue quiet(channel.quietReads, true);
    while (!channel.failed && gLanguageError == kNoErr) {
      uint8_t byte = 0;
      // One byte at a time, so that nothing after the delimiter is taken from the document.
      if (!ReadChannelBytes({&byte, 1})) break;
      if (channel.kind == ChannelState::Kind::kDocument && channel.lastReadCount == 0) break;
      // Mapped before the comparison, so the delimiter is matched against the translated
      // character: if the map turns 10 into 13, delimiter 13 stops at a received 10.
      byte = channel.inputMap[byte];
      // Only the first character of the delimiter counts, and it is consumed but not stored. With
      // an empty one the loop runs until the channel ends or fails.
      if (!delimiters.empty() && byte == uint8_t(delimiters[0])) break;
      if (text.size() < kMostDelimitedBytes) text.push_back(char(byte));
    }
  } else {
    // A negative length reads nothing.
    Bytes buffer(size_t(std::clamp<int32_t>(GetArgLong(frame, target + 1), 0, INT16_MAX)));
    // What a time limit, an abort or the end of a document cut short is kept.
    (void)ReadChannelBytes(buffer);
    // Of 100 bytes asked for and 40 delivered, 40 remain, so no filler reaches the text.
    buffer.resize(std::min(buffer.size(), size_t(std::max(channel.lastReadCount, 0))));
    for (uint8_t& byte : buffer) byte = channel.inputMap[byte];
    text.assign(AsText(buffer));
  }
  StoreReceivedText(frame, target, text);
  SetOK(!channel.failed && gLanguageError == kNoErr);
  channel.failed = false;
}

// Takes what the driver holds at this moment, without waiting and without touching OK. A document,
// no channel or a failed read gives an empty text.
void TakeWaitingBytes(RoutineCallFrame& frame) {
  ChannelState& channel = CurrentChannel();
  Bytes bytes;
  if (channel.IsSerial() && gSerialDriver) {
    bytes.resize(size_t(std::max(TbxSerialBytesWaiting(channel.input), 0)));
    if (!bytes.empty() && gSerialDriver->Read(channel.input, bytes)) bytes.clear();
  }
  for (uint8_t& byte : bytes) byte = channel.inputMap[byte];
  StoreReceivedText(frame, 1, AsText(bytes));
}

// Routine 205: argument 2 below 1, or none, names the map of text sent; 1 or more that of text
// received. A document too short to hold a whole map leaves the map as it was.
void LoadCharacterMap(RoutineCallFrame& frame) {
  ClearOK();
  int32_t selector = 0;
  (void)GetOptionalArgLong(frame, 2, selector);
  ChannelState& channel = CurrentChannel();
  // A reference into the channel state: assigning to it changes the map in use at once.
  CharacterMap& map = selector >= 1 ? channel.inputMap : channel.outputMap;
  // A star puts the identity map back without asking for a document.
  if (IsStarArgument(frame, 1)) {
    map = IdentityCharacterMap();
    return SetOK(true);
  }
  const FileReply reply =
      ChooseExistingDocument(MethodPathToLayer(GetArgText(frame, 1)), kCharacterMapType);
  if (!reply.good) return SetOK(false);
  const Result<FileRef> file = TbxFSOpen(reply.name.View(), reply.volume, FilePermission::kRead);
  Error error = file.GetError();
  Bytes bytes(CharacterMap().size());
  if (!error) {
    const Result<int64_t> length = TbxGetEOF(*file);
    error = length.GetError();
    // Only a shorter document is refused; of a longer one the first 256 bytes are read.
    if (!error && *length < int64_t(bytes.size())) error = kErrEndOfFile;
    if (!error) error = ReadFileAtWithRetry(*file, 0, bytes);
    // Closed after a failed read too; the error of closing counts only when nothing went wrong
    // before.
    const Error closed = CloseFileChecked(*file);
    if (!error) error = closed;
  }
  const std::optional<CharacterMap> loaded = error ? std::nullopt : CharacterMapOfDocument(bytes);
  if (!loaded) {
    ReportOrStoreError(ErrorClassIndex::kReadCharacterMap, error ? error : kErrEndOfFile,
                       reply.name.View());
    return SetOK(false);
  }
  // Assigned last, so a failed open, read or close leaves the old map in force.
  map = *loaded;
  SetOK(true);
}

}  // namespace

std::optional<CharacterMap> CharacterMapOfDocument(ByteSpan bytes) {
  CharacterMap map;
  // Without this test the copy would run past the end of a short block.
  if (bytes.size() < map.size()) return std::nullopt;
  std::copy_n(bytes.begin(), map.size(), map.begin());
  return map;
}

// Installs the value and record routines as well, so this one call covers the whole channel.
void InstallChannelRoutines() {
  InstallRoutine(205, LoadCharacterMap);
  InstallRoutine(77, SetChannel);
  InstallRoutine(268, SetChannelTimeLimit);
  InstallRoutine(103, SendText);
  InstallRoutine(104, ReceiveText);
  InstallRoutine(172, TakeWaitingBytes);
  InstallChannelValueRoutines();
}

}  // namespace zq
