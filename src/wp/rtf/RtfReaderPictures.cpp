// Pictures, shapes and horizontal lines: a picture group becomes an image object (the embedded
// object made by the registered class for its format, the text object sized and placed by the
// picture and shape words), linked pictures of INCLUDEPICTURE fields, paragraph background
// images and horizontal lines.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/textobjects/ObjectFileLoad.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"
#include "wp/objects/image/CustomImage.h"
#include "wp/objects/image/ImageHeader.h"
#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

namespace fs = std::filesystem;

// Formats by the value of the picture-kind words.
constexpr std::string_view kKinds[] = {"", "", "BMP", "EMF", "PNG", "JPG", "PICT", "WMF"};
// Largest size a text object keeps (24-bit attribute range).
constexpr std::int64_t kMaxTwips = 0x7FFFFF;

// Limits a twips value to 0..kMaxTwips, so a negative value becomes 0 and 9,000,000 becomes
// 8388607.
std::int32_t clampTwips(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, kMaxTwips)); }

// from_chars reads as many digits as it can, so "12px" gives 12. Text with no leading digits, a
// leading space or plus sign, or a value beyond the 64-bit range gives 0. A value beyond the
// 32-bit range is clamped, so "5000000000" becomes 2147483647.
int toInt(std::string_view s) {
  std::int64_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc()) return 0;
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// INCLUDEPICTURE "name" \d \w 200 …: the name (field escapes undone) and the numeric switches.
struct IncludeArgs {
  std::u16string Name;
  // Each switch value stays empty when its switch is absent, so callers can tell "not given" apart
  // from an explicit 0.
  std::optional<int> W, H, PosMode, X, Y, Wrap;
};

// Splits the field text into words at bytes up to 32, and treats text inside quotes as one word
// even with spaces in it. The first word that is not a switch becomes the name. For example,
// "C:\\pics\\a.png" \w 200 gives Name C:\pics\a.png and W 200.
IncludeArgs parseIncludeArgs(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    if (i >= s.size()) break;
    std::string w;
    if (s[i] == '"') {
      const std::size_t end = s.find('"', i + 1);
      // A quote that is never closed takes the rest of the text as the word.
      w = std::string(s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1));
      i = end == std::string_view::npos ? s.size() : end + 1;
      // A quoted argument is never a switch.
      words.push_back("\x01" + w);
      continue;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) > 32) w += s[i++];
    words.push_back(std::move(w));
  }
  IncludeArgs a;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& w = words[k];
    const bool quoted = !w.empty() && w[0] == '\x01';
    // Only \w, \h, \pm, \px, \py and \pw take the next word as their value. Other switches, such
    // as \d, are skipped and consume nothing.
    if (!quoted && w.size() > 1 && w[0] == '\\') {
      const std::string sw = w.substr(1);
      std::optional<int>* target = sw == "w" ? &a.W : sw == "h" ? &a.H : sw == "pm" ? &a.PosMode
                                 : sw == "px" ? &a.X : sw == "py" ? &a.Y : sw == "pw" ? &a.Wrap : nullptr;
      // A known switch that is the last word has no value and is ignored.
      if (target && k + 1 < words.size()) *target = toInt(words[++k]);
      continue;
    }
    // Later plain words after the name are ignored.
    if (!a.Name.empty()) continue;
    std::string name = quoted ? w.substr(1) : w;
    std::string plain;
    // Undoes the field escaping: a doubled backslash becomes one, so a\\b becomes a\b, and a lone
    // backslash is kept.
    for (std::size_t c = 0; c < name.size(); ++c) {
      plain += name[c];
      if (name[c] == '\\' && c + 1 < name.size() && name[c + 1] == '\\') ++c;
    }
    a.Name = platform::utf8ToUtf16(plain);
  }
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// the next object's own words

