/*
 * Exercises wxCrypto in two ways: cached text is written to an encrypted file and read back, and
 * cache keys are unwrapped from their enciphered form. The file tests write into a TempDir,
 * sometimes replace the content, and read it again with the same or another key. The key tests
 * build their input with WrapKey, which does the reverse of GetKey, and compare the bytes that
 * come out. LogCapture counts the log lines, since a failure has to give exactly one, or none when
 * the file is missing.
 */
#include "wxpoco/wxCrypto.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <Poco/Base64Encoder.h>
#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using Bytes = std::vector<unsigned char>;
using Dravnel::Test::LogCapture;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

const Bytes Key = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
const Bytes OtherKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Bytes Iv = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

/// A site definition's worth of text: several lines, CR LF, UTF-8 letters, every byte value but NUL.
std::string SampleText()
{
    std::string text;
    for (int line = 0; line < 200; ++line)
        text += "site " + std::to_string(line) + "\tМосква; Zürich\r\n";
    // Starts at 1 because WriteCacheFile gets the text as a C string, which a NUL would cut short.
    for (int byte = 1; byte < 256; ++byte)
        text += static_cast<char>(byte);
    return text;
}

std::string Base64(const std::string& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    // Length 0 turns off the encoder's line breaks, so the text comes out as one unbroken line.
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    // Closing writes the last, padded group; without it the end of the text could be lost.
    encoder.close();
    return out.str();
}

/// Wraps a cache key as the content service does: Base64 text, enciphered without padding,
/// Base64 again.
wxString WrapKey(const Bytes& keyMaterial, const Bytes& wrappingKey)
{
    const std::string inner = Base64(std::string(keyMaterial.begin(), keyMaterial.end()));
    Poco::Crypto::Cipher::Ptr cipher = Poco::Crypto::CipherFactory::defaultFactory().createCipher(
        Poco::Crypto::CipherKey("aes-128-cbc", wrappingKey, Iv));
    Poco::Crypto::CryptoTransform::Ptr encryptor = cipher->createEncryptor();
    // With padding off the input must fill whole 16-byte blocks: 24 key bytes become 32 Base64
    // characters and 12 become 16.
    encryptor->setPadding(0);
    // The cipher may ask for up to a block more room than its input, so the buffer is made larger
    // and cut to the written length afterwards.
    std::string out(inner.size() + 32, '\0');
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    std::streamsize written = encryptor->transform(reinterpret_cast<const unsigned char*>(inner.data()),
                                                   static_cast<std::streamsize>(inner.size()), target,
                                                   static_cast<std::streamsize>(out.size()));
    written += encryptor->finalize(target + written, static_cast<std::streamsize>(out.size()) - written);
    out.resize(static_cast<size_t>(written));
    return wxString::FromUTF8(Base64(out));
}

TEST(wxCrypto, CacheFileRoundTripsByteForByte)
{
    TempDir dir;
    const wxString path = dir.File("3_2.txt");
    const std::string text = SampleText();
    ASSERT_TRUE(wxCrypto::WriteCacheFile(path, Key, Iv, text.c_str()));

    char* read = nullptr;
    ASSERT_TRUE(wxCrypto::ReadCacheFile(path, Key, Iv, &read));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(text, std::string(read));
    EXPECT_EQ('\0', read[text.size()]);
    // The caller owns the text and gives it back with free, not delete[].
    std::free(read);
}

