/*
 * Builds the element tree on top of the scanner. Read prepares the reading state and calls
 * ReadXML, whose events (DoStartTag, DoEndTag, DoText, DoComment, DoCData) append TVoXMLOneLevel
 * children under FRoot. FCurrentItem marks where new children go, and the scanner's stack keeps
 * what DoStartTag returned so DoEndTag can step back out. Writing walks the children with an
 * explicit frame stack and emits tags and text into FData through the interface's writer
 * primitives. FBusy blocks re-entry from hooks while either direction runs, and undo and redo keep
 * whole serialized texts that are restored by reloading.
 */
#include "wp/xml/CustomXMLTree.h"

#include "platform/core/Assert.h"
#include "platform/core/ScopeGuard.h"
#include "platform/text/CaseMapping.h"
#include "wp/xml/XMLError.h"

#include <system_error>

namespace folion::wp {

using platform::asciiEqualsIgnoreCase;

// The root is an ordinary element with no tag of its own; FCurrentItem starts on it, so the first
// elements read become its children.
TVoCustomXMLTree::TVoCustomXMLTree(const InputLimits& limits) : FLimits(limits) {
  FRoot = std::make_unique<TVoXMLOneLevel>();
  FRoot->FOwnerTree = this;
  FCurrentItem = FRoot.get();
}

TVoCustomXMLTree::~TVoCustomXMLTree() = default;

// FItemClass lets a caller supply a subclass of the element. The const_cast is needed only because
// this method is const while the element stores a mutable owner.
std::unique_ptr<TVoXMLOneLevel> TVoCustomXMLTree::CreateItem() const {
  std::unique_ptr<TVoXMLOneLevel> item = FItemClass ? FItemClass() : std::make_unique<TVoXMLOneLevel>();
  item->FOwnerTree = const_cast<TVoCustomXMLTree*>(this);
  return item;
}

void TVoCustomXMLTree::Clear() {
  // The vector is cleared after the move because a moved-from vector is valid but holds
  // unspecified contents. Switches such as FHTMLMode and FEncoding are not reset here.
  destroyXMLElements(std::move(FRoot->FChildren));
  FRoot->FChildren.clear();
  FRoot->FContent.clear();
  FCurrentItem = FRoot.get();
  FLastComment.clear();
  FStyleText.clear();
  FXMLStyleSheet.clear();
  FXMLDeclaration.clear();
  FSizeHint = 0;
  FReadCount = 0;
  FModified = false;
}

// ---------------------------------------------------------------------------------------------
// Reading

void TVoCustomXMLTree::LoadFromFile(const std::filesystem::path& fileName) {
  // If the size cannot be read, the check is skipped here; Read checks the size of the loaded text
  // again before scanning.
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (!ec) FLimits.checkPartBytes(size, fileName.string());
  const std::string text = platform::readFile(fileName);
  Read(text, false);
}

void TVoCustomXMLTree::LoadFromStream(platform::ByteStream& stream) {
  // The remaining size is checked before any bytes are read, so an oversized stream is refused
  // before it is loaded.
  FLimits.checkPartBytes(stream.remaining(), "XML stream");
  const std::string text = stream.readBytes();
  Read(text, false);
}

void TVoCustomXMLTree::LoadFromString(std::string_view text) { Read(text, false); }

void TVoCustomXMLTree::AppendFromFile(const std::filesystem::path& fileName) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (!ec) FLimits.checkPartBytes(size, fileName.string());
  const std::string text = platform::readFile(fileName);
  Read(text, true);
}

void TVoCustomXMLTree::AppendFromStream(platform::ByteStream& stream) {
  FLimits.checkPartBytes(stream.remaining(), "XML stream");
  const std::string text = stream.readBytes();
  Read(text, true);
}

void TVoCustomXMLTree::AppendFromString(std::string_view text) { Read(text, true); }

