// Block contents through the reader factory, and the object environment.

#include "DocumentFixture.h"

#include "wp/model/document/DataContents.h"
#include "wp/model/document/ReaderFactory.h"
#include "wp/model/textobjects/TextObj.h"

#include <stdexcept>

namespace folion::wp::test {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;

// Reads one paragraph per line; a line "FAIL" raises after the paragraphs before it were made.
class LineReader : public IVoBlockReader {
public:
  explicit LineReader(std::string* options) : FOptions(options) {}
  // Records the options, reads the whole stream and turns each '\n'-separated line into a
  // paragraph, widening each byte to a char16_t. Because the loop runs while start <= size, text
  // after the last newline still becomes a paragraph, and input ending in '\n' or empty input
  // yields a final empty one. Example: "a\nb" gives "a" (start 0), then "b" (start 2, end = 3),
  // then start 4 stops.
  void ReadBlock(platform::ByteStream& source, TVoRTFDataBlock& target, std::string_view options) override {
    *FOptions = std::string(options);
    std::string all = source.readBytes();
    std::size_t start = 0;
    while (start <= all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(start, end - start);
      if (line == "FAIL") throw std::runtime_error("bad input");
      TParagraph* p = target.AppendNewPar();
      p->InsertQuickly(0, std::u16string(line.begin(), line.end()), 0);
      start = end + 1;
    }
  }

private:
  std::string* FOptions;
};

class LineWriter : public IVoBlockWriter {
public:
  // Writes each paragraph's code units truncated to one byte each, then '\n', so paragraphs "a"
  // and "b" become "a\nb\n"; the options are ignored.
  void WriteBlock(platform::ByteStream& dest, const TVoRTFDataBlock& source, std::string_view) override {
    for (TParagraph* p = source.FirstPar(); p; p = p->NextPar()) {
      for (char16_t c : p->Text()) dest.writeU8(static_cast<std::uint8_t>(c));
      dest.writeU8('\n');
    }
  }
};

// Serves only the "LINES" format and returns nullptr for any other, which the document reports as
// EVoDocumentError. options receives what the last reader was given.
class Factory : public IVoReaderFactory {
public:
  std::unique_ptr<IVoBlockReader> CreateReader(std::string_view format) override {
    return format == "LINES" ? std::make_unique<LineReader>(&options) : nullptr;
  }
  std::unique_ptr<IVoBlockWriter> CreateWriter(std::string_view format) override {
    return format == "LINES" ? std::make_unique<LineWriter>() : nullptr;
  }
  std::string options;
};

class ContentsTest : public DocumentTest {
protected:
  ContentsTest() { doc.SetReaderFactory(&factory); }
  Factory factory;
};

// The format name ends where '-' begins, and the options keep that '-'. Without a '-', as in
// "HTML", the options come back as the whole string.
TEST(DataContentsFormatTest, SplitsFormatAndOptions) {
  std::string f, o;
  TVoRTFDataContents::SplitFormat("RTF-nostyles,", f, o);
  EXPECT_EQ(f, "RTF");
  EXPECT_EQ(o, "-nostyles,");
  TVoRTFDataContents::SplitFormat("HTML", f, o);
  EXPECT_EQ(f, "HTML");
  EXPECT_EQ(o, "HTML");
}

// Loading "LINES-x," hands the reader "-x,", replaces the old paragraph with the two read ones,
// links them to h and broadcasts voMsgBlockLoaded. With "AUTO" the LINES writer still produces the
// output.
TEST_F(ContentsTest, LoadReplacesParagraphsAndSaveWritesThem) {
  TVoRTFDataBlock& h = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  AddPar(h, u"old");
  engine.msgs.clear();
  platform::MemoryStream in(std::string("a\nb"));
  h.Text().LoadFromStream(in, "LINES-x,");
  EXPECT_EQ(factory.options, "-x,");
  ASSERT_EQ(h.ParCount(), 2);
  EXPECT_EQ(h.FirstPar()->Text(), u"a");
  EXPECT_EQ(h.FirstPar()->Block(), &h);
  EXPECT_EQ(h.LastPar()->Block(), &h);
  const std::vector<int> codes = engine.Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), int(voMsgBlockLoaded)), codes.end());
  EXPECT_EQ(doc.Count(), 1);  // the temporary block never joined the document
  platform::MemoryStream out;
  h.Text().SaveToStream(out, "AUTO");
  EXPECT_EQ(out.data(), "a\nb\n");
}

