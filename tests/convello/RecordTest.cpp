// What drawing on the page's device and the engine's shared objects put into the PDF: export
// records through the page device (links, structure tags, form fields), watermarks referenced
// from every page, identical images stored once, page recordings in the debug folder, and
// metafile objects handed over as hosts hold them.

#include "EngineTestSupport.h"
#include "../platform/graphics/TestImages.h"

#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/emf/EmfRecorder.h"
#include "platform/graphics/emf/MetafileObject.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/images/ImageDecoder.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;
namespace gfx = platform::gfx;

// Records built with simple() and element() are passed to Device::comment on the page device that
// drawPage hands out.
class RecordTest : public EngineTest {
protected:
  // One page drawn through the page device: `draw` gets the device, text goes in between.
  void page(TPDFInterface& pdf, const std::function<void(gfx::Device&)>& draw) { drawPage(pdf, draw); }
};

TEST_F(RecordTest, LinkRecordsOnThePageDeviceBecomeOneAnnotationEach) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("dc-links.pdf")), LUMO_USESTREAM_FILE), 1);
  page(pdf, [](gfx::Device& d) {
    d.textOut({72, 72}, u"a link");
    d.comment(simple(2501, {72, 72, 130, 90}, "https://example.org/one"));  // points at 72 dpi: same units
    d.comment(simple(501, {72, 72, 130, 90}, "https://example.org/one"));   // its twin
    d.comment(simple(501, {72, 120, 130, 140}, "#there"));
    d.comment(simple(502, {72, 300, 72, 300}, "there"));
    // A record spanning the whole 595 by 842 page; the expectations below show it adds no link or
    // destination.
    d.comment(simple(606, {0, 0, 595, 842}, "1"));
    d.comment(std::vector<std::uint8_t>{9, 9, 9});  // another producer's comment
  });
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  const PdfFacts f = readPdf(path("dc-links.pdf"));
  // One URI for the pair of records describing the same link: the twin is merged, not written
  // twice.
  EXPECT_EQ(f.uris, (std::vector<std::string>{"https://example.org/one"}));
  // The link with "#there" points at the named destination there, which the 502 record defines.
  EXPECT_EQ(f.linkDests, (std::vector<std::string>{"there"}));
  EXPECT_EQ(f.destNames, (std::vector<std::string>{"there"}));
}

