/*
 * Exposes the component's mesh pointer to reflection under the name "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
  t.Field("mesh", &MeshFilter::mesh);
}
TARNEL_IMPLEMENT(MeshFilter, "MeshFilter")

}  // namespace engine
