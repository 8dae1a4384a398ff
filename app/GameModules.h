#pragma once
// Registers the reflected types of every module the executable links (the engine core registers
// itself), so that content files can name them.

namespace crewfall {

void RegisterGameModules();

}  // namespace crewfall
