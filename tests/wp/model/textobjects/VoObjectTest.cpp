/*
 * Exercises the object stream format of embedded objects, the class registry that creates them,
 * and the owner lists that text objects refer through. A saved object holds a header naming its
 * class, a block of name=value property lines preceded by its size, an extension and the data. The
 * tests save with SaveVCL, read back with LoadVCL into a fresh object and compare fields. A stream
 * whose header names another class is taken whole as data. A damaged stream of the object's own
 * class must fail and leave the target untouched.
 */
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include "platform/core/Errors.h"
#include "platform/io/TextCodecs.h"
#include "wp/model/textobjects/TextObj.h"

#include <gtest/gtest.h>

#include <thread>

namespace folion::wp {
namespace {

using platform::MemoryStream;
using platform::ReadOnlyMemoryStream;

// An image-like class: a fixed extension and a name of its own.
class TestImage : public TVoObject {
public:
  std::string ClassName() const override { return "TVoOTestImage"; }
  std::string CurrentExt() const override { return ext; }
  // CurrentExt returns this. The round trip finds it written in the stream as "JPG", so saving
  // stores the extension in another form than it is given.
  std::string ext = "JPEG";
};

// Serialises into a fresh memory stream and returns its bytes. With a stream name set, force or
// ignoreNames makes SaveVCL write the data in; without both, the data stays out.
std::string saved(TVoObject& o, bool force = false, bool ignoreNames = false) {
  MemoryStream m;
  o.SaveVCL(m, force, ignoreNames);
  return m.data();
}

// A negative height, a NUL inside the data and a line break in the file name all survive. The
// break alone comes back changed, as a space, because the property block is made of lines that
// each end in a newline.
TEST(VoObjectStream, RoundTripKeepsPropertiesAndData) {
  TestImage a;
  a.FWidthTW = 1440;
  a.FHeightTW = -5;
  a.FObjName = u"Bild 1";
  a.FFileName = u"c:\\pics\\x.jpg\nsecond";
  a.FTransparent = true;
  a.FWriteRTFMode = TVoObjectWriteRTFMode::wobBoth;
  // The length is given as eight so that the NUL at index 2 stays part of the data instead of
  // ending the string.
  a.SetData(std::string("\xFF\xD8\0\x01jpeg", 8));
  const std::string bytes = saved(a);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x11\x0E\x0E\x00", 4));  // 3601, "TVoOTestImage" + NUL
  // The extension is followed by a NUL inside the stream.
  EXPECT_NE(bytes.find(std::string("JPG\0", 4)), std::string::npos);

  TestImage b;
  ReadOnlyMemoryStream in(bytes);
  ASSERT_TRUE(b.LoadVCL(in));
  EXPECT_EQ(b.Data(), a.Data());
  EXPECT_EQ(b.LoadedExtension(), "JPG");
  EXPECT_EQ(b.FWidthTW, 1440);
  EXPECT_EQ(b.FHeightTW, -5);
  EXPECT_EQ(b.FObjName, u"Bild 1");
  EXPECT_EQ(b.FFileName, u"c:\\pics\\x.jpg second");
  EXPECT_TRUE(b.FTransparent);
  EXPECT_EQ(b.FWriteRTFMode, TVoObjectWriteRTFMode::wobBoth);
  // The data came from inside the stream, so the object counts as fully loaded; compare the
  // stream-name test below.
  EXPECT_TRUE(b.FLoadStreamDone);
}

// With FStreamName set, a plain save leaves the payload out and ends in four zero bytes. Forcing
// or ignoring names writes it in. Loading such a stream records the name but no extension.
TEST(VoObjectStream, StreamNameKeepsDataOutside) {
  TestImage a;
  a.FStreamName = u"img01";
  a.SetData("payload");
  const std::string outside = saved(a);
  EXPECT_EQ(outside.substr(outside.size() - 4), std::string(4, '\0'));
  EXPECT_EQ(outside.find("payload"), std::string::npos);
  EXPECT_NE(saved(a, true).find("payload"), std::string::npos);
  EXPECT_NE(saved(a, false, true).find("payload"), std::string::npos);
  TestImage b;
  ReadOnlyMemoryStream in(outside);
  ASSERT_TRUE(b.LoadVCL(in));
  EXPECT_EQ(b.FStreamName, u"img01");
  EXPECT_EQ(b.LoadedExtension(), "");
  EXPECT_FALSE(b.FLoadStreamDone);  // waits for the document's load-stream hook
}

// Each case breaks a different header check: a byte inside the class name, the first marker byte,
// the name length byte set to 100, an empty stream and a lone marker byte. LoadVCL still returns
// true and keeps every byte as data, with no extension.
TEST(VoObjectStream, ForeignHeadersAreTakenWholeAsData) {
  TestImage a;
  a.SetData("x");
  const std::string good = saved(a);
  std::string otherClass = good;
  otherClass[4] = 'X';
  std::string badMarker = good;
  badMarker[0] = 0x12;
  std::string longName = good;
  longName[2] = 100;
  const std::string cases[] = {otherClass, badMarker, longName, "", "\x11"};
  for (const std::string& bytes : cases) {
    TestImage b;
    ReadOnlyMemoryStream in(bytes);
    ASSERT_TRUE(b.LoadVCL(in));
    EXPECT_EQ(b.Data(), bytes);
    EXPECT_EQ(b.LoadedExtension(), "");
  }
}

// The 120-character name still matches its own class on load. Only "data" comes back, not the
// whole stream, so the header was recognised and not taken as foreign.
TEST(VoObjectStream, LongClassNamesAreComparedCut) {
  class LongName : public TVoObject {
  public:
    std::string ClassName() const override { return std::string(120, 'L'); }
  };
  LongName a;
  a.SetData("data");
  const std::string bytes = saved(a);
  LongName b;
  ReadOnlyMemoryStream in(bytes);
  ASSERT_TRUE(b.LoadVCL(in));
  EXPECT_EQ(b.Data(), "data");
}

// Header "TVoOTestImage": marker, length, 13 characters and NUL; the property block follows.
constexpr std::size_t kPropsAt = 4 + 14;

// Builds a stream of this class around a chosen property block: the good header up to kPropsAt,
// the block size as four little-endian bytes, the block, "JPG" with its NUL, then "data". For
// example, "objname=fine\n" is 13 bytes, so the size bytes are 0D 00 00 00.
std::string withProps(const std::string& good, const std::string& props) {
  std::string bytes = good.substr(0, kPropsAt);
  const auto n = static_cast<std::uint32_t>(props.size());
  for (int b = 0; b < 4; ++b) bytes += static_cast<char>((n >> (8 * b)) & 0xFF);
  bytes += props;
  bytes += std::string("JPG\0", 4);
  bytes += "data";
  return bytes;
}

// Every one of these streams must make LoadVCL return false. The target must keep its old name and
// data, so code that assigns fields before the whole stream is checked fails here.
TEST(VoObjectStream, DamagedStreamsOfThisClassFailAndChangeNothing) {
  TestImage a;
  a.FObjName = u"n";
  a.SetData("data");
  const std::string good = saved(a);
  std::vector<std::string> cases;
  // Cuts run from the start of the size field up to just before the last four bytes, which are the
  // data "data". Each cut therefore loses part of the properties or of the extension.
  for (std::size_t cut = kPropsAt; cut < good.size() - 4; ++cut) cases.push_back(good.substr(0, cut));
  std::string hugeProps = good;
  // Setting the top byte of the little-endian size makes the block claim far more bytes than the
  // stream holds.
  hugeProps[kPropsAt + 3] = '\x7F';
  cases.push_back(hugeProps);
  cases.push_back(withProps(good, "WidthTW=12z\n"));
  // The value is larger than any 32-bit integer, so it is refused like a non-number.
  cases.push_back(withProps(good, "WidthTW=99999999999\n"));
  cases.push_back(withProps(good, "no equals sign\n"));
  cases.push_back(withProps(good, "objname=unterminated"));
  // A mode value that the reader does not accept on load.
  cases.push_back(withProps(good, "WriteRTFMode=9\n"));
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    TestImage b;
    b.FObjName = u"keep";
    b.SetData("old");
    ReadOnlyMemoryStream in(bytes);
    EXPECT_FALSE(b.LoadVCL(in));
    EXPECT_EQ(b.FObjName, u"keep");
    EXPECT_EQ(b.Data(), "old");
  }
  // The same framing with a valid block does load. So the failures above come from the property
  // contents, not from how withProps frames them.
  TestImage c;
  const std::string fine = withProps(good, "objname=fine\n");
  ReadOnlyMemoryStream in(fine);
  ASSERT_TRUE(c.LoadVCL(in));
  EXPECT_EQ(c.FObjName, u"fine");
  EXPECT_EQ(c.Data(), "data");
}

// The 64 bytes are not a stream of this class and would otherwise be kept as data. Because they
// exceed maxPartBytes, LoadVCL throws ELimitExceeded instead.
TEST(VoObjectStream, StreamsBeyondTheLimitAreRefused) {
  InputLimits small = InputLimits::defaults();
  small.maxPartBytes = 16;
  TestImage b;
  const std::string big(64, 'x');
  ReadOnlyMemoryStream in(big);
  EXPECT_THROW(b.LoadVCL(in, false, small), ELimitExceeded);
}

// A property the reader does not know is skipped, and the known ones and the data still load.
TEST(VoObjectStream, UnknownPropertiesAreSkipped) {
  TestImage a;
  a.FObjTag = 3;
  a.SetData("d");
  std::string bytes = saved(a);
  const std::size_t lenAt = 4 + 14;
  const std::string extra = "FutureProp=1\n";
  // Inserted right after the four size bytes, so it becomes the first line of the block.
  bytes.insert(lenAt + 4, extra);
  // Only the low size byte is raised. This is correct only while the original block plus 13 bytes
  // stays below 256, since no carry reaches the next byte.
  bytes[lenAt] = static_cast<char>(static_cast<unsigned char>(bytes[lenAt]) + extra.size());
  TestImage b;
  ReadOnlyMemoryStream in(bytes);
  ASSERT_TRUE(b.LoadVCL(in));
  EXPECT_EQ(b.FObjTag, 3);
  EXPECT_EQ(b.Data(), "d");
}

// Class names match regardless of case. Extensions also match without a leading dot, and "JPG"
// finds the class registered for "jpeg". An unknown name or extension gives null.
TEST(VoObjectRegistry, CreatesByClassNameOrExtensionAndDecodesWrappedBase64) {
  TVoObjectClassRegistry reg;
  reg.Register("TVoOTestImage", {"jpeg", "png"}, [] { return std::make_unique<TestImage>(); });
  EXPECT_TRUE(reg.IsRegistered("tvootestimage"));
  EXPECT_NE(reg.CreateByClassName("TVOOTESTIMAGE"), nullptr);
  EXPECT_NE(reg.CreateForExtension("JPG"), nullptr);
  EXPECT_NE(reg.CreateForExtension(".Png"), nullptr);
  EXPECT_EQ(reg.CreateForExtension("GIF"), nullptr);
  EXPECT_EQ(reg.CreateByClassName("TVoONothing"), nullptr);

  // Made by the registry: the object copies through its class's factory.
  std::unique_ptr<TVoObject> made = reg.CreateByClassName("TVoOTestImage");
  ASSERT_NE(made, nullptr);
  TVoObject& a = *made;
  a.SetData("picture bytes");
  const std::string b64 = platform::base64Encode(saved(a));
  // Breaks the Base64 text after every tenth character with CR, LF and a space, which
  // LoadVCLBase64 has to skip while decoding.
  std::string wrapped;
  for (std::size_t i = 0; i < b64.size(); ++i) {
    wrapped += b64[i];
    if (i % 10 == 9) wrapped += "\r\n ";
  }
  // The registry decides what is created. A name unknown to reg, or a registry with nothing in it,
  // gives null instead of an object.
  std::unique_ptr<TVoObject> o = LoadVCLBase64(reg, "JPEG", wrapped);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Data(), "picture bytes");
  EXPECT_EQ(LoadVCLBase64(reg, "TVoONothing", wrapped), nullptr);
  EXPECT_EQ(LoadVCLBase64(TVoObjectClassRegistry(), "JPEG", wrapped), nullptr);  // another registry: no such class
  // A copy for another document is of the same class and carries data and properties.
  a.FObjName = u"orig";
  // FObjName was set after the save, so the copy takes the object's current state, not the saved
  // stream.
  std::unique_ptr<TVoObject> copy = a.CreateCopy();
  EXPECT_EQ(copy->ClassName(), "TVoOTestImage");
  EXPECT_EQ(copy->Data(), "picture bytes");
  EXPECT_EQ(copy->FObjName, u"orig");
  reg.Unregister("TVoOTestImage");
  EXPECT_FALSE(reg.IsRegistered("TVoOTestImage"));
}