// Structure records through the page device, tagging switched by integer property 41.
TEST_F(RecordTest, StructureRecordsBuildTheStructureTree) {
  // Each case lists the records fed to the page device and the structure tree text expected back;
  // tagging is the value given to integer property 41.
  struct Case {
    const char* name;
    std::int32_t tagging;
    std::vector<std::vector<std::uint8_t>> records;  // "text" between each two, a line after kind 4
    const char* tree;
  };
  const std::vector<Case> cases = {
      {"paragraphs", 1,
       {element(3014, 10, 0, 8, "P", "/StyNo 1;"), simple(3015), element(3014, 11, 0, 8, "H1"), simple(3015),
        element(3014, 12, 0, 8, "H7"), simple(3015)},
       "P H1 Span"},
      {"table", 1,
       {element(3013, 20, 0, 0, "Table"), element(3013, 21, 20, 0, "TR"), element(3013, 22, 21, 0, "TD"),
        element(3013, 23, 21, 0, "TD"), element(3014, 22, 0, 8, "TD"), simple(3015), element(3014, 24, 0, 8, "P"),
        simple(3015), element(3014, 23, 0, 8, "TD"), simple(3015)},
       "Table(TR(TD(P) TD))"},
      // An underline is an artifact between the end and the reopening of one paragraph.
      {"reopened", 1,
       {element(3014, 40, 0, 8, "P"), simple(3015), element(3014, 0x7fff, 0, 4, "Layout"),
        element(3015, 0x7fff, 0, 4, "Layout"), element(3014, 40, 0, 8, "P"), simple(3015)},
       "P"},
      {"list", 1,
       {element(3018, 50, 0, 8, "L"), element(3014, 51, 0, 8, "LI"), simple(3015), element(3014, 52, 0, 8, "LI"),
        simple(3015), simple(3019, {}, "L"), element(3014, 53, 0, 8, "P"), simple(3015)},
       "L(LI LI) P"},
      // An underline in a list item: the list goes on around it, and the next item joins it.
      {"artifact in a list", 1,
       {element(3018, 50, 0, 8, "L"), element(3014, 51, 0, 8, "LI"), simple(3015), element(3014, 0x7fff, 0, 4, "Layout"),
        element(3015, 0x7fff, 0, 4, "Layout"), element(3014, 52, 0, 8, "LI"), simple(3015), simple(3019, {}, "L")},
       "L(LI LI)"},
      // What a header frame draws is an artifact, paragraphs and underlines in it included.
      {"header frame", 1,
       {element(3014, 0x7fff, 0, 12, "Layout"), element(3014, 70, 0, 8, "P"), element(3014, 0x7fff, 0, 4, "Layout"),
        element(3015, 0x7fff, 0, 4, "Layout"), simple(3015), element(3015, 0x7fff, 0, 4, "Layout"),
        element(3014, 71, 0, 8, "P"), simple(3015)},
       "P"},
      // Host data: a parent cycle, odd tag bytes, ends without beginnings.
      {"hostile", 1,
       {simple(3015), element(3013, 60, 61, 0, "TD"), element(3013, 61, 60, 0, "TR"), element(3014, 60, 0, 8, "TD"),
        simple(3015), simple(3015), simple(3019, {}, "L"), element(3014, 62, 0, 8, "a/b c")},
       "TR(TD) Span"},
      {"untagged", 0, {element(3014, 10, 0, 8, "P"), simple(3015)}, ""},
  };
  // A fresh engine and file per case, so no structure state carries from one case into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPDFInterface pdf;
    start(pdf);
    // 0 turns tagging off: the untagged case expects an empty tree and no /MarkInfo.
    pdf.SetIProp(LUMO_IPROP_OPTION41, c.tagging);
    // The language is set in every case and expected as /Lang whether or not tagging is on.
    pdf.SetSProp(LUMO_SPROP_LANGUAGE, u"de-DE");
    const std::string file = path(std::string(c.name) + ".pdf");
    ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(file), LUMO_USESTREAM_FILE), 1);
    page(pdf, [&](gfx::Device& d) {
      int y = 40;
      // A textOut follows every record, so each begin and end surrounds content; y grows by 20 per
      // record, starting at 60.
      for (const auto& r : c.records) {
        d.comment(r);
        d.textOut({40, y += 20}, u"text");
      }
    });
    pdf.EndDoc();
    EXPECT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors.empty() ? u"" : errors[0].second);
    // The tree as text: children in parentheses, siblings separated by spaces, as the expected
    // strings show.
    EXPECT_EQ(structureTree(file), c.tree);
    // No faults allowed in any case, the hostile one included.
    EXPECT_EQ(structureFaults(file), std::vector<std::string>{});
    QPDF q;
    q.processFile(file.c_str());
    // /MarkInfo is present exactly when tagging is on.
    EXPECT_EQ(q.getRoot().getKey("/MarkInfo").isDictionary(), c.tagging != 0);
    EXPECT_EQ(q.getRoot().getKey("/Lang").getUTF8Value(), "de-DE");
    EXPECT_EQ(pdfText(file).find("text") != std::string::npos, true);
  }
}

