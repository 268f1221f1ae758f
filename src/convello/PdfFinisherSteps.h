#pragma once
// Steps of the finishing pass that add whole objects to the document: form fields, watermark
// forms, shared images and the tagged-document marks. Pages are those of the written document;
// `offset` is the number of pages an appended input PDF put before the engine's own.

#include "convello/PdfFinisher.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <memory>
#include <string>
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
// `tagged`: the document has a structure tree, so the watermarks are marked as artifacts.
void addWatermarks(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages, int offset,
                   const std::vector<PdfWatermark>& watermarks, std::vector<std::unique_ptr<QPDF>>& sources,
                   bool tagged);

// Image objects with the same dictionary and the same encoded bytes are stored once: a picture
// drawn on many pages (a logo in every header) is referenced from each of them.
void mergeIdenticalImages(const std::vector<QPDFObjectHandle>& pages);

// Settles the structure tree the engine wrote: `elements` names each element of the tree in
// document order. Artifact elements leave the tree and their content becomes artifact content;
// a later element with the id and tag of an earlier sibling moves its content into it; one
// Document element holds the rest. Nothing changes when the tree does not have one element per
// entry.
void settleStructure(QPDF& pdf, const std::vector<PdfStructureElement>& elements);

// The kids of a structure element or of the tree's root.
std::vector<QPDFObjectHandle> structureKids(QPDFObjectHandle element);
// The one element at the top of a structure tree: the root's only Document, or a new Document
// that takes all the root's kids.
QPDFObjectHandle documentElement(QPDF& pdf, QPDFObjectHandle root);

// Marks a document with a structure tree as tagged and gives it a language.
void markTagged(QPDF& pdf, bool tagged, const std::string& language);

// Appending to an input PDF keeps both structure trees under the input's root. Before the
// engine's pages are copied, its parent-tree keys move above every key the input uses (false,
// with the engine's structure taken off its pages, when the keys would leave 32 bits or the
// input's parent tree cannot be read); after,
// its document element becomes a Part of the input's Document, or the tree when the input has
// none, and its parent-tree entries join the input's.
bool renumberStructureAfter(QPDF& engine, QPDF& input);
void mergeStructure(QPDF& input, QPDF& engine, const std::string& language);

// The answer for one marked-content sequence that carries an MCID: the operator text that
// replaces it ("tag props BDC" or "tag BMC"), or empty to keep it.
using MarkedContentRewrite = std::function<std::string(const std::string& tag, QPDFObjectHandle properties)>;
// The content of a page or form with its marked content rewritten.
std::string rewriteMarkedContent(QPDFObjectHandle pageOrForm, const MarkedContentRewrite& rewrite);
// The content of a page or form with no MCIDs left, the sequences otherwise kept; `numbered`
// tells whether there were any.
std::string unnumberedContent(QPDFObjectHandle pageOrForm, bool* numbered = nullptr);

// Content drawn as a watermark of a tagged document is a pagination artifact.
inline std::string asWatermarkArtifact(const std::string& content) {
  return "/Artifact <</Type /Pagination /Subtype /Watermark>> BDC\n" + content + "\nEMC\n";
}

}  // namespace folion::convello
