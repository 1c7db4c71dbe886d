#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderSource.h"

namespace engine::render_detail {

// A linked GL program. Needs a current context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Fails with the driver's compile or link log. With a cache the program is taken from it
    // when the driver accepts what it holds, and put there when it had to be compiled.
    Result<> build(GlDialect dialect, const ShaderPair& shader, const ProgramBinaryCache& cache = {});
    std::uint32_t id() const { return program_; }
    int uniform(const char* name) const;

private:
    std::uint32_t program_ = 0;
};

}  // namespace engine::render_detail