// Whatever order structure records come in, the device's strict nesting is kept: the document
// is written, with its text.
TEST_F(RecordTest, StructureRecordsInAnyOrderKeepTheDocument) {
  // Ten tag names drawn at random, the last one not a real tag.
  const char* tags[] = {"P", "TD", "TR", "Table", "LI", "L", "Figure", "H2", "Layout", "??"};
  // Fixed seeds keep each sequence repeatable, so a failure can be reproduced from the traced
  // seed.
  for (std::uint32_t seed : {1u, 2u, 99u, 12345u, 4242u}) {
    SCOPED_TRACE(seed);
    TPDFInterface pdf;
    start(pdf);
    pdf.SetIProp(LUMO_IPROP_OPTION41, 1);
    const std::string file = path("shuffled" + std::to_string(seed) + ".pdf");
    ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(file), LUMO_USESTREAM_FILE), 1);
    // A linear congruential step taking bits from 16 up, modulo n; seed 1 gives 1103527590, >> 16
    // is 16838, % 5 is 3, so codes[3] = 3018. seed is the loop variable, so the sequence runs on
    // across the three pages.
    auto next = [&](std::uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int p = 0; p < 3; ++p) {
      page(pdf, [&](gfx::Device& d) {
        // 400 records per page and text only every 50th step, so most records surround nothing.
        for (int i = 0; i < 400; ++i) {
          const std::int32_t codes[] = {3013, 3014, 3015, 3018, 3019};
          const std::int32_t code = codes[next(5)];
          const std::int32_t id = static_cast<std::int32_t>(next(12));
          const std::int32_t kinds[] = {0, 4, 8, 12};
          // 3019 always gets the short form with payload L; 3015 gets it half the time and a full
          // element otherwise.
          if (code == 3019 || (code == 3015 && next(2) == 0)) {
            d.comment(simple(code, {}, "L"));
          } else {
            d.comment(element(code, id, static_cast<std::int32_t>(next(12)), kinds[next(4)], tags[next(10)]));
          }
          // Text at i = 0, 50, …, 350: eight runs of words per page.
          if (i % 50 == 0) d.textOut({40, 40 + i}, u"words");
        }
      });
    }
    pdf.EndDoc();
    EXPECT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors.empty() ? u"" : errors[0].second);
    errors.clear();
    EXPECT_EQ(readPdf(file).pages, 3);
    EXPECT_NE(structureTree(file), "");
    EXPECT_EQ(structureFaults(file), std::vector<std::string>{});
    EXPECT_NE(pdfText(file).find("words"), std::string::npos);
  }
}

