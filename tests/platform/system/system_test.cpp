/*
 * Checks the layer's system services: dates, number conversion, the clock, serial ports, settings,
 * the documents folder and object ids. The tests call the services directly and compare results,
 * with no shared fixture. Some of them touch state that outlives a test, namely the clock mode,
 * HOME and files in or beside the settings folder. The clock mode and HOME are put back by the
 * test that changed them, so that later tests start from the real ones.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files/paths.h"
#include "platform/system/calendar.h"
#include "platform/system/clock.h"
#include "platform/system/fixed_point.h"
#include "platform/system/id_registry.h"
#include "platform/system/numerics.h"
#include "platform/system/scoped.h"
#include "platform/system/serial_ports.h"
#include "platform/system/settings.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

TEST(Calendar, CountsFrom1904) {
  EXPECT_EQ(TbxDateToSeconds({1904, 1, 2}), kSecondsPerDay);
  // The highest 32-bit count is the last second that a date can name. The closing 2 is the
  // weekday, a Monday, so Sunday counts as 1.
  EXPECT_EQ(TbxSecondsToDate(UINT32_MAX), (DateTimeRecord{2040, 2, 6, 6, 28, 15, 2}));
  // Days past the end of a month carry over: February 1998 has 28 days, so day 33 is March 5.
  const DateSeconds date = TbxDateToSeconds({1998, 2, 33, 13, 5});
  EXPECT_EQ(TbxIUDateString(date, DateStyle::kLong), "Thursday, March 5, 1998");
  EXPECT_EQ(TbxIUTimeString(date, true), "13:05:00");
}

TEST(Numerics, RoundsAndSaturates) {
  // Fixed numbers have 16 bits of fraction, so -3/2 is -1.5 * 0x10000 = -0x18000. Results out of
  // range stop at the nearest limit instead of wrapping, and 1 divided by 0 gives the upper one.
  EXPECT_EQ(TbxFixRatio(-3, 2), -0x18000);
  EXPECT_EQ(TbxFix2Long(-0x18000), -2);
  EXPECT_EQ(TbxFixDiv(kFixedOne, -2 * kFixedOne), -0x8000);
  EXPECT_EQ(TbxFixMul(INT32_MAX, -3 * kFixedOne), INT32_MIN);
  EXPECT_EQ(TbxFixDiv(1, 0), INT32_MAX);
  EXPECT_EQ(SaturateToInt64(1e300), INT64_MAX);
  // A number that is not negative gets a space where the minus would stand. Three digits of 1234.5
  // leave 1.23e+3.
  EXPECT_EQ(TbxNum2Str(1234.5, {DecimalStyle::kFloating, 3}), " 1.23e+3");
  EXPECT_EQ(TbxNum2Str(-0.126, {DecimalStyle::kFixed, 2}), "-0.13");
  // Leading space is skipped and reading stops at the first character that cannot belong to the
  // number, here the x.
  EXPECT_EQ(TbxStr2Num(" -1.5e2x"), -150);
}

// The scheduler asks for a sleep of 0 or less once a wake-up time has passed.
TEST(Clock, ADelayOfNoTimeOrLessReturnsAndTheVirtualClockNeverRunsBack) {
  ASSERT_FALSE(IsClockVirtual());
  // On the real clock a negative delay taken as unsigned would be a very long wait, so returning
  // at all is the check.
  for (const Ticks ticks : {0, -1, -600}) TbxDelay(ticks);

  UseVirtualClock(true);
  const int64_t before = TbxMilliseconds();
  TbxDelay(-1);
  EXPECT_EQ(TbxMilliseconds(), before);
  // One tick is 1/60 second, 16.67 ms, which the virtual clock counts as 17.
  TbxDelay(1);
  EXPECT_EQ(TbxMilliseconds(), before + 17);
  UseVirtualClock(false);
}

// Ports count from 1 to the number of devices the driver was given; any other is no port.
TEST(SerialPorts, APortNumberOutsideTheDevicesIsNoPort) {
  const std::unique_ptr<SerialDriver> driver = MakeTermiosSerialDriver({"/dev/null"});
  for (const SerialPortRef ref : {kNoSerialPort, SerialOutputRef(0), SerialInputRef(2),
                                  SerialOutputRef(2), SerialOutputRef(40)}) {
    EXPECT_EQ(driver->Open(ref), kErrNoSerialPort) << ref;
  }
}

// A write that the device cannot take at once stays pending, whole, until the device has room
// for it: nothing of it is lost and no error is told.
TEST(SerialPorts, AWriteThatFillsTheDeviceWaitsForRoomAndLosesNothing) {
  // Without O_NONBLOCK the read below would hang whenever the device has nothing to give.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::unique_ptr<SerialDriver> driver = MakeTermiosSerialDriver({::ptsname(master)});
  const SerialPortRef out = SerialOutputRef(1);
  ASSERT_EQ(driver->Open(out), kNoErr);
  Bytes sent(1 << 20);
  // Since 7 is odd, the pattern runs through all 256 byte values before it repeats. It includes
  // line feeds, which a terminal that is not in raw mode would change on output.
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = uint8_t(i * 7);
  EXPECT_EQ(driver->StartWrite(out, sent), kNoErr);
  ASSERT_EQ(driver->WritePending(out).GetError(), kNoErr);
  // Were the whole megabyte taken at once, the rest of the test would show nothing about waiting.
  EXPECT_TRUE(*driver->WritePending(out)) << "more than the device holds";
  Bytes received;
  // The bound on rounds makes a stalled write fail the comparisons below instead of looping for
  // ever. A read that finds nothing returns -1 and is tried again in the next round.
  for (int round = 0; round < 100000 && received.size() < sent.size(); ++round) {
    uint8_t chunk[4096];
    const ssize_t got = ::read(master, chunk, sizeof chunk);
    if (got > 0) received.insert(received.end(), chunk, chunk + got);
    const Result<bool> pending = driver->WritePending(out);
    ASSERT_EQ(pending.GetError(), kNoErr);
  }
  EXPECT_FALSE(*driver->WritePending(out));
  EXPECT_EQ(received, sent);
  driver->Close(out);
  ::close(master);
}

TEST(Settings, AChangeKeepsTheRestOfTheFile) {
  const auto path = SettingsFolder() / "win.ini";
  test::WriteWholeFile(path, AsBytes("; note\n[Other]\nMDI=1\n[zq]\r\n mdi = 7 8\r\n"));
  // File, section and key are found in any case, and the number ends at the space in "7 8". The
  // MDI of [Other] is not mistaken for this one.
  EXPECT_EQ(TbxGetProfileInt("WIN.INI", "ZQ", "MDI", -1), 7);
  EXPECT_EQ(TbxGetProfileInt("WIN.INI", "ZQ", "Missing", -1), -1);
  EXPECT_EQ(TbxWriteProfileString("WIN.INI", "ZQ", "MDI", "9"), kNoErr);
  EXPECT_EQ(TbxWriteProfileString("WIN.INI", "New", "Key", "x"), kNoErr);
  // Just the changed line is written anew, with the caller's spelling and a plain line feed. The
  // \r\n after [zq] stays, and a new section goes to the end.
  EXPECT_EQ(AsText(test::ReadWholeFile(path)),
            "; note\n[Other]\nMDI=1\n[zq]\r\nMDI=9\n[New]\nKey=x\n");
}

// As the desktop's list of user folders names it, else ~/Documents, else the home folder; a folder
// that is read-only by its marks is not one to make files in, whoever asks.
TEST(DocumentsFolder, IsTheDesktopsOwnOrTheUsualOneAndIsJudgedWritableAsFilesAreMade) {
  const test::TempFolder home;
  const std::string savedHome = std::getenv("HOME");
  // Guards run in reverse order: the list is removed first, then HOME is put back, and the
  // temporary folder goes last.
  const ScopeExit restored([&] { setenv("HOME", savedHome.c_str(), 1); });
  setenv("HOME", home.Path().c_str(), 1);
  const std::filesystem::path list = SettingsFolder().parent_path() / "user-dirs.dirs";
  const ScopeExit listRemoved([&] { std::filesystem::remove(list); });

  EXPECT_EQ(DocumentsFolder(), home.Path());
  std::filesystem::create_directory(home / "Documents");
  EXPECT_EQ(DocumentsFolder(), home / "Documents");
  std::filesystem::create_directory(home / "Papiers");
  test::WriteWholeFile(list,
                       AsBytes("# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n"));
  EXPECT_EQ(DocumentsFolder(), home / "Papiers");
  // One that is named but missing is passed over.
  test::WriteWholeFile(list, AsBytes("XDG_DOCUMENTS_DIR=\"/nowhere/at/all\"\n"));
  EXPECT_EQ(DocumentsFolder(), home / "Documents");

  EXPECT_TRUE(IsWritableFolder(home / "Papiers"));
  std::filesystem::permissions(home / "Papiers", std::filesystem::perms(0555));
  EXPECT_FALSE(IsWritableFolder(home / "Papiers"));
  std::filesystem::permissions(home / "Papiers", std::filesystem::perms::owner_all);
  EXPECT_FALSE(IsWritableFolder(home / "nothing here"));
}

TEST(IdRegistry, FindsOnlyLiveObjectsOfTheRightKind) {
  struct Thing {
    RegisteredId<Thing> id{this};
  };
  // The temporary dies at the end of this statement, so its id outlives it. The next Thing may get
  // the same address, and still the old id must not find it.
  const ObjectId stale = Thing().id;
  Thing thing;
  EXPECT_EQ(FindById<Thing>(thing.id), &thing);
  EXPECT_EQ(FindById<int>(thing.id), nullptr);
  EXPECT_EQ(FindById<Thing>(stale), nullptr);
}

}  // namespace
}  // namespace zq