void TVoRTFReader::ObjectProps::applyTo(TVoTextObjEx& o) const {
  // Replaces only the bits inside persistentModeMask; every other mode bit the object already has
  // is kept.
  if (Mode) o.SetMode((o.Mode() & ~persistentModeMask()) | IntToMode(*Mode));
  // Position mode 1 anchors to the paragraph and 2 to the page. Any other value leaves the
  // object's mode as it is.
  if (PositionMode == 1) o.SetPositionMode(TTextObjType::vootPar);
  if (PositionMode == 2) o.SetPositionMode(TTextObjType::vootPage);
  if (RelX) o.SetRelXUntranslated(*RelX);
  if (RelY) o.SetRelYUntranslated(*RelY);
  // Wrap values outside 0..vowrUseWholeLine are ignored rather than cast.
  if (Wrap && *Wrap >= 0 && *Wrap <= static_cast<int>(TTextObjWrap::vowrUseWholeLine))
    o.SetWrap(static_cast<TTextObjWrap>(*Wrap));
  if (Frame) o.SetFrame(IntToFrame(*Frame));
  if (Render) o.SetRenderMode(IntToRenderMode(*Render));
  // A zero or negative size leaves the object's size unchanged.
  if (Width && *Width > 0) o.SetWidth(clampTwips(*Width));
  if (Height && *Height > 0) o.SetHeight(clampTwips(*Height));
  if (IParam) o.SetIParam(*IParam);
  // The shape position values only set a bit and never clear one that is already set.
  if (ShapePos == 1) o.SetModeBit(voobjPositionInMargin, true);
  if (ShapePos == 2) o.SetModeBit(voobjPositionAtCenter, true);
  if (ShapePos == 3) o.SetModeBit(voobjPositionAtRight, true);
  // An empty name or source never overwrites the object's own.
  if (!Name.empty()) o.SetName(Name);
  if (!Source.empty()) o.SetSource(Source);
}

// Collects the words written before the next object, creating the record on first use; a repeated
// word overwrites the earlier value. The record is used up by finishPicture through applyTo, or by
// applyPendingObjectProps, and finishParagraphPictures discards it if no object took it.
void TVoRTFReader::objectProperty(const TVoRTFTagParams& e, int v) {
  if (!FObjProps) FObjProps = std::make_unique<ObjectProps>();
  ObjectProps& p = *FObjProps;
  // "\ppar" and "\ppag" carry their mode as a fixed value; the other words a number.
  if (e.UseDefaultValue) {
    p.PositionMode = e.DefaultValue;
    return;
  }
  switch (e.DefaultValue) {
    case 0: p.Tag = v; break;
    case 1: p.Width = v; break;
    case 2: p.Height = v; break;
    case 3: p.Mode = v; break;
    case 4: p.Frame = v; break;
    case 5: p.IParam = v; break;
    case 6: p.Render = v; break;
    case 7: p.FieldFrame = v; break;
    case 8: p.FieldMode = v; break;
    // Offsets are kept in the same 24-bit range as sizes, but signed.
    case 9: p.RelX = std::clamp(v, -0x7FFFFF, 0x7FFFFF); break;
    case 10: p.RelY = std::clamp(v, -0x7FFFFF, 0x7FFFFF); break;
    case 11: p.Wrap = v; break;
    case 12: p.ShapePos = v; break;
    default: break;  // "\voshpflg": no stated meaning
  }
}

// ---------------------------------------------------------------------------------------------
// picture groups

bool TVoRTFReader::startPicture() {
  // A second picture group opened inside an open picture is not started. A group with no parent
  // frame is not started either.
  if (FOptions.IgnoreGraphics || FPict || FStack.size() < 2) return false;
  Frame& fr = FStack.back();
  const Frame& parent = FStack[FStack.size() - 2];
  FPict = std::make_unique<PictState>();
  // The \voparpic group marks its frame with kParPicGroup (see pictureDestination), so a picture
  // directly inside it becomes a paragraph background.
  FPict->Background = parent.Dest == TVoRDS::rdsSkipText && parent.Aux == kParPicGroup;
  fr.Dest = TVoRDS::rdsPicture;
  // Marks this frame as the one that opened the picture, which objectGroupEnd checks as
  // child.PictOwner when object data closes inside it.
  fr.PictOwner = 1;
  fr.Aux = static_cast<int>(parent.Dest);
  return true;
}

