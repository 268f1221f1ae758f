// The structure tree after the device wrote it: artifact elements become artifact content,
// elements that continue one another (a paragraph or cell broken by a page end, reopened after
// other content) become one element, and the document is marked as tagged.

#include "convello/PdfFinisherSteps.h"

#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <map>
#include <set>
#include <tuple>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;

std::vector<QH> kidsOf(QH element) { return structureKids(element); }

bool isElement(QH o) { return o.isDictionary() && o.getKey("/S").isName(); }

// Elements in document order (a parent before its children), bounded by what the engine opened.
void collect(QH parent, std::vector<QH>& out, std::size_t limit) {
  // Each level holds its kids once: the root of a long document has thousands.
  struct Level {
    std::vector<QH> kids;
    std::size_t next = 0;
  };
  std::vector<Level> stack;
  stack.push_back({kidsOf(parent)});
  while (!stack.empty() && out.size() <= limit) {
    Level& level = stack.back();
    if (level.next >= level.kids.size()) {
      stack.pop_back();
      continue;
    }
    QH kid = level.kids[level.next++];
    if (!isElement(kid) || !kid.isIndirect()) continue;
    out.push_back(kid);
    if (stack.size() < 4096) stack.push_back({kidsOf(kid)});
  }
}

// Replaces references to joined elements in the parent tree (number tree of arrays or elements).
void retarget(QH node, const std::map<QPDFObjGen, QH>& joined, int depth) {
  if (!node.isDictionary() || depth > 32) return;
  auto mapped = [&](QH o) {
    if (!o.isIndirect()) return o;
    const auto it = joined.find(o.getObjGen());
    return it == joined.end() ? o : it->second;
  };
  QH nums = node.getKey("/Nums");
  if (nums.isArray()) {
    for (int i = 1; i < nums.getArrayNItems(); i += 2) {
      QH value = nums.getArrayItem(i);
      if (value.isArray()) {
        for (int k = 0; k < value.getArrayNItems(); ++k) value.setArrayItem(k, mapped(value.getArrayItem(k)));
      } else {
        nums.setArrayItem(i, mapped(value));
      }
    }
  }
  QH kids = node.getKey("/Kids");
  if (kids.isArray()) {
    for (QH kid : kids.getArrayAsVector()) retarget(kid, joined, depth + 1);
  }
}

// Kids taken out of their parents, each parent rewritten once however many it loses (a tree of
// thousands of reopened paragraphs stays linear).
class KidRemovals {
public:
  void add(QH parent, QH kid) {
    auto& entry = FRemovals[parent.getObjGen()];
    entry.first = parent;
    entry.second.insert(kid.getObjGen());
  }
  void apply() {
    for (auto& [gen, entry] : FRemovals) {
      std::vector<QH> kept;
      for (QH s : kidsOf(entry.first)) {
        if (!(s.isIndirect() && entry.second.count(s.getObjGen()) != 0)) kept.push_back(s);
      }
      entry.first.replaceKey("/K", QH::newArray(kept));
    }
    FRemovals.clear();
  }

private:
  std::map<QPDFObjGen, std::pair<QH, std::set<QPDFObjGen>>> FRemovals;
};

// The artifact elements leave the tree; the marked content they own on each page becomes an
// artifact of their kind, and the parent tree forgets it.
void convertArtifacts(QPDF& pdf, QH root, const std::vector<std::pair<QH, std::int32_t>>& artifacts) {
  std::map<QPDFObjGen, std::pair<QH, std::map<long long, std::int32_t>>> pages;  // page → MCID → kind
  KidRemovals removals;
  for (auto [element, kind] : artifacts) {
    QH page = element.getKey("/Pg");
    for (QH kid : kidsOf(element)) {
      QH on = page, mcid = kid;
      if (kid.isDictionary()) {
        if (kid.getKey("/Pg").isDictionary()) on = kid.getKey("/Pg");
        mcid = kid.getKey("/MCID");
      }
      if (!mcid.isInteger() || !on.isDictionary() || !on.isIndirect()) continue;
      auto& entry = pages[on.getObjGen()];
      entry.first = on;
      entry.second[mcid.getIntValue()] = kind;
    }
    removals.add(element.getKey("/P"), element);
  }
  removals.apply();
  QH parentTree = root.getKey("/ParentTree");
  for (auto& [gen, entry] : pages) {
    auto& [page, kinds] = entry;
    const std::string content = rewriteMarkedContent(page, [&](const std::string&, QH properties) -> std::string {
      const auto it = kinds.find(properties.getKey("/MCID").getIntValue());
      if (it == kinds.end()) return {};
      return it->second == 12 ? "/Artifact <</Type /Pagination>> BDC" : "/Artifact <</Type /Layout>> BDC";
    });
    page.replaceKey("/Contents", QH::newStream(&pdf, content));
    QH slots;
    if (!parentTree.isDictionary() || !page.getKey("/StructParents").isInteger() ||
        !QPDFNumberTreeObjectHelper(parentTree, pdf).findObject(page.getKey("/StructParents").getIntValue(), slots) ||
        !slots.isArray()) {
      continue;
    }
    for (const auto& [mcid, kind] : kinds) {
      if (mcid >= 0 && mcid < slots.getArrayNItems()) slots.setArrayItem(static_cast<int>(mcid), QH::newNull());
    }
  }
}

