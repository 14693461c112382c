#include "chart/host/host_dialogs.h"

#include "chart/host/host_gateway.h"

namespace zq {
namespace {

HostCallBlock ItemBlock(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block;
  block.reference = dialog;
  block.item = item;
  return block;
}

}  // namespace

HostDialogRef HostOpenDialog(std::string_view formName, HostDialogPlacement placement) {
  HostCallBlock block;
  block.text = formName;
  block.shortValue = placement.mode;
  block.third = placement.position;
  CallHostGateway(HostService::kOpenDialog, block);
  return block.reference;
}

void HostCloseDialog(HostDialogRef dialog) {
  HostCallBlock block;
  block.reference = dialog;
  CallHostGateway(HostService::kCloseDialog, block);
}

HostDialogStep HostDialogEventStep(HostDialogRef dialog) {
  if (HostIsInert() || dialog == 0) return {true, true, {}};
  HostCallBlock block;
  block.reference = dialog;
  CallHostGateway(HostService::kDialogEventStep, block);
  return {block.finished != 0, block.flag != 0, block.item};
}

void HostEnableDialogItem(HostDialogRef dialog, std::string_view item, bool enabled) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.flag = enabled;
  CallHostGateway(HostService::kEnableDialogItem, block);
}

int32_t HostGetDialogItemValue(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemValue, block);
  return block.longValue;
}

void HostSetDialogItemValue(HostDialogRef dialog, std::string_view item, int32_t value) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.longValue = value;
  CallHostGateway(HostService::kSetDialogItemValue, block);
}

Str255 HostGetDialogItemText(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemText, block);
  return block.text;
}

void HostSetDialogItemText(HostDialogRef dialog, std::string_view item, std::string_view text) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.text = text;
  CallHostGateway(HostService::kSetDialogItemText, block);
}

bool HostItemNameEquals(std::string_view hit, std::string_view item) {
  HostCallBlock block;
  block.text = hit;
  block.item = item;
  CallHostGateway(HostService::kItemNameEquals, block);
  return block.flag != 0;
}

double HostGetDialogItemReal(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemReal, block);
  return block.real;
}

void HostSetDialogItemReal(HostDialogRef dialog, std::string_view item, double value) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.real = value;
  CallHostGateway(HostService::kSetDialogItemReal, block);
}

void HostShowAlertText(std::string_view text) {
  HostCallBlock block;
  block.text = text;
  CallHostGateway(HostService::kShowAlertText, block);
}

// An inert host confirms nothing.
bool HostConfirmText(std::string_view text) {
  HostCallBlock block;
  block.text = text;
  CallHostGateway(HostService::kConfirmText, block);
  return block.flag != 0;
}

}  // namespace zq
