#pragma once
// The complete inline text object: kinds, modes, names, extra properties, the object attribute
// string, attaching to a paragraph slot, pairs and the text they embrace. It derives from the
// paragraph's minimal object, so paragraphs own, copy and sweep it without knowing this layer.

#include "wp/model/paragraphs/TextObject.h"
#include "wp/model/textobjects/TextObjModes.h"
#include "platform/core/InputLimits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::platform {
class ByteStream;
}
namespace folion::platform::gfx {
class Image;
}

namespace folion::wp {

class TParagraph;
class TVoTextStyle;
class TVoObject;
class TVoObjectOwnerList;
class IVoRTFDocument;

// Where a search for a pair partner ended: the paragraph, the position and the object there.
struct TVoTextObjLocation {
  TParagraph* Par = nullptr;
  std::int32_t Index = -1;
  TVoTextObj* Obj = nullptr;
  explicit operator bool() const noexcept { return Obj != nullptr; }
};

class TVoTextObjEx : public TVoTextObj {
public:
  // Slot numbers are stored in 16-bit object indices of the characters.
  static constexpr std::uint32_t voMaxObjectSlots = 65535;

  explicit TVoTextObjEx(TVoTextObjType type = TVoTextObjType::voobjCustom);
  ~TVoTextObjEx() override;

  std::unique_ptr<TVoTextObj> CreateCopy(TParagraph* ForParentParagraph) const override;
  // Copies kind, mode, names, source, tag, size, parameters, events, position, wrap, style and
  // extra properties. The embedded object is shared within one document; an attached object
  // whose document keeps another owner list gets a copy registered there.
  virtual void Assign(const TVoTextObjEx& Source);
  // CreateCopy into a paragraph of another document (one that offers IVoObjectDocument with a
  // list of its own) copies the embedded object into that list.
  virtual void Initialize() {}
  virtual int BeforeFormat() { return 0; }
  virtual bool BeforeFree() { return true; }
  virtual std::u16string GetText() const { return {}; }

  // ---- kind and mode ----
  // A protected range is inside protection unless it is explicitly editable.
  void SetObjType(TVoTextObjType t);
  TVoTextObjModes Mode() const noexcept { return ObjMode(); }
  void SetMode(TVoTextObjModes mode);
  void SetModeBit(TVoTextObjModeBit b, bool on);
  TVoTextObjFrames Frame() const noexcept { return FObjFrame; }
  void SetFrame(TVoTextObjFrames f);
  TVoTextObjTextRenderModes RenderMode() const noexcept { return FRenderMode; }
  void SetRenderMode(TVoTextObjTextRenderModes m) noexcept { FRenderMode = m; }
  TTextObjWrap Wrap() const noexcept { return FWrap; }
  void SetWrap(TTextObjWrap w);
  TTextObjType PositionMode() const noexcept;
  void SetPositionMode(TTextObjType mode);

  // ---- size and position (twips) ----
  virtual void SetWidth(std::int32_t w);
  virtual void SetHeight(std::int32_t h);
  virtual std::int32_t Width() const { return FWidth; }
  virtual std::int32_t Height() const { return FHeight; }
  std::int32_t RelX() const noexcept { return FRelX; }
  std::int32_t RelY() const noexcept { return FRelY; }
  void SetRelXUntranslated(std::int32_t v);
  void SetRelYUntranslated(std::int32_t v);
  // RelX/RelY as properties: with the margin bits stored relative to the section's left/top
  // margin, which the caller takes from the page settings of the object's section.
  std::int32_t RelXTranslated(std::int32_t LeftMargin) const noexcept;
  std::int32_t RelYTranslated(std::int32_t TopMargin) const noexcept;
  void SetRelX(std::int32_t v, std::int32_t LeftMargin);
  void SetRelY(std::int32_t v, std::int32_t TopMargin);
  TTextObjAlign Align() const noexcept;
  // PageWidth in twips from the document's page settings.
  void SetAlign(TTextObjAlign a, std::int32_t PageWidth);
  std::int32_t ParentRTFPage() const noexcept { return FParentRTFPage; }
  void SetParentRTFPage(std::int32_t p) noexcept { FParentRTFPage = p; }

