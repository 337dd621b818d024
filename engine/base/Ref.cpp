/*
 * Deletes a reference-counted object when its last owner releases it, or hands one reference to
 * the current pool for later release.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::releaseLast() {
  // Decrementing an unsigned count of 0 would wrap around to 4294967295, so this case is reported
  // and left alone.
  if (!assertReport(referenceCount_ > 0, "release of an object with no owner")) return;
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

}  // namespace engine
