// glTF models: a small file of our own (two meshes, a texture, a child node) as .gltf and .glb, what a
// model builds in a scene, a skinned arm bent by its joints, and broken files refused with a reason.
#include <cstring>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Skin.h"
#include "engine/bridge/ModelInstance.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/PngWriter.h"

using namespace engine;

namespace {

// Packs three bytes into 24 bits and cuts them into four 6-bit digits, highest first. One or two
// bytes left over are filled up with zero bits and the digits that carry no data become '='.
// Buffer's 176 bytes are 58 threes and two more, so its text ends in a single '='.
std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
    // widen to a negative number and set the bits above its place.
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8 |
                       static_cast<uint8_t>(in[i + 2]);
    for (int s : {18, 12, 6, 0}) out += k[v >> s & 63];
  }
  // One byte left fills two digits: "A" is 0x41, shifted to 0x410000, which gives 16 and 16, so
  // "QQ==".
  if (i + 1 == in.size()) {
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8;
    for (int s : {18, 12, 6}) out += k[v >> s & 63];
    out += '=';
  }
  return out;
}

// Appends the values' memory as it lies, in the machine's byte order; glTF data is little-endian,
// so the files built here are right on a little-endian machine. Callers name T, because bare
// literals such as 0 would be taken as int and change the width of every element.
template <class T>
void Put(std::string& b, std::initializer_list<T> values) {
  for (T v : values) b.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Builds one small model from parts: Buffer holds the geometry, Json describes it by byte offsets,
// and Glb joins the two into a binary file. The offsets and lengths in Json are written out by
// hand, so a change to Buffer's layout must be repeated there. Tests make broken variants by
// passing other text to Json or by editing the result with Replace.
class ModelTest : public rendertest::SceneTest {
 protected:
  // Geometry: a quad (4 vertices, 6 u16 indices) and a triangle (3 vertices, no indices).
  std::string Buffer() {
    // The offsets are running sums: 12 floats take 48 bytes, the normals end at 96, 8 uv floats
    // end at 128, 6 indices of 2 bytes end at 140, and 9 floats end at 176. Floats stay on
    // multiples of 4, as glTF asks of its accessors.
    std::string b;
    Put<float>(b, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});  // quad positions, 0
    Put<float>(b, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});  // quad normals, 48
    Put<float>(b, {0, 1, 1, 1, 1, 0, 0, 0});              // quad uvs, 96
    Put<uint16_t>(b, {0, 1, 2, 0, 2, 3});                 // indices, 128
    Put<float>(b, {0, 0, 0, 0.5f, 1, 0, 1, 0, 0});        // triangle, 140
    return b;                                             // 176 bytes
  }
  std::string Picture() {
    // The PNG writer takes a path, so the 2 by 2 picture goes through a file in the data folder
    // and is read back as bytes. Json calls this whenever no picture is passed in.
    const std::string path = (dataDir_ / "pic.png").string();
    std::string error;
    EXPECT_TRUE(render_backend::WritePng(
        path, {200, 100, 50, 255, 10, 20, 30, 255, 0, 0, 0, 255, 0, 0, 0, 255}, 2, 2, error));
    return *Files::ReadFile(path);
  }
  // The document, with the buffer inline or (for .glb) in the binary chunk. Accessor 5 reads floats as
  // indices far past the vertices, for the case of a bad index; 6 reads floats as indices; 7 and 8 hold
  // so many elements that their last one wraps past 2^64 bytes to the buffer's start.
  std::string Json(bool inlineBuffer, const std::string& indicesAccessor = "3",
                   const std::string& children = "[1]", const std::string& picture = "") {
    // A buffer without a uri stands for the binary chunk in glTF, so Json(false) is a whole model
    // when wrapped by Glb, or when a uri is put in afterwards.
    const std::string uri =
        inlineBuffer ? R"("uri": "data:application/octet-stream;base64,)" + Base64(Buffer()) + "\", " : "";
    // The arguments are spliced in as raw text, so a test can name accessors or children that do
    // not exist. Accessor 5 reads uv floats as 16-bit numbers: 1.0f is 0x3F800000, whose upper
    // half is 16256, far beyond 4 vertices. Accessors 7 and 8 count 2^60 + 1 elements at a stride
    // of 16, so the last one starts at 2^60 * 16 = 2^64, which is 0 in 64-bit arithmetic.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Crate", "mesh": 0, "children": )" +
           children + R"(},
                {"name": "Lid", "mesh": 1, "translation": [1, 2, 3]}],
      "meshes": [{"name": "Body", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                  "indices": )" +
           indicesAccessor + R"(, "material": 0}]},
                 {"name": "LidMesh", "primitives": [{"attributes": {"POSITION": 4}, "material": 1}]}],
      "materials": [{"name": "wood", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0}},
                    {"name": "metal", "pbrMetallicRoughness": {"metallicFactor": 1, "roughnessFactor": 0.3}}],
      "textures": [{"source": 0}],
      "images": [{"uri": "data:image/png;base64,)" +
           Base64(picture.empty() ? Picture() : picture) + R"("}],
      "buffers": [{)" +
           uri + R"("byteLength": 176}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 128},
                      {"buffer": 0, "byteOffset": 128, "byteLength": 12},
                      {"buffer": 0, "byteOffset": 140, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 0, "byteLength": 176},
                      {"buffer": 0, "byteOffset": 0, "byteLength": 128, "byteStride": 16}],
      "accessors": [{"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                    {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC3"},
                    {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 4, "type": "VEC2"},
                    {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"},
                    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 3, "byteOffset": 96, "componentType": 5123, "count": 6, "type": "SCALAR"},
                    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "SCALAR"},
                    {"bufferView": 4, "componentType": 5126, "count": 1152921504606846977, "type": "VEC3"},
                    {"bufferView": 4, "componentType": 5123, "count": 1152921504606846977, "type": "SCALAR"}]})";
  }
  // Changes the first match only. A missing text fails the test instead of passing the document
  // through unnoticed, so a broken case cannot quietly turn into the valid model when Json is
  // edited.
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // Accessor 6 as the indices, its first float made -1.
  std::string FloatIndices() {
    std::string glb = Glb(Json(false, "6"));
    const float minusOne = -1;
    // Glb puts the buffer last with nothing after it, so the file size less the buffer size is
    // where the buffer starts. That is also the first float of accessor 6, whose three values
    // become -1, 0, 0.
    std::memcpy(&glb[glb.size() - Buffer().size()], &minusOne, 4);
    return glb;
  }
  std::string Glb(const std::string& json) {
    // The JSON chunk is padded with spaces to a multiple of 4, and this must come before any
    // length is written, since both the total and the chunk length count the padding. The buffer's
    // 176 bytes are a multiple of 4 already.
    std::string j = json, bin = Buffer();
    while (j.size() % 4) j += ' ';
    std::string out = "glTF";
    // The total counts the 12-byte file header, an 8-byte header for each of the two chunks, and
    // both bodies.
    Put<uint32_t>(out, {2, static_cast<uint32_t>(12 + 8 + j.size() + 8 + bin.size())});
    Put<uint32_t>(out, {static_cast<uint32_t>(j.size()), 0x4E4F534Au});
    out += j;
    Put<uint32_t>(out, {static_cast<uint32_t>(bin.size()), 0x004E4942u});
    return out + bin;
  }
};