  // ---- names and values ----
  std::u16string Name_Spaces() const;
  void SetName_Spaces(std::u16string_view v);
  bool NameIs(std::u16string_view n) const;
  // "!*" = no name; "a*b" prefix and suffix; otherwise the whole name; case-insensitive.
  bool CompareName(std::u16string_view pattern) const;
  bool CompareSource(std::u16string_view pattern) const;
  // The embedded text when the source is read from it ("mailto:" added to addresses).
  std::u16string Source() const;
  void SetSource(std::u16string v);
  const std::u16string& RawSource() const noexcept { return FSource; }
  const std::u16string& StyleName() const noexcept { return FStyleName; }
  void SetStyleName(std::u16string v) { FStyleName = std::move(v); }
  const std::u16string& ObjClass() const noexcept { return FObjClass; }
  void SetObjClass(std::u16string v) { FObjClass = std::move(v); }
  const std::u16string& Params() const noexcept { return FParams; }
  void SetParams(std::u16string v) { FParams = std::move(v); }
  std::int32_t IParam() const noexcept { return FIParam; }
  void SetIParam(std::int32_t v) noexcept { FIParam = v; }
  std::int32_t CParam() const noexcept { return FCParam; }
  void SetCParam(std::int32_t v) noexcept { FCParam = v; }
  std::int32_t Tag() const noexcept { return FTag; }
  void SetTag(std::int32_t t) noexcept { FTag = t; }
  // A fresh process-wide tag value.
  std::int32_t NewTag();

  // Extra properties, "name=value" pairs created on demand.
  using TExtraList = std::vector<std::pair<std::u16string, std::u16string>>;
  TExtraList* MakeExtra(bool createstrings);
  const TExtraList* Extra() const noexcept { return FExtra.get(); }
  std::u16string GetExtraProp(std::u16string_view name) const;
  void SetExtraProp(std::u16string_view name, std::u16string_view value);  // empty removes
  std::u16string GetExtraParam(std::u16string_view name, std::u16string_view Default) const;

  // The holder of the object's own attributes; creating it needs an attached object.
  TVoTextStyle* MakeStyle(bool createstyle);
  TVoTextStyle* Style() const noexcept { return FStyle.get(); }

  // ---- embedded object (owned by the owner list, observed here) ----
  // None when the object has left its owner list.
  TVoObject* ObjRef() const;
  // Refers to an object of the owner list (kind 0 becomes an image); an object outside the
  // list is reported and the reference stays none.
  void SetObjRef(TVoObject* obj);
  // Hands a new object to the owner list and refers to it; without an owner list the object is
  // freed and the reference stays none.
  TVoObject* SetObjRef(std::unique_ptr<TVoObject> obj);
  // The owner list of the document (or of the shared properties object) this object uses.
  void SetObjectOwner(TVoObjectOwnerList* owner) noexcept { FOwnerList = owner; }
  TVoObjectOwnerList* ObjectOwner() const noexcept { return FOwnerList; }
  void SetDataCollection(IVoRTFDocument* doc) noexcept { FDataCollection = doc; }
  IVoRTFDocument* DataCollection() const noexcept { return FDataCollection; }

  // Loads embedded data: "clear:" clears the sub-images, "add:name=ext" adds one, otherwise the
  // text (a format or a file name) chooses the class. False leaves the object unchanged.
  // Raises when the object has no owner list to keep a new embedded object in. The class comes
  // from the object classes of the owner list's document; without them nothing loads.
  bool LoadObjFromStream(std::u16string_view FileExtension, platform::ByteStream& Stream);
  // The same for a file: "clear:" and "add:name=file" as above, otherwise the file's extension
  // names the format. False (object unchanged) for a missing, unreadable or oversized file.
  bool LoadObjFromFile(std::u16string_view FileName, const InputLimits& limits = InputLimits::defaults());
  // Makes the object an image of a decoded picture (its encoded bytes are kept), sized to it.
  // False when the picture keeps no bytes of a known format.
  bool LoadObjFromGraphic(const platform::gfx::Image& Graphic);
  // Takes the contents' size times factor unless both sides are within 5 twips already.
  bool GetWHFromContents(double factor);

