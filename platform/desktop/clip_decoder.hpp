#pragma once

// Sound files (.ogg through stb_vorbis, .wav through SDL) decoded to the device's format.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// Decoded samples: interleaved stereo floats at the device's rate.
struct AudioClip {
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / 2; }
};

// Nothing (and an error text) when the file is missing, unreadable or longer than ten minutes.
std::shared_ptr<const AudioClip> decodeClip(const std::filesystem::path& file, int deviceRate,
                                            std::string& error);

}  // namespace qb
