#pragma once
// An object attached to a paragraph rather than to a character (an in-place editor, a report
// band decoration). The model keeps the list and tells each object about text changes; the
// painting and mouse operations are added by the rendering and editor layers on top.

#include <cstdint>
#include <memory>
#include <string>

namespace folion::wp {

class TParagraph;

enum class TParagraphObjPosition : std::uint8_t { wrmTopLeft, wrmTopRight, wrmBottomLeft, wrmBottomRight };

class TCustomParagraphObj {
public:
  TCustomParagraphObj() = default;
  virtual ~TCustomParagraphObj() = default;
  TCustomParagraphObj(const TCustomParagraphObj&) = delete;
  TCustomParagraphObj& operator=(const TCustomParagraphObj&) = delete;

  virtual std::unique_ptr<TCustomParagraphObj> CreateCopy() const;
  virtual void Assign(const TCustomParagraphObj& Source);
  virtual std::string AsString() const { return {}; }
  virtual std::string ExtraAsString() const { return {}; }
  virtual std::string PropsAsXML() const { return {}; }
  // Called by the paragraph after every change of its text.
  virtual void ParagraphTextChanged() {}

  TParagraph* FParentPar = nullptr;  // set by the paragraph that holds the object
  TParagraphObjPosition FPosition = TParagraphObjPosition::wrmTopLeft;
  std::int32_t FParagraphObjTyp = 0;
  std::unique_ptr<TCustomParagraphObj> FNext;  // the list is singly linked and owned
};

}  // namespace folion::wp
