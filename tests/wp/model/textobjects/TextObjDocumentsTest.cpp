// Text objects between documents and paragraphs: copies into another document, embedded text
// across paragraphs, data from files, pictures and the document's outside streams.
#include "TextObjFixture.h"

#include "platform/core/Errors.h"
#include "platform/graphics/images/Image.h"
#include "platform/io/ByteStream.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/ObjectFileLoad.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace folion::wp::test {
namespace {

using T = TVoTextObjType;

// A picture whose size is its data length × 100 twips.
class LengthPicture : public TVoObject {
public:
  // The registry creates instances by this class name, and the copy test checks that a copy has
  // this type.
  std::string ClassName() const override { return "TVoOLengthPicture"; }
  // Reads the whole stream. An empty stream counts as a failed load.
  bool LoadFromStream(platform::ByteStream& s) override {
    FData = s.readBytes();
    return !FData.empty();
  }
  // The width is 100 twips per data byte and the height is fixed. The 3-byte file below gives a
  // width of 300, and the 6-byte picture gives 600.
  bool GetContentsWH(std::int32_t& w, std::int32_t& h) const override {
    w = static_cast<std::int32_t>(FData.size()) * 100;
    h = 300;
    return true;
  }
};

// A document that keeps its own embedded objects and answers for outside streams.
class ObjectDocument : public FakeDocument, public IVoObjectDocument {
public:
  TVoObjectOwnerList* ObjectOwnerList() override { return &owner; }
  const TVoObjectClassRegistry* ObjectClasses() const override { return classes; }
  bool IgnoreStreamNames() const override { return ignoreStreams; }
  // Counts every request and writes the bytes stored for the object's stream name. It returns
  // false for an unknown name, so the object gets no data.
  bool OnTextObjectLoadStream(TVoObject& obj, platform::ByteStream& data) override {
    ++asked;
    if (reenter) obj.LoadStreamFromDocument();  // must not ask again
    if (streams.count(obj.FStreamName) == 0) return false;
    data.write(streams[obj.FStreamName]);
    return true;
  }
  TVoObjectOwnerList owner;
  const TVoObjectClassRegistry* classes = nullptr;
  std::map<std::u16string, std::string> streams;
  bool ignoreStreams = false, reenter = false;
  int asked = 0;
};

class TextObjDocuments : public ::testing::Test {
protected:
  // Two properties objects with different default fonts and two documents, each owner list bound
  // to its own document. Both documents share one registry that maps PNG and JPG to LengthPicture.
  TextObjDocuments() : blockA(propsA, &docA), blockB(propsB, &docB) {
    propsA.Init();
    propsB.Init(u"Courier New");
    docA.owner.SetDocument(&docA);
    docB.owner.SetDocument(&docB);
    classes.Register("TVoOLengthPicture", {"PNG", "JPG"}, [] { return std::make_unique<LengthPicture>(); });
    docA.classes = docB.classes = &classes;
  }

  TVoTextObjEx* put(TParagraph* p, T type, char16_t ch, TVoObjectOwnerList* owner = nullptr) {
    auto o = std::make_unique<TVoTextObjEx>(type);
    TVoTextObjEx* raw = o.get();
    // The owner list is set before the object is added to the paragraph.
    raw->SetObjectOwner(owner);
    p->AppendObject(std::move(o), 0, ch);
    return raw;
  }

