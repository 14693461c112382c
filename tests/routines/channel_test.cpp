#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "language/dispatch/routine_syntax.h"
#include "language/interpreter/language_processes.h"
#include "language/values/variables.h"
#include "platform/files/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/serial_ports.h"
#include "platform/ui/traps.h"
#include "routines/data_fixture.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

// The process channel, on documents and on a pseudo-terminal standing for a serial port.

namespace zq {
namespace {

namespace fs = std::filesystem;

class ChannelRoutines : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
  }
  std::string At(std::string_view name) const {
    return "\"" + PathToText(folder.Path()) + "/" + std::string(name) + "\"";
  }
  // Writes on a new document, closes it, and gives its bytes.
  Bytes Written(std::string_view lines) {
    RunText("Open the channel(12;" + At("out.TXT") + ")\n" + std::string(lines) +
            "\nOpen the channel(11)");
    return test::ReadWholeFile(folder / "out.TXT");
  }
  // Reads the bytes back on the channel.
  void ReadBack(const Bytes& bytes, std::string_view lines) {
    test::WriteWholeFile(folder / "in.TXT", bytes);
    RunText("Open the channel(13;" + At("in.TXT") + ")\n" + std::string(lines));
  }
};

PROCESS_TEST(ChannelRoutines, ValuesOnADocumentAreTaggedAndBigEndian) {
  EXPECT_EQ(Written("r:=1.5\nSend variables on the channel(r)"),
            test::Hex("02 000A 3FFF C000000000000000"));
  RunText(
      "Make string variables(20;s)\ns:=\"ab\"\nMake longint variables(n)\nn:=7\nt:=\"xyz\"\n"
      "b:=The value true\nd:=!02/03/2024!");
  EXPECT_EQ(Written("Send variables on the channel(n;t;s;b;d)"),
            test::Hex("07 0004 00000007  04 0003 'xyz'  09 0005 0014 02 'ab'  05 0001 01"
                      "  03 0006 0003 0002 07E8"));
  const Bytes all = test::ReadWholeFile(folder / "out.TXT");
  RunText("Make longint variables(n2)\nMake string variables(1;s2)");
  ReadBack(all, "Read variables from the channel(n2;t2;s2;b2;d2)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(Real("n2"), 7);
  EXPECT_EQ(Text("t2"), "xyz");
  EXPECT_EQ(Text("s2"), "a");  // cut to its capacity
  EXPECT_TRUE(Variable("b2") == TypedValue::Boolean(true));
  EXPECT_EQ(Variable("d2").AsDate().year, 2024);
  // The end of the document fails the next read.
  RunText("Read variables from the channel(n2)\nOpen the channel(11)");
  EXPECT_EQ(Real("OK"), 0);

  // A declared longint takes a real rounded, and refuses a text.
  ReadBack(test::Hex("02 000A 4000 E000000000000000  04 0001 'x'"),
           "Read variables from the channel(n2)");
  EXPECT_EQ(Real("n2"), 4);  // 3.5
  EXPECT_EQ(RunForError("Read variables from the channel(n2)"), Error{54});
  EXPECT_EQ(Real("n2"), 4);
  RunText("Open the channel(11)");
}

// Times, pictures and BLOBs: a picture's first ten bytes go as big-endian words, the rest as held;
// an empty picture or BLOB goes with length 0 and comes back empty.
PROCESS_TEST(ChannelRoutines, TimesPicturesAndBlobsTravelWithTheirLengths) {
  const Bytes picture = test::Hex("0C00 0100 0200 0300 0400 1101");
  SetVariableInProcess("tm", TypedValue::Time(3723));
  SetVariableInProcess("pic", TypedValue::Picture(picture));
  SetVariableInProcess("noPic", TypedValue::Picture({}));
  SetVariableInProcess("bl", TypedValue::Blob(test::Hex("'abc'")));
  SetVariableInProcess("noBl", TypedValue::Blob({}));
  const Bytes sent = Written("Send variables on the channel(tm;pic;noPic;bl;noBl)\nsentOK:=OK");
  EXPECT_EQ(Real("sentOK"), 1);
  EXPECT_EQ(sent, test::Hex("08 0004 00000E8B  06 0000000C 000C 0001 0002 0003 0004 1101"
                            "  06 00000000  10 00000003 'abc'  10 00000000"));
  ReadBack(sent, "Read variables from the channel(tm2;pic2;noPic2;bl2;noBl2)\nreadOK:=OK\n"
           "Open the channel(11)");
  EXPECT_EQ(Real("readOK"), 1);
  EXPECT_TRUE(Variable("tm2") == TypedValue::Time(3723));
  EXPECT_TRUE(Variable("pic2") == TypedValue::Picture(picture));
  EXPECT_TRUE(Variable("noPic2") == TypedValue::Picture({}));
  EXPECT_TRUE(Variable("bl2") == TypedValue::Blob(test::Hex("'abc'")));
  EXPECT_TRUE(Variable("noBl2") == TypedValue::Blob({}));
  // A picture shorter than its ten-byte header is damaged.
  ReadBack(test::Hex("06 00000004 000C 0000"),
           "Read variables from the channel(pic3)\nOpen the channel(11)");
  EXPECT_EQ(Real("OK"), 0);
}

PROCESS_TEST(ChannelRoutines, DamagedValuesAreRefused) {
  const struct {
    const char* bytes;
    const char* why;
  } cases[] = {
      {"07 FFFF 00000001", "a negative length"},
      {"07 0002 0001", "too short for a longint"},
      {"02 0004 00000000", "too short for a real"},
      {"09 0103 00FF FF", "a string over 258 bytes"},
      {"09 0002 0014", "a string without its length byte"},
      {"09 0004 0014 05 'a'", "a string longer than its payload"},
      {"04 0010 'ab'", "a text cut short by the end"},
      {"10 7FFFFFFF 00", "a BLOB longer than the document"},
  };
  for (const auto& c : cases) {
    RunText("n:=5");
    ReadBack(test::Hex(c.bytes), "Read variables from the channel(n)\nOpen the channel(11)");
    EXPECT_EQ(Real("OK"), 0) << c.why;
    EXPECT_EQ(Real("n"), 5) << c.why;
  }
  // A tag that is not known is passed over, and takes its argument.
  ReadBack(test::Hex("63 07 0004 00000009"),
           "n:=1\nm:=2\nRead variables from the channel(n;m)\nOpen the channel(11)");
  EXPECT_EQ(Real("n"), 1);
  EXPECT_EQ(Real("m"), 9);

  // A kind without a tag sends nothing, and fails.
  RunText("Make an array of texts(list;2)");
  EXPECT_EQ(Written("Send variables on the channel(list)\nok1:=OK"), Bytes{});
  EXPECT_EQ(Real("ok1"), 0);
  // Nor does a text longer than the 16-bit length can say.
  SetVariableInProcess("long", TypedValue::Text(std::string(40000, 'x')));
  EXPECT_EQ(Written("Send variables on the channel(long)\nok2:=OK"), Bytes{});
  EXPECT_EQ(Real("ok2"), 0);
}

// A document that fails a read or a write part way is told with the class of the transfer; the
// routine ends with OK 0 and the variable that was to be read keeps its value.
PROCESS_TEST(ChannelRoutines, TransferErrorsOnADocumentAreTold) {
  test::WriteWholeFile(folder / "in.TXT", test::Hex("07 0004 00000009"));
  const struct {
    SystemCall call;
    std::string open, line;
    ErrorClassIndex errorClass;
  } cases[] = {
      {SystemCall::kRead, "Open the channel(13;" + At("in.TXT") + ")",
       "Read variables from the channel(n)", ErrorClassIndex::kReceiveData},
      {SystemCall::kWrite, "Open the channel(12;" + At("out.TXT") + ")",
       "Send variables on the channel(n)", ErrorClassIndex::kSendData},
  };
  for (const auto& [call, open, line, errorClass] : cases) {
    SCOPED_TRACE(line);
    RunText("n:=5\n" + open);
    user.errors.clear();
    {
      const test::ScopedFault failing(
          {.calls = {call}, .error = kErrIo, .times = test::kForever, .pathHolds = ".TXT"});
      EXPECT_EQ(RunForError(line), kErrIo);
      EXPECT_TRUE(failing.Fired());
    }
    EXPECT_EQ(Real("OK"), 0);
    EXPECT_EQ(Real("n"), 5);
    ASSERT_EQ(user.errors.size(), 1u);
    EXPECT_EQ(user.errors[0].errorClass, errorClass);
    RunText("Open the channel(11)");
  }
}

PROCESS_TEST(ChannelRoutines, TextsWithDelimitersLengthsAndMaps) {
  ReadBack(test::Hex("'abc,defghij'"),
           "Read text from the channel(first;\",\")\nok1:=OK\n"
           "Make string variables(3;short)\nRead text from the channel(short;5)\n"
           "Read text from the channel(none;-4)\n"
           "Read text from the channel(rest;\",\")\nOpen the channel(11)");
  EXPECT_EQ(Text("first"), "abc");
  EXPECT_EQ(Real("ok1"), 1);
  EXPECT_EQ(Text("short"), "def");
  EXPECT_EQ(Text("none"), "");
  EXPECT_EQ(Text("rest"), "ij");  // the end of the document: what was read, and OK 0
  EXPECT_EQ(Real("OK"), 0);

  EXPECT_EQ(Written("Send text on the channel(\"\")\nok1:=OK\nSend text on the channel(\"hi\")"),
            test::Hex("'hi'"));
  EXPECT_EQ(Real("ok1"), 1);
  // Without a channel nothing is sent, and OK says so.
  EXPECT_NE(RunForError("Send text on the channel(\"x\")"), kNoErr);
  EXPECT_EQ(Real("OK"), 0);

  // Port 12 empties a document, port 13 writes over its start.
  test::WriteWholeFile(folder / "keep.TXT", test::Hex("'123456'"));
  RunText("Open the channel(13;" + At("keep.TXT") +
          ")\nSend text on the channel(\"ab\")\nOpen the channel(11)");
  EXPECT_EQ(test::ReadWholeFile(folder / "keep.TXT"), test::Hex("'ab3456'"));
  EXPECT_EQ(Real("OK"), 0);  // port 11 leaves it at 0
  RunText("Open the channel(12;" + At("keep.TXT") + ")\nOpen the channel(11)");
  EXPECT_EQ(fs::file_size(folder / "keep.TXT"), 0u);

  EXPECT_EQ(RunForError("Open the channel(7)"), Error{29});

  // A document that cannot be made, and one that cannot be opened, are told; the channel is left
  // without a document, OK is 0, and the file stays as it was.
  user.errors.clear();
  IgnoreError(RunForError("Open the channel(12;" + At("no-such-folder/out.TXT") + ")"));
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(user.errors.size(), 1u);
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
  {
    const test::ScopedFault refused({.calls = {SystemCall::kOpen}, .error = kErrPermissionDenied,
                                     .times = test::kForever, .pathHolds = "keep.TXT"});
    user.errors.clear();
    IgnoreError(RunForError("Open the channel(13;" + At("keep.TXT") + ")"));
  }
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(user.errors.size(), 1u);
  EXPECT_NE(RunForError("Send text on the channel(\"x\")"), kNoErr) << "no document is open";
  EXPECT_EQ(fs::file_size(folder / "keep.TXT"), 0u);
}

// A delimited read keeps the first 32600 bytes and drops the rest up to the delimiter.
PROCESS_TEST(ChannelRoutines, ADelimitedReadKeepsAtMost32600Bytes) {
  constexpr size_t kMostKept = 32600;
  Bytes bytes(kMostKept, uint8_t('a'));
  for (const char c : std::string_view("bc,z,")) bytes.push_back(uint8_t(c));
  ReadBack(bytes,
           "Read text from the channel(long;\",\")\nRead text from the channel(next;\",\")\n"
           "Open the channel(11)");
  EXPECT_EQ(Text("long"), std::string(kMostKept, 'a'));
  EXPECT_EQ(Text("next"), "z");
}

PROCESS_TEST(ChannelRoutines, ADocumentThatTheMethodOpenedServesOneCall) {
  test::WriteWholeFile(folder / "doc.TXT", test::Hex("'one;two'"));
  RunText("doc:=Open an existing document(" + At("doc.TXT") +
          ")\nRead text from the channel(doc;a;\";\")\nRead text from the channel(doc;b;3)\n"
          "Close an open document(doc)");
  EXPECT_EQ(Text("a"), "one");
  EXPECT_EQ(Text("b"), "two");
  // A made-up reference reaches no file.
  EXPECT_EQ(RunForError("Send text on the channel(Time read from text(\"00:00:03\");\"zz\")"),
            Error{-28});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(test::ReadWholeFile(folder / "doc.TXT"), test::Hex("'one;two'"));
}

// A pseudo-terminal: the test holds the far end, the channel the near one.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    far_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (far_ < 0 || grantpt(far_) != 0 || unlockpt(far_) != 0) return;
    name_ = ptsname(far_);
    driver_ = MakeTermiosSerialDriver({name_});
    // Held open so that the far end reads no hang-up between the channel's opens.
    near_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (near_ >= 0) close(near_);
    if (far_ >= 0) close(far_);
  }
  bool Ok() const { return far_ >= 0 && near_ >= 0; }
  SerialDriver* Driver() { return driver_.get(); }
  const std::string& Name() const { return name_; }
  Bytes ReadFar(size_t count) {
    Bytes bytes;
    for (int tries = 0; bytes.size() < count && tries < 1000; ++tries) {
      uint8_t buffer[256];
      fcntl(far_, F_SETFL, O_NONBLOCK);
      const ssize_t got = read(far_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
      if (got <= 0) usleep(1000);
    }
    return bytes;
  }
  void WriteFar(const Bytes& bytes) {
    ASSERT_EQ(write(far_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

 private:
  int far_ = -1;
  int near_ = -1;
  std::string name_;
  std::unique_ptr<SerialDriver> driver_;
};

// A port that the routine does not know, and one that cannot be opened, are reported; the channel
// is left without a port, and OK is 0.
PROCESS_TEST(ChannelRoutines, APortThatCannotBeOpenedIsReported) {
  const std::unique_ptr<SerialDriver> missing =
      MakeTermiosSerialDriver({(folder.Path() / "no-such-device").string()});
  struct Case {
    SerialDriver* driver;
    const char* line;
    Error error;
  };
  const Case cases[] = {
      {nullptr, "Open the channel(1;3082)", kErrNoSerialPort},
      {missing.get(), "Open the channel(1;3082)", kErrNoSerialPort},
      {missing.get(), "Open the channel(5)", Error(29)},
      {missing.get(), "Open the channel(500)", Error(29)},
  };
  for (const Case& c : cases) {
    const ScopedValue driver(gSerialDriver, c.driver);
    SetVariableInProcess("OK", TypedValue::Real(1));
    EXPECT_EQ(RunForError(c.line), c.error) << c.line;
    EXPECT_EQ(Real("OK"), 0) << c.line;
  }
}

PROCESS_TEST(ChannelRoutines, SerialPortsOnAPseudoTerminal) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok());
  const ScopedValue driver(gSerialDriver, terminal.Driver());
  // Port 1 is the first device; the settings word asks 9600 bits a second, eight bits, no parity.
  RunText(
      "Make longint variables(one)\none:=1\nOpen the channel(1;3082)\nok1:=OK\nSend variables on "
      "the channel(one)");
  EXPECT_EQ(Real("ok1"), 1);
  EXPECT_EQ(terminal.ReadFar(13), test::Hex("07 40404048 4040404040404041"));

  terminal.WriteFar(test::Hex("07 40404048 404040404040474B  'hello!'"));
  RunText("Read variables from the channel(n)\nRead text from the channel(t;\"!\")");
  EXPECT_EQ(Real("n"), 0x7B);
  EXPECT_EQ(Text("t"), "hello");

  // Silence gives up after the time limit, while other processes go on running.
  SetVariable("ticks", TypedValue::Real(0));
  static bool stop = false;
  stop = false;
  const int other =
      CreateProcess(
          [] {
            gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
            while (!stop) {
              SetVariable("ticks", TypedValue::Real(FindVariable("ticks").AsReal() + 1));
              YieldProcess();
            }
          },
          {.name = "Other"})
          .ValueOr(kNoProcess);
  ASSERT_NE(other, 0);
  RunText("Set the channel time limit(1)");
  terminal.WriteFar(test::Hex("'abc'"));
  EXPECT_EQ(RunForError("Read text from the channel(part;5)"), Error{-9990});
  EXPECT_EQ(Text("part"), "abc");  // what came before the silence
  EXPECT_EQ(RunForError("Read variables from the channel(n)"), Error{-9990});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_GT(FindVariable("ticks").AsReal(), 0);
  stop = true;
  EXPECT_TRUE(YieldUntil([&] { return ProcessByNumber(other)->ended(); }));
  RunText("Open the channel(11)");
}

// Ports 0, 20, 30 and 40 take the layer's second port, 1, 21, 31 and 41 the first; from 101 on the
// last two digits name it, so that 102 is the second port and 101 the first.
PROCESS_TEST(ChannelRoutines, EachPortNumberTakesItsPortOfTheLayer) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok());
  const std::unique_ptr<SerialDriver> drivers =
      MakeTermiosSerialDriver({(folder.Path() / "no-such-device").string(), terminal.Name()});
  const ScopedValue driver(gSerialDriver, drivers.get());
  RunText("Make longint variables(one)\none:=1");
  for (const char* port : {"0", "20", "102", "202", "302"}) {
    SCOPED_TRACE(port);
    RunText("Open the channel(" + std::string(port) + ";3082)\nopened:=OK\n"
            "Send variables on the channel(one)\nOpen the channel(11)");
    EXPECT_EQ(Real("opened"), 1);
    EXPECT_EQ(terminal.ReadFar(13), test::Hex("07 40404048 4040404040404041"));
  }
  for (const char* port : {"1", "21", "101", "201"}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(RunForError("Open the channel(" + std::string(port) + ";3082)"), kErrNoSerialPort);
    EXPECT_EQ(Real("OK"), 0);
  }
}

