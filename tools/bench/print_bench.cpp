#include "bench/print_bench.h"

#include <chrono>
#include <cstdio>
#include <fstream>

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

// A PostScript string: Mac Roman is Latin-1 enough for the form's own texts.
std::string PostScriptString(std::string_view text) {
  std::string quoted = "(";
  for (const char character : text) {
    if (character == '(' || character == ')' || character == '\\') quoted += '\\';
    quoted += uint8_t(character) < 0x80 ? character : '?';
  }
  return quoted + ")";
}

// The same pages for another program to make a PDF of: each object's box, framed, and the texts
// of the form's texts and buttons in it, on Letter paper at the same margins.
bool WritePostScriptPeer(const std::filesystem::path& file, const FormObjectList& objects,
                         const PrintRecord& record, int pages) {
  std::ofstream out(file);
  const int paperHeight = record.paper.Height();
  const Point corner = -record.paper.TopLeft();
  out << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n"
      << "/F { /LiberationSans findfont exch scalefont setfont } def\n";
  for (int page = 1; page <= pages; ++page) {
    out << "%%Page: " << page << " " << page << "\n<< /PageSize [" << record.paper.Width() << " "
        << paperHeight << "] >> setpagedevice\n0.5 setlinewidth\n";
    for (const FormObjectRecord* object : objects) {
      if (object->hidden) continue;
      const Rect& rect = object->rect;
      const int left = corner.h + rect.left;
      const int bottom = paperHeight - corner.v - rect.bottom;
      out << left << " " << bottom << " " << rect.Width() << " " << rect.Height()
          << " rectstroke\n";
      std::string_view text;
      int size = kSystemFontSize;
      if (const TextRecord* label = object->AsText()) {
        text = label->text;
        size = label->style.size ? label->style.size : size;
      } else if (AlwaysInked(*object)) {
        text = object->AsVariable()->text.View();
      }
      if (text.empty()) continue;
      out << size << " F " << left + 2 << " " << bottom + 4 << " moveto " << PostScriptString(text)
          << " show\n";
    }
    out << "showpage\n";
  }
  out << "%%EOF\n";
  return bool(out);
}

// Each page of the job gets the form, drawn as the screen shows it. The job's file is named as
// the job dialog would name it. Beside it, the same pages in PostScript ("peer.ps").
bool PrintPages(const std::filesystem::path& file, int pages) {
  const Result<std::unique_ptr<FormRecord>> form = [] {
    const ScopedMember dialog(gCurrentProcess->marks, ProcessMark::kInDialogContext);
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
         PagesShowTheForm(objects, record.info.page, pages) &&
         WritePostScriptPeer(file.parent_path() / "peer.ps", objects, record, pages);
}

}  // namespace

bool IsPrintBench(std::string_view command) { return command == "print-pdf"; }

bool RunPrintBench(const std::filesystem::path& folder, int pages) {
  if (TbxOpenApplicationResFile(TbxApplicationResFilePath()) == kNoResFile) return false;
  TbxAttachFrame(std::make_unique<HeadlessBackend>(kFrameSize));
  InitScheduler();
  std::optional<bool> right;
  if (!CreateProcess([&] { right = PrintPages(folder / "print.pdf", pages); },
                     {.waitForStart = false}))
    right = false;
  while (!right) EventLoopTick();
  DisposeSchedulerTables();
  TbxDetachFrame();
  IgnoreError(TbxCloseAllResFiles());
  return *right;
}

}  // namespace zq::bench
