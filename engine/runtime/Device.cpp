/*
 * Keeps one process-wide language, English until set otherwise, behind static accessors.
 */
#include "engine/runtime/Device.h"

namespace engine {
namespace {
LanguageType& language() {
  static LanguageType value = LanguageType::English;
  return value;
}
}  // namespace

LanguageType Device::currentLanguage() { return language(); }
void Device::setLanguage(LanguageType value) { language() = value; }

}  // namespace engine
