/*
 * Reopens the PDF cairo wrote with qpdf and adds what the drawing surface could not express, then
 * writes the result to memory. finishPdf works in a fixed order. It settles the structure in the
 * engine's document first. It then picks the output document: the engine's own, or the input PDF
 * when appending. Only after that does it fix the page list and the offset, so every later step
 * maps an engine page number by adding the offset. Failures other than EVoError are rethrown as
 * one EVoError.
 */
#include "convello/PdfFinisher.h"

#include "convello/PdfFinisherSteps.h"

#include "platform/core/Errors.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;


// An /XYZ destination puts the point at the window's top-left; y is flipped to the PDF's
// bottom-left origin, and the null zoom keeps the viewer's zoom.
QH destArray(QH page, double x, double y) {
  return QH::newArray({page, QH::newName("/XYZ"), pdfReal(x), pdfReal(pdfPageHeight(page) - y), QH::newNull()});
}

void addLinks(QPDF& pdf, const std::vector<QH>& pages, int offset, const std::vector<PdfLink>& links) {
  for (const PdfLink& l : links) {
    const int index = offset + l.page;
    // A link on a page outside the output is dropped without a note; with an appended three-page
    // input, engine page 1 is pages[4].
    if (index < 0 || index >= static_cast<int>(pages.size())) continue;
    QH page = pages[index];
    const double h = pdfPageHeight(page);
    QH annot = QH::newDictionary();
    annot.replaceKey("/Type", QH::newName("/Annot"));
    annot.replaceKey("/Subtype", QH::newName("/Link"));
    // A zero border width keeps the viewer from framing the link.
    annot.replaceKey("/Border", QH::newArray({QH::newInteger(0), QH::newInteger(0), QH::newInteger(0)}));
    // The top-left box is flipped: on an 842-point page, top 100 and bottom 120 give a rectangle
    // from y 722 to 742.
    annot.replaceKey("/Rect", QH::newArray({pdfReal(l.left), pdfReal(h - l.bottom), pdfReal(l.right), pdfReal(h - l.top)}));
    if (!l.uri.empty()) {
      QH action = QH::newDictionary();
      action.replaceKey("/S", QH::newName("/URI"));
      action.replaceKey("/URI", QH::newString(l.uri));
      annot.replaceKey("/A", action);
    } else {
      // An empty URI means a named destination, which resolves through the /Dests tree that
      // addDestinations builds.
      annot.replaceKey("/Dest", QH::newString(l.dest));
    }
    QH annots = page.getKey("/Annots");
    if (!annots.isArray()) {
      annots = QH::newArray();
      page.replaceKey("/Annots", annots);
    }
    // Each annotation is its own indirect object, appended to whatever /Annots the page already
    // had.
    annots.appendItem(pdf.makeIndirectObject(annot));
  }
}

void addDestinations(QPDF& pdf, const std::vector<QH>& pages, int offset, const std::vector<PdfDestination>& dests) {
  if (dests.empty()) return;
  QH root = pdf.getRoot();
  QH names = root.getKey("/Names");
  // An existing /Names dictionary or /Dests tree, such as one from an appended input PDF, is
  // reused and extended.
  if (!names.isDictionary()) {
    names = pdf.makeIndirectObject(QH::newDictionary());
    root.replaceKey("/Names", names);
  }
  QH tree = names.getKey("/Dests");
  if (!tree.isDictionary()) {
    tree = QPDFNameTreeObjectHelper::newEmpty(pdf).getObjectHandle();
    names.replaceKey("/Dests", tree);
  }
  QPDFNameTreeObjectHelper helper(tree, pdf);
  for (const PdfDestination& d : dests) {
    const int index = offset + d.page;
    if (index < 0 || index >= static_cast<int>(pages.size())) continue;
    // Destinations on pages outside the output are skipped, so a link naming one points nowhere.
    helper.insert(d.name, destArray(pages[index], d.x, d.y));
  }
}

