#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// Decodes UTF-8 that may be damaged. Every ill-formed part (stray continuation bytes,
// sequences cut short, overlong forms, surrogates, values past U+10FFFF) becomes one
// U+FFFD per maximal ill-formed subpart, so damage never swallows the valid text after it.
std::u32string decodeUtf8(std::string_view text);

std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
