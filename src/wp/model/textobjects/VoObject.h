#pragma once
// Embedded objects (images, text boxes, controls) that text objects refer to, the list that owns
// them, and their object stream: marker 3601, class name, property block, format extension, data.

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace folion::wp {

class IVoRTFDocument;

enum class TVoObjectWriteRTFMode : std::uint8_t { wobAutomatic, wobOnlyStandard, wobOnlyRTF, wobBoth };

class TVoObjectOwnerList;
class TVoObject;
class TVoObjectClassRegistry;

// Makes a new, empty object of one class.
using TVoObjectFactory = std::function<std::unique_ptr<TVoObject>()>;

// What embedded objects and text objects ask of the document that holds them. The document
// implements it; a document without it keeps objects where they are and has no outside streams.
class IVoObjectDocument {
public:
  virtual ~IVoObjectDocument() = default;
  // The list that owns the document's embedded objects (its own, or the shared properties
  // object's); nullptr when it keeps none.
  virtual TVoObjectOwnerList* ObjectOwnerList() = 0;
  // Objects are always embedded: stream names are neither written nor asked for.
  virtual bool IgnoreStreamNames() const { return false; }
  // OnTextObjectLoadStream: writes the data kept outside the document under obj.FStreamName
  // into `data`; false when there is none.
  virtual bool OnTextObjectLoadStream(TVoObject& /*obj*/, platform::ByteStream& /*data*/) { return false; }
  // The object classes data loaded into the document's objects is made with (observed); none:
  // data of a format names no class and stays unloaded.
  virtual const TVoObjectClassRegistry* ObjectClasses() const { return nullptr; }
};

class TVoObject {
public:
  static constexpr std::uint16_t voObjectStreamMarker = 3601;
  // Longest class name written into an object stream.
  static constexpr std::size_t voMaxStreamClassName = 98;
  // A property block larger than this is not a property block.
  static constexpr std::uint32_t voMaxPropertyBlock = 1u << 20;

  TVoObject() = default;
  virtual ~TVoObject() = default;
  TVoObject(const TVoObject&) = delete;
  TVoObject& operator=(const TVoObject&) = delete;

  // The registered class name ("TVoObject" for the base).
  virtual std::string ClassName() const { return "TVoObject"; }
  // The format extension of the data; "???" when the class has none.
  virtual std::string CurrentExt() const { return "???"; }
  virtual bool IsEmpty() const { return FData.empty(); }
  virtual bool IsBitmap() const { return false; }
  // The data as stored (the base keeps the bytes as they are).
  virtual void SaveToStream(platform::ByteStream& dest) const;
  virtual bool LoadFromStream(platform::ByteStream& source);
  virtual void BeforeLoadStream() {}
  // After LoadVCL has put new data in place: classes that derive state from their data
  // (an image's format and size) read it again.
  virtual void AfterLoadStream() {}
  virtual void BeforeSave() {}
  virtual void AfterSave() {}
  // Size of the contents in twips; false when the object has none of its own.
  virtual bool GetContentsWH(std::int32_t& w, std::int32_t& h) const {
    w = FWidthTW;
    h = FHeightTW;
    return w > 0 && h > 0;
  }
  virtual void ClearSubImages() {}
  // Takes a named part (the frames of a multi-image object); false when the class has none.
  virtual bool AddSubImage(std::u16string_view /*name*/, std::unique_ptr<TVoObject> /*SubObj*/) { return false; }
  // A copy for another document (the data and published properties). An object a class
  // registry made is copied by the same class's factory; others copy as the base object unless
  // their class overrides this.
  virtual std::unique_ptr<TVoObject> CreateCopy() const;

  // ---- what classes give content; the base has none of it ----
  // True when the class reads data of this format (compared without regard to case).
  virtual bool UseForExtension(std::string_view ext) const;
  virtual bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool on) { FTransparent = on; }
  virtual bool IsTransparent() const { return GetTransparent(); }
  virtual bool IsAnimated() const { return false; }
  // Whether the object writes a picture form of itself into RTF; readers then drop the
  // alternative picture written after the object's own data.
  virtual bool CanSaveAsRTF(bool /*AllowBinary*/) const { return false; }
  virtual bool HasGPPImage() const { return false; }
  virtual bool NeedTempBitmapStretchDraw() const { return false; }
  virtual std::int32_t GetMinWidth() const { return 0; }
  virtual std::int32_t GetMinHeight() const { return 0; }
  // The size a new object takes (twips); false when the class has no preference.
  virtual bool GetDefaultWH(std::int32_t& w, std::int32_t& h) const;
  // Scales the stored size; refuses factors that are not finite and positive or would leave
  // the int32 range.
  virtual bool ScaleWH(double factor);
  // The contents' size in pixels at ppi pixels per inch.
  bool GetContentsWHPix(std::int32_t& w, std::int32_t& h, int ppi) const;
  // Whether the object may be freed now (classes that are being edited say no).
  virtual bool MayFree() const { return true; }
  // Drops the data and the sub-images.
  virtual void Clear();
  // Writes smaller data where the class can; false when nothing changed.
  virtual bool Compress() { return false; }
  bool LoadFromString(std::string_view source);
  // False for a missing, unreadable or oversized file.
  bool LoadFromFile(const std::u16string& FileName, const InputLimits& limits = InputLimits::defaults());
  void SaveToFile(const std::u16string& FileName) const;
  // True when the data is of this format: the loaded extension or, failing that, CurrentExt.
  bool DataIs(std::string_view FileExtension) const;
  const char* DataPtr() const noexcept { return FData.data(); }
  std::size_t DataLen() const noexcept { return FData.size(); }

  // Writes the object stream. Without data (a stream name the document keeps outside) the
  // extension and the data give way to four 0 bytes.
  void SaveVCL(platform::ByteStream& data, bool ForceEmbedding = false, bool IgnoreStreamNames = false);
  // Reads an object stream; false (object unchanged) when the property block is malformed.
  // A stream that does not start with this class's header is taken whole as data. An object
  // whose data is kept under a stream name asks its document (OnTextObjectLoadStream) once;
  // until that delivers, FLoadStreamDone stays false.
  bool LoadVCL(platform::ByteStream& data, bool CreateNewName = false,
               const InputLimits& limits = InputLimits::defaults());
  void MakeUniqueName();

  // ---- published properties ----
  std::int32_t FWidthTW = 0, FHeightTW = 0;
  std::int32_t FObjTag = 0, fRotation = 0;
  std::u16string FStreamName, FObjName, FFileName, FURL, FLocationURL, FExtraString, FCustomHTMLWriteAttribute,
      FCreatedForClassName, FAFileExtension;
  bool FUsePageWidth = false, FTransparent = false;
  TVoObjectWriteRTFMode FWriteRTFMode = TVoObjectWriteRTFMode::wobAutomatic;
  std::int32_t FCanvasXRes = 0, FCanvasYRes = 0;
  bool FLoadStreamDone = false;
  // Set while OnTextObjectLoadStream runs: a nested load does not ask again.
  bool FOnLoadStreamActive = false;
  // The document the object belongs to (observed); the owner list's document when not set.
  IVoObjectDocument* FDataCollection = nullptr;
  IVoObjectDocument* Document() const;
  // Asks the document for data kept under the stream name; true when it arrived and loaded.
  bool LoadStreamFromDocument(const InputLimits& limits = InputLimits::defaults());

  const std::string& Data() const noexcept { return FData; }
  void SetData(std::string d) { FData = std::move(d); }
  // The extension read with the last object stream ("" when the data was kept outside).
  const std::string& LoadedExtension() const noexcept { return FLoadedExt; }
  TVoObjectOwnerList* OwnedBy() const noexcept { return FOwnedBy; }

protected:
  std::string FData;
  std::string FLoadedExt;

private:
  friend class TVoObjectOwnerList;
  friend class TVoObjectClassRegistry;
  std::string WritePropertyBlock() const;
  bool ReadPropertyBlock(std::string_view block);
  TVoObjectOwnerList* FOwnedBy = nullptr;
  // The factory of the class registry entry that made this object: copies need no registry.
  TVoObjectFactory FNewOfClass;
};

