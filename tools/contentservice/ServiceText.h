#pragma once

#include <string>
#include <vector>

namespace Dravnel::ContentService
{

/// Result tokens of the protocol.
inline const std::string ResponseOk = "SUCCESS_TRANSACTION";
inline const std::string ResponseBusy = "SERVER_BUSY";
inline const std::string ResponseDenied = "ACCESS_DENIED";
inline const std::string ResponseInvalidData = "ERROR_DATA";

/// "<name>value</name>".
std::string Element(const std::string& name, const std::string& value);
/// `count` bytes from the system's random source, as lower-case hexadecimal.
std::string RandomHex(size_t count);
std::string Base64(const std::string& bytes);
/// Strict Base64 decoding; false for a text that is not Base64.
bool DecodeBase64(const std::string& text, std::string& bytes);
/// zlib format (RFC 1950), default level.
std::string Compress(const std::string& bytes);
/// False for data that is not zlib.
bool Inflate(const std::string& bytes, std::string& inflated);
/// The site-cache key wrapped for the login answer: AES-128-CBC without padding, keyed
/// with the first 16 bytes of `token`, over the Base64 text of the key (and 8 filler
/// bytes, so that the text fills two cipher blocks), then Base64.
std::string WrapCacheKey(const std::string& token, const std::vector<unsigned char>& vector,
                         const std::vector<unsigned char>& cacheKey);

} // namespace Dravnel::ContentService
