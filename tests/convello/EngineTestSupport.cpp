#include "EngineTestSupport.h"

#include "platform/io/ByteStream.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace folion::convello::test {

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

ToolResult runTool(const std::string& command) {
  ToolResult r;
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

PdfFacts readPdf(const std::string& file, const std::string& password) {
  PdfFacts f;
  QPDF q;
  q.processFile(file.c_str(), password.empty() ? nullptr : password.c_str());
  f.encrypted = q.isEncrypted();
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(q).getAllPages()) {
    ++f.pages;
    QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    f.pageSizes.emplace_back(box.urx - box.llx, box.ury - box.lly);
    QPDFObjectHandle rot = page.getObjectHandle().getKey("/Rotate");
    f.rotations.push_back(rot.isInteger() ? rot.getIntValueAsInt() : 0);
    QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QPDFObjectHandle a : annots.aitems()) {
      if (a.getKey("/Subtype").isNameAndEquals("/Link") == false) continue;
      QPDFObjectHandle action = a.getKey("/A");
      if (action.isDictionary() && action.getKey("/URI").isString()) f.uris.push_back(action.getKey("/URI").getStringValue());
      if (a.getKey("/Dest").isString()) f.linkDests.push_back(a.getKey("/Dest").getUTF8Value());
    }
  }
  QPDFObjectHandle names = q.getRoot().getKey("/Names");
  if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
    QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), q);
    for (auto& [key, value] : tree) f.destNames.push_back(key);
  }
  QPDFOutlineDocumentHelper outlines(q);
  std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk = [&](std::vector<QPDFOutlineObjectHelper> items,
                                                                            int depth) {
    for (QPDFOutlineObjectHelper& item : items) {
      f.outlineTitles.push_back(std::string(2 * depth, ' ') + item.getTitle());
      walk(item.getKids(), depth + 1);
    }
  };
  walk(outlines.getTopLevelOutlines(), 0);
  if (q.getRoot().getKey("/PageMode").isName()) f.pageMode = q.getRoot().getKey("/PageMode").getName();
  QPDFObjectHandle info = q.getTrailer().getKey("/Info");
  if (info.isDictionary()) {
    if (info.getKey("/Title").isString()) f.title = info.getKey("/Title").getUTF8Value();
    if (info.getKey("/Author").isString()) f.author = info.getKey("/Author").getUTF8Value();
  }
  return f;
}

void EngineTest::SetUp() {
  static std::atomic<int> counter{0};
  FDir = std::filesystem::temp_directory_path() /
         ("folion_convello_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(FDir);
  std::filesystem::create_directories(FDir);
  ::setenv("FOLION_CONVELLO_TRACE", path("trace.txt").c_str(), 1);
}

void EngineTest::TearDown() {
  ::unsetenv("FOLION_CONVELLO_TRACE");
  std::error_code ec;
  if (!HasFailure()) std::filesystem::remove_all(FDir, ec);
}

void EngineTest::start(pdf::TPDFInterface& pdf, const char* library) {
  pdf.OnMessage = [this](pdf::TPDFInterface&, std::int32_t n, const std::u16string& t) { messages.emplace_back(n, t); };
  pdf.OnError = [this](pdf::TPDFInterface&, std::int32_t n, const std::u16string& t) { errors.emplace_back(n, t); };
  ASSERT_TRUE(pdf.StartEngine(library)) << pdf.FErr() << ": " << pdf.FErrCause();
}

std::vector<std::string> EngineTest::trace() const {
  std::vector<std::string> lines;
  std::error_code ec;
  if (!std::filesystem::exists(path("trace.txt"), ec)) return lines;
  std::istringstream in(platform::readFile(path("trace.txt")));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string EngineTest::pdfText(const std::string& file) const {
  ToolResult r = runTool("pdftotext -layout " + shellQuote(file) + " -");
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

}  // namespace folion::convello::test
