#pragma once
// What a canonical model dump shows. The defaults give the full form that golden files hold;
// tests that look at one aspect switch the others off to keep their expectations short.

namespace folion::wp::dump {

struct DumpOptions {
  bool Runs = true;       // per-run character sets of each paragraph
  bool Objects = true;    // inline objects of each paragraph
  bool ParAttrs = true;   // attribute codes, tabs, flags, style, name, section of each paragraph
  bool Props = true;      // fonts, extra palette colours and strings of the properties object
  bool Styles = true;     // paragraph and character styles
  bool Numbering = true;  // numbering styles with levels and groups
  bool Document = true;   // blocks, sections and page settings, variables
};

}  // namespace folion::wp::dump
