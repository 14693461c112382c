/*
 * Keeps the elements of a language array in one typed vector that matches the array's kind and is
 * picked by the constructor. Get and Set switch on that kind to reach the vector, so the three
 * switches have to agree. Copies of a ValueArray share one Elements object, and the methods that
 * change elements go through Unshare, which copies the object first if another array still holds
 * it. Element 0 exists from the constructor's Resize on, so Count() is the vector's size less one.
 */
#include "language/values/value_array.h"

#include "foundation/text/truncate_text.h"
#include "language/values/typed_value.h"

namespace zq {

using enum ValueKind;

// Plain elements are kept unwrapped, so that a large array costs no more than its data.
struct ValueArray::Elements {
  // std::get throws if the list holds another type, so callers pick T by the array's kind.
  template <class T>
  std::vector<T>& Of() {
    return std::get<std::vector<T>>(list);
  }

  // A new Elements starts with the first alternative; the constructor leaves it in place for kinds
  // whose elements are TypedValues.
  std::variant<std::vector<TypedValue>, std::vector<double>, std::vector<int32_t>,
               std::vector<uint8_t>, std::vector<DateRecord>, std::vector<std::string>>
      list;
};

namespace {

// The kind of the elements that are kept as values of their own.
ValueKind WrappedKind(ValueKind array) {
  switch (array) {
    case kPictureArray: return kPicture;
    case kPointerArray: return kPointer;
    case kInt64Array: return kInt64;
    case kBlobArray: return kBlob;
    default: return kUndefined;
  }
}

// The filler for Resize and Insert: a picture array gets empty pictures, an array of values gets
// undefined ones, and plain types take their own default, such as 0 for a real.
template <class T>
T EmptyElement(ValueKind array) {
  if constexpr (std::is_same_v<T, TypedValue>) return TypedValue::Empty(WrappedKind(array));
  return T();
}

}  // namespace

ValueArray::ValueArray(ValueKind kind, int32_t count, int stringWidth)
    : kind_(IsArrayKind(kind) ? kind : kValueArray),
      stringWidth_(kind == kStringArray ? std::clamp(stringWidth, 1, kMaxStringWidth) : 0),
      elements_(std::make_shared<Elements>()) {
  auto& list = elements_->list;
  switch (kind_) {
    case kRealArray: list = std::vector<double>(); break;
    case kIntegerArray:
    case kLongintArray: list = std::vector<int32_t>(); break;
    case kBooleanArray: list = std::vector<uint8_t>(); break;
    case kDateArray: list = std::vector<DateRecord>(); break;
    case kTextArray:
    case kStringArray: list = std::vector<std::string>(); break;
    default: break;
  }
  // Creates element 0 even for a count of 0 or less. Until here the list is empty and Count()
  // would give -1.
  Resize(count);
}

// Call it before taking a reference into the list: one taken earlier may belong to the object that
// the other copies keep.
ValueArray::Elements& ValueArray::Unshare() {
  if (elements_.use_count() > 1) elements_ = std::make_shared<Elements>(*elements_);
  return *elements_;
}

int32_t ValueArray::Count() const {
  return std::visit([](const auto& list) { return static_cast<int32_t>(list.size()) - 1; },
                    elements_->list);
}

TypedValue ValueArray::Get(int32_t index) const {
  if (!Contains(index)) return {};
  switch (kind_) {
    case kRealArray: return TypedValue::Real(elements_->Of<double>()[index]);
    case kIntegerArray:
    case kLongintArray: return TypedValue::Real(elements_->Of<int32_t>()[index]);
    case kBooleanArray: return TypedValue::Boolean(elements_->Of<uint8_t>()[index]);
    case kDateArray: return TypedValue::Date(elements_->Of<DateRecord>()[index]);
    case kTextArray:
    case kStringArray: return TypedValue::Text(TextAt(index));
    default: return elements_->Of<TypedValue>()[index];
  }
}

std::string_view ValueArray::TextAt(int32_t index) const {
  const auto* texts = std::get_if<std::vector<std::string>>(&elements_->list);
  return texts && Contains(index) ? std::string_view((*texts)[index]) : std::string_view();
}

// Limited to arrays of values, because the caller may put another kind of value there, which a
// picture or pointer array must not hold. Unsharing happens now, not at the write, so a copy of
// the array made while the pointer is held would show later writes too.
TypedValue* ValueArray::MutableValueAt(int32_t index) {
  return kind_ == kValueArray && Contains(index) ? &Unshare().Of<TypedValue>()[index] : nullptr;
}

bool ValueArray::Accepts(const TypedValue& value) const {
  switch (kind_) {
    case kValueArray: return true;
    case kIntegerArray: return value.IsNumber();
    case kRealArray:
    case kLongintArray:
    case kInt64Array: return value.IsNumber() || value.Is(kTime);
    case kBooleanArray: return value.Is(kBoolean);
    case kDateArray: return value.Is(kDate);
    case kTextArray:
    case kStringArray: return value.IsText();
    default: return value.Is(WrappedKind(kind_));
  }
}

bool ValueArray::Set(int32_t index, const TypedValue& given) {
  if (!Contains(index) || !Accepts(given)) return false;
  // Copied first: an array stored into itself must get its old content, not a loop.
  TypedValue value = given;
  Elements& elements = Unshare();
  switch (kind_) {
    case kRealArray: elements.Of<double>()[index] = value.AsReal(); break;
    // Keeps the low 16 bits: 40000 becomes -25536.
    case kIntegerArray: elements.Of<int32_t>()[index] = static_cast<int16_t>(value.AsLong()); break;
    case kLongintArray: elements.Of<int32_t>()[index] = value.AsLong(); break;
    case kBooleanArray: elements.Of<uint8_t>()[index] = value.AsBoolean(); break;
    case kDateArray: elements.Of<DateRecord>()[index] = value.AsDate(); break;
    case kTextArray: elements.Of<std::string>()[index] = value.AsText(); break;
    case kStringArray:
      // The width includes the length byte, so a width of 20 keeps 19 characters.
      elements.Of<std::string>()[index] = TruncateText(value.AsText(), stringWidth_ - 1);
      break;
    // Reals and times are converted, so that the elements stay of one kind.
    case kInt64Array: elements.Of<TypedValue>()[index] = TypedValue::Int64(value.AsInt64()); break;
    default: elements.Of<TypedValue>()[index] = std::move(value); break;
  }
  return true;
}

bool ValueArray::Append(const TypedValue& given) {
  // Checked before growing, or a refused value would leave an empty element behind.
  if (!Accepts(given)) return false;
  const TypedValue value = given;  // it may be an element, which growing would move
  Resize(Count() + 1);
  return Set(Count(), value);
}

void ValueArray::Resize(int32_t count) {
  const size_t size = static_cast<size_t>(std::max(count, 0)) + 1;
  std::visit([&]<class T>(std::vector<T>& list) { list.resize(size, EmptyElement<T>(kind_)); },
             Unshare().list);
}

void ValueArray::Insert(int32_t before, int32_t count) {
  if (count < 1) return;
  // With a Count() of 3, position 0 becomes 1 and position 9 becomes 4, just past the end.
  before = std::clamp(before, 1, Count() + 1);
  std::visit(
      [&]<class T>(std::vector<T>& list) {
        list.insert(list.begin() + before, count, EmptyElement<T>(kind_));
      },
      Unshare().list);
}

void ValueArray::Erase(int32_t first, int32_t count) {
  if (first < 0 || first > Count() || count < 1) return;
  // An erase from element 0 (a boolean array's) keeps at least the last element.
  count = std::min(count, Count() - std::max(first, 1) + 1);
  std::visit([&](auto& list) { list.erase(list.begin() + first, list.begin() + first + count); },
             Unshare().list);
}

void ValueArray::Permute(std::span<const int32_t> order) {
  std::visit(
      [&]<class T>(std::vector<T>& list) {
        // Gathered in a second vector, as writing in place would overwrite elements that the order
        // still needs. An order of 3, 1, 2 turns a, b, c into c, a, b. Elements are moved out, so
        // each index should appear once.
        std::vector<T> moved(order.size());
        for (size_t i = 0; i < order.size(); ++i) moved[i] = std::move(list[size_t(order[i])]);
        std::move(moved.begin(), moved.end(), list.begin() + 1);
      },
      Unshare().list);
}

namespace {

template <class T, class List>
std::span<T> ElementsFromOne(List& list) {
  auto* plain = std::get_if<std::vector<std::remove_const_t<T>>>(&list);
  if (!plain || plain->empty()) return {};
  return std::span<T>(*plain).subspan(1);
}

}  // namespace

std::span<const double> ValueArray::Reals() const {
  return ElementsFromOne<const double>(elements_->list);
}

std::span<double> ValueArray::MutableReals() {
  // Tested before Unshare, so that asking an array of another kind does not copy its elements.
  if (kind_ != kRealArray) return {};
  return ElementsFromOne<double>(Unshare().list);
}

std::span<const int32_t> ValueArray::Longs() const {
  return ElementsFromOne<const int32_t>(elements_->list);
}

std::span<int32_t> ValueArray::MutableLongs() {
  if (kind_ != kIntegerArray && kind_ != kLongintArray) return {};
  return ElementsFromOne<int32_t>(Unshare().list);
}

// Compares contents, so arrays that no longer share their elements can still be equal, but a
// different selected element makes them unequal.
bool ValueArray::operator==(const ValueArray& other) const {
  return kind_ == other.kind_ && stringWidth_ == other.stringWidth_ && current == other.current &&
         elements_->list == other.elements_->list;
}

}  // namespace zq