void TVoRTFReader::pictureWord(const TVoRTFTagParams& e, int v) {
  // Words count only while the top frame is the picture destination.
  if (!FPict || FStack.back().Dest != TVoRDS::rdsPicture) return;
  PictState& p = *FPict;
  // Clamping here keeps the later multiplication of sizes in finishPicture inside 64-bit
  // arithmetic.
  const int n = std::clamp(v, -0x7FFFFF, 0x7FFFFF);
  switch (e.ActionID) {
    case A::PicW: p.W = n; break;
    case A::PicH: p.H = n; break;
    case A::PicWGoal: p.GoalW = n; break;
    case A::PicHGoal: p.GoalH = n; break;
    case A::PicScaleX: p.ScaleX = n; break;
    case A::PicScaleY: p.ScaleY = n; break;
    // Crop entries are left, top, right, bottom, in the order finishPicture subtracts them; an
    // out-of-range index is clamped to 0..3.
    case A::PicCrop: p.Crop[static_cast<std::size_t>(std::clamp(e.DefaultValue, 0, 3))] = n; break;
    case A::PicType:
      // Type indexes kKinds in finishPicture, and "wbitmap" skips the step that adds a BMP file
      // header.
      p.Type = e.DefaultValue;
      p.DeviceBitmap = e.Name == "wbitmap";
      break;
    case A::PicProp:
      // The bitmap words describe rows that are kept as read; only the rotation matters here.
      if (e.Name == "shprotation") p.Rotation = n;
      break;
    default: break;
  }
}

// Returns null without an environment. Otherwise it tries the environment's choice for the
// extension and then the registry's extension list; both may fail, and then the result is null.
std::unique_ptr<TVoObject> TVoRTFReader::createEmbeddedObject(std::string_view ext) {
  const TQuilletBasicEnviroment* env = FOptions.Environment;
  if (!env) return nullptr;
  std::unique_ptr<TVoObject> obj;
  if (const TVoObjectClassRef cls = env->GetVoObjectForExtension(nullptr, ext)) obj = env->CreateObject(cls);
  // The choice asks the classes' own extension test; the registry also knows the extensions
  // each class was registered for.
  if (!obj) obj = env->ObjectClasses().CreateForExtension(ext);
  return obj;
}

void TVoRTFReader::placeImage(std::unique_ptr<TVoTextObjEx> obj) {
  // The pointer is taken before the move because insertObject takes ownership. Images, FLastImage
  // and FImageCount then let includePictureDone see that a field result already held this picture.
  TVoTextObjEx* raw = obj.get();
  insertObject(std::move(obj), kObjectChar);
  FResult.Images.push_back(raw);
  FLastImage = raw;
  ++FImageCount;
}

