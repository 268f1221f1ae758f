#pragma once
// The inline text object as the paragraph sees it: an object that occupies one placeholder
// character and lives in one slot of its paragraph's object list. This is the minimal part the
// text storage needs; the object kinds, attributes and streams are built on top of it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace folion::wp {

class TParagraph;

enum class TVoTextObjType : std::uint8_t {
  voobjCustom = 0,
  voobjMergeField = 1,
  voobjHyperlink = 2,
  voobjBookmark = 3,
  voobjTextProtection = 4,
  voobjSPANStyle = 5,
  voobjCode = 6,
  voobjTextObject = 7,
  voobjReference = 8,
  voobjPageSize = 9,
  voobjPageProps = 10,
  voobjFootnote = 11,
  voobjImage = 12,
  voobjHorizontalLine = 13,
  voobjAnnotation = 14,
  voobjXMLTag = 15,
  voobjCDATA = 16,
  voobjCondition = 17,
};
// Set of object types: bit n = type n.
using TVoTextObjTypes = std::uint32_t;
constexpr TVoTextObjTypes textObjTypeBit(TVoTextObjType t) { return 1u << static_cast<unsigned>(t); }

// Mode bits the paragraph reads or writes (element n is bit n of FObjMode).
enum TVoTextObjModeBit : std::uint8_t {
  voobjUsedPairwise = 0,
  voobjIsOpening = 3,
  voobjIsClosing = 4,
  voobjIsUsed = 24,  // mark of the paragraph's mark-and-sweep, not persistent
};

class TVoTextObj {
public:
  explicit TVoTextObj(TVoTextObjType type = TVoTextObjType::voobjCustom);
  virtual ~TVoTextObj() = default;
  TVoTextObj(const TVoTextObj&) = delete;
  TVoTextObj& operator=(const TVoTextObj&) = delete;

  // A copy of the same class, attached to no slot; ParentParagraph is only named.
  virtual std::unique_ptr<TVoTextObj> CreateCopy(TParagraph* ForParentParagraph) const;

  std::int32_t RunningNr() const noexcept { return FRunningNr; }
  TVoTextObjType ObjType() const noexcept { return FObjType; }
  void SetObjType(TVoTextObjType t) noexcept { FObjType = t; }
  bool HasMode(TVoTextObjModeBit b) const noexcept { return (FObjMode >> b) & 1u; }
  void IncludeMode(TVoTextObjModeBit b) noexcept { FObjMode |= 1u << b; }
  void ExcludeMode(TVoTextObjModeBit b) noexcept { FObjMode &= ~(1u << b); }
  std::uint32_t ObjMode() const noexcept { return FObjMode; }
  // The paragraph whose slot holds the object; set and cleared by that paragraph only.
  TParagraph* ParentPar() const noexcept { return FParentParObj; }
  const std::u16string& Name() const noexcept { return FName; }
  void SetName(std::u16string name) { FName = std::move(name); }

protected:
  // Copies the fields of this base into a fresh copy.
  void CopyBaseTo(TVoTextObj& target) const;

private:
  friend class TParagraph;
  static std::atomic<std::int32_t> sRunningNr;

  std::int32_t FRunningNr;
  TVoTextObjType FObjType;
  std::uint32_t FObjMode = 0;
  TParagraph* FParentParObj = nullptr;
  std::u16string FName;
};

}  // namespace folion::wp
