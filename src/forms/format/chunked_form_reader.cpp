/*
 * Parses the IFF groups of a chunked form into a StoredForm. The IFF walker hands each group to
 * ReadGroup, and both the layout and the members group end up in the loop of ReadChunks, which
 * appends objects to the current page or open group. The chunks work as a running state: drawing
 * and font attributes hold until replaced, a display record waits for the next data object, and
 * data or method chunks belong to the object before them. An error ends the read without a form.
 */
#include "forms/format/object_chunks.h"
#include "foundation/streams/iff.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

// Holds the state of one read. Read moves the form out at its end, so each resource needs a new
// reader.
class FormReader {
 public:
  Result<StoredForm> Read(ByteSpan resource);

 private:
  Error ReadGroup(IffContext& context);
  Error ReadMembers(IffContext& context);
  Error ReadChunks(IffContext& context);
  Error ReadChunk(FourCC id, ByteReader& reader);
  Error BeginPages(int lastPage);
  Error CreateFormObjectForChunk(FormObjectType type, ByteReader& reader);
  void ApplyAttributes(FormObject& object);
  // Where the next object goes; null before the pages begin and after the last has ended.
  FormObjects* CurrentList();

  StoredForm form_;
  size_t page_ = 0;
  // The member list being filled, or null while objects go straight into the page.
  FormObjects* openGroup_ = nullptr;
  // The object that a following default data or method chunk belongs to; null at the start and
  // after a page end.
  FormObject* lastObject_ = nullptr;
  // What its group holds after the chunk being read.
  int32_t roomAfterChunk_ = 0;
  DrawAttributes draw_;
  FontAttributes font_;
  std::optional<DisplayFormatRecord> pendingDisplayRecord_;
  FontTable fonts_;
};

Result<StoredForm> FormReader::Read(ByteSpan resource) {
  const OwnedHandle data(TbxNewHandleFrom(resource));
  if (!data) return kErrMemoryFull;
  IffStream stream(data.Get());
  IffClientFrame frame;
  frame.form = [this](IffContext& context) { return ReadGroup(context); };
  frame.list = [&frame](IffContext& context) { return ReadGroupContents(context, frame); };

  // The struct starts with the present version. A form without a version chunk must count as older
  // than 2, so that its event mask is limited below.
  form_.version = 0;
  if (Error error = ReadIffFile(stream, frame)) return error;
  if (form_.pages.empty()) return kErrIffMalformed;

  constexpr int kFirstWithAllEvents = 2;
  if (form_.version < kFirstWithAllEvents) form_.options.eventMask &= kDefaultFormEventMask;
  // Done after the whole file is read, because the font table can follow the objects that use it,
  // as it does in what FormWriter puts out.
  for (FormObjects& page : form_.pages)
    ForEachFormObject(page, [this](FormObject& object) { object.RemapFonts(fonts_); });
  return std::move(form_);
}

// Groups of an unknown type are passed over without an error.
Error FormReader::ReadGroup(IffContext& context) {
  form_.order = context.order;
  if (context.groupType == kLayoutGroup) return ReadChunks(context);
  return context.groupType == kMembersGroup ? ReadMembers(context) : kNoErr;
}

Error FormReader::ReadMembers(IffContext& context) {
  FormObjects* list = CurrentList();
  if (!list) return kErrIffMalformed;
  // Members that follow no group get one, so that their scrollable areas still belong together.
  if (list->empty() || !list->back().IsGroup()) list->emplace_back(FormObjectType::kGroup);
  // Restores the enclosing group on return, which lets groups nest. The pointer stays good
  // meanwhile, as objects read in this scope go into the member list or deeper and not into the
  // list that holds the group.
  const ScopedValue group(openGroup_, &list->back().members);
  return ReadChunks(context);
}

Error FormReader::ReadChunks(IffContext& context) {
  IffContext group;
  if (Error error = OpenGroupReader(context, group)) return error;
  const ScopeExit close([&] { CloseGroupReader(group); });
  while (true) {
    const Result<FourCC> id = ReadNextChunkDispatch(group);
    if (!id) return id.GetError() == kIffEnd ? kNoErr : id.GetError();
    // Nested groups have been dealt with through the frame's callbacks by the time their id is
    // returned, so there is no chunk data to read.
    if (*id == kIffForm || *id == kIffList || *id == kIffCat) continue;

    const Result<Bytes> data = ReadRestOfChunk(group);
    if (!data) return data.GetError();
    ByteReader reader(*data, group.order);
    roomAfterChunk_ = group.bound - group.position;
    if (Error error = ReadChunk(*id, reader)) return error;
    // One test after the whole chunk covers the reads made in it, so the chunk readers need not
    // check each value.
    if (!reader.Ok()) return kErrIffShortChunk;
  }
}

