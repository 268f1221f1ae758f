#pragma once
// One element of the XML element tree: a start tag with its attributes, content and children, a
// text node or a CDATA section. Elements own their children; the parent and the owning tree are
// observed. Deep trees are torn down, copied and compared without recursion.

#include "wp/xml/CustomXMLInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoCustomXMLTree;

// Bits of TVoXMLOneLevel::FModes.
enum : std::uint32_t {
  voxmlModeCData = 1,          // a CDATA section
  voxmlModeTextAsChildren = 2, // text read inside becomes text-node children
  voxmlModeChildrenOnly = 8,   // written as start tag, children, end tag, without own content
};

class TVoXMLOneLevel {
public:
  TVoXMLOneLevel() = default;
  explicit TVoXMLOneLevel(std::string_view name) { SetName(name); }
  TVoXMLOneLevel(const TVoXMLOneLevel&) = delete;
  TVoXMLOneLevel& operator=(const TVoXMLOneLevel&) = delete;
  virtual ~TVoXMLOneLevel();

  const std::string& GetName() const noexcept { return FName; }
  // Lookups compare without regard to case in place, so no lower-case copy is kept per element.
  std::string GetLowercaseName() const;
  void SetName(std::string_view name) { FName.assign(name); }

  int Count() const noexcept { return static_cast<int>(FChildren.size()); }
  TVoXMLOneLevel* Item(int index) const { return FChildren.at(static_cast<std::size_t>(index)).get(); }
  TVoXMLOneLevel* Parent() const noexcept { return FParent; }
  // Place among the parent's children (0 without parent), kept current, so walking siblings of a
  // long body costs no search.
  int IndexInParent() const noexcept { return FIndexInParent; }
  TVoXMLOneLevel* NextSibling() const noexcept;
  TVoXMLOneLevel* PreviousSibling() const noexcept;
  bool IsCData() const noexcept { return (FModes & voxmlModeCData) != 0; }

  // Child by name, compared without regard to case; text nodes are skipped.
  TVoXMLOneLevel* Find(std::string_view tagName) const;
  // Walks a "/"-separated path from this element; none when a step is missing or empty.
  TVoXMLOneLevel* FindPath(std::string_view tagPathName) const;
  // Walks the path and creates each missing step; none only for an empty step.
  TVoXMLOneLevel* AddTag(std::string_view tagPathName);
  TVoXMLOneLevel* AppendTag(std::string_view name);
  TVoXMLOneLevel* AppendTagIfNotExists(std::string_view name);
  // Takes ownership of an element made elsewhere (for example by Duplicate) as the last child.
  TVoXMLOneLevel* AppendChild(std::unique_ptr<TVoXMLOneLevel> child);
  // Removes and frees a child; false when it is not a child of this element.
  bool RemoveChild(const TVoXMLOneLevel* child);

  const std::string& GetContent() const noexcept { return FContent; }
  // The content as text: UTF-8 content as such, other content in the system code page.
  std::u16string GetContentText() const;
  std::string GetContentUTF8() const;
  // The content as an integer (decimal, or hexadecimal after "$" or "0x"); 0 when it is none.
  std::int32_t GetContentInt() const;
  void SetContent(std::string bytes, bool isUTF8);
  // Stores text as UTF-8 when the owning tree writes UTF-8, else in the system code page.
  void SetContentText(std::u16string_view text);

  std::string GetParamValue(std::string_view name) const;
  // Sets or appends the attribute; an empty value removes it unless the tree keeps empty ones.
  void SetParamValue(std::string_view name, std::string_view value);
  bool HasParam(std::string_view name) const;
  std::string ParamValueDef(std::string_view name, std::string_view defaultValue) const;
  // Sets every attribute of `incoming` (the append mode's merge).
  void MergeParams(TVoXMLParams&& incoming);

  // Frees the children and clears attributes, content and comment; the name stays.
  void Clear();
  // A deep copy without parent (same owning tree).
  std::unique_ptr<TVoXMLOneLevel> Duplicate() const;
  // Same name, attributes in order, content, comment, kind, empty-element form and children.
  bool SameAs(const TVoXMLOneLevel& other) const;

  TVoXMLParams FParams;
  std::string FContent;
  bool FContentIsUTF8 = false;
  std::string FTextAfter;
  bool FIsClosed = false;
  bool FIsText = false;
  std::uint32_t FModes = 0;
  std::string FComment;
  int FReadPos = 0;
  bool FIsNew = false;
  bool FSelected = false;
  bool FWriteLineBreak = false;
  bool FWriteLineBreakForParams = false;
  TVoCustomXMLTree* FOwnerTree = nullptr;
  // Append mode: the next text read for this element replaces its content.
  bool FReplaceContent = false;

protected:
  // A new, empty element of the same class (Duplicate and the tree's element factory use it).
  virtual std::unique_ptr<TVoXMLOneLevel> NewInstance() const { return std::make_unique<TVoXMLOneLevel>(); }

private:
  friend class TVoCustomXMLTree;
  friend void destroyXMLElements(std::vector<std::unique_ptr<TVoXMLOneLevel>>&& elements);
  TVoXMLOneLevel* NewChild(std::string_view name);
  const TVoXMLParam* FindParam(std::string_view name) const;

  std::string FName;
  std::vector<std::unique_ptr<TVoXMLOneLevel>> FChildren;
  TVoXMLOneLevel* FParent = nullptr;
  int FIndexInParent = 0;
};

// Frees a list of elements and all their descendants without recursion.
void destroyXMLElements(std::vector<std::unique_ptr<TVoXMLOneLevel>>&& elements);

}  // namespace folion::wp
