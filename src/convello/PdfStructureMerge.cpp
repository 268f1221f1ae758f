// The engine's structure tree carried into an input PDF that the engine's pages are appended to:
// the engine's parent-tree keys are moved above the input's, its elements join the input's root
// (or its root becomes the input's), and the document says it is tagged.

#include "convello/PdfFinisherSteps.h"

#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace folion::convello {
namespace {

using QH = QPDFObjectHandle;
using Key = QPDFNumberTreeObjectHelper::numtree_number;

// The pages and the annotations on them, the objects that name parent-tree keys.
template <typename F>
void forEachKeyHolder(QPDF& pdf, F&& f) {
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    QH p = page.getObjectHandle();
    f(p, "/StructParents");
    QH annots = p.getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QH a : annots.aitems()) {
      if (a.isDictionary()) f(a, "/StructParent");
    }
  }
}

// The entries of a parent tree, read whole (a damaged tree raises here, before anything changes).
std::vector<std::pair<Key, QH>> parentTreeEntries(QPDF& pdf, QH root) {
  std::vector<std::pair<Key, QH>> entries;
  QH tree = root.isDictionary() ? root.getKey("/ParentTree") : QH::newNull();
  if (!tree.isDictionary()) return entries;
  for (auto& [key, value] : QPDFNumberTreeObjectHelper(tree, pdf)) entries.emplace_back(key, value);
  return entries;
}

// Our pages lose their marked-content numbers with their keys: nothing points anywhere.
void dropStructure(QPDF& engine) {
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(engine).getAllPages()) {
    QH p = page.getObjectHandle();
    if (!p.hasKey("/StructParents")) continue;
    p.replaceKey("/Contents", QH::newStream(&engine, unnumberedContent(p)));
  }
  forEachKeyHolder(engine, [](QH holder, const char* key) { holder.removeKey(key); });
  engine.getRoot().removeKey("/StructTreeRoot");
}

QH flatParentTree(QPDF& pdf, const std::vector<std::pair<Key, QH>>& entries) {
  QH nums = QH::newArray();
  for (const auto& [key, value] : entries) {
    nums.appendItem(QH::newInteger(key));
    nums.appendItem(value);
  }
  QH tree = QH::newDictionary();
  tree.replaceKey("/Nums", nums);
  return pdf.makeIndirectObject(tree);
}

}  // namespace

bool renumberStructureAfter(QPDF& engine, QPDF& input) {
  QH root = engine.getRoot().getKey("/StructTreeRoot");
  if (!root.isDictionary()) return false;
  // Above the input's tree and above any key its pages name (a page may name one its tree lacks).
  Key shift = 0;
  try {
    QH inputRoot = input.getRoot().getKey("/StructTreeRoot");
    if (inputRoot.isDictionary() && inputRoot.getKey("/ParentTreeNextKey").isInteger()) {
      shift = std::max<Key>(shift, inputRoot.getKey("/ParentTreeNextKey").getIntValue());
    }
    for (const auto& [key, value] : parentTreeEntries(input, inputRoot)) shift = std::max<Key>(shift, key + 1);
    forEachKeyHolder(input, [&](QH holder, const char* key) {
      QH k = holder.getKey(key);
      if (k.isInteger() && k.getIntValue() >= 0) shift = std::max<Key>(shift, k.getIntValue() + 1);
    });
  } catch (const std::exception&) {
    dropStructure(engine);
    return false;
  }
  std::vector<std::pair<Key, QH>> entries = parentTreeEntries(engine, root);
  Key last = 0;
  for (const auto& e : entries) last = std::max(last, e.first);
  const Key limit = std::numeric_limits<std::int32_t>::max();
  if (shift < 0 || shift > limit || last > limit - shift) {
    dropStructure(engine);
    return false;
  }
  if (shift == 0) return true;
  for (auto& e : entries) e.first += shift;
  root.replaceKey("/ParentTree", flatParentTree(engine, entries));
  forEachKeyHolder(engine, [&](QH holder, const char* key) {
    QH k = holder.getKey(key);
    if (k.isInteger()) holder.replaceKey(key, QH::newInteger(k.getIntValue() + shift));
  });
  return true;
}

void mergeStructure(QPDF& input, QPDF& engine, const std::string& language) {
  QH own = engine.getRoot().getKey("/StructTreeRoot");
  if (!own.isDictionary() || !own.isIndirect()) return;
  // The engine's pages are in the input already: references to them land on their copies.
  QH copied = input.copyForeignObject(own);
  QH catalog = input.getRoot();
  QH root = catalog.getKey("/StructTreeRoot");
  QH ours = documentElement(input, copied);
  QH inputLang = catalog.getKey("/Lang");
  if (!language.empty() && inputLang.isString() && inputLang.getUTF8Value() != language) {
    // The input's pages keep the language the input states; ours say their own.
    ours.replaceKey("/Lang", QH::newUnicodeString(language));
  } else if (!language.empty()) {
    catalog.replaceKey("/Lang", QH::newUnicodeString(language));
  }

  if (!root.isDictionary()) {
    catalog.replaceKey("/StructTreeRoot", copied);
    root = copied;
  } else {
    // The input's tree was read whole before (its numbers); ours are added in one flat tree.
    std::vector<std::pair<Key, QH>> entries = parentTreeEntries(input, root);
    const std::vector<std::pair<Key, QH>> added = parentTreeEntries(input, copied);
    entries.insert(entries.end(), added.begin(), added.end());
    QH document = documentElement(input, root);
    ours.replaceKey("/S", QH::newName("/Part"));
    ours.replaceKey("/P", document);
    std::vector<QH> kids = structureKids(document);
    kids.push_back(ours);
    document.replaceKey("/K", QH::newArray(kids));
    root.replaceKey("/ParentTree", flatParentTree(input, entries));
    // Role and class maps: the input's names keep their meaning, ours are added beside them.
    for (const char* map : {"/RoleMap", "/ClassMap"}) {
      QH from = copied.getKey(map);
      if (!from.isDictionary()) continue;
      QH into = root.getKey(map);
      if (!into.isDictionary()) {
        into = QH::newDictionary();
        root.replaceKey(map, into);
      }
      for (const std::string& name : from.getKeys()) {
        if (!into.hasKey(name)) into.replaceKey(name, from.getKey(name));
      }
    }
  }
  Key next = 0;
  for (const auto& [key, value] : parentTreeEntries(input, root)) next = std::max(next, key + 1);
  if (next > 0) root.replaceKey("/ParentTreeNextKey", QH::newInteger(next));
  QH mark = catalog.getKey("/MarkInfo");
  if (!mark.isDictionary()) {
    mark = QH::newDictionary();
    catalog.replaceKey("/MarkInfo", mark);
  }
  mark.replaceKey("/Marked", QH::newBool(true));
}

}  // namespace folion::convello
