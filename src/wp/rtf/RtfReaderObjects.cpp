// This system's own objects in RTF: object data ("\quillet", "\voobjdata") read back into
// embedded objects through the object class registry, the properties written before every
// inline object, "QUILLETOBJ" fields, named binary data, report bands and the page frame.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfPictureState.h"
#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/textobjects/VoObjectRegistry.h"
#include "platform/core/Errors.h"
#include "platform/io/TextCodecs.h"
#include "platform/text/Utf.h"

#include <string>
#include <vector>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// The class name of an object stream's header; false when the bytes do not start with one.
bool streamClassName(std::string_view bytes, std::string& name) {
  if (bytes.size() < 4) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  const unsigned marker = byte(0) | (byte(1) << 8);
  const std::size_t n = byte(2) | (byte(3) << 8);
  if (marker != TVoObject::voObjectStreamMarker || n < 2 || n >= 100 || bytes.size() < 4 + n || bytes[3 + n] != '\0')
    return false;
  name.assign(bytes.substr(4, n - 1));
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

// The paragraph type a report band's text selects by its first number; -1 for none.
int bandNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
  if (i == text.size()) return -1;
  int n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

}  // namespace

bool TVoRTFReader::objectDestination(const TVoRTFTagParams& e, int v) {
  Frame& fr = FStack.back();
  if (fr.Dest == TVoRDS::rdsSkip) return false;
  auto startHex = [&](TVoRDS d) {
    fr.Dest = d;
    FObj->Bytes.clear();
    FObj->Nibble = -1;
  };
  switch (e.ActionID) {
    case A::DstQuillet:
      if (FOptions.IgnoreQuilletObjects) return false;
      startHex(TVoRDS::rdsQLTObject);
      return true;
    case A::DstExtraData:
      if (e.DefaultValue != 1) return false;  // "\voextradata" belongs to pictures
      startHex(TVoRDS::rdsvoobjdata);
      return true;
    case A::DstVoBinData:
      if (e.DefaultValue == 0) {
        fr.Dest = TVoRDS::rdsVoBinInfo;
        FObj->BinName.clear();
      } else if (e.DefaultValue == 1) {
        fr.Dest = TVoRDS::rdsVoBinName;
        FCollect.clear();
      } else {
        startHex(TVoRDS::rdsVoBinDataHex);
      }
      return true;
    case A::DstMergeVar:
    case A::DstMergePar:
      fr.Dest = e.ActionID == A::DstMergeVar ? TVoRDS::rdsMergeVar : TVoRDS::rdsMergePar;
      FCollect.clear();
      return true;
    case A::DstHeader:
    case A::DstFooter: {
      // Ranges beyond the four of standard RTF: "\voheaderN" names the range by its number,
      // and under "\vospecialhf" the odd and even words stand for the last and the middle pages.
      static constexpr TVoRTFBlockRange kRanges[] = {
          TVoRTFBlockRange::All,           TVoRTFBlockRange::Odd,           TVoRTFBlockRange::Even,
          TVoRTFBlockRange::First,         TVoRTFBlockRange::LastPage,      TVoRTFBlockRange::NotOnFirstAndLastPages,
          TVoRTFBlockRange::NotOnLastPage, TVoRTFBlockRange::Named,         TVoRTFBlockRange::Ignored,
          TVoRTFBlockRange::NotOnFirstPage, TVoRTFBlockRange::OnGivenPageNr, TVoRTFBlockRange::Temporary};
      const bool own = e.Name == "voheader" || e.Name == "vofooter";
      const bool special = FObj->SpecialHF && (e.DefaultValue == 1 || e.DefaultValue == 2) && !own;
      if (!own && !special) return false;
      if (FOptions.IgnoreHeaderFooter || FOptions.ClipboardOperation || flow().BlockIndex >= 0)
        return false;  // skipped as any header is
      const int nr = special ? e.DefaultValue + 3 : v;
      if (nr < 0 || nr > 11) {
        problem("header or footer for unknown page range " + std::to_string(nr) + ": read for all pages");
      }
      const TVoRTFBlockRange range = nr >= 0 && nr <= 11 ? kRanges[nr] : TVoRTFBlockRange::All;
      openBlock(e.ActionID == A::DstHeader ? TVoRTFBlockKind::Header : TVoRTFBlockKind::Footer, range,
                std::move(FElementName), false);
      FElementName.clear();
      return true;
    }
    case A::DstPict: {
      if (!FIgnoreNextPict) return false;
      FIgnoreNextPict = false;
      // The object read from its own data stands where the picture would.
      insertStreamObject();
      if (FStack.size() > 1 && FIgnoredDepth == 0) {
        FTok->skipGroup();
        if (FStack.back().OwnsPar) FParStates.pop_back();
        FStack.pop_back();
      } else {
        fr.Dest = TVoRDS::rdsSkip;
      }
      return true;
    }
    default:
      return false;
  }
}

