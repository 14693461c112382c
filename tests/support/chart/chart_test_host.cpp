/*
 * Plays the host application for chart code under test. Serve logs the selector of a call and
 * passes it to Answer, which routes it to the record, field, formula, format or dialog handlers.
 * They read the request from the call block and write the reply into the same block. Tables,
 * links, documents and formulas are plain members that a test fills beforehand, and what the
 * module did collects in other members for the test to check. Dialogs are scripted: ExpectDialog
 * queues them, opening a form takes the front one, and each event request uses up one step.
 */
#include "support/chart/chart_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/host/host_dialogs.h"
#include "platform/memory/memory.h"

namespace zq::test {
namespace {

// Serve reaches the host through this pointer, so one ChartTestHost may live at a time and it must
// exist before the first call. The constructor sets it and the destructor clears it.
ChartTestHost* gHost = nullptr;

int16_t Selector(HostService service) { return HostSelector(service); }

// Cuts the text at its first zero byte, so "OK" followed by a zero and leftovers gives "OK". Text
// without a zero byte comes back whole.
std::string ZeroTerminated(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

// A hit name matches "prefix@" when it begins with the prefix.
bool NameMatches(std::string_view hit, std::string_view item) {
  // With the item "tab@" the hit "tab3" matches and "table" does too. A lone "@" leaves an empty
  // prefix and matches every name.
  if (!item.empty() && item.back() == '@') return hit.starts_with(item.substr(0, item.size() - 1));
  return hit == item;
}

// The variant holds one alternative, so at most one of these tests writes the text; a value that
// is no number or date gives an empty string. Reals keep six significant digits: 2.50 becomes
// "2.5" and 1234567 becomes "1.23457e+06".
std::string FormatNumber(const HostFieldValue& value) {
  char text[64] = "";
  if (const auto* real = std::get_if<double>(&value.value))
    std::snprintf(text, sizeof text, "%g", *real);
  if (const auto* integer = std::get_if<int16_t>(&value.value))
    std::snprintf(text, sizeof text, "%d", *integer);
  if (const auto* longint = std::get_if<int32_t>(&value.value))
    std::snprintf(text, sizeof text, "%d", *longint);
  if (const auto* date = std::get_if<HostDate>(&value.value))
    std::snprintf(text, sizeof text, "%d/%d/%d", date->day, date->month, date->year);
  return text;
}

}  // namespace

ChartTestHost::ChartTestHost() { gHost = this; }

ChartTestHost::~ChartTestHost() {
  // These are the print records and the copies stored by field writes. The host owns them until
  // here, so code that receives a print record must not dispose of it.
  for (RawHandle handle : handedOut_) TbxDisposeHandle(handle);
  // A failed test often stops before its last dialogs, so leftovers are reported only when nothing
  // else has failed.
  if (!::testing::Test::HasFailure()) {
    EXPECT_TRUE(expected_.empty()) << "a dialog that the test expected was never opened";
  }
  gHost = nullptr;
}

// The selector has to be given as it was logged, in its negative form. Calls that were answered
// with an error count too.
int ChartTestHost::Count(int16_t selector) const {
  return int(std::ranges::count(calls, selector));
}

// Dialogs must be queued in the order in which the module opens them, because an opening is
// compared with the front of the queue alone.
void ChartTestHost::ExpectDialog(std::string form, std::vector<std::string> items,
                                 std::vector<Step> steps) {
  expected_.push_back({std::move(form), std::move(items), std::move(steps)});
}

void ChartTestHost::Serve(int16_t selector, HostCallBlock& block) {
  // ASSERT_NE returns from this function on failure, so a call without a live host fails the test
  // and leaves the block unanswered.
  ASSERT_NE(gHost, nullptr);
  // Logged before the answer, because answering can run a user item procedure that calls the host
  // again; the outer call then stands ahead of the nested ones.
  gHost->calls.push_back(selector);
  gHost->Answer(selector, block);
  // Runs once the reply is in the block, so a hook that changes host state affects later calls and
  // not this answer.
  if (gHost->afterCall) gHost->afterCall(selector, block);
}

// Table numbers count from 1: number 1 is tables[0], while 0, negatives and numbers past the end
// give null. The pointer goes into the vector and must not be kept while tables are added.
ChartTestHost::Table* ChartTestHost::FindTable(int16_t number) {
  return number >= 1 && size_t(number) <= tables.size() ? &tables[number - 1] : nullptr;
}

ChartTestHost::Field* ChartTestHost::FindField(int16_t table, int16_t field) {
  Table* found = FindTable(table);
  return found && field >= 1 && size_t(field) <= found->fields.size() ? &found->fields[field - 1]
                                                                      : nullptr;
}

void ChartTestHost::Answer(int16_t selector, HostCallBlock& block) {
  // Numbers 200 to 255 are dialog services, apart from the kHostVersion request, which stays with
  // the switch below.
  if (-selector >= 200 && -selector <= 255 && selector != Selector(HostService::kHostVersion)) {
    AnswerDialog(selector, block);
    return;
  }
  // Selectors are negative, and the labels carry them with the sign removed: selector -56 is
  // answered at case 56. A number without a label leaves the block as it came.
  switch (-selector) {
    case 56:
      block.second = version;
      block.reference = int32_t(capabilities);
      break;
    case 255: block.second = version255; break;
    case 91: block.reference = callerId; break;
    case 80: block.reference = currentWindow; break;
    // The table number travels back in the error slot, so a nonzero value there does not mean
    // failure for this request.
    case 65: block.error = defaultTable; break;
    case 115:
      if (!resourceFile) {
        block.error = kErrFileNotFound;
        break;
      }
      block.text = Str255(resourceFile->first);
      block.shortValue = resourceFile->second;
      break;
    case 52: {
      const std::string name = block.text.ToString();
      // A nonzero id means that the call also carries an item's data, which is logged whatever the
      // link check below decides. With id 0 only the link name is handled.
      if (block.longValue != 0) {
        // Keeps a null handle (no value) apart from a handle of size zero (an empty vector), so
        // that a test can tell the two.
        const auto bytes = [](RawHandle handle) -> std::optional<std::vector<uint8_t>> {
          if (!handle) return std::nullopt;
          return std::vector<uint8_t>(handle.Data(), handle.Data() + handle.Size());
        };
        itemUpdates.push_back({.name = name,
                               .id = block.longValue,
                               .table = block.table,
                               .field = block.field,
                               .reference = block.record,
                               .fileName = block.flag ? block.item.ToString() : std::string(),
                               .fieldLinks = bytes(block.handle),
                               .itemKeys = bytes(block.valueHandle)});
      }
      const bool taken = std::ranges::find(links, name) != links.end();
      // The query only reports whether the name is taken. Other calls add the name, and a name
      // already present is neither added twice nor reported as an error.
      if (block.shortValue == kLinkExistsQuery)
        block.error = taken ? kErrLinkExists : 0;
      else if (!taken)
        links.push_back(name);
      break;
    }
    case 53: std::erase(links, block.text.ToString()); break;
    case 55: {
      const auto at = linkData.find(block.text.ToString());
      if (at == linkData.end()) {
        block.error = -1;
        break;
      }
      // A fresh copy for each request. It is not entered in handedOut_, so disposing of it falls
      // to the caller.
      RawHandle data = TbxNewHandleFrom(at->second.second);
      block.handle = data;
      block.second = int32_t(at->second.first);
      break;
    }
    case 58: {
      // Three requests share this number and are told apart in order: a non-empty data span is the
      // link list, a reference with id 0 asks for a link's data, and what remains is a
      // registration.
      if (!block.data.empty()) {  // the link list: the user's choice
        if (chosenLink) {
          block.text = chosenLink->name.View();
          block.reference = int32_t(chosenLink->kind);
        } else {
          // An empty name tells the caller that no link was chosen.
          block.text = Str255();
        }
        break;
      }
      if (block.reference != 0 && block.longValue == 0) {  // an area asks for a link's data
        linkUpdatesAsked.push_back(block.text.ToString());
        break;
      }
      std::optional<std::vector<uint8_t>> entries;
      if (block.handle)
        entries.emplace(block.handle.Data(), block.handle.Data() + block.handle.Size());
      registrations.push_back({.name = block.text.ToString(),
                               .id = block.longValue,
                               .fieldLinks = std::move(entries),
                               .entries = block.second,
                               .area = block.third});
      break;
    }
    case 130:
      if (printRecord) {
        RawHandle record = TbxNewHandleFrom(*printRecord);
        // Remembered for the destructor, unlike the link data and document handles, which are left
        // to the caller.
        handedOut_.push_back(record);
        block.handle = record;
      }
      break;
    case 47: AnswerFormat(block); break;
    case 31: {
      const RawHandle text = block.handle;
      // The formula is copied out first, since the handle is gone after the next line and the
      // caller may not use it again.
      const std::string formula(reinterpret_cast<const char*>(text.Data()), size_t(text.Size()));
      TbxDisposeHandle(text);  // the host takes the text over
      AnswerFormula(formula, block);
      break;
    }
    case 82: {
      // A prepared formula is its text again.
      const RawHandle prepared = TbxHandToHand(block.handle);
      block.valueHandle = prepared;
      break;
    }
    // Evaluates a prepared formula. The handle is left alone here, so the same one can be
    // evaluated again for the next record, whereas case 31 consumes its text.
    case 84:
      AnswerFormula(std::string(reinterpret_cast<const char*>(block.handle.Data()),
                                size_t(block.handle.Size())),
                    block);
      break;
    case 30: {
      const RawHandle text = block.handle;
      // Statements are logged in order and not executed.
      statements.emplace_back(reinterpret_cast<const char*>(text.Data()), text.Size());
      TbxDisposeHandle(text);  // the host takes the statement over
      break;
    }
    case 117: {
      const auto found = procedures.find(block.text.ToString());
      // An unknown procedure name gives reference 0 and no error.
      block.reference = found == procedures.end() ? 0 : found->second;
      break;
    }
    case 118: {
      // The entry starts with the procedure's reference, and cell 0 of the parameters is skipped.
      // Reference 7 with the cells 1 to 3 holding 12, "a" and 30 logs {7, 12, 30} and adds "a" to
      // procedureTexts. Cells of other kinds are dropped.
      std::vector<int32_t> call{block.reference};
      for (size_t i = 1; block.parameters && i < block.parameters->cells.size(); ++i)
        if (const auto* value = std::get_if<int32_t>(&block.parameters->cells[i].value))
          call.push_back(*value);
        else if (const auto* text = std::get_if<Str255>(&block.parameters->cells[i].value))
          procedureTexts.push_back(text->ToString());
      procedureCalls.push_back(call);
      break;
    }
    case 100: {
      const auto found = documents.find(block.text.ToString());
      if (found == documents.end()) {
        block.error = 1;
      } else {
        // The caller gets a copy of its own, so changing it does not alter the stored document.
        block.handle = TbxNewHandleFrom(found->second);
      }
      break;
    }
    // Replaces the whole content, or creates the document when the name is new.
    case 101: documents[block.text.ToString()].assign(block.data.begin(), block.data.end()); break;
    case 127: block.reference = documents.contains(block.text.ToString()); break;
    case 3:
    case 5:
    case 6:
    case 8:
    case 51:
    case 9: AnswerRecords(selector, block); break;
    case 10:
    case 11:
    case 12:
    case 17:
    case 18:
    case 50: AnswerField(selector, block); break;
    case 48:
    case 49: {
      // The point is logged for both requests. With fieldAtPoint at table 2, field 3, request 49
      // returns both numbers, while request 48 returns field 3 if asked about table 2 and field 0
      // for another table. A table of 0 means that no field lies there.
      fieldPointsAsked.push_back({block.reference, block.second});
      const bool found =
          fieldAtPoint.table > 0 && (-selector == 49 || block.table == fieldAtPoint.table);
      if (-selector == 49) block.table = found ? fieldAtPoint.table : int16_t(0);
      block.field = found ? fieldAtPoint.field : int16_t(0);
      break;
    }
    default: break;
  }
}

// Works on each table's current record, a position that counts from 1. The module moves it here,
// and field values and formulas are then read at that position.
void ChartTestHost::AnswerRecords(int16_t selector, HostCallBlock& block) {
  // Has to come before the table lookup, since this request names no table.
  if (selector == Selector(HostService::kCountTables)) {
    block.reference = int32_t(tables.size());
    return;
  }
  Table* table = FindTable(block.table);
  if (!table) {
    block.error = -1;
    return;
  }
  switch (-selector) {
    case 8:
      // The position becomes 1 even for an empty table, and the error is then what tells the
      // caller that there is no record.
      table->current = 1;
      block.error = table->records ? 0 : 1;
      break;
    // With three records the position goes from 1 to 2 to 3; the next call returns 1 as the error
    // and leaves it at 3.
    case 3: block.error = table->current < table->records ? (++table->current, 0) : 1; break;
    case 6: block.reference = table->records; break;
    case 51: block.reference = table->current; break;
    case 5:
      // A record number out of range leaves the current record where it was.
      if (block.record >= 1 && block.record <= table->records)
        table->current = block.record;
      else
        block.error = 1;
      break;
  }
}

// The requests are handled in the order of what they need: no table, then a table, then a field,
// and last a current record. Each check protects the code after it.
void ChartTestHost::AnswerField(int16_t selector, HostCallBlock& block) {
  if (selector == Selector(HostService::kFindFieldByName)) {
    const std::string name = block.text.ToString();
    // Accepts "Table.Field" or the bare field name. A bare name that several tables share gives
    // the first table in order, and an unknown name gives 0 for both numbers.
    for (size_t t = 0; t < tables.size(); ++t)
      for (size_t f = 0; f < tables[t].fields.size(); ++f)
        if (tables[t].name + "." + tables[t].fields[f].name == name ||
            tables[t].fields[f].name == name) {
          block.table = int16_t(t + 1);
          block.field = int16_t(f + 1);
          return;
        }
    block.table = block.field = 0;
    return;
  }
  Table* table = FindTable(block.table);
  if (!table) {
    block.error = -1;
    return;
  }
  if (selector == Selector(HostService::kCountFields)) {
    block.reference = int32_t(table->fields.size());
    return;
  }
  if (selector == Selector(HostService::kTableProperties)) {
    block.reference = table->visible ? 0 : 1;
    block.text = table->name;
    return;
  }
  Field* field = FindField(block.table, block.field);
  if (!field) {
    block.error = -1;
    return;
  }
  if (selector == Selector(HostService::kFieldInfo)) {
    block.reference = int16_t(field->type);
    block.fourth = field->visible ? 0 : kHostFieldInvisible;
    block.second = field->length;
    block.text = field->name;
    return;
  }
  const int32_t record = table->current;
  if (record < 1) {
    block.error = -1;
    return;
  }
  if (selector == Selector(HostService::kPutFieldHandle)) {
    // Grows the column to reach the current record: a write to record 3 of a column with one value
    // makes room for three.
    if (field->values.size() < size_t(record)) field->values.resize(record);
    // The field keeps a copy, so the caller still owns its handle. The copy stays alive until the
    // destructor, even when a later write replaces it in the field.
    RawHandle copy = TbxHandToHand(block.valueHandle);
    handedOut_.push_back(copy);
    field->values[record - 1] = {field->type, copy};
    return;
  }
  // The field-value and field-contents requests arrive as one.
  if (field->values.size() < size_t(record)) {
    block.error = -1;
    return;
  }
  // The type is reported in every case, but only the slot that fits the stored alternative is
  // written; the others keep what the caller left in them. A boolean arrives as 0 or 1 in the
  // short slot.
  const HostFieldValue& value = field->values[record - 1];
  block.reference = int16_t(value.type);
  if (const auto* real = std::get_if<double>(&value.value)) block.real = *real;
  if (const auto* text = std::get_if<Str255>(&value.value)) block.item = *text;
  if (const auto* integer = std::get_if<int16_t>(&value.value)) block.shortValue = *integer;
  if (const auto* boolean = std::get_if<bool>(&value.value)) block.shortValue = *boolean;
  if (const auto* longint = std::get_if<int32_t>(&value.value)) block.longValue = *longint;
  if (const auto* date = std::get_if<HostDate>(&value.value))
    block.date = {date->day, date->month, date->year};
  if (const auto* handle = std::get_if<RawHandle>(&value.value); handle && *handle)
    block.valueHandle = TbxHandToHand(*handle);  // the caller owns what it is given
}

// A formula is not computed but looked up by its exact text, with one result per record of the
// default table. For the results {10, 20} and current record 2 the answer is 20.
void ChartTestHost::AnswerFormula(const std::string& formula, HostCallBlock& block) {
  const auto found = formulas.find(formula);
  Table* table = FindTable(defaultTable);
  // The lookup fails as a whole when the formula is unknown, there is no current record, the list
  // is too short for it or the caller gave no cell for the result.
  if (found == formulas.end() || !table || table->current < 1 ||
      size_t(table->current) > found->second.size() || !block.valueCell) {
    block.error = -1;
    return;
  }
  block.error = 0;  // it came in holding the default table
  const HostFieldValue& value = found->second[size_t(table->current - 1)];
  HostValueCell& cell = *block.valueCell;
  if (const auto* real = std::get_if<double>(&value.value))
    cell = {.kind = kHostCellReal, .real = *real};
  if (const auto* text = std::get_if<Str255>(&value.value))
    cell = {.kind = kHostCellString, .text = *text};
  if (const auto* longint = std::get_if<int32_t>(&value.value))
    cell = {.kind = kHostCellLongint, .longValue = *longint};
}

// The type decides which slot holds the number, so it is read first. A time is formatted as its
// plain number: 3600 gives "3600". Other types give an error and leave the item text unchanged.
void ChartTestHost::AnswerFormat(HostCallBlock& block) {
  HostFieldValue value{HostFieldType(int16_t(block.reference))};
  switch (value.type) {
    case HostFieldType::kReal: value.value = block.real; break;
    case HostFieldType::kInteger: value.value = block.shortValue; break;
    case HostFieldType::kLongint:
    case HostFieldType::kTime: value.value = block.longValue; break;
    case HostFieldType::kDate:
      value.value = HostDate{block.date[0], block.date[1], block.date[2]};
      break;
    default: block.error = -1; return;
  }
  block.item = FormatNumber(value);
}

// Finds the named item's state in the open dialog. Null means that the failure is already
// recorded, and the caller should just return.
ChartTestHost::DialogItem* ChartTestHost::Item(const HostCallBlock& block) {
  const std::string name = ZeroTerminated(block.item);
  const auto found = items_.find(name);
  // When items need not be listed, the first mention creates the entry, and later requests find
  // the same state under that name.
  if (found == items_.end() && AnyItems()) return &items_[name];
  if (found == items_.end()) {
    ADD_FAILURE() << "the dialog has no item \"" << name << "\"";
    return nullptr;
  }
  return &found->second;
}

void ChartTestHost::RunUserItem(DialogItem& item, int16_t code, Point where) {
  if (!item.proc) return;
  HostUserItemEvent event{.code = code, .where = where};
  // The procedure can call the host again and change this item, so the procedure and the rectangle
  // are copied before it runs.
  const HostUserItemProc proc = item.proc;
  const Rect rect = item.rect;
  // Opening a dialog hands out nextDialog_ and then raises it, so one less is the reference of the
  // latest dialog: after reference 5 was given out, the counter stands at 6.
  proc(nextDialog_ - 1, 0, rect, event);
}

void ChartTestHost::AnswerDialog(int16_t selector, HostCallBlock& block) {
  // These services do not look up an item, and they return before the check for an open dialog.
  switch (-selector) {
    case 201: {
      const std::string form = ZeroTerminated(block.text);
      // A form that the test declared missing is refused with reference 0 without failing the
      // test; an unexpected form gets the same answer but does fail it.
      if (formsMissing.contains(form)) {
        block.reference = 0;
        return;
      }
      if (expected_.empty() || expected_.front().form != form) {
        ADD_FAILURE() << "the module opened the form \"" << form
                      << "\" that the test did not expect";
        block.reference = 0;
        return;
      }
      dialogsOpened.push_back(
          {form, block.item.ToString(), block.shortValue, int16_t(block.third)});
      open_ = std::move(expected_.front());
      expected_.erase(expected_.begin());
      // Items start afresh for each dialog, so no value carries over from the one before.
      items_.clear();
      for (const std::string& item : open_->items) items_[item] = {};
      page_ = 1;
      block.reference = nextDialog_++;
      return;
    }
    case 202:
      // Keeps the final item states for the test to inspect, since the next opening clears items_.
      lastItems_ = items_;
      open_.reset();
      return;
    case 214: block.flag = NameMatches(block.text, ZeroTerminated(block.item)); return;
    case 233: page_ = block.second; return;
    case 234: block.second = page_; return;
    case 237:
      // Reports the source and target that the latest drop step stored.
      block.flag = 1;
      block.text = dropSource_;
      block.item = dropTarget_;
      return;
    case 248: {
      formulasPassed.emplace_back(reinterpret_cast<const char*>(block.handle.Data()),
                                  size_t(block.handle.Size()));
      // With no edit queued the formula is accepted unchanged. A queued text replaces it, and a
      // queued empty optional stands for a cancelled editor and gives reference 0.
      std::optional<std::string> edit = formulasPassed.back();
      if (!formulaEdits.empty()) {
        edit = formulaEdits.front();
        formulaEdits.pop_front();
      }
      block.reference = edit.has_value();
      if (edit) {
        // The handle takes the new length before the copy, as a longer text would otherwise run
        // past its end.
        TbxSetHandleSize(block.handle, int64_t(edit->size()));
        std::copy(edit->begin(), edit->end(), reinterpret_cast<char*>(block.handle.Data()));
      }
      return;
    }
    case 249: alerts.push_back(block.text.ToString()); return;
    case 250:
      alerts.push_back(block.text.ToString());
      block.flag = confirm;
      return;
    default: break;
  }
  if (!open_) {
    ADD_FAILURE() << "dialog service " << -selector << " without an open dialog";
    return;
  }
  if (selector == Selector(HostService::kDialogEventStep)) {
    if (open_->steps.empty()) {
      ADD_FAILURE() << "the dialog \"" << open_->form << "\" ran out of steps";
      // Ends the dialog as cancelled, so that a module looping on events leaves its loop instead
      // of asking forever.
      block.finished = block.flag = 1;
      return;
    }
    // Copied, because the erase on the next line destroys the element.
    const Step step = open_->steps.front();
    open_->steps.erase(open_->steps.begin());
    if (!items_.contains(step.item) && !AnyItems())
      ADD_FAILURE() << "the script names an item \"" << step.item << "\" that the dialog lacks";
    // An item that the dialog lacks is created here, so the step still plays out after the failure
    // was recorded.
    DialogItem& item = items_[step.item];
    // All three forms of the value are set together, and the module gets whichever one its request
    // reads.
    if (step.kind == Step::Kind::kSet) {
      item.value = step.value;
      item.number = step.number;
      item.text = step.text;
    }
    if (step.kind == Step::Kind::kClick || step.kind == Step::Kind::kDraw) {
      if (!item.proc) ADD_FAILURE() << "the item \"" << step.item << "\" has no procedure";
      RunUserItem(item, step.kind == Step::Kind::kClick ? kUserItemClick : kUserItemDraw,
                  step.where);
    }
    block.item = step.item;
    // Ok, Cancel, click and draw steps all arrive as a hit; what sets them apart is the finished
    // and flag values below.
    block.shortValue = step.kind == Step::Kind::kDrop  ? kDialogDrop
                       : step.kind == Step::Kind::kSet ? kDialogNumberTyped
                                                       : kDialogHit;
    if (step.kind == Step::Kind::kDrop) {
      dropSource_ = step.text;
      dropTarget_ = step.item;
    }
    block.finished = step.kind == Step::Kind::kOk || step.kind == Step::Kind::kCancel;
    // Cancel sets both finished and flag, while Ok sets finished alone.
    block.flag = step.kind == Step::Kind::kCancel;
    return;
  }
  DialogItem* item = Item(block);
  if (!item) return;
  switch (-selector) {
    case 204: item->enabled = block.flag != 0; break;
    case 207: block.longValue = item->value; break;
    case 208: item->value = block.longValue; break;
    case 209: block.real = item->number; break;
    case 210: item->number = block.real; break;
    case 211: block.text = item->text; break;
    case 212: item->text = block.text.ToString(); break;
    case 213: item->picture = int16_t(block.third); break;
    case 223: item->menu = {ZeroTerminated(block.text), int16_t(block.third)}; break;
    case 218:
      // Lines count from 1, and a position out of range reads as an empty text, not as an error.
      block.text = block.second >= 1 && size_t(block.second) <= item->lines.size()
                       ? item->lines[size_t(block.second) - 1]
                       : std::string();
      break;
    case 219:
      block.third = block.second >= 1 && size_t(block.second) <= item->values.size()
                        ? item->values[size_t(block.second) - 1]
                        : 0;
      break;
    case 224:
      item->lines.clear();
      // Hidden tables are left out only when the fourth slot is nonzero. The field list below
      // follows the same rule.
      for (const Table& table : tables)
        if (table.visible || block.fourth == 0) item->lines.push_back(table.name);
      break;
    case 225: {
      item->lines.clear();
      // Each character stands for a field type by its code, and fields of those types are left
      // out.
      const std::string excluded = block.text.ToString();
      if (const Table* table = FindTable(block.table))
        for (const Field& field : table->fields)
          if (excluded.find(char(field.type)) == std::string::npos &&
              (field.visible || block.fourth == 0))
            item->lines.push_back(field.name);
      break;
    }
    case 228: item->lines.clear(); break;
    case 229:
    case 240: {
      const bool text = -selector == 229;
      const size_t size = text ? item->lines.size() : item->values.size();
      // Positions count from 1 and insert before the entry there. In a list of three, position 2
      // goes ahead of the second entry, while 0 or 4 appends.
      const size_t at =
          block.second >= 1 && size_t(block.second) <= size ? size_t(block.second) - 1 : size;
      if (text)
        item->lines.insert(item->lines.begin() + ptrdiff_t(at), block.text.ToString());
      else
        item->values.insert(item->values.begin() + ptrdiff_t(at), block.third);
      break;
    }
    case 230: item->date = {block.date[0], block.date[1], block.date[2]}; break;
    case 231: block.date = {item->date.day, item->date.month, item->date.year}; break;
    case 232: item->shown = block.second != 0; break;
    case 239: item->values.clear(); break;
    case 241: {
      // The columns of the text's first line.
      item->lines.clear();
      const std::string text(reinterpret_cast<const char*>(block.handle.Data()),
                             size_t(block.handle.Size()));
      const std::string first = text.substr(0, text.find_first_of("\r\n"));
      size_t from = 0;
      // Empty columns are kept: "a", tab, tab, "b" gives "a", "" and "b". The piece after the last
      // tab is added below, so an empty text still yields one empty column.
      for (size_t tab; (tab = first.find('\t', from)) != std::string::npos; from = tab + 1)
        item->lines.push_back(first.substr(from, tab - from));
      item->lines.push_back(first.substr(from));
      break;
    }
    case 242: block.second = int32_t(item->lines.size()); break;
    case 243: {
      // A list of texts or of values alike.
      const auto first = size_t(std::max(block.second, 1) - 1);
      // The index stays the same because the later entries move down after each erase: from A B C
      // D, position 2 and count 2 remove B and C. A count past the end does no more.
      for (int32_t n = 0; n < block.third; ++n) {
        if (first < item->lines.size()) item->lines.erase(item->lines.begin() + ptrdiff_t(first));
        if (first < item->values.size())
          item->values.erase(item->values.begin() + ptrdiff_t(first));
      }
      break;
    }
    case 221: {
      item->proc = block.userItemProc;
      // The rectangle comes from the test by item name, or from the default, and is what the
      // procedure receives when it runs.
      const auto placed = userItemRects.find(ZeroTerminated(block.item));
      item->rect = placed != userItemRects.end() ? placed->second : defaultUserItemRect;
      break;
    }
    case 244:
      // The redraw is counted even for an item without a procedure, for which the call below does
      // nothing.
      ++item->redraws;
      RunUserItem(*item, kUserItemDraw);
      break;
    case 251: item->enabled = block.flag != 0; break;
    case 252:
      // A value of 1 sets the bound, and another value removes it.
      if (block.second == 1)
        item->lowerBound = block.real;
      else
        item->lowerBound.reset();
      break;
    default: break;
  }
}

}  // namespace zq::test
