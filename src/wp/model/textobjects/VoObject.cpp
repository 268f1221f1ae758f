/*
 * Embedded objects keep their contents as raw bytes in FData, next to a set of properties such as
 * size, names and file data. SaveVCL writes a framed stream: a marker, the class name, a
 * "key=value" property block, a 4-byte extension field and then the data. LoadVCL reads that frame
 * back, or takes the whole stream as data when the frame is not this class's. When a saved object
 * carries a stream name and is not forced to embed, its data is left out of the frame and fetched
 * later from the document through LoadStreamFromDocument. TVoObjectOwnerList owns objects through
 * unique_ptr, keeps a pointer set for lookups and sets each object's FOwnedBy back pointer, which
 * Document() follows.
 */
#include "wp/model/textobjects/VoObject.h"


#include "platform/core/Assert.h"
#include "platform/core/Errors.h"
#include "platform/core/ScopeGuard.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <charconv>
#include <cstring>

namespace folion::wp {

namespace {

// Shared by all objects; fetch_add returns the old value, so names run obj1, obj2 and so on.
std::atomic<std::uint32_t> gNameCounter{0};

// Property block: uint32 length, then "key=value\n" lines (UTF-8; values without line breaks).
void addProp(std::string& out, const char* key, std::u16string_view v) {
  // Empty values are not written, and line breaks become spaces, so every property stays on the
  // one line that ReadPropertyBlock expects.
  if (v.empty()) return;
  std::string s = platform::utf16ToUtf8(v);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  out += key;
  out += '=';
  out += s;
  out += '\n';
}

void addProp(std::string& out, const char* key, std::int64_t v) {
  // Zero values are not written either; when reading, a missing key takes the default value of the
  // scratch object.
  if (v == 0) return;
  out += key;
  out += '=';
  out += std::to_string(v);
  out += '\n';
}

// The whole text must be a number in int32 range: "12x", "" and "3000000000" are all rejected.
bool parseInt(std::string_view v, std::int32_t& out) {
  std::int64_t x = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || x < INT32_MIN || x > INT32_MAX) return false;
  out = static_cast<std::int32_t>(x);
  return true;
}

// Save and load both cut the class name to the same length, so that the name comparison in LoadVCL
// still matches.
std::string cutClassName(std::string name) {
  if (name.size() > TVoObject::voMaxStreamClassName) name.resize(TVoObject::voMaxStreamClassName);
  return name;
}

}  // namespace

void TVoObject::SaveToStream(platform::ByteStream& dest) const { dest.write(FData); }

bool TVoObject::LoadFromStream(platform::ByteStream& source) {
  FData = source.readBytes();
  return true;
}

// ForceEmbedding puts the data inside the stream, so the copy needs no document. If the copy's
// class name differs from the one saved, LoadVCL keeps the whole stream as raw data.
std::unique_ptr<TVoObject> TVoObject::CreateCopy() const {
  platform::MemoryStream m;
  const_cast<TVoObject*>(this)->SaveVCL(m, true);
  // The copy is of the same registered class, so that it reads its own header back.
  std::unique_ptr<TVoObject> copy = FNewOfClass ? FNewOfClass() : nullptr;
  if (!copy) copy = std::make_unique<TVoObject>();
  copy->FNewOfClass = FNewOfClass;
  m.setPosition(0);
  copy->LoadVCL(m);
  return copy;
}

bool TVoObject::UseForExtension(std::string_view ext) const {
  const std::string own = CurrentExt();
  return own != "???" && platform::asciiEqualsIgnoreCase(own, ext);
}

bool TVoObject::GetDefaultWH(std::int32_t& w, std::int32_t& h) const {
  w = FWidthTW;
  h = FHeightTW;
  // True only when both dimensions are positive.
  return w > 0 && h > 0;
}

bool TVoObject::ScaleWH(double factor) {
  // Rejects NaN, infinite, zero and negative factors, and results outside int32, leaving the size
  // unchanged.
  if (!std::isfinite(factor) || factor <= 0) return false;
  const double w = std::round(FWidthTW * factor), h = std::round(FHeightTW * factor);
  if (std::abs(w) > INT32_MAX || std::abs(h) > INT32_MAX) return false;
  FWidthTW = static_cast<std::int32_t>(w);
  FHeightTW = static_cast<std::int32_t>(h);
  return true;
}