// The reader throws after already making "new", yet h keeps only "kept", so the loaded paragraphs
// reach the block only on success. An unknown format raises EVoDocumentError and also leaves the
// text alone.
TEST_F(ContentsTest, FailedLoadLeavesTheBlockUnchanged) {
  TVoRTFDataBlock& h = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  AddPar(h, u"kept");
  platform::MemoryStream in(std::string("new\nFAIL"));
  EXPECT_THROW(h.Text().LoadFromStream(in, "LINES"), std::runtime_error);
  ASSERT_EQ(h.ParCount(), 1);
  EXPECT_EQ(h.FirstPar()->Text(), u"kept");
  platform::MemoryStream none;
  EXPECT_THROW(h.Text().LoadFromStream(none, "NOPE"), EVoDocumentError);
  EXPECT_EQ(h.FirstPar()->Text(), u"kept");
}

// The blob starts empty, Update serialises a block's paragraphs in FFormat into its buffer, and
// Apply reads that buffer into another block, calling FOnApply once.
TEST_F(ContentsTest, BlobKeepsTextUntilApplied) {
  TVoRTFDataBlock& a = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  AddPar(a, u"x");
  AddPar(a, u"y");
  TVoRTFBlobContents blob;
  blob.FFormat = "LINES";
  EXPECT_TRUE(blob.Empty());
  blob.Update(a);
  EXPECT_EQ(blob.AsString(), "x\ny\n");
  int applied = 0;
  blob.FOnApply = [&](TVoRTFBlobContents&) { ++applied; };
  TVoRTFDataBlock& b = doc.Append(K::voIsFooter, R::voraOnAllPages, u"", 0);
  blob.Apply(b);
  EXPECT_EQ(applied, 1);
  ASSERT_NE(b.FirstPar(), nullptr);
  EXPECT_EQ(b.FirstPar()->Text(), u"x");
  EXPECT_EQ(b.FirstPar()->NextPar()->Text(), u"y");
}

// Objects go to the document's own list until vofStoreVoObjectsInRTFDataProps is set, after which
// Add puts them in the shared list, which TextObjects then uses. Clear empties the document-owned
// list but leaves the shared list and its object intact.
TEST_F(DocumentTest, ClearFreesOnlyObjectsTheDocumentOwns) {
  TVoObjectOwnerList shared;  // the properties object's list, shared by documents
  doc.SetSharedObjectList(&shared);
  TVoObject* own = doc.ObjectOwnerList()->Add(std::make_unique<TVoObject>());
  doc.FFormatOptionsEx.include(TVoFormatOptionEx::vofStoreVoObjectsInRTFDataProps);
  TVoObject* sharedObj = doc.ObjectOwnerList()->Add(std::make_unique<TVoObject>());
  EXPECT_EQ(doc.ReferencedObjects().Count(), 1u);
  EXPECT_EQ(shared.Count(), 1u);
  EXPECT_EQ(doc.TextObjects().Count(), 1);  // the list in use
  EXPECT_EQ(doc.TextObjects().ObjectList(0), sharedObj);
  doc.Clear(true, true);
  EXPECT_EQ(doc.ReferencedObjects().Count(), 0u);
  ASSERT_EQ(shared.Count(), 1u);
  EXPECT_EQ(shared.Item(0), sharedObj);
  EXPECT_EQ(sharedObj->Data(), "");  // still alive (ASan reports a use after free otherwise)
  (void)own;
  // shared is a local that dies before the fixture's document, so it is detached first.
  doc.SetSharedObjectList(nullptr);
}

class ObjectEnvTest : public DocumentTest {
protected:
  // Inserts an object at `pos` of `par`.
  TVoTextObjEx* Put(TParagraph& par, std::int32_t pos, TVoTextObjType type, bool opening, bool closing,
                    std::int32_t tag = 0) {
    auto obj = std::make_unique<TVoTextObjEx>(type);
    // Only members of a pair get the pairwise bit, so an object with both flags false stays a
    // single object.
    if (opening || closing) obj->SetModeBit(voobjUsedPairwise, true);
    obj->SetModeBit(voobjIsOpening, opening);
    obj->SetModeBit(voobjIsClosing, closing);
    obj->SetTag(tag);
    TVoTextObjEx* raw = obj.get();
    par.Insert(pos, std::move(obj), 0);
    return raw;
  }
};