  TVoObjectClassRegistry classes;
  TVoRTFProps propsA, propsB;
  ObjectDocument docA, docB;
  FakeBlock blockA, blockB;
};

TEST_F(TextObjDocuments, CopyIntoAnotherDocumentOwnsItsEmbeddedObject) {
  TParagraph* a = blockA.Add(u"x");
  TVoTextObjEx* img = put(a, T::voobjImage, kObjectChar, &docA.owner);
  // Made by the class registry: copies into another document are of the same class.
  std::unique_ptr<TVoObject> pic = classes.CreateByClassName("TVoOLengthPicture");
  ASSERT_NE(pic, nullptr);
  pic->SetData("12345");
  pic->FObjName = u"logo";
  // SetObjRef returns the stored object's pointer, kept here to compare identity with the copies.
  TVoObject* original = img->SetObjRef(std::move(pic));
  img->SetWidth(500);
  // The Symbol font set here has to reach the copy in document B by name.
  img->MakeStyle(true)->ASetFontName(u"Symbol");

  // Same document: one embedded object for both.
  auto same = img->CreateCopy(blockA.Add());
  auto* sameEx = dynamic_cast<TVoTextObjEx*>(same.get());
  ASSERT_NE(sameEx, nullptr);
  EXPECT_EQ(sameEx->ObjRef(), original);
  // Sharing adds no second object to document A's owner list.
  EXPECT_EQ(docA.owner.Count(), 1u);

  // Another document: a copy of the same class, registered there; the original stays.
  TParagraph* b = blockB.Add(u"y");
  auto other = img->CreateCopy(b);
  auto* otherEx = static_cast<TVoTextObjEx*>(other.get());
  TVoObject* copied = otherEx->ObjRef();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original);
  // The dynamic cast confirms that the copy was made through the registry as LengthPicture, not as
  // the base class.
  EXPECT_NE(dynamic_cast<LengthPicture*>(copied), nullptr);
  EXPECT_EQ(copied->Data(), "12345");
  EXPECT_EQ(copied->FObjName, u"logo");
  EXPECT_TRUE(docB.owner.Contains(copied));
  EXPECT_EQ(otherEx->ObjectOwner(), &docB.owner);
  EXPECT_EQ(otherEx->Width(), 500);
  EXPECT_EQ(docA.owner.Count(), 1u);
  // The style crosses by name once the copy sits in the other document's paragraph.
  std::unique_ptr<TVoTextObj> holder = std::move(other);
  b->AppendObject(std::move(holder), 0, kObjectChar);
  ASSERT_NE(otherEx->MakeStyle(false), nullptr);
  EXPECT_EQ(otherEx->Style()->AGetFontName(), u"Symbol");

  // Assign into an attached object of document B takes a copy too.
  TVoTextObjEx* target = put(blockB.Add(u"z"), T::voobjImage, kObjectChar, &docB.owner);
  // target belongs to document B, so Assign copies img's object into B's owner list. That list now
  // holds this copy and the earlier one, hence a count of 2.
  target->Assign(*img);
  ASSERT_NE(target->ObjRef(), nullptr);
  EXPECT_NE(target->ObjRef(), original);
  EXPECT_TRUE(docB.owner.Contains(target->ObjRef()));
  EXPECT_EQ(docB.owner.Count(), 2u);
}

TEST_F(TextObjDocuments, EmbeddedTextIsReplacedAcrossParagraphs) {
  struct Case {
    std::vector<std::u16string> pars;  // '[' opening, ']' closing hyperlink
    std::u16string text;
    std::vector<std::u16string> after;  // the paragraphs' texts, objects as '#'
  };
  // In one paragraph, the old text between the pair is replaced, and empty text leaves the two
  // objects side by side. A pair spread over several paragraphs collapses into one, and line
  // breaks in the new text split it into new paragraphs.
  const Case cases[] = {
      {{u"a[bc]d"}, u"X", {u"a#X#d"}},
      {{u"a[bc]d"}, u"", {u"a##d"}},
      {{u"a[b", u"c]d"}, u"new", {u"a#new#d"}},
      {{u"a[b", u"middle", u"more", u"c]d"}, u"one", {u"a#one#d"}},
      {{u"a[bc]d"}, u"x\ny\nz", {u"a#x", u"y", u"z#d"}},
      {{u"[b", u"c]"}, u"p\nq", {u"#p", u"q#"}},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh block on propsA and docA.
    FakeBlock block(propsA, &docA);
    TVoTextObjEx* opening = nullptr;
    for (const std::u16string& text : c.pars) {
      TParagraph* p = block.Add();
      for (char16_t ch : text) {
        if (ch == u'[') {
          opening = put(p, T::voobjHyperlink, kObjectOpenChar);
          opening->SetModeBit(voobjUsedPairwise, true);
          opening->SetModeBit(voobjIsOpening, true);
        } else if (ch == u']') {
          TVoTextObjEx* closing = put(p, T::voobjHyperlink, kObjectCloseChar);
          closing->SetModeBit(voobjUsedPairwise, true);
          closing->SetModeBit(voobjIsClosing, true);
        } else {
          p->Append(std::u16string(1, ch), 0);
        }
      }
    }
    ASSERT_NE(opening, nullptr);
    opening->SetEmbeddedText(c.text);
    std::vector<std::u16string> after;
    for (TParagraph* p = block.FirstPar(); p; p = p->Next()) {
      std::u16string t = p->GetSubText(0, p->CharCount(), false);
      for (char16_t& ch : t)
        if (ch < 9) ch = u'#';
      after.push_back(t);
    }
    EXPECT_EQ(after, c.after) << c.pars.size() << " paragraphs";
    EXPECT_EQ(opening->EmbeddedText(), c.text);
  }
}

