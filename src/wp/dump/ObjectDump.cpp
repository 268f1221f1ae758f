/*
 * Formats embedded objects and background images as one-line fragments for the dumps. Every object
 * gets its class, current extension, byte count and a hex fingerprint of its data. Objects that
 * are TVoOCustomImage add their image fields, and each optional field is written only when set.
 */
#include "wp/dump/ObjectDump.h"

#include "wp/dump/DumpText.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/objects/image/CustomImage.h"

namespace folion::wp::dump {

// The result starts with a space so callers can append it directly after their own fields.
std::string embeddedObjectText(const TVoObject& obj) {
  std::string t = " embedded=" + obj.ClassName() + ':' + obj.CurrentExt() + ':' + std::to_string(obj.Data().size()) +
                  ':' + hexText(fingerprint(obj.Data()));
  const auto* image = dynamic_cast<const TVoOCustomImage*>(&obj);
  if (!image) return t;
  const TVoImageHeader& h = image->Header();
  // The pixel size needs both dimensions positive, and dpi is shown only next to it.
  if (h.Width > 0 && h.Height > 0) {
    t += " pixels=" + std::to_string(h.Width) + 'x' + std::to_string(h.Height);
    if (h.DpiX > 0) t += '@' + std::to_string(h.DpiX) + "dpi";
  }
  std::int32_t nw = 0, nh = 0;
  if (image->NaturalSize(nw, nh)) t += " natural=" + std::to_string(nw) + 'x' + std::to_string(nh);
  if (obj.FWidthTW || obj.FHeightTW) t += " goal=" + std::to_string(obj.FWidthTW) + 'x' + std::to_string(obj.FHeightTW);
  if (image->FCropLeft || image->FCropTop || image->FCropRight || image->FCropBottom)
    t += " crop=" + std::to_string(image->FCropLeft) + ',' + std::to_string(image->FCropTop) + ',' +
         std::to_string(image->FCropRight) + ',' + std::to_string(image->FCropBottom);
  if (obj.fRotation) t += " rotation=" + std::to_string(obj.fRotation);
  if (!obj.FStreamName.empty()) t += " link=" + quotedText(obj.FStreamName);
  if (image->IsPlaceholder()) t += " placeholder";
  return t;
}

std::string backgroundImageText(const TVoTextStyle& holder) {
  // Returns empty when there is neither an embedded image nor a file name; a file name with no
  // loaded image is marked not-loaded.
  if (!holder.FBackgroundImage && holder.FBackgroundImageURL.empty()) return {};
  std::string t = "mode=" + hexText(holder.FBackgroundImageMode.bits());
  if (!holder.FBackgroundImageURL.empty()) t += " file=" + quotedText(holder.FBackgroundImageURL);
  if (holder.FBackgroundImage) t += embeddedObjectText(*holder.FBackgroundImage);
  else t += " not-loaded";
  return t;
}

}  // namespace folion::wp::dump
