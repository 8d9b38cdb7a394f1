/*
 * Arrays and dictionaries own their direct children and hold registered objects only by number,
 * which is resolved through the registry pointer on each lookup. Adding an object checks its kind
 * so that nothing is owned twice: direct objects are taken by unique_ptr, and indirect ones are
 * taken by pointer and reduced to their number. Writing emits items in insertion order, with
 * references as "n 0 R". CollectReferences gathers those numbers and recurses into direct
 * children.
 */
#include "pdf/containers.h"

#include "pdf/errors.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {

namespace {

TPdfObject* ResolveThrough(const TPdfObjectMgr* registry, TPdfObject* value) {
  // Only a Virtual object stands for a reference; it is replaced by the registry's object of that
  // number, or by null when no registry is set.
  if (value == nullptr || value->ObjectKind() != TPdfObjectKind::Virtual) return value;
  return registry != nullptr ? registry->ObjectByNumber(value->ObjectNumber()) : nullptr;
}

}  // namespace

std::unique_ptr<TPdfArray> TPdfArray::CreateFromIntegers(TPdfObjectMgr* registry,
                                                         std::initializer_list<std::int32_t> values) {
  auto array = std::make_unique<TPdfArray>(registry);
  for (const std::int32_t value : values) array->Add(std::make_unique<TPdfNumber>(value));
  return array;
}

std::unique_ptr<TPdfArray> TPdfArray::CreateFromNames(TPdfObjectMgr* registry,
                                                      std::initializer_list<std::string_view> names) {
  auto array = std::make_unique<TPdfArray>(registry);
  for (const std::string_view name : names) array->Add(std::make_unique<TPdfName>(std::string(name)));
  return array;
}

int TPdfArray::Add(std::unique_ptr<TPdfObject> object) {
  // Only Direct objects can be taken by ownership; owning a registered object here as well would
  // make two owners.
  if (!object || object->ObjectKind() != TPdfObjectKind::Direct) throw EPdfInvalidValue("TPdfArray");
  items_.push_back({std::move(object), 0});
  return Count() - 1;
}

int TPdfArray::Add(TPdfObject* object) {
  if (object == nullptr) throw EPdfInvalidValue("TPdfArray");
  // A registered object is never an item itself (it is held through a reference made
  // here), so only other objects need the search; page trees keep growing without it.
  if (object->ObjectKind() != TPdfObjectKind::Indirect) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].Direct.get() == object) return static_cast<int>(i);
    }
  }
  // A Direct object that reaches this point was not found among the items, and a bare pointer
  // gives no ownership, so it cannot be stored.
  if (object->ObjectKind() == TPdfObjectKind::Direct) throw EPdfInvalidValue("TPdfArray");
  // A Virtual object is stored by the number it refers to, just like a registered one, so the
  // array keeps no reference object of its own.
  items_.push_back({nullptr, object->ObjectNumber()});
  return Count() - 1;
}

void TPdfArray::SetItem(int index, std::unique_ptr<TPdfObject> object) {
  if (index < 0 || index >= Count() || !object || object->ObjectKind() != TPdfObjectKind::Direct) {
    throw EPdfInvalidValue("TPdfArray");
  }
  // Assigning frees the old direct object or drops the old number, and resets Reference to 0.
  items_[static_cast<std::size_t>(index)] = {std::move(object), 0};
}

TPdfObject* TPdfArray::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const TItem& item = items_[static_cast<std::size_t>(index)];
  if (item.Direct) return item.Direct.get();
  // A reference is resolved again on every call, so an object the registry no longer holds reads
  // as null.
  return ObjectMgr != nullptr ? ObjectMgr->ObjectByNumber(item.Reference) : nullptr;
}

TPdfName* TPdfArray::FindName(std::string_view text) const {
  for (const TItem& item : items_) {
    // Only direct names match; a reference to a registered name is never resolved here.
    auto* const name = dynamic_cast<TPdfName*>(item.Direct.get());
    if (name != nullptr && name->Value == text) return name;
  }
  return nullptr;
}

bool TPdfArray::RemoveName(std::string_view text) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    auto* const name = dynamic_cast<TPdfName*>(it->Direct.get());
    if (name != nullptr && name->Value == text) {
      // Only the first match is removed, and the loop returns at once, so the erased iterator is
      // never used.
      items_.erase(it);
      return true;
    }
  }
  return false;
}

void TPdfArray::WriteValueTo(TPdfWrite& writer) {
  writer.AppendChar('[');
  for (const TItem& item : items_) {
    if (item.Direct) {
      item.Direct->WriteTo(writer);
    } else {
      // "12 0 R": registered objects keep generation 0.
      writer.AppendIntegerSpace(item.Reference).AppendIntegerSpace(0).AppendChar('R');
    }
    // Every item, the last one included, is followed by one space before the closing bracket.
    writer.AppendChar(' ');
  }
  writer.AppendChar(']');
}

