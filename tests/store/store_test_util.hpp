/*
 * Gives the store tests a private folder, whole-file reads and writes, awkward sample values and a
 * strict comparison. A round-trip test stores `trickyEntries`, reopens the file and hands the
 * snapshot to `expectSameEntries`, which also checks kinds and float bits.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>

#include "platform/store/store.hpp"

namespace qb::test {

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // There is no current test outside a running one, so a `TempDir` must be made inside a test.
    // Two alive in the same test would share a folder, and the second would wipe the first's
    // files.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qb_store_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The temporary stream closes at the end of the statement, so the bytes
// can be read back on return.
inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Equal keys, kinds and values; floats compare by bit pattern.
inline void expectSameEntries(const StoreEntries& actual, const StoreEntries& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e) {
    SCOPED_TRACE(e->first);
    EXPECT_EQ(a->first, e->first);
    // Stops here on a different kind, since `std::get<float>` below would throw.
    ASSERT_EQ(a->second.index(), e->second.index());
    // With `==`, NaN would differ from itself and -0.0 would equal 0.0; comparing bits avoids
    // both.
    if (const auto* f = std::get_if<float>(&e->second)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(a->second)),
                std::bit_cast<std::uint32_t>(*f));
    } else {
      EXPECT_EQ(a->second, e->second);
    }
  }
}

// Values whose round trip is easy to get wrong.
inline StoreEntries trickyEntries() {
  // "Whole" is 2^24, a float without a fraction that must not come back as an int.
  return {
      {"Money", 1000},
      {"money", -7},  // keys are case-sensitive
      {"IntMin", INT32_MIN},
      {"IntMax", INT32_MAX},
      {"Tenth", 0.1f},
      {"Third", 1.0f / 3.0f},
      {"NegZero", -0.0f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Big", std::numeric_limits<float>::max()},
      {"Lowest", std::numeric_limits<float>::lowest()},
      {"Whole", 16777216.0f},
      {"Inf", std::numeric_limits<float>::infinity()},
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"NegInf", -std::numeric_limits<float>::infinity()},
      {"Name", std::string("Türkçe ğüşiöç ÄÖÜß")},
      {"Empty", std::string()},
      {"Quotes", std::string("say \"hi\"\\ \n\t\x01 end")},
      {"Schlüssel mit Leerzeichen", std::string("値")},
  };
}

}  // namespace qb::test
