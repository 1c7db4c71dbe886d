#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
    engine::CommandLineResult parsed = engine::parseCommandLine(argc, argv, PARKLINE_CONTENT_DIR);
    switch (parsed.action) {
        case engine::CommandLineAction::ShowHelp:
            std::fputs(parsed.message.c_str(), stdout);
            return parsed.exitStatus;
        case engine::CommandLineAction::Fail:
            std::fprintf(stderr, "%s\n", parsed.message.c_str());
            return parsed.exitStatus;
        case engine::CommandLineAction::Run:
            break;
    }
    engine::Application app(parsed.options);
    return app.run(game::setUpGame);
}
