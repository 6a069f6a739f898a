/*
 * Builds the noise picture and its mipmaps in plain memory, without GL calls. Red and blue are
 * sums of value noise octaves, while green comes from thresholds on one hashed value per texel.
 * Everything derives from an integer hash of lattice position and seed, and lattice positions
 * wrap, which gives both the repeatable result and the seamless edges.
 */
#include "platform/desktop/ground_texture.hpp"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow by definition, so the mixing gives the same bits on
  // every platform.
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
  // The remainder of a negative number is negative in C++, hence the second step: with a period of
  // 16, -1 becomes 15 and 16 becomes 0.
  const auto wrap = [period](int v) {
    return static_cast<std::uint32_t>((v % period + period) % period);
  };
  return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffff) / 65535.0f;
}

// One octave over a `size` tile: its lattice of `period` x `period` values, wrapping, and for
// each texel column (and row) the lattice cell it falls in and its smoothed place across it.
struct Octave {
  int period;
  std::vector<float> values;
  std::vector<int> cell;
  std::vector<float> blend;
  // One table serves both columns and rows because the tile is square. With p = 16 and size = 256,
  // texel 24 lies at 1.5, so its cell is 1 and its blend 0.5.
  Octave(int p, int size, std::uint32_t seed)
      : period(p), values(static_cast<std::size_t>(p) * p), cell(size), blend(size) {
    for (int y = 0; y < p; ++y)
      for (int x = 0; x < p; ++x)
        values[static_cast<std::size_t>(y) * p + x] = lattice(x, y, p, seed);
    const float scale = static_cast<float>(p) / static_cast<float>(size);
    for (int t = 0; t < size; ++t) {
      const float u = static_cast<float>(t) * scale;
      const int c = static_cast<int>(std::floor(u));
      const float f = u - static_cast<float>(c);
      cell[t] = c;
      // The smoothstep curve is flat at both ends, so no crease shows where two cells meet.
      blend[t] = f * f * (3 - 2 * f);
    }
  }
  float at(int x, int y) const {
    // noise() asks for the cell after the last one, and wrapping it to 0 blends the right edge
    // into the left.
    return values[static_cast<std::size_t>(y % period) * period + x % period];
  }
  // Smooth value noise at texel (px, py).
  float noise(int px, int py) const {
    const int x0 = cell[px], y0 = cell[py];
    const float sx = blend[px], sy = blend[py];
    const float a = at(x0, y0), b = at(x0 + 1, y0);
    const float c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
  }
};

// `count` octaves from `firstPeriod` cells across the tile, each twice as fine.
struct Octaves {
  std::vector<Octave> levels;
  Octaves(int firstPeriod, int count, int size, std::uint32_t seed) {
    // Each octave gets its own seed, otherwise the finer lattices would repeat values of the
    // coarser ones.
    for (int o = 0, period = firstPeriod; o < count; ++o, period *= 2)
      levels.emplace_back(period, size, seed + static_cast<std::uint32_t>(o));
  }
  float at(int px, int py) const {
    float sum = 0, weight = 0, amp = 1;
    for (const Octave& o : levels) {
      sum += amp * o.noise(px, py);
      weight += amp;
      amp *= 0.55f;
    }
    // Dividing by the summed weights keeps the result within 0..1 for any number of octaves.
    return sum / weight;
  }
};

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<std::uint8_t> groundNoise(int size, std::uint32_t seed) {
  size = std::max(size, 8);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 3);
  // The fine periods are 16, 32, 64 and 128 cells across the tile, the coarse ones 4, 8 and 16.
  const Octaves fineNoise(16, 4, size, seed), coarseNoise(4, 3, size, seed + 211);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fine = fineNoise.at(x, y);
      // Stones: a few texels of the finest lattice far from the middle, light or dark.
      const float stone = lattice(x, y, size, seed + 101);
      float speck = 0.5f;
      if (stone > 0.93f) speck = 0.95f;
      if (stone < 0.06f) speck = 0.12f;
      const float coarse = coarseNoise.at(x, y);
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 3;
      out[i] = byte(fine);
      out[i + 1] = byte(speck);
      out[i + 2] = byte(coarse);
    }
  }
  return out;
}

std::vector<std::vector<std::uint8_t>> mipLevels(std::vector<std::uint8_t> rgb, int size) {
  std::vector<std::vector<std::uint8_t>> levels;
  levels.push_back(std::move(rgb));
  for (int half = size / 2; half >= 1; half /= 2) {
    // This reference into levels holds only until the push_back below, which may move the
    // elements, so the new level is finished first.
    const std::vector<std::uint8_t>& finer = levels.back();
    const int finerSize = half * 2;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(half) * half * 3);
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 3; ++c) {
          const auto texel = [&](int fx, int fy) {
            return finer[(static_cast<std::size_t>(fy) * finerSize + fx) * 3 + c];
          };
          // Adding 2 before the division rounds to nearest: 1 + 1 + 2 + 2 = 6 gives 2, where plain
          // division would give 1 and darken each level a little.
          const int sum = texel(2 * x, 2 * y) + texel(2 * x + 1, 2 * y) + texel(2 * x, 2 * y + 1) +
                          texel(2 * x + 1, 2 * y + 1);
          level[(static_cast<std::size_t>(y) * half + x) * 3 + c] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace qb