// Items nested by level: an item at level n becomes a child of the last item above it whose
// level is lower; a level that jumps is treated as one deeper than its parent.
void addOutlines(QPDF& pdf, const std::vector<QH>& pages, int offset, const std::vector<PdfOutlineItem>& items) {
  // The stack holds the open chain from the root to the last item added; each entry keeps its last
  // child so the next sibling can be linked after it.
  if (items.empty()) return;
  QH root = pdf.makeIndirectObject(QH::newDictionary());
  root.replaceKey("/Type", QH::newName("/Outlines"));
  struct Open {
    QH node;
    int level;
    QH last;
    int count = 0;
  };
  std::vector<Open> stack{{root, 0, QH::newNull()}};
  auto close = [&]() {
    Open& top = stack.back();
    // /Count holds the number of direct children and is written only when there are any.
    if (top.count > 0) top.node.replaceKey("/Count", QH::newInteger(top.count));
    stack.pop_back();
  };
  for (const PdfOutlineItem& item : items) {
    const int index = offset + item.page;
    // Out-of-range items are skipped before the stack is touched, so they close no open items.
    if (index < 0 || index >= static_cast<int>(pages.size())) continue;
    while (stack.size() > 1 && stack.back().level >= item.level) close();
    Open& parent = stack.back();
    QH node = pdf.makeIndirectObject(QH::newDictionary());
    node.replaceKey("/Title", QH::newUnicodeString(item.title));
    node.replaceKey("/Parent", parent.node);
    node.replaceKey("/Dest", destArray(pages[index], item.x, item.y));
    // The first child sets /First; later ones are linked both ways through /Next and /Prev.
    if (parent.last.isNull()) {
      parent.node.replaceKey("/First", node);
    } else {
      parent.last.replaceKey("/Next", node);
      node.replaceKey("/Prev", parent.last);
    }
    parent.node.replaceKey("/Last", node);
    parent.last = node;
    ++parent.count;
    // Each item stays open until an item at its level or higher arrives: levels 1, 3, 2 make the 3
    // and the 2 both children of the 1.
    stack.push_back({node, item.level, QH::newNull()});
  }
  while (!stack.empty()) close();
  // The outline is attached only when at least one item survived the page check.
  if (root.hasKey("/First")) pdf.getRoot().replaceKey("/Outlines", root);
}

// Information entries merge into any existing /Info dictionary; an empty value leaves the existing
// entry as it was.
void setInfo(QPDF& pdf, const std::map<std::string, std::string>& info) {
  if (info.empty()) return;
  QH trailer = pdf.getTrailer();
  QH dict = trailer.getKey("/Info");
  if (!dict.isDictionary()) {
    dict = pdf.makeIndirectObject(QH::newDictionary());
    trailer.replaceKey("/Info", dict);
  }
  for (const auto& [key, value] : info) {
    if (value.empty()) continue;
    // Keys containing "Date" get byte strings, because PDF dates are plain ASCII; every other
    // value becomes a Unicode text string.
    dict.replaceKey(key, key.find("Date") != std::string::npos ? QH::newString(value) : QH::newUnicodeString(value));
  }
}

