/*
 * Opens the resource files and then sets up the subsystems that read from them.
 * OpenPreferencesAndResources has to succeed first, since the settings, format characters,
 * language tables and even some file names come out of resources. InitGlobalsFromResources then
 * fills the globals and installs the hooks, with LoadLanguageTables as one of its steps. Only the
 * tool's own resource file, its folder and the byte-order templates are essential; preferences,
 * texts and overriding resources may be missing.
 */
#include "app/startup.h"

#include <cstdio>

#include "app/texts.h"
#include "formruntime/dialogs/error_alert_dialog.h"
#include "foundation/byte_order/flip_resource.h"
#include "foundation/byte_order/swap_templates.h"
#include "foundation/files/extra_file_types.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/settings/cust_settings.h"
#include "foundation/text/collation_tables.h"
#include "foundation/text/number_format.h"
#include "language/dispatch/routine_syntax.h"
#include "language/tokens/routine_lists.h"
#include "language/tokens/tokenizer.h"
#include "platform/files/paths.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/memory.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/control_tracking.h"
#include "shell/dialogs/window_presenter.h"
#include "shell/reporting/alerts.h"
#include "shell/settings/font_settings.h"
#include "shell/settings/memory_settings.h"
#include "shell/settings/program_settings.h"
#include "shell/windows/window_kinds.h"
#include "storage/cache/flush.h"
#include "storage/structure/custom_titles.h"

namespace zq {
namespace {

constexpr std::string_view kOverridingResourcesName = "ResZQ";
constexpr int32_t kMostMemoryAmount = 6'000'000;

constexpr FourCC kCollationType = "TRIC"_cc;
constexpr FourCC kFormatCharactersType = "COM#"_cc;
constexpr ResourceId kFormatCharactersId = 8;
constexpr ResourceId kOrderTableId = 0;
constexpr ResourceId kPlainMatchTableId = 1;
constexpr ResourceId kAccentedMatchTableId = 2;
// Read under the type 'TRI2', unlike the three tables above, which are 'TRIC'.
constexpr ResourceId kCollationIdentityId = 3;

// The program runs without preferences if it must.
void OpenPreferences(VolumeRef folder) {
  // The name is itself a resource, so the tool's resource file must be open by now.
  const Str255 name = GetIndexedString(kPreferencesNameText);
  const ScopedDefaultVolume there(folder);
  IgnoreError(CreateRsrFile(name));  // they exist, as a rule
  const ResFileRef file = OpenRsrFile(name, folder, FilePermission::kWhateverAllowed);
  if (file != kNoResFile) TbxSetApplicationResOverlay(file);
}

bool OpenForReading(std::string_view name, VolumeRef folder) {
  return OpenRsrFile(name, folder, FilePermission::kRead) != kNoResFile;
}

// Swaps the key colour for the button face in the 3D look and for white otherwise. Every other
// pixel passes unchanged.
Pixel SubstituteKeyColour(Pixel pixel) {
  if (pixel != kKeyColour) return pixel;
  return LookColours().threeD ? LookColours().buttonFace.ToPixel() : kWhitePixel;
}

// A resource shorter than the table is refused and leaves the table as it was; bytes beyond the
// table's size are ignored.
bool ReadCollationTable(ResourceId id, ByteTable& table) {
  const ByteSpan stored = TbxGetResource(kCollationType, id).Span();
  if (stored.size() < table.size()) return false;
  std::copy_n(stored.begin(), table.size(), table.begin());
  return true;
}

// The standard collation is put in first and stays if a script system is active or there is no
// usable order table. The custom one is built aside and moved in whole. Both of its halves share
// one order, and a match table that cannot be read keeps its default.
void LoadCollation() {
  gCollation = {};
  Collation custom;
  if (gScriptSystemActive || !ReadCollationTable(kOrderTableId, custom.first.order)) return;
  custom.second.order = custom.first.order;
  ReadCollationTable(kPlainMatchTableId, custom.first.match);
  ReadCollationTable(kAccentedMatchTableId, custom.second.match);
  const RawHandle identity = TbxGetResource("TRI2"_cc, kCollationIdentityId);
  custom.identity = ByteReader(identity.Span(), kNativeOrder).U16();
  gCollation = std::move(custom);
}

}  // namespace

// What changes the program is looked for beside it and among the user's settings, never in the
// folder that it happens to be started from.
bool OpenPreferencesAndResources() {
  const std::filesystem::path own = TbxApplicationResFilePath();
  // The converter is set before any resource file is opened here.
  TbxSetResourceConverter(gResourceTypeTable, ConvertResourceByType);
  const Result<VolumeRef> programFolder = TbxOpenVolume(ProgramFolder());
  if (!programFolder || TbxOpenApplicationResFile(own) == kNoResFile) {
    std::fprintf(stderr, "zqtool: cannot read its resource file, %s\n", own.c_str());
    return false;
  }

  // Without a settings folder, the program's own folder takes its place.
  const VolumeRef settings = TbxOpenVolume(SettingsFolder()).ValueOr(*programFolder);
  OpenPreferences(settings);
  const Str255 texts = GetIndexedString(kTextsFileNameText);
  // A texts file among the user's settings wins; the one beside the program is opened only when
  // that fails.
  if (!OpenForReading(texts, settings)) OpenForReading(texts, *programFolder);
  OpenForReading(kOverridingResourcesName, *programFolder);

  // An error here is reported but does not by itself stop the start. What counts is whether there
  // are templates to work with.
  const Error error = LoadByteSwapTemplates(*programFolder);
  if (error) std::fprintf(stderr, "zqtool: cannot load the byte-order templates (%d)\n", error);
  return HasByteSwapTemplates();
}

void InitGlobalsFromResources() {
  InitResourceManager();
  LoadExtraFileTypes();
  // The spare block is held before the low-memory handler is installed.
  HoldSpareMemoryBlock();
  gPurgeAllowed = true;
  TbxSetLowMemoryHook(LowMemoryHandler);

  LoadProgramSettings();
  InstallFormatCharacters(TbxGetResource(kFormatCharactersType, kFormatCharactersId).Span());
  LoadLanguageTables();
  // Not among the engine's seams: engine tests answer the alert themselves.
  gErrorAlertRunner = RunErrorAlertDialog;
  // Measuring needs a current port, so one must have been set before this function is called.
  MeasureProgramFonts();
  InstallFontInfoHook();

  TbxInstallHookRecord(SubstituteKeyColour);
  InstallControlTrackingPatch();
  InitWindowKindRegistry();
  InitTitleList();
  // Cleared last, so that an error left by the steps above is not taken for a later one.
  gLayerError = kNoErr;
}

bool ApplyMemoryPreferences() {
  // Exactly 6,000,000 still passes; 6,000,001 brings up the note.
  if (gCust.memoryAmount <= kMostMemoryAmount) return true;
  // The presenter is lent for this one note, and the former one comes back on return.
  const ScopedValue presenter(gPresenter, &WindowPresenter());
  ShowMessageNote(GetIndexedString(kMemorySettingText));
  return false;
}

void LoadLanguageTables() {
  // A resource may spell a character of the tokenizer with others; without it none is.
  constexpr ResourceId kOperatorSpellingsId = 128;
  LoadOperatorTable(TbxGetResource("w2mT"_cc, kOperatorSpellingsId).Span());
  LoadCollation();
  // The routine lists sort by the collation just loaded.
  LoadRoutineLists();
  LoadRoutineSyntax();
}

}  // namespace zq
