// The interactive form of the finishing pass: text fields and check boxes as merged field and
// widget dictionaries, with the standard fonts the fields name in the form's resources.

#include "convello/PdfFinisherSteps.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>

#include <algorithm>
#include <cstdio>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;


// Returns an indirect Type1 font dictionary for a standard font with WinAnsiEncoding; the form's
// defaults and field texts refer to it by name, and no font program is embedded.
QH standardFont(QPDF& pdf, const char* base) {
  QH font = QH::newDictionary();
  font.replaceKey("/Type", QH::newName("/Font"));
  font.replaceKey("/Subtype", QH::newName("/Type1"));
  font.replaceKey("/BaseFont", QH::newName(base));
  font.replaceKey("/Encoding", QH::newName("/WinAnsiEncoding"));
  return pdf.makeIndirectObject(font);
}

// Builds a form XObject for one appearance state; its box matches the widget's size, with the
// origin at the widget's lower-left corner.
QH formStream(QPDF& pdf, double w, double h, const std::string& content, QH resources) {
  QH s = QH::newStream(&pdf, content);
  QH d = s.getDict();
  d.replaceKey("/Type", QH::newName("/XObject"));
  d.replaceKey("/Subtype", QH::newName("/Form"));
  d.replaceKey("/BBox", QH::newArray({pdfReal(0), pdfReal(0), pdfReal(w), pdfReal(h)}));
  if (!resources.isNull()) d.replaceKey("/Resources", resources);
  return s;
}

}  // namespace

// Writes each field as one merged dictionary that is both the field (/FT, /T, /V) and its widget
// annotation, and lists it in both the page's /Annots and the form's /Fields.
void addFormFields(QPDF& pdf, const std::vector<QH>& pages, int offset, const std::vector<PdfFormField>& fields) {
  if (fields.empty()) return;
  QH acro = pdf.getRoot().getKey("/AcroForm");
  if (!acro.isDictionary()) {
    acro = pdf.makeIndirectObject(QH::newDictionary());
    pdf.getRoot().replaceKey("/AcroForm", acro);
  }
  QH list = acro.getKey("/Fields");
  if (!list.isArray()) {
    list = QH::newArray();
    acro.replaceKey("/Fields", list);
  }
  // The four fonts become the form's /DR, replacing any earlier one; the default /DA uses size 0,
  // which leaves the text size to the viewer.
  QH fonts = QH::newDictionary();
  fonts.replaceKey("/Helv", standardFont(pdf, "/Helvetica"));
  fonts.replaceKey("/TiRo", standardFont(pdf, "/Times-Roman"));
  fonts.replaceKey("/Cour", standardFont(pdf, "/Courier"));
  fonts.replaceKey("/ZaDb", standardFont(pdf, "/ZapfDingbats"));
  QH resources = QH::newDictionary();
  resources.replaceKey("/Font", fonts);
  acro.replaceKey("/DR", resources);
  acro.replaceKey("/DA", QH::newString("/Helv 0 Tf 0 g"));

  bool texts = false;
  for (const PdfFormField& f : fields) {
    const int index = offset + f.page;
    // A field on a page outside the output is skipped without a note.
    if (index < 0 || index >= static_cast<int>(pages.size())) continue;
    QH page = pages[static_cast<std::size_t>(index)];
    // Boxes come with a top-left origin, so the rectangle is flipped: on an 842-point page, top
    // 100 and bottom 120 give y from 722 to 742.
    const double h = pdfPageHeight(page), width = f.right - f.left, height = f.bottom - f.top;
    QH w = QH::newDictionary();
    w.replaceKey("/Type", QH::newName("/Annot"));
    w.replaceKey("/Subtype", QH::newName("/Widget"));
    w.replaceKey("/Rect", QH::newArray({pdfReal(f.left), pdfReal(h - f.bottom), pdfReal(f.right), pdfReal(h - f.top)}));
    w.replaceKey("/F", QH::newInteger(4));  // printed
    w.replaceKey("/P", page);
    w.replaceKey("/T", QH::newUnicodeString(f.name));
    if (f.border) {
      QH mk = QH::newDictionary();
      mk.replaceKey("/BC", QH::newArray({pdfReal(0), pdfReal(0), pdfReal(0)}));
      w.replaceKey("/MK", mk);
      QH bs = QH::newDictionary();
      bs.replaceKey("/W", QH::newInteger(1));
      w.replaceKey("/BS", bs);
    }
    if (f.checkBox) {
      w.replaceKey("/FT", QH::newName("/Btn"));
      // /V and /AS hold the same state, so the appearance shown matches the value.
      const char* state = f.checked ? "/Yes" : "/Off";
      w.replaceKey("/V", QH::newName(state));
      w.replaceKey("/AS", QH::newName(state));
      QH zapf = QH::newDictionary();
      QH zf = QH::newDictionary();
      zf.replaceKey("/ZaDb", fonts.getKey("/ZaDb"));
      zapf.replaceKey("/Font", zf);
      char mark[160];
      // The mark takes 80 % of the smaller side, at least 1 point, and is centred: a 20 by 12 box
      // gives size 9.6, drawn at 6.4, 2.64.
      const double size = std::max(1.0, std::min(width, height) * 0.8);
      std::snprintf(mark, sizeof mark, "q BT 0 g /ZaDb %.2f Tf %.2f %.2f Td (4) Tj ET Q\n", size, (width - size * 0.75) / 2,
                    (height - size * 0.7) / 2);
      QH normal = QH::newDictionary();
      normal.replaceKey("/Yes", formStream(pdf, width, height, mark, zapf));
      // The Off appearance is an empty form, so an unchecked box draws nothing.
      normal.replaceKey("/Off", formStream(pdf, width, height, "", QH::newNull()));
      QH ap = QH::newDictionary();
      ap.replaceKey("/N", normal);
      w.replaceKey("/AP", ap);
      w.replaceKey("/DA", QH::newString("/ZaDb 0 Tf 0 g"));
    } else {
      texts = true;
      w.replaceKey("/FT", QH::newName("/Tx"));
      w.replaceKey("/V", QH::newUnicodeString(f.value));
      char da[64];
      std::snprintf(da, sizeof da, "%s %.2f Tf 0 g", f.font.c_str(), f.fontSize);
      w.replaceKey("/DA", QH::newString(da));
      // 4096 is the Multiline field flag for text fields.
      if (f.multiline) w.replaceKey("/Ff", QH::newInteger(4096));
    }
    QH widget = pdf.makeIndirectObject(w);
    QH annots = page.getKey("/Annots");
    if (!annots.isArray()) {
      annots = QH::newArray();
      page.replaceKey("/Annots", annots);
    }
    annots.appendItem(widget);
    list.appendItem(widget);
  }
  if (texts) {
    // Appearances for text values (qpdf draws ASCII); viewers redraw the others themselves.
    QPDFAcroFormDocumentHelper helper(pdf);
    helper.setNeedAppearances(true);
    helper.generateAppearancesIfNeeded();
    // The flag is set again after generation, so the output still asks viewers to redraw whatever
    // the generation step left.
    helper.setNeedAppearances(true);
  }
}

}  // namespace folion::convello