// The list of a document (or of a properties object shared by documents) that owns embedded
// objects. A document frees only its own list; objects of a shared list outlive it.
class TVoObjectOwnerList {
public:
  TVoObjectOwnerList() = default;
  ~TVoObjectOwnerList();
  TVoObjectOwnerList(const TVoObjectOwnerList&) = delete;
  TVoObjectOwnerList& operator=(const TVoObjectOwnerList&) = delete;

  // The document the list belongs to; objects added take it as theirs.
  void SetDocument(IVoObjectDocument* doc) noexcept { FDocument = doc; }
  IVoObjectDocument* Document() const noexcept { return FDocument; }
  TVoObject* Add(std::unique_ptr<TVoObject> obj);
  bool Contains(const TVoObject* obj) const { return FIndex.count(obj) != 0; }
  // Gives the object back to the caller; nullptr when it is not in the list.
  std::unique_ptr<TVoObject> Remove(const TVoObject* obj);
  std::size_t Count() const noexcept { return FItems.size(); }
  TVoObject* Item(std::size_t i) const { return i < FItems.size() ? FItems[i].get() : nullptr; }
  void Clear();

private:
  std::vector<std::unique_ptr<TVoObject>> FItems;
  std::unordered_set<const TVoObject*> FIndex;
  IVoObjectDocument* FDocument = nullptr;
};

}  // namespace folion::wp
