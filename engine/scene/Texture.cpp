/*
 * Finds a picture's file and reads its pixel size straight from the PNG header, without decoding
 * the image. A lookup goes through the cache first; on a miss the name is resolved to a path, the
 * header is read, and the outcome is stored under the requested name. Failures are stored too, so
 * a bad name costs one disk visit and one log line.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {
namespace {

// A PNG starts with its signature, then the IHDR chunk: length, type, width, height.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderTypeOffset = 12;
constexpr size_t kWidthOffset = 16;
constexpr size_t kHeaderBytes = 24;

// Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would overflow
// a signed int. Bytes 0, 0, 1, 0 give 256.
uint32_t bigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// A file shorter than 24 bytes fails the read, and a zero width or height counts as unreadable.
std::optional<Size> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<uint8_t, kHeaderBytes> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin())) return std::nullopt;
  if (std::string(header.begin() + kHeaderTypeOffset, header.begin() + kWidthOffset) != "IHDR") return std::nullopt;
  uint32_t width = bigEndian32(header.data() + kWidthOffset);
  uint32_t height = bigEndian32(header.data() + kWidthOffset + 4);
  if (width == 0 || height == 0) return std::nullopt;
  return Size(static_cast<float>(width), static_cast<float>(height));
}

std::string resolve(const std::string& name) {
  std::string path = FileUtils::shared().fullPathForFilename(name);
  if (!path.empty()) return path;
  // Sheets name their picture by a path already joined to the sheet's folder.
  std::error_code error;
  if (!name.empty() && std::filesystem::is_regular_file(name, error)) return name;
  return "";
}

}  // namespace

TextureCache& TextureCache::shared() {
  static TextureCache* cache = new TextureCache();
  return *cache;
}

const TextureCache::Info& TextureCache::textureForName(const std::string& name) {
  if (auto found = textures_.find(name); found != textures_.end()) return found->second;
  Info info;
  info.path = resolve(name);
  if (info.path.empty()) {
    logProblem("picture \"" + name + "\" not found");
  } else if (auto size = pngSize(info.path)) {
    info.pixels = *size;
  } else {
    logProblem("picture \"" + name + "\" is not a readable PNG (" + info.path + ")");
  }
  // References handed out earlier survive this insertion, because an unordered_map never moves its
  // elements when it rehashes.
  return textures_.emplace(name, std::move(info)).first->second;
}

}  // namespace engine
