#pragma once

// Ways saving can fail on a player's machine, staged for tests: another program holding the
// save file's write lock, a full disk, writes the system refuses. Shared by the store tests and
// the end-to-end tests of a game that plays on while it cannot save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/store/store_test_util.hpp"

namespace qb::test {

class SaveFailure {
 public:
  virtual ~SaveFailure() = default;
  virtual const char* name() const = 0;
  // Words the store's save problem must hold while the failure lasts.
  virtual const char* says() const = 0;
  // The folder to keep the save in, under `scratch`; nothing when this machine cannot stage the
  // failure (the case is then skipped).
  virtual std::optional<std::filesystem::path> prepare(const std::filesystem::path& scratch) {
    return scratch / "save";
  }
  // From here on, writing `saveFile` fails...
  virtual void begin(const std::filesystem::path& saveFile) = 0;
  // ...and from here on it works again.
  virtual void end() = 0;
};

// A second connection holds the write lock, as `BEGIN IMMEDIATE` in the sqlite3 shell does.
class LockedByAnotherProgram final : public SaveFailure {
 public:
  const char* name() const override { return "locked by another program"; }
  const char* says() const override { return "in use by another program"; }
  void begin(const std::filesystem::path& saveFile) override {
    sqlite3_open(saveFile.c_str(), &db_);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "could not take the lock: " << sqlite3_errmsg(db_);
  }
  void end() override {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  ~LockedByAnotherProgram() override {
    if (db_) end();
  }

 private:
  sqlite3* db_ = nullptr;
};

// The save folder on a small tmpfs that a filler file then fills (256 KiB: room for the store's
// 32 KiB of shared memory and for the bulky value once the filler is gone). Needs the right to
// mount (root in CI); skipped elsewhere.
class FullDisk final : public SaveFailure {
 public:
  const char* name() const override { return "full disk"; }
  const char* says() const override { return "full"; }
  std::optional<std::filesystem::path> prepare(const std::filesystem::path& scratch) override {
    // Beside `scratch`, not in it, so removing `scratch` never meets the mount.
    mountPoint_ = scratch;
    mountPoint_ += "-disk";
    std::filesystem::create_directories(mountPoint_);
    if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=256k") != 0) {
      std::filesystem::remove(mountPoint_);
      return std::nullopt;
    }
    mounted_ = true;
    return mountPoint_ / "save";
  }
  void begin(const std::filesystem::path&) override {
    std::FILE* f = std::fopen((mountPoint_ / "filler").c_str(), "wb");
    const std::vector<char> block(4096, 'f');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
           std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
  }
  void end() override { std::filesystem::remove(mountPoint_ / "filler"); }
  ~FullDisk() override {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!mountPoint_.empty()) std::filesystem::remove_all(mountPoint_, ec);
  }

 private:
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
};

// The system refuses to let any file grow past 40 KiB (RLIMIT_FSIZE): a store whose writes
// fail, on any machine.
class WritesRefused final : public SaveFailure {
 public:
  const char* name() const override { return "writes refused"; }
  const char* says() const override { return "the disk refused to write"; }
  void begin(const std::filesystem::path&) override {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = 40 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    active_ = true;
  }
  void end() override {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
    active_ = false;
  }
  ~WritesRefused() override {
    if (active_) end();
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
  bool active_ = false;
};

inline std::vector<std::unique_ptr<SaveFailure>> saveFailures() {
  std::vector<std::unique_ptr<SaveFailure>> all;
  all.push_back(std::make_unique<LockedByAnotherProgram>());
  all.push_back(std::make_unique<FullDisk>());
  all.push_back(std::make_unique<WritesRefused>());
  return all;
}

// Runs `play` once for each way saving can fail, with the failure and the folder to keep the save
// in (in a fresh scratch folder); a failure this machine cannot stage is said to be skipped. A
// fatal failure ends the round, as it ends the test.
inline void forEachSaveFailure(
    const std::function<void(SaveFailure&, const std::filesystem::path& folder)>& play) {
  for (auto& failure : saveFailures()) {
    SCOPED_TRACE(failure->name());
    TempDir dir;
    const auto folder = failure->prepare(dir.path());
    if (!folder) {
      std::printf("skipped '%s': this machine cannot stage it\n", failure->name());
      continue;
    }
    play(*failure, *folder);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A value too big for the filled disk or the size limit, small enough for the disk once the
// filler is gone (bytes of text).
inline std::string bulkyValue() { return std::string(48 * 1024, 'n'); }

inline int linesWith(const std::vector<std::string>& log, const std::string& words) {
  int n = 0;
  for (const auto& line : log)
    if (line.find(words) != std::string::npos) ++n;
  return n;
}

}  // namespace qb::test
