/*
 * Finds the nearest tagged objects from per-tag snapshots, tests line of sight, seeds the shared
 * random generator, hashes text and names the material under a ray hit. A search passes through
 * Find, which lets ScanObject select or fill the tag's slot, then compares the distances stored
 * there and marks the result. Results are also left in static fields, so a later call overwrites
 * what an earlier one left. A slot is filled once per tag, so ResetFinder must run before finds
 * can notice objects that moved or appeared. Seeding by position and by clock act on the same
 * generator, and the last one decides the draws that follow.
 */
#include "game/core/GearBox.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Sha256.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameStat.h"

using namespace engine;

void GearBox::ScanCache::Reflect(TypeBuilder<ScanCache>& t) {
  t.Field("Tag", &ScanCache::Tag);
  t.Field("AllTagged", &ScanCache::AllTagged);
  t.Field("AllTaggedCheck", &ScanCache::AllTaggedCheck);
  t.Field("AllTaggedDist", &ScanCache::AllTaggedDist);
}
TARNEL_IMPLEMENT(GearBox::ScanCache, "ScanCache")

void GearBox::Reflect(TypeBuilder<GearBox>& t) {
  t.Static("ScanRes", &GearBox::ScanRes);
  t.Static("ScanResInUse", &GearBox::ScanResInUse);
  t.Static("Object", &GearBox::Object);
  t.Static("LastCheck", &GearBox::LastCheck);
  t.Static("LastDist", &GearBox::LastDist);
  t.Static("Forward", &GearBox::Forward);
  t.Static("GenValue", &GearBox::GenValue);
  t.Static("RandomMod", &GearBox::RandomMod);
}
TARNEL_IMPLEMENT(GearBox, "GearBox")

void GearBox::ResetFinder() {
  LastCheck = 0;
  ScanResInUse = 0;
  LastDist = 0;
  Object = nullptr;
  ScanRes.clear();
}

// Distances are measured from the object that first asks for a tag. A later asker with the same
// tag gets the same slot, and its own position does not refresh them.
void GearBox::ScanObject(const std::string& Tag, int Mode, GameObject* ThisObject) {
  Object = nullptr;
  for (int i = 0; i < kSlots; ++i) {
    if (static_cast<size_t>(i) == ScanRes.size()) ScanRes.emplace_back();
    ScanCache& slot = ScanRes[static_cast<size_t>(i)];
    // Slots are claimed from the front, so reaching a free one means that no earlier slot holds
    // this tag.
    if (slot.Tag.empty()) {
      slot.Tag = Tag;
      std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(Tag);
      if (found.size() > static_cast<size_t>(kPerSlot)) {
        Debug::LogWarning("More than 100 objects tagged " + Tag + "; the finder keeps the first 100");
        found.resize(kPerSlot);
      }
      // Stored as handles, so an object destroyed later reads as null instead of leaving a
      // dangling pointer.
      slot.AllTagged.assign(found.begin(), found.end());
      slot.AllTaggedDist.resize(found.size());
      slot.AllTaggedCheck.resize(found.size());
      // Without an asking object, distances are measured from the world origin.
      const Vector3 from = ThisObject ? ThisObject->transform()->position() : Vector3(0);
      for (size_t k = 0; k < found.size(); ++k)
        slot.AllTaggedDist[k] = Math::Distance(found[k]->transform()->position(), from);
      if (Mode == 0) std::fill(slot.AllTaggedCheck.begin(), slot.AllTaggedCheck.end(), 0);
      ScanResInUse = i;
      return;
    }
    if (slot.Tag == Tag) {
      ScanResInUse = i;
      return;
    }
  }
}

