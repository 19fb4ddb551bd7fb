#pragma once
namespace engine {
// Lets mesh colliders build their triangles from render meshes (called by RegisterRenderTypes).
void ConnectColliderMeshes();
}  // namespace engine