void TVoRTFReader::objectHexText(std::string_view bytes) {
  std::string& out = FObj->Bytes;
  int& nib = FObj->Nibble;
  for (char c : bytes) {
    const int v = platform::hexDigitValue(c);
    if (v < 0) continue;  // line breaks and stray letters are not data
    if (nib < 0) {
      nib = v;
    } else {
      out.push_back(static_cast<char>((nib << 4) | v));
      nib = -1;
    }
  }
}

bool TVoRTFReader::objectWord(const TVoRTFTagParams& e, int v) {
  const Frame& fr = FStack.back();
  const bool inText = fr.Dest == TVoRDS::rdsNorm && !fr.InStyleEntry;
  // "\voignpar" stands directly before the "\page\par" it changes.
  if (FObj->IgnorePar && e.ActionID != A::Page && e.ActionID != A::Par && e.ActionID != A::IgnorePar)
    FObj->IgnorePar = false;
  switch (e.ActionID) {
    case A::IgnorePar:
      FObj->IgnorePar = inText;
      return true;
    case A::Page:
      if (!FObj->IgnorePar || !inText) return false;
      // Only the next paragraph starts a new page; the paragraph end that follows is not one.
      if (flow().BlockIndex < 0) FPageBreakPending = true;
      return true;
    case A::ParHide:
      if (inText) textParagraph().prop.include(paprHidden);
      return true;
    case A::ReadOnly:
      // The writer marks a read-only header or footer block with this word in its text.
      if (inText && flow().BlockIndex >= 0) FResult.Blocks[static_cast<std::size_t>(flow().BlockIndex)].ReadOnly = true;
      return true;
    case A::Marker:
      if (e.Name == "vopage") {
        // The writer's page break before a table.
        if (inText && flow().BlockIndex < 0) FPageBreakPending = true;
      } else if (e.Name == "vospecialhf") {
        FObj->SpecialHF = true;
      } else if (e.Name == "voprheadfoot") {
        if (FOptions.PrintHeaderFooterParameter) FResult.PrintHeaderFooterInPageMargins = v != 0;
      } else if (e.Name == "voresoutl") {
        FResult.Sections.back().Layout.ResetOutlineNumbers = v != 0;
      }
      return true;
    case A::ObjPair:
      (e.DefaultValue == 0 ? FObj->PairOpen : FObj->PairClose) = v;
      return false;
    case A::PageBorder:
      // head 1, foot 2, top 3, bottom 4, left 5, right 6 set that bit. Only a side switches the
      // frame on: word processors write "\pgbrdrhead\pgbrdrfoot" into documents without any
      // page border, where they only say what a border would enclose.
      if (e.DefaultValue >= 1 && e.DefaultValue <= 6 && !FOptions.IgnorePageFrame) {
        FLayout.PageFrame |= (e.DefaultValue >= 3 ? 1 : 0) | (1 << e.DefaultValue);
        FResult.Sections.back().Layout.PageFrame = FLayout.PageFrame;
      }
      // The border words after a page side describe the page border, not a paragraph side
      // selected earlier.
      if (par().BorderSide >= 0) writablePar().BorderSide = -1;
      return false;
    case A::ParProt:
      if (fr.Dest != TVoRDS::rdsNorm || fr.InStyleEntry) return false;
      if (e.Name == "vomergestart" || e.Name == "vomergeend") {
        textParagraph().prop.include(e.Name == "vomergestart" ? paprIsMergeCommandStart : paprIsMergeCommandEnd);
        FResult.HasReportGroups = true;
      }
      return false;
    case A::Par:
      if (FObj->Pending) insertStreamObject();
      if (FObj->IgnorePar) {
        FObj->IgnorePar = false;
        return inText;
      }
      return false;
    default:
      return false;
  }
}

