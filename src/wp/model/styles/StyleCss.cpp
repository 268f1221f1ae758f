// CSS forms of a style collection and removing a style's settings from its paragraphs.
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/StyleCollection.h"

#include <mutex>

namespace folion::wp {
namespace {

// Guards the process-wide reader, so registration and SetCSS on different threads always see a
// whole function object.
std::mutex& readerLock() {
  static std::mutex m;
  return m;
}
TVoRTFStyleCollection::TVoStyleCSSReader& reader() {
  static TVoRTFStyleCollection::TVoStyleCSSReader r;
  return r;
}

}  // namespace

void TVoRTFStyleCollection::RegisterCSSReader(TVoStyleCSSReader r) {
  std::lock_guard lock(readerLock());
  reader() = std::move(r);
}

void TVoRTFStyleCollection::SetCSS(std::string_view CSSString, bool Merge, std::uint32_t UsedByMask,
                                   bool AddEmptyStyles) {
  TVoStyleCSSReader r;
  {
    std::lock_guard lock(readerLock());
    // The reader is copied under the lock and called outside it, so it can itself register or call
    // SetCSS without deadlock, and a registration during the call does not disturb the running
    // copy.
    r = reader();
  }
  if (!r) throw EVoError("CSS Support requires unit VoIOCSS.");
  // Merge false asks the reader to clear first.
  r(*this, CSSString, !Merge, UsedByMask, AddEmptyStyles);
}

void TVoRTFStyleCollection::GetCSSStringList(std::vector<std::string>& list) const {
  for (const auto& e : FItems) {
    if (e->FFullName.empty()) continue;
    // Blanks become underscores, so "Heading 1" becomes the single selector token "Heading_1".
    const std::u16string name = e->NameNoSpace();
    list.push_back(toSwitchedString(name) + "{" +
                   e->TextStyle().AGet_CSS(true, true, false, true, false, false) + "}");
  }
}

std::string TVoRTFStyleCollection::GetCSS() const {
  std::vector<std::string> lines;
  GetCSSStringList(lines);
  std::string out;
  for (const std::string& l : lines) {
    // Lines are joined with CRLF, with none after the last.
    if (!out.empty()) out += "\r\n";
    out += l;
  }
  return out;
}

// Counts the paragraphs that use this style's number and strips from them the attributes this
// style defines; gives 0 when no enumerator is set.
int TVoRTFStyleElement::OverwritePar(bool ClearParAttr, bool ClearCharAttr) {
  int changed = 0;
  const TVoTextStyle& style = TextStyle();
  auto& enumerate = FCollection->FEnumDocumentHolders;
  if (!enumerate) return 0;
  enumerate([&](TVoTextStyle& holder) {
    auto* par = dynamic_cast<TParagraph*>(&holder);
    if (!par || par->FStyle != FStyleID) return;
    ++changed;
    if (ClearParAttr) par->ADelAllDefinedIn(style);
    if (ClearCharAttr) par->ADelAllCharAttrDefinedIn(style, false, false);
  });
  return changed;
}

}  // namespace folion::wp
