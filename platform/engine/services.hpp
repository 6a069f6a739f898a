#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace qb {

// Services a runtime owns beyond its built-in ones (vehicle settings, physics, HTTP, ads), keyed
// by type. One bag per runtime: no process-wide state, so tests can run runtimes side by side.
class ServiceBag {
 public:
  ServiceBag() = default;
  ServiceBag(const ServiceBag&) = delete;
  ServiceBag& operator=(const ServiceBag&) = delete;
  // Services go in reverse order of provision, so a later one may use an earlier one.
  ~ServiceBag() {
    owned_.clear();
    while (!order_.empty()) order_.pop_back();
  }

  template <class T>
  T& provide(std::unique_ptr<T> service) {
    T& ref = *service;
    std::shared_ptr<void> p(std::move(service));
    owned_[std::type_index(typeid(T))] = p;
    order_.push_back(std::move(p));
    return ref;
  }
  template <class T>
  T* find() const {
    auto it = owned_.find(std::type_index(typeid(T)));
    return it == owned_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
  std::vector<std::shared_ptr<void>> order_;
};

}  // namespace qb
