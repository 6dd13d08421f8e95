/*
 * Unwraps a cache key and uses such keys to read and write enciphered text files. Unwrapping takes
 * two rounds of Base64 with an AES decryption between them, and its 16-byte result has the size
 * that reading and writing demand. Both file routines build their cipher in one shared helper, so
 * what one writes the other can read, given the same key and vector. Failures inside Poco end here
 * as a log line and an empty or false result.
 */
#include "wxpoco/wxCrypto.h"

#include "wxpoco/LocaleText.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <Poco/Crypto/CryptoStream.h>
#include <Poco/Exception.h>
#include <Poco/StreamCopier.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <wx/log.h>

namespace
{

// Length of the key and of the initialisation vector alike: AES-128 has a 16-byte key, and CBC
// takes a vector of one 16-byte block.
constexpr size_t KeySize = 16;
constexpr std::streamsize CipherBlockSize = 8192;

using Bytes = std::vector<unsigned char>;

wxString FromPoco(const Poco::Exception& e) { return wxString::FromUTF8(e.displayText()); }

/// Decodes Base64 (line breaks ignored); false when the text is not Base64.
bool DecodeBase64(std::istream& source, std::string& decoded)
{
    Poco::Base64Decoder decoder(source);
    Poco::StreamCopier::copyToString(decoder, decoded);
    // Poco's decoder throws inside the stream buffer, which the stream turns into its bad bit. The
    // fail bit would not do as a test, since reaching the end of good input sets it too.
    return !decoder.bad();
}

bool DecodeBase64(const std::string& text, std::string& decoded)
{
    std::istringstream source(text);
    return DecodeBase64(source, decoded);
}

/// A check of the caller's key material: OpenSSL reads 16 bytes whatever the vector holds.
bool CheckSizes(const Bytes& key, const Bytes& iv)
{
    if (key.size() == KeySize && iv.size() == KeySize)
        return true;
    wxLogError("AES-128 needs a key and an initialisation vector of 16 bytes, got %zu and %zu", key.size(), iv.size());
    return false;
}

Poco::Crypto::Cipher::Ptr CacheCipher(const Bytes& key, const Bytes& iv)
{
    // OpenSSL takes "aes128" as a name for AES-128 in CBC mode. Changing it would make existing
    // cache files unreadable.
    return Poco::Crypto::CipherFactory::defaultFactory().createCipher(Poco::Crypto::CipherKey("aes128", key, iv));
}

} // namespace

std::vector<unsigned char> wxCrypto::GetKey(const char* wrappingKey, const std::vector<unsigned char>& iv,
                                            const wxString& wrappedKey)
{
    if (!wrappingKey)
    {
        wxLogError("No wrapping key");
        return Bytes();
    }
    // Exactly 16 bytes are copied and no terminating NUL is looked for, so the caller's buffer
    // must hold at least that many.
    return GetKey(Bytes(wrappingKey, wrappingKey + KeySize), iv, wrappedKey);
}

std::vector<unsigned char> wxCrypto::GetKey(const std::vector<unsigned char>& wrappingKey,
                                            const std::vector<unsigned char>& iv, const wxString& wrappedKey)
{
    if (!CheckSizes(wrappingKey, iv))
        return Bytes();
    try
    {
        std::string wrapped;
        if (!DecodeBase64(Dravnel::Core::ToLocaleBytes(wrappedKey), wrapped))
        {
            wxLogError("The wrapped key is not Base64 text");
            return Bytes();
        }
        Poco::Crypto::Cipher::Ptr cipher = Poco::Crypto::CipherFactory::defaultFactory().createCipher(
            Poco::Crypto::CipherKey("aes-128-cbc", wrappingKey, iv));
        Poco::Crypto::CryptoTransform::Ptr decryptor = cipher->createDecryptor();
        // With padding off, the last block is handed over as it stands instead of being checked
        // for padding bytes and shortened.
        decryptor->setPadding(0);
        std::istringstream source(wrapped);
        Poco::Crypto::CryptoInputStream clear(source, decryptor, CipherBlockSize);
        std::string unwrapped;
        Poco::StreamCopier::copyToString(clear, unwrapped);
        // A cipher error while copying shows only here, as the stream swallows the exception.
        // Without padding the input must be whole blocks: 20 bytes, one block and 4 over, end in
        // this branch.
        if (clear.bad())
        {
            wxLogError("The wrapped key can't be deciphered");
            return Bytes();
        }
        // The clear text is Base64 in turn; missing key bytes are 0xFF.
        std::istringstream inner(unwrapped);
        Poco::Base64Decoder decoder(inner);
        Bytes key(KeySize, 0xFF);
        // Stops after 16 decoded bytes and ignores whatever follows. If only 12 can be decoded,
        // the last 4 keep their 0xFF.
        decoder.read(reinterpret_cast<char*>(key.data()), KeySize);
        return key;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("%s", FromPoco(e));
    }
    return Bytes();
}

bool wxCrypto::ReadCacheFile(const wxString& path, const std::vector<unsigned char>& key,
                             const std::vector<unsigned char>& iv, char** text)
{
    std::ifstream file(Dravnel::Core::ToLocaleBytes(path), std::ios::binary);
    // Tested before the key sizes, so that a missing file stays silent whatever key is passed.
    if (!file)
        return false;
    if (!CheckSizes(key, iv))
        return false;
    try
    {
        std::string enciphered;
        if (!DecodeBase64(file, enciphered))
        {
            wxLogError("Cache file '%s' is not Base64 text", path);
            return false;
        }
        const std::string clear = CacheCipher(key, iv)->decryptString(enciphered);
        // The extra byte is for the NUL, so an empty clear text still yields a valid one-byte
        // buffer.
        char* buffer = static_cast<char*>(std::malloc(clear.size() + 1));
        if (!buffer)
            return false;
        std::memcpy(buffer, clear.data(), clear.size());
        buffer[clear.size()] = '\0';
        *text = buffer;
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("%s", FromPoco(e));
    }
    return false;
}

bool wxCrypto::WriteCacheFile(const wxString& path, const std::vector<unsigned char>& key,
                              const std::vector<unsigned char>& iv, const char* text)
{
    if (!CheckSizes(key, iv))
        return false;
    // A null text is enciphered as an empty one. Padding still fills one 16-byte block, stored as
    // 24 Base64 characters.
    try
    {
        // Base64 with the encoder's CR LF after every 72 characters.
        const std::string enciphered =
            CacheCipher(key, iv)->encryptString(text ? text : "", Poco::Crypto::Cipher::ENC_BASE64);
        // Opening truncates the file, so it comes after enciphering: a cipher exception leaves the
        // previous contents in place.
        std::ofstream file(Dravnel::Core::ToLocaleBytes(path), std::ios::binary | std::ios::trunc);
        if (file)
            file.write(enciphered.data(), static_cast<std::streamsize>(enciphered.size()));
        // Closing flushes the buffered bytes, and an error then, such as a full disk, shows only
        // in the state tested afterwards.
        file.close();
        if (file)
            return true;
        wxLogError("Can't write cache file '%s'", path);
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("%s", FromPoco(e));
    }
    return false;
}
