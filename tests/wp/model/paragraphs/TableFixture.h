#pragma once
// Small tables for the width, merge and split tests: built from a compact description and read
// back as widths and texts.

#include "ParagraphFixture.h"

#include "wp/model/attributes/AttrCodes.h"

#include <string>
#include <vector>

namespace folion::wp::test {

// One cell: its text and its widths (0 = not set).
struct CellSpec {
  std::u16string text;
  int pc = 0;
  int tw = 0;
};
using RowSpec = std::vector<CellSpec>;

class TableTest : public ParagraphTest {
protected:
  TParagraph* table(const std::vector<RowSpec>& rows) {
    TParagraph* t = TParagraph::CreateTable(par(u"before"));
    for (const RowSpec& r : rows) {
      TParagraph* row = t->AppendNewRow(true);
      for (const CellSpec& c : r) {
        TParagraph* cell = row->AppendNewCell(true);
        cell->Insert(0, c.text, 0);
        if (c.pc) cell->ASet(voat::COLWIDTH_PC, c.pc);
        if (c.tw) cell->ASet(voat::COLWIDTH, c.tw);
      }
    }
    return t;
  }

  static std::vector<int> widths(const TParagraph* row, int code) {
    std::vector<int> out;
    for (TParagraph* c = row->ChildPar(); c; c = c->NextPar()) out.push_back(c->AGetDef(code, 0));
    return out;
  }
  static int sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
  }
  // Cell texts of a table, cells split by ",", rows by "|"; a cell's child paragraphs follow
  // its own text after "+".
  static std::string texts(const TParagraph* t) {
    std::string out;
    for (TParagraph* row = t->ChildPar(); row; row = row->NextPar()) {
      if (!out.empty()) out += '|';
      for (TParagraph* c = row->ChildPar(); c; c = c->NextPar()) {
        if (c != row->ChildPar()) out += ',';
        out += narrow(c->Text());
        for (TParagraph* k = c->ChildPar(); k; k = k->NextPar()) out += "+" + narrow(k->Text());
      }
    }
    return out;
  }
};

}  // namespace folion::wp::test