// What waits on the port is taken whole, without waiting; a document has nothing waiting. The
// abort chord held down ends a read that waits, with its error.
PROCESS_TEST(ChannelRoutines, WaitingBytesAreTakenAndTheAbortChordEndsAWait) {
  test::WriteWholeFile(folder / "in.TXT", test::Hex("'doc'"));
  RunText("Open the channel(13;" + At("in.TXT") + ")\nTake what waits on the channel(onDoc)");
  EXPECT_EQ(Text("onDoc"), "");
  RunText("Open the channel(11)");

  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok());
  const ScopedValue driver(gSerialDriver, terminal.Driver());
  RunText("Open the channel(1;3082)\nTake what waits on the channel(none)");
  EXPECT_EQ(Text("none"), "");
  terminal.WriteFar(test::Hex("'xyz'"));
  for (int tries = 0; tries < 200 && Text("got").empty(); ++tries) {
    usleep(1000);
    RunText("Take what waits on the channel(got)");
  }
  EXPECT_EQ(Text("got"), "xyz");

  const ScopedValue chord(gTraps.getKeys, +[] {
    KeyMap keys;
    for (const int key : {55, 56, 58}) keys.set(size_t(key));  // command, shift, option
    return keys;
  });
  RunText("Set the channel time limit(0)");
  EXPECT_EQ(RunForError("Read text from the channel(part;5)"), Error{-9994});
  EXPECT_EQ(Real("OK"), 0);
  RunText("Open the channel(11)");
}

