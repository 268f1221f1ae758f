// Marked-content sequences rewritten in a page's or form's content: the operands of each BDC are
// parsed as objects, and a sequence that carries an MCID may be given other properties. All
// other bytes pass unchanged.

#include "convello/PdfFinisherSteps.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;

// A content token filter that holds each operator's operand tokens, including the whitespace
// between them, until the operator arrives. If the operator is a BDC whose operands qualify and
// the rewrite supplies text, that text replaces the whole operator. Otherwise the held tokens are
// written unchanged, followed by the operator.
class MarkedContentFilter final : public QPDFObjectHandle::TokenFilter {
public:
  explicit MarkedContentFilter(const MarkedContentRewrite& rewrite) : FRewrite(rewrite) {}

  void handleToken(const QPDFTokenizer::Token& token) override {
    switch (token.getType()) {
      case QPDFTokenizer::tt_word:
        // If replaced() succeeds, the held operands and this BDC are both dropped, and replaced()
        // has already written the new sequence start. Every other word is an ordinary operator,
        // written after its operands.
        if (token.getValue() == "BDC" && replaced()) return;
        flush();
        writeToken(token);
        return;
      // Inline image data is a token of its own, so the operands held before it are written ahead
      // of it.
      case QPDFTokenizer::tt_inline_image:
        flush();
        writeToken(token);
        return;
      case QPDFTokenizer::tt_eof:
        flush();
        return;
      default:
        // Operands wait for their operator.
        FOperands += token.getRawValue();
        return;
    }
  }

  void handleEOF() override { flush(); }

private:
  // The held raw text is parsed as an array, so that "/P <</MCID 3>>" becomes [/P <</MCID 3>>]. If
  // parsing fails, or there are not exactly two items (a name and a dictionary with an integer
  // /MCID), the operands stay held and are written unchanged. An empty replacement also means the
  // sequence is kept.
  bool replaced() {
    QH operands;
    try {
      operands = QH::parse("[" + FOperands + "]", "marked content");
    } catch (const std::exception&) {
      return false;
    }
    if (operands.getArrayNItems() != 2) return false;
    QH tag = operands.getArrayItem(0), properties = operands.getArrayItem(1);
    if (!tag.isName() || !properties.isDictionary() || !properties.getKey("/MCID").isInteger()) return false;
    const std::string replacement = FRewrite(tag.getName(), properties);
    if (replacement.empty()) return false;
    FOperands.clear();
    // The surrounding newlines keep the replacement apart from neighbouring tokens, because the
    // whitespace held with the operands was dropped.
    write("\n" + replacement + "\n");
    return true;
  }

  void flush() {
    if (FOperands.empty()) return;
    write(FOperands);
    FOperands.clear();
  }

  // Only a reference is kept, so the rewrite must outlive the filter. rewriteMarkedContent keeps
  // both alive for the whole filtering call.
  const MarkedContentRewrite& FRewrite;
  std::string FOperands;
};

}  // namespace

// The page's or form's content is run through the filter and collected in memory. The bytes are
// returned, and the owner's /Contents is left unchanged for the caller to replace.
std::string rewriteMarkedContent(QPDFObjectHandle pageOrForm, const MarkedContentRewrite& rewrite) {
  MarkedContentFilter filter(rewrite);
  Pl_Buffer out("marked content");
  QPDFPageObjectHelper(pageOrForm).filterContents(&filter, &out);
  std::shared_ptr<Buffer> bytes = out.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

// Every qualifying sequence loses its /MCID. For example, "/P <</MCID 3 /Lang (en)>> BDC" becomes
// "/P <</Lang (en)>> BDC", and "/Span <</MCID 4>> BDC" becomes "/Span BMC". `numbered`, when
// given, reports whether any sequence was rewritten.
std::string unnumberedContent(QPDFObjectHandle pageOrForm, bool* numbered) {
  if (numbered != nullptr) *numbered = false;
  return rewriteMarkedContent(pageOrForm, [&](const std::string& tag, QH properties) {
    if (numbered != nullptr) *numbered = true;
    QH rest = properties.shallowCopy();
    rest.removeKey("/MCID");
    return rest.getKeys().empty() ? tag + " BMC" : tag + " " + rest.unparse() + " BDC";
  });
}

}  // namespace folion::convello
