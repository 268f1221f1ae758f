#pragma once
// Collects the form-field records of the drawing: font family (516), kind (517), options (518)
// and font name (530) set up the next field; 519 defines a text field ("@" + name, then its
// parameters), 515 a check box ("name=0" or "name=1"). Fields are placed by the record's
// rectangle, already mapped to the page by the caller.

#include "convello/PdfFinisher.h"
#include "platform/graphics/device/ExportRecord.h"

#include <set>
#include <string>
#include <vector>

namespace folion::convello {

class FormFieldCollector {
public:
  // `page` and the box (points, top-left origin) place the field. What the record asks for that
  // this writer cannot express is added to notes() as one text per kind of thing.
  void onRecord(const platform::gfx::ExportRecord& record, int page, double left, double top, double right,
                double bottom);
  const std::vector<PdfFormField>& fields() const noexcept { return FFields; }
  // Texts for the host, each once per document; the caller drains them.
  std::vector<std::string>& notes() noexcept { return FNotes; }
  void clear();

private:
  void note(const std::string& text);
  std::string uniqueName(std::string name);

  PdfFormField FNext;  // font, size and options of the field to come
  std::vector<PdfFormField> FFields;
  std::set<std::string> FNames;
  std::set<std::string> FNoted;
  std::vector<std::string> FNotes;
};

}  // namespace folion::convello
