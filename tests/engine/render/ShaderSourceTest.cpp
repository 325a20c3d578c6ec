// Every shader stage must compile as GLSL ES 3.00 (Android) and as desktop GLSL 3.30, checked by the
// reference compiler, glslangValidator, independently of the GL driver at hand.
#include "engine/render/ShaderLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

// An absolute path, so PATH plays no part; where the file is missing the parameterised tests skip.
const char* kValidator = "/usr/bin/glslangValidator";

struct Outcome {
    // Stays -1 if the validator could not be started, which the tests count as a failure to
    // compile.
    int status = -1;
    std::string output;
};

Outcome Validate(const std::filesystem::path& file) {
    Outcome o;
    // The quotes keep a path with spaces in one piece, and 2>&1 brings error output into the same
    // pipe, so that a failing test can show it.
    const std::string cmd = std::string(kValidator) + " '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 256> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) o.output += buf.data();
    // This is a wait status, not the bare exit code: an exit code of 2 reads as 512 on Linux. Zero
    // still means a normal exit with code 0, and the tests compare with nothing else.
    o.status = ::pclose(pipe);
    return o;
}

// The parameter is true for GLSL ES 3.00 and false for desktop GLSL 3.30.
class ShaderSources : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kValidator)) GTEST_SKIP() << "glslangValidator missing (glslang-tools)";
        dir_ = std::filesystem::temp_directory_path() / ("tarnway-shaders-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Also runs after a skip, with an empty path; the error code keeps that from throwing.
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_P(ShaderSources, EveryStageCompiles) {
    const bool gles = GetParam();
    int count = 0;
    const ShaderLibrary::Source* sources = ShaderLibrary::Sources(count);
    // Without a lower bound an empty table would pass, as the loops below would check nothing.
    ASSERT_GE(count, 6);
    for (int fog = 0; fog < ShaderLibrary::kFogModes; ++fog)
        for (int i = 0; i < count; ++i) {
            // The validator picks the stage from the extension: .vert / .frag.
            const auto file = dir_ / ("fog" + std::to_string(fog) + "_" + sources[i].name);
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before the validator reads it.
            std::ofstream(file) << ShaderLibrary::Compose(sources[i], gles, ShaderLibrary::kMaxPixelLights,
                                                          static_cast<FogMode>(fog));
            const Outcome o = Validate(file);
            EXPECT_EQ(o.status, 0) << sources[i].name << " fog mode " << fog << (gles ? " (ES 3.00)" : " (GLSL 3.30)")
                                   << ":\n"
                                   << o.output;
        }
}

TEST_P(ShaderSources, ABrokenShaderIsReported) {
    // The check above would pass vacuously if the validator never failed.
    const auto file = dir_ / "broken.frag";
    // The real header is used so that the undefined name is the only thing wrong with the shader.
    std::ofstream(file) << ShaderLibrary::Header(GetParam()) << "out vec4 c;\nvoid main() { c = undefinedThing; }\n";
    EXPECT_NE(Validate(file).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Shader, ShaderSources, ::testing::Values(true, false),
                         [](const auto& shown) { return shown.param ? "GlslEs300" : "Glsl330"; });

TEST(ShaderLibraryHeaders, OnlyTheHeaderDiffers) {
    const auto& frag = ShaderLibrary::FragmentOf(ShaderLibrary::Program::Lit);
    const std::string es = ShaderLibrary::Compose(frag, true), desktop = ShaderLibrary::Compose(frag, false);
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    // Cutting each text at its own header's length leaves the bodies, which must match exactly.
    EXPECT_EQ(es.substr(ShaderLibrary::Header(true).size()), desktop.substr(ShaderLibrary::Header(false).size()));
    // Guards the lookup of each program against a swapped vertex and fragment stage.
    for (int p = 0; p < ShaderLibrary::ProgramCount; ++p) {
        const auto program = static_cast<ShaderLibrary::Program>(p);
        EXPECT_EQ(ShaderLibrary::VertexOf(program).stage, ShaderLibrary::Stage::Vertex);
        EXPECT_EQ(ShaderLibrary::FragmentOf(program).stage, ShaderLibrary::Stage::Fragment);
    }
}
