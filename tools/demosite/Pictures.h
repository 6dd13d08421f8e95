#pragma once

#include <cstdint>
#include <string>

namespace Dravnel::OcrPictures
{
class PhoneMasks;
}

namespace Dravnel::DemoSite::Pictures
{

/// The size of every photo.
constexpr int PhotoWidth = 320;
constexpr int PhotoHeight = 240;

/// A 320 × 240 JPEG that depends only on the seed, the offer and the photo's position.
std::string Photo(uint64_t seed, size_t number, int k);
/// The phone text drawn pixel-exact from the masks, black ink on white, as an 8-bit grey
/// PNG; empty when the picture cannot be encoded.
std::string Phone(const OcrPictures::PhoneMasks& masks, const std::string& phone);

} // namespace Dravnel::DemoSite::Pictures
