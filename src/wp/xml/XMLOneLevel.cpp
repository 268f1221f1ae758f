/*
 * Keeps an XML element tree in memory and lets callers walk it, build it, edit attributes and
 * content, copy it and compare it. Each element owns its children through unique pointers and
 * records its parent and its own index among the parent's children; the add and remove methods
 * keep both current, so sibling steps cost no search. Lookups by tag or attribute name ignore
 * ASCII case. Teardown, Duplicate and SameAs each use an explicit stack instead of recursion, so
 * nesting depth is limited only by memory. Most edits set the owning tree's FModified flag when
 * there is an owner.
 */
#include "wp/xml/XMLOneLevel.h"

#include "platform/io/TextCodecs.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"
#include "wp/xml/CustomXMLTree.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace folion::wp {

using platform::asciiEqualsIgnoreCase;

// Takes ownership of the list and frees it from the back. A child that has children of its own is
// moved into the pending list, and a leaf is freed when the item's FChildren is cleared. For a
// chain a>b>c, a queues b and dies; b queues c and dies; c has no children and dies.
void destroyXMLElements(std::vector<std::unique_ptr<TVoXMLOneLevel>>&& elements) {
  std::vector<std::unique_ptr<TVoXMLOneLevel>> pending = std::move(elements);
  while (!pending.empty()) {
    std::unique_ptr<TVoXMLOneLevel> item = std::move(pending.back());
    pending.pop_back();
    // Children with children of their own wait in the list; leaves die with this element.
    for (auto& child : item->FChildren)
      if (!child->FChildren.empty()) pending.push_back(std::move(child));
    // Leaves are freed here, and moved-out slots hold null; the item itself dies at the end of the
    // iteration with an empty FChildren.
    item->FChildren.clear();
  }  // no element dies holding a child with children, so no destructor recurses
}

TVoXMLOneLevel::~TVoXMLOneLevel() {
  // Deep subtrees go to the loop, so a destructor never sees a child that still holds children.
  if (!FChildren.empty()) destroyXMLElements(std::move(FChildren));
}

std::string TVoXMLOneLevel::GetLowercaseName() const { return platform::asciiLower(FName); }

TVoXMLOneLevel* TVoXMLOneLevel::Find(std::string_view tagName) const {
  for (const auto& child : FChildren)
    if (!child->FIsText && asciiEqualsIgnoreCase(child->FName, tagName)) return child.get();
  return nullptr;
}

