/*
 * Turns a pair of GLSL sources into one linked GL program, held as an id plus the generation of
 * the context that made it. Build drops the old program, compiles and links, and stores the new
 * pair only once everything has succeeded. A failed Build therefore leaves id 0, for which Uniform
 * answers -1.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // GL counts the terminating null, so a length of 1 is an empty log too.
    if (len <= 1) return {};
    std::vector<char> buf(static_cast<size_t>(len));
    program ? glGetProgramInfoLog(object, len, nullptr, buf.data())
            : glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("shader '" + name + (stage == GL_VERTEX_SHADER ? "' vertex" : "' fragment") +
                   " stage does not compile: " + InfoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    // An id means something only in the context that made it, hence the generation check. Calling
    // again is harmless: GL ignores deleting program 0.
    if (GpuContext::Owns(generation_)) glDeleteProgram(id_);
    id_ = 0;
    generation_ = 0;
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    Release();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        // If vs exists here, the fragment stage failed and Compile has already deleted it.
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("shader '" + name + "' does not link: " + InfoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    generation_ = GpuContext::generation();
    return true;
}

int ShaderProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

} // namespace engine
