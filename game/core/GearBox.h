#pragma once
// The class-wide toolbox: a cached finder of the nearest tagged objects, a line-of-sight test, the
// seeding rules of the shared random generator, the digest of the saved-game files and the material
// under a ray hit.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {
class MeshRenderer;
}

class GearBox {
 public:
  TARNEL_RECORD(GearBox)

  // One finder slot: the objects of a tag and their distances to the object that claimed the slot.
  struct ScanCache {
    TARNEL_RECORD(ScanCache)
    std::string Tag;  // empty: a free slot
    std::vector<engine::Handle<engine::GameObject>> AllTagged =
        std::vector<engine::Handle<engine::GameObject>>(100);
    std::vector<int> AllTaggedCheck = std::vector<int>(100);  // 1: already returned by a "next" find
    std::vector<float> AllTaggedDist = std::vector<float>(100);
  };
  static constexpr int kSlots = 100;
  static constexpr int kPerSlot = 100;

  static inline std::vector<ScanCache> ScanRes;  // grows slot by slot up to kSlots
  static inline int ScanResInUse = 0;
  static inline engine::Handle<engine::GameObject> Object;
  static inline int LastCheck = 0;
  static inline float LastDist = 0;
  static inline engine::Vector3 Forward{0, 0, 0};
  static inline engine::RaycastHit Hit;
  static inline int GenValue = 0;
  // Counter added to clock seeds: 0, 1, ..., 1000, then back to 0.
  static inline int RandomMod = 0;

  // Drops every slot; the cache is only right while the tagged objects stay where they were.
  static void ResetFinder();
  // The nearest object with the tag, by the distances stored when its slot was claimed. The "next"
  // forms skip what they returned before, so repeated calls walk outwards, each object once. The
  // forms with a name only consider objects of that name.
  static engine::GameObject* FindClosest(engine::GameObject* ThisObject, const std::string& TagName);
  static engine::GameObject* FindNextClosest(engine::GameObject* ThisObject, const std::string& TagName);
  static engine::GameObject* FindClosest(engine::GameObject* ThisObject, const std::string& TagName,
                                         const std::string& Name);
  static engine::GameObject* FindNextClosest(engine::GameObject* ThisObject, const std::string& TagName,
                                             const std::string& Name);
  // Selects (and fills, the first time) the slot of a tag. Mode 0 clears a new slot's marks.
  static void ScanObject(const std::string& Tag, int Mode, engine::GameObject* ThisObject);

  // Line of sight: the first collider on layers 0, 3 and 4 within 100 units from one object towards
  // the other, ignoring the looking object and its children, belongs to the target.
  static bool CheckVisibility(engine::GameObject* ThisObject, engine::GameObject* TargetObject);

  // Seeds from a position: its coordinates truncated towards zero, summed, plus the level seed.
  static void RandomAtLocation(const engine::Vector3& ThisPos);
  // Reseeds the generator from the local clock (100-ns ticks, low 32 bits) plus RandomMod.
  static void CleanRandom();
  // CleanRandom, then an integer from FromI up to but excluding ToI.
  static int RandomRange(int FromI, int ToI);

  // SHA-256 of the text as 7-bit ASCII (each character above 127 counts as "?"), in lowercase hex.
  static std::string sha256(std::string_view GenString);

  // The renderer that draws a collider: the one on its object, or for a box collider without one (a slab
  // drawn in pieces) its first child's; null when nothing draws it.
  static engine::MeshRenderer* DrawnBy(const engine::Collider* c);
  // Name of the material under a hit: a box collider's renderer material (DrawnBy), a mesh collider's
  // material of
  // the hit triangle's submesh; "null" for anything else.
  static std::string HitMaterialName(const engine::RaycastHit& HitColl);
};
