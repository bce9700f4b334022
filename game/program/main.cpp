// The game program: reads its launch request, hands it to a running game
// when there is one, and otherwise runs the game.
#include <cstring>
#include <exception>
#include <optional>

#include "shell/launch_argument.h"
#include "shell/link_handover.h"
#include "game/run_game.h"
#include "window/startup_log.h"
#include "online/hello_client.h"
#include "storage/stale_temporaries.h"

int main(int argc, char** argv) {
  using namespace velmora;
  try {
    std::optional<LinkRequest> request =
        argc == 2 ? ParseLaunchArgument(std::string_view(argv[1], std::strlen(argv[1])))
                  : ReadMapFileArgument(argc, argv);
    if (request && ForwardToRunningInstance(*request)) return 0;
    OpenStartupLog(kProgramVersion);
    RemoveStaleTemporaryFiles();
    return RunGame(std::move(request));
  } catch (const std::exception& error) {
    return ShowFatalError(error.what());
  }
}
