/*
 * Runs loads into and saves from an IVoIODocument through the environment's reader and writer
 * registry. A format string may begin with a target prefix, which parseTargetPrefix splits off and
 * the document resolves to a range through FindTarget. LoadFromStream reads the whole source into
 * memory and takes the caller's reader or one chosen by the registry. It copies the request's
 * options and paths onto that reader and parses between BeginLoad and PlaceLoadedBlock. On an
 * exception, an empty result or a target lost during parsing, it calls RollbackLoad instead.
 * SaveToStream sets up a writer the same way and writes the target range, the selection or one
 * whole block.
 */
#include "wp/io/LoadSave.h"

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/CustomTextWriter.h"
#include "wp/io/IOErrors.h"

#include <array>

namespace folion::wp {

// Example: "P:intro=html" gives Letter 'P', Name u"intro", Format "html"; "@:intro" gives an empty
// Format; "html" or "x:y" is no prefix and the whole string is the format.
TVoTargetPrefix parseTargetPrefix(std::string_view format) {
  TVoTargetPrefix t;
  static constexpr std::string_view letters = "@BCFHPSbcfhps";
  if (format.size() < 2 || format[1] != ':' || letters.find(format[0]) == std::string_view::npos) {
    t.Format = std::string(format);
    return t;
  }
  t.Present = true;
  t.Letter = format[0];
  const std::string_view rest = format.substr(2);
  const std::size_t eq = rest.find('=');
  t.Name = platform::utf8ToUtf16(rest.substr(0, eq));
  t.Format = eq == std::string_view::npos ? std::string() : std::string(rest.substr(eq + 1));
  return t;
}

namespace {

bool isWebAddress(std::u16string_view p) {
  const std::string s = platform::asciiLower(platform::utf16ToUtf8(p.substr(0, 8)));
  return s.starts_with("http://") || s.starts_with("https://");
}

// Reads what is left of a stream without asking for its size or seeking.
std::string readRest(platform::ByteStream& s) {
  // The running size with the next block is checked against the default input limits before the
  // block is appended.
  const InputLimits limits = InputLimits::defaults();
  std::string data;
  std::array<char, 65536> block;
  for (;;) {
    const std::size_t n = s.read(block.data(), block.size());
    if (n == 0) break;
    limits.checkPartBytes(data.size() + n, "loaded document");
    data.append(block.data(), n);
  }
  return data;
}

}  // namespace

std::u16string loadPathOf(std::u16string_view path) {
  if (isWebAddress(path)) {
    std::u16string url(path.substr(0, path.find(u'?')));
    const std::size_t slash = url.rfind(u'/');
    const std::size_t dot = url.rfind(u'.');
    std::string ext;
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash))
      ext = platform::asciiLower(platform::utf16ToUtf8(url.substr(dot + 1)));
    static constexpr std::string_view pages[] = {"htm", "html", "xml", "rtf", "xhtml", "shtml", "dll", "cgi"};
    // Substring matches, so extensions such as php3 or aspx count as pages too.
    bool page = ext.find("php") != std::string::npos || ext.find("asp") != std::string::npos;
    for (std::string_view p : pages) page = page || ext == p;
    // An address that names no page is itself the folder.
    if (!page) return url.ends_with(u'/') ? url : url + u"/";
    return slash == std::u16string::npos ? url : url.substr(0, slash + 1);
  }
  const std::size_t cut = path.find_last_of(u"/\\");
  return cut == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, cut + 1));
}

// The extension keeps its dot and case ("a/B.Rtf" gives ".Rtf"). It is empty with no dot, ".HTM"
// for any web address, and becomes ".xmltags" when the flag is set and it contains xml in any
// case.
std::string extensionForPath(std::u16string_view path, bool CodeObjectAsXMLTags) {
  if (path.empty()) return {};
  if (isWebAddress(path)) return ".HTM";
  const std::size_t cut = path.find_last_of(u"/\\");
  const std::u16string_view name = cut == std::u16string_view::npos ? path : path.substr(cut + 1);
  const std::size_t dot = name.rfind(u'.');
  std::string ext = dot == std::u16string_view::npos ? std::string() : platform::utf16ToUtf8(name.substr(dot));
  if (CodeObjectAsXMLTags && platform::asciiLower(ext).find("xml") != std::string::npos) ext = ".xmltags";
  return ext;
}