void TVoRTFReader::finishPicture() {
  std::unique_ptr<PictState> pict = std::move(FPict);
  if (!pict) return;
  // Type is clamped to 0..7; entries 0 and 1 give an empty kind, so no class is asked and the
  // bytes are kept as unknown data.
  const std::string_view kind = kKinds[std::clamp(pict->Type, 0, 7)];
  FLastShpPictUnknown = kind.empty();
  std::string bytes(pict->Data.begin(), pict->Data.end());
  pict->Data = {};
  // A device-independent bitmap comes without its file header; stored as a file, it is what
  // every bitmap reader and an export expect.
  if (kind == "BMP" && !pict->DeviceBitmap && bytes.compare(0, 2, "BM") != 0) {
    std::string file = bmpFileFromPackedDib(bytes);
    // If the conversion gives nothing, the bytes stay as they were read.
    if (!file.empty()) bytes = std::move(file);
  }
  std::unique_ptr<TVoObject> emb = kind.empty() ? nullptr : createEmbeddedObject(kind);
  // Starts as broken, so every path that does not load successfully ends as a crossed-out
  // placeholder.
  bool broken = true;
  if (emb) {
    emb->FAFileExtension = platform::utf8ToUtf16(kind);
    try {
      // Custom images take the bytes directly. Other classes read them from a stream and count as
      // broken when loading fails or the result is empty.
      if (auto* img = dynamic_cast<TVoOCustomImage*>(emb.get())) {
        img->LoadFromBytes(std::move(bytes));
        broken = img->IsEmpty();
      } else {
        platform::MemoryStream in(std::move(bytes));
        broken = !emb->LoadFromStream(in) || emb->IsEmpty();
      }
    } catch (const EVoError& e) {
      problem(std::string("picture not loaded: ") + e.what());
      emb = nullptr;
    }
  }
  if (!emb) {
    // No class takes the picture: its bytes are kept all the same.
    emb = std::make_unique<TVoObject>();
    emb->SetData(std::move(bytes));
    emb->FAFileExtension = platform::utf8ToUtf16(kind);
    broken = true;
  }
  if (broken) problem("picture without usable data: shown as a placeholder");

  // The picture's own size: the goal the document states, else what its data says, else the
  // size words (hundredths of a millimetre for metafiles, pixels otherwise).
  auto* image = dynamic_cast<TVoOCustomImage*>(emb.get());
  std::int32_t natW = 0, natH = 0;
  const bool hasNatural = image && image->NaturalSize(natW, natH);
  const bool metafile = kind == "EMF" || kind == "WMF";
  // Metafile words are hundredths of a millimetre, rounded to the nearest twip, so 2540 becomes
  // 1440. Other words are pixels at 15 twips each, so 100 becomes 1500.
  auto fromWords = [metafile](int v) -> std::int64_t {
    return metafile ? (static_cast<std::int64_t>(v) * 1440 + 1270) / 2540 : static_cast<std::int64_t>(v) * 15;
  };
  // A positive goal wins; otherwise the data's natural size is used, and only then the size words.
  const std::int64_t baseW = pict->GoalW > 0 ? pict->GoalW : hasNatural ? natW : fromWords(pict->W);
  const std::int64_t baseH = pict->GoalH > 0 ? pict->GoalH : hasNatural ? natH : fromWords(pict->H);
  // The embedded object keeps the uncropped, unscaled size; only the text object gets the
  // displayed box.
  emb->FWidthTW = clampTwips(baseW);
  emb->FHeightTW = clampTwips(baseH);
  emb->fRotation = pict->Rotation;
  std::int64_t w = baseW, h = baseH;
  const auto& c = pict->Crop;
  if (c[0] || c[1] || c[2] || c[3]) {
    // For example, a base width of 3000 with 500 cropped on the left and 500 on the right gives
    // 2000. Cropping that removes everything keeps the full size. Only custom images store the
    // crop itself.
    const std::int64_t cw = baseW - c[0] - c[2], ch = baseH - c[1] - c[3];
    if (cw > 0 && ch > 0) {
      w = cw;
      h = ch;
      if (image) {
        image->FCropLeft = c[0];
        image->FCropTop = c[1];
        image->FCropRight = c[2];
        image->FCropBottom = c[3];
      }
    } else {
      problem("picture cropped to nothing: cropping ignored");
    }
  }
  // Scale is in percent and clamped to 1..10000, so 50 turns 2000 into 1000, and a zero or
  // negative scale reads as 1 percent.
  w = w * std::clamp(pict->ScaleX, 1, 10000) / 100;
  h = h * std::clamp(pict->ScaleY, 1, 10000) / 100;

  // A background picture gets no text object. Its pending object words stay for
  // finishParagraphPictures, which discards them, and the cleared URL makes the picture win.
  if (pict->Background) {
    if (!FBackImage) FBackImage = std::make_unique<BackImage>();
    FBackImage->Picture = embeddedObjectOwner().Add(std::move(emb));
    FBackImage->URL.clear();
    FBackImage->Pending = true;
    return;
  }

  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjImage);
  obj->SetObjectOwner(&embeddedObjectOwner());
  obj->SetWidth(clampTwips(w));
  obj->SetHeight(clampTwips(h));
  if (broken) obj->SetFrame(frameMask(TVoTextObjFrame::voframeCrossedOut));
  // Object words written before the picture override the size just computed, and their tag also
  // goes to the embedded object.
  if (FObjProps) {
    FObjProps->applyTo(*obj);
    if (FObjProps->Tag) emb->FObjTag = *FObjProps->Tag;
    FObjProps.reset();
  }
  // The name is copied after applyTo so that a name given by the object words reaches the embedded
  // object too.
  emb->FObjName = obj->Name();
  obj->SetObjRef(std::move(emb));
  // While a frame deeper than the shape's own is open (for example, shape frame 3 and stack size
  // 6), the image waits for shapeEnd to place it with the shape's layout.
  if (FShape && FStack.size() > FShape->FrameIndex + 1) {
    FShape->Image = std::move(obj);  // placed with the shape's position when the shape ends
    return;
  }
  placeImage(std::move(obj));
}

