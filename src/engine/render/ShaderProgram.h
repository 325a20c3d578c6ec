#pragma once
#include <string>

namespace engine {

// A linked GL program. Build logs the compiler's message and returns false on failure.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    [[nodiscard]] bool Build(const std::string& name, const std::string& vertexSource,
                             const std::string& fragmentSource);
    void Release();
    unsigned id() const { return id_; }
    // -1 when the program has no such (active) uniform.
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
    unsigned generation_ = 0;
};

} // namespace engine
