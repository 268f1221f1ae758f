/*
 * Shared helpers for the engine tests: they run PDF tools in a shell, read page facts, links,
 * names, outlines and the structure tree of produced PDFs with qpdf, build export records, and
 * draw one page through the binding's device. Each EngineTest gets a fresh scratch folder under
 * the temp directory and points FOLION_CONVELLO_TRACE at trace.txt inside it; trace() reads that
 * file back. structureFaults checks in two directions: from each page's marked content through the
 * parent tree to an element, and from each element to the MCIDs its pages must mark. A failed test
 * keeps its folder.
 */
#include "EngineTestSupport.h"

#include "platform/io/ByteStream.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace folion::convello::test {

// Single-quotes s and turns each embedded quote into '\'' (close, escaped quote, reopen), so it's
// becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

ToolResult runTool(const std::string& command) {
  ToolResult r;
  // stderr is merged into the captured text; if popen fails, status stays -1 and output stays
  // empty.
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  // A command ended by a signal also reports -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

PdfFacts readPdf(const std::string& file, const std::string& password) {
  PdfFacts f;
  QPDF q;
  // An empty password is passed as null, meaning none.
  q.processFile(file.c_str(), password.empty() ? nullptr : password.c_str());
  f.encrypted = q.isEncrypted();
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(q).getAllPages()) {
    ++f.pages;
    QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    // Width and height from the MediaBox corners, so (0,0) to (612,792) gives 612 by 792.
    f.pageSizes.emplace_back(box.urx - box.llx, box.ury - box.lly);
    QPDFObjectHandle rot = page.getObjectHandle().getKey("/Rotate");
    // A page without an integer /Rotate counts as 0.
    f.rotations.push_back(rot.isInteger() ? rot.getIntValueAsInt() : 0);
    QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QPDFObjectHandle a : annots.aitems()) {
      // Only link annotations count. A URI action and a /Dest string are recorded separately, so
      // one link may add to both lists.
      if (a.getKey("/Subtype").isNameAndEquals("/Link") == false) continue;
      QPDFObjectHandle action = a.getKey("/A");
      if (action.isDictionary() && action.getKey("/URI").isString()) f.uris.push_back(action.getKey("/URI").getStringValue());
      if (a.getKey("/Dest").isString()) f.linkDests.push_back(a.getKey("/Dest").getUTF8Value());
    }
  }
  QPDFObjectHandle names = q.getRoot().getKey("/Names");
  if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
    // Only the name-tree form of /Names /Dests is read, with keys in tree order.
    QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), q);
    for (auto& [key, value] : tree) f.destNames.push_back(key);
  }
  QPDFOutlineDocumentHelper outlines(q);
  // Depth first with two spaces per level, so a child of a top item is recorded as "  Child".
  std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk = [&](std::vector<QPDFOutlineObjectHelper> items,
                                                                            int depth) {
    for (QPDFOutlineObjectHelper& item : items) {
      f.outlineTitles.push_back(std::string(2 * depth, ' ') + item.getTitle());
      walk(item.getKids(), depth + 1);
    }
  };
  walk(outlines.getTopLevelOutlines(), 0);
  // getName keeps the leading slash, giving "/FullScreen".
  if (q.getRoot().getKey("/PageMode").isName()) f.pageMode = q.getRoot().getKey("/PageMode").getName();
  QPDFObjectHandle info = q.getTrailer().getKey("/Info");
  if (info.isDictionary()) {
    if (info.getKey("/Title").isString()) f.title = info.getKey("/Title").getUTF8Value();
    if (info.getKey("/Author").isString()) f.author = info.getKey("/Author").getUTF8Value();
  }
  return f;
}

// Builds a plain export record from code, rect and payload and returns its encoded bytes.
std::vector<std::uint8_t> simple(std::int32_t code, platform::gfx::Rect rect, const std::string& payload,
                                 std::int32_t magic) {
  platform::gfx::ExportRecord r;
  r.code = code;
  r.magic = magic;
  r.rect = rect;
  r.payload = payload;
  return platform::gfx::encodeExportRecord(r);
}

