#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart/host/host_call_block.h"
#include "chart/host/host_gateway.h"
#include "chart/host/host_services.h"

namespace zq::test {

// A host for the chart module: it answers the services that a chart needs from tables, fields
// and documents kept in memory, runs dialogs from a script, and logs every call. It stands in
// the gateway for as long as it lives; a form or item name that the script does not expect
// fails the test.
class ChartTestHost {
 public:
  ChartTestHost();
  ~ChartTestHost();
  ChartTestHost(const ChartTestHost&) = delete;
  ChartTestHost& operator=(const ChartTestHost&) = delete;

  struct Field {
    std::string name;
    HostFieldType type = HostFieldType::kReal;
    std::vector<HostFieldValue> values;  // one a record
    bool visible = true;
    int16_t length = 0;  // of an alphanumeric field
  };
  struct Table {
    std::string name;
    std::vector<Field> fields;
    int32_t records = 0;
    bool visible = true;
    int32_t current = 0;  // 1-based; 0 before the first
  };

  // One answer of a dialog's event step.
  struct Step {
    enum class Kind { kSet, kHit, kDrop, kOk, kCancel, kClick, kDraw } kind;
    std::string item;
    int32_t value = 0;
    std::string text;
    double number = 0;
    Point where;  // of a click
  };
  static Step SetReal(std::string item, double number) {
    return {Step::Kind::kSet, item, 0, {}, number};
  }
  static Step Set(std::string item, int32_t value) { return {Step::Kind::kSet, item, value}; }
  static Step SetText(std::string item, std::string text) {
    return {Step::Kind::kSet, item, 0, text};
  }
  static Step Hit(std::string item) { return {Step::Kind::kHit, item}; }
  // A field dragged from `source` and dropped on the item.
  static Step Drop(std::string item, std::string source = "vListF") {
    return {Step::Kind::kDrop, item, 0, source};
  }
  // A click in a user item at a point of the current port, and the host drawing a user item:
  // each runs the item's procedure, then reports a hit on the item.
  static Step Click(std::string item, Point where) {
    return {Step::Kind::kClick, item, 0, {}, 0, where};
  }
  static Step Draw(std::string item) { return {Step::Kind::kDraw, item}; }
  static Step Ok() { return {Step::Kind::kOk, "vOk"}; }
  static Step Cancel() { return {Step::Kind::kCancel, "vCancel"}; }

  struct DialogItem {
    int32_t value = 0;
    double number = 0;
    std::string text;
    bool enabled = true;
    bool shown = true;
    std::vector<std::string> lines;
    std::vector<int32_t> values;  // of a value list
    HostDate date;
    int redraws = 0;
    HostUserItemProc proc = nullptr;  // of a user item
    Rect rect;                        // of a user item, in the current port
    int16_t picture = 0;
    std::optional<double> lowerBound;
    std::pair<std::string, int16_t> menu;  // of a pop-up: the resource type and number
  };
  // The next dialog that the module will open: its form, its items and what the user does.
  // Items {kAnyItems} take whatever items the module names, for a test of which form opens.
  static inline const std::string kAnyItems = "*";
  void ExpectDialog(std::string form, std::vector<std::string> items, std::vector<Step> steps);
  // The dialogs opened, in order: the form, its title and its placement.
  struct OpenedDialog {
    std::string form, title;
    int16_t mode = 0, position = 0;
  };
  std::vector<OpenedDialog> dialogsOpened;
  // The items of the last dialog, as the module left them.
  const std::map<std::string, DialogItem>& LastDialogItems() const { return lastItems_; }
  // Where the user items of the dialogs lie; the procedures draw into the current port.
  std::map<std::string, Rect> userItemRects;
  Rect defaultUserItemRect{10, 10, 130, 190};
  // Forms that the host does not have: opening one gives no dialog.
  std::set<std::string> formsMissing;
  bool DialogsDone() const { return expected_.empty() && !open_; }
  bool AnyItems() const { return open_ && open_->items == std::vector<std::string>{kAnyItems}; }