TEST_F(TextObjDocuments, DataFromFilesAndPictures) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "folion_textobj_files";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "pic.PNG";
  // A 3-byte file. Its upper-case PNG extension is one the registry lists.
  std::ofstream(file, std::ios::binary) << "123";

  TVoTextObjEx* o = put(blockA.Add(u"x"), T::voobjCustom, kObjectChar, &docA.owner);
  // Loading through the registry turns the custom object into an image holding a LengthPicture, 3
  // × 100 = 300 twips wide.
  ASSERT_TRUE(o->LoadObjFromFile(file.u16string()));
  ASSERT_NE(o->ObjRef(), nullptr);
  EXPECT_EQ(o->ObjType(), T::voobjImage);
  EXPECT_EQ(o->Width(), 300);
  EXPECT_EQ(o->ObjRef()->FFileName, file.u16string());
  TVoObject* first = o->ObjRef();

  // A limit of 2 bytes per part is below the 3-byte file.
  InputLimits tiny = InputLimits::defaults();
  tiny.maxPartBytes = 2;
  EXPECT_FALSE(o->LoadObjFromFile(file.u16string(), tiny));                   // too large
  EXPECT_FALSE(o->LoadObjFromFile((dir / "missing.png").u16string()));        // no file
  EXPECT_FALSE(o->LoadObjFromFile(u"add:part"));                              // no file named
  // None of the failed loads replaced the first embedded object.
  EXPECT_EQ(o->ObjRef(), first);

  // A decoded picture keeps its bytes: they become the embedded object.
  platform::gfx::Image image(4, 2);
  // The six original bytes become the object's data, giving a width of 600.
  image.setOriginal(platform::gfx::ImageFormat::jpeg, "abcdef");
  TVoTextObjEx* g = put(blockA.Add(u"y"), T::voobjCustom, kObjectChar, &docA.owner);
  ASSERT_TRUE(g->LoadObjFromGraphic(image));
  EXPECT_EQ(g->ObjType(), T::voobjImage);
  EXPECT_EQ(g->ObjRef()->Data(), "abcdef");
  EXPECT_EQ(g->Width(), 600);
  platform::gfx::Image bare(4, 2);  // nothing to embed
  EXPECT_FALSE(g->LoadObjFromGraphic(bare));

  // Background images of holders load through the same path, relative to the load path.
  TVoTextStyle holder(propsA);
  TVoObjectFileImageLoader loader(docA.owner, classes);
  EXPECT_FALSE(holder.BackgroundImageLoad(loader, dir.u16string()));  // no address yet
  holder.FBackgroundImageURL = u"pic.PNG";
  // The relative address is resolved against dir, the load path, and the loaded object joins
  // document A's owner list.
  ASSERT_TRUE(holder.BackgroundImageLoad(loader, dir.u16string()));
  EXPECT_TRUE(docA.owner.Contains(holder.FBackgroundImage));
  holder.FBackgroundImageURL = u"nothing.png";
  TVoObject* kept = holder.FBackgroundImage;
  EXPECT_FALSE(holder.BackgroundImageLoad(loader, dir.u16string()));
  // A failed load keeps the previous background image.
  EXPECT_EQ(holder.FBackgroundImage, kept);
  // Addresses come from document content: only files inside the load folder are read.
  const std::filesystem::path sub = dir / "sub";
  std::filesystem::create_directories(sub);
  // An absolute path, a parent reference and a path that climbs out through sub all lead outside
  // sub, so each load is refused.
  for (const std::u16string& outside : {(dir / "pic.PNG").u16string(), std::u16string(u"../pic.PNG"),
                                        std::u16string(u"sub/../../pic.PNG")}) {
    holder.FBackgroundImageURL = outside;
    EXPECT_FALSE(holder.BackgroundImageLoad(loader, sub.u16string()));
  }
  EXPECT_EQ(holder.FBackgroundImage, kept);
  std::filesystem::remove_all(dir);
}

