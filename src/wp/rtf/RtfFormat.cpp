/*
 * Reads RTF into a document by layering an RTF parse over the base text reader. SetOptions feeds
 * the option string to both the base reader and the RTF options. Parse first lets the base reader
 * run, then merges the base flags and load options into a copy of the RTF options, and runs
 * TVoRTFReader. It then moves the results into the document: default character attributes,
 * problems, status messages, images, the body chain and the header, footer and other blocks.
 * registerRtfFormat makes the reader known to an environment.
 */
#include "wp/rtf/RtfFormat.h"

#include "wp/io/BasicEnviroment.h"
#include "wp/io/IODocument.h"
#include "wp/io/IOOptions.h"
#include "wp/io/ReaderWriterClass.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

namespace folion::wp {

namespace {

// A deleted block maps to voIsDeleted whatever its Kind; text boxes become owner-selected blocks,
// and any kind not listed becomes body.
int blockKind(const TVoRTFReadBlock& b) {
  if (b.Deleted) return IVoIODocument::voIsDeleted;
  switch (b.Kind) {
    case TVoRTFBlockKind::Header: return IVoIODocument::voIsHeader;
    case TVoRTFBlockKind::Footer: return IVoIODocument::voIsFooter;
    case TVoRTFBlockKind::Footnote: return IVoIODocument::voIsFootnote;
    case TVoRTFBlockKind::TextBox: return IVoIODocument::voIsOwnerSelected;
    default: return IVoIODocument::voIsBody;
  }
}

// Each range maps to its document counterpart; the return after the switch catches a Range holding
// a value outside the listed enumerators, which then shows on all pages.
int blockRange(const TVoRTFReadBlock& b) {
  switch (b.Range) {
    case TVoRTFBlockRange::All: return IVoIODocument::voraOnAllPages;
    case TVoRTFBlockRange::Odd: return IVoIODocument::voraOnOddPages;
    case TVoRTFBlockRange::Even: return IVoIODocument::voraOnEvenPages;
    case TVoRTFBlockRange::First: return IVoIODocument::voraOnFirstPage;
    case TVoRTFBlockRange::Named: return IVoIODocument::voraNamed;
    case TVoRTFBlockRange::LastPage: return IVoIODocument::voraOnLastPage;
    case TVoRTFBlockRange::NotOnFirstAndLastPages: return IVoIODocument::voraNotOnFirstAndLastPages;
    case TVoRTFBlockRange::NotOnLastPage: return IVoIODocument::voraNotOnLastPage;
    case TVoRTFBlockRange::Ignored: return IVoIODocument::voraIgnored;
    case TVoRTFBlockRange::NotOnFirstPage: return IVoIODocument::voraNotOnFirstPage;
    case TVoRTFBlockRange::OnGivenPageNr: return IVoIODocument::voraOnGivenPageNr;
    case TVoRTFBlockRange::Temporary: return IVoIODocument::voraTemporary;
  }
  return IVoIODocument::voraOnAllPages;
}

// Hands a free chain to a block: every paragraph of it (children too) belongs to the block.
void giveChain(TVoRTFProps& props, IVoParagraphBlock& block, std::unique_ptr<TParagraph> chain) {
  // Detaching a chain is the paragraph layer's one way to rebind it to a block.
  auto holder = TParagraph::Create(props);
  // The holder paragraph exists only so DetatchNextPar can bind the chain to `block`; it goes out
  // of scope when the function returns.
  holder->SetNextPar(std::move(chain));
  std::unique_ptr<TParagraph> rebound = holder->DetatchNextPar(&block);
  // release() passes ownership of the first paragraph to the block through SetFirstParLink.
  block.SetFirstParLink(rebound.release());
}

}  // namespace

TVoRTFFormatReader::TVoRTFFormatReader(IVoIODocument* RTFDataCollection) : TVoCustomTextReader(RTFDataCollection) {}
TVoRTFFormatReader::~TVoRTFFormatReader() = default;

// Both parsers see the whole option string, the base reader first.
void TVoRTFFormatReader::SetOptions(std::string_view optstr) {
  TVoCustomTextReader::SetOptions(optstr);
  FRtfOptions.SetOptions(optstr);
}

// Each flag is only ORed in, so an option already set by FRtfOptions or Parse is never cleared
// here. For example, FOptNoNumStyles alone turns on both IgnoreListTable and KeepListText.
void TVoRTFFormatReader::applyLoadOptions(TVoRTFReaderOptions& o) const {
  auto lo = [this](TLoadOptions opt) { return FLoadOptions.contains(opt); };
  o.IgnoreStylesheet = o.IgnoreStylesheet || lo(TLoadOptions::loIgnoreStylesheet);
  o.IgnoreUnknownStyles = o.IgnoreUnknownStyles || lo(TLoadOptions::loIgnoreUnknownStyles);
  o.DontOverwriteStyles = o.DontOverwriteStyles || lo(TLoadOptions::loDontOverwriteExistingStyles);
  o.OnlyAddUsedStyles = o.OnlyAddUsedStyles || lo(TLoadOptions::loAddOnlyUsedStyles);
  o.DontDeleteAttrEqualToParStyle = o.DontDeleteAttrEqualToParStyle || lo(TLoadOptions::loDontDeleteAttrEqualToParStyle);
  o.NoCharStyles = o.NoCharStyles || lo(TLoadOptions::loNoCharStyles);
  o.ClipboardOperation = o.ClipboardOperation || FClipboardOperation;
  o.NoParNames = o.NoParNames || FOptNoParNames;
  o.NoPageBreaks = o.NoPageBreaks || FOptNoPageBreaks;
  o.IgnoreKeepN = o.IgnoreKeepN || FOptIgnoreKeepN;
  o.IgnoreHeaderFooter = o.IgnoreHeaderFooter || lo(TLoadOptions::loIgnoreHeaderFooter);
  o.DontAddFonts = o.DontAddFonts || lo(TLoadOptions::loIgnoreFonts);
  o.IgnoreFontSize = o.IgnoreFontSize || lo(TLoadOptions::loIgnoreFontSize);
  // The base parser lets "-usenumstyles," take back "-nonumstyles,".
  o.IgnoreListTable = o.IgnoreListTable || FOptNoNumStyles || lo(TLoadOptions::loIgnoreListTable);
  o.KeepListText = o.KeepListText || FOptNoNumStyles || lo(TLoadOptions::loDontIgnoreNumberText);
  o.IgnoreOldStyleListTable = o.IgnoreOldStyleListTable || lo(TLoadOptions::loIgnoreOldStyleListTable);
  o.IgnoreNumberDefs = o.IgnoreNumberDefs || lo(TLoadOptions::loIgnoreNumberDefs);
  o.IgnoreQuilletObjects = o.IgnoreQuilletObjects || lo(TLoadOptions::loIgnoreQuilletObjects);
  o.IgnorePageFrame = o.IgnorePageFrame || lo(TLoadOptions::loIgnorePageFrame);
  o.IgnoreDefaultTabstop = o.IgnoreDefaultTabstop || lo(TLoadOptions::loIgnoreDefaultTabstop);
  // Loading only the body also suppresses page information.
  o.NoPageInfo = o.NoPageInfo || FOptNoPageInfo || FLoadBodyOnly || lo(TLoadOptions::loIgnorePageSize);
  o.NoVariables = o.NoVariables || FOptNoVariables || FOptDontAddRTFVariables ||
                  lo(TLoadOptions::loDontLoadRTFVariables) || lo(TLoadOptions::loDontAddRTFVariables);
  o.PrintHeaderFooterParameter = o.PrintHeaderFooterParameter || lo(TLoadOptions::loPrintHeaderFooterParameter);
  o.NoRTFStartTags = o.NoRTFStartTags || lo(TLoadOptions::loNoRTFStartTags);
}

// The base Parse supplies the target block; if it returns null, no RTF parsing happens. A document
// without RTF properties is an error.
IVoParagraphBlock* TVoRTFFormatReader::Parse(platform::ByteStream& datastream) {
  IVoParagraphBlock* block = TVoCustomTextReader::Parse(datastream);
  if (!block) return nullptr;
  TVoRTFProps* props = Document().RTFProps();
  if (!props) throw EVoError("RTF reader: the document has no properties object");
  // Works on a copy, so the flags added for this call do not stay in FRtfOptions.
  TVoRTFReaderOptions options = FRtfOptions;
  options.IgnoreStylesheet = options.IgnoreStylesheet || FOptNoStyles;
  options.IgnoreHeaderFooter = options.IgnoreHeaderFooter || FOptOnlyBody;
  options.IgnoreFonts = options.IgnoreFonts || FOptIgnoreFonts;
  options.IgnoreFontSize = options.IgnoreFontSize || FOptIgnoreFontSize;
  options.IgnoreBookmarks = options.IgnoreBookmarks || FOptNoBookmarks;
  options.IgnoreGraphics =
      options.IgnoreGraphics || FOptNoImages || FLoadOptions.contains(TLoadOptions::loIgnoreGraphics);
  // Only a positive code page overrides the one from the option string.
  if (FOptCodePage > 0) options.CodePage = FOptCodePage;
  applyLoadOptions(options);
  // With FLoadBodyOnly there is nothing to receive defaults, and the parser is told so through
  // DocumentDefaults = false.
  TVoCharAttr* documentDefaults = FLoadBodyOnly ? nullptr : Document().DefaultTextAttr();
  options.DocumentDefaults = documentDefaults != nullptr;
  options.ObjectOwner = Document().ObjectOwnerList();
  options.Environment = FEnvironment;
  options.LoadPath = FLoadPath;
  // The dynamic_cast passes null when the paragraph styles are not an RTF style collection.
  TVoRTFReader reader(*props, dynamic_cast<TVoRTFStyleCollection*>(props->ParStyles()));
  reader.Options() = options;
  try {
    // On any exception FReadingError is set and the exception is rethrown, so nothing from this
    // parse reaches the document.
    FLast = reader.Parse(Input());
  } catch (...) {
    FReadingError = true;
    throw;
  }
  // Copies codes 1 to voatLastCharCode that the parse defined; codes it did not define keep the
  // document's values.
  if (documentDefaults && FLast.HasDocumentDefaults)
    for (int code = 1; code <= voatLastCharCode; ++code)
      if (FLast.DocumentDefaults.Has(code)) documentDefaults->Set(code, FLast.DocumentDefaults.Get(code));
  // Offsets of the parsed text are offsets of the input from where parsing began.
  const auto start = static_cast<std::int64_t>(ReadBufferInitPos);
  // A negative offset means no position and becomes -1; otherwise it is shifted, e.g.
  // ReadBufferInitPos 100 and offset 7 give 107.
  for (const TVoReadProblem& p : FLast.Problems) AddProblem(p.Offset < 0 ? -1 : start + p.Offset, p.Message);
  FProblemsNotListed += FLast.ProblemsNotListed;
  // The document outlives this reader: objects it has no list for cannot stay referenced. What
  // the framework itself drops is always listed, past the reader's own cap.
  if (FLast.EmbeddedObjects) {
    FLast.DropEmbeddedObjects();
    FProblems.push_back({-1, "embedded objects dropped: the document keeps none"});
  }
  // Status texts arrive as UTF-8 and the document takes UTF-16.
  for (const auto& [code, text] : FLast.Status) Document().StatusMessage(code, platform::utf8ToUtf16(text));
  for (TVoTextObjEx* image : FLast.Images) AddProcessedImage(image);
  // The body goes into the block from the base reader, before BuildReportGroups, which works on
  // that block.
  if (FLast.Body) giveChain(*props, *block, std::move(FLast.Body));
  if (FLast.HasReportGroups) BuildReportGroups(*block);
  for (auto& b : FLast.Blocks) {
    // Blocks whose chain is empty create no document block.
    if (!b.First) continue;
    IVoParagraphBlock* target = Document().AppendBlock(blockKind(b), blockRange(b), b.Name, b.SectionID);
    // If AppendBlock returns null, the chain stays in FLast and the read-only flag is not applied.
    if (target) giveChain(*props, *target, std::move(b.First));
    if (target && b.ReadOnly) Document().SetBlockReadOnly(*target, true);
  }
  return block;
}

// Registers one reader class, named TVoRTFReader, for RTF and DOC, using rtfContentTest as its
// content test and a factory that makes a TVoRTFFormatReader for the given document.
void registerRtfFormat(TQuilletBasicEnviroment& environment) {
  const TVoTextReaderClass cls{
      "TVoRTFReader", {"RTF", "DOC"}, &rtfContentTest,
      [](IVoIODocument& doc) -> std::unique_ptr<TVoCustomTextReader> { return std::make_unique<TVoRTFFormatReader>(&doc); }};
  environment.RegisterReader(std::span<const TVoTextReaderClass>(&cls, 1));
}

}  // namespace folion::wp
