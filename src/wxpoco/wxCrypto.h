#pragma once

#include <vector>
#include <wx/string.h>

/// The cipher routines of the site cache: unwrapping the cache key from the login answer,
/// and reading and writing cache files (AES-128-CBC with block padding, as Base64 text with
/// CR LF after every 72 characters). Keys and initialisation vectors are 16 bytes.
/// Stateless; callable from any thread. No exception of Poco leaves these routines.
class wxCrypto
{
public:
    wxCrypto() = default;
    ~wxCrypto() = default;

    /// The 16-byte cache key unwrapped from `wrappedKey` with the first 16 bytes of
    /// `wrappingKey`; empty, with an error log line, when it cannot be unwrapped.
    static std::vector<unsigned char> GetKey(const char* wrappingKey, const std::vector<unsigned char>& iv,
                                             const wxString& wrappedKey);
    static std::vector<unsigned char> GetKey(const std::vector<unsigned char>& wrappingKey,
                                             const std::vector<unsigned char>& iv, const wxString& wrappedKey);
    /// On success stores in `*text` a new malloc'ed buffer with the clear text and a
    /// terminating NUL (release it with `free`). False without a log line when the file is
    /// missing; false with an error log line when it cannot be deciphered. `*text` is left
    /// untouched on failure.
    static bool ReadCacheFile(const wxString& path, const std::vector<unsigned char>& key,
                              const std::vector<unsigned char>& iv, char** text);
    /// Writes the NUL-terminated `text` enciphered, creating or truncating `path`; false,
    /// with an error log line, when the file could not be written.
    static bool WriteCacheFile(const wxString& path, const std::vector<unsigned char>& key,
                               const std::vector<unsigned char>& iv, const char* text);
};
