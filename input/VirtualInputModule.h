#pragma once
// The virtual input package's reflected types, added to the publisher's module.

namespace OrvoGames::Internal::VirtualInput {

void RegisterVirtualInputModule();

}  // namespace OrvoGames::Internal::VirtualInput
