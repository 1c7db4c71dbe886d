/*
 * Splits a script line into words and reads numbers, durations and free text out of them.
 * tokenizeLine does the scanning; parseFreeText hands it just the text that opens with a quote,
 * and parseSeconds strips its suffix and leaves the number to parseFiniteNumber. Malformed input
 * comes back as a failed Result or an empty optional, and no state is kept between calls.
 */
#include "engine/core/LineTokens.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// A newline does not count as a space, so one left in a line becomes part of a word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

Result<std::vector<LineToken>> tokenizeLine(std::string_view line) {
    std::vector<LineToken> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        LineToken token;
        token.begin = i;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i];
                // A backslash before any other character, or at the end of the line, is kept as
                // written.
                if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    token.text += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    token.text += c;
                    ++i;
                }
            }
            if (!closed) return fail("unterminated quoted text");
            // Without this check "a"b would come out as two words though no space parts them.
            if (i < line.size() && !isSpace(line[i])) return fail("missing space after quoted text");
        } else {
            while (i < line.size() && !isSpace(line[i])) token.text += line[i++];
        }
        // One past the raw word, closing quote included, so the span can be longer than the
        // unescaped text.
        token.end = i;
        out.push_back(std::move(token));
    }
    return out;
}

Result<std::string> parseFreeText(std::string_view raw) {
    std::string_view text = trimSpaces(raw);
    if (text.empty() || text.front() != '"') return std::string(text);
    Result<std::vector<LineToken>> tokens = tokenizeLine(text);
    if (!tokens) return fail(tokens.error());
    if (tokens->size() != 1) return fail("unexpected text after quoted text");
    return std::move(tokens.value()[0].text);
}

std::optional<double> parseFiniteNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" is caught by comparing
    // `end`. It also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parseSeconds(std::string_view word) {
    if (word.size() < 2 || word.back() != 's') return std::nullopt;
    std::optional<double> seconds = parseFiniteNumber(word.substr(0, word.size() - 1));
    if (!seconds || *seconds <= 0 || *seconds > kMaxScriptSeconds) return std::nullopt;
    return seconds;
}

}  // namespace engine
