#pragma once
// Steps of the finishing pass that add whole objects to the document: form fields, watermark
// forms, shared images and the tagged-document marks. Pages are those of the written document;
// `offset` is the number of pages an appended input PDF put before the engine's own.

#include "convello/PdfFinisher.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <vector>

namespace folion::convello {

// A PDF real with two decimals, the precision every coordinate the pass writes needs.
inline QPDFObjectHandle pdfReal(double v) { return QPDFObjectHandle::newReal(v, 2); }

// Height of a page's media box in points (842, an A4 page, when the box is unreadable).
inline double pdfPageHeight(QPDFObjectHandle page) {
  QPDFObjectHandle box = page.getKey("/MediaBox");
  if (!box.isArray() || box.getArrayNItems() != 4) return 842;
  return box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue();
}

// The interactive form: one widget per field on its page, listed in the form's fields.
void addFormFields(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages, int offset,
                   const std::vector<PdfFormField>& fields);

// Each used watermark becomes one form object referenced by every page that draws it. `sources`
// keeps the watermarks' own documents alive until the output is written.
void addWatermarks(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages, int offset,
                   const std::vector<PdfWatermark>& watermarks, std::vector<std::unique_ptr<QPDF>>& sources);

// Image objects with the same dictionary and the same encoded bytes are stored once: a picture
// drawn on many pages (a logo in every header) is referenced from each of them.
void mergeIdenticalImages(const std::vector<QPDFObjectHandle>& pages);

// Joins the structure elements that continue one another: `ids` names each element of the tree
// in document order; a later element with the id and tag of an earlier sibling moves its content
// into it. Nothing changes when the tree does not have one element per id.
void joinContinuedElements(QPDF& pdf, const std::vector<std::int32_t>& ids);

// Marks a document with a structure tree as tagged and gives it a language.
void markTagged(QPDF& pdf, bool tagged, const std::string& language);

}  // namespace folion::convello