// Each page of `pages` gets an input page underneath: the first one for every page, or page i
// under page i (the last repeating) when `perPage`. In a tagged document the input page is a
// watermark artifact, and its marked content loses its MCIDs: the input's structure tree stays
// behind, and the numbers would otherwise claim content of our pages.
void underlay(QPDF& pdf, const std::vector<QH>& pages, QPDF& input, bool perPage, bool tagged) {
  std::vector<QPDFPageObjectHelper> inputPages = QPDFPageDocumentHelper(input).getAllPages();
  if (inputPages.empty()) return;
  std::vector<QH> forms;
  for (QPDFPageObjectHelper& p : inputPages) {
    // Each input page is copied once as a form XObject, and the pages that use it share that copy.
    QH form = pdf.copyForeignObject(p.getFormXObjectForPage());
    bool numbered = false;
    const std::string content = tagged ? unnumberedContent(form, &numbered) : std::string();
    // The stream is rewritten only when MCIDs were actually removed; otherwise the copied content
    // stays as it was.
    if (numbered) form.replaceStreamData(content, QH::newNull(), QH::newNull());
    forms.push_back(form);
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // With perPage, two input pages under four own pages are used as 0, 1, 1, 1.
    QH form = forms[perPage ? std::min(i, forms.size() - 1) : 0];
    QH pageObject = pages[i];
    QPDFPageObjectHelper page(pageObject);
    // Every page uses the same resource name, so a page gets a single input page.
    const std::string name = "/FolionInput";
    QH resources = pageObject.getKey("/Resources");
    if (!resources.isDictionary()) {
      resources = QH::newDictionary();
      pageObject.replaceKey("/Resources", resources);
    }
    QH xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
      xobjects = QH::newDictionary();
      resources.replaceKey("/XObject", xobjects);
    }
    xobjects.replaceKey(name, form);
    // placeFormXObject scales the form to the page's media box, and q/Q keep its graphics state
    // from leaking into the page's own drawing.
    const std::string content =
        "q\n" + page.placeFormXObject(form, name, page.getMediaBox().getArrayAsRectangle()) + "\nQ\n";
    // The second argument prepends the stream, so the input page is drawn beneath the page's
    // content.
    page.addPageContents(QH::newStream(&pdf, tagged ? asWatermarkArtifact(content) : content), true);
  }
}

// An owner password of 16 characters, each taken from 36 letters and digits.
std::string randomPassword() {
  std::random_device rd;
  std::string s;
  for (int i = 0; i < 16; ++i) s += "0123456789abcdefghijklmnopqrstuvwxyz"[rd() % 36];
  return s;
}

}  // namespace

std::string pdfDate(const std::string& text) {
  // A text that is already a PDF date passes unchanged.
  if (text.rfind("D:", 0) == 0) return text;
  std::string digits;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Only year-first forms are dates we can read without knowing the writer's locale.
  if (digits.size() < 8 || text.size() < 4 || !std::isdigit(static_cast<unsigned char>(text[3]))) return {};
  // At most 14 digits are kept, the YYYYMMDDHHmmSS fields; any further digits are dropped.
  if (digits.size() > 14) digits.resize(14);
  return "D:" + digits;
}

