#pragma once
// NavMeshInstance: a live navigation mesh with the Detour objects that walking on it needs — a
// query for nearest points and surface moves, and a crowd that plans and steers its agents.
// Internal to the navigation layer (NavigationSystem and NavMeshAgent); an empty mesh has neither
// query nor crowd.

#include <memory>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshSurface;

struct NavMeshInstance {
    const NavMeshSurface* owner = nullptr;
    std::shared_ptr<const NavMeshData> data;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int agentCount = 0;

    NavMeshInstance() = default;
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;
    ~NavMeshInstance() {
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
    }
};

}  // namespace engine
