/*
 * Sets up the shared state of each reader and writer, turns the option grammar into flags, and
 * keeps the list of processed images and the numbering lookup. The constructor checks that the
 * document and its properties exist before it builds the attribute interface and the current style
 * on them. SetOptions first takes out the quoted path items, so that text inside a path is not
 * read as option words. It then sets flags by substring search and reads the code page last.
 */
#include "wp/io/ReaderWriter.h"

#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/io/IOErrors.h"
#include "wp/model/attributes/CharAttrInterfaces.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/TextObj.h"

#include <algorithm>
#include <utility>

namespace folion::wp {

int defaultOptCodePage() noexcept {
  const int cp = platform::systemCodePage();
  // A system code page of 0 or 1 gives 1252.
  return cp < 2 ? 1252 : cp;
}

TQuilletReaderWriter::TQuilletReaderWriter(IVoIODocument* RTFDataCollection)
    : FRTFDataCollection(RTFDataCollection),
      FRTFProps(RTFDataCollection ? RTFDataCollection->RTFProps() : nullptr),
      FOptCodePage(defaultOptCodePage()) {
  // FRTFProps was taken from the document in the initializer list; a null document leaves it null,
  // so one test covers both cases.
  if (!FRTFDataCollection || !FRTFProps) throw EVoIOClassError("We need a TVoRTFDataCollection and RTFProperties");
  FAttrInterface = std::make_unique<TVoStoredCharAttrInterface>(*FRTFProps);
  FCurrentStyle = std::make_unique<TVoTextStyle>(*FRTFProps);
}

TQuilletReaderWriter::~TQuilletReaderWriter() = default;

namespace {

// Takes `-name:"path"` out of both texts (the lower-cased one for matching, the original for
// the path characters, which keep their case on case-sensitive file systems).
bool takeQuotedPath(std::string& lower, std::string& original, std::string_view item, std::u16string& path) {
  // asciiLower keeps byte positions, so an offset found in `lower` is also valid in `original`.
  const std::size_t at = lower.find(item);
  if (at == std::string::npos) return false;
  const std::size_t start = at + item.size();
  std::size_t end = lower.find('"', start);
  const std::size_t stop = end == std::string::npos ? lower.size() : end;
  // The path runs from after the opening quote to the next quote. For example,
  // `-imgpath:"C:\Img",` yields C:\Img.
  path = platform::utf8ToUtf16(std::string_view(original).substr(start, stop - start));
  const std::size_t eraseEnd = end == std::string::npos ? lower.size() : end + 1;
  // The item and its path are erased from both texts so they stay aligned, and so words inside a
  // path cannot set flags later.
  lower.erase(at, eraseEnd - at);
  original.erase(at, eraseEnd - at);
  return true;
}

}  // namespace

void TQuilletReaderWriter::SetOptions(std::string_view optstr) {
  // Text before the first '-' is ignored. Without a dash nothing changes; flags set by earlier
  // calls are never reset here.
  const std::size_t dash = optstr.find('-');
  if (dash == std::string_view::npos) return;
  std::string original(optstr.substr(dash));
  // The added comma lets the last word match items that end in ",", so "-nostyles" matches
  // "-nostyles,".
  original += ',';
  std::string s = platform::asciiLower(original);

  std::u16string path;
  if (takeQuotedPath(s, original, "-imgpath:\"", path)) {
    FImgPath = path;
    _DefImgPath = false;
  }
  if (takeQuotedPath(s, original, "-csspath:\"", path)) FCssPath = path;

  // Items match anywhere as substrings. Items without a trailing comma also match as a prefix of a
  // longer word.
  auto has = [&s](std::string_view item) { return s.find(item) != std::string::npos; };
  struct Flag {
    std::string_view item;
    bool TQuilletReaderWriter::*field;
  };
  static constexpr Flag flags[] = {
      {"-listimages,", &TQuilletReaderWriter::_ListImages},
      {"-softlinebreaks,", &TQuilletReaderWriter::FOptSoftlinebreaks},
      {"-onlybody,", &TQuilletReaderWriter::FOptOnlyBody},
      {"-dontwriteopengroups,", &TQuilletReaderWriter::FOptDontWriteOpenGroups},
      {"-noparnames,", &TQuilletReaderWriter::FOptNoParNames},
      {"-nocompression,", &TQuilletReaderWriter::FOptNoCompression},
      {"-writeheaderfooter,", &TQuilletReaderWriter::Fwriteheaderfooter},
      {"-inheritparattr,", &TQuilletReaderWriter::FOptInheritParAttr},
      {"-ignorefonts,", &TQuilletReaderWriter::FOptIgnoreFonts},
      {"-clipboardoperation,", &TQuilletReaderWriter::FClipboardOperation},
      {"-ignorefontsize,", &TQuilletReaderWriter::FOptIgnoreFontSize},
      {"-nostyles,", &TQuilletReaderWriter::FOptNoStyles},
      {"-nonumstyles,", &TQuilletReaderWriter::FOptNoNumStyles},
      {"-noimages,", &TQuilletReaderWriter::FOptNoImages},
      {"-basetext,", &TQuilletReaderWriter::FOptBaseText},
      {"-nomergefields,", &TQuilletReaderWriter::FOptNoMergeFields},
      {"-divtree,", &TQuilletReaderWriter::FOptDivTree},
      {"-nohyperlinks,", &TQuilletReaderWriter::FOptNoHyperlinks},
      {"-nobookmarks,", &TQuilletReaderWriter::FOptNoBookmarks},
      {"-novariables,", &TQuilletReaderWriter::FOptNoVariables},
      {"-nobinary,", &TQuilletReaderWriter::FOptNoBinary},
      {"-nopageinfo,", &TQuilletReaderWriter::FOptNoPageInfo},
      {"-nopagebreaks,", &TQuilletReaderWriter::FOptNoPageBreaks},
      {"-nodefaultfont,", &TQuilletReaderWriter::FOptNoDefaultFont},
      {"-ignorekeepn,", &TQuilletReaderWriter::FOptIgnoreKeepN},
      {"-ignorecollapsedpar,", &TQuilletReaderWriter::FOptIgnoreCollapsedPar},
      {"-alwaysembed,", &TQuilletReaderWriter::FOptAlwaysEmbed},
      {"-dontaddrtfvariables", &TQuilletReaderWriter::FOptDontAddRTFVariables},
      {"-nostarttags", &TQuilletReaderWriter::FOptNoStartTags},
      // Compared in lower case like every other item, so that the option works at all.
      {"-noafsprotected", &TQuilletReaderWriter::FOptNoafsProtected},
      {"-utf8", &TQuilletReaderWriter::FOptUTF8},
      {"-addoutlinelevels", &TQuilletReaderWriter::FOptAddOutlineLevels},
      {"-noinplaceeditors", &TQuilletReaderWriter::FOptNoInplaceEditors},
      {"-dontnesttable,", &TQuilletReaderWriter::FOpt_dontnesttable},
  };
  // The table only sets flags to true.
  for (const Flag& f : flags)
    if (has(f.item)) this->*(f.field) = true;
  // This runs after the table, so "-usenumstyles," wins over "-nonumstyles," in the same text.
  if (has("-usenumstyles,")) FOptNoNumStyles = false;

  const std::size_t cp = s.find("-codepage");
  if (cp != std::string::npos) {
    // 9 is the length of "-codepage"; the digits must follow it directly, so "-codepage1250,"
    // gives 1250.
    std::size_t i = cp + 9;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Once v reaches 1000000 the remaining digits are consumed but not added, which keeps v
      // below 10000000 and within int range.
      if (v < 1000000) v = v * 10 + (s[i] - '0');
      ++i;
    }
    // With no digits after the word, the code page becomes 0 and is still marked as given.
    FOptCodePage = static_cast<int>(v);
    HasOptCodePage = true;
  }
}

TVoTextObjEx* TQuilletReaderWriter::ProcessedImageObj(int i) const {
  // An index outside 0..count-1 gives nullptr.
  if (i < 0 || i >= ProcessedImageCount()) return nullptr;
  return FProcessedImages[static_cast<std::size_t>(i)];
}

void TQuilletReaderWriter::AddProcessedImage(TVoTextObjEx* obj) {
  // Null objects and objects without an image are ignored; the same object can be added twice.
  if (obj && obj->IsImage(false)) FProcessedImages.push_back(obj);
}

void TQuilletReaderWriter::ProcessedImageObjRemove(int i) {
  if (i < 0 || i >= ProcessedImageCount()) return;
  // Later entries move down by one index.
  FProcessedImages.erase(FProcessedImages.begin() + i);
}

std::int32_t TQuilletReaderWriter::MapNumberId(std::int32_t OldNr) const {
  // The first entry with a matching OldNr decides.
  for (const TVoCustomIONumMap& m : FNumberMap)
    if (m.OldNr == OldNr) return m.NewNr;
  return OldNr;
}

}  // namespace folion::wp
