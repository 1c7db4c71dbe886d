/*
 * Cuts a line into words and offers small helpers for arguments that are not plain words.
 * tokenizeLine scans once from left to right, and parseFreeText hands it text that starts with a
 * quote. Malformed input is reported in the result's `error` string, with the tokens cleared, so
 * callers test ok() first.
 */
#include "engine/app/LineTokens.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// A newline is not in this set, so it would become part of a word; a carriage return is, so one
// left at the end of a line disappears.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The result is a view into the caller's characters and must not outlive them.
std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

LineTokens tokenizeLine(std::string_view line) {
    LineTokens out;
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
                // Other backslashes are kept as they are: "a\"b" gives a"b, while "C:\dir" keeps
                // its backslash.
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
            if (!closed) {
                out.error = "unterminated quoted text";
                out.tokens.clear();
                return out;
            }
            if (i < line.size() && !isSpace(line[i])) {
                out.error = "missing space after quoted text";
                out.tokens.clear();
                return out;
            }
        } else {
            while (i < line.size() && !isSpace(line[i])) token.text += line[i++];
        }
        // `end` is one past the word, closing quote included: two blanks followed by "a b" give
        // begin 2 and end 7, though the text has three characters.
        token.end = i;
        out.tokens.push_back(std::move(token));
    }
    return out;
}

FreeText parseFreeText(std::string_view raw) {
    FreeText out;
    std::string_view text = trimSpaces(raw);
    if (!text.empty() && text.front() == '"') {
        LineTokens tokens = tokenizeLine(text);
        if (!tokens.ok()) {
            out.error = tokens.error;
        } else if (tokens.tokens.size() != 1) {
            out.error = "unexpected text after quoted text";
        } else {
            out.text = tokens.tokens[0].text;
        }
        return out;
    }
    // Unquoted text keeps its inner blanks, so a path with spaces works without quotes.
    out.text = std::string(text);
    return out;
}

std::optional<double> parseFiniteNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts "inf" and "nan", hence the isfinite test. The end test refuses "1.5s".
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace engine