TEST_F(ModelTest, LoadsMeshesMaterialsTextureAndHierarchyFromTextAndBinary) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "glb" : "gltf");
    std::string error;
    // FromMemory is not told which form it gets, so it has to tell text from binary by the bytes.
    // Both forms must then pass the same checks.
    auto m = Model::FromMemory(binary ? Glb(Json(false)) : Json(true), dataDir_.string(), error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->nodes.size(), 2u);
    EXPECT_EQ(m->roots, std::vector<int>{0});
    EXPECT_EQ(m->nodes[0].name, "Crate");
    EXPECT_EQ(m->nodes[0].children, std::vector<int>{1});
    EXPECT_EQ(m->nodes[1].position, Vector3(-1, 2, 3)) << "mirrored into our left-handed space";
    ASSERT_EQ(m->meshes.size(), 2u);
    EXPECT_EQ(m->meshes[0]->vertices.size(), 4u);
    EXPECT_EQ(m->meshes[0]->indices.size(), 6u);
    EXPECT_EQ(m->meshes[1]->vertices.size(), 3u);
    // The lid's triangle faces -z in the file (clockwise seen from +z); its normals, worked out from
    // the winding, must face -z after the import too.
    EXPECT_LT(m->meshes[1]->normals[0].z, -0.9f) << "fronts stay fronts through the mirror";
    // The first corner has v = 1 in Buffer, counted down from the top as glTF does; turned over it
    // is 1 - 1 = 0.
    EXPECT_FLOAT_EQ(m->meshes[0]->uv[0].y, 0) << "v runs up the picture";
    ASSERT_EQ(m->meshMaterials[0].size(), 1u);
    const Material* wood = m->meshMaterials[0][0].get();
    EXPECT_EQ(wood->name, "wood");
    ASSERT_TRUE(wood->mainTexture());
    EXPECT_EQ(wood->mainTexture()->width, 2);
    EXPECT_EQ(wood->mainTexture()->pixels[0], 200) << "decoded by the engine's picture loader";
    EXPECT_EQ(m->meshMaterials[1][0]->name, "metal");
    EXPECT_FLOAT_EQ(m->meshMaterials[1][0]->GetFloat("_Roughness"), 0.3f);
    EXPECT_FLOAT_EQ(m->meshMaterials[1][0]->GetFloat("_Metallic"), 1);
  }
}

