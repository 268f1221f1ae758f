/*
 * Tests loading an embedded object into a text object from a byte stream, where the extension
 * picks a class from the document's registry. SizedPicture reports a width of 100 per data byte
 * and a height of 50, and it throws on the data "boom", so sizes and failures can be predicted.
 * The fixture gives the owner list a document that returns both the registry and that list. The
 * tests cover choosing the class, the sub-image ADD and Clear commands, failures that change
 * nothing, and resizing from contents.
 */
#include "TextObjFixture.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

namespace folion::wp::test {
namespace {

using T = TVoTextObjType;

// A picture class whose size is its data length (× 100 twips) and which keeps sub-images.
class SizedPicture : public TVoObject {
public:
  std::string ClassName() const override { return "TVoOSizedPicture"; }
  bool LoadFromStream(platform::ByteStream& s) override {
    // The raw bytes become the data, so their count drives the width reported below.
    FData = s.readBytes();
    // The throw happens after reading; the test below shows that load then returns false and no
    // object is left behind.
    if (FData == "boom") throw EStreamError("cannot decode");
    return true;
  }
  bool GetContentsWH(std::int32_t& w, std::int32_t& h) const override {
    // Five bytes give 500 and four give 400.
    w = static_cast<std::int32_t>(FData.size()) * 100;
    h = 50;
    return true;
  }
  void ClearSubImages() override { subs.clear(); }
  bool AddSubImage(std::u16string_view name, std::unique_ptr<TVoObject> o) override {
    subs.emplace_back(name, std::move(o));
    return true;
  }
  std::vector<std::pair<std::u16string, std::unique_ptr<TVoObject>>> subs;
};

class TextObjLoadTest : public TextObjTest {
protected:
  TextObjLoadTest() {
    // Both extensions lead to one factory. GIF is left out so that a test can hit an extension
    // that has no class.
    classes.Register("TVoOSizedPicture", {"PNG", "JPG"}, [] { return std::make_unique<SizedPicture>(); });
    // The owner list gets its document, which exposes the class registry and the owner list
    // itself.
    owner.SetDocument(&document);
  }
  // ext is either a file name whose extension chooses the class, or a command such as
  // ADD:name=type or Clear:.
  bool load(TVoTextObjEx& o, std::u16string_view ext, const std::string& bytes) {
    platform::ReadOnlyMemoryStream in(bytes);
    return o.LoadObjFromStream(ext, in);
  }
  // The document whose list owns the embedded objects names the object classes.
  struct ClassesDocument : IVoObjectDocument {
    ClassesDocument(const TVoObjectClassRegistry& c, TVoObjectOwnerList& l) : classes(c), list(l) {}
    TVoObjectOwnerList* ObjectOwnerList() override { return &list; }
    const TVoObjectClassRegistry* ObjectClasses() const override { return &classes; }
    const TVoObjectClassRegistry& classes;
    TVoObjectOwnerList& list;
  };
  TVoObjectClassRegistry classes;
  ClassesDocument document{classes, owner};
  TVoObjectOwnerList owner;
};

TEST_F(TextObjLoadTest, ExtensionChoosesTheClassAndContentsGiveTheSize) {
  TParagraph* p = par(u"x");
  // The object starts as voobjCustom; the load turns it into voobjImage.
  TVoTextObjEx* o = put(p, T::voobjCustom, kObjectChar, u"pic");
  o->SetObjectOwner(&owner);
  // The flag is cleared first, so the later check shows that loading sets it again.
  p->prop.exclude(paprMustInit);
  ASSERT_TRUE(load(*o, u"dir/pic.png", "12345"));
  auto* pic = dynamic_cast<SizedPicture*>(o->ObjRef());
  ASSERT_NE(pic, nullptr);
  // The extension is stored in upper case, without the directory or the dot.
  EXPECT_EQ(pic->FAFileExtension, u"PNG");
  EXPECT_EQ(o->ObjType(), T::voobjImage);
  // The width is 500 because the data has 5 bytes, each worth 100.
  EXPECT_EQ(o->Width(), 500);
  EXPECT_EQ(o->Height(), 50);
  EXPECT_TRUE(p->prop.has(paprMustInit));
  EXPECT_TRUE(owner.Contains(pic));

  // ADD: names a sub-image after the colon. The command word is matched without regard to case, as
  // "add:" and "clear:" in the next test show.
  ASSERT_TRUE(load(*o, u"ADD:frame2=jpeg", "ab"));
  ASSERT_EQ(pic->subs.size(), 1u);
  EXPECT_EQ(pic->subs[0].first, u"frame2");
  ASSERT_TRUE(load(*o, u"Clear:", ""));
  EXPECT_TRUE(pic->subs.empty());
}

TEST_F(TextObjLoadTest, FailuresLeaveTheObjectUnchanged) {
  TVoTextObjEx o(T::voobjImage);
  o.SetObjectOwner(&owner);
  // Each failure returns false instead of throwing, and none leaves an object or an owner entry
  // behind.
  EXPECT_FALSE(load(o, u"add:x=png", "ab"));  // no embedded object to add to
  EXPECT_FALSE(load(o, u"clear:", ""));
  EXPECT_FALSE(load(o, u"picture.gif", "ab"));  // no class for GIF
  EXPECT_FALSE(load(o, u"pic.png", "boom"));    // the decoder raises
  EXPECT_EQ(o.ObjRef(), nullptr);
  EXPECT_EQ(owner.Count(), 0u);
  // With neither owner nor paragraph, the load throws instead of returning false.
  TVoTextObjEx lonely;
  try {
    load(lonely, u"png", "x");
    FAIL();
  } catch (const EVoError& e) {
    EXPECT_STREQ(e.what(), "TVoTextObj must be embedded in TParagraph!");
  }
}

TEST_F(TextObjLoadTest, SizeFromContentsIgnoresSmallDifferences) {
  TVoTextObjEx o(T::voobjImage);
  o.SetObjectOwner(&owner);
  ASSERT_TRUE(load(o, u"png", "1234"));
  ASSERT_EQ(o.Width(), 400);
  o.SetWidth(395);
  o.SetHeight(55);
  // 395 and 55 are each 5 away from 400 and 50, so nothing changes and false is returned. At 394
  // the width is 6 away, so the contents size is taken.
  EXPECT_FALSE(o.GetWHFromContents(1.0));
  EXPECT_EQ(o.Width(), 395);
  o.SetWidth(394);
  EXPECT_TRUE(o.GetWHFromContents(1.0));
  EXPECT_EQ(o.Width(), 400);
  // The factor scales the contents size: 400 × 2.5 = 1000 and 50 × 2.5 = 125.
  EXPECT_TRUE(o.GetWHFromContents(2.5));
  EXPECT_EQ(o.Width(), 1000);
  EXPECT_EQ(o.Height(), 125);
  // A scale whose result cannot fit in the size is refused, and the call returns false.
  EXPECT_FALSE(o.GetWHFromContents(1e300));  // no overflow into the size
  TVoTextObjEx notImage(T::voobjHyperlink);
  // A hyperlink does not take its size from contents.
  EXPECT_FALSE(notImage.GetWHFromContents(1.0));
}

}  // namespace
}  // namespace folion::wp::test