void TPdfArray::CollectReferences(std::vector<std::int32_t>& numbers) const {
  for (const TItem& item : items_) {
    if (item.Direct) {
      // Direct children report the references they hold, so nested containers yield every
      // reachable number without resolving any of them.
      item.Direct->CollectReferences(numbers);
    } else {
      numbers.push_back(item.Reference);
    }
  }
}

TPdfObject* TPdfDictionary::Append(std::string_view key, std::unique_ptr<TPdfObject> value) {
  // Removing first keeps keys unique, and the new element always goes to the end, so replacing a
  // key moves it.
  RemoveKey(key);
  TPdfObject* const raw = value.get();
  elements_.push_back({std::make_unique<TPdfName>(std::string(key)), std::move(value)});
  return raw;
}

TPdfObject* TPdfDictionary::SetValue(std::string_view key, std::unique_ptr<TPdfObject> value) {
  if (!value || value->ObjectKind() != TPdfObjectKind::Direct) throw EPdfInvalidValue("TPdfDictionaryElement");
  return Append(key, std::move(value));
}

TPdfObject* TPdfDictionary::SetValue(std::string_view key, TPdfObject* value) {
  // A Virtual object passes this check too; its number is copied into a new reference, so the
  // caller keeps ownership of the object it passed.
  if (value == nullptr || value->ObjectKind() == TPdfObjectKind::Direct) {
    throw EPdfInvalidValue("TPdfDictionaryElement");
  }
  Append(key, std::make_unique<TPdfVirtualObject>(value->ObjectNumber()));
  return value;
}

void TPdfDictionary::SetReference(std::string_view key, std::int32_t number) {
  // Only the sign is checked; the registry is not asked whether the number exists.
  if (number <= 0) throw EPdfInvalidValue("TPdfDictionaryElement");
  Append(key, std::make_unique<TPdfVirtualObject>(number));
}

TPdfName* TPdfDictionary::SetName(std::string_view key, std::string_view name) {
  // Set goes through the owning SetValue, so the new name replaces any element with this key and
  // moves it to the end.
  return Set(key, std::make_unique<TPdfName>(std::string(name)));
}

TPdfNumber* TPdfDictionary::SetInteger(std::string_view key, std::int32_t value) {
  return Set(key, std::make_unique<TPdfNumber>(value));
}

TPdfText* TPdfDictionary::SetText(std::string_view key, std::string_view text) {
  return Set(key, std::make_unique<TPdfText>(std::string(text)));
}

TPdfObject* TPdfDictionary::Resolve(TPdfObject* value) const { return ResolveThrough(ObjectMgr, value); }

TPdfObject* TPdfDictionary::FindValue(std::string_view key) const {
  for (const auto& element : elements_) {
    // The first element with the key is used; Append keeps keys unique, so there is at most one.
    if (element.Key->Value == key) return Resolve(element.Value.get());
  }
  return nullptr;
}

bool TPdfDictionary::Contains(std::string_view key) const {
  // Unlike FindValue, this still counts a reference as present when the registry cannot supply its
  // object.
  for (const auto& element : elements_) {
    if (element.Key->Value == key) return true;
  }
  return false;
}

TPdfNumber* TPdfDictionary::FindNumber(std::string_view key) const {
  // A value of another type, an unresolved reference and a missing key all give null.
  return dynamic_cast<TPdfNumber*>(FindValue(key));
}
TPdfText* TPdfDictionary::FindText(std::string_view key) const { return dynamic_cast<TPdfText*>(FindValue(key)); }
TPdfName* TPdfDictionary::FindName(std::string_view key) const { return dynamic_cast<TPdfName*>(FindValue(key)); }
TPdfDictionary* TPdfDictionary::FindDictionary(std::string_view key) const {
  return dynamic_cast<TPdfDictionary*>(FindValue(key));
}
TPdfArray* TPdfDictionary::FindArray(std::string_view key) const {
  return dynamic_cast<TPdfArray*>(FindValue(key));
}

void TPdfDictionary::RemoveKey(std::string_view key) {
  for (auto it = elements_.begin(); it != elements_.end(); ++it) {
    if (it->Key->Value == key) {
      // Keys are unique, so stopping at the first match removes the whole entry; a missing key is
      // not an error.
      elements_.erase(it);
      return;
    }
  }
}

std::string TPdfDictionary::TypeName() const {
  const TPdfName* const type = FindName("Type");
  // A Type stored as text or as any other non-name object also gives an empty string.
  return type != nullptr ? type->Value : std::string();
}

void TPdfDictionary::WriteValueTo(TPdfWrite& writer) {
  // Elements are written in insertion order, one per line, as the key, a space, then the value.
  writer.AppendText("<<\n");
  for (const auto& element : elements_) {
    element.Key->WriteTo(writer);
    writer.AppendChar(' ');
    element.Value->WriteTo(writer);
    writer.AppendChar('\n');
  }
  writer.AppendText(">>");
}

void TPdfDictionary::CollectReferences(std::vector<std::int32_t>& numbers) const {
  // Keys are names and hold no references, so only values are searched.
  for (const auto& element : elements_) element.Value->CollectReferences(numbers);
}

}  // namespace tarnwell::pdf
