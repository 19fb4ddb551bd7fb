// Keyframed clips: read from glTF with every index checked, sampled, cross-faded and posed on a model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/bridge/ClipPlayer.h"
#include "engine/bridge/ModelInstance.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// A body with a limb (node 1). "Swing": the limb moves from (1, 0, 0) to (1, 2, 0) over 2 s, turns
// 90 degrees about y over the same time and its scale steps from 1 to 2 at 1 s. "Rest": the limb at
// (0, 0, 4). Times at byte 0, values after.
std::string Buffer() {
  // The numbers at the line ends are the byte offsets that the accessors in Gltf() repeat, so a
  // float put in or taken out moves all that follow it. Two times take 8 bytes and six translation
  // floats take 24, which puts the rotations at 32.
  std::string b;
  auto put = [&](std::initializer_list<float> v) {
    for (float f : v) b.append(reinterpret_cast<const char*>(&f), 4);
  };
  put({0, 2});                                                   // 0: times
  put({1, 0, 0, 1, 2, 0});                                       // 8: translations
  // A quaternion holds the sine and cosine of half the angle; for 90 degrees both are the root of
  // one half.
  const float s = std::sqrt(0.5f);
  put({0, 0, 0, 1, 0, s, 0, s});                                 // 32: rotations (x, y, z, w)
  put({0, 1});                                                   // 64: step times
  put({1, 1, 1, 2, 2, 2});                                       // 72: scales
  put({0});                                                      // 96: one time
  put({0, 0, 4});                                                // 100: rest position
  return b;                                                      // 112
}

// Packs three bytes into 24 bits and writes them as four characters of 6 bits each, with '=' in
// place of the characters that a short last group has no bytes for. The 112 bytes of Buffer() make
// 37 whole groups and one byte over, so their text is 152 characters long and ends in "==".
std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // The cast to uint8_t comes before the shift because char may be signed: a byte of 0x80 or
    // more would otherwise be widened with ones and spoil the upper bits.
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<uint8_t>(in[i + 2]);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
  }
  return out;
}

// The document; the swing's translation channel takes `node`, `sampler` and the accessor of its values.
std::string Gltf(const std::string& node = "1", const std::string& sampler = "0", const std::string& values = "1",
                 const std::string& times = "0") {
  // The raw string is closed and reopened around each argument, so the arguments land in the JSON
  // as bare numbers. The last accessor, number 7, lies on the translation bytes but reads them as
  // single floats, 1 and then 0; used as key times these run backwards.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Body", "children": [1]}, {"name": "Limb"}],
    "buffers": [{"uri": "data:application/octet-stream;base64,)" + Base64(Buffer()) + R"(", "byteLength": 112}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 112}],
    "accessors": [{"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 2, "type": "SCALAR"},
                  {"bufferView": 0, "byteOffset": 8, "componentType": 5126, "count": 2, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 32, "componentType": 5126, "count": 2, "type": "VEC4"},
                  {"bufferView": 0, "byteOffset": 64, "componentType": 5126, "count": 2, "type": "SCALAR"},
                  {"bufferView": 0, "byteOffset": 72, "componentType": 5126, "count": 2, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 1, "type": "SCALAR"},
                  {"bufferView": 0, "byteOffset": 100, "componentType": 5126, "count": 1, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 8, "componentType": 5126, "count": 2, "type": "SCALAR"}],
    "animations": [
      {"name": "Swing",
       "samplers": [{"input": )" + times + R"(, "output": )" + values + R"(},
                    {"input": 0, "output": 2},
                    {"input": 3, "output": 4, "interpolation": "STEP"}],
       "channels": [{"sampler": )" + sampler + R"(, "target": {"node": )" + node + R"(, "path": "translation"}},
                    {"sampler": 1, "target": {"node": 1, "path": "rotation"}},
                    {"sampler": 2, "target": {"node": 1, "path": "scale"}}]},
      {"name": "Rest", "samplers": [{"input": 5, "output": 6}],
       "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]}]})";
}

class ClipPlayerTest : public ::testing::Test {
 protected:
  // The types are registered before a scene goes in, and each test creates its objects in that
  // fresh scene. TearDown takes the scene out again, so objects do not carry over to the next
  // test.
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterRenderTypes();
    RegisterBridgeTypes();
    Engine::InstallScene(new Scene("Clips"));
  }
  void TearDown() override { Engine::InstallScene(nullptr); }
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

}  // namespace

TEST_F(ClipPlayerTest, ChannelsSampleAtHandComputedPoses) {
  std::string error;
  auto m = Model::FromMemory(Gltf(), "", error);
  ASSERT_TRUE(m) << error;
  const AnimationClip* swing = m->FindClip("Swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_FLOAT_EQ(swing->duration, 2);
  // The indices follow the order of the "channels" array in Gltf(): translation, rotation, scale.
  const AnimationChannel& move = swing->channels[0];
  const AnimationChannel& turn = swing->channels[1];
  const AnimationChannel& grow = swing->channels[2];
  // Positions come mirrored in x, as the nodes do.
  struct Case {
    float t;
    Vector3 position;
    float yawDegrees;  // the mirror turns a yaw the other way
    float scale;
  };
  // The times -1 and 3 lie outside the keys at 0 and 2 and must give the first and the last pose.
  // Between them the limb rises 1 unit and turns 45 degrees per second, so 0.5 s gives y 0.5 and a
  // yaw of 22.5 degrees before mirroring. The scale already has its new value at exactly 1 s.
  for (const Case c : {Case{-1, {-1, 0, 0}, 0, 1}, Case{0.5f, {-1, 0.5f, 0}, -22.5f, 1}, Case{1, {-1, 1, 0}, -45, 2},
                       Case{1.5f, {-1, 1.5f, 0}, -67.5f, 2}, Case{3, {-1, 2, 0}, -90, 2}}) {
    SCOPED_TRACE(c.t);
    ExpectNear(move.SampleVector(c.t), c.position, "position");
    // Turning the forward vector and taking its angle avoids comparing quaternions, where q and -q
    // are the same rotation.
    const Vector3 fwd = turn.SampleRotation(c.t) * Vector3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), c.yawDegrees, 1e-3);
    EXPECT_FLOAT_EQ(grow.SampleVector(c.t).x, c.scale) << "held until the next key";
  }
}

