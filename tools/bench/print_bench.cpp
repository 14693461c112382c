#include "bench/print_bench.h"

#include <chrono>
#include <cstdio>

#include "formruntime/printing/print_job.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/printing/print_driver.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"

namespace zq::bench {
namespace {

constexpr Point kFrameSize{1024, 700};
// A form of the tool's own with texts, fields and buttons.
constexpr int16_t kPrintedForm = 3130;

using Clock = std::chrono::steady_clock;

// The form's texts and buttons, which draw whatever the record.
bool AlwaysInked(const FormObjectRecord& object) {
  if (object.hidden) return false;
  if (object.AsText()) return true;
  const VariableObjectRecord* variable = object.AsVariable();
  return variable && (variable->subKind == VariableObjectKind::kButton ||
                      variable->subKind == VariableObjectKind::kDefaultButton);
}

bool HasInk(const BitMap& bits, const Rect& area) {
  for (int v = area.top; v < area.bottom; ++v) {
    for (int h = area.left; h < area.right; ++h) {
      if (bits.GetPixel({h, v}) != kWhitePixel) return true;
    }
  }
  return false;
}

// Whether the driver kept every page, each with ink where each text and button of the form
// stands: a page whose drawing was clipped away fails.
bool PagesShowTheForm(const FormObjectList& objects, const Rect& page, int pages) {
  const std::vector<Bytes>& printed = PrintedPages();
  if (int(printed.size()) != pages) return false;
  const std::unique_ptr<GWorld> canvas = TbxNewGWorld(page);
  if (!canvas) return false;
  const ScopedPort port(canvas.get());
  for (const Bytes& picture : printed) {
    TbxEraseRect(page);
    TbxDrawPicture(picture, page);
    for (const FormObjectRecord* object : objects) {
      if (AlwaysInked(*object) && !HasInk(canvas->portBits, object->rect.Intersection(page))) {
        std::fprintf(stderr, "a printed page has no ink where an object of the form stands\n");
        return false;
      }
    }
  }
  return true;
}

// Each page of the job gets the form, drawn as the screen shows it. The job's file is named as
// the job dialog would name it.
bool PrintPages(const std::filesystem::path& file, int pages) {
  const Result<std::unique_ptr<FormRecord>> form = [] {
    const ScopedValue dialog(gCurrentProcess->inDialogContext, true);
    return LoadForm(kPrintedForm);
  }();
  if (!form) return false;
  const FormObjectList objects = (*form)->AllObjects();
  PrintRecord record;
  TbxPrintDefault(record);
  const Clock::time_point start = Clock::now();
  for (int page = 0; page < pages; ++page) {
    if (!BeginPrintPageForForm(record)) break;
    if (page == 0) TbxPrSetDestination({.file = file});
    DrawFormObjects(objects);
    EndPreviewPage();
  }
  EndPrintJob();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.4f\n", seconds);
  return PrintJobError() == kPrintNoError && std::filesystem::exists(file) &&
         PagesShowTheForm(objects, record.info.page, pages);
}

}  // namespace

bool IsPrintBench(std::string_view command) { return command == "print-pdf"; }

bool RunPrintBench(const std::filesystem::path& folder, int pages) {
  if (TbxOpenApplicationResFile(TbxApplicationResFilePath()) == kNoResFile) return false;
  TbxAttachFrame(std::make_unique<HeadlessBackend>(kFrameSize));
  InitScheduler();
  std::optional<bool> right;
  CreateProcess([&] { right = PrintPages(folder / "print.pdf", pages); }, {.waitForStart = false});
  while (!right) EventLoopTick();
  DisposeSchedulerTables();
  TbxDetachFrame();
  IgnoreError(TbxCloseAllResFiles());
  return *right;
}

}  // namespace zq::bench