// A unit that goes on over a page end stays one element, its content on both pages; records in a
// played metafile tag the same way.
TEST_F(RecordTest, StructureAcrossPagesAndFromMetafiles) {
  gfx::EmfRecorderOptions o;
  o.size = {300, 200};
  o.dpiX = o.dpiY = 72;
  gfx::EmfRecorder rec(o);
  rec.setFontProvider(gfx::FreeTypeFontProvider::shared().get());
  // The metafile's one text run lies between a begin and an end record for id 7.
  rec.comment(element(3014, 7, 0, 8, "Figure"));
  rec.textOut({10, 10}, u"inside a figure");
  rec.comment(element(3015, 7, 0, 8, "Figure"));
  MetafileHandle meta(rec.finish());

  TPDFInterface pdf;
  start(pdf);
  pdf.SetIProp(LUMO_IPROP_OPTION41, 1);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("pages.pdf")), LUMO_USESTREAM_FILE), 1);
  // The first page opens element 5 and never ends it.
  page(pdf, [](gfx::Device& d) {
    d.comment(element(3014, 5, 0, 8, "P"));
    d.textOut({10, 10}, u"first half");
  });
  page(pdf, [](gfx::Device& d) {
    // The second page opens element 5 again before its text and then ends it, so both halves form
    // one P element.
    d.comment(element(3014, 5, 0, 8, "P"));
    d.textOut({10, 10}, u"second half");
    d.comment(simple(3015));
  });
  // The metafile adds the third page and puts its Figure after P in the tree.
  pdf.DrawMetafile(meta.handle(), 0, 0, 0, 0);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(structureTree(path("pages.pdf")), "P Figure");
  EXPECT_EQ(readPdf(path("pages.pdf")).pages, 3);
  // The paragraph's second part names its page, and that page's content points back to it.
  QPDF q;
  q.processFile(path("pages.pdf").c_str());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(q).getAllPages();
  QPDFObjectHandle root = q.getRoot().getKey("/StructTreeRoot");
  // /K may be one element or an array; the first element is taken either way, and under a
  // /Document root its first child instead.
  QPDFObjectHandle p = root.getKey("/K").isArray() ? root.getKey("/K").getArrayItem(0) : root.getKey("/K");
  if (p.getKey("/S").getName() == "/Document") p = p.getKey("/K").getArrayItem(0);
  ASSERT_EQ(p.getKey("/S").getName(), "/P");
  QPDFObjectHandle kids = p.getKey("/K");
  ASSERT_TRUE(kids.isArray());
  // Two kids, one marked content for each page.
  ASSERT_EQ(kids.getArrayNItems(), 2);
  QPDFObjectHandle second = kids.getArrayItem(1);
  EXPECT_EQ(second.getKey("/Pg").getObjGen(), pages[1].getObjectHandle().getObjGen());
  const int parents = pages[1].getObjectHandle().getKey("/StructParents").getIntValueAsInt();
  QPDFObjectHandle nums = root.getKey("/ParentTree").getKey("/Nums");
  bool found = false;
  // /Nums alternates key and value, hence the step of 2 and the i + 1 bound.
  for (int i = 0; i + 1 < nums.getArrayNItems(); i += 2) {
    if (nums.getArrayItem(i).getIntValueAsInt() != parents) continue;
    found = true;
    // In page two's entry, the slot at the kid's /MCID must be the P element itself.
    EXPECT_EQ(nums.getArrayItem(i + 1).getArrayItem(second.getKey("/MCID").getIntValueAsInt()).getObjGen(), p.getObjGen());
  }
  EXPECT_TRUE(found);
}