// A device that answers each look at the line with its next burst of bytes, once the last burst
// has been read.
class BurstingLine : public SerialDriver {
 public:
  explicit BurstingLine(std::vector<Bytes> bursts) : bursts_(std::move(bursts)) {}
  Error Open(SerialPortRef) override { return kNoErr; }
  Error Reset(SerialPortRef, uint16_t) override { return kNoErr; }
  Error Handshake(SerialPortRef, const HandshakeRecord&) override { return kNoErr; }
  int32_t BytesWaiting(SerialPortRef) override {
    if (waiting_.empty() && next_ < bursts_.size()) waiting_ = bursts_[next_++];
    return int32_t(waiting_.size());
  }
  Error Read(SerialPortRef, std::span<uint8_t> buffer) override {
    if (buffer.size() > waiting_.size()) return kErrSerialIO;
    std::copy_n(waiting_.begin(), buffer.size(), buffer.begin());
    waiting_.erase(waiting_.begin(), waiting_.begin() + ptrdiff_t(buffer.size()));
    return kNoErr;
  }

 private:
  std::vector<Bytes> bursts_;
  size_t next_ = 0;
  Bytes waiting_;
};

// Drivers that open unless told to fail, with an error of their own; what is open is kept.
class HalfOpenLine : public SerialDriver {
 public:
  std::map<SerialPortRef, Error> failures;
  std::set<SerialPortRef> open;
  Error Open(SerialPortRef ref) override {
    if (failures.contains(ref)) return failures[ref];
    open.insert(ref);
    return kNoErr;
  }
  void Close(SerialPortRef ref) override { open.erase(ref); }
  int32_t BytesWaiting(SerialPortRef) override { return 0; }
};