// Chunks with an unknown id are ignored. Attribute chunks only change the state that the next
// objects take over.
Error FormReader::ReadChunk(FourCC id, ByteReader& reader) {
  if (const auto type = ObjectTypeOfChunk(id)) return CreateFormObjectForChunk(*type, reader);
  switch (id) {
    case kVersionChunk: form_.version = reader.I16(); break;
    case kDrawChunk: draw_ = ReadDrawChunk(reader); break;
    case kFontChunk: font_ = ReadFontChunk(reader); break;
    case kOptionsChunk: form_.options = ReadOptionsChunk(reader); break;
    case kFormFontTableType: fonts_ = ReadFontTable(reader); break;
    case kPageCountChunk: return BeginPages(reader.I16());
    case kPageEndChunk:
      // A page cannot end inside a group or before the page count. After the last page has ended,
      // CurrentList gives null and a further object is an error.
      if (openGroup_ || form_.pages.empty()) return kErrIffMalformed;
      ++page_;
      lastObject_ = nullptr;
      break;
    case kNameCountersChunk:
      // Counters that the chunk does not reach become 0: 40 bytes fill the first 10 of the 21.
      for (uint32_t& counter : form_.nameCounters)
        counter = reader.Remaining() >= sizeof counter ? reader.U32() : 0;
      break;
    case kDisplayRecordChunk:
      pendingDisplayRecord_ = ReadDisplayRecord(reader, DisplayRecordLayout::kChunk);
      break;
    case kDefaultDataChunk:
      if (lastObject_ && lastObject_->IsVariable())
        lastObject_->record->AsVariable()->defaultData = ReadDefaultDataChunk(reader);
      break;
    case kMethodChunk:
      if (lastObject_ && lastObject_->record->AsData()) {
        const ByteSpan method = reader.Take(reader.Remaining());
        lastObject_->method.assign(method.begin(), method.end());
      }
      break;
  }
  return kNoErr;
}

// Every page but the last is ended by a chunk of its own, so a count of pages that the rest of
// the group cannot hold is damage. Taken on trust, it would have each of those pages repeat the
// objects of page 0 in the flattened layout.
Error FormReader::BeginPages(int lastPage) {
  if (lastPage < 0 || !form_.pages.empty()) return kErrIffMalformed;
  // Page ends take at least a chunk header of 8 bytes each. With 20 bytes left 20 / 8 = 2, so a
  // last page of 2 is accepted, which makes three pages, and 3 is refused.
  if (lastPage > roomAfterChunk_ / kIffChunkHeaderSize) return kErrIffMalformed;
  form_.pages = std::vector<FormObjects>(lastPage + 1);
  return kNoErr;
}

Error FormReader::CreateFormObjectForChunk(FormObjectType type, ByteReader& reader) {
  FormObjects* list = CurrentList();
  if (!list) return kErrIffMalformed;
  lastObject_ = &list->emplace_back(type);
  ApplyAttributes(*lastObject_);
  // Read after the attributes are applied, so a value that the object's own chunk sets wins over
  // the inherited one.
  ReadFromChunk(reader, *lastObject_);
  return kNoErr;
}

// Shapes take the pen and the colours, data objects only the colours. The display record is used
// up by the first data object after it; the next one gets none unless another chunk precedes it.
void FormReader::ApplyAttributes(FormObject& object) {
  FormObjectRecord& record = *object.record;
  if (record.AsShape() || record.AsData()) {
    record.foreColor = draw_.foreColor;
    record.backColor = draw_.backColor;
  }
  if (ShapeRecord* shape = record.AsShape()) shape->pen = draw_.pen;
  if (DataObjectRecord* data = record.AsData())
    data->displayRecord = std::exchange(pendingDisplayRecord_, std::nullopt);
  if (ObjectTextStyle* style = TextStyleOf(record)) {
    *style = font_.style;
    object.styleId = font_.styleId;
    object.lineHeight = font_.lineHeight;
  }
}

FormObjects* FormReader::CurrentList() {
  if (openGroup_) return openGroup_;
  return page_ < form_.pages.size() ? &form_.pages[page_] : nullptr;
}

}  // namespace

// The tag is compared in both byte orders, so a form written on a machine of the other order is
// recognised as well.
bool IsChunkedForm(ByteSpan resource) {
  const FourCC tag = ByteReader(resource, kNativeOrder).U32();
  return tag == kIffForm || tag == SwapBytes(kIffForm);
}

Result<StoredForm> ReadStoredForm(ByteSpan resource) { return FormReader().Read(resource); }

}  // namespace zq