TEST_F(RecordTest, FormFieldRecordsBecomeAcroFormFields) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("form.pdf")), LUMO_USESTREAM_FILE), 1);
  page(pdf, [](gfx::Device& d) {
    // Font cour and size 11 are applied to the field that follows, as the first field's /DA below
    // shows.
    d.comment(simple(516, {}, "cour"));
    d.comment(simple(518, {}, "BORDER=1"));
    d.comment(simple(518, {}, "SIZE=11"));
    // The field name follows @, its value follows =: the field name gets Ana.
    d.comment(simple(519, {72, 72, 272, 92}, "@name =Ana", gfx::kExportMagicUtf8));
    // MULTI=1 reaches only the next text field, which comes back with flag 4096; the name field
    // after it has 0.
    d.comment(simple(518, {}, "MULTI=1"));
    // The dot in notes.long becomes an underscore in the field name.
    d.comment(simple(519, {72, 100, 272, 160}, "@notes.long", gfx::kExportMagicUtf8));
    d.comment(simple(519, {72, 170, 272, 190}, "@name", gfx::kExportMagicUtf8));  // a second "name"
    // Check boxes: value 1 gives /Yes, 0 gives /Off.
    d.comment(simple(515, {72, 200, 86, 214}, "agree=1"));
    d.comment(simple(515, {100, 200, 114, 214}, "spam=0"));
    d.comment(simple(519, {}, "@nowhere", gfx::kExportMagicUtf8));  // no area: not a widget
    d.comment(simple(518, {}, "RESET=1"));
    d.comment(simple(3009, {1, 2, 3, 4}, "x"));
  });
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());

  struct Field {
    std::string name, type, value;
    int flags;
  };
  std::vector<Field> got;
  QPDF q;
  q.processFile(path("form.pdf").c_str());
  QPDFObjectHandle form = q.getRoot().getKey("/AcroForm");
  ASSERT_TRUE(form.isDictionary());
  std::set<QPDFObjGen> widgets;
  // Collects page one's annotations; each field must be one of them, field and widget being one
  // object.
  for (QPDFObjectHandle a : QPDFPageDocumentHelper(q).getAllPages()[0].getObjectHandle().getKey("/Annots").aitems()) {
    widgets.insert(a.getObjGen());
  }
  for (QPDFObjectHandle f : form.getKey("/Fields").aitems()) {
    QPDFObjectHandle v = f.getKey("/V");
    // /V is a name for check boxes and a string for text fields, so both forms are read.
    got.push_back({f.getKey("/T").getUTF8Value(), f.getKey("/FT").getName(),
                   v.isName() ? v.getName() : v.getUTF8Value(),
                   f.getKey("/Ff").isInteger() ? f.getKey("/Ff").getIntValueAsInt() : 0});
    EXPECT_EQ(widgets.count(f.getObjGen()), 1u) << got.back().name;  // the field is its page's widget
  }
  // Five fields: the record with no area is not among them, and the repeated name comes back as
  // name_2.
  ASSERT_EQ(got.size(), 5u);
  const Field expected[] = {{"name", "/Tx", "Ana", 0},
                            {"notes_long", "/Tx", "", 4096},
                            {"name_2", "/Tx", "", 0},
                            {"agree", "/Btn", "/Yes", 0},
                            {"spam", "/Btn", "/Off", 0}};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_EQ(got[i].type, expected[i].type) << expected[i].name;
    EXPECT_EQ(got[i].value, expected[i].value) << expected[i].name;
    EXPECT_EQ(got[i].flags, expected[i].flags) << expected[i].name;
  }
  QPDFObjectHandle first = form.getKey("/Fields").getArrayItem(0);
  // The cour record and size 11 end up in the first field's default appearance.
  EXPECT_EQ(first.getKey("/DA").getUTF8Value(), "/Cour 11.00 Tf 0 g");
  EXPECT_TRUE(first.getKey("/MK").isDictionary());
  // What cannot be written is said once each.
  int notes = 0;
  for (const auto& [n, text] : messages) notes += n == 0;
  EXPECT_EQ(notes, 3) << "no area, RESET, export fields";
}

// The watermark's drawing is stored once and every page refers to it.
TEST_F(RecordTest, WatermarkIsOneFormReferencedFromEveryPage) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("wm.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartWatermark(u"draft");
  pdf.SetTextAttr(u"DejaVu Sans", 40, 1, 0, 0);
  pdf.TextOut(100, 100, u"DRAFT");
  pdf.EndWatermark();
  // Four pages; i % 2 * 90 gives pages 1 and 3 a rotation of 90.
  for (int i = 0; i < 4; ++i) {
    pdf.StartPage();
    // Only the last page draws text before the watermark.
    if (i == 3) pdf.TextOut(72, 72, u"before the watermark");
    pdf.DrawWatermark(u"draft", i % 2 * 90);
    pdf.TextOut(72, 400, u"page text");
    pdf.EndPage();
  }
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());

  QPDF q;
  q.processFile(path("wm.pdf").c_str());
  std::set<QPDFObjGen> forms;
  int pageNo = 0;
  for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(q).getAllPages()) {
    SCOPED_TRACE(pageNo);
    std::map<std::string, QPDFObjectHandle> xobjects = p.getFormXObjects();
    // Exactly one form XObject per page: the watermark.
    ASSERT_EQ(xobjects.size(), 1u);
    forms.insert(xobjects.begin()->second.getObjGen());
    // Under the page's text unless the page had drawing before it.
    std::vector<QPDFObjectHandle> contents = p.getPageContents();
    const std::string first(reinterpret_cast<const char*>(contents.front().getStreamData()->getBuffer()),
                            contents.front().getStreamData()->getSize());
    // On pages 0 to 2 the first content stream holds Do, placing the watermark under the text; on
    // page 3, where text came first, it does not.
    EXPECT_EQ(first.find(" Do") != std::string::npos, pageNo < 3);
    ++pageNo;
  }
  // Every page refers to the same form object.
  EXPECT_EQ(forms.size(), 1u);
  const std::string text = pdfText(path("wm.pdf"));
  std::size_t n = 0;
  for (std::size_t at = text.find("DRAFT"); at != std::string::npos; at = text.find("DRAFT", at + 1)) ++n;
  EXPECT_EQ(n, 4u) << text;
}

