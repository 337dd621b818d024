#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace base_testing {

/// A reference-counted object that writes its name into a journal when it is destroyed.
class Probe : public engine::Ref {
 public:
  /// A new probe owned by the caller (count 1, not autoreleased).
  static Probe* make(std::string name, std::vector<std::string>* destroyed) {
    return new Probe(std::move(name), destroyed);
  }
  ~Probe() override { destroyed_->push_back(name_); }

 private:
  Probe(std::string name, std::vector<std::string>* destroyed) : name_(std::move(name)), destroyed_(destroyed) {}
  std::string name_;
  std::vector<std::string>* destroyed_;
};

}  // namespace base_testing