// ---------------------------------------------------------------------------------------------
// names, sources and background images

bool TVoRTFReader::pictureDestination(const TVoRTFTagParams& e, int v) {
  Frame& fr = FStack.back();
  switch (e.ActionID) {
    case A::DstPicName:
      fr.Dest = TVoRDS::rdsPicName;
      break;
    case A::DstPicSource:
      fr.Dest = TVoRDS::rdsPicSource;
      break;
    case A::DstBackImage:
      if (FOptions.IgnoreGraphics) return false;
      if (e.Name == "voparpic") {
        // The picture inside becomes the background; nothing else of the group is text.
        fr.Dest = TVoRDS::rdsSkipText;
        fr.Aux = kParPicGroup;
        return true;
      }
      // Any other background word collects its group text as a URL, and the word's value is the
      // background mode.
      fr.Dest = TVoRDS::rdsAnyString;
      fr.Aux = kBackImageGroup;
      if (!FBackImage) FBackImage = std::make_unique<BackImage>();
      FBackImage->Mode = v;
      break;
    default:
      return false;
  }
  // Name, source and URL groups all gather their text in FCollect, read by pictureDestinationEnd.
  FCollect.clear();
  return true;
}

// Text collected from a background group replaces any picture background found before it. It stays
// pending only when non-empty, so an empty URL group sets no background.
void TVoRTFReader::pictureDestinationEnd(const Frame& child) {
  std::u16string text = platform::utf8ToUtf16(trimmedGroupText(FCollect));
  FCollect.clear();
  if (child.Dest == TVoRDS::rdsAnyString) {
    if (!FBackImage) FBackImage = std::make_unique<BackImage>();
    FBackImage->URL = std::move(text);
    FBackImage->Picture = nullptr;
    FBackImage->Pending = !FBackImage->URL.empty();
    return;
  }
  if (!FObjProps) FObjProps = std::make_unique<ObjectProps>();
  (child.Dest == TVoRDS::rdsPicName ? FObjProps->Name : FObjProps->Source) = std::move(text);
}

void TVoRTFReader::finishParagraphPictures(TParagraph& p) {
  // Object words that found no object in their paragraph (its object was skipped) end with it.
  FObjProps.reset();
  if (!FBackImage || !FBackImage->Pending) return;
  // Taken out so that a background applies to one paragraph only.
  const std::unique_ptr<BackImage> b = std::move(FBackImage);
  // Mode bits 1–0x80 are kept; 0x400 and 0x800 are stored as 0x100 and 0x200.
  const int m = b->Mode;
  // For example, mode 0x4C1 keeps 0xC1 and adds 0x100 for 0x400, giving 0x1C1. The mode's own
  // 0x100 and 0x200 bits and bits above 0x800 are dropped.
  const auto bits = static_cast<std::uint32_t>((m & 0xFF) | ((m & 0x400) ? 0x100 : 0) | ((m & 0x800) ? 0x200 : 0));
  p.FBackgroundImageMode = TVoBackgroundImageMode::fromBits(bits);
  // A picture read from the document wins over a URL.
  if (b->Picture) {
    p.FBackgroundImage = b->Picture;
    return;
  }
  // The URL is kept even when no file is found or loaded; a file is read only when
  // ContentFileInsideFolder yields one.
  p.FBackgroundImageURL = b->URL;
  if (const auto file = ContentFileInsideFolder(b->URL, FOptions.LoadPath)) {
    if (FOptions.Environment)
      if (std::unique_ptr<TVoObject> obj = LoadEmbeddedObjectFromFile(FOptions.Environment->ObjectClasses(), *file, FOptions.Limits))
        p.FBackgroundImage = embeddedObjectOwner().Add(std::move(obj));
  }
}

