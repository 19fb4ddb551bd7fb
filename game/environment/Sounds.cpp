/*
 * Plays level sounds through a one-slot mailbox: PlaySound only writes a name, perhaps a position,
 * and a flag into statics, and the next Update starts the source whose object bears that name.
 * Start must run before any request can be heard, because it creates those objects and stores them
 * in SoundObject. The request is static, so a caller needs no reference to the component.
 */
#include "game/environment/Sounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

void AllSounds::Reflect(TypeBuilder<AllSounds>& t) {
  RegisterEnum<SoundType>(
      "SoundType", {{"LevelAmbient", SoundType::LevelAmbient}, {"InGameSound", SoundType::InGameSound}});
  t.Field("Sound", &AllSounds::Sound);
  t.Field("TypeOfSound", &AllSounds::TypeOfSound);
  t.Field("Volume", &AllSounds::Volume);
  t.Field("SpatialBlend", &AllSounds::SpatialBlend);
  t.Field("Name", &AllSounds::Name);
  t.Field("SoundObject", &AllSounds::SoundObject);
}
TARNEL_IMPLEMENT(AllSounds, "AllSounds")

void Sounds::Reflect(TypeBuilder<Sounds>& t) {
  t.Field("AllUsnigSounds", &Sounds::AllUsnigSounds);
  t.Static("GoingToPlay", &Sounds::GoingToPlay);
  t.Static("SoundToPlay", &Sounds::SoundToPlay);
  t.Static("SoundPosition", &Sounds::SoundPosition);
  t.Handler("PlaySound", &Sounds::PlayNamed);
  t.Function("PlaySound", static_cast<void (*)(const std::string&)>(&Sounds::PlaySound));
}
TARNEL_IMPLEMENT(Sounds, "Sounds")

void Sounds::PlaySound(const std::string& SoundName) {
  SoundToPlay = SoundName;
  GoingToPlay = true;
}

void Sounds::PlaySound(const std::string& SoundName, const Vector3& SoundP) {
  PlaySound(SoundName);
  SoundPosition = SoundP;
}

void Sounds::Start() {
  for (Count = static_cast<int>(AllUsnigSounds.size()) - 1; Count >= 0; --Count) {
    AllSounds& e = AllUsnigSounds[static_cast<size_t>(Count)];
    // A skipped entry keeps an empty SoundObject, so Update has to test for that as well.
    if (!e.Sound) continue;
    // The object's name is the key that Update searches by. An entry named "Radio" answers
    // PlaySound("Radio"); an unnamed one answers to its clip's name.
    GameObject* o = gameObject()->scene()->CreateObject(e.Name.empty() ? e.Sound->name : e.Name, transform());
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = e.Sound;
    source->volume = e.Volume;
    source->spatialBlend = e.SpatialBlend;
    e.SoundObject = o;
    if (e.TypeOfSound == SoundType::LevelAmbient) {
      source->loop = true;
      source->Play();
    }
  }
}

void Sounds::Update() {
  if (!GoingToPlay) return;
  // The loop does not stop at a match, so entries that share a name all start. A pending position
  // moves only the first one met, the one with the highest index, because x is then zeroed.
  for (Count = static_cast<int>(AllUsnigSounds.size()) - 1; Count >= 0; --Count) {
    AllSounds& e = AllUsnigSounds[static_cast<size_t>(Count)];
    GameObject* o = e.SoundObject.get();
    if (!e.Sound || !o || o->name() != SoundToPlay) continue;
    if (SoundPosition.x != 0) {
      o->transform()->SetPosition(SoundPosition);
      SoundPosition.x = 0;
    }
    if (auto* source = o->GetComponent<AudioSource>()) source->Play();
  }
  // Cleared even when nothing matched, so an unknown name is dropped instead of being searched for
  // again every frame.
  GoingToPlay = false;
}
