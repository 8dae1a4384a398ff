#pragma once
// CreativeDefaultDebugs: the console's "General" items and the creative tools' start-up.
//   TimeStop (bool): freezes game time (time scale 0) or lets it run at exactly 1 again;
//   ResetAllSavedData(): deletes every entry of the persistent store (level, coins, haptics...);
//     a store that cannot be deleted is reported in the log and the game goes on;
//   ReloadFirstScene(): loads build scene 0, replacing the loaded scenes.
// Init (a start-up hook, installed by BootStrap) creates the persistent objects "Orvo Creative
// Camera" (CreativeCamera) and "Orvo Creative Object Picker" (CreativeObjectPicker).

#include "engine/reflect/TypeOf.h"

namespace OrvoGames::OrvoConsole::Creatives {

struct CreativeDefaultDebugs {
    ENGINE_STRUCT(CreativeDefaultDebugs)

    static inline bool timeStopped = false;

    static bool TimeStop() { return timeStopped; }
    static void SetTimeStop(bool stop);
    static void ResetAllSavedData();
    static void ReloadFirstScene();

    static void Init();

    static void Reflect(engine::TypeBuilder<CreativeDefaultDebugs>& t);
};

}  // namespace OrvoGames::OrvoConsole::Creatives
