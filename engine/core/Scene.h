#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Component;

// One loaded level: owns its objects and its templates.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();  // destroys every object (OnDisable, OnDestroy)
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Every live object in creation order (templates excluded).
  const std::vector<GameObject*>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;
  GameObject* FindTemplate(std::string_view name) const;
  // A name (first in creation order) or a path from a root ("Bunker/Doors/Door1").
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  // Scene-wide settings: class-wide fields of registered types, checked and read by the loader into
  // values of their own, copied in when the scene is installed.
  void AddSetting(const struct FieldInfo* field, std::shared_ptr<void> value);
  void ApplySettings();

  // Frame steps the engine runs.
  void StartPending();
  void Update();
  void LateUpdate();
  // Each component's OnGUI, with the interface's per-component reset before it.
  void OnGUI(class InterfacePasses* passes = nullptr);
  void ApplicationQuit();
  void ApplicationFocus(bool focused);
  // Carries out the destroys asked for during the frame.
  void ProcessDestroys();

  // While loading, components are created without lifecycle calls; Activate delivers Awake and OnEnable
  // in creation order once every field and reference is in place.
  bool loading() const { return loading_; }
  void Activate();
  // Awake for every component of these objects, then OnEnable, skipping inactive ones.
  void Wake(const std::vector<GameObject*>& objects);

  // Internal: used by GameObject, Instantiate and the loader.
  GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
  void AddTemplate(std::string name, GameObject* root);
  void QueueDestroy(class Object* obj);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void SetLoading(bool v) { loading_ = v; }
  // The frame's lists: a component joins those of the hooks its type overrides.
  void List(Component* c);

 private:
  void CollectTree(GameObject* go, std::vector<GameObject*>& out);
  void CallEnabled(std::vector<Component*>& list, void (Component::*hook)(), bool startedOnly);
  void Unlist(const std::unordered_set<const Component*>& gone);

  std::string name_;
  std::vector<GameObject*> objects_;          // owned; creation order
  std::vector<GameObject*> templateObjects_;  // owned; never updated
  std::unordered_map<std::string, GameObject*> templates_;
  std::vector<class Object*> pendingDestroy_;
  std::vector<Component*> startPending_, updaters_, lateUpdaters_, guiUsers_;
  std::vector<std::pair<const struct FieldInfo*, std::shared_ptr<void>>> settings_;
  bool loading_ = false;
};

}  // namespace engine
