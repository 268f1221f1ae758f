#pragma once
// The load and save flows: choosing the class, options, target prefixes, running the reader or
// writer against the document and handing a loaded block to the document's placement rules.

#include "wp/io/IODocument.h"
#include "wp/io/IOOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace folion::platform {
class ByteStream;
}

namespace folion::wp {

class TQuilletBasicEnviroment;
class TVoCustomTextReader;
class TVoCustomTextWriter;

// A format text whose second character is ":" addresses part of the document: "@:name" a named
// paragraph, "B:name" (C, F, H, P, S, or lower case) the text of a pair; the name ends at "=",
// and the rest is the actual format.
struct TVoTargetPrefix {
  bool Present = false;
  char Letter = 0;
  std::u16string Name;
  std::string Format;  // what follows "=" (or the whole text without a prefix)
};
TVoTargetPrefix parseTargetPrefix(std::string_view format);

struct TVoLoadRequest {
  std::string FormatName;       // may hold options and a target prefix
  std::string TextLoadFormat;   // used when FormatName is empty
  std::u16string FilenameAndPath;
  std::string FileExtension;    // "" = from the path
  bool InsertText = false;
  bool SplitPar = false;
  bool CodeObjectAsXMLTags = false;  // the document's format option: ".xml" reads as ".xmltags"
  TLoadOptionSet LoadOptions;
  TLoadHTMLOptionSet LoadHTMLOptions;
  int CustomLoadOptions = 0;
  TVoCustomTextReader* Reader = nullptr;  // a given reader skips the class choice
  // Before the parse (may abort) and after it (receives the block).
  std::function<void(TVoCustomTextReader&, bool& Abort)> BeforeLoad;
  std::function<void(TVoCustomTextReader&, IVoParagraphBlock*& Block)> AfterLoad;
};

// Raises EVoIOClassError "No matching reader class was found for input data!" when no class
// fits; passes reader errors on after the document rolled back.
bool LoadFromStream(IVoIODocument& doc, platform::ByteStream& Source, const TVoLoadRequest& request,
                    const TQuilletBasicEnviroment& env);

struct TVoSaveRequest {
  std::string FormatName;
  std::string FileExtension;  // "" = from the save path
  std::u16string SavePath;
  bool CodeObjectAsXMLTags = false;
  TStoreOptionSet StoreOptions;
  THTMLStoreOptionSet HTMLStoreOptions;
  IVoParagraphBlock* DisplayedText = nullptr;  // default: the body
  const TVoIORange* Selection = nullptr;       // a selection instead of the whole block
  int SectionID = -1;
  std::function<void(TVoCustomTextWriter&)> BeforeSave;
};

// False when no writer fits, the target is not found or the writer reported an error; nothing
// is written in the first two cases.
bool SaveToStream(IVoIODocument& doc, platform::ByteStream& Destination, const TVoSaveRequest& request,
                  const TQuilletBasicEnviroment& env);

// The directory part of a load path: for "http(s)://" addresses the query is cut and an
// address that does not end in a page name counts as a directory.
std::u16string loadPathOf(std::u16string_view FilenameAndPath);
// The extension for a path ("" when none): ".HTM" for web addresses.
std::string extensionForPath(std::u16string_view FilenameAndPath, bool CodeObjectAsXMLTags);

}  // namespace folion::wp
