/*
 * Turns the bytes of a text or binary glTF file into a Model. Read lets tinygltf parse them, with
 * callbacks that keep file access inside the model's folder and decode pictures with the engine's
 * decoder; a Reader then converts the parsed document. Its stages run in a fixed order because
 * later ones index what earlier ones appended, and the first to fail leaves its reason in the
 * shared error string and ends the load with null. Accessor data passes through Elements, which
 * checks byte ranges and yields floats. Vertices, inverse bind matrices, nodes and animation keys
 * share one mirror in x, so changing it in one place means changing it in all.
 */
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/GltfReader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Asset.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Skin.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/TinyGltf.h"

namespace engine::gltf_reader {

namespace {

// Nodes walks from each node up to its root, so a single chain of n nodes costs about n * n / 2
// steps; raising this limit costs time as well as memory.
constexpr size_t kMaxNodes = 100000;
// The shift happens in unsigned int before the value widens: 256u << 20 is 268435456, but 4096u <<
// 20 would wrap to 0.
constexpr uintmax_t kMaxExternalBytes = 256u << 20;  // one buffer or picture file beside a model

// Sizes read from a file: false when the sum or product does not fit.
bool Sum(size_t a, size_t b, size_t& out) {
  // The builtin returns true on overflow, hence the negation. After false, out holds the wrapped
  // value and must not be used.
  return !__builtin_add_overflow(a, b, &out);
}
bool Product(size_t a, size_t b, size_t& out) {
  return !__builtin_mul_overflow(a, b, &out);
}

// The files a model may name (buffers, pictures): plain names inside its own folder, still inside once
// links are followed. Absolute paths, "..", and anything found from the working folder are refused.
struct ModelFolder {
  std::string given;             // as the reader joins names to it, without a trailing '/'
  // Stays empty when the folder is empty or cannot be resolved; InsideFolder then refuses every
  // file.
  std::filesystem::path actual;  // links followed
};

// Tests the path twice: first as text, where it must be the folder, a '/' and a safe relative
// name, then as the real file it leads to once links are followed.
bool InsideFolder(const std::string& path, const ModelFolder& folder) {
  const std::string& f = folder.given;
  // The length test comes first so that path[f.size()] exists and at least one character of name
  // follows it. The '/' test stops a folder that merely shares the prefix: for "models/crate", the
  // path "models/crate2/a.bin" has '2' at that place and is refused.
  if (f.empty() || path.size() <= f.size() + 1 || path.compare(0, f.size(), f) != 0 || path[f.size()] != '/')
    return false;
  if (!Files::IsSafeRelativeName(std::string_view(path).substr(f.size() + 1))) return false;
  std::error_code ec;
  // canonical fails for a path that does not exist, so a missing file is refused here too.
  const std::filesystem::path actual = std::filesystem::canonical(path, ec);
  if (ec || folder.actual.empty()) return false;
  // Compares whole path elements: /m/b/x.bin relative to /m/a is ../b/x.bin and is refused. The
  // result is empty when no relative path can be formed, so that is tested before begin() is read.
  const std::filesystem::path inside = actual.lexically_relative(folder.actual);
  return !inside.empty() && *inside.begin() != ".." && std::filesystem::is_regular_file(actual, ec);
}

// folder is the user pointer Read registers with the callbacks; it points to a local of Read,
// which lives until parsing is over.
bool ModelFileExists(const std::string& path, void* folder) {
  return InsideFolder(path, *static_cast<const ModelFolder*>(folder));
}

// Runs the folder test itself, so it does not depend on ModelFileExists having been called for the
// same path.
bool ReadModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* folder) {
  std::error_code ec;
  if (!InsideFolder(path, *static_cast<const ModelFolder*>(folder))) {
    if (err) *err += "outside the model's folder";
    return false;
  }
  // The size is checked before the file is read into memory. When it cannot be read, file_size
  // sets ec and returns the largest uintmax_t, so that file is refused as well.
  if (std::filesystem::file_size(path, ec) > kMaxExternalBytes || ec) {
    if (err) *err += "larger than " + std::to_string(kMaxExternalBytes >> 20) + " MB";
    return false;
  }
  return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

std::string AsGiven(const std::string& path, void*) {
  return path;  // no expansion of "~" or variables
}

// Pictures go through the engine's one decoder; tinygltf's own is compiled out.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  std::string why;
  // A negative size becomes 0 here; cast directly to size_t it would turn into a huge length.
  Image img = DecodeImage(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(size, 0))), &why);
  if (!img.Valid()) {
    if (err)
      *err += "image " + std::to_string(index) + ": " + (why.empty() ? "cannot be decoded" : why) + "\n";
    return false;
  }
  image->width = img.width;
  image->height = img.height;
  // Declares four channels of 8 bits, the layout Textures counts on when it expects width * height
  // * 4 bytes.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(img.pixels);
  return true;
}