// LocateInner finds the pair of the given types that encloses the position and spans from the
// opening object's paragraph and position to the closing one's. Here the opening is at 1 in p1 and
// the closing at 1 in p2, so from p2 position 1 the hyperlink with tag 5 is found. From its own
// opening position, or with another type mask, nothing is found.
TEST_F(ObjectEnvTest, LocateInnerFindsTheEnclosingPairAcrossParagraphs) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p1 = AddPar(body, u"ab");
  TParagraph* p2 = AddPar(body, u"cd");
  TVoTextObjEx* open = Put(*p1, 1, TVoTextObjType::voobjHyperlink, true, false, 5);
  TVoTextObjEx* close = Put(*p2, 1, TVoTextObjType::voobjHyperlink, false, true, 5);
  const TVoTextObjTypes links = textObjTypeBit(TVoTextObjType::voobjHyperlink);
  TVoObjectSpan s = doc.TextObjects().LocateInner(*p2, 1, links);
  ASSERT_TRUE(s);
  EXPECT_EQ(s.Obj, open);
  EXPECT_EQ(s.StartPar, p1);
  EXPECT_EQ(s.StartPosInPar, 1);
  EXPECT_EQ(s.EndPar, p2);
  EXPECT_EQ(s.EndPosInPar, 1);
  EXPECT_FALSE(doc.TextObjects().LocateInner(*p2, 3, links));  // the closing object comes first
  EXPECT_FALSE(doc.TextObjects().LocateInner(*p1, 1, links));
  EXPECT_FALSE(doc.TextObjects().LocateInner(*p2, 1, textObjTypeBit(TVoTextObjType::voobjBookmark)));
  EXPECT_TRUE(doc.TextObjects().FindSibling(*p1, 1));
  EXPECT_EQ(doc.TextObjects().ObjCount(), 2);
  EXPECT_EQ(doc.TextObjects().TextObjectList(1), close);
  // Searching by tag 5 returns the opening object, the first of the pair in document order.
  EXPECT_EQ(doc.TextObjects().TextObjectGet(5, false), open);
}

// The object sits in a header block. With false the lookup does not reach it; with true it
// searches the other blocks and finds it.
TEST_F(ObjectEnvTest, TextObjectGetSearchesOtherBlocksOnlyWhenAsked) {
  TVoRTFDataBlock& body = doc.SelectBody();
  AddPar(body, u"x");
  TVoRTFDataBlock& header = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  TVoTextObjEx* o = Put(*AddPar(header, u"h"), 0, TVoTextObjType::voobjMergeField, false, false, 9);
  EXPECT_EQ(doc.TextObjects().TextObjectGet(9, false), nullptr);
  EXPECT_EQ(doc.TextObjects().TextObjectGet(9, true), o);
}

// MoveCharObjectTo works within a paragraph and across paragraphs and marks the document modified.
// Asking for 3 in p1 leaves the object at 2: the object's old slot at 0 is freed by the move.
// Across paragraphs, 99 is clipped to the end of "xyz", which is 3. An object in no paragraph
// cannot be moved and gives false.
TEST_F(ObjectEnvTest, MoveCharObjectWithinAndAcrossParagraphs) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p1 = AddPar(body, u"abc");
  TParagraph* p2 = AddPar(body, u"xyz");
  TVoTextObjEx* o = Put(*p1, 0, TVoTextObjType::voobjMergeField, false, false);
  EXPECT_TRUE(doc.TextObjects().MoveCharObjectTo(*o, *p1, 3));
  EXPECT_EQ(p1->PositionOfObject(o), 2);
  EXPECT_TRUE(doc.TextObjects().MoveCharObjectTo(*o, *p2, 99));  // clipped to the end
  EXPECT_EQ(o->ParentPar(), p2);
  EXPECT_EQ(p2->PositionOfObject(o), 3);
  EXPECT_EQ(p1->Text(), u"abc");
  EXPECT_TRUE(doc.Modified());
  TVoTextObjEx loose;
  EXPECT_FALSE(doc.TextObjects().MoveCharObjectTo(loose, *p1, 0));
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