// Four threads each register, look up and unregister their own name 200 times. They also probe
// thread 0's extension, whose result is ignored because it races with thread 0's own changes. At
// the end no name may remain.
TEST(VoObjectRegistry, ConcurrentRegistrationAndLookup) {
  TVoObjectClassRegistry reg;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&reg, t] {
      const std::string name = "TVoOThread" + std::to_string(t);
      for (int i = 0; i < 200; ++i) {
        reg.Register(name, {"T" + std::to_string(t)}, [] { return std::make_unique<TVoObject>(); });
        // This holds because only this thread registers or removes this name.
        EXPECT_NE(reg.CreateByClassName(name), nullptr);
        (void)reg.CreateForExtension("T0");
        reg.Unregister(name);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_FALSE(reg.IsRegistered("TVoOThread" + std::to_string(t)));
}

// Two text objects sharing one owner list can both refer to an object in it. A text object with a
// different list gets null, and a text object with no list cannot take an object at all.
TEST(VoObjectOwnership, TextObjectsReferToOwnedObjectsOnly) {
  TVoObjectOwnerList shared;  // the properties object's list, used by two documents
  TVoTextObjEx inDoc1, inDoc2;
  inDoc1.SetObjectOwner(&shared);
  inDoc2.SetObjectOwner(&shared);
  // The unique_ptr form hands the object to the text object's owner list and returns the raw
  // pointer.
  TVoObject* obj = inDoc1.SetObjRef(std::make_unique<TestImage>());
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->OwnedBy(), &shared);
  EXPECT_EQ(inDoc1.ObjType(), TVoTextObjType::voobjImage);  // kind 0 becomes an image
  // The raw-pointer form links only an object already in this text object's list.
  inDoc2.SetObjRef(obj);
  EXPECT_EQ(inDoc2.ObjRef(), obj);

  // A document with a list of its own cannot refer to the shared object, and freeing its list
  // leaves the shared one alone.
  {
    TVoObjectOwnerList own;
    TVoTextObjEx other;
    other.SetObjectOwner(&own);
    other.SetObjRef(obj);
    EXPECT_EQ(other.ObjRef(), nullptr);
  }
  // Destroying the block's own list left the shared object in place.
  EXPECT_TRUE(shared.Contains(obj));

  // Remove gives back ownership and clears the object's owner. Text objects that referred to the
  // object then report null.
  std::unique_ptr<TVoObject> removed = shared.Remove(obj);
  EXPECT_EQ(inDoc1.ObjRef(), nullptr);  // no longer in the owner list
  EXPECT_EQ(removed->OwnedBy(), nullptr);
  TVoTextObjEx noOwner;
  EXPECT_EQ(noOwner.SetObjRef(std::make_unique<TestImage>()), nullptr);
}

}  // namespace
}  // namespace folion::wp
