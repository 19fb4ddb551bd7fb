#pragma once
#include <cstddef>

namespace engine {

// Lets mesh colliders take their triangles from render meshes: the asset named in scene data, or the
// mesh their object draws. Called once at start-up, after the types are registered.
void ConnectColliderMeshes();

// Render meshes whose triangles some collider still holds (tests).
size_t ColliderMeshesCached();

}  // namespace engine
