/*
 * Puts bytes through the form readers and writers and checks that what was saved reads back the
 * same. TryStoredForm tells the layout: a chunked form is saved both flat and chunked, while other
 * bytes are read as a flat form, as they stand and once more with their byte order flipped. For
 * the flat save, FlatPages describes the form before and after as lines of text, and the two lists
 * must be equal. Input that does not load is passed over in silence.
 */
#include "hostile/stored_forms.h"

#include <gtest/gtest.h>

#include <sstream>

#include "forms/form_loader.h"
#include "forms/format/chunked_form.h"
#include "forms/format/flat_form.h"
#include "foundation/byte_order/flip_resource.h"

namespace zq::hostile {
namespace {

// The room of the flattened layout's names.
constexpr size_t kVariableNameRoom = 11;
constexpr size_t kInputFormNameRoom = 15;
constexpr size_t kListFormNameRoom = 17;

// Pages beyond these only repeat the shared objects, as far as the comparison goes.
constexpr int kComparedPages = 64;

// Both sides of a comparison are cut, so a list form name of 18 characters still matches when only
// 17 were saved. A shorter text comes back whole.
std::string_view Cut(std::string_view text, size_t room) { return text.substr(0, room); }

class Description {
 public:
  // A space follows each value. Callers put a plus before bytes to make them numbers, as the
  // stream would otherwise write them as characters.
  template <class... Values>
  void Put(const Values&... values) {
    ((out_ << values << ' '), ...);
  }
  void PutStyle(const ObjectTextStyle& style) {
    Put("font", style.font, style.size, +style.face, int(style.justification));
  }
  void PutColours(const FormObjectRecord& object) {
    Put("colours", object.foreColor, object.backColor);
  }
  void PutRules(const std::optional<DisplayFormatRecord>& rules) {
    if (!rules) return Put("no rules");
    Put("rules", rules->choiceListId, rules->hasChoiceList, rules->allowedListId,
        rules->refusedListId, rules->hasScrollBar, rules->enterable, rules->defaultValue,
        rules->entryFilter, +rules->spareBytes[0], +rules->spareBytes[1], +rules->spareBytes[2]);
    for (const EntryLimit& limit : {rules->maximum, rules->minimum}) {
      // Only the members that belong to the kind are described; for other kinds the kind alone
      // counts, whatever the rest holds.
      Put(+limit.kind);
      if (limit.kind == EntryLimit::kReal || limit.kind == EntryLimit::kTime) Put(limit.number);
      if (limit.kind == EntryLimit::kDate) Put(limit.day, limit.month, limit.year);
    }
  }
  template <size_t N>
  void PutPattern(const std::array<uint8_t, N>& pattern) {
    for (const uint8_t byte : pattern) Put(+byte);
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

// What the flattened layout keeps of an object; a scrollable area names the place of the one
// before it in its chain among the page's objects.
std::string FlatFields(const FormObjectRecord& object, const FormObjectList& page) {
  Description out;
  out.Put(int(object.type), "at", object.rect.top, object.rect.left, object.rect.bottom,
          object.rect.right);
  if (const auto* shape = object.AsShape()) {
    const ShapePen& pen = shape->pen;
    out.PutColours(object);
    out.Put("pen", pen.width, pen.height, pen.filled, pen.thickLineComment, pen.framed);
    out.PutPattern(pen.fillPattern);
    if (pen.framed) out.PutPattern(pen.penPattern);
    if (object.type == FormObjectType::kGrid) out.Put(shape->gridRows, "by", shape->gridColumns);
  }
  if (const auto* text = object.AsText()) {
    out.PutColours(object);
    out.PutStyle(text->style);
    // The pattern of a text that is not opaque does not count: both sides get the white one.
    out.PutPattern(text->opaque ? text->backPattern : kWhitePattern);
    out.Put(Cut(text->text, INT16_MAX));
  }
  if (const auto* picture = object.AsPicture()) out.Put("picture", picture->picture.size());
  if (const auto* picture = object.AsPicture()) {
    for (const uint8_t byte : picture->picture) out.Put(+byte);
  }
  if (const auto* subform = object.AsSubform()) {
    out.Put(subform->flags, subform->subtableRef, Cut(subform->inputFormName, kInputFormNameRoom),
            Cut(subform->listFormName, kListFormNameRoom));
  }
  if (const auto* data = object.AsData()) {
    out.PutColours(object);
    out.PutStyle(data->style);
    out.Put(data->text, "method", data->methodId, "tip", data->tipNumber, +data->entryByteA,
            data->reducedDefaultEvents);
    out.PutRules(data->displayRecord);
  }
  if (const auto* field = object.AsField()) {
    out.Put("field", field->tableNumber, field->fieldNumber, field->entryByteB != 0);
  }
  if (const auto* variable = object.AsVariable()) {
    out.Put(Cut(variable->varName, kVariableNameRoom), "kind", int(variable->subKind),
            int(variable->action), +variable->entryByteB, variable->interprocess, "key",
            +variable->key.character, +variable->key.keyCode, variable->key.modifiers);
    if (variable->Is(VariableObjectKind::kScrollableArea)) {
      out.Put(variable->scrollHead ? "head" : "member");
      // Pointers differ between two loads of a form, so the place in the list is compared, 0 for
      // the first object. An object that is not in the list gives the list's length.
      const auto after = std::ranges::find(page, variable->scrollChain);
      if (variable->scrollChain) out.Put("after", after - page.begin());
    }
  }
  return out.Text();
}

// Page by page, as the flattened layout has them: from page 1, each with the shared objects. The
// first item is the number of pages.
std::vector<std::vector<std::string>> FlatPages(const FormRecord& form) {
  // Shared objects lie on page 0 and have no page of their own, so a form with nothing else still
  // counts as one page. Without objects it counts 0, and the loop does not run.
  const int lastPage = std::max(form.LastPage(), form.OwnObjects(0).empty() ? 0 : 1);
  std::vector<std::vector<std::string>> pages = {{std::to_string(lastPage)}};
  for (int page = 1; page <= std::min(lastPage, kComparedPages); ++page) {
    FormObjectList objects = GetFormPageObjects(form, page);
    // These are removed before the descriptions are made, since the places in scroll chains are
    // counted in the list that remains.
    std::erase_if(objects, [](const FormObjectRecord* object) {
      return object->AsGroup() || object->type == FormObjectType::kLibraryPicture;
    });
    std::vector<std::string>& lines = pages.emplace_back();
    for (const FormObjectRecord* object : objects) lines.push_back(FlatFields(*object, objects));
  }
  return pages;
}

void TryFlatSave(const FormRecord& form) {
  const Result<Bytes> written = WriteFlatForm(form);
  if (!written) {
    // A form may be refused, but for this reason only.
    EXPECT_EQ(written.GetError(), kErrFormNotFlat);
    return;
  }
  const Bytes& flat = *written;
  const auto again = ReadFlatForm(flat);
  ASSERT_TRUE(again) << "a form saved flat does not read back: " << again.GetError();
  EXPECT_EQ(FlatPages(**again), FlatPages(form));
  // As a file of the other byte order stores it.
  Bytes stored = flat;
  // The flag is global, so it is cleared first; what an earlier form left in it would fail this
  // one.
  gFlipOverrun = false;
  FlipFormResource(FlipDirection::kToBigEndian, stored);
  FlipFormResource(FlipDirection::kToNative, stored);
  EXPECT_FALSE(gFlipOverrun);
  EXPECT_EQ(stored, flat);
}

void TryChunkedSave(ByteSpan resource) {
  const Result<StoredForm> stored = ReadStoredForm(resource);
  if (!stored) return;
  const Result<Bytes> written = WriteChunkedForm(*stored, WithFontTable::kNo);
  ASSERT_TRUE(written) << written.GetError();
  const Result<StoredForm> again = ReadStoredForm(*written);
  ASSERT_TRUE(again) << "a chunked form does not read back: " << again.GetError();
  // The two written forms are compared with each other, not with the input. A second write that
  // fails stands as empty bytes here.
  EXPECT_EQ(WriteChunkedForm(*again, WithFontTable::kNo).ValueOr({}), *written);
}

}  // namespace

void TryStoredForm(ByteSpan input) {
  if (IsChunkedForm(input)) {
    if (const auto form = ReadChunkedForm(input)) TryFlatSave(**form);
    TryChunkedSave(input);
    return;
  }
  // The flip works in place, so it gets a copy and the input stays as it was for the other
  // reading.
  Bytes bigEndian(input.begin(), input.end());
  FlipFormResource(FlipDirection::kToNative, bigEndian);
  for (const ByteSpan resource : {input, ByteSpan(bigEndian)}) {
    if (const auto form = ReadFlatForm(resource)) TryFlatSave(**form);
  }
}

}  // namespace zq::hostile