TEST_F(TextObjDocuments, OutsideStreamsAreAskedForOnce) {
  LengthPicture source;
  source.FStreamName = u"img7";
  source.SetData("abc");
  platform::MemoryStream stream;
  source.SaveVCL(stream);  // data kept outside: four zero bytes instead

  // Each case sets whether the document knows img7, whether it ignores stream names and whether it
  // re-enters. It also gives the expected number of requests and whether the load finished.
  struct Case {
    bool known, ignore, reenter;
    int asked;
    bool done;
  };
  const Case cases[] = {
      {true, false, false, 1, true},
      {true, false, true, 1, true},   // a nested load does not ask again
      {false, false, false, 1, false},
      {true, true, false, 0, false},  // the document ignores stream names
  };
  for (const Case& c : cases) {
    ObjectDocument doc;
    doc.owner.SetDocument(&doc);
    if (c.known) doc.streams[u"img7"] = "abcdefg";
    doc.ignoreStreams = c.ignore;
    doc.reenter = c.reenter;
    // The owner is bound to doc, so the object's stream request reaches this ObjectDocument.
    TVoObject* target = doc.owner.Add(std::make_unique<LengthPicture>());
    // The same saved stream is read again by every case, so it is rewound first.
    stream.setPosition(0);
    ASSERT_TRUE(target->LoadVCL(stream));
    EXPECT_EQ(doc.asked, c.asked);
    EXPECT_EQ(target->FLoadStreamDone, c.done);
    // After a completed load, the data is the document's seven bytes, not the "abc" saved with the
    // source.
    EXPECT_EQ(target->Data(), c.done ? "abcdefg" : "");
  }
}

TEST_F(TextObjDocuments, BaseObjectSizesFilesAndFormats) {
  LengthPicture pic;
  pic.FWidthTW = 1440;
  pic.FHeightTW = 720;
  struct Scale {
    double factor;
    bool ok;
    std::int32_t w;
  };
  // Valid factors scale the current size in turn, so 1440 × 0.5 = 720, then 720 × 2.0 = 1440.
  // Zero, negative, huge and NaN factors are refused and leave the width at 1440.
  const Scale scales[] = {{0.5, true, 720}, {2.0, true, 1440}, {0.0, false, 1440}, {-1.0, false, 1440},
                          {1e12, false, 1440}, {std::nan(""), false, 1440}};
  for (const Scale& c : scales) {
    EXPECT_EQ(pic.ScaleWH(c.factor), c.ok) << c.factor;
    EXPECT_EQ(pic.FWidthTW, c.w) << c.factor;
  }
  ASSERT_TRUE(pic.LoadFromString("1234567890"));  // contents 1000 × 300 twips
  std::int32_t w = 0, h = 0;
  // At 144 pixels per inch and 1440 twips per inch, 1000 twips give 1000 × 144 / 1440 = 100
  // pixels, and 300 twips give 30.
  ASSERT_TRUE(pic.GetContentsWHPix(w, h, 144));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 30);
  // A resolution of 0 is refused.
  EXPECT_FALSE(pic.GetContentsWHPix(w, h, 0));

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "folion_vo_object.bin";
  pic.SaveToFile(file.u16string());
  LengthPicture back;
  ASSERT_TRUE(back.LoadFromFile(file.u16string()));
  EXPECT_EQ(back.Data(), "1234567890");
  EXPECT_EQ(back.DataLen(), 10u);
  InputLimits tiny = InputLimits::defaults();
  tiny.maxPartBytes = 4;
  // The 10-byte file is over the 4-byte limit.
  EXPECT_FALSE(back.LoadFromFile(file.u16string(), tiny));
  std::filesystem::remove(file);
  EXPECT_FALSE(back.LoadFromFile(file.u16string()));
  // Neither failed load touched the data from the last good load.
  EXPECT_EQ(back.Data(), "1234567890");
  back.Clear();
  EXPECT_TRUE(back.IsEmpty());
  // The base class reads no format of its own; DataIs follows the extension of the last load.
  EXPECT_FALSE(back.UseForExtension("???"));
  EXPECT_FALSE(back.DataIs("PNG"));
}

}  // namespace
}  // namespace folion::wp::test
