/*
 * An object character in a paragraph (hyperlink, image, code, protection and similar) with mode
 * bits, position and size, name and source, extra properties, an optional style holder and a
 * reference to an embedded object. Setters that change layout mark the parent paragraph for
 * re-initialisation. CreateCopy and Assign share CopyFieldsFrom, then AdoptEmbeddedObjectFor moves
 * the embedded object into the target document's owner list. A style holder needs a parent
 * paragraph; until then its attributes wait as a pending string. Attach and Unlink find the
 * object's slot in its paragraph, helped by a remembered slot hint.
 */
#include "wp/model/textobjects/TextObj.h"

#include "platform/core/Assert.h"
#include "platform/core/Errors.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CaseMapping.h"
#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/VoObject.h"

#include <atomic>

namespace folion::wp {

namespace {

// One counter for all objects. Being atomic, concurrent NewTag calls get distinct counter values.
std::atomic<std::int32_t> gTagCounter{0};

bool matchPattern(std::u16string_view value, std::u16string_view pattern, bool hasValue) {
  if (pattern == u"!*") return !hasValue;
  const std::size_t star = pattern.find(u'*');
  if (star == std::u16string_view::npos) return platform::equalsIgnoreCase(value, pattern);
  const std::u16string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  if (value.size() < head.size() || value.size() < tail.size()) return false;
  return platform::equalsIgnoreCase(value.substr(0, head.size()), head) &&
         platform::equalsIgnoreCase(value.substr(value.size() - tail.size()), tail);
}

}  // namespace

TVoTextObjEx* textObjAt(const TParagraph& par, std::int32_t posinpar) {
  // Out-of-range positions give nullptr, and so does a character holding an object that is not a
  // TVoTextObjEx.
  if (posinpar < 0 || posinpar >= par.CharCount()) return nullptr;
  return dynamic_cast<TVoTextObjEx*>(par.GetObjectRef(posinpar));
}

// SetObjType is called again here so this class's rule for protection objects applies from the
// start.
TVoTextObjEx::TVoTextObjEx(TVoTextObjType type) : TVoTextObj(type) { SetObjType(type); }

TVoTextObjEx::~TVoTextObjEx() {
  // The handler sees the object still whole. Exceptions are swallowed because a destructor may not
  // throw.
  if (FOnDestroy) {
    try {
      FOnDestroy(*this);
    } catch (...) {
      // A handler failing cannot stop the object from going away.
      platform::debugOutput("text object: OnDestroy handler raised");
    }
  }
}

void TVoTextObjEx::CopyFieldsFrom(const TVoTextObjEx& s, bool copyStyle) {
  SetObjType(s.ObjType());
  // The used mark and selection belong to the source.
  SetMode(s.Mode() & ~(modeMask(voobjIsUsed) | modeMask(voobjIsSelected)));
  SetName(s.Name());
  FSource = s.FSource;
  FStyleName = s.FStyleName;
  FObjClass = s.FObjClass;
  FParams = s.FParams;
  FIParam = s.FIParam;
  FCParam = s.FCParam;
  FTag = s.FTag;
  FWidth = s.FWidth;
  FHeight = s.FHeight;
  FRelX = s.FRelX;
  FRelY = s.FRelY;
  FWrap = s.FWrap;
  FObjFrame = s.FObjFrame;
  FRenderMode = s.FRenderMode;
  FOnPaint = s.FOnPaint;
  FOnCheckProtection = s.FOnCheckProtection;
  FObjRef = s.FObjRef;
  FOwnerList = s.FOwnerList;
  FDataCollection = s.FDataCollection;
  // The extra list is deep-copied, so the two objects never share it.
  FExtra = s.FExtra ? std::make_unique<TExtraList>(*s.FExtra) : nullptr;
  FPendingStyle = s.FPendingStyle;
  // With copyStyle the source holder is carried as its attribute string and becomes a holder at
  // once if this object is attached; otherwise it waits for MakeStyle. Without copyStyle the
  // holder goes, but the source's pending string stays.
  if (copyStyle && s.FStyle) {
    FPendingStyle = s.FStyle->AGetVoSS(true, true, false, false, false);
    if (ParentPar()) {
      MakeStyle(true);
    }
  } else if (!copyStyle) {
    FStyle.reset();
  }
}

std::unique_ptr<TVoTextObj> TVoTextObjEx::CreateCopy(TParagraph* ForParentParagraph) const {
  auto copy = std::make_unique<TVoTextObjEx>(ObjType());
  // The style holder belongs to a properties object: it is carried only into a paragraph.
  copy->CopyFieldsFrom(*this, ForParentParagraph != nullptr);
  // A copy not bound for a paragraph carries no style at all.
  if (!ForParentParagraph) {
    copy->FPendingStyle.clear();
    return copy;
  }
  copy->AdoptEmbeddedObjectFor(*ForParentParagraph);
  return copy;
}

void TVoTextObjEx::AdoptEmbeddedObjectFor(const TParagraph& par) {
  // Into another document the embedded object goes as a copy that document owns; within one
  // document (or when the target names no list of its own) it is shared.
  IVoRTFDocument* doc = nullptr;
  if (IVoParagraphBlock* block = par.Block()) doc = block->Document();
  auto* objDoc = dynamic_cast<IVoObjectDocument*>(doc);
  TVoObjectOwnerList* target = objDoc ? objDoc->ObjectOwnerList() : nullptr;
  // With no list of its own in the target, or the same list, the reference stays shared.
  if (!target || target == FOwnerList) return;
  TVoObject* source = ObjRef();
  // The reference is cleared before switching lists. The copy is added to the target list through
  // the owning SetObjRef overload.
  FObjRef = nullptr;
  FOwnerList = target;
  FDataCollection = doc;
  if (source) SetObjRef(source->CreateCopy());
}

void TVoTextObjEx::Assign(const TVoTextObjEx& Source) {
  if (&Source == this) return;
  // The own list and document are saved because CopyFieldsFrom overwrites them with the source's.
  TVoObjectOwnerList* ownList = FOwnerList;
  IVoRTFDocument* ownDoc = FDataCollection;
  CopyFieldsFrom(Source, true);
  // An attached object stays with its document: the source's embedded object comes as a copy
  // when the source lives in another one.
  if (TParagraph* par = ParentPar()) {
    if (ownList) {
      FOwnerList = ownList;
      FDataCollection = ownDoc;
    }
    // When the lists differ, the embedded object is copied into this object's list. Without a
    // list, the object ends with none.
    if (FOwnerList != Source.FOwnerList) {
      TVoObject* source = Source.ObjRef();
      FObjRef = nullptr;
      if (source && FOwnerList) SetObjRef(source->CreateCopy());
    }
    AdoptEmbeddedObjectFor(*par);
  }
  // A source with neither holder nor pending string clears this object's style. Otherwise
  // CopyFieldsFrom has already replaced it.
  if (!Source.FStyle && Source.FPendingStyle.empty()) {
    FStyle.reset();
    FPendingStyle.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Kind, mode, size

void TVoTextObjEx::SetObjType(TVoTextObjType t) {
  TVoTextObj::SetObjType(t);
  // A protection object is marked protected unless it already lies within an editable range.
  if (t == TVoTextObjType::voobjTextProtection && !HasMode(voobjWithinEditable)) IncludeMode(voobjWithinProtected);
}

void TVoTextObjEx::SetMode(TVoTextObjModes mode) {
  const TVoTextObjModes old = Mode();
  // Each bit goes through IncludeMode or ExcludeMode, so any handling those do per bit still runs.
  for (unsigned b = 0; b < 32; ++b) {
    const auto bit = static_cast<TVoTextObjModeBit>(b);
    if ((mode >> b) & 1u)
      IncludeMode(bit);
    else
      ExcludeMode(bit);
  }
  // Only a change in the relative-position bits forces the paragraph to re-initialise.
  if ((old ^ mode) & voobjRelativePositionModes) MarkParMustInit();
}

void TVoTextObjEx::SetModeBit(TVoTextObjModeBit b, bool on) {
  SetMode(on ? (Mode() | modeMask(b)) : (Mode() & ~modeMask(b)));
}

void TVoTextObjEx::SetFrame(TVoTextObjFrames f) {
  if (f == FObjFrame) return;
  FObjFrame = f;
  MarkParMustInit();
}

void TVoTextObjEx::SetWrap(TTextObjWrap w) {
  if (w == TTextObjWrap::vowrUnchanged || w == FWrap) return;
  FWrap = w;
  MarkParMustInit();
}

TTextObjType TVoTextObjEx::PositionMode() const noexcept {
  // Paired objects always position as characters. Page takes precedence over paragraph when both
  // bits are set.
  if (HasMode(voobjUsedPairwise)) return TTextObjType::vootChar;
  if (HasMode(voobjRelativeToPage)) return TTextObjType::vootPage;
  if (HasMode(voobjRelativeToParagraph)) return TTextObjType::vootPar;
  return TTextObjType::vootChar;
}

void TVoTextObjEx::SetPositionMode(TTextObjType mode) {
  // Paired objects keep character positioning. For others the paragraph is marked even if nothing
  // changed.
  if (HasMode(voobjUsedPairwise)) return;
  TVoTextObjModes m = Mode() & ~voobjRelativePositionModes;
  if (mode == TTextObjType::vootPage) m |= modeMask(voobjRelativeToPage);
  if (mode == TTextObjType::vootPar) m |= modeMask(voobjRelativeToParagraph);
  SetMode(m);
  MarkParMustInit();
}

void TVoTextObjEx::SetWidth(std::int32_t w) {
  if (w == FWidth) return;
  FWidth = w;
  MarkParMustInit();
}

void TVoTextObjEx::SetHeight(std::int32_t h) {
  if (h == FHeight) return;
  FHeight = h;
  MarkParMustInit();
}

void TVoTextObjEx::SetRelXUntranslated(std::int32_t v) {
  if (v == FRelX) return;
  FRelX = v;
  MarkParMustInit();
}

void TVoTextObjEx::SetRelYUntranslated(std::int32_t v) {
  if (v == FRelY) return;
  FRelY = v;
  MarkParMustInit();
}

std::int32_t TVoTextObjEx::RelXTranslated(std::int32_t LeftMargin) const noexcept {
  return HasMode(voobjPosHRelativeToLeftMargin) ? FRelX + LeftMargin : FRelX;
}

std::int32_t TVoTextObjEx::RelYTranslated(std::int32_t TopMargin) const noexcept {
  return HasMode(voobjPosVRelativeToTopMargin) ? FRelY + TopMargin : FRelY;
}

void TVoTextObjEx::SetRelX(std::int32_t v, std::int32_t LeftMargin) {
  SetRelXUntranslated(HasMode(voobjPosHRelativeToLeftMargin) ? v - LeftMargin : v);
}

void TVoTextObjEx::SetRelY(std::int32_t v, std::int32_t TopMargin) {
  SetRelYUntranslated(HasMode(voobjPosVRelativeToTopMargin) ? v - TopMargin : v);
}

TTextObjAlign TVoTextObjEx::Align() const noexcept {
  if (HasMode(voobjPositionAtCenter)) return TTextObjAlign::voalCenter;
  if (HasMode(voobjPositionAtRight)) return TTextObjAlign::voalRight;
  // Without a centre or right bit, an offset below 1440 reads as left and any larger one as
  // voalUnchanged.
  return FRelX < 1440 ? TTextObjAlign::voalLeft : TTextObjAlign::voalUnchanged;
}

void TVoTextObjEx::SetAlign(TTextObjAlign a, std::int32_t PageWidth) {
  switch (a) {
    case TTextObjAlign::voalUnchanged:
      return;
    case TTextObjAlign::voalLeft:
      SetMode(Mode() & ~voobjAlignModes);
      // Offset 720 is below 1440, so Align later reads it back as left.
      SetRelXUntranslated(720);
      return;
    case TTextObjAlign::voalCenter:
      // Centred by its offset: the centre bit is left to readers that position by it.
      SetMode(Mode() & ~voobjAlignModes);
      // PageWidth 12000 and width 2000 give offset 5000, which Align later reads as voalUnchanged.
      SetRelXUntranslated((PageWidth - Width()) / 2);
      return;
    case TTextObjAlign::voalRight:
      SetMode((Mode() & ~voobjAlignModes) | modeMask(voobjPositionAtRight));
      // A right-aligned object wrapping on its right side is switched to wrap on its left.
      if (FWrap == TTextObjWrap::vowrRight) SetWrap(TTextObjWrap::vowrLeft);
      // PageWidth 12000 and width 2000 give offset 12000 - 2000 - 720 = 9280.
      SetRelXUntranslated(PageWidth - Width() - 720);
      return;
  }
}

void TVoTextObjEx::MarkParMustInit() const {
  if (TParagraph* p = ParentPar()) p->prop.include(paprMustInit);
}

// ---------------------------------------------------------------------------------------------
// Names and values

std::u16string TVoTextObjEx::Name_Spaces() const {
  std::u16string n = Name();
  // Blanks and control characters become '_': "my link" gives "my_link".
  for (char16_t& c : n)
    if (c <= 32) c = u'_';
  return n;
}

void TVoTextObjEx::SetName_Spaces(std::u16string_view v) {
  std::u16string n(v);
  for (char16_t& c : n)
    if (c <= 32) c = u'_';
  SetName(std::move(n));
}

bool TVoTextObjEx::NameIs(std::u16string_view n) const { return platform::equalsIgnoreCase(Name(), n); }

bool TVoTextObjEx::CompareName(std::u16string_view pattern) const {
  return matchPattern(Name(), pattern, !Name().empty());
}

bool TVoTextObjEx::CompareSource(std::u16string_view pattern) const {
  const std::u16string s = Source();
  return matchPattern(s, pattern, !s.empty());
}

std::u16string TVoTextObjEx::Source() const {
  if (!HasMode(voobjReadSourceFromEmbeddedText)) return FSource;
  std::u16string s = EmbeddedText();
  if (s.find(u'@') != std::u16string::npos && platform::toLower(s).find(u"mailto:") == std::u16string::npos)
    s.insert(0, u"mailto:");
  return s;
}

void TVoTextObjEx::SetSource(std::u16string v) {
  FSource = std::move(v);
  // An explicit source stops reading the source from the embedded text.
  ExcludeMode(voobjReadSourceFromEmbeddedText);
}

std::int32_t TVoTextObjEx::NewTag() {
  // Wraps within the positive range: 0 means "no tag".
  std::int32_t t = gTagCounter.fetch_add(1, std::memory_order_relaxed);
  // The counter is masked to 31 bits, reduced modulo 0x7FFFFFFF and raised by 1, so tags run 1 to
  // 0x7FFFFFFF. Counter 0 gives 1; 0x7FFFFFFF and -1 both give 1 again.
  t = static_cast<std::int32_t>((static_cast<std::uint32_t>(t) & 0x7FFFFFFFu) % 0x7FFFFFFFu) + 1;
  FTag = t;
  return t;
}

TVoTextObjEx::TExtraList* TVoTextObjEx::MakeExtra(bool createstrings) {
  if (!FExtra && createstrings) FExtra = std::make_unique<TExtraList>();
  return FExtra.get();
}

std::u16string TVoTextObjEx::GetExtraProp(std::u16string_view name) const {
  if (FExtra)
    for (const auto& [n, v] : *FExtra)
      if (platform::equalsIgnoreCase(n, name)) return v;
  return {};
}

void TVoTextObjEx::SetExtraProp(std::u16string_view name, std::u16string_view value) {
  // An empty value deletes the entry. Names compare without case, so a name differing only in case
  // replaces the existing value instead of adding a second entry.
  if (value.empty()) {
    if (FExtra)
      std::erase_if(*FExtra, [&](const auto& e) { return platform::equalsIgnoreCase(e.first, name); });
    return;
  }
  TExtraList& list = *MakeExtra(true);
  for (auto& [n, v] : list)
    if (platform::equalsIgnoreCase(n, name)) {
      v = std::u16string(value);
      return;
    }
  list.emplace_back(std::u16string(name), std::u16string(value));
}

std::u16string TVoTextObjEx::GetExtraParam(std::u16string_view name, std::u16string_view Default) const {
  if (FExtra)
    for (const auto& [n, v] : *FExtra)
      if (platform::equalsIgnoreCase(n, name)) return v;
  return std::u16string(Default);
}

TVoTextStyle* TVoTextObjEx::MakeStyle(bool createstyle) {
  // A holder is made when asked for or when a pending string waits. The string is applied once,
  // then cleared. Unattached, a pending-only call gives nullptr while an explicit request throws.
  if (!FStyle && (createstyle || !FPendingStyle.empty())) {
    TParagraph* par = ParentPar();
    if (!par) {
      if (!createstyle) return nullptr;
      throw EVoError("Textobject must be attached to paragraph!");
    }
    FStyle = std::make_unique<TVoTextStyle>(*par->FRTFProps);
    if (!FPendingStyle.empty()) FStyle->ASetVoSS(FPendingStyle, false);
    FPendingStyle.clear();
  }
  return FStyle.get();
}

// ---------------------------------------------------------------------------------------------
// Embedded object

TVoObject* TVoTextObjEx::ObjRef() const {
  if (!FObjRef) return nullptr;
  // A reference missing from the owner list is reported and read as null, though FObjRef itself is
  // kept.
  if (!FOwnerList || !FOwnerList->Contains(FObjRef)) {
    platform::debugOutput("text object: embedded object is not in its owner list");
    return nullptr;
  }
  return FObjRef;
}

void TVoTextObjEx::SetObjRef(TVoObject* obj) {
  // Only objects already in this object's owner list are accepted; anything else clears the
  // reference.
  if (obj && (!FOwnerList || !FOwnerList->Contains(obj))) {
    platform::debugOutput("text object: embedded object refused, it belongs to no owner list of this document");
    FObjRef = nullptr;
    return;
  }
  FObjRef = obj;
  // A custom object with an embedded object becomes an image. A text box is never placed under
  // text.
  if (obj && ObjType() == TVoTextObjType::voobjCustom) SetObjType(TVoTextObjType::voobjImage);
  if (obj && obj->ClassName() == "TVoORTFTextBox") ExcludeMode(voobjObjectUnderText);
}

TVoObject* TVoTextObjEx::SetObjRef(std::unique_ptr<TVoObject> obj) {
  if (!obj) {
    FObjRef = nullptr;
    return nullptr;
  }
  // Without an owner list the object is destroyed on return and the old reference stays.
  if (!FOwnerList) {
    platform::debugOutput("text object: no owner list for an embedded object");
    return nullptr;
  }
  TVoObject* o = FOwnerList->Add(std::move(obj));
  SetObjRef(o);
  return o;
}

bool TVoTextObjEx::IsImage(bool OrTextBox) const noexcept {
  if (ObjType() != TVoTextObjType::voobjImage || !FObjRef) return false;
  return OrTextBox || FObjRef->ClassName() != "TVoORTFTextBox";
}

bool TVoTextObjEx::IsFORMCHECKBOX() const {
  return ObjType() == TVoTextObjType::voobjTextObject && NameIs(u"FORMCHECKBOX");
}

// ---------------------------------------------------------------------------------------------
// Placement

std::uint32_t TVoTextObjEx::Attach(std::unique_ptr<TVoTextObjEx>& obj, TParagraph* Par) {
  if (!Par) throw EVoError("par=nil in TVoTextObj.Attach()");
  VO_ASSERT(obj != nullptr, "attaching no text object");
  // An object attached to another paragraph is refused with 0. One that already names this
  // paragraph is reported and attached again.
  if (obj->ParentPar() && obj->ParentPar() != Par) return 0;
  if (obj->ParentPar() == Par)
    platform::debugOutput("TVoTextObj.Attach: object names the paragraph but is not in its list");
  // Only a full slot list needs the scan for a free slot.
  bool full = Par->ObjectSlotCount() >= voMaxObjectSlots;
  for (std::uint32_t k = 1; full && k <= Par->ObjectSlotCount(); ++k)
    if (!Par->GetVoTextObj(k)) full = false;
  if (full) {
    platform::debugOutput("TVoTextObj.Attach: paragraph holds the most objects a character can name");
    return 0;
  }
  TVoTextObjEx* raw = obj.get();
  const std::uint32_t slot = Par->AttachObject(std::move(obj));
  // The hint lets Attach(Par) find the slot without scanning.
  raw->FSlotHint = slot;
  return slot;
}

std::uint32_t TVoTextObjEx::Attach(TParagraph* Par) {
  if (!Par) throw EVoError("par=nil in TVoTextObj.Attach()");
  if (ParentPar() != Par) return 0;
  // The hint is trusted only while that slot still holds this object. Otherwise slots 1 to count
  // are scanned and the hint is updated.
  if (FSlotHint != 0 && FSlotHint <= Par->ObjectSlotCount() && Par->GetVoTextObj(FSlotHint) == this)
    return FSlotHint;
  for (std::uint32_t k = 1; k <= Par->ObjectSlotCount(); ++k)
    if (Par->GetVoTextObj(k) == this) return FSlotHint = k;
  platform::debugOutput("TVoTextObj.Attach: object names the paragraph but is not in its list");
  return 0;
}

std::unique_ptr<TVoTextObj> TVoTextObjEx::Unlink() {
  TParagraph* par = ParentPar();
  if (!par) return nullptr;
  // A selected object is deselected and the engines are told before it leaves the paragraph.
  if (HasMode(voobjIsSelected)) {
    ExcludeMode(voobjIsSelected);
    if (IVoParagraphBlock* b = par->Block())
      if (IVoRTFDocument* doc = b->Document())
        doc->BroadcastToEngines(voMsgObjectDeselected, reinterpret_cast<std::intptr_t>(this));
  }
  const std::uint32_t slot = Attach(par);
  // If no slot holds this object, nothing is unlinked.
  if (slot == 0) return nullptr;
  return par->UnlinkObject(slot);
}

std::int32_t TVoTextObjEx::ParentPosInPar() const {
  TParagraph* par = ParentPar();
  // -1 for an object without a parent paragraph.
  return par ? par->PositionOfObject(this) : -1;
}

}  // namespace folion::wp
