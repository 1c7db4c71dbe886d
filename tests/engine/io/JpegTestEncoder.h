#pragma once

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace engine::test {

// Encodes a grey ramp as JPEG with options the engine's encoder never uses: a grey
// colour space and progressive scan scripts, including hostile ones with very many scans.
struct GreyJpegDef {
    int width = 16;
    int height = 16;
    bool progressive = false;
    // Progressive only: each of the 63 AC coefficients is sent first with this many low bits
    // dropped, then refined one bit a scan, so a band costs bitsDropped + 1 scans.
    int bitsDropped = 0;
};

inline std::vector<std::uint8_t> encodeGreyJpeg(const GreyJpegDef& def) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(def.width);
    cinfo.image_height = static_cast<JDIMENSION>(def.height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    std::vector<jpeg_scan_info> script;
    if (def.progressive) {
        script.push_back({1, {0}, 0, 0, 0, 0});
        for (int band = 1; band <= 63; ++band) {
            script.push_back({1, {0}, band, band, 0, def.bitsDropped});
            for (int bit = def.bitsDropped; bit > 0; --bit) script.push_back({1, {0}, band, band, bit, bit - 1});
        }
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(def.width));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < def.width; ++x) row[x] = static_cast<std::uint8_t>(x * 255 / (def.width > 1 ? def.width - 1 : 1));
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace engine::test