void joinContinuedElements(QH root, const std::vector<QH>& elements, const std::vector<std::int32_t>& ids) {
  std::map<QPDFObjGen, QH> joined;  // element → the element it became part of
  std::map<std::tuple<QPDFObjGen, std::int32_t, std::string>, QH> firsts;
  // Kids each first element gains, written once at the end; the parts leave their parents then.
  std::map<QPDFObjGen, std::pair<QH, std::vector<QH>>> gained;
  KidRemovals removals;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    QH e = elements[i];
    QH parent = e.getKey("/P");
    const std::string tag = e.getKey("/S").getName();
    const auto key = std::make_tuple(parent.getObjGen(), ids[i], tag);
    const auto [it, inserted] = firsts.emplace(key, e);
    if (inserted) continue;
    QH first = it->second;
    // Marked content of the later part names its own page; other kids move as they are.
    QH page = e.getKey("/Pg");
    auto& merged = gained[first.getObjGen()];
    merged.first = first;
    for (QH kid : kidsOf(e)) {
      if (kid.isInteger()) {
        QH ref = QH::newDictionary();
        ref.replaceKey("/Type", QH::newName("/MCR"));
        if (!page.isNull()) ref.replaceKey("/Pg", page);
        ref.replaceKey("/MCID", kid);
        kid = ref;
      } else if (kid.isDictionary() && !isElement(kid) && !kid.hasKey("/Pg") && !page.isNull()) {
        kid.replaceKey("/Pg", page);
      } else if (isElement(kid)) {
        kid.replaceKey("/P", first);
      }
      merged.second.push_back(kid);
    }
    removals.add(parent, e);
    joined[e.getObjGen()] = first;
  }
  if (joined.empty()) return;
  for (auto& [gen, entry] : gained) {
    std::vector<QH> kids = kidsOf(entry.first);
    kids.insert(kids.end(), entry.second.begin(), entry.second.end());
    entry.first.replaceKey("/K", QH::newArray(kids));
  }
  removals.apply();
  // A chain of joins (an element joined into one that was itself joined later) ends at the first.
  for (auto& [gen, target] : joined) {
    for (int guard = 0; guard < 64; ++guard) {
      const auto next = joined.find(target.getObjGen());
      if (next == joined.end()) break;
      target = next->second;
    }
  }
  retarget(root.getKey("/ParentTree"), joined, 0);
}

}  // namespace

std::vector<QH> structureKids(QH element) {
  QH k = element.getKey("/K");
  if (k.isArray()) return k.getArrayAsVector();
  if (k.isNull()) return {};
  return {k};
}

QH documentElement(QPDF& pdf, QH root) {
  std::vector<QH> kids = kidsOf(root);
  if (kids.size() == 1 && isElement(kids[0]) && kids[0].getKey("/S").getName() == "/Document") return kids[0];
  QH document = pdf.makeIndirectObject(QH::newDictionary());
  document.replaceKey("/Type", QH::newName("/StructElem"));
  document.replaceKey("/S", QH::newName("/Document"));
  document.replaceKey("/P", root);
  for (QH kid : kids) {
    if (isElement(kid)) kid.replaceKey("/P", document);
  }
  document.replaceKey("/K", QH::newArray(kids));
  root.replaceKey("/K", QH::newArray({document}));
  return document;
}

void settleStructure(QPDF& pdf, const std::vector<PdfStructureElement>& opened) {
  QH root = pdf.getRoot().getKey("/StructTreeRoot");
  if (!root.isDictionary() || opened.empty()) return;
  std::vector<QH> elements;
  collect(root, elements, opened.size());
  if (elements.size() != opened.size()) return;  // not the tree the engine opened: leave it

  std::vector<std::pair<QH, std::int32_t>> artifacts;
  std::vector<QH> kept;
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < opened.size(); ++i) {
    if (opened[i].artifact != 0) {
      artifacts.emplace_back(elements[i], opened[i].artifact);
    } else {
      kept.push_back(elements[i]);
      ids.push_back(opened[i].id);
    }
  }
  if (!artifacts.empty()) convertArtifacts(pdf, root, artifacts);
  joinContinuedElements(root, kept, ids);
  // Readers expect one element at the top.
  if (!kidsOf(root).empty()) documentElement(pdf, root);
}

void markTagged(QPDF& pdf, bool tagged, const std::string& language) {
  QH root = pdf.getRoot();
  if (!language.empty()) root.replaceKey("/Lang", QH::newUnicodeString(language));
  if (!tagged || !root.getKey("/StructTreeRoot").isDictionary()) return;
  QH mark = QH::newDictionary();
  mark.replaceKey("/Marked", QH::newBool(true));
  root.replaceKey("/MarkInfo", mark);
}

}  // namespace folion::convello