// Builds a structure record with an id, a parent, a kind and a tag; the style goes into the
// payload field.
std::vector<std::uint8_t> element(std::int32_t code, std::int32_t id, std::int32_t parent, std::int32_t kind,
                                  const std::string& tag, const std::string& style) {
  platform::gfx::ExportRecord r;
  r.code = code;
  r.structure = true;
  r.id = id;
  r.parent = parent;
  r.kind = kind;
  r.tag = tag;
  r.payload = style;
  return platform::gfx::encodeExportRecord(r);
}

// The structure tree as text: "Tag(child child)", elements only, in document order.
std::string structureTree(const std::string& file) {
  QPDF q;
  q.processFile(file.c_str());
  QPDFObjectHandle root = q.getRoot().getKey("/StructTreeRoot");
  if (!root.isDictionary()) return "";
  // /K may hold a single kid instead of an array. Kids that are not dictionaries with an /S name,
  // such as MCIDs, are skipped. Past depth 64 it returns an ellipsis, so a cyclic tree cannot
  // recurse forever.
  std::function<std::string(QPDFObjectHandle, int)> walk = [&](QPDFObjectHandle kids, int depth) -> std::string {
    if (depth > 64) return "…";
    std::vector<QPDFObjectHandle> items;
    if (kids.isArray()) {
      items = kids.getArrayAsVector();
    } else if (!kids.isNull()) {
      items.push_back(kids);
    }
    std::string out;
    for (QPDFObjectHandle k : items) {
      if (!k.isDictionary() || !k.getKey("/S").isName()) continue;
      if (!out.empty()) out += ' ';
      // substr(1) drops the name's leading slash.
      out += k.getKey("/S").getName().substr(1);
      const std::string inner = walk(k.getKey("/K"), depth + 1);
      if (!inner.empty()) out += "(" + inner + ")";
    }
    return out;
  };
  std::string tree = walk(root.getKey("/K"), 0);
  // A writer may put one document element at the top.
  if (tree.rfind("Document(", 0) == 0 && tree.back() == ')') tree = tree.substr(9, tree.size() - 10);
  return tree;
}

void drawPage(pdf::TPDFInterface& pdf, const std::function<void(platform::gfx::Device&)>& draw) {
  pdf.StartPage();
  // The device is fetched from the page's DC between StartPage and EndPage; a null device fails
  // the test and ends this helper.
  platform::gfx::Device* d = platform::gfx::Device::fromHandle(pdf.DC());
  ASSERT_NE(d, nullptr);
  platform::gfx::LogicalFont font;
  font.faceName = "DejaVu Sans";
  font.height = -14;
  d->selectFont(font);
  draw(*d);
  pdf.EndPage();
}

namespace {

// The marked-content operators of one content stream (or a page's streams) and the MCIDs they mark.
class MarkedContentReader final : public QPDFObjectHandle::ParserCallbacks {
public:
  std::vector<std::string> operators;
  std::set<long long> mcids;

  // Operands come before their operator, so they are collected until one arrives. Every operator
  // then clears them, whether or not it is a marked-content one.
  void handleObject(QPDFObjectHandle o) override {
    if (!o.isOperator()) {
      FOperands.push_back(o);
      return;
    }
    const std::string op = o.getOperatorValue();
    if (op == "BDC" || op == "BMC" || op == "EMC") {
      std::string text;
      for (QPDFObjectHandle& x : FOperands) text += x.unparse() + " ";
      operators.push_back(text + op);
      // Only a BDC whose second operand is a dictionary with an integer /MCID adds an MCID; a BDC
      // naming a property resource is kept as text but adds none.
      if (op == "BDC" && FOperands.size() == 2 && FOperands[1].isDictionary() &&
          FOperands[1].getKey("/MCID").isInteger()) {
        mcids.insert(FOperands[1].getKey("/MCID").getIntValue());
      }
    }
    FOperands.clear();
  }
  void handleEOF() override {}

private:
  std::vector<QPDFObjectHandle> FOperands;
};

// /K may be an array, a single object or absent.
std::vector<QPDFObjectHandle> kidsOf(QPDFObjectHandle element) {
  QPDFObjectHandle k = element.getKey("/K");
  if (k.isArray()) return k.getArrayAsVector();
  if (k.isNull()) return {};
  return {k};
}

// The (page, MCID) pairs an element names as its content.
std::vector<std::pair<QPDFObjGen, long long>> contentOf(QPDFObjectHandle element) {
  // The page is the element's /Pg unless a marked-content reference has its own, and a bare
  // integer kid is an MCID on the element's page. Kids that are elements or lack an integer /MCID
  // are skipped. Without a page dictionary the pair gets an empty QPDFObjGen, which matches no
  // page.
  std::vector<std::pair<QPDFObjGen, long long>> out;
  for (QPDFObjectHandle kid : kidsOf(element)) {
    QPDFObjectHandle page = element.getKey("/Pg"), mcid = kid;
    if (kid.isDictionary()) {
      if (kid.getKey("/S").isName() || !kid.getKey("/MCID").isInteger()) continue;  // an element or an object
      if (kid.getKey("/Pg").isDictionary()) page = kid.getKey("/Pg");
      mcid = kid.getKey("/MCID");
    }
    if (mcid.isInteger()) out.emplace_back(page.isDictionary() ? page.getObjGen() : QPDFObjGen(), mcid.getIntValue());
  }
  return out;
}

}  // namespace

