#include "platform/desktop/ground_texture.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
  const auto wrap = [period](int v) {
    return static_cast<std::uint32_t>((v % period + period) % period);
  };
  return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffff) / 65535.0f;
}

// Smooth value noise of `period` cells across the tile, at texel (u, v) of a `size` tile.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
  const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float octaves(int px, int py, int size, int firstPeriod, int count, std::uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0, period = firstPeriod; o < count; ++o, period *= 2, amp *= 0.55f) {
    const float scale = static_cast<float>(period) / static_cast<float>(size);
    sum += amp * valueNoise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, period,
                            seed + static_cast<std::uint32_t>(o));
    weight += amp;
  }
  return sum / weight;
}

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<std::uint8_t> groundNoise(int size, std::uint32_t seed) {
  size = std::max(size, 8);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fine = octaves(x, y, size, 16, 4, seed);
      // Stones: a few texels of the finest lattice far from the middle, light or dark.
      const float stone = lattice(x, y, size, seed + 101);
      float speck = 0.5f;
      if (stone > 0.93f) speck = 0.95f;
      if (stone < 0.06f) speck = 0.12f;
      const float coarse = octaves(x, y, size, 4, 3, seed + 211);
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 3;
      out[i] = byte(fine);
      out[i + 1] = byte(speck);
      out[i + 2] = byte(coarse);
    }
  }
  return out;
}

}  // namespace qb
