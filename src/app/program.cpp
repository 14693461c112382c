#include "app/program.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/application.h"
#include "app/display_switches.h"
#include "app/single_instance.h"
#include "platform/files/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/serial_ports.h"
#include "platform/system/settings.h"
#include "platform/ui/frame.h"
#include "platform/ui/look_colours.h"
#include "shell/desktop/machine.h"

namespace zq {
namespace {

constexpr int kUsageStatus = 2;
constexpr char kUsage[] =
    "usage: zqtool [FILE]\n"
    "Opens a ZQ database to verify, repair, rebuild, copy or sort it. FILE is its structure file\n"
    "(.ZQB, .ZQC) or its data file (.ZQD); without one the tool asks.\n";

constexpr std::string_view kPositionFile = "WIN.INI";
constexpr std::string_view kPositionSection = "ZQ";
constexpr std::string_view kPositionKey = "MDI";

bool CreateFrameWindow() {
  const std::string saved = TbxGetProfileString(kPositionFile, kPositionSection, kPositionKey);
  return TbxAttachFrame({std::string(kProgramTitle), ParseFramePosition(saved)});
}

void SaveFramePosition() {
  const Rect place = GetFramePlacement();
  std::string text;
  for (const int edge : {place.left, place.top, place.right, place.bottom}) {
    text += (text.empty() ? "" : " ") + std::to_string(edge);
  }
  IgnoreError(TbxWriteProfileString(kPositionFile, kPositionSection, kPositionKey, text));
}

// The layer turns SIGTERM and SIGINT into a request to quit. A terminal that is closed must not cut
// a write short either.
void QuitOnHangUp() {
  const auto former = std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
  if (former == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
}

}  // namespace

Rect ParseFramePosition(std::string_view text) {
  constexpr std::string_view kDigits = "0123456789";
  Rect place;
  for (int* edge : {&place.left, &place.top, &place.right, &place.bottom}) {
    const size_t start = text.find_first_of(kDigits);
    if (start == text.npos) return {};
    const size_t end = std::min(text.find_first_not_of(kDigits, start), text.size());
    for (const char digit : text.substr(start, end - start)) {
      *edge = static_cast<int16_t>(*edge * 10 + digit - '0');
    }
    text.remove_prefix(end);
  }
  return place;
}

int ProgramMain(std::span<char*> arguments) {
  std::vector<std::filesystem::path> files;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with('-')) {
      const bool asked = argument == "--help" || argument == "-h";
      std::fputs(kUsage, asked ? stdout : stderr);
      return asked ? EXIT_SUCCESS : kUsageStatus;
    }
    files.emplace_back(argument);
  }

  SingleInstance instance(ProgramFolder());
  if (!instance.IsFirst()) {
    instance.ActivatePreviousInstance();
    std::fputs("zqtool: it is running already, and its window has been brought to the front.\n",
               stderr);
    if (!files.empty()) std::fputs("Choose File > Open Another Database there.\n", stderr);
    return EXIT_SUCCESS;
  }

  // The system's serial devices are the ports of the process channel.
  const std::unique_ptr<SerialDriver> serialPorts = MakeTermiosSerialDriver(ListSerialDevices());
  const ScopedValue serialDriver(gSerialDriver, serialPorts.get());
  LoadSystemColours();
  ReadPrintingSettings(/*readIni=*/true);
  if (!CreateFrameWindow()) return EXIT_FAILURE;
  QuitOnHangUp();
  ReadDisplayIniSwitches();
  const int status = ApplicationMain({files, [&] {
                                        if (instance.TakeActivation()) RaiseFrame();
                                      }});
  SaveFramePosition();
  TbxDetachFrame();
  return status;
}

}  // namespace zq