// ---------------------------------------------------------------------------------------------
// INCLUDEPICTURE

void TVoRTFReader::includePictureDone(FieldState& F) {
  // Cleared first so that the field counts as done on every return path.
  F.IncludePicture = false;
  if (FOptions.IgnoreGraphics) return;
  const IncludeArgs a = parseIncludeArgs(F.IncludeArgs);
  if (a.Name.empty()) return;
  // Images placed since the field began mean its result already held the picture, so only its
  // source is set.
  if (FImageCount > F.ImagesAtStart && FLastImage) {
    // The result held the picture: that image is the linked one.
    FLastImage->SetSource(a.Name);
    return;
  }
  // The format taken from the name picks the class. Without one, a plain object still keeps the
  // name and extension, so the link survives.
  const std::string ext = ObjectFormatOf(a.Name);
  std::unique_ptr<TVoObject> emb = createEmbeddedObject(ext);
  if (!emb) emb = std::make_unique<TVoObject>();
  emb->FStreamName = a.Name;
  emb->FAFileExtension = platform::utf8ToUtf16(ext);
  bool loaded = false;
  if (const auto file = ContentFileInsideFolder(a.Name, FOptions.LoadPath)) {
    std::error_code ec;
    // A failed size query, for example for a missing file, or a file over maxPartBytes, leaves
    // loaded false, and nothing is read.
    const std::uintmax_t size = fs::file_size(*file, ec);
    if (!ec && size <= FOptions.Limits.maxPartBytes) {
      try {
        platform::MemoryStream in(platform::readFile(*file));
        loaded = emb->LoadFromStream(in) && !emb->IsEmpty();
      } catch (const EVoError& e) {
        problem(std::string("linked picture not read: ") + e.what());
      }
    }
  }
  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjImage);
  obj->SetObjectOwner(&embeddedObjectOwner());
  obj->SetSource(a.Name);
  std::int32_t cw = 0, ch = 0;
  const bool hasContents = loaded && emb->GetContentsWH(cw, ch);
  // Switch values win over the file's contents size. For example, \w 200 gives width 200 whatever
  // the file says; with neither, the size is 0.
  obj->SetWidth(clampTwips(a.W ? *a.W : hasContents ? cw : 0));
  obj->SetHeight(clampTwips(a.H ? *a.H : hasContents ? ch : 0));
  if (a.PosMode == 1) obj->SetPositionMode(TTextObjType::vootPar);
  if (a.PosMode == 2) obj->SetPositionMode(TTextObjType::vootPage);
  if (a.X) obj->SetRelXUntranslated(std::clamp(*a.X, -0x7FFFFF, 0x7FFFFF));
  if (a.Y) obj->SetRelYUntranslated(std::clamp(*a.Y, -0x7FFFFF, 0x7FFFFF));
  if (a.Wrap && *a.Wrap >= 0 && *a.Wrap <= static_cast<int>(TTextObjWrap::vowrUseWholeLine))
    obj->SetWrap(static_cast<TTextObjWrap>(*a.Wrap));
  // Not read (no file, or none that may be read): the link stays and waits for its data.
  if (!loaded) obj->IncludeMode(voobjImageNotLoaded);
  obj->SetObjRef(std::move(emb));
  placeImage(std::move(obj));
}

// ---------------------------------------------------------------------------------------------
// shapes

void TVoRTFReader::startShape() {
  // Nothing written inside a shape group is read as text.
  FStack.back().Dest = TVoRDS::rdsSkipText;
  // A shape inside a shape (group shapes) belongs to the outer one.
  if (FShape) return;
  FShape = std::make_unique<ShapeState>();
  // The index of the shape's own frame, compared by finishPicture to tell whether a picture lies
  // inside this shape.
  FShape->FrameIndex = FStack.size() - 1;
}