namespace {

// Shared body of the four public finds: next skips marked entries, and a null name accepts objects
// of any name.
GameObject* Find(GameObject* self, const std::string& tag, bool next, const std::string* name) {
  if (!self) return nullptr;
  GearBox::ScanObject(tag, next ? 1 : 0, self);
  if (static_cast<size_t>(GearBox::ScanResInUse) >= GearBox::ScanRes.size()) return nullptr;
  GearBox::ScanCache& slot = GearBox::ScanRes[static_cast<size_t>(GearBox::ScanResInUse)];
  const Vector3 from = self->transform()->position();
  GameObject* best = nullptr;
  for (size_t i = 0; i < slot.AllTagged.size(); ++i) {
    GameObject* entry = slot.AllTagged[i].get();
    if (!entry) continue;  // gone since the slot was filled
    // Against the live distance of the best so far, as the finder always has.
    GearBox::LastDist = best ? Math::Distance(best->transform()->position(), from) : 100500.f;
    // The first candidate is held against 100500, so anything stored at that distance or beyond is
    // never found. At equal distances the earlier entry wins.
    if (slot.AllTaggedDist[i] >= GearBox::LastDist) continue;
    if (next && slot.AllTaggedCheck[i] != 0) continue;
    if (name && entry->name() != *name) continue;
    best = entry;
    GearBox::LastCheck = static_cast<int>(i);
  }
  GearBox::Object = best;
  // A plain find marks its result too, so a FindNextClosest after FindClosest moves on to another
  // object.
  if (GearBox::LastCheck >= 0 && static_cast<size_t>(GearBox::LastCheck) < slot.AllTaggedCheck.size())
    slot.AllTaggedCheck[static_cast<size_t>(GearBox::LastCheck)] = 1;
  return best;
}

// Climbs from the object through its parents, so a collider at any depth below the looker counts
// as its own. A null object gives false.
bool IsSelfOrBelow(const GameObject* go, const GameObject* self) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == self) return true;
  return false;
}

