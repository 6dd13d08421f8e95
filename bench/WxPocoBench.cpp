// Throughput of the body decompressor and the site-cache cipher, each next to the library
// call it wraps: raw zlib inflate on the same gzip page, Poco's cipher and OpenSSL's
// AES-128-CBC on the same text. Figures are MB/s of clear bytes. The decompressor returns
// text, so its fair floor is raw zlib followed by the same UTF-8 conversion; both ratios are
// printed at the end.

#include "RateReporter.h"
#include "wxpoco/wxCrypto.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <openssl/evp.h>
#include <sstream>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/init.h>
#include <zlib.h>

namespace
{

// Sixteen bytes each, the key length AES-128 takes and the block size CBC needs for its IV. The
// three cipher benchmarks share both, so their rates compare the same work.
const std::vector<unsigned char> Key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::vector<unsigned char> Iv = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

/// A catalog page of about 300 KB: repeated offer rows with varied numbers and words.
std::string CatalogPage()
{
    std::string page = "<html><head><meta charset=\"utf-8\"><title>Автомобили</title></head><body><table>\n";
    // The fixed seed makes the same page on each run, so rates stay comparable between runs. The
    // unsigned product wraps modulo 2^32: the first step gives 3429651764, hence offer 651764,
    // price 26764 and mileage 151764.
    unsigned state = 7;
    // The size is tested before a row is added, so the page ends past 307200 bytes by less than
    // one row, plus the closing tags.
    while (page.size() < 300 * 1024)
    {
        state = state * 1103515245u + 12345u;
        page += "<tr class=\"offer\"><td><a href=\"/offer/" + std::to_string(state % 1000000) +
                "\">BMW 320d Touring</a></td><td>" + std::to_string(5000 + state % 30000) + " €</td><td>Пробег " +
                std::to_string(state % 250000) + " км</td><td>Diesel, Automatik</td></tr>\n";
    }
    return page + "</table></body></html>\n";
}

std::string Gzip(const std::string& bytes)
{
    z_stream zs{};
    // Window bits 31 are 15 for the 32 KB window plus 16, which asks zlib for a gzip header and
    // trailer instead of its own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings given to deflateInit2, so it is asked for afterwards. With
    // that much room a single Z_FINISH call writes the whole stream, and total_out then gives the
    // length to cut to.
    std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

const std::string& Page()
{
    // Built on the first call and kept, so the returned reference stays valid. The benchmarks
    // fetch it before their timed loop, which keeps the building out of the figures.
    static const std::string page = CatalogPage();
    return page;
}

const std::string& GzipPage()
{
    static const std::string gzip = Gzip(Page());
    return gzip;
}

void BM_InflateRawZlib(benchmark::State& state)
{
    const std::string& gzip = GzipPage();
    std::string out(Page().size() + 1024, '\0');
    for (auto _ : state)
    {
        z_stream zs{};
        // Adding 32 to the window bits lets zlib tell gzip from zlib by the header. The stream is
        // set up and freed in each pass, so that cost is part of the rate.
        inflateInit2(&zs, 15 + 32);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
        zs.avail_in = static_cast<uInt>(gzip.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        inflate(&zs, Z_FINISH);
        benchmark::DoNotOptimize(zs.total_out);
        inflateEnd(&zs);
    }
    // Counts the clear bytes, not the compressed ones, as the other inflate benchmarks do; the
    // ratios in main depend on that.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_InflateRawZlib);

/// The least that inflating into text costs: raw zlib, then the UTF-8 conversion the
/// decompressor makes for a UTF-8 body.
void BM_InflateRawZlibToText(benchmark::State& state)
{
    const std::string& gzip = GzipPage();
    std::string out(Page().size() + 1024, '\0');
    for (auto _ : state)
    {
        z_stream zs{};
        inflateInit2(&zs, 15 + 32);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
        zs.avail_in = static_cast<uInt>(gzip.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        inflate(&zs, Z_FINISH);
        // The length is passed because the buffer is larger than the page: only the inflated bytes
        // may be converted.
        benchmark::DoNotOptimize(wxString(out.data(), wxConvUTF8, zs.total_out));
        inflateEnd(&zs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_InflateRawZlibToText);

void BM_InflateWxDecompress(benchmark::State& state)
{
    const std::string& gzip = GzipPage();
    for (auto _ : state)
    {
        // A stream is consumed by reading, so each pass needs a new one; its copy of the
        // compressed bytes is timed too.
        std::istringstream source(gzip);
        benchmark::DoNotOptimize(wxDecompress::Decompress(source, "text/html; charset=utf-8"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Page().size()));
}
BENCHMARK(BM_InflateWxDecompress);

void BM_CipherOpenSslAes(benchmark::State& state)
{
    const std::string& text = Page();
    // CBC padding adds 1 to 16 bytes, a whole block when the text is already a multiple of 16.
    // Decrypting may need one more block of room than its input, so 32 spare bytes cover both
    // buffers.
    std::vector<unsigned char> sealed(text.size() + 32);
    std::vector<unsigned char> clear(text.size() + 32);
    for (auto _ : state)
    {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int length = 0;
        int tail = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, Key.data(), Iv.data());
        EVP_EncryptUpdate(ctx, sealed.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
        EVP_EncryptFinal_ex(ctx, sealed.data() + length, &tail);
        // Taken before decryption, which reuses length and tail for its own output.
        const int sealedLength = length + tail;
        EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, Key.data(), Iv.data());
        EVP_DecryptUpdate(ctx, clear.data(), &length, sealed.data(), sealedLength);
        EVP_DecryptFinal_ex(ctx, clear.data() + length, &tail);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(clear.data());
    }
    // The text counts once although it is encrypted and decrypted, so this is the rate of a round
    // trip, as in the other cipher benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CipherOpenSslAes);

void BM_CipherPocoBase64(benchmark::State& state)
{
    const std::string& text = Page();
    Poco::Crypto::Cipher::Ptr cipher =
        Poco::Crypto::CipherFactory::defaultFactory().createCipher(Poco::Crypto::CipherKey("aes128", Key, Iv));
    for (auto _ : state)
    {
        // Base64 makes four characters of every three bytes, so this pass also pays for encoding
        // and decoding about a third more data than the bare cipher handles.
        const std::string sealed = cipher->encryptString(text, Poco::Crypto::Cipher::ENC_BASE64);
        benchmark::DoNotOptimize(cipher->decryptString(sealed, Poco::Crypto::Cipher::ENC_BASE64));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CipherPocoBase64);

void BM_CipherCacheFile(benchmark::State& state)
{
    const std::string& text = Page();
    const wxString path = wxFileName::CreateTempFileName("dravnel-bench");
    for (auto _ : state)
    {
        char* clear = nullptr;
        // The read runs only after a successful write. It hands back a buffer through clear, which
        // the loop releases with free in each pass.
        if (!wxCrypto::WriteCacheFile(path, Key, Iv, text.c_str()) || !wxCrypto::ReadCacheFile(path, Key, Iv, &clear))
        {
            // SkipWithError does not leave the loop by itself, hence the break; the temporary file
            // is still removed below.
            state.SkipWithError("cache file round trip failed");
            break;
        }
        std::free(clear);
    }
    wxRemoveFile(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CipherCacheFile);

} // namespace

int main(int argc, char** argv)
{
    // Keeps wxWidgets initialised until main returns, as the benchmarks use its strings and file
    // functions.
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    Dravnel::Bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered benchmark functions.
    const double raw = reporter.Counter("BM_InflateRawZlib", "bytes_per_second");
    const double text = reporter.Counter("BM_InflateRawZlibToText", "bytes_per_second");
    const double inflate = reporter.Counter("BM_InflateWxDecompress", "bytes_per_second");
    // Guards the divisions and drops the summary unless all three rates are above zero. Each pass
    // handles the same bytes, so a quotient of rates is an inverse quotient of times: raw at 400
    // MB/s against 200 for wxDecompress prints 2.00x, twice the time.
    if (raw > 0 && text > 0 && inflate > 0)
        std::printf("inflate: wxDecompress %.0f MB/s, raw zlib %.0f MB/s, zlib + UTF-8 text %.0f MB/s; "
                    "wxDecompress/raw zlib = %.2fx, wxDecompress/(zlib + text) = %.2fx (time ratios)\n",
                    inflate / 1e6, raw / 1e6, text / 1e6, raw / inflate, text / inflate);
    benchmark::Shutdown();
    return 0;
}