void TVoRTFReader::shapeWord(const TVoRTFTagParams& e, int v) {
  if (!FShape) return;
  ShapeState& s = *FShape;
  const int n = std::clamp(v, -0x7FFFFF, 0x7FFFFF);
  switch (e.ActionID) {
    // Coordinates and wrap return at once; the remaining words are told apart by name.
    case A::ShpLeft: s.Left = n; return;
    case A::ShpTop: s.Top = n; return;
    case A::ShpRight: s.Right = n; return;
    case A::ShpBottom: s.Bottom = n; return;
    case A::ShpWrap: s.Wrap = n; return;
    default: break;
  }
  const std::string_view w = e.Name;
  if (w == "shpwrk") s.WrapSide = n;
  else if (w == "shpfblwtxt") s.BelowText = n != 0;
  else if (w == "shpbxpage" || w == "shpbxpara" || w == "shpbxcolumn" || w == "shpbxmargin") {
    // Files of this system's versions 5.0 to 5.2 wrote these words wrongly.
    const double ver = FResult.WrittenByQuilletVersion;
    // For files from 5.0 up to but not including 5.3 the word is ignored and XRef keeps its old
    // value, which applyLayout then reads through its own version rule.
    if (!(ver >= 5.0 && ver < 5.3)) s.XRef = e.DefaultValue;
  } else if (w == "shpbypage" || w == "shpbypara" || w == "shpbymargin") {
    s.YRef = e.DefaultValue;
  }
}

// A property name group stores the name, and each value group is read against the last name
// stored, so a value counts only after its name.
void TVoRTFReader::shapePropertyDone(TVoRDS which) {
  std::string text = trimmedGroupText(FCollect);
  FCollect.clear();
  if (!FShape) return;
  ShapeState& s = *FShape;
  if (which == TVoRDS::rdsShpSN) {
    s.PropName = platform::utf8ToUtf16(text);
    return;
  }
  const std::u16string& n = s.PropName;
  if (n == u"fHorizRule") s.HorizRule = toInt(text) != 0;
  else if (n == u"dxHeightHR") s.RuleHeight = std::clamp(toInt(text), 0, 0x7FFFFF);
  else if (n == u"wzName") s.Name = platform::utf8ToUtf16(text);
  else if (n == u"fBehindDocument") s.BelowText = s.BelowText || toInt(text) != 0;
  else if (n == u"rotation") s.Rotation = toInt(text) / 65536;  // degrees in 16.16 fixed point
}

void TVoRTFReader::ShapeState::applyLayout(TVoTextObjEx& obj, double ver) const {
  // Size is taken only from a box with positive width and height; otherwise the object keeps its
  // own.
  if (Right > Left && Bottom > Top) {
    obj.SetWidth(Right - Left);
    obj.SetHeight(Bottom - Top);
  }
  // Vertically against the page (or its top margin) or the paragraph; horizontally against the
  // page, else the margin or column, which starts at the left margin.
  const bool onPage = YRef == 0 || YRef == 3;
  obj.SetPositionMode(onPage ? TTextObjType::vootPage : TTextObjType::vootPar);
  if (YRef == 3) obj.SetModeBit(voobjPosVRelativeToTopMargin, true);
  // With no stored horizontal reference (negative), files from 5.0 to before 5.3 default to the
  // page and others to the margin. Any reference other than 0 sets the left-margin bit.
  const int xref = XRef >= 0 ? XRef : (ver >= 5.0 && ver < 5.3) ? 0 : 2;
  if (xref != 0) obj.SetModeBit(voobjPosHRelativeToLeftMargin, true);
  obj.SetRelXUntranslated(Left);
  obj.SetRelYUntranslated(Top);
  // Wrap 1 takes the whole line and 3 none. Wrap 2, 4 and 5 choose a side from WrapSide, and every
  // other value leaves the wrap unchanged.
  switch (Wrap) {
    case 1: obj.SetWrap(TTextObjWrap::vowrUseWholeLine); break;
    case 3: obj.SetWrap(TTextObjWrap::vowrNone); break;
    case 2:
    case 4:
    case 5:
      obj.SetWrap(WrapSide == 1   ? TTextObjWrap::vowrLeft
                  : WrapSide == 2 ? TTextObjWrap::vowrRight
                  : WrapSide == 3 ? TTextObjWrap::vowrAutomatic
                                  : TTextObjWrap::vowrBoth);
      break;
    default: break;
  }
  if (BelowText) obj.SetModeBit(voobjObjectUnderText, true);
}