TEST_F(ModelTest, AnInstanceBuildsTheTreeWithRenderersAndColliders) {
  WriteData("models/Crate.glb", Glb(Json(false)));
  std::string error;
  auto model = std::dynamic_pointer_cast<Model>(Assets::Load(Model::kAssetKind, "Crate", error));
  ASSERT_TRUE(model) << error;
  GameObject* holder = GameObject::Create("Holder");
  // The holder stays inactive while the component is added, so the model is already set when
  // activation comes and the tree is looked for.
  holder->SetActive(false);
  holder->AddComponent<ModelInstance>()->model = model;
  holder->SetActive(true);
  Transform* crate = holder->transform()->Find("Crate");
  ASSERT_TRUE(crate);
  Transform* lid = crate->Find("Lid");
  ASSERT_TRUE(lid);
  EXPECT_EQ(lid->localPosition(), Vector3(-1, 2, 3));
  auto* r = lid->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sharedMaterial()->name, "metal");
  // The filter must point at the model's own mesh, not at a copy of it.
  EXPECT_EQ(lid->gameObject()->GetComponent<MeshFilter>()->mesh, model->meshes[1]);
  EXPECT_TRUE(lid->gameObject()->GetComponent<MeshCollider>()) << "collision from the model's own triangles";
}

TEST_F(ModelTest, BrokenFilesAreRefusedWithAReason) {
  const std::string glb = Glb(Json(false));
  struct Case {
    const char* what;
    std::string bytes;
    const char* expected;
  };
  // An empty expected text is found in any string, so those cases ask for no more than a message
  // that is not empty. In "cycle" node 0 is both the scene's root and its own child.
  const Case cases[] = {
      {"truncated glb", glb.substr(0, glb.size() / 2), ""},
      {"truncated text", Json(true).substr(0, 300), ""},
      {"index past the vertices", Glb(Json(false, "5")), "past the last vertex"},
      {"accessor that does not exist", Glb(Json(false, "42")), "accessor"},
      {"child that does not exist", Glb(Json(false, "3", "[7]")), "child 7 does not exist"},
      {"cycle", Glb(Json(false, "3", "[0]")), "more than one parent"},
      {"float indices -1, 0, 0", FloatIndices(), "indices are floats"},
      {"index count that wraps", Glb(Json(false, "8")), "reads past its buffer"},
      {"vertex count that wraps", Glb(Replace(Json(false), R"("POSITION": 4})", R"("POSITION": 7})")),
       "reads past its buffer"},
      {"broken picture", Glb(Json(false, "3", "[1]", "not a picture")), "image 0"},
      {"not glTF at all", "hello", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Model::FromMemory(c.bytes, dataDir_.string(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
  // Through the asset loader the message names the file.
  WriteData("models/Half.glb", glb.substr(0, 40));
  // The 40 bytes just written hold the file header, the first chunk header and 20 bytes of JSON,
  // so the cut falls inside the JSON chunk.
  std::string error;
  EXPECT_FALSE(Assets::Load(Model::kAssetKind, "Half", error));
  EXPECT_NE(error.find("Half.glb"), std::string::npos) << error;
}

// A model reads the files beside it, and only those: never through "..", an absolute path, or a link that
// leads out of its folder, pictures as well as buffers.
TEST_F(ModelTest, ExternalFilesStayInsideTheModelsFolder) {
  // The outside files hold good data, with Outside.bin the same bytes as Inside.bin, so a refusal
  // cannot be put down to their content.
  WriteData("models/Inside.bin", Buffer());
  WriteData("Outside.bin", Buffer());
  WriteData("Outside.png", Picture());
  std::filesystem::create_symlink(dataDir_ / "Outside.bin", dataDir_ / "models" / "Linked.bin");
  // Json(false) leaves the buffer without a uri, which gives a fixed text to put one into; the
  // document is then loaded as plain text.
  auto buffer = [&](const std::string& uri) {
    return Replace(Json(false), R"("buffers": [{"byteLength")", R"("buffers": [{"uri": ")" + uri + R"(", "byteLength")");
  };
  // The buffer is inline here, so the picture is the one thing read from outside the document. The
  // searched text is 20 characters long, which puts the start at the first character of the uri;
  // the replaced part runs up to the closing quote.
  auto picture = [&](const std::string& uri) {
    std::string j = Json(true);
    const size_t at = j.find(R"("images": [{"uri": ")") + 20;
    return j.replace(at, j.find('"', at) - at, uri);
  };
  // "sub/../Inside.bin" would come back to the good file once normalised and must still be
  // refused. The long run of ".." climbs towards the root and comes down again by the full path.
  const struct {
    std::string json;
    bool loads;
  } cases[] = {
      {buffer("Inside.bin"), true},
      {buffer("../Outside.bin"), false},
      {buffer("../../../../../../../../.." + (dataDir_ / "Outside.bin").string()), false},
      {buffer((dataDir_ / "Outside.bin").string()), false},
      {buffer("Linked.bin"), false},
      {buffer("sub/../Inside.bin"), false},
      {picture("../Outside.png"), false},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool loaded = Model::FromMemory(c.json, (dataDir_ / "models").string(), error) != nullptr;
    EXPECT_EQ(loaded, c.loads) << error << "\n" << c.json.substr(c.json.find("buffers"), 80);
    // The error must be empty exactly when the model loads, so a success may not leave a message
    // behind.
    EXPECT_EQ(error.empty(), c.loads) << error;
  }
}

TEST_F(ModelTest, DamagedCopiesNeverCrashTheReader) {
  // Every cut and a spread of flipped bytes: each either loads or says why.
  const std::string glb = Glb(Json(false));
  // A fixed seed damages the same bytes in every run, so the round number in a failure is enough
  // to repeat it.
  uint32_t seed = 12345;
  // Cuts go up in steps of 5 bytes from empty input, passing through the headers, the JSON and the
  // buffer.
  for (size_t cut = 0; cut < glb.size(); cut += 5) {
    std::string error;
    if (!Model::FromMemory(glb.substr(0, cut), "", error)) {
      EXPECT_FALSE(error.empty()) << cut;
    }
  }
  for (int round = 0; round < 300; ++round) {
    std::string bytes = glb;
    for (int k = 0; k < 4; ++k) {
      // Unsigned arithmetic wraps by definition, which this generator relies on. The bits from 8
      // up pick the place and the top 8 bits the new value. Places may repeat, so a round changes
      // at most four bytes.
      seed = seed * 1664525u + 1013904223u;
      bytes[(seed >> 8) % bytes.size()] = static_cast<char>(seed >> 24);
    }
    std::string error;
    if (!Model::FromMemory(bytes, "", error)) {
      EXPECT_FALSE(error.empty()) << round;
    }
  }
}

// An arm of two joints, Upper at (0, 1, 0) and Lower above it at (0, 2, 0), and a skinned triangle:
// vertex 0 (1, 2, 0) and 2 (0, 3, 0) follow Lower, vertex 1 (1, 1, 0) Upper three quarters and Lower a
// quarter. Accessors past 3 hold broken variants: joint 5 (4), weights all zero (5), one inverse bind
// matrix (6), a count that runs past the buffer (7).
std::string SkinBuffer() {
  // Joint bytes count within the skin's own list, not among the nodes: 0 is Upper and 1 is Lower.
  // Matrices are stored column by column, so the last four numbers of each hold the translation:
  // -1 undoes Upper's height of 1, and -2 undoes Lower's 1 + 1.
  std::string b;
  Put<float>(b, {1, 2, 0, 1, 1, 0, 0, 3, 0});                      // 0: positions
  Put<uint8_t>(b, {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});           // 36: joints
  Put<float>(b, {1, 0, 0, 0, 0.75f, 0.25f, 0, 0, 1, 0, 0, 0});     // 48: weights
  Put<float>(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,  // 96: inverse binds
                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1});
  Put<uint8_t>(b, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});           // 224: joint 5
  Put<float>(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});             // 236: no weights
  return b;                                                        // 284
}
std::string SkinGltf() {
  // The tests rely on the node order: 0 Root, 1 Upper, 2 Lower, 3 Skin. Accessor 7 counts 2^62 + 1
  // matrices of 64 bytes; the product wraps to 64 in 64 bits, the size of a single matrix, so a
  // plain multiplication would take it as fitting.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Root", "children": [1, 3]}, {"name": "Upper", "translation": [0, 1, 0], "children": [2]},
              {"name": "Lower", "translation": [0, 1, 0]}, {"name": "Skin", "mesh": 0, "skin": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}]}],
    "skins": [{"joints": [1, 2], "inverseBindMatrices": 3}],
    "buffers": [{"uri": "data:application/octet-stream;base64,)" + Base64(SkinBuffer()) + R"(", "byteLength": 284}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 284}],
    "accessors": [{"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 36, "componentType": 5121, "count": 3, "type": "VEC4"},
                  {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 3, "type": "VEC4"},
                  {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 2, "type": "MAT4"},
                  {"bufferView": 0, "byteOffset": 224, "componentType": 5121, "count": 3, "type": "VEC4"},
                  {"bufferView": 0, "byteOffset": 236, "componentType": 5126, "count": 3, "type": "VEC4"},
                  {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 1, "type": "MAT4"},
                  {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 4611686018427387905, "type": "MAT4"}]})";
}