  // What the host answers.
  int16_t version = 1317;
  int32_t version255 = 18000;
  uint32_t capabilities = 0;
  int32_t callerId = 1;
  int16_t currentWindow = 0;
  int16_t defaultTable = 1;
  // The resource file that the host gives the module (115), if any: its name and volume.
  std::optional<std::pair<std::string, int16_t>> resourceFile;
  std::optional<std::array<uint8_t, 120>> printRecord;
  std::vector<Table> tables;
  std::map<std::string, std::vector<uint8_t>> documents;
  std::map<std::string, int32_t> procedures;  // id by name
  std::vector<std::string> links;             // published names
  // What links hold now (55): the change stamp and the data, by name.
  std::map<std::string, std::pair<uint32_t, std::vector<uint8_t>>> linkData;
  std::vector<std::string> linkUpdatesAsked;  // the links whose data an area asked for (58)
  std::optional<LinkRecord> chosenLink;       // the user's choice in the host's link list (58)
  // The values of formula texts, one a record of the default table; a formula not listed fails.
  std::map<std::string, std::vector<HostFieldValue>> formulas;
  bool confirm = true;  // the user's answer to a confirmation
  // What the user does in the host's formula editor, one a text passed (248): accepts the text
  // given, or cancels (none); with none left, accepts the text as it stands.
  std::deque<std::optional<std::string>> formulaEdits;
  // The field of the host's form under any point (48, 49); none when its table is 0.
  struct FieldAtPoint {
    int16_t table = 0, field = 0;
  } fieldAtPoint;
  std::vector<Point> fieldPointsAsked;  // the global points, in order
  // Run after each answer, as a user would act while the host works.
  std::function<void(int16_t selector, HostCallBlock& block)> afterCall;

  // What the module asked.
  std::vector<int16_t> calls;  // the selectors, as the host received them
  // The published items' data (52 with a key), in order.
  struct ItemUpdate {
    std::string name;
    int32_t id = 0;
    int16_t table = 0, field = 0;
    int32_t reference = 0;
    std::string fileName;
    std::optional<std::vector<uint8_t>> fieldLinks, itemKeys;  // none when no handle came
  };
  std::vector<ItemUpdate> itemUpdates;
  // The links registered (58): the key's name and id, the entries and the area.
  struct LinkRegistration {
    std::string name;
    int32_t id = 0;
    std::optional<std::vector<uint8_t>> fieldLinks;
    int32_t entries = 0;
    int32_t area = 0;
  };
  std::vector<LinkRegistration> registrations;
  std::vector<std::vector<int32_t>> procedureCalls;  // the id, then the number arguments
  std::vector<std::string> procedureTexts;           // the text arguments, in order
  std::vector<std::string> statements;
  std::vector<std::string> alerts;          // the texts shown and confirmed, in order
  std::vector<std::string> formulasPassed;  // the texts given to the formula editor, in order
  int Count(int16_t selector) const;

 private:
  struct ExpectedDialog {
    std::string form;
    std::vector<std::string> items;
    std::vector<Step> steps;
  };

  static void Serve(int16_t selector, HostCallBlock& block);
  void Answer(int16_t selector, HostCallBlock& block);
  void AnswerRecords(int16_t selector, HostCallBlock& block);
  void AnswerField(int16_t selector, HostCallBlock& block);
  void AnswerFormat(HostCallBlock& block);
  void AnswerFormula(const std::string& formula, HostCallBlock& block);
  void AnswerDialog(int16_t selector, HostCallBlock& block);
  Table* FindTable(int16_t number);
  Field* FindField(int16_t table, int16_t field);
  DialogItem* Item(const HostCallBlock& block);
  void RunUserItem(DialogItem& item, int16_t code, Point where = {});

  ScopedHostServiceProcedure installed_{Serve};
  std::vector<ExpectedDialog> expected_;
  std::optional<ExpectedDialog> open_;
  int32_t nextDialog_ = 1;
  int32_t page_ = 1;
  std::string dropSource_, dropTarget_;
  std::map<std::string, DialogItem> items_, lastItems_;
  std::vector<RawHandle> handedOut_;  // freed with the host
};

}  // namespace zq::test