TEST_F(ClipPlayerTest, PlaysOnTheBuiltNodesAndCrossFades) {
  std::string error;
  auto m = Model::FromMemory(Gltf(), "", error);
  ASSERT_TRUE(m) << error;
  GameObject* go = GameObject::Create("Creature");
  // The object stays inactive until the model, the clip and the fade are set, so its components do
  // not wake with half of their settings.
  go->SetActive(false);
  go->AddComponent<ModelInstance>()->model = m;
  auto* player = go->AddComponent<ClipPlayer>();
  player->clip = "Swing";
  player->fade = 1;
  go->SetActive(true);
  // A frame of zero length runs Start without moving the clip on, so the Advance calls below count
  // from 0 s.
  Engine::RunFrame(0);  // Start
  Transform* limb = go->transform()->Find("Body/Limb");
  ASSERT_NE(limb, nullptr);
  player->Advance(0.5f);
  ExpectNear(limb->localPosition(), {-1, 0.5f, 0}, "a quarter through the swing");
  player->Advance(1.75f);  // loops: 2.25 s is 0.25 s into the second swing
  ExpectNear(limb->localPosition(), {-1, 0.25f, 0}, "looped");
  player->Play("Rest");
  player->Advance(0.5f);  // half the fade: halfway between the swing at 0.75 s and the rest pose
  // The old clip keeps running while it fades: 0.25 s + 0.5 s puts the swing at (-1, 0.75, 0), and
  // the middle between that and (0, 0, 4) is (-0.5, 0.375, 2).
  ExpectNear(limb->localPosition(), {-0.5f, 0.375f, 2}, "cross-faded");
  player->Advance(0.5f);
  ExpectNear(limb->localPosition(), {0, 0, 4}, "faded in");
  EXPECT_EQ(player->Playing(), "Rest");
  // A name the model does not have leaves the current clip in place.
  player->Play("NoSuchClip");
  EXPECT_EQ(player->Playing(), "Rest");
}

