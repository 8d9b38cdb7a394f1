#include "pdf/xref.h"

#include "pdf/errors.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {

TPdfXref::TPdfXref() {
  TPdfXrefEntry head;
  head.EntryType = "f";
  head.GenerationNumber = 65535;
  entries_.push_back(std::move(head));
}

TPdfObject* TPdfXref::AddObject(std::unique_ptr<TPdfObject> object) {
  if (!object || object->ObjectKind() != TPdfObjectKind::Direct) throw EPdfInvalidOperation("AddObject");
  TPdfObject* const raw = object.get();
  TPdfXrefEntry entry;
  entry.GenerationNumber = raw->GenerationNumber();
  entry.Value = std::move(object);
  entries_.push_back(std::move(entry));
  raw->SetObjectNumber(EntryCount() - 1);
  return raw;
}

TPdfObject* TPdfXref::ObjectByNumber(std::int32_t number) const {
  if (number < 0 || number >= EntryCount()) return nullptr;
  return entries_[static_cast<std::size_t>(number)].Value.get();
}

void TPdfXref::WriteTable(TPdfWrite& writer) const {
  // The table's offset field has ten digits; a larger offset cannot be written
  // without corrupting the table, so such a file fails instead.
  for (const TPdfXrefEntry& entry : entries_) {
    if (entry.ByteOffset > kMaxByteOffset) throw EPdfInvalidOperation("WriteTable: file too large");
  }
  writer.AppendText("xref\n0 ").AppendInteger(EntryCount()).AppendChar('\n');
  for (const TPdfXrefEntry& entry : entries_) {
    writer.AppendPadded(entry.ByteOffset, 10)
        .AppendPadded(entry.GenerationNumber, 5)
        .AppendText(entry.EntryType)
        .AppendText(" \n");
  }
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* registry) : attributes_(std::make_unique<TPdfDictionary>(registry)) {
  attributes_->SetInteger("Size", 0);
}

void TPdfTrailer::WriteTo(TPdfWrite& writer) {
  writer.AppendText("trailer\n");
  attributes_->WriteTo(writer);
  writer.AppendText("\nstartxref\n").AppendInteger(XrefAddress).AppendText("\n%%EOF\n");
}

}  // namespace tarnwell::pdf