// One list per page, in page order, parsed from the page's own content streams only; forms drawn
// on it are not parsed.
std::vector<std::vector<std::string>> markedContent(const std::string& file) {
  QPDF q;
  q.processFile(file.c_str());
  std::vector<std::vector<std::string>> out;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(q).getAllPages()) {
    MarkedContentReader reader;
    page.parseContents(&reader);
    out.push_back(reader.operators);
  }
  return out;
}

std::vector<std::string> structureFaults(const std::string& file) {
  std::vector<std::string> faults;
  QPDF q;
  q.processFile(file.c_str());
  QPDFObjectHandle root = q.getRoot().getKey("/StructTreeRoot");
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(q).getAllPages();
  // pageIndex maps each page object to its position, marked holds each page's MCIDs for the second
  // pass, and keys catches a /StructParents value used twice.
  std::map<QPDFObjGen, std::size_t> pageIndex;
  std::vector<std::set<long long>> marked(pages.size());
  std::set<long long> keys;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string where = "page " + std::to_string(i + 1);
    QPDFObjectHandle page = pages[i].getObjectHandle();
    pageIndex[page.getObjGen()] = i;
    MarkedContentReader reader;
    pages[i].parseContents(&reader);
    marked[i] = reader.mcids;
    // Forms drawn on the page (watermarks, input pages) without a key of their own mark nothing.
    for (auto& [name, form] : pages[i].getFormXObjects()) {
      MarkedContentReader inForm;
      QPDFPageObjectHelper(form).parseContents(&inForm);
      // A form that marks MCIDs needs its own /StructParents, or nothing in the parent tree
      // reaches them.
      if (!inForm.mcids.empty() && !form.getDict().hasKey("/StructParents")) {
        faults.push_back(where + ": form " + name + " marks MCIDs that no parent-tree entry reaches");
      }
    }
    QPDFObjectHandle key = page.getKey("/StructParents");
    if (key.isInteger() && !keys.insert(key.getIntValue()).second) faults.push_back(where + ": StructParents used twice");
    // A page that marks nothing needs no parent-tree entry.
    if (marked[i].empty()) continue;
    QPDFObjectHandle slots;
    // Four things must hold: a structure root exists, the page has an integer /StructParents,
    // /ParentTree holds that key, and its value is an array.
    if (!root.isDictionary() || !key.isInteger() || !root.getKey("/ParentTree").isDictionary() ||
        !QPDFNumberTreeObjectHelper(root.getKey("/ParentTree"), q).findObject(key.getIntValue(), slots) ||
        !slots.isArray()) {
      faults.push_back(where + ": marked content without a parent-tree entry");
      continue;
    }
    for (long long mcid : marked[i]) {
      const std::string item = where + " MCID " + std::to_string(mcid);
      // The array is indexed by MCID, so MCID 3 needs a dictionary in slot 3, and that element
      // must list this page and 3 among its content.
      if (mcid >= slots.getArrayNItems() || !slots.getArrayItem(static_cast<int>(mcid)).isDictionary()) {
        faults.push_back(item + ": no element in the parent tree");
        continue;
      }
      const auto content = contentOf(slots.getArrayItem(static_cast<int>(mcid)));
      if (std::find(content.begin(), content.end(), std::make_pair(page.getObjGen(), mcid)) == content.end()) {
        faults.push_back(item + ": the parent tree names an element that does not own it");
      }
    }
  }
  // The element walk needs a root; without one, only the page-side faults are returned.
  if (!root.isDictionary()) return faults;
  std::map<std::pair<QPDFObjGen, long long>, int> owners;
  // Depth first with an explicit stack, pairing each element with the parent it was reached from
  // so its /P can be checked.
  std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> stack;  // element, its parent
  for (QPDFObjectHandle kid : kidsOf(root)) stack.emplace_back(kid, root);
  std::set<QPDFObjGen> seen;
  while (!stack.empty()) {
    auto [e, parent] = stack.back();
    stack.pop_back();
    if (!e.isDictionary() || !e.getKey("/S").isName()) continue;
    // Tracking object ids stops a repeated element from being walked again, which also ends any
    // cycle.
    if (!seen.insert(e.getObjGen()).second) {
      faults.push_back("element " + e.getKey("/S").getName() + " appears twice in the tree");
      continue;
    }
    if (e.getKey("/P").getObjGen() != parent.getObjGen()) faults.push_back(e.getKey("/S").getName() + ": wrong parent");
    for (const auto& [pageGen, mcid] : contentOf(e)) {
      const auto it = pageIndex.find(pageGen);
      // Each MCID an element names must be marked on the page it names; a page outside the
      // document fails as well.
      if (it == pageIndex.end() || marked[it->second].count(mcid) == 0) {
        faults.push_back(e.getKey("/S").getName() + " names MCID " + std::to_string(mcid) + " that its page does not mark");
      }
      // Reported once, when the count first reaches 2.
      if (++owners[{pageGen, mcid}] == 2) faults.push_back("MCID " + std::to_string(mcid) + " owned twice");
    }
    for (QPDFObjectHandle kid : kidsOf(e)) stack.emplace_back(kid, e);
  }
  return faults;
}