bool LoadFromStream(IVoIODocument& doc, platform::ByteStream& Source, const TVoLoadRequest& request,
                    const TQuilletBasicEnviroment& env) {
  if (!doc.RTFProps()) throw EVoIOClassError("RTFProps were not initialized!\nIs call to MakeRTFProps missing?");
  const std::string ext = request.FileExtension.empty()
                              ? extensionForPath(request.FilenameAndPath, request.CodeObjectAsXMLTags)
                              : request.FileExtension;
  const TVoTargetPrefix prefix = parseTargetPrefix(request.FormatName);
  TVoIORange target;
  // A missing target returns before the source is read, leaving the stream untouched.
  if (prefix.Present && !doc.FindTarget(prefix.Letter, prefix.Name, target)) return false;
  const std::string& format = prefix.Format;

  // The whole input is read first: choosing by content and parsing then never seek.
  platform::MemoryStream input(readRest(Source));

  std::unique_ptr<TVoCustomTextReader> owned;
  TVoCustomTextReader* reader = request.Reader;
  std::size_t skip = 0;
  // Without a caller's reader the registry chooses by content, format and extension; its SkipBytes
  // count becomes both the input position and the reader's ReadBufferInitPos.
  if (!reader) {
    const TVoReaderChoice choice =
        env.GetReaderClass(input.data(), format.empty() ? request.TextLoadFormat : format, ext);
    if (!choice.Class || !choice.Class->Create)
      throw EVoIOClassError("No matching reader class was found for input data!");
    owned = choice.Class->Create(doc);
    reader = owned.get();
    reader->BindToRegistry(env, choice.Class->FormatName());
    reader->SetOptions(format);
    skip = choice.SkipBytes;
  } else {
    reader->FEnvironment = &env;  // a reader the caller made keeps its (empty) format name
  }
  input.setPosition(skip);
  reader->ReadBufferInitPos = skip;
  // A reader that sets FLOptProtect or FLHTMLOptProtect keeps its own option set.
  if (!reader->FLOptProtect) reader->FLoadOptions = request.LoadOptions;
  if (!reader->FLHTMLOptProtect) reader->FLoadHTMLOptions = request.LoadHTMLOptions;
  // Bit 0 of the style lock is applied after the copy, so these two options hold even on a
  // protected set.
  if (doc.StyleLockMode() & 1) {
    reader->FLoadOptions.include(TLoadOptions::loIgnoreUnknownStyles);
    reader->FLoadOptions.include(TLoadOptions::loDontOverwriteExistingStyles);
  }
  reader->FCustomLoadOptions = request.CustomLoadOptions;
  reader->FilenameAndPath = request.FilenameAndPath;
  reader->FLoadPath = loadPathOf(request.FilenameAndPath);
  {
    const std::size_t cut = request.FilenameAndPath.find_last_of(u"/\\");
    reader->FLoadName =
        cut == std::u16string::npos ? request.FilenameAndPath : request.FilenameAndPath.substr(cut + 1);
  }
  // The added comma lets the last option match too: "html,-complete" becomes "html,-complete," and
  // finds "-complete,".
  const std::string lowerFormat = platform::asciiLower(format) + ",";
  const bool inserting = request.InsertText || prefix.Present;
  reader->FLoadBodyOnly = inserting && lowerFormat.find("-complete,") == std::string::npos;

  if (request.BeforeLoad) {
    bool abort = false;
    request.BeforeLoad(*reader, abort);
    // Aborting here comes before BeginLoad, so there is nothing to roll back.
    if (abort) return false;
  }
  IVoParagraphBlock* block = nullptr;
  // BeginLoad precedes Parse so any transaction the document opens covers the block the reader
  // creates.
  doc.BeginLoad();
  try {
    block = reader->Parse(input);
    if (request.AfterLoad) request.AfterLoad(*reader, block);
  } catch (...) {
    // The loaded block is not placed: the document keeps what it had.
    doc.RollbackLoad(reader->FRTFData);
    throw;
  }
  if (!block) {
    // Rollback is given the reader's FRTFData, which the default RollbackLoad deletes when
    // present.
    doc.RollbackLoad(reader->FRTFData);
    return false;
  }
  // Found again: the reader may have changed blocks (a complete load clears headers).
  if (prefix.Present && !doc.FindTarget(prefix.Letter, prefix.Name, target)) {
    doc.RollbackLoad(reader->FRTFData);
    return false;
  }
  doc.StatusMessage(1, u"Loaded");
  TVoIOPlacement placement;
  placement.InsertText = inserting;
  placement.SplitPar = request.SplitPar;
  placement.AlwaysAppendInTopLevel = reader->FLoadOptions.contains(TLoadOptions::loAlwaysAppendTextInTopLevel);
  placement.DontNestTable = reader->FOpt_dontnesttable;
  placement.OverwriteParAttr = lowerFormat.find("-overwriteparattr,") != std::string::npos;
  // Target points at a local range, valid only for the PlaceLoadedBlock call below.
  placement.Target = prefix.Present ? &target : nullptr;
  if (inserting) doc.StatusMessage(1, u"inserting...");
  doc.PlaceLoadedBlock(*block, placement);
  return true;
}

