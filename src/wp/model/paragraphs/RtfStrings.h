#pragma once
// TVoRtfStrings: a text block seen as a list of strings, one per top-level paragraph. New
// paragraphs take the document's default character attributes.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

class IVoParagraphBlock;
class TParagraph;
class TVoRTFProps;

// The minimal string list the view implements.
class TVoStringList {
public:
  virtual ~TVoStringList() = default;
  virtual std::int32_t Count() const = 0;
  virtual std::u16string Get(std::int32_t i) const = 0;
  virtual void Put(std::int32_t i, std::u16string_view s) = 0;
  virtual void Insert(std::int32_t i, std::u16string_view s) = 0;
  virtual std::int32_t Add(std::u16string_view s) = 0;
  virtual void Delete(std::int32_t i) = 0;
  virtual void Clear() = 0;
};

class TVoRtfStrings final : public TVoStringList {
public:
  TVoRtfStrings(IVoParagraphBlock& block, TVoRTFProps& props) : data(&block), FProps(&props) {}

  std::int32_t Count() const override;
  // The paragraph's text; with FStringsCodePage ≠ 0 only what that code page can hold survives.
  // An index outside 0…Count − 1 raises "Wrong Index".
  std::u16string Get(std::int32_t i) const override;
  // Replaces the text; tables and rows are left alone.
  void Put(std::int32_t i, std::u16string_view s) override;
  void Insert(std::int32_t i, std::u16string_view s) override;
  std::int32_t Add(std::u16string_view s) override;
  void Delete(std::int32_t i) override;
  void Clear() override;

  bool FLocked = false;
  int FStringsCodePage = 0;
  IVoParagraphBlock* data;

private:
  TParagraph* At(std::int32_t i) const;
  TParagraph* NewPar(std::u16string_view s) const;
  void Changed() const;
  TVoRTFProps* FProps;
};

}  // namespace folion::wp