// Lower turned 90 degrees about z, the model placed at (5, 0, 0). In the engine's space x is mirrored:
// vertex 0 sits at (-1, 2, 0), 1 below Lower's pivot by (-1, 1, 0). Turned about (0, 2, 0), (x, y)
// -> (-y, x): vertex 0 goes to (0, 1, 0); vertex 1 by Lower alone to (1, 1, 0), by Upper (unmoved) stays
// at (-1, 1, 0), so 0.75 of one and 0.25 of the other is (-0.5, 1, 0). All in the mesh object's space.
TEST_F(ModelTest, ASkinnedVertexFollowsItsJoints) {
  std::string error;
  auto model = Model::FromMemory(SkinGltf(), "", error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->skins.size(), 1u);
  GameObject* go = GameObject::Create("Arm");
  // Moving the whole arm shows which space a result is in: skinned points must not contain the 5,
  // while the renderer's bounds must.
  go->transform()->SetPosition({5, 0, 0});
  auto* inst = go->AddComponent<ModelInstance>();
  // The settings come before the explicit Awake, because the node transforms are asked for right
  // after it.
  inst->colliders = false;
  inst->model = model;
  inst->Awake();
  Transform* skinNode = inst->NodeTransform(3);
  ASSERT_TRUE(skinNode);
  auto* r = skinNode->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r && r->skin);
  const Mesh& mesh = *r->mesh();
  ASSERT_TRUE(mesh.skinned());
  // Update runs on each call, so the palette follows the joints' present pose. It gets the skin
  // node's matrix, which is what brings the result into that node's space.
  auto bent = [&](size_t v) {
    r->skin->Update(skinNode->localToWorldMatrix());
    return SkinVertex(Vector4(mesh.vertices[v], 1), mesh.joints[v], mesh.weights[v], r->skin->palette);
  };
  // At rest every vertex stays where it was modelled.
  for (size_t v = 0; v < 3; ++v) {
    // Unmoved, each joint's matrix cancels its inverse bind, so any mix of weights gives the
    // vertex back.
    const Vector3 p = bent(v);
    EXPECT_NEAR(glm::length(p - mesh.vertices[v]), 0, 1e-5) << v;
  }
  // Node 2 is Lower. The turn is set after the import, so it is already in the engine's space and
  // is not mirrored.
  inst->NodeTransform(2)->SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 0, 1)));
  const Vector3 expected[] = {{0, 1, 0}, {-0.5f, 1, 0}};
  for (size_t v = 0; v < 2; ++v) {
    const Vector3 p = bent(v);
    EXPECT_NEAR(p.x, expected[v].x, 1e-5) << v;
    EXPECT_NEAR(p.y, expected[v].y, 1e-5) << v;
    EXPECT_NEAR(p.z, expected[v].z, 1e-5) << v;
  }
  // The box drawn holds the joints wherever they are.
  EXPECT_GE(r->bounds().center.x + r->bounds().extents.x, 5.f);
}