void EngineTest::SetUp() {
  // The static atomic counter gives each SetUp in the process its own folder, and the pid keeps
  // processes apart.
  static std::atomic<int> counter{0};
  FDir = std::filesystem::temp_directory_path() /
         ("folion_convello_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Clears whatever an earlier run with the same pid and count left there.
  std::filesystem::remove_all(FDir);
  std::filesystem::create_directories(FDir);
  ::setenv("FOLION_CONVELLO_TRACE", path("trace.txt").c_str(), 1);
}

void EngineTest::TearDown() {
  ::unsetenv("FOLION_CONVELLO_TRACE");
  std::error_code ec;
  // On failure the folder is kept so its files can be looked at.
  if (!HasFailure()) std::filesystem::remove_all(FDir, ec);
}

void EngineTest::start(pdf::TPDFInterface& pdf, const char* library) {
  // The callbacks capture this, so the fixture must outlive any events the binding raises.
  pdf.OnMessage = [this](pdf::TPDFInterface&, std::int32_t n, const std::u16string& t) { messages.emplace_back(n, t); };
  pdf.OnError = [this](pdf::TPDFInterface&, std::int32_t n, const std::u16string& t) { errors.emplace_back(n, t); };
  // If the engine does not start, the failure shows FErr and FErrCause.
  ASSERT_TRUE(pdf.StartEngine(library)) << pdf.FErr() << ": " << pdf.FErrCause();
}

std::vector<std::string> EngineTest::trace() const {
  std::vector<std::string> lines;
  std::error_code ec;
  // A missing trace file gives an empty list.
  if (!std::filesystem::exists(path("trace.txt"), ec)) return lines;
  std::istringstream in(platform::readFile(path("trace.txt")));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string EngineTest::pdfText(const std::string& file) const {
  ToolResult r = runTool("pdftotext -layout " + shellQuote(file) + " -");
  // A failing pdftotext is a non-fatal failure, and its output, now holding the error text, is
  // still returned.
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

}  // namespace folion::convello::test