TEST_F(ClipPlayerTest, ClipsFollowTheAnimatorsParameters) {
  std::string error;
  auto m = Model::FromMemory(Gltf(), "", error);
  ASSERT_TRUE(m) << error;
  GameObject* go = GameObject::Create("Creature");
  go->AddComponent<ModelInstance>()->model = m;
  auto* anim = go->AddComponent<Animator>();
  auto* player = go->AddComponent<ClipPlayer>();
  player->clip = "Rest";
  player->fade = 0;
  // Speed picks the clip around a threshold of 0.01. With a fade of 0 the change has no blending
  // phase, and one frame after the parameter is set the new clip is the one playing.
  player->choices = {{"Speed", AnimatorCondition::Greater, 0.01f, "Swing", true},
                     {"Speed", AnimatorCondition::Less, 0.01f, "Rest", true}};
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(player->Playing(), "Rest");
  anim->SetFloat("Speed", 0.5f);
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(player->Playing(), "Swing");
  anim->SetFloat("Speed", 0);
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(player->Playing(), "Rest");
}

TEST_F(ClipPlayerTest, BrokenClipsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string json;
    const char* expected;
  };
  // Each case spoils one argument of Gltf() and leaves the rest valid. Accessor 2 holds four-part
  // rotations where a translation needs three parts, accessor 6 has one value against the two key
  // times, and accessor 7 gives the times 1 and 0.
  const Case cases[] = {
      {"node that does not exist", Gltf("9"), "node 9 does not exist"},
      {"sampler that does not exist", Gltf("1", "7"), "sampler 7 does not exist"},
      {"accessor that does not exist", Gltf("1", "0", "42"), "accessor 42"},
      {"values of the wrong type", Gltf("1", "0", "2"), "wrong type"},
      {"fewer values than keys", Gltf("1", "0", "6"), "1 values for 2 keys"},
      {"key times that go backwards", Gltf("1", "0", "1", "7"), "go backwards"},
  };
  for (const Case& c : cases) {
    std::string error;
    // One bad channel makes the whole model fail to load, not just the clip it belongs to.
    EXPECT_FALSE(Model::FromMemory(c.json, "", error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

// A clip played once runs to its end unless a choice above it holds; a trigger is used up and starts its
// clip over each time; a "drop" choice holds only in the frame its parameter fell.
TEST_F(ClipPlayerTest, OnceClipsTriggersAndDrops) {
  std::string error;
  auto m = Model::FromMemory(Gltf(), "", error);
  ASSERT_TRUE(m) << error;
  GameObject* go = GameObject::Create("Creature");
  go->AddComponent<ModelInstance>()->model = m;
  auto* anim = go->AddComponent<Animator>();
  anim->parameters = {{"Hit", AnimatorParameterType::Trigger, 0}};
  auto* player = go->AddComponent<ClipPlayer>();
  player->clip = "Rest";
  player->fade = 0;
  ClipChoice hit{"Hit", AnimatorCondition::Greater, 0, "Swing", false};
  ClipChoice hurt{"HP", AnimatorCondition::Greater, 0, "Swing", false};
  hurt.drop = true;
  // The order is the priority. Hit and HP stand above Speed and may interrupt what it chose, while
  // the Speed choice, which holds all along, has to wait for a swing to end.
  player->choices = {hit, hurt, {"Speed", AnimatorCondition::Less, 0.01f, "Rest", true}};
  Engine::RunFrame(0.1f);
  EXPECT_EQ(player->Playing(), "Rest");
  anim->SetTrigger("Hit");
  Engine::RunFrame(0.5f);
  EXPECT_EQ(player->Playing(), "Swing");
  EXPECT_FALSE(anim->GetBool("Hit")) << "the trigger is used up";
  Engine::RunFrame(1.f);
  EXPECT_EQ(player->Playing(), "Swing") << "Rest holds, but the swing has not ended";
  // The frame that started the swing already moved it on by 0.5 s, and the next one added 1 s.
  EXPECT_NEAR(player->ClipTime(), 1.5f, 1e-4);
  anim->SetTrigger("Hit");
  Engine::RunFrame(0.25f);
  EXPECT_NEAR(player->ClipTime(), 0.25f, 1e-4) << "a trigger starts the clip over";
  // This takes the swing from 0.25 s past its end at 2 s; the frame after it is the one by which
  // Rest must have taken over.
  Engine::RunFrame(2.f);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(player->Playing(), "Rest") << "after its end the next choice takes over";
  anim->SetFloat("HP", 100);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(player->Playing(), "Rest") << "a rise is no drop";
  // HP is still above 0, as it was at 100, so the condition alone does not explain the swing: the
  // fall from 100 to 90 does.
  anim->SetFloat("HP", 90);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(player->Playing(), "Swing");
}

