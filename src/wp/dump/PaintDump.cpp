/*
 * Paints the body page by page onto recording devices and turns their traces into a stable text
 * dump. Each page gets a fresh RecordingDevice set up as the PDF engine at the dump resolution.
 * Its trace lines pass first through IdNumbers, which replaces element ids with numbers in order
 * of first appearance shared across all pages, and then through compactAdvances, which run-length
 * encodes repeated advances. Paint errors collected by the engine and an unbalanced save level are
 * appended after each page's trace.
 */
#include "wp/dump/PaintDump.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/render/paint/DocumentPrinter.h"
#include "platform/core/Assert.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace folion::wp::dump {
namespace {

namespace gfx = platform::gfx;

// Element ids of export records come from process-wide counters: the trace numbers them in the
// order they first appear, so that a golden does not depend on what was loaded before.
class IdNumbers {
public:
  // Only lines whose first word after the indent is "CMT" are rewritten; all others pass through
  // unchanged. id= and parent= share one numbering, so a parent gets the same number its element
  // got.
  std::string renumber(std::string_view line) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos || line.substr(indent, 4) != "CMT ") return std::string(line);
    std::string out(line);
    replaceAfter(out, " id=");
    replaceAfter(out, " parent=");
    return out;
  }

private:
  std::unordered_map<std::string, std::size_t> FNumbers;

  // Only the first occurrence of the key on the line is replaced. Example: id=5071, then id=5072,
  // then parent=5071 become 1, 2 and parent=1.
  void replaceAfter(std::string& line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return;
    const std::size_t from = at + key.size();
    std::size_t to = from;
    while (to < line.size() && line[to] >= '0' && line[to] <= '9') ++to;
    const std::string value = line.substr(from, to - from);
    if (value.empty() || value == "0") return;  // 0 is "none"
    // The size is read before inserting, so a new value gets one more than the number of values
    // seen so far; a value seen before keeps its number.
    const auto [it, added] = FNumbers.try_emplace(value, FNumbers.size() + 1);
    line.replace(from, to - from, std::to_string(it->second));
  }
};

// "dx[120 120 120 60]" → "dx[120*3 60]": box-font advances repeat, and the goldens of long
// documents would otherwise be mostly advances.
std::string compactAdvances(std::string line) {
  // Only TEXT lines are touched, and only the last " dx[" list on the line. A line without a
  // closing bracket is returned unchanged.
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string::npos || line.compare(indent, 5, "TEXT ") != 0) return line;
  const std::size_t open = line.rfind(" dx[");
  if (open == std::string::npos) return line;
  const std::size_t from = open + 4;
  const std::size_t close = line.find(']', from);
  if (close == std::string::npos) return line;
  const std::string_view list = std::string_view(line).substr(from, close - from);
  std::string out;
  std::string_view last;
  std::size_t count = 0;
  // Writes the pending value once, followed by "*count" when it repeated.
  const auto flush = [&] {
    if (count == 0) return;
    if (!out.empty()) out += ' ';
    out += last;
    if (count > 1) out += '*' + std::to_string(count);
  };
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view v = list.substr(at, end - at);
    // The count check keeps the first token from matching the initially empty last value.
    if (v == last && count > 0) {
      ++count;
    } else {
      flush();
      last = v;
      count = 1;
    }
    // Skips the separating space; past the last token this goes beyond the list size and ends the
    // loop.
    at = end + 1;
  }
  flush();
  line.replace(from, close - from, out);
  return line;
}

std::string num(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string dumpPaintedPages(TVoRTFDataCollectionBase& document, const TVoPaintDumpOptions& options) {
  // Checked before the document's font provider or layout is touched.
  VO_ASSERT(options.Ppi >= 1 && options.Ppi <= 4800, "resolution out of range");
  TVoRTFProps& props = document.RTFProps();
  // Replaces the document's font provider for good, so layout measures with the box font, and the
  // FontCache lookup below hands the same provider to every recording device.
  if (!options.RealFonts) props.SetFontProvider(std::make_shared<gfx::FixedMetricsProvider>());
  TVoDocumentPrinter printer(document, options.Ppi);
  TVoRTFEnginePaint& engine = printer.Engine();
  const std::shared_ptr<gfx::FontMetricsProvider> fonts = props.FontCache().Provider();

  const std::int32_t pages = printer.PageCount();
  std::string out = "paint ppi=" + num(options.Ppi) + " pages=" + num(pages) + '\n';
  IdNumbers ids;
  for (std::int32_t i = 0; i < pages; ++i) {
    const TVoPaperSize paper = printer.PaperSize(i);
    out += "page " + num(i + 1) + " paper=" + num(paper.WidthTw) + 'x' + num(paper.HeightTw) + "tw\n";
    gfx::DeviceOptions o;
    o.kind = gfx::DeviceKind::pdfEngine;
    o.dpiX = o.dpiY = options.Ppi;
    // A fresh device per page, so each page's trace and save level start from nothing.
    gfx::RecordingDevice dc(o, fonts.get());
    // Cleared before each page so errors are reported under the page that raised them.
    engine.PaintErrors.clear();
    printer.PaintPage(i, dc);
    for (const std::string& line : dc.lines()) out += compactAdvances(ids.renumber(line)) + '\n';
    for (const std::string& e : engine.PaintErrors) out += "error: " + e + '\n';
    // A nonzero save level after painting means the page's saves and restores did not balance.
    if (dc.saveLevel() != 0) out += "error: save level " + num(dc.saveLevel()) + " after page " + num(i + 1) + '\n';
  }
  return out;
}

}  // namespace folion::wp::dump