void TVoCustomXMLTree::Read(std::string_view text, bool append) {
  VO_ASSERT(!FBusy, "XML tree read or written again from one of its own hooks");
  FLimits.checkPartBytes(text.size(), "XML text");
  if (append) {
    // Every existing element loses its FIsNew and FReplaceContent marks, so after an append only
    // elements touched by this read carry them. An explicit stack replaces recursion so that deep
    // trees cannot exhaust the call stack.
    std::vector<TVoXMLOneLevel*> pending{FRoot.get()};
    while (!pending.empty()) {
      TVoXMLOneLevel* item = pending.back();
      pending.pop_back();
      item->FIsNew = false;
      item->FReplaceContent = false;
      for (const auto& child : item->FChildren) pending.push_back(child.get());
    }
  } else {
    Clear();
  }
  // The hint grows with each append. For example, a 10000-byte load followed by a 2000-byte append
  // gives a hint of 12000 for the next write.
  FSizeHint = append ? FSizeHint + text.size() : text.size();
  ValueRestorer appendMode(FAppendMode, append);
  FCurrentItem = FRoot.get();
  FReadCount = 0;
  FReadingStyle = false;
  FLastComment.clear();
  FBusy = true;
  // On leaving this scope the cursor goes back to the root, the open-tag stack is emptied and
  // FBusy drops, so a later read starts from a clean state.
  ScopeExit reset([this] {
    FCurrentItem = FRoot.get();
    FStack.clear();
    FBusy = false;
  });
  ReadXML(text);
  // A plain load leaves the tree equal to its input, while an append has changed it.
  FModified = append;
}

TVoXMLOneLevel* TVoCustomXMLTree::DoStartTag(std::string_view name, TVoXMLParams&& params, bool isClosed,
                                             std::size_t /*position*/) {
  TVoXMLOneLevel* parent = FCurrentItem;
  // Past the nesting limit, elements go to the deepest allowed level instead of deeper: the tree
  // stays shallow enough for every consumer, and no input is rejected.
  const bool capped = FStack.size() >= FLimits.maxNestingDepth;
  TVoXMLOneLevel* item = nullptr;
  if (FAppendMode) {
    // In append mode a start tag merges into the existing child that Find returns, and the next
    // text read for it replaces the old content.
    item = parent->Find(name);
    if (item) {
      item->MergeParams(std::move(params));
      item->FReplaceContent = true;
    }
  }
  if (!item) {
    item = parent->AppendChild(CreateItem());
    item->SetName(name);
    item->FParams = std::move(params);
    item->FIsClosed = isClosed;
    item->FIsNew = true;
  }
  // A pending comment is attached to the element that follows it.
  if (!FLastComment.empty()) item->FComment = std::move(FLastComment);
  FLastComment.clear();
  // FReadPos numbers the elements in the order they are read, starting at 1 for each read.
  item->FReadPos = ++FReadCount;
  // A closed tag gets no stack Data, and FCurrentItem stays on the parent.
  if (isClosed) return nullptr;
  if (FHTMLMode && asciiEqualsIgnoreCase(name, "style")) FReadingStyle = true;
  // Returning the parent makes the matching end tag restore the parent as current, so the capped
  // elements end up as siblings.
  if (capped) return parent;
  FCurrentItem = item;
  return item;
}

void TVoCustomXMLTree::DoEndTag(const TVoXMLStackEntry& entry, bool /*implicit*/) {
  if (FReadingStyle && asciiEqualsIgnoreCase(entry.Name, "style")) FReadingStyle = false;
  // The entry has already been popped, so the new top's Data is the enclosing element. An empty
  // stack or a null Data falls back to the root.
  FCurrentItem = FStack.empty() || !FStack.back().Data ? FRoot.get() : FStack.back().Data;
}

void TVoCustomXMLTree::DoText(std::string_view raw, bool followedByEndTag) {
  if (raw.empty()) return;
  TVoXMLOneLevel* current = FCurrentItem;
  bool blank = true;
  for (char c : raw) {
    if (static_cast<unsigned char>(c) > 32) {
      blank = false;
      break;
    }
  }
  // Blank text is the layout of the file (line breaks, indentation) unless it is the whole
  // content of an element, as in <w:t xml:space="preserve"> </w:t>.
  if (blank && (!followedByEndTag || current->Count() > 0 || (current->FModes & voxmlModeTextAsChildren))) return;
  std::string text = DecodeText(raw);
  // FOnText sees the decoded text even when decoding leaves nothing.
  if (FOnText) FOnText(text);
  if (text.empty()) return;

  if (current->Count() > 0) {
    // Text that follows a CDATA child is stored on that child, and the writer emits it directly
    // after the section.
    TVoXMLOneLevel* last = current->Item(current->Count() - 1);
    if (last->IsCData()) {
      last->FTextAfter += text;
      return;
    }
  }
  if ((current->FModes & voxmlModeTextAsChildren) || (current->Count() > 0 && FAllowTextOutsideOfTags)) {
    TVoXMLOneLevel* node = current->AppendChild(CreateItem());
    node->FIsText = true;
    node->FContent = std::move(text);
    node->FContentIsUTF8 = FHasUTF8;
    node->FIsNew = true;
    return;
  }
  // Only the first text after a merge replaces the old content; later pieces of the same element
  // append to it.
  if (current->FReplaceContent) {
    current->FContent = std::move(text);
    current->FContentIsUTF8 = false;
    current->FReplaceContent = false;
  } else {
    current->FContent += text;
  }
  // The flag is never cleared here, so once any piece produced UTF-8 the whole content is treated
  // as UTF-8.
  if (FHasUTF8) current->FContentIsUTF8 = true;
}

