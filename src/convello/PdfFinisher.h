#pragma once
// The pass over the PDF that cairo wrote, for what its surface cannot express: link annotations
// to named destinations, the destination name tree, outlines, document information, page
// rotation, page mode, an input PDF merged in, compression and encryption. Coordinates are PDF
// points with the origin at the top-left of the page (flipped here).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace folion::convello {

struct PdfLink {
  int page = 0;  // 0-based, of the engine's pages
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string uri;   // URI action when not empty
  std::string dest;  // else a named destination
};

struct PdfDestination {
  std::string name;
  int page = 0;
  double x = 0, y = 0;
};

struct PdfOutlineItem {
  int level = 1;      // 1 = top level
  std::string title;  // UTF-8
  int page = 0;
  double x = 0, y = 0;
};

// A form field from the drawing's field records: a text field, or a check box.
struct PdfFormField {
  int page = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string name;   // UTF-8, unique within the document
  std::string value;  // text field: the default text (UTF-8)
  bool checkBox = false;
  bool checked = false;
  std::string font = "/Helv";  // one of the standard fonts the form resources name: /Helv /TiRo /Cour
  double fontSize = 0;         // points; 0 = fitted by the viewer
  bool multiline = false;
  bool border = false;
};

// A watermark drawn once into a PDF page of its own, placed by reference on the pages that use it,
// centred and turned counter-clockwise by `rotation` degrees; `under` puts it below the page's
// own drawing.
struct PdfWatermark {
  struct Use {
    int page = 0;
    int rotation = 0;
    bool under = true;
  };
  std::string pdf;
  std::vector<Use> uses;
};

enum class InputPdfMode { ignore = 0, append = 1, toWatermarks = 2, asWatermark = 3 };

// One element of the structure tree the engine opened, in opening order. Elements with one id
// under one parent are parts of one element (a paragraph continued on the next page) and are
// joined; an artifact element (kind 4 layout, 12 pagination) only marks drawing that belongs to
// no element, and its content becomes an artifact.
struct PdfStructureElement {
  std::int32_t id = 0;
  std::int32_t artifact = 0;
};

struct PdfFinishOptions {
  std::map<std::string, std::string> info;  // "/Title" → UTF-8 text; dates in PDF form
  std::vector<int> pageRotations;            // degrees per page, 0 = none
  int pageMode = 0;                          // 0 none, 1 outlines, 2 thumbnails, 3 full screen
  bool compress = true;
  bool encrypt = false;
  std::string userPassword;
  std::string ownerPassword;  // empty: a random one, so the user password cannot be bypassed
  std::int32_t permission = 0;
  std::string inputPdf;  // path, with inputMode ≠ ignore
  InputPdfMode inputMode = InputPdfMode::ignore;
  std::vector<PdfLink> links;
  std::vector<PdfDestination> destinations;
  std::vector<PdfOutlineItem> outlines;
  std::vector<PdfFormField> fields;
  std::vector<PdfWatermark> watermarks;
  bool tagged = false;   // mark the document as tagged when the engine wrote structure
  std::vector<PdfStructureElement> structure;  // the structure tree's elements in document order
  std::string language;  // /Lang of the document, empty for none
  bool mergeImages = true;  // store identical images once
};

// Permission bits of SECURITY_Permission.
namespace Permission {
inline constexpr std::int32_t print = 1;
inline constexpr std::int32_t modify = 2;
inline constexpr std::int32_t copy = 4;
inline constexpr std::int32_t annotate = 8;
}  // namespace Permission

// The finished file; raises EVoError naming the cause (an unreadable input PDF among them).
// `notes` receives what was deliberately left out, one text each.
std::string finishPdf(const std::string& cairoPdf, const PdfFinishOptions& options,
                      std::vector<std::string>* notes = nullptr);

// "D:YYYYMMDDHHmmSS" from "YYYY-MM-DD[ HH:MM[:SS]]" or a text already in that form; else empty.
std::string pdfDate(const std::string& text);

}  // namespace folion::convello