bool TVoObject::GetContentsWHPix(std::int32_t& w, std::int32_t& h, int ppi) const {
  std::int32_t tw = 0, th = 0;
  if (!GetContentsWH(tw, th) || ppi <= 0) return false;
  // Twips to pixels, rounded half up: 100 twips at 96 ppi gives (9600 + 720) / 1440 = 7, where the
  // exact value is 6.67.
  w = static_cast<std::int32_t>((static_cast<std::int64_t>(tw) * ppi + 720) / 1440);
  h = static_cast<std::int32_t>((static_cast<std::int64_t>(th) * ppi + 720) / 1440);
  return true;
}

void TVoObject::Clear() {
  FData.clear();
  FLoadedExt.clear();
  ClearSubImages();
}

bool TVoObject::LoadFromString(std::string_view source) {
  platform::ReadOnlyMemoryStream s(source);
  return LoadFromStream(s);
}

bool TVoObject::LoadFromFile(const std::u16string& FileName, const InputLimits& limits) {
  std::error_code ec;
  const std::filesystem::path path{FileName};
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The size is checked before anything is read; the file name is stored only after a successful
  // load.
  if (ec || size > limits.maxPartBytes) return false;
  try {
    platform::MemoryStream s(platform::readFile(path));
    if (!LoadFromStream(s)) return false;
  } catch (const EVoError&) {
    return false;
  }
  FFileName = FileName;
  return true;
}

void TVoObject::SaveToFile(const std::u16string& FileName) const {
  platform::MemoryStream s;
  SaveToStream(s);
  platform::writeFileAtomic(std::filesystem::path{FileName}, s.data());
}

bool TVoObject::DataIs(std::string_view FileExtension) const {
  // The extension stored by LoadVCL takes priority over the class's own extension.
  if (!FLoadedExt.empty()) return platform::asciiEqualsIgnoreCase(FLoadedExt, FileExtension);
  return UseForExtension(FileExtension);
}

std::string TVoObject::WritePropertyBlock() const {
  std::string p;
  addProp(p, "WidthTW", FWidthTW);
  addProp(p, "HeightTW", FHeightTW);
  addProp(p, "ObjTag", FObjTag);
  addProp(p, "Rotation", fRotation);
  addProp(p, "WriteRTFMode", static_cast<int>(FWriteRTFMode));
  addProp(p, "UsePageWidth", FUsePageWidth ? 1 : 0);
  addProp(p, "Transparent", FTransparent ? 1 : 0);
  addProp(p, "CanvasXRes", FCanvasXRes);
  addProp(p, "CanvasYRes", FCanvasYRes);
  addProp(p, "StreamName", FStreamName);
  addProp(p, "objname", FObjName);
  addProp(p, "FileName", FFileName);
  addProp(p, "FileExtension", FAFileExtension);
  addProp(p, "LocationURL", FLocationURL);
  addProp(p, "Extra", FExtraString);
  addProp(p, "CustomHTMLWriteAttribute", FCustomHTMLWriteAttribute);
  addProp(p, "CreatedForClassName", FCreatedForClassName);
  return p;
}