TEST_F(RecordTest, IdenticalImagesAreStoredOnce) {
  // A 2 × 2 24-bit DIB.
  std::uint8_t info[40] = {};
  const std::int32_t header = 40, w = 2, h = 2;
  const std::uint16_t planes = 1, bits = 24;
  std::memcpy(info, &header, 4);
  std::memcpy(info + 4, &w, 4);
  std::memcpy(info + 8, &h, 4);
  std::memcpy(info + 12, &planes, 2);
  std::memcpy(info + 14, &bits, 2);
  // 16 bytes are two rows of two 24-bit pixels, each row padded to a multiple of four bytes: 2 × 3
  // = 6, rounded up to 8.
  const std::uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  std::uint8_t other[16];
  std::memcpy(other, pixels, 16);
  // other differs from pixels in one byte only, so it must be stored as a second image.
  other[0] = 128;

  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("images.pdf")), LUMO_USESTREAM_FILE), 1);
  for (int i = 0; i < 3; ++i) {
    pdf.StartPage();
    // The records that name a picture for reuse around it, as an image object writes them.
    gfx::Device* d = gfx::Device::fromHandle(pdf.DC());
    ASSERT_NE(d, nullptr);
    if (i == 0) d->comment(simple(3001, {1, 2, 2, 2}, std::string("\xFF\xD8\xFF\xD9", 4)));
    // The same named pair encloses every DrawDIB call on all three pages.
    d->comment(simple(2001, {72, 72, 172, 172}, "QuilletJIF_1"));
    EXPECT_GT(pdf.DrawDIB(72, 72, 100, 100, info, pixels), 0);
    d->comment(simple(2001, {72, 72, 172, 172}, "QuilletJIF_1"));
    if (i == 2) {
      EXPECT_GT(pdf.DrawDIB(72, 300, 100, 100, info, other), 0);
    }
    pdf.EndPage();
  }
  pdf.EndDoc();
  QPDF q;
  q.processFile(path("images.pdf").c_str());
  std::set<QPDFObjGen> images;
  for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(q).getAllPages()) {
    for (auto& [key, image] : p.getImages()) images.insert(image.getObjGen());
  }
  // Two image objects over three pages: the identical bitmap stored once, plus the changed one.
  EXPECT_EQ(images.size(), 2u);
  int notes = 0;
  for (const auto& [n, text] : messages) notes += n == 0;
  EXPECT_EQ(notes, 0);  // the definition is kept; each pair enclosed its own bitmap
}

