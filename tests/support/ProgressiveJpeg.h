#pragma once

// Progressive JPEGs of as many scans as asked, made with libjpeg's own scan scripts: what
// a hostile site may send to keep a decoder busy, since the decoder goes over the whole
// picture once a scan.

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace Dravnel::Test::ProgressiveJpeg
{

/// Most scans `Make` writes: of one grey component, the DC coefficients in one scan, then
/// each of the 63 AC coefficients in a scan of its own, first without its lowest bit, then
/// that bit in a refinement scan.
constexpr int MaxScans = 1 + 63 * 2;

/// A grey progressive JPEG of width x height in `scans` scans (1 to `MaxScans`).
inline std::string Make(int width, int height, int scans)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);

    std::vector<jpeg_scan_info> script;
    const auto add = [&](int first, int last, int high, int low)
    {
        if (static_cast<int>(script.size()) >= scans)
            return;
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = 0;
        scan.Ss = first;
        scan.Se = last;
        scan.Ah = high;
        scan.Al = low;
        script.push_back(scan);
    };
    add(0, 0, 0, 0);
    for (int k = 1; k <= 63; ++k)
        add(k, k, 0, 1);
    for (int k = 1; k <= 63; ++k)
        add(k, k, 1, 0);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());

    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width));
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = static_cast<JSAMPLE>((x * 7 + info.next_scanline * 3) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace Dravnel::Test::ProgressiveJpeg
