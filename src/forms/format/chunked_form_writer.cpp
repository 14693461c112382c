/*
 * Writes a StoredForm as nested IFF groups, in an order the chunked reader can follow in one pass.
 * Attributes are compared with the last ones written and put out only on a change, which mirrors
 * the state the reader keeps. Fonts are collected along the way and their table comes last. An
 * error is remembered, turns the later writes into no-ops and is what Write returns instead of
 * bytes.
 */
#include "forms/format/object_chunks.h"
#include "foundation/streams/iff.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

// After the first error nothing more is written.
class FormWriter {
 public:
  explicit FormWriter(WithFontTable withFonts) : withFonts_(withFonts) {}

  Result<Bytes> Write(const StoredForm& form);

 private:
  void WriteLayout(const StoredForm& form);
  void WriteObject(const FormObject& object);
  void WriteAttributes(const FormObject& object);
  void SetDraw(const DrawAttributes& draw);
  void SetFont(const FontAttributes& font);

  void PutGroup(FourCC type, const std::function<void()>& writeContents);
  void Put(FourCC id, const std::function<void(ByteWriter&)>& fill);
  void PutBytes(FourCC id, ByteSpan data);

  const WithFontTable withFonts_;
  // The innermost open group, to which chunks are added. PutGroup points it at the new group and
  // back again.
  IffContext* context_ = nullptr;
  Error error_ = kNoErr;
  // Empty until the first SetDraw, so that even default attributes differ from it and are written
  // once.
  std::optional<DrawAttributes> draw_;
  std::optional<FontAttributes> font_;
  FontTable fonts_;
};

Result<Bytes> FormWriter::Write(const StoredForm& form) {
  const OwnedHandle data(TbxNewHandle(0));
  if (!data) return kErrMemoryFull;
  IffStream stream(data.Get());
  IffContext file;
  context_ = &file;
  error_ = OpenIffWriter(stream, file);
  PutGroup(kLayoutGroup, [&] { WriteLayout(form); });
  // The stream is closed even after a failed write, and an error from closing does not replace an
  // earlier one.
  KeepFirstError(error_, stream.CloseIffStream());
  if (error_) return error_;
  return Bytes(data.Span().begin(), data.Span().end());
}

void FormWriter::WriteLayout(const StoredForm& form) {
  Put(kVersionChunk, [](ByteWriter& writer) { writer.I16(kChunkedFormVersion); });
  Put(kNameCountersChunk, [&](ByteWriter& writer) {
    for (const uint32_t counter : form.nameCounters) writer.U32(counter);
  });
  // Writes the defaults, so the reader starts from the same state. It also gives draw_ a value
  // before WriteAttributes dereferences it.
  SetDraw({});
  SetFont({});
  Put(kOptionsChunk, [&](ByteWriter& writer) { WriteOptionsChunk(writer, form.options); });
  // The number of the last page, not a count: three pages give 2. A form without pages gives 0,
  // which the reader takes as one empty page.
  const int lastPage = std::max(static_cast<int>(form.pages.size()) - 1, 0);
  Put(kPageCountChunk, [&](ByteWriter& writer) { writer.I16(static_cast<int16_t>(lastPage)); });
  int16_t number = 0;
  for (const FormObjects& page : form.pages) {
    for (const FormObject& object : page) WriteObject(object);
    Put(kPageEndChunk, [&](ByteWriter& writer) { writer.I16(number++); });
  }
  // Has to follow the objects, since writing them is what fills the table.
  if (!fonts_.empty()) PutBytes(kFormFontTableType, SerializeFontTable(fonts_));
}

// The order matters to the reader: attributes before the object, default data and method right
// after it, members last. A member written earlier would become the last object and receive the
// group's data instead.
void FormWriter::WriteObject(const FormObject& object) {
  WriteAttributes(object);
  Put(ObjectChunkId(object.Type()), [&](ByteWriter& writer) { WriteToChunk(writer, object); });
  const VariableObjectRecord* variable = object.record->AsVariable();
  if (variable && !variable->defaultData.empty())
    PutBytes(kDefaultDataChunk, variable->defaultData);
  if (!object.method.empty()) PutBytes(kMethodChunk, object.method);
  if (object.IsGroup()) {
    PutGroup(kMembersGroup, [&] {
      for (const FormObject& member : object.members) WriteObject(member);
    });
  }
}

void FormWriter::WriteAttributes(const FormObject& object) {
  FormObjectRecord& record = *object.record;
  const DataObjectRecord* data = record.AsData();
  if (const ShapeRecord* shape = record.AsShape())
    SetDraw({shape->pen, record.foreColor, record.backColor});
  // A data object has no pen, so the current one is repeated and only a change of colour leads to
  // a new chunk.
  if (data) SetDraw({draw_->pen, record.foreColor, record.backColor});
  if (const ObjectTextStyle* style = TextStyleOf(record)) {
    SetFont({*style, object.styleId, object.lineHeight});
    if (withFonts_ == WithFontTable::kYes) AddFontToTable(fonts_, style->font);
  }
  // Goes before the object, because the reader gives a display record to the next data object it
  // creates.
  if (data && data->displayRecord) {
    Put(kDisplayRecordChunk, [&](ByteWriter& writer) {
      WriteDisplayRecord(writer, *data->displayRecord, DisplayRecordLayout::kChunk);
    });
  }
}

void FormWriter::SetDraw(const DrawAttributes& draw) {
  // Stores the new attributes and compares the old ones in one step. Three shapes in a row with
  // the same pen and colours need one chunk.
  if (std::exchange(draw_, draw) != draw)
    Put(kDrawChunk, [&](ByteWriter& writer) { WriteDrawChunk(writer, draw); });
}

void FormWriter::SetFont(const FontAttributes& font) {
  if (std::exchange(font_, font) != font)
    Put(kFontChunk, [&](ByteWriter& writer) { WriteFontChunk(writer, font); });
}

void FormWriter::PutGroup(FourCC type, const std::function<void()>& writeContents) {
  IffContext group;
  // The size is left unknown because the contents come later; EndWriteGroup completes the group.
  // If the group cannot be opened, its contents are not visited.
  if (!error_) error_ = BeginWriteGroup(*context_, kIffForm, kIffSizeUnknown, type, group);
  if (error_) return;
  const ScopedValue inGroup(context_, &group);
  writeContents();
  if (!error_) error_ = EndWriteGroup(group);
}

void FormWriter::Put(FourCC id, const std::function<void(ByteWriter&)>& fill) {
  ByteWriter writer(kNativeOrder);
  fill(writer);
  PutBytes(id, writer.View());
}

void FormWriter::PutBytes(FourCC id, ByteSpan data) {
  if (!error_) error_ = PutGroupChunk(*context_, id, data);
}

}  // namespace

Result<Bytes> WriteChunkedForm(const StoredForm& form, WithFontTable fonts) {
  return FormWriter(fonts).Write(form);
}

}  // namespace zq
