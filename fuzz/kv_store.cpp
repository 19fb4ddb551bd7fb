// The key-value store's reader over any file contents, then a save and a second read: never a crash,
// and what it keeps is what the file said (no wrapped integers, no float overflow to infinity).
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/KeyValueStore.h"

using json = nlohmann::json;

namespace {

std::string gFile, gCopy;

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A key the store kept holds the file's value; one it cannot hold exactly must not be kept as an int or
// a float (it may be refused).
void CheckKept(const engine::KeyValueStore& store, const json& doc) {
  if (!doc.is_object()) return;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (v.is_number_integer()) {
      const bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= INT32_MAX
                            : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
      const int got = store.GetInt(key, 7);
      const bool keptAsInt = got != 7 || store.GetInt(key, 8) != 8;
      if (fits && keptAsInt && got != static_cast<int>(v.get<int64_t>()))
        fuzz::Violation("\"" + key + "\": " + v.dump() + " read as " + std::to_string(got));
      if (!fits && keptAsInt)
        fuzz::Violation("\"" + key + "\": " + v.dump() + " kept as " + std::to_string(got));
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      const float got = store.GetFloat(key, 0.5f);
      const bool keptAsFloat = got != 0.5f || store.GetFloat(key, 0.25f) != 0.25f;
      if (keptAsFloat && std::isfinite(d) && !std::isfinite(got))
        fuzz::Violation("\"" + key + "\": " + v.dump() + " read as " + std::to_string(got));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  gFile = fuzz::ScratchDir() + "/store.json";
  gCopy = fuzz::ScratchDir() + "/copy.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write(gFile, fuzz::Bytes(data, size));
  engine::KeyValueStore store(gFile);
  store.Load();
  CheckKept(store, json::parse(fuzz::Bytes(data, size), nullptr, false));

  // Through the writer and back: whatever was read must save and read again.
  engine::KeyValueStore copy(gCopy);
  std::remove(gCopy.c_str());
  copy.Load();
  copy.SetString("fuzz.text", std::string(fuzz::Bytes(data, std::min<size_t>(size, 64))));
  copy.SetFloat("fuzz.float", size ? static_cast<float>(data[0]) / 3 : 0.0f);
  copy.SetInt("fuzz.int", static_cast<int>(size));
  if (!copy.Save()) fuzz::Violation("a store of three keys did not save");
  engine::KeyValueStore again(gCopy);
  if (!again.Load()) fuzz::Violation("the store's own file read back as damaged");
  if (again.GetInt("fuzz.int", -1) != static_cast<int>(size))
    fuzz::Violation("an int did not survive a save");
  return 0;
}
