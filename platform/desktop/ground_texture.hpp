#pragma once

// The tiling noise the asphalt and the terrain are shaded with, made at start-up: red holds fine
// value noise (the surface's grain), green aggregate speckles around mid grey, blue a coarse
// noise for slow wear patches. Every channel wraps at the edges so the texture tiles.

#include <cstdint>
#include <vector>

namespace qb {

// `size` x `size` RGB texels, row by row; the same `seed` gives the same picture.
std::vector<std::uint8_t> groundNoise(int size, std::uint32_t seed = 7);

// The mipmap chain of a square RGB texture whose size is a power of two: the texture itself,
// then each level the 2x2 average of the one before, down to one texel. Made here because
// generating mipmaps in a software GL driver costs a shader compile at start-up.
std::vector<std::vector<std::uint8_t>> mipLevels(std::vector<std::uint8_t> rgb, int size);

}  // namespace qb