// A numbered JPEG definition is drawn where a reuse pair encloses nothing; a pair around the
// image's own bitmap draws nothing more, and a pair naming no definition is an error.
TEST_F(RecordTest, NumberedImageDefinitionsAreDrawnWhereReused) {
  const std::string jpeg = gfx::test::makeJpeg(16, 8, 200, 30, 30);
  // Both JPEGs are 16 by 8 with different colour arguments; the first becomes the numbered
  // definition, the second is decoded into a bitmap.
  const gfx::Image picture = gfx::decodeJpeg(gfx::test::makeJpeg(16, 8, 30, 200, 30), InputLimits::defaults());
  gfx::EmfRecorderOptions o;
  o.size = {400, 400};
  o.dpiX = o.dpiY = 72;
  gfx::EmfRecorder rec(o);
  rec.comment(simple(3001, {1, 2, 16, 8}, jpeg));
  // A pair with nothing between it: the definition is drawn into its rectangle.
  rec.comment(simple(2001, {10, 10, 90, 50}, "QuilletJIF_1"));
  rec.comment(simple(2001, {10, 10, 90, 50}, "QuilletJIF_1"));
  // A pair around a bitmap: only that bitmap is drawn.
  rec.comment(simple(2001, {10, 100, 90, 140}, "QuilletJIF_1"));
  rec.drawImage(picture, {10, 100, 90, 140});
  rec.comment(simple(2001, {10, 100, 90, 140}, "QuilletJIF_1"));
  // A pair naming 7, which has no definition: the one error, whose text holds 7.
  rec.comment(simple(2001, {10, 200, 90, 240}, "QuilletJIF_7"));
  rec.comment(simple(2001, {10, 200, 90, 240}, "QuilletJIF_7"));
  MetafileHandle meta(rec.finish());

  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("reuse.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.DrawMetafile(meta.handle(), 0, 0, 0, 0);
  pdf.EndDoc();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].second.find(u"7"), std::u16string::npos);
  // Two pictures drawn once each: the definition (red) and the bitmap (green).
  const ToolResult images = runTool("pdfimages -list " + shellQuote(path("reuse.pdf")));
  EXPECT_EQ(std::count(images.output.begin(), images.output.end(), '\n'), 2 + 2) << images.output;
  QPDF q;
  q.processFile(path("reuse.pdf").c_str());
  // Both pictures sit on the single page the metafile made.
  EXPECT_EQ(QPDFPageDocumentHelper(q).getAllPages()[0].getImages().size(), 2u);
}