// When one driver of the port does not open, neither stays open, and the error told is that of the
// driver that failed, the input's when both did.
PROCESS_TEST(ChannelRoutines, APortWithADriverThatDoesNotOpenKeepsNeitherOpen) {
  const SerialPortRef output = SerialOutputRef(1), input = SerialInputRef(1);
  const struct {
    std::map<SerialPortRef, Error> failures;
    Error told;
  } cases[] = {
      {{{output, Error(-97)}}, Error(-97)},
      {{{input, Error(-98)}}, Error(-98)},
      {{{output, Error(-97)}, {input, Error(-98)}}, Error(-98)},
  };
  for (const auto& c : cases) {
    HalfOpenLine line;
    line.failures = c.failures;
    const ScopedValue driver(gSerialDriver, &line);
    EXPECT_EQ(RunForError("Open the channel(1;3082)"), c.told);
    EXPECT_EQ(Real("OK"), 0);
    EXPECT_TRUE(line.open.empty()) << c.told;
  }
}

// A line that keeps the settings and handshakes that each of its drivers is given.
class RecordingLine : public SerialDriver {
 public:
  std::map<SerialPortRef, uint16_t> settings;
  std::map<SerialPortRef, HandshakeRecord> handshakes;
  Error Open(SerialPortRef) override { return kNoErr; }
  Error Reset(SerialPortRef ref, uint16_t word) override {
    settings[ref] = word;
    return kNoErr;
  }
  Error Handshake(SerialPortRef ref, const HandshakeRecord& record) override {
    handshakes[ref] = record;
    return kNoErr;
  }
  int32_t BytesWaiting(SerialPortRef) override { return 0; }
};