// Converts one parsed document, stage by stage, into the Model passed to each stage. A stage
// returns false once Fail has stored the reason, and the Model may then be half filled, so the
// caller drops it. g and error are references and must outlive the Reader.
struct Reader {
  const tinygltf::Model& g;
  std::string& error;
  std::vector<int> lastJoint;  // per mesh: the highest joint index a weighted vertex names (-1: rigid)

  // Returns false so that a check can fail and leave in one statement. It replaces the message
  // already there.
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  // The bytes of accessor a as count elements of comps components, each read as float (or index).
  bool Elements(int a, int wantType, std::vector<float>& out, int& comps, const char* what) {
    // The chain from accessor to buffer view to buffer is followed one index at a time, each
    // checked before it is used, since all three come from the file.
    if (a < 0 || static_cast<size_t>(a) >= g.accessors.size())
      return Fail(std::string(what) + ": accessor " + std::to_string(a) + " does not exist");
    const tinygltf::Accessor& acc = g.accessors[static_cast<size_t>(a)];
    comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    // A negative wantType accepts every type; otherwise the type must match exactly, so callers
    // can rely on the component count.
    if (wantType >= 0 && acc.type != wantType)
      return Fail(std::string(what) + ": accessor " + std::to_string(a) + " has the wrong type");
    if (acc.sparse.isSparse) return Fail(std::string(what) + ": sparse accessors are not supported");
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= g.bufferViews.size())
      return Fail(std::string(what) + ": buffer view " + std::to_string(acc.bufferView) + " does not exist");
    const tinygltf::BufferView& view = g.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= g.buffers.size())
      return Fail(std::string(what) + ": buffer " + std::to_string(view.buffer) + " does not exist");
    const std::vector<unsigned char>& data = g.buffers[static_cast<size_t>(view.buffer)].data;
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (csize <= 0 || comps <= 0) return Fail(std::string(what) + ": unknown component type");
    const size_t elem = static_cast<size_t>(csize) * static_cast<size_t>(comps);
    // A byteStride of 0 means the elements lie next to each other, so the step is the element's
    // own size.
    const size_t stride = view.byteStride ? view.byteStride : elem;
    // Every size here comes from the file: none may wrap.
    size_t start = 0, span = 0, last = 0;
    // byteOffset is compared with the buffer size first, so the subtraction after it cannot wrap.
    // A stride smaller than one element is refused.
    bool inside = stride >= elem && view.byteOffset <= data.size() &&
                  view.byteLength <= data.size() - view.byteOffset && Sum(view.byteOffset, acc.byteOffset, start);
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes with
    // stride 16 end 2 * 16 + 12 = 44 bytes after start, not 48. An empty accessor skips this,
    // since count - 1 would wrap.
    if (inside && acc.count > 0)
      inside = Product(acc.count - 1, stride, span) && Sum(start, span, last) && Sum(last, elem, last) &&
               last <= view.byteOffset + view.byteLength;
    if (!inside) return Fail(std::string(what) + ": accessor " + std::to_string(a) + " reads past its buffer");
    // The range check bounds this as well: each component takes at least one byte of the buffer,
    // so out never holds more floats than the buffer has bytes.
    out.resize(acc.count * static_cast<size_t>(comps));
    for (size_t i = 0; i < acc.count; ++i)
      for (int c = 0; c < comps; ++c) {
        const unsigned char* p = &data[start + i * stride + static_cast<size_t>(c * csize)];
        float v = 0;
        switch (acc.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            // Copied rather than read through a float pointer, because the file's offsets need not
            // be aligned for a float.
            std::memcpy(&v, p, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // Normalized bytes map 0..255 to 0..1, so 51 becomes 0.2; others keep their integer
            // value, as joint and vertex indices need.
            v = acc.normalized ? *p / 255.f : *p;
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = acc.normalized ? s / 65535.f : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p, 4);
            // 16777216 is 2 to the 24th, up to which a float holds every integer exactly. 16777217
            // would round to 16777216 and quietly name another vertex.
            if (s > 16777216u)
              return Fail(std::string(what) + ": index " + std::to_string(s) + " is too large");
            v = static_cast<float>(s);
            break;
          }
          default:
            return Fail(std::string(what) + ": component type " + std::to_string(acc.componentType) +
                        " is not supported");
        }
        // Only float components can fail here. Code that uses out can count on finite input.
        if (!std::isfinite(v)) return Fail(std::string(what) + ": a value is not a number");
        out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
      }
    return true;
  }

  // Null has two meanings: a negative index is no texture and sets no error, while an index
  // without a texture does set one. Materials calls this only for indices of 0 or more, so there
  // null means failure.
  std::shared_ptr<Texture> TextureAt(int t, const std::vector<std::shared_ptr<Texture>>& textures,
                                     const char* what) {
    if (t < 0) return nullptr;
    if (static_cast<size_t>(t) >= textures.size() || !textures[static_cast<size_t>(t)]) {
      Fail(std::string(what) + ": texture " + std::to_string(t) + " does not exist");
      return nullptr;
    }
    return textures[static_cast<size_t>(t)];
  }

  // Turns a linear factor into a display value with a 2.2 power curve: 0.5 becomes about 0.73,
  // while 0 and 1 stay. The clamp keeps a negative base out of pow, which would give NaN, and caps
  // the result at about 65.8.
  static float Display(double linear) {
    return static_cast<float>(std::pow(std::clamp(linear, 0.0, 1e4), 1 / 2.2));
  }

  // Appends one engine texture per glTF texture in file order, so a material's texture index is
  // also its index in m.textures.
  bool Textures(Model& m) {
    for (size_t i = 0; i < g.textures.size(); ++i) {
      const tinygltf::Texture& t = g.textures[i];
      if (t.source < 0 || static_cast<size_t>(t.source) >= g.images.size())
        return Fail("texture " + std::to_string(i) + ": image " + std::to_string(t.source) +
                    " does not exist");
      const tinygltf::Image& img = g.images[static_cast<size_t>(t.source)];
      // Non-positive sizes are ruled out before the cast, and the cast makes the product size_t
      // rather than int.
      if (img.width <= 0 || img.height <= 0 ||
          img.image.size() != static_cast<size_t>(img.width) * img.height * 4)
        return Fail("image " + std::to_string(t.source) + " has no pixels");
      auto tex = Texture::FromPixels(img.width, img.height, img.image);
      tex->name = img.name.empty() ? img.uri : img.name;
      // Only wrapS is looked at, and it decides the wrap mode of the whole texture. With no valid
      // sampler, or another wrap setting, the texture keeps its default mode.
      if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < g.samplers.size() &&
          g.samplers[static_cast<size_t>(t.sampler)].wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
        tex->wrapMode = TextureWrapMode::Clamp;
      m.textures.push_back(tex);
    }
    return true;
  }

  // Appends one material per glTF material in file order, so that Meshes can use the file's
  // indices. It needs m.textures filled.
  bool Materials(Model& m) {
    for (size_t i = 0; i < g.materials.size(); ++i) {
      const tinygltf::Material& s = g.materials[i];
      // A kit prop names the engine material it is drawn with ("look"); its own uvs are in metres.
      if (s.extras.Has("look") && s.extras.Get("look").IsString()) {
        std::string why;
        auto look = std::dynamic_pointer_cast<Material>(
            Assets::Load(Material::kAssetKind, s.extras.Get("look").Get<std::string>(), why));
        if (look) {
          // A copy, so the new name and the _WorldUV setting do not change the loaded asset
          // itself.
          auto mat = std::make_shared<Material>(*look);
          mat->name = s.name;
          mat->SetFloat("_WorldUV", 0);
          m.materials.push_back(mat);
          continue;
        }
      }
      // Only BLEND gets the transparent shader; every other alpha mode is drawn as Standard.
      auto mat = std::make_shared<Material>(s.alphaMode == "BLEND" ? "Transparent" : "Standard");
      // The footstep table and the game read surfaces by these names (concrete, metal, wood, ...).
      mat->name = s.name;
      const auto& pbr = s.pbrMetallicRoughness;
      // Red, green and blue go through Display, but alpha is passed on unchanged.
      if (pbr.baseColorFactor.size() == 4)
        mat->SetColor(Color(Display(pbr.baseColorFactor[0]), Display(pbr.baseColorFactor[1]),
                            Display(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])));
      mat->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
      mat->SetFloat("_Roughness", static_cast<float>(pbr.roughnessFactor));
      const std::string what = "material " + std::to_string(i);
      if (pbr.baseColorTexture.index >= 0) {
        auto t = TextureAt(pbr.baseColorTexture.index, m.textures, what.c_str());
        if (!t) return false;
        mat->SetMainTexture(t);
      }
      if (pbr.metallicRoughnessTexture.index >= 0) {
        auto t = TextureAt(pbr.metallicRoughnessTexture.index, m.textures, what.c_str());
        if (!t) return false;
        // Roughness is green here and red in our materials.
        std::vector<uint8_t> px(t->pixels.size());
        // Spreads green over the three color channels: the pixel (10, 200, 30, 90) becomes (200,
        // 200, 200, 255). The result goes into a new texture because the source may be used by
        // other slots or materials.
        for (size_t k = 0; k + 3 < px.size(); k += 4)
          px[k] = px[k + 1] = px[k + 2] = t->pixels[k + 1], px[k + 3] = 255;
        mat->SetTexture("_RoughnessMap", Texture::FromPixels(t->width, t->height, std::move(px)));
      }
      if (s.normalTexture.index >= 0) {
        auto t = TextureAt(s.normalTexture.index, m.textures, what.c_str());
        if (!t) return false;
        mat->SetTexture("_NormalMap", t);
        mat->SetFloat("_NormalStrength", static_cast<float>(s.normalTexture.scale));
      }
      if (s.emissiveFactor.size() == 3)
        mat->SetColor("_EmissionColor", Color(Display(s.emissiveFactor[0]), Display(s.emissiveFactor[1]),
                                              Display(s.emissiveFactor[2]), 1));
      m.materials.push_back(mat);
    }
    return true;
  }

  // JOINTS_0 (unsigned bytes or shorts) and WEIGHTS_0 (floats, or normalized unsigned bytes or shorts) of
  // one primitive, appended to the mesh; the weights of a vertex are scaled to sum to one. A joint with
  // no weight is made joint 0, so only the joints that move a vertex need to exist in the skin.
  bool Weights(const tinygltf::Primitive& p, size_t count, Mesh& mesh, int& last, const std::string& what) {
    auto jt = p.attributes.find("JOINTS_0"), wt = p.attributes.find("WEIGHTS_0");
    if (jt == p.attributes.end() || wt == p.attributes.end())
      return Fail(what + ": JOINTS_0 and WEIGHTS_0 come together");
    std::vector<float> j, w;
    int comps = 0;
    if (!Elements(jt->second, TINYGLTF_TYPE_VEC4, j, comps, what.c_str()) ||
        !Elements(wt->second, TINYGLTF_TYPE_VEC4, w, comps, what.c_str()))
      return false;
    // Both indices are known to exist, as Elements has just read through them. The component types
    // still need checking, since Elements also accepts forms that are wrong here: a normalized
    // joint byte of 255 would arrive as joint 1.
    const tinygltf::Accessor& ja = g.accessors[static_cast<size_t>(jt->second)];
    const tinygltf::Accessor& wa = g.accessors[static_cast<size_t>(wt->second)];
    if ((ja.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         ja.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) || ja.normalized)
      return Fail(what + ": JOINTS_0 must be unsigned bytes or shorts");
    if (wa.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        !(wa.normalized && (wa.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                            wa.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)))
      return Fail(what + ": WEIGHTS_0 must be floats or normalized unsigned bytes or shorts");
    if (j.size() != count * 4 || w.size() != count * 4)
      return Fail(what + ": JOINTS_0, WEIGHTS_0 and POSITION differ in count");
    for (size_t k = 0; k < count; ++k) {
      Vector4 jk(j[k * 4], j[k * 4 + 1], j[k * 4 + 2], j[k * 4 + 3]);
      Vector4 wk(w[k * 4], w[k * 4 + 1], w[k * 4 + 2], w[k * 4 + 3]);
      const float sum = wk.x + wk.y + wk.z + wk.w;
      // A sum near zero must not reach the division below. Written as !(sum > 1e-6f), the test
      // would also catch a NaN.
      if (glm::any(glm::lessThan(wk, Vector4(0))) || !(sum > 1e-6f))
        return Fail(what + ": vertex " + std::to_string(k) + " has no weight on any joint");
      // Weights (2, 1, 1, 0) become (0.5, 0.25, 0.25, 0).
      wk /= sum;
      for (int c = 0; c < 4; ++c) {
        // Runs before last is raised, so an unweighted slot naming joint 90 does not make Nodes
        // refuse a skin of 20 joints.
        if (wk[c] == 0) jk[c] = 0;
        last = std::max(last, static_cast<int>(jk[c]));
      }
      // One entry per vertex, appended before Meshes appends the positions of the same primitive;
      // both add count entries, which keeps the lists in step.
      mesh.joints.push_back(jk);
      mesh.weights.push_back(wk);
    }
    return true;
  }

  // Skins: at least one and at most kMaxJoints joints, each a node; one inverse bind matrix per joint
  // (floats, 4x4), or none (all identity).
  bool Skins(Model& m) {
    // Joints are kept as node indices of the file. They stay valid in the Model because Nodes
    // appends its nodes in the same order.
    for (size_t i = 0; i < g.skins.size(); ++i) {
      const tinygltf::Skin& s = g.skins[i];
      const std::string what = "skin " + std::to_string(i);
      if (s.joints.empty() || s.joints.size() > static_cast<size_t>(kMaxJoints))
        return Fail(what + ": " + std::to_string(s.joints.size()) + " joints (1 to " +
                    std::to_string(kMaxJoints) + " are drawn)");
      Model::Skin skin;
      skin.name = s.name;
      for (int j : s.joints) {
        if (j < 0 || static_cast<size_t>(j) >= g.nodes.size())
          return Fail(what + ": joint node " + std::to_string(j) + " does not exist");
        skin.joints.push_back(j);
      }
      skin.inverseBind.assign(skin.joints.size(), Matrix4(1));
      if (s.inverseBindMatrices >= 0) {
        std::vector<float> v;
        int comps = 0;
        if (!Elements(s.inverseBindMatrices, TINYGLTF_TYPE_MAT4, v, comps, what.c_str())) return false;
        if (g.accessors[static_cast<size_t>(s.inverseBindMatrices)].componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
          return Fail(what + ": inverse bind matrices must be floats");
        // Too few matrices is an error; any beyond the joint count are ignored.
        if (v.size() < skin.joints.size() * 16)
          return Fail(what + ": " + std::to_string(v.size() / 16) + " inverse bind matrices for " +
                      std::to_string(skin.joints.size()) + " joints");
        // The mirror of the nodes on both sides: S * M * S with S = diag(-1, 1, 1).
        const Matrix4 mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
        // The mirror is its own inverse, so products of mirrored matrices equal the mirrored
        // product and the bind matrices still cancel the mirrored nodes. A translation of (1, 2,
        // 3) becomes (-1, 2, 3).
        for (size_t j = 0; j < skin.joints.size(); ++j)
          skin.inverseBind[j] = mirror * glm::make_mat4(&v[j * 16]) * mirror;
      }
      m.skins.push_back(std::move(skin));
    }
    return true;
  }

  // Merges the primitives of each glTF mesh into one Mesh, each as a submesh over shared vertex
  // lists. m.meshes, m.meshMaterials and lastJoint grow together, so one mesh index serves all
  // three.
  bool Meshes(Model& m) {
    for (size_t i = 0; i < g.meshes.size(); ++i) {
      const tinygltf::Mesh& src = g.meshes[i];
      const std::string what =
          "mesh " + std::to_string(i) + (src.name.empty() ? "" : " \"" + src.name + "\"");
      auto mesh = std::make_shared<Mesh>();
      mesh->name = src.name;
      std::vector<std::shared_ptr<Material>> mats;
      // Stays true only while every primitive so far has normals. One without them makes the whole
      // mesh drop its normals, because a partial list would not line up with the vertices.
      bool anyNormals = true;
      int last = -1;
      for (const tinygltf::Primitive& p : src.primitives) {
        // A mode of -1 means the file gave none, which glTF defines as triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
          return Fail(what + ": only triangles are supported");
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) return Fail(what + ": a primitive has no POSITION");
        std::vector<float> v, n, t, idx;
        int comps = 0;
        if (!Elements(pos->second, TINYGLTF_TYPE_VEC3, v, comps, what.c_str())) return false;
        const size_t count = v.size() / 3;
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
          if (!Elements(it->second, TINYGLTF_TYPE_VEC3, n, comps, what.c_str())) return false;
          if (n.size() != v.size()) return Fail(what + ": NORMAL and POSITION differ in count");
        } else {
          anyNormals = false;
        }
        if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
          if (!Elements(it->second, TINYGLTF_TYPE_VEC2, t, comps, what.c_str())) return false;
          if (t.size() / 2 != count) return Fail(what + ": TEXCOORD_0 and POSITION differ in count");
        }
        if (p.indices >= 0) {
          // Checked first because Elements would read float indices without complaint. An index
          // past the accessors is left for Elements to report.
          if (p.indices < static_cast<int>(g.accessors.size()) &&
              g.accessors[static_cast<size_t>(p.indices)].componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            return Fail(what + ": indices are floats, not unsigned integers");
          if (!Elements(p.indices, TINYGLTF_TYPE_SCALAR, idx, comps, what.c_str())) return false;
        } else {
          // Without indices the vertices are used in order: 6 vertices give 0 to 5, two triangles.
          for (size_t k = 0; k < count; ++k) idx.push_back(static_cast<float>(k));
        }
        if (idx.size() % 3 != 0) return Fail(what + ": the index count is not a multiple of three");
        const bool skinned = p.attributes.count("JOINTS_0") || p.attributes.count("WEIGHTS_0");
        // The first primitive has nothing to compare with. For later ones mesh->skinned() reflects
        // the primitives before, so this must come before Weights appends the current one.
        if (&p != &src.primitives.front() && skinned != mesh->skinned())
          return Fail(what + ": some primitives have joints and some have not");
        if (skinned && !Weights(p, count, *mesh, last, what)) return false;
        // A primitive's indices count from its own first vertex. After a primitive of 24 vertices,
        // index 0 of the next one means vertex 24, so base is taken before the loop below appends.
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        // glTF is right-handed; mirroring x gives our left-handed space. Its v runs down the picture,
        // ours up.
        for (size_t k = 0; k < count; ++k) {
          // The position (1, 2, 3) becomes (-1, 2, 3) and a v of 0.25 becomes 0.75. Missing
          // texture coordinates are filled with zeros to keep uv as long as vertices.
          mesh->vertices.emplace_back(-v[k * 3], v[k * 3 + 1], v[k * 3 + 2]);
          if (!n.empty()) mesh->normals.emplace_back(-n[k * 3], n[k * 3 + 1], n[k * 3 + 2]);
          mesh->uv.emplace_back(t.empty() ? 0.f : t[k * 2], t.empty() ? 0.f : 1 - t[k * 2 + 1]);
        }
        std::vector<uint32_t> tri;
        for (float f : idx) {
          if (!(f >= 0 && f < static_cast<float>(count)))  // also before the cast: NaN, negative, huge
            return Fail(what + ": index " + std::to_string(f) + " is past the last vertex (" +
                        std::to_string(count) + ")");
          tri.push_back(base + static_cast<uint32_t>(f));
        }
        // The mirror turns the fronts away from the viewer of a left-handed space: turn them back.
        for (size_t k = 0; k + 2 < tri.size(); k += 3) std::swap(tri[k + 1], tri[k + 2]);
        mesh->AddSubMesh(tri);
        // A primitive without a material still adds a null entry, so the list keeps one entry per
        // submesh in the same order.
        if (p.material >= 0 && static_cast<size_t>(p.material) >= m.materials.size())
          return Fail(what + ": material " + std::to_string(p.material) + " does not exist");
        mats.push_back(p.material >= 0 ? m.materials[static_cast<size_t>(p.material)] : nullptr);
      }
      if (!anyNormals) mesh->normals.clear();  // computed by Apply
      mesh->Apply();
      m.meshes.push_back(mesh);
      m.meshMaterials.push_back(mats);
      lastJoint.push_back(last);
    }
    return true;
  }

  bool Nodes(Model& m) {
    if (g.nodes.size() > kMaxNodes) return Fail("more than " + std::to_string(kMaxNodes) + " nodes");
    // The parent of each node, -1 for none. Filled from the children lists and then used to find
    // cycles and roots.
    std::vector<int> parents(g.nodes.size(), -1);
    for (size_t i = 0; i < g.nodes.size(); ++i) {
      const tinygltf::Node& s = g.nodes[i];
      const std::string what = "node " + std::to_string(i);
      Model::Node n;
      n.name = s.name;
      // rfind with position 0 tests the start of the name: "collider_wall" matches,
      // "wall_collider" does not.
      n.collider = s.name.rfind("collider", 0) == 0;
      if (s.mesh >= 0 && static_cast<size_t>(s.mesh) >= m.meshes.size())
        return Fail(what + ": mesh " + std::to_string(s.mesh) + " does not exist");
      n.mesh = s.mesh;
      if (s.skin >= 0) {
        if (static_cast<size_t>(s.skin) >= m.skins.size())
          return Fail(what + ": skin " + std::to_string(s.skin) + " does not exist");
        const size_t joints = m.skins[static_cast<size_t>(s.skin)].joints.size();
        if (s.mesh < 0 || !m.meshes[static_cast<size_t>(s.mesh)]->skinned())
          return Fail(what + ": skin " + std::to_string(s.skin) + " on a mesh without joints");
        // A recorded value of -1 turns into the largest size_t in the cast, so a mesh with no
        // joint recorded is refused too.
        if (static_cast<size_t>(lastJoint[static_cast<size_t>(s.mesh)]) >= joints)
          return Fail(what + ": its mesh names joint " + std::to_string(lastJoint[static_cast<size_t>(s.mesh)]) +
                      " of a skin of " + std::to_string(joints));
        n.skin = s.skin;
      }
      glm::dvec3 t(0), sc(1);
      glm::dquat r(1, 0, 0, 0);
      // A matrix takes precedence over separate translation, rotation and scale. The skew and
      // perspective found while splitting it are dropped, and a matrix that flattens space, such
      // as one with a zero scale, cannot be split.
      if (s.matrix.size() == 16) {
        glm::dmat4 mat = glm::make_mat4(s.matrix.data());
        glm::dvec3 skew;
        glm::dvec4 persp;
        if (!glm::decompose(mat, sc, r, t, skew, persp))
          return Fail(what + ": its matrix cannot be decomposed");
      } else {
        if (s.translation.size() == 3) t = {s.translation[0], s.translation[1], s.translation[2]};
        // glTF stores x, y, z, w, while this constructor takes w first.
        if (s.rotation.size() == 4)
          r = glm::dquat(s.rotation[3], s.rotation[0], s.rotation[1], s.rotation[2]);
        if (s.scale.size() == 3) sc = {s.scale[0], s.scale[1], s.scale[2]};
      }
      // The same mirror as the vertices.
      n.position = Vector3(-t.x, t.y, t.z);
      // Mirroring x reverses turns about y and z and keeps those about x: a quarter turn about y,
      // w 0.707 and y 0.707, becomes y -0.707.
      n.rotation = glm::normalize(Quaternion(static_cast<float>(r.w), static_cast<float>(r.x),
                                             static_cast<float>(-r.y), static_cast<float>(-r.z)));
      // Scale along the axes is the same on both sides of the mirror, so no sign changes.
      n.scale = Vector3(sc);
      for (int c : s.children) {
        if (c < 0 || static_cast<size_t>(c) >= g.nodes.size())
          return Fail(what + ": child " + std::to_string(c) + " does not exist");
        // Each node may be claimed once. This also catches a child listed twice by the same parent
        // and a node listing itself.
        if (parents[static_cast<size_t>(c)] != -1 || static_cast<size_t>(c) == i)
          return Fail(what + ": node " + std::to_string(c) + " has more than one parent");
        parents[static_cast<size_t>(c)] = static_cast<int>(i);
        n.children.push_back(c);
      }
      // One test covers six values, since an infinity or NaN in any of them carries into the sum.
      if (!std::isfinite(n.position.x + n.position.y + n.position.z + n.scale.x + n.scale.y + n.scale.z))
        return Fail(what + ": its transform is not finite");
      m.nodes.push_back(n);
    }
    // Every node must reach a root: otherwise there is a cycle.
    for (size_t i = 0; i < parents.size(); ++i) {
      size_t steps = 0;
      // With at most one parent each, the way up is a single chain. In a model of 3 nodes a fourth
      // step can only mean that a node was met again.
      for (int p = parents[i]; p != -1; p = parents[static_cast<size_t>(p)])
        if (++steps > parents.size()) return Fail("node " + std::to_string(i) + " is inside a cycle");
    }
    // A file that names no default scene uses the first one. If that scene does not exist, every
    // node without a parent becomes a root.
    const int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (static_cast<size_t>(scene) < g.scenes.size()) {
      for (int r : g.scenes[static_cast<size_t>(scene)].nodes) {
        if (r < 0 || static_cast<size_t>(r) >= g.nodes.size())
          return Fail("scene: node " + std::to_string(r) + " does not exist");
        if (parents[static_cast<size_t>(r)] != -1)
          return Fail("scene: node " + std::to_string(r) + " is not a root");
        m.roots.push_back(r);
      }
    } else {
      for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] == -1) m.roots.push_back(static_cast<int>(i));
    }
    return true;
  }

  // Clips: every channel's node and sampler must exist, its keys must be finite and in order, and there
  // must be one value a key (three for cubic splines, whose middle one is the value; the tangents are
  // dropped and the curve runs linearly). Weight channels are skipped.
  bool Animations(Model& m) {
    for (size_t a = 0; a < g.animations.size(); ++a) {
      const tinygltf::Animation& src = g.animations[a];
      const std::string what = "animation " + std::to_string(a);
      AnimationClip clip;
      clip.name = src.name.empty() ? "Clip" + std::to_string(a) : src.name;
      for (size_t k = 0; k < src.channels.size(); ++k) {
        const tinygltf::AnimationChannel& ch = src.channels[k];
        const std::string where = what + " channel " + std::to_string(k);
        AnimationChannel out;
        if (ch.target_path == "translation")
          out.path = AnimationChannel::Path::Translation;
        else if (ch.target_path == "rotation")
          out.path = AnimationChannel::Path::Rotation;
        else if (ch.target_path == "scale")
          out.path = AnimationChannel::Path::Scale;
        else if (ch.target_path == "weights")
          continue;
        else
          return Fail(where + ": unknown target \"" + ch.target_path + "\"");
        // Checked against m.nodes, so Nodes must have run before.
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m.nodes.size())
          return Fail(where + ": node " + std::to_string(ch.target_node) + " does not exist");
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size())
          return Fail(where + ": sampler " + std::to_string(ch.sampler) + " does not exist");
        const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
        out.node = ch.target_node;
        // An interpolation that is neither STEP nor CUBICSPLINE is treated as linear.
        out.step = s.interpolation == "STEP";
        const bool cubic = s.interpolation == "CUBICSPLINE";
        int comps = 0;
        if (!Elements(s.input, TINYGLTF_TYPE_SCALAR, out.times, comps, where.c_str())) return false;
        // Equal neighbouring times pass; negative or decreasing ones do not.
        for (size_t i = 0; i < out.times.size(); ++i)
          if (out.times[i] < 0 || (i > 0 && out.times[i] < out.times[i - 1]))
            return Fail(where + ": its key times go backwards");
        const bool rotation = out.path == AnimationChannel::Path::Rotation;
        std::vector<float> raw;
        if (!Elements(s.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, raw, comps, where.c_str()))
          return false;
        // Floats per key: 4 for a linear rotation, 3 * 3 = 9 for a cubic translation.
        const size_t per = static_cast<size_t>(comps) * (cubic ? 3 : 1);
        // Refusing an empty key list here also keeps times.back() valid further down.
        if (out.times.empty() || raw.size() != out.times.size() * per)
          return Fail(where + ": " + std::to_string(raw.size() / std::max<size_t>(per, 1)) + " values for " +
                      std::to_string(out.times.size()) + " keys");
        out.values.reserve(out.times.size() * static_cast<size_t>(comps));
        for (size_t i = 0; i < out.times.size(); ++i) {
          // A cubic key stores in-tangent, value and out-tangent, so one group is skipped: for key
          // 2 of a cubic rotation the value starts at 2 * 12 + 4 = 28.
          const float* v = &raw[i * per + (cubic ? static_cast<size_t>(comps) : 0)];
          // The mirror of the nodes: x flips for positions, y and z for rotations.
          if (rotation)
            out.values.insert(out.values.end(), {v[0], -v[1], -v[2], v[3]});
          else if (out.path == AnimationChannel::Path::Translation)
            out.values.insert(out.values.end(), {-v[0], v[1], v[2]});
          else
            out.values.insert(out.values.end(), {v[0], v[1], v[2]});
        }
        // Times are in order, so the last is the channel's latest; the clip lasts as long as its
        // longest channel.
        clip.duration = std::max(clip.duration, out.times.back());
        clip.channels.push_back(std::move(out));
      }
      m.clips.push_back(std::move(clip));
    }
    return true;
  }
};

}  // namespace

