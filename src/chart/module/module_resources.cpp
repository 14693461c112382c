#include "chart/module/module_resources.h"

#include "chart/module/chart_globals.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"

namespace zq {
namespace {

// 'CHR#': a 16-bit count, then one byte a character; 0 for a character that is not there.
int16_t CharacterOf(const RawHandle& list, int index) {
  if (!list || list.Size() < 2) return 0;
  const uint8_t* bytes = list.Data();
  const int count = int16_t(bytes[0] | bytes[1] << 8);
  if (index > count || 2 + index > list.Size()) return 0;
  return bytes[1 + index];
}

}  // namespace

void LoadModuleSettings(ChartModuleGlobals& chart) {
  const RawHandle characters = TbxGetResource("CHR#"_cc, kChartCharacters);
  chart.tableOpenChar = CharacterOf(characters, 4);
  chart.tableCloseChar = CharacterOf(characters, 5);
  chart.valueOpenChar = CharacterOf(characters, 6);
  chart.valueCloseChar = CharacterOf(characters, 7);
  chart.quoteChar = CharacterOf(characters, 3);
  chart.char1 = CharacterOf(characters, 1);

  // 'DPRF': an option word, the title suffix as a length-prefixed string from the third byte, and
  // in the nineteenth byte the save format of new areas.
  if (const RawHandle preferences = TbxGetResource("DPRF"_cc, kChartSettings);
      preferences && preferences.Size() >= 20) {
    const uint8_t* bytes = preferences.Data();
    chart.preferences.options = uint16_t(bytes[0] | bytes[1] << 8);
    const size_t length = std::min<size_t>(bytes[2], 15);
    chart.preferences.titleSuffix = std::string_view(reinterpret_cast<const char*>(bytes + 3), length);
    chart.preferences.saveFormat = bytes[18] <= 2 ? bytes[18] : 0;
  }
  if (const RawHandle flags = TbxGetResource("Tmpl"_cc, kChartSettings); flags && flags.Size() >= 2) {
    chart.documentsByHost = flags.Data()[0] != 0;
    chart.hostDocumentFirst = flags.Data()[1] != 0;
  }
}

}  // namespace zq