// The port number chooses the handshake: XOn/XOff both ways for 20, 21 and 201 to 299; CTS and
// DTR for 30, 31, 40, 41 and 301 to 499; none for the others. Both drivers get the same record
// and the settings word unchanged.
PROCESS_TEST(ChannelRoutines, ThePortNumberChoosesTheHandshake) {
  enum Kind { kNone, kSoftware, kHardware };
  const std::pair<int32_t, Kind> ports[] = {
      {0, kNone},       {1, kNone},       {101, kNone},     {199, kNone},
      {20, kSoftware},  {21, kSoftware},  {201, kSoftware}, {299, kSoftware},
      {30, kHardware},  {31, kHardware},  {40, kHardware},  {41, kHardware},
      {301, kHardware}, {399, kHardware}, {401, kHardware}, {499, kHardware}};
  for (const auto& [port, kind] : ports) {
    RecordingLine line;
    const ScopedValue driver(gSerialDriver, &line);
    RunText("Open the channel(" + std::to_string(port) + ";3082)");
    ASSERT_EQ(Real("OK"), 1) << port;
    ASSERT_EQ(line.settings.size(), 2u) << port;
    ASSERT_EQ(line.handshakes.size(), 2u) << port;
    for (const auto& [ref, record] : line.handshakes) {
      EXPECT_EQ(line.settings[ref], 3082) << port;
      const uint8_t software = kind == kSoftware ? 0xFF : 0,
                    hardware = kind == kHardware ? 0xFF : 0;
      EXPECT_EQ(record.xOnOutput, software) << port;
      EXPECT_EQ(record.xOnInput, software) << port;
      EXPECT_EQ(record.ctsOutput, hardware) << port;
      EXPECT_EQ(record.dtrInput, hardware) << port;
      EXPECT_EQ(record.xOn, 0x11);
      EXPECT_EQ(record.xOff, 0x13);
    }
    RunText("Open the channel(11)");
  }
}