// Each line must end in '\n' and contain '='; a missing newline, a missing '=', a bad number or a
// WriteRTFMode outside 0 to 3 gives false. An empty block succeeds and sets every field to the
// scratch object's defaults.
bool TVoObject::ReadPropertyBlock(std::string_view block) {
  // Parsed into a scratch object first: a malformed block leaves this object unchanged.
  TVoObject t;
  std::size_t i = 0;
  while (i < block.size()) {
    const std::size_t e = block.find('\n', i);
    if (e == std::string_view::npos) return false;
    const std::string_view line = block.substr(i, e - i);
    i = e + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view k = line.substr(0, eq), v = line.substr(eq + 1);
    std::int32_t n = 0;
    auto str = [&](std::u16string& f) { f = platform::utf8ToUtf16(v); };
    auto num = [&](std::int32_t& f) { return parseInt(v, f); };
    if (k == "WidthTW") {
      if (!num(t.FWidthTW)) return false;
    } else if (k == "HeightTW") {
      if (!num(t.FHeightTW)) return false;
    } else if (k == "ObjTag") {
      if (!num(t.FObjTag)) return false;
    } else if (k == "Rotation") {
      if (!num(t.fRotation)) return false;
    } else if (k == "WriteRTFMode") {
      if (!num(n) || n < 0 || n > 3) return false;
      t.FWriteRTFMode = static_cast<TVoObjectWriteRTFMode>(n);
    } else if (k == "UsePageWidth") {
      if (!num(n)) return false;
      t.FUsePageWidth = n != 0;
    } else if (k == "Transparent") {
      if (!num(n)) return false;
      t.FTransparent = n != 0;
    } else if (k == "CanvasXRes") {
      if (!num(t.FCanvasXRes)) return false;
    } else if (k == "CanvasYRes") {
      if (!num(t.FCanvasYRes)) return false;
    } else if (k == "StreamName") {
      str(t.FStreamName);
    } else if (k == "objname") {
      str(t.FObjName);
    } else if (k == "FileName") {
      str(t.FFileName);
    } else if (k == "FileExtension") {
      str(t.FAFileExtension);
    } else if (k == "LocationURL") {
      str(t.FLocationURL);
    } else if (k == "Extra") {
      str(t.FExtraString);
    } else if (k == "CustomHTMLWriteAttribute") {
      str(t.FCustomHTMLWriteAttribute);
    } else if (k == "CreatedForClassName") {
      str(t.FCreatedForClassName);
    }  // unknown properties are skipped
  }
  FWidthTW = t.FWidthTW;
  FHeightTW = t.FHeightTW;
  FObjTag = t.FObjTag;
  fRotation = t.fRotation;
  FWriteRTFMode = t.FWriteRTFMode;
  FUsePageWidth = t.FUsePageWidth;
  FTransparent = t.FTransparent;
  FCanvasXRes = t.FCanvasXRes;
  FCanvasYRes = t.FCanvasYRes;
  FStreamName = std::move(t.FStreamName);
  FObjName = std::move(t.FObjName);
  FFileName = std::move(t.FFileName);
  FAFileExtension = std::move(t.FAFileExtension);
  FLocationURL = std::move(t.FLocationURL);
  FExtraString = std::move(t.FExtraString);
  FCustomHTMLWriteAttribute = std::move(t.FCustomHTMLWriteAttribute);
  FCreatedForClassName = std::move(t.FCreatedForClassName);
  return true;
}

void TVoObject::SaveVCL(platform::ByteStream& data, bool ForceEmbedding, bool IgnoreStreamNames) {
  BeforeSave();
  // The name is written in the system code page, and LoadVCL converts its own name the same way
  // before comparing.
  const std::string name = platform::utf16ToSystem(platform::utf8ToUtf16(cutClassName(ClassName())));
  data.writeU16(voObjectStreamMarker);
  data.writeU16(static_cast<std::uint16_t>(name.size() + 1));
  data.write(name);
  data.writeU8(0);
  const std::string props = WritePropertyBlock();
  data.writeU32(static_cast<std::uint32_t>(props.size()));
  data.write(props);
  // With a stream name that is not ignored and no forced embedding, four zero bytes take the place
  // of the extension and the data. On loading, the empty extension then sends LoadVCL to
  // LoadStreamFromDocument.
  if (!FStreamName.empty() && !IgnoreStreamNames && !ForceEmbedding) {
    data.writeU32(0);
  } else {
    // "JPEG" is shortened to "JPG"; longer names are cut to 3 characters and shorter ones padded
    // with NUL, and a fourth NUL follows, so the field is always 4 bytes.
    std::string ext = platform::asciiUpper(CurrentExt());
    if (ext == "JPEG") ext = "JPG";
    ext.resize(3, '\0');
    data.write(ext);
    data.writeU8(0);
    SaveToStream(data);
  }
  AfterSave();
}

