#pragma once

#include <chrono>

namespace engine {

/// Where game time comes from: real time, or a clock that moves only when told.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since an arbitrary start.
  virtual double now() const = 0;
};

class RealClock : public Clock {
 public:
  double now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock : public Clock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