TEST_F(ModelTest, BrokenSkinsAreRefusedWithAReason) {
  // One entry and 32 more make 33; the closing bracket is added in the case below.
  std::string joints33 = "[1";
  for (int i = 0; i < 32; ++i) joints33 += ", 1";
  // Each case is the valid arm with one piece of text changed, so the reason given can be tied to
  // that change. "joints as floats" points at the weights in accessor 2, and the last case strips
  // the joints and weights from the mesh while its node keeps the skin.
  const struct {
    const char* what;
    std::string from, to;
    const char* expected;
  } cases[] = {
      {"joint that is no node", R"("joints": [1, 2])", R"("joints": [1, 9])", "joint node 9 does not exist"},
      {"too many joints", R"("joints": [1, 2])", R"("joints": )" + joints33 + "]", "33 joints"},
      {"skin that does not exist", R"("skin": 0)", R"("skin": 4)", "skin 4 does not exist"},
      {"joints without weights", R"(, "WEIGHTS_0": 2)", "", "come together"},
      {"joints as floats", R"("JOINTS_0": 1)", R"("JOINTS_0": 2)", "JOINTS_0 must be unsigned"},
      {"joint past the skin", R"("JOINTS_0": 1)", R"("JOINTS_0": 4)", "names joint 5 of a skin of 2"},
      {"no weight at all", R"("WEIGHTS_0": 2)", R"("WEIGHTS_0": 5)", "has no weight"},
      {"an inverse bind short", R"("inverseBindMatrices": 3)", R"("inverseBindMatrices": 6)",
       "1 inverse bind matrices for 2 joints"},
      {"inverse binds that wrap", R"("inverseBindMatrices": 3)", R"("inverseBindMatrices": 7)", "reads past its buffer"},
      {"skin on a rigid mesh", R"(, "JOINTS_0": 1, "WEIGHTS_0": 2)", "", "on a mesh without joints"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Model::FromMemory(Replace(SkinGltf(), c.from, c.to), "", error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