// A read that empties the channel's own buffer takes into it what then waits on the line, even
// when the read is whole: those bytes wait for the next read, and what waits on the line does not
// count them.
PROCESS_TEST(ChannelRoutines, AReadThatEmptiesTheBufferTakesInWhatWaitsNext) {
  BurstingLine line({test::Hex("'ab'"), test::Hex("'cd'")});
  const ScopedValue driver(gSerialDriver, &line);
  RunText("Open the channel(1;3082)\nSet the channel time limit(60)\n"
          "Read text from the channel(first;2)\nTake what waits on the channel(waiting)\n"
          "Read text from the channel(second;2)\nsecondOK:=OK\nOpen the channel(11)");
  EXPECT_EQ(Text("first"), "ab");
  EXPECT_EQ(Text("waiting"), "");
  EXPECT_EQ(Text("second"), "cd");
  EXPECT_EQ(Real("secondOK"), 1);
}

// The channel input method runs, in a process of its own, when bytes wait on the port of the
// process's channel, here the second one; an empty name stops it.
using ChannelMethods = DataRoutineTest;

PROCESS_TEST(ChannelMethods, TheInputMethodHearsThePortOfTheChannel) {
  PseudoTerminal first, second;
  ASSERT_TRUE(first.Ok() && second.Ok());
  const std::unique_ptr<SerialDriver> both = MakeTermiosSerialDriver({first.Name(), second.Name()});
  const ScopedValue driver(gSerialDriver, both.get());
  OpenWithMethods({{"OnBytes", "<>calls:=<>calls+1"}}, ItemsTable());
  LoadRoutineSyntax();
  RunText("<>calls:=0\nOpen the channel(0;3082)\nSet the channel input method(\"OnBytes\")");
  EXPECT_EQ(Real("OK"), 1);
  second.WriteFar(test::Hex("'x'"));
  EXPECT_TRUE(YieldUntil([] { return FindVariable("calls").AsReal() > 0; }, 600));
  RunText("Set the channel input method(\"\")");
  EXPECT_TRUE(YieldUntil([] { return !gSerialCallActive; }, 600));
  RunText("Open the channel(11)");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

PROCESS_TEST(ChannelRoutines, CharacterMapsFromDocuments) {
  Bytes upper(256);
  for (size_t i = 0; i < upper.size(); ++i) upper[i] = uint8_t(i >= 'a' && i <= 'z' ? i - 32 : i);
  test::WriteWholeFile(folder / "upper.map", upper);
  test::WriteWholeFile(folder / "short.map", Bytes(255, '#'));
  RunText("Load a character map(" + At("upper.map") + ";1)\nok1:=OK");
  EXPECT_EQ(Real("ok1"), 1);
  // A document too short for a map is refused, and the map stays as it was.
  EXPECT_NE(RunForError("Load a character map(" + At("short.map") + ";1)"), kNoErr);
  EXPECT_EQ(Real("OK"), 0);
  ReadBack(test::Hex("'abc;def'"),
           "Read text from the channel(a;\";\")\nLoad a character map(*;1)\n"
           "Read text from the channel(b;3)\nOpen the channel(11)");
  EXPECT_EQ(Text("a"), "ABC");
  EXPECT_EQ(Text("b"), "def");
  // The output map, the default one, applies to text sent.
  EXPECT_EQ(Written("Load a character map(" + At("upper.map") +
                    ")\nSend text on the channel(\"hi\")\nLoad a character map(*)"),
            test::Hex("'HI'"));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

class ChannelRecords : public DataRoutineTest {
 protected:
  static constexpr int kLines = 2;
  void SetUp() override {
    DataRoutineTest::SetUp();
    using enum FieldType;
    SampleTable orders{.name = "Orders",
                       .fields = {SampleField("Number", kLongint),
                                  SampleSubtable("Lines", {SampleField("Item", kAlpha),
                                                           SampleField("Qty", kLongint)})},
                       .recordCount = 1};
    orders.fill = [](int32_t, SampleRow row) {
      row.Set(1, FieldValue::Longint(41));
      for (const auto& [item, qty] : {std::pair{"Nails", 5}, {"Bolts", 2}}) {
        SampleRow line = row.AddSubrecord(kLines);
        line.Set(1, FieldValue::Alpha(item));
        line.Set(2, FieldValue::Longint(qty));
      }
    };
    OpenWithMethods({}, {orders});
  }
  std::string At(std::string_view name) const {
    return "\"" + PathToText(folder.Path()) + "/" + std::string(name) + "\"";
  }
};

PROCESS_TEST(ChannelRecords, ARecordTravelsWithItsSubrecords) {
  RunText("Make a table the default([Orders])\nSelect every record of a table([Orders])");
  RunText("Go to the first record\nOpen the channel(12;" + At("record.TXT") +
          ")\nSend the record on the channel\nok1:=OK\nOpen the channel(11)");
  EXPECT_EQ(Real("ok1"), 1);
  RunText("Open the channel(13;" + At("record.TXT") +
          ")\nRead a record from the channel\nok2:=OK\nOpen the channel(11)\n"
          "[Orders]Number:=[Orders]Number+1\nStore the current record([Orders])\n"
          "Select every record of a table([Orders])");
  EXPECT_EQ(Real("ok2"), 1);
  EXPECT_EQ(Evaluate("Count of records in a table([Orders])").AsReal(), 2);
  RunText("Go to the last record\nn:=[Orders]Number");
  const FieldArray* lines = TableFields(1)->Subtable(kLines);
  std::vector<std::string> items;
  for (const RecordPtr& line : GetSubtableHandle(TableState(1).currentRecordBuffer.get(), kLines))
    items.push_back(GetFieldValue(lines, line.get(), 1).bytes);
  EXPECT_EQ(Real("n"), 42);
  EXPECT_EQ(items, (std::vector<std::string>{"Nails", "Bolts"}));

  // A length that the document cannot hold is refused, and no record comes of it.
  test::WriteWholeFile(folder / "bad.TXT", test::Hex("7FFFFFF0 0000"));
  RunText("Open the channel(13;" + At("bad.TXT") +
          ")\nRead a record from the channel\nok3:=OK\nOpen the channel(11)");
  EXPECT_EQ(Real("ok3"), 0);
  ExpectVerifiesClean();
}

}  // namespace
}  // namespace zq