void TVoRTFReader::shapeEnd() {
  // FShape must be set when this runs, because s is dereferenced without a check.
  const std::unique_ptr<ShapeState> s = std::move(FShape);
  std::unique_ptr<TVoTextObjEx> obj;
  const bool hasBox = s->Right > s->Left && s->Bottom > s->Top;
  // A horizontal rule ignores any image held by the shape; its height is RuleHeight, else the box
  // height, else 0.
  if (s->HorizRule) {
    obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjHorizontalLine);
    if (hasBox) obj->SetWidth(s->Right - s->Left);
    obj->SetHeight(s->RuleHeight > 0 ? s->RuleHeight : hasBox ? s->Bottom - s->Top : 0);
    insertObject(std::move(obj), kObjectChar);
    return;
  }
  // A shape without a picture only lays out a text box, if one was recorded.
  if (!s->Image) {
    if (s->TextBox) s->applyLayout(*s->TextBox, FResult.WrittenByQuilletVersion);
    return;
  }
  obj = std::move(s->Image);
  s->applyLayout(*obj, FResult.WrittenByQuilletVersion);
  TVoObject* emb = obj->ObjRef();
  // The picture's own rotation wins; the shape's rotation is used only when the picture has none.
  if (emb && emb->fRotation == 0) emb->fRotation = s->Rotation;
  if (!s->Name.empty() && obj->Name().empty()) obj->SetName(s->Name);
  // A watermark is printed as a bitmap.
  if (s->Name.find(u"PowerPlusWaterMarkObj") != std::u16string::npos)
    obj->SetRenderMode(obj->RenderMode() | renderMask(TVoTextObjTextRenderMode::voPrintAsBitmap));
  FStack.push_back(FStack.back());  // placed with the formatting around the shape
  // The copied frame has OwnsPar false, so popping it afterwards does not also pop a paragraph
  // state.
  FStack.back().Dest = TVoRDS::rdsNorm;
  FStack.back().OwnsPar = false;
  placeImage(std::move(obj));
  FStack.pop_back();
}

// ---------------------------------------------------------------------------------------------
// horizontal lines

void TVoRTFReader::horizontalLineWord(const TVoRTFTagParams& e, int v) {
  const int which = e.DefaultValue;
  // Values 0, 1 and 2 are stored for the next line: offsets, colour and width, in that order.
  if (which >= 0 && which <= 2) {
    FHorzLine[static_cast<std::size_t>(which)] = v;
    return;
  }
  // "\vohzline" gives the height in points, "\vohzlinetw" in twips; either inserts the line.
  const std::int64_t height = which == 3 ? static_cast<std::int64_t>(v) * 20 : v;
  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjHorizontalLine);
  obj->SetHeight(clampTwips(height));
  if (FHorzLine[2] > 0) obj->SetWidth(clampTwips(FHorzLine[2]));
  // A zero offset or colour is not written as an extra property.
  if (FHorzLine[0]) obj->SetExtraProp(u"Offsets", platform::asciiToUtf16(std::to_string(FHorzLine[0])));
  if (FHorzLine[1]) obj->SetExtraProp(u"Color", platform::asciiToUtf16(std::to_string(FHorzLine[1])));
  // Cleared so that each line uses only the words written since the previous one.
  FHorzLine = {};
  insertObject(std::move(obj), kObjectChar);
}

}  // namespace folion::wp
