/*
 * Turns one sound file into interleaved stereo floats at the device's rate. The file extension
 * picks the decoder, each branch fills the same raw samples, channel count and rate, and a shared
 * linear resampler then fixes both the rate and the channel layout. A failure inside a branch sets
 * the error text and returns null before any clip is made.
 */
#include "platform/desktop/clip_decoder.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

// Last: stb_vorbis defines short macros that clash with later headers.
#include <stb_vorbis.h>

namespace qb {

namespace {
// Counted in source frames, before resampling: 28,800,000, which is ten minutes at 48 kHz.
constexpr std::size_t kMaxClipFrames = 48000u * 600u;  // ten minutes

// Linear resampling of interleaved samples from one rate to another.
std::vector<float> resample(const std::vector<float>& in, int channels, int from, int to) {
  const std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
  if (inFrames == 0) return {};
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) * to / from);
  std::vector<float> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    // Going from 22050 to 44100 Hz, output frame 3 reads source position 1.5: halfway between
    // frames 1 and 2.
    const double src = static_cast<double>(i) * from / to;
    const auto a = std::min(static_cast<std::size_t>(src), inFrames - 1);
    // Past the last source frame both neighbours are that frame, so the end holds its value
    // instead of reading beyond the input.
    const std::size_t b = std::min(a + 1, inFrames - 1);
    const auto t = static_cast<float>(src - static_cast<double>(a));
    for (int c = 0; c < 2; ++c) {
      // Mono feeds both output sides; of more than two channels only the first two are kept.
      const int ch = std::min(c, channels - 1);
      const float va = in[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
      const float vb = in[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
      out[2 * i + static_cast<std::size_t>(c)] = va + (vb - va) * t;
    }
  }
  return out;
}
}  // namespace

std::shared_ptr<const AudioClip> decodeClip(const std::filesystem::path& file, int deviceRate,
                                            std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read it";
    return nullptr;
  }
  const std::string ext = file.extension().string();
  std::vector<float> raw;
  int channels = 0, rate = 0;
  if (ext == ".ogg") {
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &pcm);
    if (frames <= 0 || !pcm || channels <= 0) {
      error = "cannot decode it";
      return nullptr;
    }
    if (static_cast<std::size_t>(frames) > kMaxClipFrames) {
      // stb_vorbis allocates the samples with malloc, so every path after a successful decode has
      // to free them.
      free(pcm);
      error = "longer than ten minutes";
      return nullptr;
    }
    raw.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<float>(pcm[i]) / 32768.0f;
    free(pcm);
  } else if (ext == ".wav") {
    SDL_AudioSpec wavFormat{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buf, &len)) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_AudioCVT cvt;
    // Only the sample format changes here; channels and rate stay as loaded for resample() to
    // handle.
    SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                      wavFormat.channels, wavFormat.freq);
    cvt.len = static_cast<int>(len);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len times
    // len_mult.
    std::vector<Uint8> work(static_cast<std::size_t>(len) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    const auto* f = reinterpret_cast<const float*>(work.data());
    // Without a conversion the bytes are already floats and len holds; otherwise len_cvt is the
    // converted size.
    raw.assign(f, f + static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float));
    channels = wavFormat.channels;
    rate = wavFormat.freq;
  } else {
    error = "not an .ogg or .wav file";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->samples = resample(raw, channels, rate, deviceRate);
  return clip;
}

}  // namespace qb