void TVoRTFReader::applyPendingObjectProps(TVoTextObjEx& obj) {
  // Spent by whichever object comes next; pictures have applied theirs before they are inserted.
  const std::unique_ptr<ObjectProps> taken = std::move(FObjProps);
  const bool own = FObj->InsertingOwn;
  if (!taken || (!own && obj.ObjType() == TVoTextObjType::voobjImage)) return;
  const ObjectProps& p = *taken;
  const TVoTextObjModes pairBits = obj.Mode() & voobjPairModes;
  if (p.Tag) obj.SetTag(*p.Tag);
  if (p.IParam) obj.SetIParam(*p.IParam);
  if (p.Render) obj.SetRenderMode(IntToRenderMode(*p.Render));
  if (p.FieldFrame) obj.SetFrame(IntToFrame(*p.FieldFrame));
  if (p.FieldMode) obj.SetMode((IntToMode(*p.FieldMode) & ~voobjPairModes) | pairBits);
  if (!own) return;
  // Size, position, wrap and frame written after the object's data belong to it as well.
  if (p.Width && *p.Width > 0) obj.SetWidth(std::min(*p.Width, 0x7FFFFF));
  if (p.Height && *p.Height > 0) obj.SetHeight(std::min(*p.Height, 0x7FFFFF));
  if (p.Mode) obj.SetMode((IntToMode(*p.Mode) & ~voobjPairModes) | pairBits);
  if (p.Frame) obj.SetFrame(IntToFrame(*p.Frame));
  if (p.PositionMode) obj.SetPositionMode(p.PositionMode == 2 ? TTextObjType::vootPage : TTextObjType::vootPar);
  if (p.RelX) obj.SetRelXUntranslated(*p.RelX);
  if (p.RelY) obj.SetRelYUntranslated(*p.RelY);
  if (p.Wrap && *p.Wrap >= 0 && *p.Wrap <= 6 && *p.Wrap != static_cast<int>(TTextObjWrap::vowrUnchanged))
    obj.SetWrap(static_cast<TTextObjWrap>(*p.Wrap));
}

TVoObjectOwnerList& TVoRTFReader::embeddedObjectOwner() {
  if (FOptions.ObjectOwner) return *FOptions.ObjectOwner;
  if (!FResult.EmbeddedObjects) FResult.EmbeddedObjects = std::make_unique<TVoObjectOwnerList>();
  return *FResult.EmbeddedObjects;
}

void TVoRTFReader::insertStreamObject() {
  ObjectState& s = *FObj;
  if (!s.Pending) return;
  FIgnoreNextPict = false;
  s.ReplacesPicture = false;
  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjCustom);
  obj->SetObjectOwner(&embeddedObjectOwner());
  TVoObject* embedded = obj->SetObjRef(std::move(s.Pending));
  s.Pending.reset();
  obj->SetObjClass(std::move(s.PendingClass));
  s.PendingClass.clear();
  if (embedded) {
    obj->SetName(embedded->FObjName);
    if (!embedded->FStreamName.empty()) obj->SetSource(embedded->FStreamName);
    std::int32_t w = 0, h = 0;
    if (embedded->GetContentsWH(w, h)) {
      obj->SetWidth(std::clamp(w, 0, 0x7FFFFF));
      obj->SetHeight(std::clamp(h, 0, 0x7FFFFF));
    }
  }
  if (s.PendingPlaceholder) obj->SetFrame(obj->Frame() | frameMask(TVoTextObjFrame::voframeCrossedOut));
  s.PendingPlaceholder = false;
  s.InsertingOwn = true;
  applyPendingObjectProps(*obj);
  s.InsertingOwn = false;
  insertObject(std::move(obj), kObjectChar);
}

void TVoRTFReader::quilletField(std::string_view rest) {
  ObjectState& s = *FObj;
  std::string r = trimmedGroupText(rest);
  const std::size_t sp = r.find(' ');
  std::u16string name = platform::utf8ToUtf16(r.substr(0, sp));
  std::u16string params = sp == std::string::npos ? std::u16string() : platform::utf8ToUtf16(trimmedGroupText(r.substr(sp)));
  auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjCustom);
  char16_t placeholder = kObjectChar;
  if (s.PairClose || s.PairOpen) {
    const bool opening = s.PairClose == 0;
    o->IncludeMode(voobjUsedPairwise);
    o->IncludeMode(opening ? voobjIsOpening : voobjIsClosing);
    o->SetTag(opening ? s.PairOpen : s.PairClose);
    placeholder = opening ? kObjectOpenChar : kObjectCloseChar;
  }
  s.PairOpen = s.PairClose = 0;
  o->SetName(std::move(name));
  o->SetParams(std::move(params));
  insertObject(std::move(o), placeholder);
}

