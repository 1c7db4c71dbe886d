#pragma once

#include <gtest/gtest.h>

#include "engine/font/FontLibrary.h"

namespace engine::test {

// The packaged fonts (deps/apt/font.txt). Their absence is a broken machine, not a skip.
inline void loadDefaultFonts(FontLibrary& fonts) {
    const std::vector<std::string> errors = fonts.addFaces(defaultFontSources());
    for (const std::string& error : errors) ADD_FAILURE() << error;
    ASSERT_EQ(fonts.faceCount(), 2);
}

}  // namespace engine::test
