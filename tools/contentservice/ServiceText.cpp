/*
 * Converts between raw bytes and the text forms used in requests and answers: elements,
 * hexadecimal, Base64, zlib and the wrapped cache key. The functions share no state, so server
 * threads can call them without a lock. Outgoing bodies pass through Compress and then Base64;
 * incoming ones go through DecodeBase64 and then Inflate.
 */
#include "ServiceText.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <Poco/Crypto/CryptoTransform.h>
#include <Poco/DeflatingStream.h>
#include <Poco/Exception.h>
#include <Poco/HexBinaryEncoder.h>
#include <Poco/InflatingStream.h>
#include <Poco/RandomStream.h>
#include <Poco/StreamCopier.h>
#include <sstream>

namespace Dravnel::ContentService
{

// The value is inserted unescaped, which lets callers nest elements by passing the result of one
// call to another.
std::string Element(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

// Each byte becomes two digits, so 16 bytes give 32 characters.
std::string RandomHex(size_t count)
{
    Poco::RandomInputStream random;
    std::string bytes(count, '\0');
    random.read(bytes.data(), static_cast<std::streamsize>(count));
    std::ostringstream hex;
    Poco::HexBinaryEncoder encoder(hex);
    // Zero turns off the line breaks the encoder would otherwise insert into long output.
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    encoder.close();
    return hex.str();
}

std::string Base64(const std::string& bytes)
{
    std::ostringstream text;
    Poco::Base64Encoder encoder(text);
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    // Writes the last incomplete group with its padding; without it the end of the text could be
    // missing.
    encoder.close();
    return text.str();
}

bool DecodeBase64(const std::string& text, std::string& bytes)
{
    // Poco's decoder skips whitespace, so it has to be refused beforehand.
    if (text.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    try
    {
        std::istringstream source(text);
        Poco::Base64Decoder decoder(source);
        bytes.clear();
        Poco::StreamCopier::copyToString(decoder, bytes);
        return !decoder.bad();
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

std::string Compress(const std::string& bytes)
{
    std::ostringstream out;
    Poco::DeflatingOutputStream deflater(out, Poco::DeflatingStreamBuf::STREAM_ZLIB);
    deflater << bytes;
    // Ends the zlib stream with its last block and checksum, so it must come before the result is
    // read.
    deflater.close();
    return out.str();
}

bool Inflate(const std::string& bytes, std::string& inflated)
{
    try
    {
        std::istringstream source(bytes);
        Poco::InflatingInputStream inflater(source, Poco::InflatingStreamBuf::STREAM_ZLIB);
        inflated.clear();
        Poco::StreamCopier::copyToString(inflater, inflated);
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

// `token` needs at least 16 characters and `cacheKey` exactly 16 bytes. The token's characters
// themselves serve as the key; they are not decoded from hexadecimal.
std::string WrapCacheKey(const std::string& token, const std::vector<unsigned char>& vector,
                         const std::vector<unsigned char>& cacheKey)
{
    std::string inner(cacheKey.begin(), cacheKey.end());
    inner.append(8, '\0');
    const std::string clear = Base64(inner); // 24 bytes: 32 characters without padding
    const std::vector<unsigned char> key(token.begin(), token.begin() + 16);
    Poco::Crypto::Cipher::Ptr cipher =
        Poco::Crypto::CipherFactory::defaultFactory().createCipher(Poco::Crypto::CipherKey("aes-128-cbc", key, vector));
    Poco::Crypto::CryptoTransform::Ptr encryptor = cipher->createEncryptor();
    // The 32 characters already fill two blocks; padding would add a third.
    encryptor->setPadding(0);
    // The extra 32 bytes give the cipher the spare room it asks for beyond the input size; the
    // resize below cuts the buffer to the 32 bytes written, which become 44 Base64 characters.
    std::string wrapped(clear.size() + 32, '\0');
    std::streamsize length = encryptor->transform(
        reinterpret_cast<const unsigned char*>(clear.data()), static_cast<std::streamsize>(clear.size()),
        reinterpret_cast<unsigned char*>(wrapped.data()), static_cast<std::streamsize>(wrapped.size()));
    length += encryptor->finalize(reinterpret_cast<unsigned char*>(wrapped.data()) + length,
                                  static_cast<std::streamsize>(wrapped.size()) - length);
    wrapped.resize(static_cast<size_t>(length));
    return Base64(wrapped);
}

} // namespace Dravnel::ContentService
