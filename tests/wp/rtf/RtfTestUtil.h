#pragma once
// Small readable forms of a loaded RTF result for table-driven tests: the paragraph tree as
// text ("P(..)" paragraph, "T[R[C(..)C(..)]]" table, "{Name}" objects) and helpers to read back
// character formatting.

#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/rtf/RtfReader.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <string>
#include <string_view>

namespace folion::wp::rtftest {

// The built-in formats and object classes, as a program registers them at start-up; built once
// for the tests that read RTF the way files are read.
inline const TQuilletBasicEnviroment& builtinEnvironment() {
  static TQuilletBasicEnviroment env;
  static const bool registered = (formats::registerBuiltinFormats(env), true);
  (void)registered;
  return env;
}

// The canonical dump of RTF loaded into a new document the way files are loaded.
inline std::string loadedDocumentDump(const std::string& rtf, std::string_view format = "RTF",
                                      const TQuilletBasicEnviroment& registry = builtinEnvironment()) {
  platform::ReadOnlyMemoryStream in(rtf);
  TVoRTFDataCollectionBase doc;
  formats::loadDocument(doc, in, std::string(format), u"x.rtf", registry);
  return dump::dumpDocument(doc);
}

inline std::string parText(const TParagraph& p) {
  std::u16string out;
  for (int i = 0; i < p.CharCount(); ++i) {
    const char16_t c = p.CharItem(i);
    if (c == kObjectChar || c == kObjectOpenChar || c == kObjectCloseChar) {
      out += c == kObjectCloseChar ? u"{/" : u"{";
      if (auto* o = dynamic_cast<const TVoTextObjEx*>(p.GetObjectRef(i))) {
        if (o->ObjType() == TVoTextObjType::voobjImage) out += o->Name().empty() ? u"img" : o->Name();
        else if (o->ObjType() == TVoTextObjType::voobjHyperlink) out += u"link";
        else if (o->ObjType() == TVoTextObjType::voobjBookmark) out += u"bm:" + o->Name();
        else if (o->ObjType() == TVoTextObjType::voobjFootnote) out += u"fn";
        else out += o->Name();
      }
      out += u"}";
    } else {
      out += c;
    }
  }
  return platform::utf16ToUtf8(out);
}

inline void describeChain(const TParagraph* p, std::string& out) {
  for (; p; p = p->NextPar()) {
    if (p->ParagraphType() == TVoParagraphType::voIsTable) {
      out += "T[";
      describeChain(p->ChildPar(), out);
      out += "]";
    } else if (p->ParagraphType() == TVoParagraphType::voIsTableRow) {
      out += "R[";
      describeChain(p->ChildPar(), out);
      out += "]";
    } else if (p->prop.has(paprIsTable)) {
      out += "C(" + parText(*p);
      if (p->ChildPar()) {
        out += "|";
        describeChain(p->ChildPar(), out);
      }
      out += ")";
    } else {
      out += "P(" + parText(*p) + ")";
    }
  }
}

inline std::string describe(const TVoRTFLoadResult& r) {
  std::string out;
  describeChain(r.Body.get(), out);
  return out;
}

inline std::string describeBlock(const TVoRTFReadBlock& b) {
  std::string out;
  describeChain(b.First.get(), out);
  return out;
}

// The interned character set of character i of the paragraph.
inline TVoCharAttr charAttr(TVoRTFProps& props, const TParagraph& p, int i) {
  return props.Attributes().CharAttrAt(p.GetCharAttr(i) & kCharAttrIndexMask);
}

inline bool hasStyle(const TVoCharAttr& ca, TOneWrtStyle s) {
  return (ca.Get(voat::CharStyleON) & styleBit(s)) != 0;
}

struct Loaded {
  TVoRTFProps props;
  TVoRTFLoadResult result;
  // Pictures and object data become objects of `env`'s classes (placeholders without one).
  explicit Loaded(std::string_view rtf, std::string_view options = {},
                  const TQuilletBasicEnviroment* env = &builtinEnvironment()) {
    props.Init();
    TVoRTFReader reader(props);
    reader.SetOptions(options);
    reader.Options().Environment = env;
    result = reader.Parse(rtf);
  }
  const TParagraph& first() const { return *result.Body; }
  std::string tree() const { return describe(result); }
};

}  // namespace folion::wp::rtftest
