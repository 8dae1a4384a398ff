#pragma once
// BootStrap: starts the developer console. Install adds, to an engine, the start-up hooks that run
// once right after its first scene has loaded: OnRuntimeMethodLoad copies the packaged console
// asset (the first prefab under content/resources whose root carries an OrvoConsole, in path
// order), and the creative tools start at the same moment. Without a packaged console the hook
// fails (the engine logs it) and the game runs without a console.

namespace engine {
class Engine;
}

namespace OrvoGames::OrvoConsole {

class BootStrap {
public:
    static void Install(engine::Engine& engine);
    static void OnRuntimeMethodLoad();
};

}  // namespace OrvoGames::OrvoConsole
