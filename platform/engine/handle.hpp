#pragma once

#include <memory>

namespace qb {

// A weak reference to something the runtime owns (an object or a component). It reads as null
// once the target is destroyed, so references held in fields never dangle.
template <class T>
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::shared_ptr<T*> cell) : cell_(std::move(cell)) {}

  T* get() const { return cell_ ? *cell_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }

 private:
  std::shared_ptr<T*> cell_;
};

// The owning side: lives in the target and clears every handle when the target goes away.
template <class T>
class HandleCell {
 public:
  explicit HandleCell(T* self) : cell_(std::make_shared<T*>(self)) {}
  ~HandleCell() { *cell_ = nullptr; }
  HandleCell(const HandleCell&) = delete;
  HandleCell& operator=(const HandleCell&) = delete;

  Handle<T> handle() const { return Handle<T>(cell_); }
  // Every handle reads as null from now on (the target is on its way out).
  void clear() { *cell_ = nullptr; }

 private:
  std::shared_ptr<T*> cell_;
};

}  // namespace qb
