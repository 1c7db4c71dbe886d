#pragma once

// The table cell expression run by PCRE2, as the reference the hand-written scanner must
// agree with on every line.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

class CellExpressionOracle {
public:
    // Written exactly as the table format defines it; only the named group captures, which in
    // PCRE2 terms is PCRE2_NO_AUTO_CAPTURE, and the three alternatives share the name.
    static constexpr std::string_view kExpression =
        R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

    CellExpressionOracle() {
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kExpression.data()), kExpression.size(),
                              PCRE2_DUPNAMES | PCRE2_NO_AUTO_CAPTURE, &error, &errorOffset, nullptr);
        if (code_ == nullptr) throw std::runtime_error("cell expression does not compile");
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~CellExpressionOracle() {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }
    CellExpressionOracle(const CellExpressionOracle&) = delete;
    CellExpressionOracle& operator=(const CellExpressionOracle&) = delete;

    // The captured group of every match in order. After an empty match the search moves on by
    // one character, as a scan for successive matches does.
    std::vector<std::string> split(std::string_view line) const {
        std::vector<std::string> cells;
        PCRE2_SIZE offset = 0;
        while (offset <= line.size()) {
            const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), offset, 0,
                                       data_, nullptr);
            if (rc == PCRE2_ERROR_NOMATCH) break;
            if (rc < 0) throw std::runtime_error("cell expression failed to run");
            PCRE2_SIZE length = 0;
            // With duplicate names this reports the first group of the name that is set.
            if (pcre2_substring_length_byname(data_, kName, &length) != 0) {
                throw std::runtime_error("a match without a cell");
            }
            std::vector<PCRE2_UCHAR> copy(length + 1);
            PCRE2_SIZE size = copy.size();
            if (pcre2_substring_copy_byname(data_, kName, copy.data(), &size) != 0) {
                throw std::runtime_error("cell cannot be copied");
            }
            cells.emplace_back(reinterpret_cast<const char*>(copy.data()), size);
            const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data_);
            offset = vector[1] == vector[0] ? vector[1] + 1 : vector[1];
        }
        return cells;
    }

private:
    static constexpr PCRE2_UCHAR kName[] = {PCRE2_UCHAR{'x'}, PCRE2_UCHAR{0}};
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
};

}  // namespace game::testing