bool SaveToStream(IVoIODocument& doc, platform::ByteStream& Destination, const TVoSaveRequest& request,
                  const TQuilletBasicEnviroment& env) {
  // Unlike loading, a document without properties makes saving return false instead of raising.
  if (!doc.RTFProps()) return false;
  const std::string ext = request.FileExtension.empty() ? extensionForPath(request.SavePath, request.CodeObjectAsXMLTags)
                                                        : request.FileExtension;
  const TVoTargetPrefix prefix = parseTargetPrefix(request.FormatName);
  TVoIORange range;
  if (prefix.Present && !doc.FindTarget(prefix.Letter, prefix.Name, range)) return false;
  // The writer is chosen by format and extension alone; there is no content to look at.
  const auto cls = env.GetWriterClass(prefix.Format, ext);
  if (!cls || !cls->Create) return false;
  std::unique_ptr<TVoCustomTextWriter> writer = cls->Create(doc);
  writer->BindToRegistry(env, cls->FormatName());
  writer->FilenameAndPath = request.SavePath;
  // Options from the extension are applied first, then those of the format string.
  writer->SetOptions(ext);
  writer->SetOptions(prefix.Format);
  if (doc.StyleLockMode() & 4) writer->FOptNoStyles = true;
  writer->FStoreOptions = request.StoreOptions;
  writer->FHTMLStoreOptions = request.HTMLStoreOptions;
  writer->FGlobalSectionID = request.SectionID;
  writer->FSavePath = loadPathOf(request.SavePath);
  {
    const std::size_t cut = request.SavePath.find_last_of(u"/\\");
    writer->FSaveName = cut == std::u16string::npos ? request.SavePath : request.SavePath.substr(cut + 1);
  }
  // BeforeSave runs after every setting, so it sees the writer's final settings.
  if (request.BeforeSave) request.BeforeSave(*writer);
  // A target prefix wins over a selection, which wins over DisplayedText or the body block.
  if (prefix.Present)
    return writer->WriteText(Destination, range.Block, range.ParS, range.ParE, range.PosS, range.PosE);
  if (request.Selection) {
    const TVoIORange& s = *request.Selection;
    return writer->WriteText(Destination, s.Block, s.ParS, s.ParE, s.PosS, s.PosE);
  }
  IVoParagraphBlock* block = request.DisplayedText ? request.DisplayedText : doc.BodyBlock();
  return writer->WriteText(Destination, block);
}

}  // namespace folion::wp