// CreateCopy into another document's paragraph gives the copy a new embedded object with the same
// data. That object is owned by the target's list and reports the target as its document. Each
// document then references one object.
TEST_F(DocumentTest, ObjectCopiedIntoAnotherDocumentLandsInItsList) {
  TVoRTFDataCollectionBase other;
  TParagraph* from = DocumentTest::AddPar(doc.SelectBody(), u"a");
  TParagraph* into = DocumentTest::AddPar(other.SelectBody(), u"b");
  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjImage);
  obj->SetObjectOwner(doc.ObjectOwnerList());
  TVoObject* embedded = obj->SetObjRef(std::make_unique<TVoObject>());
  ASSERT_NE(embedded, nullptr);
  embedded->SetData("pixels");
  TVoTextObjEx* placed = obj.get();
  from->Insert(0, std::move(obj), 0);
  EXPECT_EQ(embedded->Document(), &doc);  // the list knows its document

  std::unique_ptr<TVoTextObj> copy = placed->CreateCopy(into);
  auto* copied = dynamic_cast<TVoTextObjEx*>(copy.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied->ObjRef(), nullptr);
  EXPECT_NE(copied->ObjRef(), embedded);
  EXPECT_EQ(copied->ObjRef()->Data(), "pixels");
  EXPECT_EQ(copied->ObjRef()->OwnedBy(), other.ObjectOwnerList());
  EXPECT_EQ(copied->ObjRef()->Document(), &other);
  EXPECT_EQ(other.ReferencedObjects().Count(), 1u);
  EXPECT_EQ(doc.ReferencedObjects().Count(), 1u);
}

// LoadStreamFromDocument asks the document's OnTextObjectLoadStream hook to fill a stream for the
// object's FStreamName. A true answer makes the written bytes the object's data; false, or no
// hook, makes the call return false.
TEST_F(DocumentTest, EmbeddedObjectAsksTheDocumentForItsOutsideStream) {
  TVoObject* obj = doc.ObjectOwnerList()->Add(std::make_unique<TVoObject>());
  obj->FStreamName = u"pic1";
  // Without a hook there is nothing outside.
  EXPECT_FALSE(obj->LoadStreamFromDocument());
  std::vector<std::u16string> asked;
  doc.SetOnTextObjectLoadStream(
      [&](TVoRTFDataCollectionBase& sender, TVoObject& o, platform::ByteStream& data) {
        EXPECT_EQ(&sender, &doc);
        asked.push_back(o.FStreamName);
        if (o.FStreamName != u"pic1") return false;
        data.write(std::string_view("stored"));
        return true;
      });
  EXPECT_TRUE(obj->LoadStreamFromDocument());
  EXPECT_EQ(obj->Data(), "stored");
  obj->FStreamName = u"missing";
  EXPECT_FALSE(obj->LoadStreamFromDocument());
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"pic1", u"missing"}));
}

// Paragraphs of a block build complete text objects of the block's document.
TEST_F(DocumentTest, ParagraphsOfABlockBuildCompleteTextObjects) {
  TParagraph* par = AddPar(doc.SelectBody(), u"x");
  // AppendTextObject builds a voobjTextObject from name, source and render mode, and links it to
  // the paragraph, the block's document and that document's object list.
  auto* field = dynamic_cast<TVoTextObjEx*>(par->AppendTextObject(u"PAGE", u"12", 3, 0));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->ObjType(), TVoTextObjType::voobjTextObject);
  EXPECT_EQ(field->Name(), u"PAGE");
  EXPECT_EQ(field->RawSource(), u"12");
  EXPECT_EQ(field->RenderMode(), 3);
  EXPECT_EQ(field->DataCollection(), &doc);
  EXPECT_EQ(field->ObjectOwner(), doc.ObjectOwnerList());
  EXPECT_EQ(field->ParentPar(), par);

  // AppendNewObjectPair gives back the opening object, with its closing partner reachable through
  // EndTag and the given text embedded.
  auto* open = dynamic_cast<TVoTextObjEx*>(par->AppendNewObjectPair(TVoTextObjType::voobjHyperlink, u"link", 0));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->ObjType(), TVoTextObjType::voobjHyperlink);
  ASSERT_NE(open->EndTag(), nullptr);
  EXPECT_EQ(open->EmbeddedText(), u"link");
  EXPECT_NE(dynamic_cast<TVoTextObjEx*>(open->EndTag()), nullptr);
}

}  // namespace
}  // namespace folion::wp::test