namespace {

// Calls step(name) for each "/"-separated step; stops at the first that returns false.
template <typename F>
bool forEachStep(std::string_view path, F&& step) {
  // Empty paths, and any empty step such as the middle of "a//b" or the end of "a/", make the walk
  // fail.
  if (path.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (name.empty() || !step(name)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

TVoXMLOneLevel* TVoXMLOneLevel::FindPath(std::string_view tagPathName) const {
  const TVoXMLOneLevel* current = this;
  // For "body/p", body is looked up among this element's children and p among body's children; a
  // miss at any step ends the walk.
  const bool found = forEachStep(tagPathName, [&](std::string_view name) {
    current = current->Find(name);
    return current != nullptr;
  });
  // The const method hands back a mutable pointer, as callers edit what they find.
  return found ? const_cast<TVoXMLOneLevel*>(current) : nullptr;
}

TVoXMLOneLevel* TVoXMLOneLevel::AddTag(std::string_view tagPathName) {
  TVoXMLOneLevel* current = this;
  // The step always succeeds, finding or appending, so only an empty step makes the result null.
  const bool found = forEachStep(tagPathName, [&](std::string_view name) {
    TVoXMLOneLevel* next = current->Find(name);
    current = next ? next : current->AppendTag(name);
    return true;
  });
  return found ? current : nullptr;
}

TVoXMLOneLevel* TVoXMLOneLevel::NewChild(std::string_view name) {
  // Elements owned by a tree come from the tree's factory; otherwise NewInstance keeps this
  // element's class.
  std::unique_ptr<TVoXMLOneLevel> item = FOwnerTree ? FOwnerTree->CreateItem() : NewInstance();
  item->SetName(name);
  return AppendChild(std::move(item));
}

TVoXMLOneLevel* TVoXMLOneLevel::NextSibling() const noexcept {
  // Relies on FIndexInParent, which AppendChild sets and RemoveChild shifts.
  if (!FParent || FIndexInParent + 1 >= FParent->Count()) return nullptr;
  return FParent->FChildren[static_cast<std::size_t>(FIndexInParent) + 1].get();
}

TVoXMLOneLevel* TVoXMLOneLevel::PreviousSibling() const noexcept {
  if (!FParent || FIndexInParent == 0) return nullptr;
  return FParent->FChildren[static_cast<std::size_t>(FIndexInParent) - 1].get();
}

TVoXMLOneLevel* TVoXMLOneLevel::AppendChild(std::unique_ptr<TVoXMLOneLevel> child) {
  child->FParent = this;
  child->FIndexInParent = static_cast<int>(FChildren.size());
  // An owner tree already set on the child is kept, which keeps the tree of a Duplicate copy.
  if (!child->FOwnerTree) child->FOwnerTree = FOwnerTree;
  FChildren.push_back(std::move(child));
  return FChildren.back().get();
}

TVoXMLOneLevel* TVoXMLOneLevel::AppendTag(std::string_view name) {
  TVoXMLOneLevel* item = NewChild(name);
  // NewChild does not set the modified flag, so this is where appending marks the tree.
  if (FOwnerTree) FOwnerTree->FModified = true;
  return item;
}

TVoXMLOneLevel* TVoXMLOneLevel::AppendTagIfNotExists(std::string_view name) {
  TVoXMLOneLevel* existing = Find(name);
  // Compares names without regard to case, so "Body" is found when "body" is asked for.
  return existing ? existing : AppendTag(name);
}

bool TVoXMLOneLevel::RemoveChild(const TVoXMLOneLevel* child) {
  // Matches by address only, so a pointer from another parent returns false and nothing changes.
  const auto it = std::find_if(FChildren.begin(), FChildren.end(), [&](const auto& c) { return c.get() == child; });
  if (it == FChildren.end()) return false;
  std::vector<std::unique_ptr<TVoXMLOneLevel>> removed;
  // The element is moved into its own list so the loop below can free its subtree without
  // recursion.
  removed.push_back(std::move(*it));
  const auto next = FChildren.erase(it);
  // Later siblings move up by one: removing index 1 of four makes the former indexes 2 and 3 into
  // 1 and 2.
  for (auto later = next; later != FChildren.end(); ++later) --(*later)->FIndexInParent;
  destroyXMLElements(std::move(removed));
  if (FOwnerTree) FOwnerTree->FModified = true;
  return true;
}

std::u16string TVoXMLOneLevel::GetContentText() const {
  // FContentIsUTF8 decides the decoding; the same bytes read differently when the flag is wrong.
  return FContentIsUTF8 ? platform::utf8ToUtf16(FContent) : platform::systemToUtf16(FContent);
}

std::string TVoXMLOneLevel::GetContentUTF8() const {
  // Non-UTF-8 content goes through UTF-16 to reach UTF-8.
  return FContentIsUTF8 ? FContent : platform::utf16ToUtf8(platform::systemToUtf16(FContent));
}

std::int32_t TVoXMLOneLevel::GetContentInt() const {
  // Only leading bytes of 32 or below are skipped; any later character that is not a digit of the
  // base, trailing spaces included, gives 0.
  std::string_view s = FContent;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return 0;
  std::int64_t value = 0;
  for (char c : s) {
    const int d = platform::hexDigitValue(c);
    // Decimal rejects letters because their values are 10 or more; "$1F" and "0x1f" both give 31.
    if (d < 0 || d >= base) return 0;
    value = value * base + d;
    // One above the 32-bit maximum is allowed so that "-2147483648" can be read; "2147483648"
    // passes here and is refused below.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) return 0;
  return static_cast<std::int32_t>(value);
}

void TVoXMLOneLevel::SetContent(std::string bytes, bool isUTF8) {
  FContent = std::move(bytes);
  FContentIsUTF8 = isUTF8;
  if (FOwnerTree) FOwnerTree->FModified = true;
}

void TVoXMLOneLevel::SetContentText(std::u16string_view text) {
  // When the system code page is UTF-8 the flag is set, so GetContentText decodes either path the
  // same way.
  if (FOwnerTree && FOwnerTree->FUTF8) SetContent(platform::utf16ToUtf8(text), true);
  else SetContent(platform::utf16ToSystem(text), platform::systemCodePage() == platform::kCodePageUtf8);
}

const TVoXMLParam* TVoXMLOneLevel::FindParam(std::string_view name) const {
  for (const TVoXMLParam& p : FParams)
    if (asciiEqualsIgnoreCase(p.Name, name)) return &p;
  return nullptr;
}

std::string TVoXMLOneLevel::GetParamValue(std::string_view name) const {
  const TVoXMLParam* p = FindParam(name);
  return p ? p->Value : std::string();
}

bool TVoXMLOneLevel::HasParam(std::string_view name) const { return FindParam(name) != nullptr; }

std::string TVoXMLOneLevel::ParamValueDef(std::string_view name, std::string_view defaultValue) const {
  const TVoXMLParam* p = FindParam(name);
  return p ? p->Value : std::string(defaultValue);
}

void TVoXMLOneLevel::SetParamValue(std::string_view name, std::string_view value) {
  const bool keepEmpty = FOwnerTree && FOwnerTree->FKeepEmptyParams;
  // An update keeps the stored spelling of the name; only the value changes.
  auto it = std::find_if(FParams.begin(), FParams.end(), [&](const TVoXMLParam& p) { return asciiEqualsIgnoreCase(p.Name, name); });
  // The tree is marked modified in every branch, even when an absent attribute is "removed".
  if (value.empty() && !keepEmpty) {
    if (it != FParams.end()) FParams.erase(it);
  } else if (it != FParams.end()) {
    it->Value.assign(value);
  } else {
    FParams.push_back(TVoXMLParam{std::string(name), std::string(value)});
  }
  if (FOwnerTree) FOwnerTree->FModified = true;
}

void TVoXMLOneLevel::MergeParams(TVoXMLParams&& incoming) {
  // With nothing to merge into, the incoming list is taken as it is.
  if (FParams.empty()) {
    FParams = std::move(incoming);
    return;
  }
  // Indexed by lower-case name, so a tag with a huge attribute count merges in linear time.
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(FParams.size() + incoming.size());
  for (std::size_t i = 0; i < FParams.size(); ++i) index.emplace(platform::asciiLower(FParams[i].Name), i);
  for (TVoXMLParam& p : incoming) {
    // The new slot is the current size, so a name that appears twice in incoming is appended once
    // and then takes the later value. Existing {Width=1} merged with {width=2, id=x} gives Width=2
    // and appends id.
    const auto [it, inserted] = index.emplace(platform::asciiLower(p.Name), FParams.size());
    if (inserted) FParams.push_back(std::move(p));
    else FParams[it->second].Value = std::move(p.Value);
  }
}

void TVoXMLOneLevel::Clear() {
  // The children are moved out and freed without recursion; clear then leaves the moved-from
  // vector empty.
  destroyXMLElements(std::move(FChildren));
  FChildren.clear();
  FParams.clear();
  FContent.clear();
  FContentIsUTF8 = false;
  FTextAfter.clear();
  FComment.clear();
  if (FOwnerTree) FOwnerTree->FModified = true;
}

namespace {

// Parent, index, children, FIsNew and FReplaceContent are not copied; the caller places the copy.
void copyFields(const TVoXMLOneLevel& from, TVoXMLOneLevel& to) {
  to.SetName(from.GetName());
  to.FParams = from.FParams;
  to.FContent = from.FContent;
  to.FContentIsUTF8 = from.FContentIsUTF8;
  to.FTextAfter = from.FTextAfter;
  to.FIsClosed = from.FIsClosed;
  to.FIsText = from.FIsText;
  to.FModes = from.FModes;
  to.FComment = from.FComment;
  to.FReadPos = from.FReadPos;
  to.FSelected = from.FSelected;
  to.FWriteLineBreak = from.FWriteLineBreak;
  to.FWriteLineBreakForParams = from.FWriteLineBreakForParams;
  to.FOwnerTree = from.FOwnerTree;
}

bool sameFields(const TVoXMLOneLevel& a, const TVoXMLOneLevel& b) {
  // Equal child counts are checked here, before SameAs indexes both child lists with the same i.
  return a.GetName() == b.GetName() && a.FParams == b.FParams && a.FContent == b.FContent &&
         a.FTextAfter == b.FTextAfter && a.FComment == b.FComment && a.FIsText == b.FIsText &&
         a.IsCData() == b.IsCData() && a.FIsClosed == b.FIsClosed && a.Count() == b.Count();
}

}  // namespace

std::unique_ptr<TVoXMLOneLevel> TVoXMLOneLevel::Duplicate() const {
  std::unique_ptr<TVoXMLOneLevel> top = NewInstance();
  copyFields(*this, *top);
  std::vector<std::pair<const TVoXMLOneLevel*, TVoXMLOneLevel*>> pending{{this, top.get()}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    for (const auto& child : from->FChildren) {
      // Each copy comes from the source child's own NewInstance, so subclasses survive the copy.
      std::unique_ptr<TVoXMLOneLevel> copy = child->NewInstance();
      copyFields(*child, *copy);
      // Children are appended in source order, so each copy gets the source's index.
      TVoXMLOneLevel* added = to->AppendChild(std::move(copy));
      pending.emplace_back(child.get(), added);
    }
  }
  return top;
}

bool TVoXMLOneLevel::SameAs(const TVoXMLOneLevel& other) const {
  std::vector<std::pair<const TVoXMLOneLevel*, const TVoXMLOneLevel*>> pending{{this, &other}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    // FModes beyond the CDATA bit and FContentIsUTF8 are not compared.
    if (!sameFields(*a, *b)) return false;
    for (std::size_t i = 0; i < a->FChildren.size(); ++i)
      pending.emplace_back(a->FChildren[i].get(), b->FChildren[i].get());
  }
  return true;
}

}  // namespace folion::wp
