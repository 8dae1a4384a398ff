#pragma once
// The publisher's packages in databank/ as one code module, "OrvoGames.Internal": every reflected
// type of the data bank, the utilities and the persistence package under its full C++ name, so that
// content files and tools find them. Call once at start-up, before loading content (safe to call
// again). Other OrvoGames.Internal packages add their types to the same module.

namespace OrvoGames::Internal::DataBank {

void RegisterDataBankModule();

}  // namespace OrvoGames::Internal::DataBank
