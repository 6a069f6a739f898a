#include <memory>

#include "platform/store/map_store.hpp"

namespace qb {

namespace {

// Same behaviour as the file store, minus the file: commit() only forgets what was pending.
class MemoryStore final : public MapStore {
 public:
  bool commit() override {
    markCommitted();
    return true;
  }
  const std::string& saveProblem() const override { return noProblem_; }
  void setLog(LogFn) override {}
  const std::filesystem::path& file() const override { return noFile_; }

 private:
  std::filesystem::path noFile_;
  std::string noProblem_;
};

}  // namespace

std::unique_ptr<Store> Store::inMemory() { return std::make_unique<MemoryStore>(); }

}  // namespace qb