// Returns null with the reason in error when parsing or a conversion stage fails. baseDir is the
// only folder from which buffers and pictures may be read; when it is empty, only data inside the
// file itself can be used.
std::shared_ptr<Model> Read(const std::string& bytes, const std::string& baseDir, std::string& error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&DecodePicture, nullptr);
  // Trailing slashes are removed because InsideFolder expects the '/' right after the given name.
  // A lone "/" is kept.
  ModelFolder folder{baseDir, {}};
  while (folder.given.size() > 1 && folder.given.back() == '/') folder.given.pop_back();
  std::error_code ec;
  // Failure is not reported here: actual stays empty and outside files are refused, while a model
  // that holds all its data still loads.
  if (!folder.given.empty()) folder.actual = std::filesystem::canonical(folder.given, ec);
  loader.SetFsCallbacks({&ModelFileExists, &AsGiven, &ReadModelFile, nullptr, &folder});
  tinygltf::Model g;
  std::string err, warn;
  // Binary glTF starts with the four bytes "glTF"; everything else is parsed as JSON text.
  const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
  bool ok = false;
  // An exception thrown while parsing becomes an ordinary load error and does not reach the
  // caller.
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn,
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned int>(bytes.size()), baseDir)
                : loader.LoadASCIIFromString(&g, &err, &warn, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), baseDir);
  } catch (const std::exception& e) {
    err = e.what();
    ok = false;
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = err.empty() ? "not a glTF file" : err;
    return nullptr;
  }
  auto m = std::make_shared<Model>();
  Reader r{g, error, {}};
  // Materials need the textures, Meshes the materials, Nodes the meshes, skins and lastJoint, and
  // Animations the nodes. The || chain stops at the first failure, so its message is not
  // overwritten.
  if (!r.Textures(*m) || !r.Materials(*m) || !r.Meshes(*m) || !r.Skins(*m) || !r.Nodes(*m) || !r.Animations(*m)) return nullptr;
  return m;
}

}  // namespace engine::gltf_reader