// Expects the layout SaveVCL writes, little-endian: a 2-byte marker, a 2-byte name length n that
// counts the trailing NUL, the name, a 4-byte property length, the properties, a 4-byte extension
// field and the data. For a class named "TFoo", n is 5 and the property length starts at offset 9.
bool TVoObject::LoadVCL(platform::ByteStream& data, bool CreateNewName, const InputLimits& limits) {
  limits.checkPartBytes(data.size(), "embedded object stream");
  BeforeLoadStream();
  data.setPosition(0);
  std::string all = data.readBytes();
  const std::string own = platform::utf16ToSystem(platform::utf8ToUtf16(cutClassName(ClassName())));
  bool headerMatches = false;
  std::size_t pos = 0;
  if (all.size() >= 4) {
    const auto marker = static_cast<std::uint16_t>(static_cast<unsigned char>(all[0]) |
                                                   (static_cast<unsigned char>(all[1]) << 8));
    const std::size_t n = static_cast<unsigned char>(all[2]) | (static_cast<unsigned char>(all[3]) << 8);
    // A stream with a foreign marker, a name length of 100 or more, or a name of another class is
    // treated as plain data.
    if (marker == voObjectStreamMarker && n >= 1 && n < 100 && all.size() >= 4 + n && all[3 + n] == '\0') {
      const std::string_view name(all.data() + 4, n - 1);
      headerMatches = platform::asciiEqualsIgnoreCase(name, own);
      pos = 4 + n;
    }
  }
  // Plain data gets no extension, so DataIs falls back to the class's own extension.
  if (!headerMatches) {
    FData = std::move(all);
    FLoadedExt.clear();
    FLoadStreamDone = true;
    if (CreateNewName) MakeUniqueName();
    AfterLoadStream();
    return true;
  }
  // From here the stream claims to be ours: every part must be there.
  if (all.size() - pos < 4) return false;
  std::uint32_t plen = 0;
  for (int b = 3; b >= 0; --b) plen = (plen << 8) | static_cast<unsigned char>(all[pos + static_cast<std::size_t>(b)]);
  pos += 4;
  if (plen > voMaxPropertyBlock || plen > all.size() - pos) return false;
  const std::string_view props(all.data() + pos, plen);
  pos += plen;
  if (all.size() - pos < 4) return false;
  // The extension stops at the first NUL within the 4-byte field; four zero bytes mean the data
  // was left out of the frame.
  const std::string ext(all.data() + pos, strnlen(all.data() + pos, 4));
  pos += 4;
  // Properties are applied only once every part has been found, and ReadPropertyBlock changes
  // nothing when it fails.
  if (!ReadPropertyBlock(props)) return false;
  FLoadedExt = ext;
  // The data is most of the stream: keep its buffer rather than copy a megabyte picture.
  all.erase(0, pos);
  FData = std::move(all);
  FLoadStreamDone = !ext.empty();
  if (CreateNewName) MakeUniqueName();
  if (!FLoadStreamDone && !FStreamName.empty()) LoadStreamFromDocument(limits);
  AfterLoadStream();
  return true;
}

IVoObjectDocument* TVoObject::Document() const {
  if (FDataCollection) return FDataCollection;
  return FOwnedBy ? FOwnedBy->Document() : nullptr;
}

// Asks the document for the data stored under FStreamName. FOnLoadStreamActive stops a nested call
// for the same object from asking again, and the ScopeExit resets it even when an exception leaves
// the function.
bool TVoObject::LoadStreamFromDocument(const InputLimits& limits) {
  IVoObjectDocument* doc = Document();
  if (!doc || FOnLoadStreamActive || FStreamName.empty() || doc->IgnoreStreamNames()) return false;
  FOnLoadStreamActive = true;
  ScopeExit done([this] { FOnLoadStreamActive = false; });
  platform::MemoryStream data;
  if (!doc->OnTextObjectLoadStream(*this, data)) return false;
  limits.checkPartBytes(data.size(), "embedded object stream");
  data.setPosition(0);
  if (!LoadFromStream(data)) return false;
  FLoadStreamDone = true;
  return true;
}

void TVoObject::MakeUniqueName() {
  FObjName = platform::utf8ToUtf16("obj" + std::to_string(gNameCounter.fetch_add(1) + 1));
}

// ---------------------------------------------------------------------------------------------

TVoObjectOwnerList::~TVoObjectOwnerList() { Clear(); }

// Takes ownership and sets the object's back pointer to this list. FIndex mirrors FItems for the
// Contains lookups.
TVoObject* TVoObjectOwnerList::Add(std::unique_ptr<TVoObject> obj) {
  VO_ASSERT(obj != nullptr, "adding no embedded object");
  VO_ASSERT(obj->FOwnedBy == nullptr || obj->FOwnedBy == this, "embedded object has another owner");
  TVoObject* raw = obj.get();
  if (Contains(raw)) return raw;
  raw->FOwnedBy = this;
  FIndex.insert(raw);
  FItems.push_back(std::move(obj));
  return raw;
}

// Gives ownership back to the caller and clears the back pointer; an object that is not in the
// list yields null.
std::unique_ptr<TVoObject> TVoObjectOwnerList::Remove(const TVoObject* obj) {
  if (!Contains(obj)) return nullptr;
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (it->get() == obj) {
      std::unique_ptr<TVoObject> out = std::move(*it);
      FItems.erase(it);
      FIndex.erase(obj);
      out->FOwnedBy = nullptr;
      return out;
    }
  return nullptr;
}

void TVoObjectOwnerList::Clear() {
  FIndex.clear();
  FItems.clear();
}

}  // namespace folion::wp