std::string finishPdf(const std::string& cairoPdf, const PdfFinishOptions& o, std::vector<std::string>* notes) {
  auto note = [&](const std::string& text) {
    if (notes != nullptr) notes->push_back(text);
  };
  try {
    // Damage qpdf repairs (in an input PDF above all) is no reason to write on the host's stderr.
    auto engine = std::make_unique<QPDF>();
    engine->setSuppressWarnings(true);
    engine->processMemoryFile("engine output", cairoPdf.data(), cairoPdf.size());
    std::unique_ptr<QPDF> input;
    // The input PDF is opened only when its mode asks for it and a path was given; an unreadable
    // file throws and ends in EVoError.
    if (o.inputMode != InputPdfMode::ignore && !o.inputPdf.empty()) {
      input = std::make_unique<QPDF>();
      input->setSuppressWarnings(true);
      input->processFile(o.inputPdf.c_str());
    }

    std::vector<QPDFPageObjectHelper> own = QPDFPageDocumentHelper(*engine).getAllPages();
    for (std::size_t i = 0; i < own.size() && i < o.pageRotations.size(); ++i) {
      // A rotation that is a multiple of 360 writes nothing; 450 is written as 450, and 90 with no
      // /Rotate left untouched.
      if (o.pageRotations[i] % 360 != 0) own[i].getObjectHandle().replaceKey("/Rotate", QH::newInteger(o.pageRotations[i]));
    }

    // The structure is settled in the engine's own document, before any of it is copied.
    bool structured = o.tagged && engine->getRoot().getKey("/StructTreeRoot").isDictionary();
    if (structured) settleStructure(*engine, o.structure);

    QPDF* out = engine.get();
    int offset = 0;
    // Appending moves the engine's pages to the end of the input, so the input becomes the written
    // document and its page count becomes the offset.
    if (input && o.inputMode == InputPdfMode::append) {
      // Renumbering must happen before the pages are copied, because the copies bring their
      // marked-content keys with them.
      if (structured && !renumberStructureAfter(*engine, *input)) {
        structured = false;
        note("the structure of the document is not kept: the input PDF's structure tree cannot be read or "
             "leaves no room for its numbers");
      }
      QPDFPageDocumentHelper target(*input);
      offset = static_cast<int>(target.getAllPages().size());
      // Pages are copied in order and not at the front, after the input's own pages.
      for (QPDFPageObjectHelper& p : own) target.addPage(p, false);
      out = input.get();
      if (structured) {
        mergeStructure(*input, *engine, o.language);
      } else {
        // Without a kept structure, the merged document is still marked with the language but is
        // not marked as tagged.
        markTagged(*out, false, o.language);
      }
    } else {
      if (input) {
        // Underneath or watermarked input pages lose their place in a structure tree, so an input
        // tree is noted as dropped.
        if (input->getRoot().getKey("/StructTreeRoot").isDictionary()) {
          note("the structure of the input PDF is not kept: its pages are drawn as watermarks");
        }
        std::vector<QH> pages;
        for (QPDFPageObjectHelper& p : own) pages.push_back(p.getObjectHandle());
        underlay(*engine, pages, *input, o.inputMode == InputPdfMode::toWatermarks, structured);
      }
      markTagged(*out, structured, o.language);
    }

    std::vector<QH> pages;
    // The page list is read again from the output document, so the appended input pages are part
    // of it.
    for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(*out).getAllPages()) pages.push_back(p.getObjectHandle());
    std::vector<std::unique_ptr<QPDF>> watermarkSources;  // read by the writer: alive until written
    // Watermarks are marked as artifacts whenever the output has a structure tree, whether it was
    // the engine's or the input's.
    addWatermarks(*out, pages, offset, o.watermarks, watermarkSources,
                  out->getRoot().getKey("/StructTreeRoot").isDictionary());
    if (o.mergeImages) mergeIdenticalImages(pages);
    addFormFields(*out, pages, offset, o.fields);
    addLinks(*out, pages, offset, o.links);
    addDestinations(*out, pages, offset, o.destinations);
    addOutlines(*out, pages, offset, o.outlines);
    setInfo(*out, o.info);
    // pageMode 2 selects /UseThumbs; 0 and any value outside 1 to 3 leave the document's page mode
    // as it is.
    static const char* const modes[] = {nullptr, "/UseOutlines", "/UseThumbs", "/FullScreen"};
    if (o.pageMode > 0 && o.pageMode < 4) out->getRoot().replaceKey("/PageMode", QH::newName(modes[o.pageMode]));

    QPDFWriter writer(*out);
    writer.setOutputMemory();
    writer.setCompressStreams(o.compress);
    // Uncompressed output also decodes the generalized stream filters, so the content can be read
    // as text.
    if (!o.compress) writer.setDecodeLevel(qpdf_dl_generalized);
    if (o.encrypt) {
      const std::string owner = o.ownerPassword.empty() ? randomPassword() : o.ownerPassword;
      const std::int32_t p = o.permission;
      // Each permission bit enables its related rights: 5 (print and copy) allows extraction and
      // full printing but no assembly, annotation, form filling or other changes; accessibility
      // and metadata encryption are always on.
      writer.setR6EncryptionParameters(o.userPassword.c_str(), owner.c_str(), true, (p & Permission::copy) != 0,
                                       (p & Permission::modify) != 0, (p & Permission::annotate) != 0,
                                       (p & Permission::annotate) != 0, (p & Permission::modify) != 0,
                                       (p & Permission::print) != 0 ? qpdf_r3p_full : qpdf_r3p_none, true);
    } else {
      // Unencrypted output gets an ID derived from its content, so the same input gives the same
      // file.
      writer.setDeterministicID(true);
    }
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const EVoError&) {
    // EVoError already names its cause and passes through unchanged; every other exception, qpdf's
    // included, is rethrown as EVoError with its message.
    throw;
  } catch (const std::exception& e) {
    throw EVoError(std::string("cannot finish the PDF: ") + e.what());
  }
}

}  // namespace folion::convello
