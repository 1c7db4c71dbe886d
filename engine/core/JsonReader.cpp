#include "engine/core/JsonReader.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {

// A reported message never runs on: a token quoted from a hostile text can be megabytes long.
constexpr std::size_t kMaxMessageChars = 160;

// The document builder of the library, with a depth bound in front of it and the first error
// kept instead of thrown. Its nesting is counted here because the library's own parser keeps
// no bound: a text of [[[[... a few hundred kilobytes long parses, and then overflows the stack
// of whatever walks it recursively.
template <class Json>
class BoundedBuilder {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    BoundedBuilder(Json& root, int maxDepth) : dom_(root, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return dom_.number_float(value, text); }
    bool string(string_t& value) { return dom_.string(value); }
    bool binary(binary_t& value) { return dom_.binary(value); }
    bool key(string_t& value) { return dom_.key(value); }
    bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& error) {
        errorPosition_ = position;
        error_ = error.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& error() const { return error_; }

private:
    bool enter() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    Dom dom_;
    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorPosition_ = 0;
    std::string error_;
};

// The library words its errors "[json.exception.parse_error.101] parse error at line 1, column
// 4: syntax error ..."; the position is given separately, so only the last part is kept.
std::string plainMessage(std::string message) {
    if (message.starts_with("[json.exception.")) {
        if (std::size_t close = message.find("] "); close != std::string::npos) message.erase(0, close + 2);
    }
    if (message.starts_with("parse error")) {
        if (std::size_t colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
    }
    std::string clean;
    for (char c : message) {
        if (clean.size() >= kMaxMessageChars) {
            clean += "...";
            break;
        }
        clean += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    return clean;
}

// Where the nesting first goes past maxDepth, found by a scan that skips strings and comments
// the way the parser does; only run once the parser has refused the text.
std::size_t tooDeepAt(std::string_view text, int maxDepth, bool comments) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::string prefixed(std::string_view name, const std::string& what) {
    return name.empty() ? what : std::string(name) + ": " + what;
}

std::string located(std::string_view name, std::string_view text, std::size_t offset, const std::string& what) {
    std::string line(name);
    if (!line.empty()) line += ':';
    line += jsonTextPosition(text, offset);
    line += ": ";
    line += what;
    return line;
}

template <class Json>
Result<Json> parseBounded(std::string_view text, std::string_view name, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return fail(prefixed(name, std::to_string(text.size()) + " bytes, more than the " +
                                       std::to_string(limits.maxBytes) + " allowed"));
    }
    Json document;
    try {
        BoundedBuilder<Json> builder(document, limits.maxDepth);
        const bool parsed = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                            limits.allowComments);
        if (builder.tooDeep()) {
            return fail(located(name, text, tooDeepAt(text, limits.maxDepth, limits.allowComments),
                                "nested deeper than " + std::to_string(limits.maxDepth) + " levels"));
        }
        if (!parsed) {
            // The parser reports how many bytes it had read: the offending byte is the last one,
            // except for a number too large, which is pointed at from its first digit.
            std::size_t offset = builder.errorPosition() > 0 ? builder.errorPosition() - 1 : 0;
            std::string message = plainMessage(builder.error());
            if (message.starts_with("number overflow")) {
                while (offset > 0 && std::string_view("0123456789+-.eE").find(text[offset - 1]) != std::string_view::npos)
                    --offset;
            } else if (builder.error().find("parse_error") != std::string::npos) {
                message = "not JSON: " + message;
            }
            return fail(located(name, text, offset, message));
        }
    } catch (const nlohmann::json::exception& error) {
        return fail(prefixed(name, plainMessage(error.what())));
    } catch (const std::bad_alloc&) {
        return fail(prefixed(name, "out of memory while reading"));
    }
    return document;
}

}  // namespace

std::string jsonTextPosition(std::string_view text, std::size_t byteOffset) {
    byteOffset = std::min(byteOffset, text.size());
    const std::string_view before = text.substr(0, byteOffset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? byteOffset + 1 : byteOffset - lastBreak;
    return std::to_string(line) + ":" + std::to_string(column);
}

Result<nlohmann::json> parseJson(std::string_view text, std::string_view name, const JsonLimits& limits) {
    return parseBounded<nlohmann::json>(text, name, limits);
}

Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text, std::string_view name,
                                                const JsonLimits& limits) {
    return parseBounded<nlohmann::ordered_json>(text, name, limits);
}

}  // namespace engine