void TVoCustomXMLTree::DoComment(std::string text) {
  if (FHTMLMode && FReadingStyle) {
    FStyleText += text;
    FStyleText += kVoXMLLineBreak;
    return;
  }
  // Consecutive comments share one pending string. For example, "a" followed by "b" gives "a
  // -->\r\n <!-- b".
  if (FLastComment.empty()) {
    FLastComment = std::move(text);
  } else {
    FLastComment += " -->";
    FLastComment += kVoXMLLineBreak;
    FLastComment += " <!-- ";
    FLastComment += text;
  }
}

void TVoCustomXMLTree::DoCData(std::string_view bytes) {
  TVoXMLOneLevel* item = FCurrentItem->AppendChild(CreateItem());
  item->SetName("CDATA");
  item->FModes |= voxmlModeCData;
  item->FIsClosed = true;
  item->FContent.assign(bytes);
  // CDATA bytes are not decoded, so their encoding follows the input's UTF-8 setting.
  item->FContentIsUTF8 = FUTF8;
  item->FIsNew = true;
}

// ---------------------------------------------------------------------------------------------
// Paths

TVoXMLOneLevel* TVoCustomXMLTree::Find(std::string_view tagPathName) const {
  // Only the path is lower-cased here, so FindPath compares it against names read in lower case.
  return FRoot->FindPath(platform::asciiLower(tagPathName));
}

TVoXMLOneLevel* TVoCustomXMLTree::TagByName(std::string_view tagPathName) {
  // AddTag creates any missing steps; a null result means no element could be made for the path.
  TVoXMLOneLevel* item = FRoot->AddTag(tagPathName);
  if (!item) throw EVoXMLError("Cannot locate tag \"" + std::string(tagPathName) + "\" in XML tree!");
  return item;
}

TVoXMLOneLevel* TVoCustomXMLTree::FindRecursive(std::string_view tagName) const {
  std::vector<const TVoXMLOneLevel*> pending;
  // Children are pushed in reverse so that popping visits them in document order. The result is
  // the first match in pre-order: for <a><b/></a><b/>, the b inside a is found.
  for (auto it = FRoot->FChildren.rbegin(); it != FRoot->FChildren.rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    const TVoXMLOneLevel* item = pending.back();
    pending.pop_back();
    if (!item->FIsText && asciiEqualsIgnoreCase(item->GetName(), tagName)) return const_cast<TVoXMLOneLevel*>(item);
    for (auto it = item->FChildren.rbegin(); it != item->FChildren.rend(); ++it) pending.push_back(it->get());
  }
  return nullptr;
}

std::string TVoCustomXMLTree::ValueOf(std::string_view tagName, std::string_view paramName) const {
  const TVoXMLOneLevel* item = FindRecursive(tagName);
  // A missing element and an empty value both give an empty string.
  if (!item) return {};
  return paramName.empty() ? item->GetContent() : item->GetParamValue(paramName);
}

// ---------------------------------------------------------------------------------------------
// Writing

void TVoCustomXMLTree::SaveToFile(const std::filesystem::path& fileName) {
  platform::writeFileAtomic(fileName, AsANSIString());
}

void TVoCustomXMLTree::SaveToStream(platform::ByteStream& stream) { stream.write(AsANSIString()); }

std::string TVoCustomXMLTree::AsANSIString() {
  VO_ASSERT(!FBusy, "XML tree read or written again from one of its own hooks");
  FData.clear();
  FStack.clear();
  FBusy = true;
  ScopeExit reset([this] {
    FData.clear();
    FStack.clear();
    FBusy = false;
  });
  // The buffer reserves the hint plus an eighth. For example, a hint of 8000 reserves 9000 bytes.
  FData.reserve(FSizeHint + FSizeHint / 8);
  WriteTree();
  FSizeHint = FData.size();
  // FData must be moved out before the scope guard clears it.
  std::string out = std::move(FData);
  return out;
}