bool TVoRTFReader::objectGroupEnd(const Frame& child, const Frame& parent) {
  ObjectState& s = *FObj;
  // The group that held object data closed without a picture after it.
  if (s.Pending && FStack.size() < s.PendingDepth) {
    // Object data inside a picture group: the object stands for the picture.
    const bool replacesPicture = s.ReplacesPicture && child.PictOwner;
    s.ReplacesPicture = false;
    if (replacesPicture) FPict.reset();
    insertStreamObject();
    if (replacesPicture) return true;
  }
  if (child.Dest == parent.Dest) return false;
  switch (child.Dest) {
    case TVoRDS::rdsQLTObject:
    case TVoRDS::rdsvoobjdata: {
      std::string bytes = std::move(s.Bytes);
      s.Bytes.clear();
      s.Nibble = -1;
      const bool inPicture = parent.Dest == TVoRDS::rdsPicture && FPict;
      if (parent.Dest != TVoRDS::rdsNorm && !inPicture) return true;
      if (s.Pending) insertStreamObject();
      std::string cls;
      std::unique_ptr<TVoObject> obj;
      if (!streamClassName(bytes, cls)) {
        problem("object data without an object header: kept as a placeholder");
      } else if (!(obj = FOptions.Environment ? FOptions.Environment->ObjectClasses().CreateByClassName(cls) : nullptr)) {
        problem("unknown object class \"" + cls + "\": kept as a placeholder");
      } else {
        platform::ReadOnlyMemoryStream in(bytes);
        bool loaded = false;
        try {
          loaded = obj->LoadVCL(in, false, FOptions.Limits);
        } catch (const ELimitExceeded&) {
          throw;
        } catch (const EVoError& err) {
          problem("object of class \"" + cls + "\" could not load: " + err.what());
        }
        if (!loaded) {
          problem("damaged data of an object of class \"" + cls + "\": kept as a placeholder");
          obj.reset();
        }
      }
      s.PendingPlaceholder = !obj;
      if (!obj) {
        // The bytes stay with the placeholder: nothing of the document is lost.
        obj = std::make_unique<TVoObject>();
        obj->SetData(std::move(bytes));
      }
      s.PendingClass = platform::utf8ToUtf16(cls);
      s.Pending = std::move(obj);
      s.PendingDepth = FStack.size();
      if (s.PendingPlaceholder || !s.Pending->CanSaveAsRTF(true)) {
        insertStreamObject();
      } else if (inPicture) {
        s.ReplacesPicture = true;
      } else {
        // Words and the alternative picture written after the data still belong to this object.
        FIgnoreNextPict = true;
      }
      return true;
    }
    case TVoRDS::rdsVoBinInfo:
      FCollect.clear();
      return true;
    case TVoRDS::rdsVoBinName:
      s.BinName = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      return true;
    case TVoRDS::rdsVoBinDataHex: {
      std::string bytes = std::move(s.Bytes);
      s.Bytes.clear();
      s.Nibble = -1;
      if (s.BinName.empty()) {
        problem("named binary data without a name is dropped");
        return true;
      }
      if (FOptions.NoVariables || FResult.BinaryData.size() >= FOptions.Limits.maxEntries) return true;
      FResult.BinaryData.push_back({std::move(s.BinName), std::move(bytes)});
      s.BinName.clear();
      return true;
    }
    case TVoRDS::rdsMergeVar: {
      std::u16string name = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      if (!name.empty() && FResult.MergeVariables.size() < FOptions.Limits.maxEntries)
        FResult.MergeVariables.push_back(std::move(name));
      return true;
    }
    case TVoRDS::rdsMergePar: {
      const std::string text = trimmedGroupText(FCollect);
      FCollect.clear();
      if (parent.Dest != TVoRDS::rdsNorm) return true;
      TParagraph& p = textParagraph();
      FResult.HasReportGroups = FResult.HasReportGroups || text.empty() || bandNumber(text) == 0;
      if (text.empty()) {
        // The writer closes a report group with an empty band text.
        p.prop.include(paprIsMergeCommandEnd);
        return true;
      }
      p.ASet(voat::BANDPAR_STR, FProps.AStringToNumber(platform::utf8ToUtf16(text)));
      switch (bandNumber(text)) {
        case 0: p.prop.include(paprIsMergeCommandStart); break;
        case 1:
        case 2: p.SetParagraphType(TVoParagraphType::voIsReportDataBand); break;
        case 3: p.SetParagraphType(TVoParagraphType::voIsReportHeaderBand); break;
        case 4: p.SetParagraphType(TVoParagraphType::voIsReportFooterBand); break;
        default: break;
      }
      return true;
    }
    default:
      return false;
  }
}

void TVoRTFLoadResult::DropEmbeddedObjects() {
  if (!EmbeddedObjects) return;
  std::vector<TParagraph*> todo;
  if (Body) todo.push_back(Body.get());
  for (const auto& b : Blocks)
    if (b.First) todo.push_back(b.First.get());
  // A list instead of recursion: tables may nest deep.
  while (!todo.empty()) {
    TParagraph* p = todo.back();
    todo.pop_back();
    for (; p; p = p->NextPar()) {
      if (p->ChildPar()) todo.push_back(p->ChildPar());
      for (std::int32_t i = 0; i < p->CharCount(); ++i)
        if (TVoTextObjEx* o = textObjAt(*p, i); o && o->ObjectOwner() == EmbeddedObjects.get()) {
          o->SetObjRef(nullptr);
          o->SetObjectOwner(nullptr);
        }
    }
  }
  EmbeddedObjects.reset();
}

}  // namespace folion::wp