  // ---- placement ----
  // Moves the object into the first free slot of Par; returns the 1-based slot (0: refused,
  // the caller keeps the object). The caller stores the slot on the placeholder character.
  static std::uint32_t Attach(std::unique_ptr<TVoTextObjEx>& obj, TParagraph* Par);
  // The slot of an object already held by Par; 0 when Par does not hold it.
  std::uint32_t Attach(TParagraph* Par);
  // Takes the object out of its paragraph; its placeholders are marked for deletion.
  std::unique_ptr<TVoTextObj> Unlink();
  std::int32_t ParentPosInPar() const;

  // ---- pairs and embedded text ----
  TVoTextObjLocation GetEndTag() const;
  TVoTextObjLocation GetStartTag() const;
  TVoTextObj* EndTag() const { return GetEndTag().Obj; }
  TVoTextObj* StartTag() const { return GetStartTag().Obj; }
  bool IsStartTag() const noexcept;
  bool IsEndTag() const noexcept;
  // Characters between the two objects, paragraphs joined with LF.
  std::u16string EmbeddedText() const;
  std::int32_t EmbeddedTextLength() const;
  // The same characters counted (each paragraph break as one) and their laid-out widths summed
  // (format pixels; paragraphs not measured yet count 0).
  void EmbeddedTextWidthAndLength(std::int64_t& width, std::int32_t& len) const;
  // A field result arrived: it becomes the embedded text.
  void DataWasChanged(std::u16string_view UpdatedText) { SetEmbeddedText(UpdatedText); }
  // Raises when the embedded text is locked. Replaces the text between the pair, across
  // paragraphs too; line feeds in `text` become paragraph breaks.
  void SetEmbeddedText(std::u16string_view text);
  // A "-" before the first digit makes the number negative.
  double EmbeddedTextAsFloat(char16_t DecimalSeparator) const;
  TVoTextObj* GetContainedObject(TVoTextObjTypes OfTypes) const;

  // ---- tests ----
  bool IsImage(bool OrTextBox) const noexcept;
  bool IsFORMCHECKBOX() const;

  // ---- special text ----
  // The running set of special-text kinds (bit n = TVoSpecialCharacterAttrKind n) after this
  // object: an opening object adds its kind, the closing one removes it.
  std::uint32_t UpdateSpecialTextFlags(std::uint32_t InheritedParFlags, bool UseOpening, bool UseClosing) const;

  // ---- the object attribute string ----
  std::string AGetVoSS(bool NoClassAndStyle, bool HandleUTF8) const;
  // Replaces only the persistent mode bits: runtime state (selection, loading) stays.
  void ASetVoSS(std::string_view text, bool HandleUTF8);

  // ---- events ----
  std::function<void(TVoTextObjEx&)> FOnDestroy;
  std::function<void(TVoTextObjEx&)> FOnPaint;
  std::function<bool(TVoTextObjEx&)> FOnCheckProtection;

private:
  void MarkParMustInit() const;
  // Moves the embedded object reference to the owner list of par's document (copying it).
  void AdoptEmbeddedObjectFor(const TParagraph& par);
  void CopyFieldsFrom(const TVoTextObjEx& src, bool copyStyle);

  TVoObject* FObjRef = nullptr;
  TVoObjectOwnerList* FOwnerList = nullptr;
  TVoTextObjFrames FObjFrame = 0;
  std::int32_t FParentRTFPage = -1;
  std::u16string FSource, FStyleName, FObjClass, FParams;
  std::unique_ptr<TExtraList> FExtra;
  std::unique_ptr<TVoTextStyle> FStyle;
  // Style text read while unattached; applied when a holder can be made, written meanwhile.
  std::string FPendingStyle;
  std::int32_t FIParam = 0, FCParam = 0, FTag = 0;
  std::int32_t FWidth = 0, FHeight = 0, FRelX = 0, FRelY = 0;
  TTextObjWrap FWrap = TTextObjWrap::vowrAutomatic;
  IVoRTFDocument* FDataCollection = nullptr;
  TVoTextObjTextRenderModes FRenderMode = 0;
  // The slot this object was last found in; checked before use, since the paragraph may move
  // objects between slots (compacting, copying).
  std::uint32_t FSlotHint = 0;
};

// The text object at a position of a paragraph when it is a complete one.
TVoTextObjEx* textObjAt(const TParagraph& par, std::int32_t posinpar);

}  // namespace folion::wp