void TVoCustomXMLTree::WriteElementStart(const TVoXMLOneLevel& item, bool& opened) {
  opened = false;
  const bool hasChildren = item.Count() > 0;
  // An omitted element writes nothing at all, not even its attached comment.
  if (FOmitEmptyElements && !hasChildren && item.FContent.empty() && item.FParams.empty() && !item.FIsText &&
      !item.IsCData())
    return;
  if (!item.FComment.empty()) {
    WriteComment(item.FComment);
    if (FWriteIndentedLayout) WriteIndentation();
  }
  if (item.FIsText) {
    WriteText(item.FContent, item.FContentIsUTF8);
  } else if (item.IsCData()) {
    WriteCData(item.FContent);
    WriteText(item.FTextAfter, item.FContentIsUTF8);
  } else if (item.FModes & voxmlModeChildrenOnly) {
    WriteStartTag(item.GetName(), item.FParams, item.FWriteLineBreakForParams);
    opened = true;
    return;
  } else if (!hasChildren && item.FContent.empty() && (item.FIsClosed || FWriteEmptyAsClosed)) {
    WriteClosedTag(item.GetName(), item.FParams, item.FWriteLineBreakForParams);
    if (FWriteIndentedLayout) WriteIndentation();
    else if (SeparateClosedTags) WriteLineBreak();
  } else {
    WriteStartTag(item.GetName(), item.FParams, item.FWriteLineBreakForParams);
    WriteText(item.FContent, item.FContentIsUTF8);
    if (FWriteIndentedLayout && hasChildren && item.FContent.empty()) WriteIndentation();
    opened = true;
    return;
  }
  // Only elements that did not stay open get their line break here; an open element gets it after
  // its end tag in WriteTree.
  if (item.FWriteLineBreak) WriteLineBreak();
}

void TVoCustomXMLTree::WriteTree() {
  if (!FNoXMLHeader && !FDontWriteNoXMLHeader && !FHTMLMode) WriteXMLHeader();
  struct Frame {
    const TVoXMLOneLevel* item;
    std::size_t next;
  };
  // Open elements whose children are being written: an explicit stack instead of recursion.
  std::vector<Frame> frames{{FRoot.get(), 0}};
  while (!frames.empty()) {
    // The top frame is fetched again on each pass because push_back may relocate the frames.
    Frame& top = frames.back();
    if (top.next < top.item->FChildren.size()) {
      const TVoXMLOneLevel& child = *top.item->FChildren[top.next++];
      bool opened = false;
      WriteElementStart(child, opened);
      if (opened) frames.push_back(Frame{&child, 0});
      continue;
    }
    const TVoXMLOneLevel* done = top.item;
    frames.pop_back();
    // The root has no tag of its own, so reaching it ends the walk without an end tag.
    if (done == FRoot.get()) break;
    // This closes the start tag that WriteElementStart wrote when it reported the element as
    // opened.
    WriteEndTag(done->GetName());
    if (FWriteIndentedLayout) WriteIndentation();
    if (done->FWriteLineBreak) WriteLineBreak();
  }
}

// ---------------------------------------------------------------------------------------------
// Undo

void TVoCustomXMLTree::SaveUndoState() {
  // A new snapshot makes older redo states unreachable, so they are discarded.
  FUndoList.push_back(AsANSIString());
  FRedoList.clear();
}

bool TVoCustomXMLTree::Undo() {
  if (FUndoList.empty()) return false;
  // The current tree goes onto the opposite list before the reload replaces it; Clear leaves both
  // lists alone.
  FRedoList.push_back(AsANSIString());
  // The text is moved out before pop_back destroys the element it lives in.
  const std::string text = std::move(FUndoList.back());
  FUndoList.pop_back();
  LoadFromString(text);
  return true;
}

bool TVoCustomXMLTree::Redo() {
  if (FRedoList.empty()) return false;
  FUndoList.push_back(AsANSIString());
  const std::string text = std::move(FRedoList.back());
  FRedoList.pop_back();
  LoadFromString(text);
  return true;
}

}  // namespace folion::wp
