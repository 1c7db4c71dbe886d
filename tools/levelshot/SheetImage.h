#pragma once

#include <filesystem>
#include <string>

#include "engine/io/ImageCodec.h"

namespace levelshot {

// A picture shrunk by a whole factor, each output pixel the mean of its block.
engine::Image shrink(const engine::Image& image, int factor);
// `tile` copied into `sheet` with its top-left corner at (x, y); what falls outside is cut.
void paste(engine::Image& sheet, const engine::Image& tile, int x, int y);
// A blank sheet of the given colour.
engine::Image blankSheet(int width, int height, std::uint8_t grey = 32);

bool writePng(const engine::Image& image, const std::filesystem::path& file, std::string& error);
bool readPng(const std::filesystem::path& file, engine::Image& out, std::string& error);

}  // namespace levelshot
