#pragma once
// A movable physics object that remembers its place, rotation and hit points in the saved-object tables
// (so they outlive the level and go into the saved game), and that the player can pick up and carry in
// front of the camera on a fixed joint. A carried object that gets stuck pulls the joint apart and falls.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class FixedJoint;
}

class SavableObject : public engine::Component {
  TARNEL_COMPONENT(SavableObject, engine::Component)

 public:
  int ObjectHP = 100;
  int ThisID = -1;  // slot in the saved-object tables; -1: not registered
  std::string ThisName;
  engine::Handle<engine::GameObject> ThisObject;
  float TakeDelay = 1;  // seconds before the next take or release is accepted
  float OwnMass = 5;
  engine::Handle<engine::FixedJoint> TakenJoint;
  int Count = 0;

  static constexpr float kHoldPerMass = 4000;  // break force of the carry per unit of mass

  // Picks the object up, or lets go of what is carried.
  void Take();
  // Finds the object's slot by its name (restoring what the slot holds) or takes a free one.
  void AddThis();
  void SaveObject();

  void Start() override;
  void Update() override;

 private:
  void JointBroke(float Force);
  void Release();
};