// JPEG data handed to the engine is embedded as it is, not decoded and compressed again.
TEST_F(RecordTest, DrawJpegEmbedsTheJpegItself) {
  const std::string jpeg = gfx::test::makeJpeg(16, 8, 30, 30, 200);
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("jpeg.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  // 1 for valid JPEG data; data that is not JPEG returns 0 and is the one error.
  EXPECT_EQ(pdf.DrawJPEG(10, 10, 160, 80, 16, 8, jpeg.data(), static_cast<std::int32_t>(jpeg.size())), 1);
  EXPECT_EQ(pdf.DrawJPEG(10, 100, 160, 80, 16, 8, "not a jpeg", 10), 0);
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_EQ(errors.size(), 1u);
  const ToolResult images = runTool("pdfimages -list " + shellQuote(path("jpeg.pdf")));
  EXPECT_EQ(std::count(images.output.begin(), images.output.end(), '\n'), 2 + 1) << images.output;
  // pdfimages lists each image's encoding, so jpeg there shows the data was kept as DCT.
  EXPECT_NE(images.output.find(" jpeg "), std::string::npos) << images.output;
}

// Pictures drawn after a JPEG on the same page leave it its file.
TEST_F(RecordTest, JpegStaysAJpegWhenMorePicturesFollowOnThePage) {
  const std::string first = gfx::test::makeJpeg(16, 8, 30, 30, 200);
  const std::string second = gfx::test::makeJpeg(8, 8, 200, 30, 30);
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("jpegs.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  EXPECT_GT(pdf.DrawJPEG(10, 10, 160, 80, 16, 8, first.data(), static_cast<std::int32_t>(first.size())), 0);
  EXPECT_GT(pdf.DrawJPEG(10, 100, 80, 80, 8, 8, second.data(), static_cast<std::int32_t>(second.size())), 0);
  pdf.EndPage();
  pdf.EndDoc();
  QPDF q;
  q.processFile(path("jpegs.pdf").c_str());
  auto images = QPDFPageDocumentHelper(q).getAllPages()[0].getImages();
  ASSERT_EQ(images.size(), 2u);
  for (auto& [name, image] : images) {
    // Both keep /DCTDecode, so drawing the second picture did not re-encode the first.
    EXPECT_EQ(image.getDict().getKey("/Filter").unparse(), "/DCTDecode") << name;
  }
}

TEST_F(RecordTest, DebugFolderReceivesARecordingOfEachPage) {
  // FDir is the fixture's folder; the debug subfolder receives one recording per page.
  const std::filesystem::path folder = FDir / "debug";
  std::filesystem::create_directories(folder);
  TPDFInterface pdf;
  start(pdf);
  pdf.SetSProp(LUMO_SPROP_DEBUGFOLDER, utf8ToUtf16(folder.string()));
  // The document's name gives the recordings theirs, reduced to what cannot leave the folder.
  ASSERT_EQ(pdf.BeginDoc(u"../../a b/..\\re port$.pdf", LUMO_USESTREAM_MEMORY), 1);
  for (const char16_t* text : {u"first page", u"second page"}) {
    page(pdf, [&](gfx::Device& d) {
      d.textOut({40, 40}, text);
      d.comment(simple(501, {40, 40, 140, 60}, "https://example.org/"));  // still read by the engine
    });
  }
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  const std::string kept(reinterpret_cast<const char*>(pdf.ExecIntCommand(LUMO_CMD_RESULTADDRESS, 0)),
                         static_cast<std::size_t>(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0)));
  platform::writeFileAtomic(path("kept.pdf"), kept);
  // Each page's link record still reached the PDF, so two URIs.
  EXPECT_EQ(readPdf(path("kept.pdf")).uris.size(), 2u);
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files.insert(e.path().filename().string());
  // Two recordings, numbered per page with four digits, all named from report.
  EXPECT_EQ(files, (std::set<std::string>{"report-page0001.emf", "report-page0002.emf"}));
  const gfx::Metafile second = gfx::Metafile::fromFile(folder / "report-page0002.emf");
  std::string utf16;
  const std::u16string want = u"second page";
  // The recording holds text as UTF-16, so the search string is want's raw bytes, two per
  // character.
  utf16.assign(reinterpret_cast<const char*>(want.data()), want.size() * 2);
  EXPECT_NE(second.bytes().find(utf16), std::string::npos);

  // A folder that cannot take files: the document is still written, the host told once.
  messages.clear();
  // This folder does not exist: recordings fail for both pages, yet only one note is sent.
  pdf.SetSProp(LUMO_SPROP_DEBUGFOLDER, utf8ToUtf16((FDir / "missing").string()));
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("still.pdf")), LUMO_USESTREAM_FILE), 1);
  page(pdf, [](gfx::Device& d) { d.textOut({40, 40}, u"one"); });
  page(pdf, [](gfx::Device& d) { d.textOut({40, 40}, u"two"); });
  pdf.EndDoc();
  int notes = 0;
  for (const auto& [n, text] : messages) notes += n == 0;
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(readPdf(path("still.pdf")).pages, 2);
}

TEST_F(RecordTest, DrawMetafileTakesTheGraphicsMetafileObject) {
  gfx::EmfRecorderOptions o;
  o.size = {300, 100};
  gfx::EmfRecorder rec(o);
  rec.setFontProvider(gfx::FreeTypeFontProvider::shared().get());
  gfx::LogicalFont font;
  font.faceName = "DejaVu Sans";
  font.height = -16;
  rec.selectFont(font);
  rec.textOut({10, 10}, u"from an object");
  // Passed as a MetafileObject, not as a handle.
  const gfx::MetafileObject object(rec.finish());

  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("object.pdf")), LUMO_USESTREAM_FILE), 1);
  // With no page open, DrawMetafile makes page one; DrawMetafileEx then draws into page two at 300
  // by 100, using 96 dpi.
  pdf.DrawMetafile(object, 0, 0, 0, 0);
  pdf.StartPage();
  pdf.DrawMetafileEx(object, 0, 0, 300, 100, 96, 96);
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(readPdf(path("object.pdf")).pages, 2);
  const std::string text = pdfText(path("object.pdf"));
  // First and last occurrence differ, so the text is found at least twice.
  EXPECT_NE(text.find("from an object"), text.rfind("from an object")) << text;
}

}  // namespace
}  // namespace folion::convello::test
