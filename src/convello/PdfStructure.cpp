// The structure tree after the device wrote it: elements that continue one another (a paragraph
// or cell broken by a page end, reopened after other content) become one element, and the
// document is marked as tagged.

#include "convello/PdfFinisherSteps.h"

#include <map>
#include <tuple>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;

std::vector<QH> kidsOf(QH element) {
  QH k = element.getKey("/K");
  if (k.isArray()) return k.getArrayAsVector();
  if (k.isNull()) return {};
  return {k};
}

bool isElement(QH o) { return o.isDictionary() && o.getKey("/S").isName(); }

// Elements in document order (a parent before its children), bounded by what the engine opened.
void collect(QH parent, std::vector<QH>& out, std::size_t limit) {
  std::vector<std::pair<QH, std::size_t>> stack{{parent, 0}};
  while (!stack.empty() && out.size() <= limit) {
    auto& [node, next] = stack.back();
    const std::vector<QH> kids = kidsOf(node);
    if (next >= kids.size()) {
      stack.pop_back();
      continue;
    }
    QH kid = kids[next++];
    if (!isElement(kid) || !kid.isIndirect()) continue;
    out.push_back(kid);
    if (stack.size() < 4096) stack.emplace_back(kid, 0);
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

}  // namespace

void joinContinuedElements(QPDF& pdf, const std::vector<std::int32_t>& ids) {
  QH root = pdf.getRoot().getKey("/StructTreeRoot");
  if (!root.isDictionary() || ids.empty()) return;
  std::vector<QH> elements;
  collect(root, elements, ids.size());
  if (elements.size() != ids.size()) return;  // not the tree the engine opened: leave it

  std::map<QPDFObjGen, QH> joined;  // element → the element it became part of
  std::map<std::tuple<QPDFObjGen, std::int32_t, std::string>, QH> firsts;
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
    std::vector<QH> merged = kidsOf(first);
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
      merged.push_back(kid);
    }
    first.replaceKey("/K", QH::newArray(merged));
    // Out of its parent's kids.
    std::vector<QH> siblings = kidsOf(parent);
    std::vector<QH> kept;
    for (QH s : siblings) {
      if (!(s.isIndirect() && s.getObjGen() == e.getObjGen())) kept.push_back(s);
    }
    parent.replaceKey("/K", QH::newArray(kept));
    joined[e.getObjGen()] = first;
  }
  if (joined.empty()) return;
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

void markTagged(QPDF& pdf, bool tagged, const std::string& language) {
  QH root = pdf.getRoot();
  if (!language.empty()) root.replaceKey("/Lang", QH::newUnicodeString(language));
  if (!tagged || !root.getKey("/StructTreeRoot").isDictionary()) return;
  QH mark = QH::newDictionary();
  mark.replaceKey("/Marked", QH::newBool(true));
  root.replaceKey("/MarkInfo", mark);
}

}  // namespace folion::convello