TEST(wxCrypto, CacheFileIsBase64InLinesOf72WithCrLf)
{
    TempDir dir;
    const wxString path = dir.File("format.txt");
    ASSERT_TRUE(wxCrypto::WriteCacheFile(path, Key, Iv, SampleText().c_str()));
    const std::string content = ReadBytes(path);
    std::istringstream lines(content);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_GT(all.size(), 2u);
    for (size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_EQ(73u, all[i].size()) << "line " << i; // 72 characters and the CR
    EXPECT_LE(all.back().size(), 72u);
    EXPECT_EQ(std::string::npos,
              content.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n"));

    // The same Base64 joined into one line still reads.
    std::string joined;
    for (const char c : content)
        if (c != '\r' && c != '\n')
            joined += c;
    ASSERT_TRUE(WriteBytes(path, joined));
    char* read = nullptr;
    ASSERT_TRUE(wxCrypto::ReadCacheFile(path, Key, Iv, &read));
    EXPECT_EQ(SampleText(), std::string(read));
    std::free(read);
}

TEST(wxCrypto, WrongKeyOrDamagedFileGivesFalseAndALogLine)
{
    TempDir dir;
    const wxString path = dir.File("cache.txt");
    ASSERT_TRUE(wxCrypto::WriteCacheFile(path, Key, Iv, "a cached site definition"));
    // A marker that is never dereferenced: a failed read must leave the caller's pointer as it
    // was, which the last check proves.
    char* untouched = reinterpret_cast<char*>(0x1);
    {
        // Each failure has its own capture, so its single line is counted alone.
        LogCapture log;
        EXPECT_FALSE(wxCrypto::ReadCacheFile(path, OtherKey, Iv, &untouched));
        EXPECT_EQ(1u, log.Texts().size());
    }
    ASSERT_TRUE(WriteBytes(path, "this is not base64 at all!"));
    {
        LogCapture log;
        EXPECT_FALSE(wxCrypto::ReadCacheFile(path, Key, Iv, &untouched));
        EXPECT_EQ(1u, log.Texts().size());
    }
    EXPECT_EQ(reinterpret_cast<char*>(0x1), untouched);
}

TEST(wxCrypto, MissingFileFailsQuietlyAndUnwritableFileWithALogLine)
{
    TempDir dir;
    LogCapture log;
    char* text = nullptr;
    EXPECT_FALSE(wxCrypto::ReadCacheFile(dir.File("missing.txt"), Key, Iv, &text));
    // Checked before the failing write below, which adds its one line to the same capture.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(nullptr, text);

    EXPECT_FALSE(wxCrypto::WriteCacheFile(dir.File("no/such/folder/cache.txt"), Key, Iv, "text"));
    EXPECT_EQ(1u, log.Texts().size());
}

TEST(wxCrypto, GetKeyUnwrapsTheCacheKey)
{
    const Bytes material = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const Bytes expected(material.begin(), material.begin() + 16);
    EXPECT_EQ(expected, wxCrypto::GetKey(OtherKey, Iv, WrapKey(material, OtherKey)));
    // This overload takes the wrapping key as a C string and uses its first 16 characters.
    // OtherKey holds no zero byte, so c_str() does not cut it.
    const std::string wrapping(OtherKey.begin(), OtherKey.end());
    EXPECT_EQ(expected, wxCrypto::GetKey((wrapping + "ignored tail").c_str(), Iv, WrapKey(material, OtherKey)));

    // Fewer than 16 decoded bytes: the rest is 0xFF.
    const Bytes shortMaterial = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    // Twelve bytes encode to 16 characters, one block, and unwrap to 12 bytes again, so four 0xFF
    // bytes follow.
    Bytes padded = shortMaterial;
    padded.resize(16, 0xFF);
    EXPECT_EQ(padded, wxCrypto::GetKey(OtherKey, Iv, WrapKey(shortMaterial, OtherKey)));
}

TEST(wxCrypto, GetKeyOfABadWrappedKeyGivesNoKeyAndALogLine)
{
    // A wrapped key whose length is no multiple of the cipher block, and text that is no Base64.
    for (const wxString& wrapped : {wxString::FromUTF8(Base64("twenty bytes of data")), wxString("%%%")})
    {
        SCOPED_TRACE(wrapped);
        // Made anew in each round, so that both bad keys must give one line of their own.
        LogCapture log;
        EXPECT_TRUE(wxCrypto::GetKey(OtherKey, Iv, wrapped).empty());
        EXPECT_EQ(1u, log.Texts().size());
    }
}

} // namespace
