#pragma once
// glTF 2.0 into a Model, through tinygltf for the file format and the engine's picture loader for
// images, with every index and byte range checked before it is used.
#include <memory>
#include <string>

namespace engine {
class Model;
}

namespace engine::gltf_reader {
std::shared_ptr<Model> Read(const std::string& bytes, const std::string& baseDir, std::string& error);
}