int Truncated(float v) {
  // Converting a float that does not fit an int is undefined, so the limits are tested first. The
  // negated comparison also catches NaN, which fails every ordering test.
  if (!(v > static_cast<float>(INT_MIN))) return v != v ? 0 : INT_MIN;  // NaN counts as 0
  // INT_MAX as a float rounds up to 2147483648, so passing this strict test guarantees that the
  // cast fits. The cast drops the fraction: -2.7 gives -2.
  if (!(v < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

std::string NameOf(const Material* m) {
  return m ? m->name : "null";
}

}  // namespace

GameObject* GearBox::FindClosest(GameObject* ThisObject, const std::string& TagName) {
  return Find(ThisObject, TagName, false, nullptr);
}
GameObject* GearBox::FindNextClosest(GameObject* ThisObject, const std::string& TagName) {
  return Find(ThisObject, TagName, true, nullptr);
}
GameObject* GearBox::FindClosest(GameObject* ThisObject, const std::string& TagName,
                                 const std::string& Name) {
  return Find(ThisObject, TagName, false, &Name);
}
GameObject* GearBox::FindNextClosest(GameObject* ThisObject, const std::string& TagName,
                                     const std::string& Name) {
  return Find(ThisObject, TagName, true, &Name);
}

bool GearBox::CheckVisibility(GameObject* ThisObject, GameObject* TargetObject) {
  if (!ThisObject || !TargetObject) return false;
  const Vector3 from = ThisObject->transform()->position();
  const Vector3 to = TargetObject->transform()->position();
  const Vector3 d = to - from;
  const float len = Math::Distance(from, to);
  // Two objects at the same point have no direction between them; the fixed one avoids dividing by
  // zero.
  Forward = len > 0 ? d * (1.0f / len) : Vector3(0, 0, 1);
  // The looker's own colliders are passed over rather than switched off: switching the object off and
  // on would run every OnDisable and OnEnable of a creature each time it looks.
  constexpr int kMask = LayerMask::Of(0) | LayerMask::Of(3) | LayerMask::Of(4);  // 25
  // Cleared first, so that a ray that meets nothing does not leave the previous call's hit behind.
  Hit = RaycastHit{};
  // The loop stops at the first collider that is not the looker's, so it depends on the hits
  // coming nearest first.
  for (const RaycastHit& h : Physics::RaycastAll(from, Forward, 100, kMask)) {
    if (IsSelfOrBelow(h.gameObject(), ThisObject)) continue;
    Hit = h;
    break;
  }
  return Hit && Hit.gameObject() == TargetObject;
}

void GearBox::RandomAtLocation(const Vector3& ThisPos) {
  // Summed in 64 bits, where four int values cannot overflow. Position (2.9, -1.5, 7.2) with level
  // seed 40 gives 2 - 1 + 7 + 40 = 48. Places with the same sum share a seed: (1, 2, 3) and (3, 2,
  // 1) draw alike.
  const int64_t sum =
      int64_t{Truncated(ThisPos.x)} + Truncated(ThisPos.y) + Truncated(ThisPos.z) + GameStat::LevelSeed;
  // Keeps the low 32 bits, so a huge sum wraps round instead of being clamped.
  GenValue = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
  Random::InitState(GenValue);
}

void GearBox::CleanRandom() {
  // The counter gives different seeds to calls that fall within the same clock tick. The addition
  // is unsigned because it may wrap.
  const auto seed = static_cast<uint32_t>(Random::ClockSeed()) + static_cast<uint32_t>(RandomMod);
  Random::InitState(static_cast<int>(seed));
  if (RandomMod < 1000)
    ++RandomMod;
  else
    RandomMod = 0;
}

int GearBox::RandomRange(int FromI, int ToI) {
  // This discards any sequence started by RandomAtLocation; code that needs repeatable draws must
  // call Random::Range directly.
  CleanRandom();
  return Random::Range(FromI, ToI);
}

std::string GearBox::sha256(std::string_view GenString) {
  // One "?" per 16-bit character above 127, as the files have always been hashed: a UTF-8 sequence is
  // one character (two beyond U+FFFF), a byte that starts no valid sequence is one.
  std::string ascii;
  // The result is never longer than the input, since each sequence shrinks or keeps its length.
  ascii.reserve(GenString.size());
  for (size_t i = 0; i < GenString.size();) {
    const auto c = static_cast<unsigned char>(GenString[i]);
    if (c < 0x80) {
      ascii += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte tells the length: C2 to DF starts two bytes, E0 to EF three, F0 to F4 four.
    // Bytes 80 to C1 cannot start a sequence and give 0.
    const size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length is checked against the end of the text before the following bytes are read, so a
    // sequence cut off at the end is not read past.
    bool whole = len != 0 && i + len <= GenString.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(GenString[i + k]) & 0xC0) == 0x80;
    // Only one byte is consumed here, so the bytes after a broken lead are examined afresh and may
    // start a valid character.
    if (!whole) {
      ascii += '?';
      ++i;
      continue;
    }
    ascii += len == 4 ? "??" : "?";
    i += len;
  }
  return Sha256Hex(ascii);
}

MeshRenderer* GearBox::DrawnBy(const Collider* c) {
  if (!c) return nullptr;
  auto* renderer = c->gameObject()->GetComponent<MeshRenderer>();
  // A slab drawn in pieces (each lit only by the lights that reach it) keeps one collider on the group,
  // so no seams trip the player; its pieces share the material.
  Transform* t = c->transform();
  // Only the first child is looked at, and only for box colliders; a mesh collider without its own
  // renderer gives null.
  if (!renderer && dynamic_cast<const BoxCollider*>(c) && t->childCount() > 0)
    renderer = t->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
  return renderer;
}

std::string GearBox::HitMaterialName(const RaycastHit& HitColl) {
  Collider* c = HitColl.collider.get();
  if (!c) return "null";
  auto* renderer = DrawnBy(c);
  // A box hit has no submesh to tell apart, so the first material slot stands for the whole box.
  if (dynamic_cast<BoxCollider*>(c)) return renderer ? NameOf(renderer->DrawnMaterial(0)) : "null";
  auto* mc = dynamic_cast<MeshCollider*>(c);
  if (!mc || !renderer || !mc->sharedMesh() || HitColl.triangleIndex < 0) return "null";
  const TriangleMesh& mesh = *mc->sharedMesh();
  // Three indices make a triangle, so this is the place of its first index counted across all
  // submeshes. It is widened before multiplying so that a large triangle number cannot overflow.
  int64_t k = int64_t{HitColl.triangleIndex} * 3;
  // Takes off each submesh's index count until the place falls inside one. With counts 12 and 30,
  // triangle 6 starts at 18; that is past the first submesh, and the remaining 6 lies in the
  // second.
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const int n = mesh.GetIndexCount(s);
    if (k < n) {
      // Submeshes beyond the last material slot draw with the last one.
      const int slots = static_cast<int>(renderer->sharedMaterials.size());
      return slots == 0 ? "null" : NameOf(renderer->DrawnMaterial(std::min(s, slots - 1)));
    }
    k -= n;
  }
  return "null";  // beyond the mesh's index lists
}
