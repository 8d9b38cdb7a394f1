// The PDF object model: the value kinds of a PDF file and how each is written.
//
// Every value is a TPdfObject. A Direct object is written in place wherever it
// occurs and is owned by the one container (array, dictionary element, stream) that
// holds it. An Indirect object has been registered with an object registry
// (TPdfObjectMgr::AddObject), which owns it from then on; it is written once in the
// file body under its number, and containers hold a TPdfVirtualObject for it that
// writes only the reference "12 0 R".
//
// Scalar kinds live here; arrays and dictionaries in containers.h, streams in
// stream_object.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::pdf {

class TPdfWrite;

enum class TPdfObjectKind : std::uint8_t { Direct = 0, Indirect = 1, Virtual = 2 };

class TPdfObject {
 public:
  TPdfObject() = default;
  virtual ~TPdfObject() = default;
  TPdfObject(const TPdfObject&) = delete;
  TPdfObject& operator=(const TPdfObject&) = delete;

  TPdfObjectKind ObjectKind() const { return kind_; }
  std::int32_t ObjectNumber() const { return number_; }

  // Writes the value itself. The base writes nothing. Writing may change the object
  // (a stream settles its Length and filters), so it is not const.
  virtual void WriteValueTo(TPdfWrite& writer);
  // Writes the object where it occurs: the value when Direct, else "n g R".
  void WriteTo(TPdfWrite& writer);
  // Writes "n g obj\n", the value and "\nendobj\n". Throws EPdfInvalidOperation
  // "WriteValueTo" (writing nothing) when the object is not Indirect.
  void WriteObject(TPdfWrite& writer);
  // For the registry only: stores the number; the kind becomes Indirect for a
  // number above 0, else Direct.
  void SetObjectNumber(std::int32_t number);
  // Adds to `numbers` the number of every registered object this value refers to:
  // its own for a reference, those of the values a container or a stream's
  // dictionary holds (the values themselves included). The base adds nothing.
  virtual void CollectReferences(std::vector<std::int32_t>& numbers) const;

 protected:
  void SetVirtual(std::int32_t number) {
    kind_ = TPdfObjectKind::Virtual;
    number_ = number;
  }

 private:
  TPdfObjectKind kind_ = TPdfObjectKind::Direct;
  std::int32_t number_ = -1;
  std::int32_t generation_ = 0;
};

// The object registry: numbers indirect objects and owns them. Its one
// implementation is TPdfXref.
class TPdfObjectMgr {
 public:
  virtual ~TPdfObjectMgr() = default;
  // Takes ownership and makes the object Indirect under the next number. Throws
  // EPdfInvalidOperation "AddObject" for null or a non-Direct object (the object is
  // then freed with the unique_ptr; nothing is registered).
  virtual TPdfObject* AddObject(std::unique_ptr<TPdfObject> object) = 0;
  // The registered object of that number, or null.
  virtual TPdfObject* ObjectByNumber(std::int32_t number) const = 0;

  // AddObject keeping the static type.
  template <typename T>
  T* Register(std::unique_ptr<T> object) {
    T* const raw = object.get();
    AddObject(std::move(object));
    return raw;
  }
};

// Stands inside a container for a registered object and writes its reference.
class TPdfVirtualObject final : public TPdfObject {
 public:
  explicit TPdfVirtualObject(std::int32_t number) { SetVirtual(number); }
  void CollectReferences(std::vector<std::int32_t>& numbers) const override;
};

class TPdfNull final : public TPdfObject {
 public:
  void WriteValueTo(TPdfWrite& writer) override;
};

class TPdfNumber final : public TPdfObject {
 public:
  explicit TPdfNumber(std::int32_t value = 0) : Value(value) {}
  void WriteValueTo(TPdfWrite& writer) override;
  std::int32_t Value;
};

class TPdfReal final : public TPdfObject {
 public:
  explicit TPdfReal(double value = 0) : Value(value) {}
  void WriteValueTo(TPdfWrite& writer) override;
  double Value;
};

// 8-bit text in the writer's code page. Written as a literal string "(...)" with
// escapes, except when the writer's code page is multi-byte (932, 936, 949, 950,
// UTF-8) and the text holds a lead byte: then "<FEFF" + UTF-16 hex + ">".
class TPdfText : public TPdfObject {
 public:
  explicit TPdfText(std::string value = {}) : Value(std::move(value)) {}
  void WriteValueTo(TPdfWrite& writer) override;
  std::string Value;
};

// Bytes written unchanged (the file header).
class TPdfRawText final : public TPdfText {
 public:
  using TPdfText::TPdfText;
  void WriteValueTo(TPdfWrite& writer) override;
};

// A name; Value has no leading slash. Written as "/" + the escaped name.
class TPdfName final : public TPdfText {
 public:
  using TPdfText::TPdfText;
  void WriteValueTo(TPdfWrite& writer) override;
};

// UTF-8 text. A literal string when every character fits Windows-1252 as one byte
// of the same value, else "<FEFF" + UTF-16 hex + ">". Invalid UTF-8 reads as U+FFFD.
class TPdfTextUTF8 : public TPdfObject {
 public:
  explicit TPdfTextUTF8(std::string utf8 = {}) : Value(std::move(utf8)) {}
  void WriteValueTo(TPdfWrite& writer) override;
  std::string Value;
};

// A TPdfTextUTF8 made from 8-bit text in a code page (by default the process's
// ANSI code page), converted to UTF-8 once, here.
class TPdfTextString final : public TPdfTextUTF8 {
 public:
  explicit TPdfTextString(std::string_view ansi);
  TPdfTextString(std::string_view text, std::uint32_t codePage);
};

}  // namespace tarnwell::pdf
