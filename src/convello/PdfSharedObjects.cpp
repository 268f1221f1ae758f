// Steps of the finishing pass that share objects between pages: watermark forms and identical
// images.

#include "convello/PdfFinisherSteps.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;

// Returns the owner's /Resources subdictionary under `key`, creating /Resources or the
// subdictionary when either is missing or not a dictionary. The handle returned is the one stored
// in the owner, so entries added to it land on the owner.
QH resourceDict(QH owner, const char* key) {
  QH resources = owner.getKey("/Resources");
  if (!resources.isDictionary()) {
    resources = QH::newDictionary();
    owner.replaceKey("/Resources", resources);
  }
  QH dict = resources.getKey(key);
  if (!dict.isDictionary()) {
    dict = QH::newDictionary();
    resources.replaceKey(key, dict);
  }
  return dict;
}

}  // namespace

// Each watermark with uses is loaded from its PDF bytes, and the form of its first page is copied
// into `pdf`. That one form is registered on every page it is used on, under /FolionWatermark plus
// its 1-based position in `watermarks`. A use's page is counted from `offset`, and a use whose
// page falls outside `pages` is skipped.
void addWatermarks(QPDF& pdf, const std::vector<QH>& pages, int offset, const std::vector<PdfWatermark>& watermarks,
                   std::vector<std::unique_ptr<QPDF>>& sources, bool tagged) {
  for (std::size_t k = 0; k < watermarks.size(); ++k) {
    const PdfWatermark& wm = watermarks[k];
    if (wm.uses.empty()) continue;
    auto source = std::make_unique<QPDF>();
    source->processMemoryFile("watermark", wm.pdf.data(), wm.pdf.size());
    std::vector<QPDFPageObjectHelper> art = QPDFPageDocumentHelper(*source).getAllPages();
    if (art.empty()) continue;
    QH form = pdf.copyForeignObject(art[0].getFormXObjectForPage());
    // The source document is kept in `sources`, because qpdf reads the copied stream data from its
    // foreign document later, when the output is written.
    sources.push_back(std::move(source));
    QH bbox = form.getDict().getKey("/BBox");
    const QPDFObjectHandle::Rectangle r = bbox.getArrayAsRectangle();
    const double w = r.urx - r.llx, h = r.ury - r.lly;
    const std::string name = "/FolionWatermark" + std::to_string(k + 1);
    for (const PdfWatermark::Use& use : wm.uses) {
      const int index = offset + use.page;
      if (index < 0 || index >= static_cast<int>(pages.size())) continue;
      QH pageObject = pages[static_cast<std::size_t>(index)];
      QPDFPageObjectHelper page(pageObject);
      const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
      resourceDict(pageObject, "/XObject").replaceKey(name, form);
      // Centre on the page, turned counter-clockwise about the centre.
      const double a = use.rotation * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
      const double cx = (box.llx + box.urx) / 2, cy = (box.lly + box.ury) / 2;
      const double tx = -r.llx - w / 2, ty = -r.lly - h / 2;
      char place[256];
      std::snprintf(place, sizeof place, "q %.5f %.5f %.5f %.5f %.3f %.3f cm %s Do Q\n", c, s, -s, c,
                    cx + c * tx - s * ty, cy + s * tx + c * ty, name.c_str());
      const std::string content = tagged ? asWatermarkArtifact(place) : std::string(place);
      if (use.under) {
        // With `true`, the stream is added before the page's own content, so the watermark is
        // drawn underneath it.
        page.addPageContents(QH::newStream(&pdf, content), true);
      } else {
        // The page's own content may leave its transformation changed: it is enclosed first.
        page.addPageContents(QH::newStream(&pdf, "q\n"), true);
        page.addPageContents(QH::newStream(&pdf, "\nQ\n" + content), false);
      }
    }
  }
}

// The owners list grows while it is walked, so forms found in resources are scanned for images
// after the pages. An image's identity is its dictionary text without /Length, plus its raw
// encoded bytes. Every later image with the same identity has its resource entry pointed at the
// first object seen.
void mergeIdenticalImages(const std::vector<QH>& pages) {
  std::map<std::string, QH> first;  // dictionary text + encoded bytes → the object kept
  std::set<QPDFObjGen> visited;
  std::vector<QH> owners(pages.begin(), pages.end());
  // Pages and the forms they use (watermarks, groups), each once.
  for (std::size_t i = 0; i < owners.size(); ++i) {
    // A form owner is a stream whose resources sit in its dictionary, while a page is a dictionary
    // itself.
    QH owner = owners[i].isStream() ? owners[i].getDict() : owners[i];
    QH resources = owner.getKey("/Resources");
    QH xobjects = resources.isDictionary() ? resources.getKey("/XObject") : QH::newNull();
    if (!xobjects.isDictionary()) continue;
    for (const std::string& key : xobjects.getKeys()) {
      QH x = xobjects.getKey(key);
      if (!x.isStream()) continue;
      QH dict = x.getDict();
      const std::string subtype = dict.getKey("/Subtype").isName() ? dict.getKey("/Subtype").getName() : "";
      if (subtype == "/Form") {
        // Each form is queued at most once by object id, even when several pages or forms name it,
        // or forms name each other.
        if (x.isIndirect() && visited.insert(x.getObjGen()).second) owners.push_back(x);
        continue;
      }
      // Only indirect images can be shared, because a resource entry can only point to another
      // image by reference.
      if (subtype != "/Image" || !x.isIndirect()) continue;
      std::shared_ptr<Buffer> raw = x.getRawStreamData();
      // The length may be an object of its own (different per copy); the bytes say it anyway.
      QH described = dict.shallowCopy();
      described.removeKey("/Length");
      std::string identity = described.unparse();
      identity += '\n';
      identity.append(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
      auto [it, inserted] = first.emplace(std::move(identity), x);
      // A single image named under several keys or on several pages has the same object id, so it
      // is left as it is.
      if (!inserted && it->second.getObjGen() != x.getObjGen()) xobjects.replaceKey(key, it->second);
    }
  }
}

}  // namespace folion::convello
