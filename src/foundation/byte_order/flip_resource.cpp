#include "foundation/byte_order/flip_resource.h"

#include <algorithm>

#include "foundation/byte_order/resource_layouts.h"

namespace zq {
namespace {

using Layout = void (*)(FlipCursor&);

// A layout, and the types that have it: four characters each, with a space between.
struct Rule {
  std::string_view types;
  Layout layout;
};

void Untouched(FlipCursor&) {}
void EveryWord(FlipCursor& cursor) { cursor.Words(cursor.Remaining() / 2); }
void EveryLong(FlipCursor& cursor) { cursor.Longs(cursor.Remaining() / 4); }
void FirstLong(FlipCursor& cursor) { cursor.Long(); }

template <int count>
void FirstWords(FlipCursor& cursor) {
  cursor.Words(count);
}

template <SwapTemplateId id>
void Template(FlipCursor& cursor) {
  FlipByTemplate(cursor, id);
}

template <SwapTemplateId id, int size>
void Records(FlipCursor& cursor) {
  cursor.Repeat(cursor.Remaining() / size, [&] { FlipRecordByTemplate(cursor, id, size); });
}

// Besides the table list, the type has a one-byte marker resource.
void FlipStructureTableList(FlipCursor& cursor) {
  if (cursor.Remaining() >= 10) Template<11>(cursor);
}

void FlipWordAfterName(FlipCursor& cursor) {
  cursor.Skip(32);
  cursor.Word();
}

// Types that are converted alike wherever they are stored.
constexpr Rule kSharedRules[] = {
    {"ENZQ", Template<21>},       {"StyS", Template<116>}, {"SCD#", Template<118>},
    {"TAB#", Template<120>},      {"FGps", Template<123>}, {"FGS#", Template<125>},
    {"FGls", Template<126>},      {"FGpp", Template<127>}, {"FGlp", Template<128>},
    {"FGdl", Template<129>},      {"FGb#", Template<134>}, {"FGa#", Template<137>},
    {"SYNT", FlipSyntaxResource},
};

// Types that only SwapResourceByType converts this way.
constexpr Rule kByTypeRules[] = {
    {"CUST", FlipSettingsResource}, {"ZBNX", Template<53>},  {"Item", Template<110>},
    {"FOCU", Template<111>},        {"CALC", Template<112>},
};

constexpr Rule kStructureFileRules[] = {
    {"ZQZQ XCXC mem! grac offs tim!", EveryLong},
    {"DBPR FOR# LAYc LIBA PRO# enu  expl pass rex1 proc stru schd xfon", EveryWord},
    {"ZQHE BAHE CCHE FIHE FOHE GRHE MEHE", FlipLongHeaderedList},
    {"CCZQ cczq", FlipResourceLayout},
    {"FOZQ", FlipFormResource},
    {"FON#", FlipWordCountedRecords},
    {"NAM#", FlipLongCountedList},
    {"PAZQ", FlipUsersResource},
    {"PIC#", FlipCounted34ByteRecords},
    {"Styl", FlipFourWordHeaderList},
    {"clut", FlipHeaderedWordList},
    {"CPEL cset", FirstLong},
    {"MEPI PICT", FirstWords<5>},
    {"PRZQ", FlipStructureTableList},
    {"FIZQ", Template<13>},
    {"TFZQ", Template<15>},
    {"TPZQ", Records<16, 44>},
    {"LiHe", Records<17, 18>},
    {"LEZQ", Template<19>},
    {"WLZQ", Template<23>},
    {"MENZ", Template<35>},
    {"BAZQ", Template<37>},
    {"STZQ", Template<43>},
    {"**** HEZQ IOth List M68K Look MPPC MX86 STR  VART WNZQ atbl XXZQ brkp brkl form", Untouched},
};

constexpr Rule kLayerFileRules[] = {
    {"#GRP @FNT APRM C_PR C_Pm EMap EPRM INZQ WNDD nCom ZRec COL# INTZ LANG Micn expl", EveryWord},
    {"TR2# TRI2 \x8B\x58\x96\xBF", EveryWord},
    {"ZQZQ ZQTY Cach TBar mem! offs tim!", EveryLong},
    {"ZBND ZBNX", SwapCountedLongArray},
    {"ZQK# CHR# THM# FLTR FLT2 FLTX", FirstWords<1>},
    {"ZSTK vers", FirstLong},
    {"CCZQ cczq", FlipResourceLayout},
    {"FOZQ", FlipFormResource},
    {"Stl#", FlipFourWordHeaderList},
    {"MITM", SwapCountedWordArray},
    {"MMBR", SwapNestedCountedArrays},
    {"CUST", FlipSettingsResource},
    {"EtiZ", FirstWords<8>},
    {"MSTL", FirstWords<6>},
    {"PREF", FirstWords<3>},
    {"STyl Styl", FlipWordAfterName},
    {"snd ", FlipSoundHeader},
    {"ExtW", FlipExtraFileTypes},
};

constexpr FourCC kResourceTypes[] = {
    "Micn"_cc,  "Byte"_cc,  "TEST"_cc, "LANG"_cc, "FOZQ"_cc, "CCZQ"_cc, "ICN*"_cc, "CODE"_cc,
    "CUST"_cc,  "INTZ"_cc,  "TRIC"_cc, "TRI2"_cc, "TRI#"_cc, "TR2#"_cc, "UPdt"_cc, "INZQ"_cc,
    "COM#"_cc,  "ZRec"_cc,  "Cach"_cc, "SYNT"_cc, "ZSTK"_cc, "COL#"_cc, "FON#"_cc, "THM#"_cc,
    "ISO "_cc,  "w2mT"_cc,  "ExtW"_cc, "WEDD"_cc, "ZBNX"_cc, "BBOX"_cc, "itl1"_cc, "ZQTY"_cc,
    "ZQZQ"_cc,  "nCom"_cc,  "RCTX"_cc, "TLIC"_cc, "Swap"_cc, "Look"_cc, "snd "_cc, "xxxx"_cc,
    "SYNT"_cc,  0x8B5896BF, "CALC"_cc, "CLAC"_cc, "Styl"_cc, "STyl"_cc, "Stl#"_cc, "ZQK#"_cc,
    "HEZQ"_cc,  "ENZQ"_cc,  "StyS"_cc, "TAB#"_cc, "SCD#"_cc, "FGps"_cc, "FGls"_cc, "FGpp"_cc,
    "FGlp"_cc,  "FGdl"_cc,  "FGS#"_cc, "FGb#"_cc, "FGa#"_cc, "FSt#"_cc, "cczq"_cc, "vers"_cc,
    "TFLT"_cc,  "SPC#"_cc,  "ZQTE"_cc, "ZQte"_cc, "ZQEX"_cc, "ZQPX"_cc, "ZBND"_cc, "ZBNX"_cc,
    "CFLT"_cc,  "FLT2"_cc,  "FLTR"_cc, "FLTX"_cc, "Oblk"_cc, "C_PR"_cc, "C_Pm"_cc, "C_mn"_cc,
    0x40464E54, "APRM"_cc,  "EPRM"_cc, "MMBR"_cc, "MITM"_cc, "xPRM"_cc, "WNDD"_cc, "PREF"_cc,
    "EMap"_cc,  "#GRP"_cc,  "Comm"_cc, "NUM#"_cc, "Tmpl"_cc, "CHR#"_cc, "MSTL"_cc, "DPRF"_cc,
    "EtiZ"_cc,  "mem!"_cc,  "offs"_cc, "tim!"_cc, "expl"_cc, "Html"_cc, "TBar"_cc};

// Null when neither these rules nor the shared ones know the type.
Layout FindLayout(std::span<const Rule> ownRules, FourCC type) {
  for (const std::span<const Rule> rules : {ownRules, std::span<const Rule>(kSharedRules)}) {
    for (const Rule& rule : rules) {
      for (size_t at = 0; at < rule.types.size(); at += 5) {
        if (MakeFourCC(rule.types.substr(at)) == type) return rule.layout;
      }
    }
  }
  return nullptr;
}

// Whole families of types go by their first character, provided that the size is the usual one.
Layout FindLayoutByInitial(FourCC type, ByteSpan data) {
  const std::string name = FourCCToText(type);
  if (name[0] == 'f') return data.size() == 48 ? Template<33> : nullptr;
  if (name[0] == 'l') return data.size() == 14 ? EveryWord : nullptr;
  if (name[0] == 'm' || name[0] == 'x') return data.size() == 8 ? EveryWord : nullptr;
  if (name.starts_with("Fi") && (data.empty() || data[0] != data.size() - 1)) return nullptr;
  return Untouched;
}

// An empty resource has nothing to convert, whatever its type.
bool Apply(Layout layout, FlipDirection direction, MutableByteSpan data) {
  if (!layout || data.empty()) return true;
  FlipCursor cursor(direction, data);
  layout(cursor);
  if (!cursor.Ok()) gFlipOverrun = true;
  return cursor.Ok();
}

bool FlipStructureResource(FlipDirection direction, FourCC type, MutableByteSpan data) {
  gFlipOverrun = false;
  Layout layout = FindLayout(kStructureFileRules, type);
  if (!layout) layout = FindLayoutByInitial(type, data);
  Apply(layout, direction, data);
  return layout != nullptr;
}

}  // namespace

constinit const std::span<const FourCC> gResourceTypeTable = kResourceTypes;

bool FlipResourceIn(FourCC type, MutableByteSpan data) {
  return FlipStructureResource(FlipDirection::kToNative, type, data);
}

bool FlipResourceOut(FourCC type, MutableByteSpan data) {
  return FlipStructureResource(FlipDirection::kToBigEndian, type, data);
}

bool ConvertResourceByType(FlipDirection direction, int typeIndex, MutableByteSpan data) {
  return Apply(FindLayout(kLayerFileRules, gResourceTypeTable[typeIndex]), direction, data);
}

void SwapResourceByType(FlipDirection direction, FourCC type, MutableByteSpan data) {
  Apply(FindLayout(kByTypeRules, type), direction, data);
}

void FlipFormResource(FlipDirection direction, MutableByteSpan data) {
  Apply(FlipFormResource, direction, data);
}

void FlipResourceLayout(FlipDirection direction, MutableByteSpan data) {
  Apply(FlipResourceLayout, direction, data);
}

void FlipOpcodeRecords(FlipDirection direction, MutableByteSpan tokens) {
  Apply(FlipOpcodeRecords, direction, tokens);
}

void SwapTypedItemList(FlipDirection direction, MutableByteSpan tokens) {
  Apply(SwapTypedItemList, direction, tokens);
}

}  // namespace zq
