/*
 * Wraps a std::string as a Ref whose text is fixed at construction; create() gives the initial
 * reference to the autorelease pool, so callers must retain what they keep.
 */
#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <utility>

namespace engine {

/// A reference-counted text, for arrays and notifications.
class String : public Ref {
 public:
  static String* create(std::string text) {
    auto* s = new String(std::move(text));
    s->autorelease();
    return s;
  }
  const std::string& getString() const { return text_; }
  const char* getCString() const { return text_.c_str(); }

 private:
  explicit String(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace engine
