// PDF arrays and dictionaries.
//
// Both own their direct items and refer to every registered object put into them by
// its number: a dictionary holds a TPdfVirtualObject (which it creates and owns) for
// it, an array only the number, so that an array of many references (a page tree's
// Kids) costs a few bytes a reference. ObjectMgr is a non-owning pointer to the
// registry that resolves those references; it may be null, and then a reference
// reads as null.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects.h"

namespace tarnwell::pdf {

class TPdfArray : public TPdfObject {
 public:
  explicit TPdfArray(TPdfObjectMgr* registry = nullptr) : ObjectMgr(registry) {}
  static std::unique_ptr<TPdfArray> CreateFromIntegers(TPdfObjectMgr* registry,
                                                       std::initializer_list<std::int32_t> values);
  static std::unique_ptr<TPdfArray> CreateFromNames(TPdfObjectMgr* registry,
                                                    std::initializer_list<std::string_view> names);

  // Appends a Direct object and takes it. A non-Direct object given this way would
  // be owned twice: EPdfInvalidValue "TPdfArray".
  int Add(std::unique_ptr<TPdfObject> object);
  // Adds an object owned elsewhere: when this very object is already an item, its
  // index; a registered (or reference) object is appended as a new reference. A
  // Direct object that is not an item yet cannot be taken this way:
  // EPdfInvalidValue "TPdfArray".
  int Add(TPdfObject* object);

  // Puts a Direct object in place of the item at `index`, which is freed (a
  // reference is dropped). EPdfInvalidValue "TPdfArray" for an index outside the
  // array or an object that is not Direct; the array is then unchanged.
  void SetItem(int index, std::unique_ptr<TPdfObject> object);

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at `index` (a reference resolved through ObjectMgr: null without one).
  TPdfObject* Item(int index) const;
  // The first item that is a name equal to `text` (references not resolved).
  TPdfName* FindName(std::string_view text) const;
  // Removes (and frees) the item FindName finds; false when there is none.
  bool RemoveName(std::string_view text);

  void WriteValueTo(TPdfWrite& writer) override;
  void CollectReferences(std::vector<std::int32_t>& numbers) const override;

  TPdfObjectMgr* ObjectMgr;

 private:
  // A direct object the array owns, or (with a null Direct) a reference.
  struct TItem {
    std::unique_ptr<TPdfObject> Direct;
    std::int32_t Reference = 0;
  };
  std::vector<TItem> items_;
};

// One key/value pair of a dictionary.
struct TPdfDictionaryElement {
  std::unique_ptr<TPdfName> Key;
  std::unique_ptr<TPdfObject> Value;
};

class TPdfDictionary : public TPdfObject {
 public:
  explicit TPdfDictionary(TPdfObjectMgr* registry = nullptr) : ObjectMgr(registry) {}

  // Removes an element with this key and appends the new one at the end. The
  // Direct value is taken; returns it. Null throws EPdfInvalidValue
  // "TPdfDictionaryElement", as does a non-Direct object given by unique_ptr.
  TPdfObject* SetValue(std::string_view key, std::unique_ptr<TPdfObject> value);
  // Same, for a registered object owned elsewhere: stored as a reference.
  // A Direct object cannot be given this way (EPdfInvalidValue
  // "TPdfDictionaryElement"). Returns the object.
  TPdfObject* SetValue(std::string_view key, TPdfObject* value);
  // Same, as a reference to the registered object of number `number` (above 0, else
  // EPdfInvalidValue "TPdfDictionaryElement"), which need not be in memory.
  void SetReference(std::string_view key, std::int32_t number);

  template <typename T>
  T* Set(std::string_view key, std::unique_ptr<T> value) {
    T* const raw = value.get();
    SetValue(key, std::unique_ptr<TPdfObject>(std::move(value)));
    return raw;
  }
  TPdfName* SetName(std::string_view key, std::string_view name);
  TPdfNumber* SetInteger(std::string_view key, std::int32_t value);
  TPdfText* SetText(std::string_view key, std::string_view text);

  // The value of `key` (a reference resolved through ObjectMgr), or null.
  TPdfObject* FindValue(std::string_view key) const;
  // Whether the dictionary has an element with this key (its value resolved or not).
  bool Contains(std::string_view key) const;
  TPdfNumber* FindNumber(std::string_view key) const;
  TPdfText* FindText(std::string_view key) const;
  TPdfName* FindName(std::string_view key) const;
  TPdfDictionary* FindDictionary(std::string_view key) const;
  TPdfArray* FindArray(std::string_view key) const;
  void RemoveKey(std::string_view key);
  // The "Type" name's text, or empty.
  std::string TypeName() const;

  int ElementCount() const { return static_cast<int>(elements_.size()); }

  void WriteValueTo(TPdfWrite& writer) override;
  void CollectReferences(std::vector<std::int32_t>& numbers) const override;

  TPdfObjectMgr* ObjectMgr;

 private:
  TPdfObject* Append(std::string_view key, std::unique_ptr<TPdfObject> value);
  TPdfObject* Resolve(TPdfObject* value) const;

  std::vector<TPdfDictionaryElement> elements_;
};

}  // namespace tarnwell::pdf
