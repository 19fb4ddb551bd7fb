/*
 * Keeps the number last received and writes it as decimal text into the text meshes found below
 * the object, so a later call replaces the earlier text.
 */
#include "game/worldgen/RoomNumberSign.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

using namespace engine;

void RoomNumberSign::Reflect(TypeBuilder<RoomNumberSign>& t) {
  t.Field("Number", &RoomNumberSign::Number);
  t.Handler("Refresh", &RoomNumberSign::Refresh);
}
TARNEL_IMPLEMENT(RoomNumberSign, "RoomNumberSign")

void RoomNumberSign::Refresh(int n) {
  Number = n;
  // Collected afresh on each call, so no list of meshes has to be kept up to date.
  std::vector<Component*> texts;
  gameObject()->GetComponentsInChildren(TextMesh::StaticType(), texts, true);
  for (Component* c : texts) static_cast<TextMesh*>(c)->text = std::to_string(n);
}
