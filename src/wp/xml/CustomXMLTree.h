#pragma once
// The XML element tree: reads XML into elements under an invisible root, finds and creates
// elements by "/"-separated paths, and writes the tree back. It never rejects input: it closes
// what is left open, keeps comments with the element that follows them, and attaches elements
// nested deeper than InputLimits::maxNestingDepth to the deepest allowed level.

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "wp/xml/CustomXMLInterface.h"
#include "wp/xml/XMLOneLevel.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

using TVoXMLItemFactory = std::function<std::unique_ptr<TVoXMLOneLevel>()>;

class TVoCustomXMLTree : public TVoCustomXMLInterface {
public:
  explicit TVoCustomXMLTree(const InputLimits& limits = InputLimits::defaults());
  ~TVoCustomXMLTree() override;

  // Reading replaces the tree; the Append forms merge into it. File errors raise EFileError,
  // input beyond InputLimits::maxPartBytes raises ELimitExceeded; malformed XML never raises.
  void LoadFromFile(const std::filesystem::path& fileName);
  void LoadFromStream(platform::ByteStream& stream);
  void LoadFromString(std::string_view text);
  void AppendFromFile(const std::filesystem::path& fileName);
  void AppendFromStream(platform::ByteStream& stream);
  void AppendFromString(std::string_view text);

  // The whole tree as XML. SaveToFile writes beside the target and renames, so a failure leaves
  // the previous file intact.
  void SaveToFile(const std::filesystem::path& fileName);
  void SaveToStream(platform::ByteStream& stream);
  std::string AsANSIString();

  TVoXMLOneLevel& Root() noexcept { return *FRoot; }
  const TVoXMLOneLevel& Root() const noexcept { return *FRoot; }
  // Path from the root, compared in lower case; none when a step is missing.
  TVoXMLOneLevel* Find(std::string_view tagPathName) const;
  // Path from the root, created where missing; raises EVoXMLError when no element results.
  TVoXMLOneLevel* TagByName(std::string_view tagPathName);
  // Depth-first search of the whole tree, without regard to case.
  TVoXMLOneLevel* FindRecursive(std::string_view tagName) const;
  // Attribute of the first element FindRecursive finds, or its content when paramName is empty.
  std::string ValueOf(std::string_view tagName, std::string_view paramName) const;
  // Removes every element and the reading state; switches and encoding stay.
  void Clear();

  // A new element of the tree's element class.
  std::unique_ptr<TVoXMLOneLevel> CreateItem() const;

  // Undo and redo over saved tree texts.
  void SaveUndoState();
  bool Undo();
  bool Redo();
  bool CanUndo() const noexcept { return !FUndoList.empty(); }
  bool CanRedo() const noexcept { return !FRedoList.empty(); }

  const InputLimits& Limits() const noexcept { return FLimits; }
  void SetLimits(const InputLimits& limits) { FLimits = limits; }

  TVoXMLItemFactory FItemClass;
  TVoXMLOneLevel* FCurrentItem = nullptr;
  std::string FLastComment;
  int FReadCount = 0;
  bool FAppendMode = false;
  bool FReadingStyle = false;
  bool FModified = false;
  // Text of comments inside a STYLE element in HTML mode.
  std::string FStyleText;
  // Writer switches: leave out elements without children, content and attributes; write every
  // element without children and content in the empty-element form.
  bool FOmitEmptyElements = false;
  bool FWriteEmptyAsClosed = false;

protected:
  TVoXMLOneLevel* DoStartTag(std::string_view name, TVoXMLParams&& params, bool isClosed,
                             std::size_t position) override;
  void DoEndTag(const TVoXMLStackEntry& entry, bool implicit) override;
  void DoText(std::string_view raw, bool followedByEndTag) override;
  void DoComment(std::string text) override;
  void DoCData(std::string_view bytes) override;

private:
  void Read(std::string_view text, bool append);
  void WriteTree();
  void WriteElementStart(const TVoXMLOneLevel& item, bool& opened);

  InputLimits FLimits;
  // Set while reading: a hook that reads or writes this same tree would break the open-tag stack.
  bool FBusy = false;
  // Size of the last text read or written: the output buffer starts that large instead of
  // growing through many copies of a big part.
  std::size_t FSizeHint = 0;
  std::unique_ptr<TVoXMLOneLevel> FRoot;
  std::vector<std::string> FUndoList;
  std::vector<std::string> FRedoList;
};

}  // namespace folion::wp
