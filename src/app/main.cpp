#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "content/scenes/SceneEngineDemo.h"
#include "engine/core/Engine.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    GameHooks hooks;
    hooks.defaultScene = "SceneEngineDemo";
    hooks.setUp = [](engine::Engine& engine, const CommandLine&) { RegisterSceneEngineDemo(engine); };

    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, hooks.options, cl, error)) {
        std::fprintf(stderr, "tarnway: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLineHelp(hooks.options).c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("tarnway %s\n", TARNWAY_VERSION);
        return 0;
    }
    return RunGame(cl, hooks);
}
