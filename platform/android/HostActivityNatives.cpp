// The native methods of the host activity, exported under JNI's naming for
// its class path, and the library's load hook.

#include "GameConfig.h"
#include "JNIUtil.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"
#include "platform/android/JniClassCache.h"
#include "platform/android/JniEnvironment.h"
#include "platform/android/JniHost.h"
#include "platform/android/JniText.h"
#include "platform/android/PhoneEngine.h"

#include <jni.h>
#include <memory>

// SNOUTDASH_HOST_ACTIVITY_JNI is the activity's class path in JNI's mangled
// form followed by "_" (Java_com_snoutdash_game_HostActivity_), from the build.
#define SNOUTDASH_JNI_JOIN(prefix, name) prefix##name
#define SNOUTDASH_JNI_EXPAND(prefix, name) SNOUTDASH_JNI_JOIN(prefix, name)
#define HOST_ACTIVITY_NATIVE(name) SNOUTDASH_JNI_EXPAND(SNOUTDASH_HOST_ACTIVITY_JNI, name)

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

engine::LanguageType languageOf(const std::string& code) {
  if (code.starts_with("en")) return engine::LanguageType::English;
  if (code.starts_with("zh")) return engine::LanguageType::Chinese;
  return engine::LanguageType::Other;
}

// The host's classes are looked up now, on a call that comes from the app's
// own class; threads that the host did not start could not find them later.
void keepHostClasses(JNIEnv* env, jclass activity) {
  const GameConfig& config = GameConfig::shared();
  android::JniClassCache& classes = android::JniClassCache::shared();
  classes.prime(env, activity, {config.hostActivityClass, config.timeUtilClass});
  jclass configured = classes.find(env, config.hostActivityClass);
  if (!configured || !env->IsSameObject(configured, activity)) {
    engine::logProblem("jni: the configured host activity " + config.hostActivityClass +
                       " is not the class whose native methods this library exports (" SNOUTDASH_HOST_ACTIVITY_CLASS
                       ")");
  }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  android::JniEnvironment::setVm(vm);
  return kJniVersion;
}

JNIEXPORT jboolean JNICALL HOST_ACTIVITY_NATIVE(nativeInit)(JNIEnv* env, jclass activity, jstring resourcesDir,
                                                            jstring dataDir, jstring language, jint widthPixels,
                                                            jint heightPixels, jboolean manualClock) {
  android::PhoneStart start;
  start.resourcesDir = android::textOf(env, resourcesDir);
  start.dataDir = android::textOf(env, dataDir);
  start.language = languageOf(android::textOf(env, language));
  start.frameSize = {static_cast<float>(widthPixels), static_cast<float>(heightPixels)};
  start.manualClock = manualClock == JNI_TRUE;
  return android::PhoneEngine::shared().start(start,
                                              [env, activity] {
                                                GameConfig::reload();
                                                keepHostClasses(env, activity);
                                                engine::Services::setHost(std::make_unique<android::JniHost>());
                                              })
             ? JNI_TRUE
             : JNI_FALSE;
}

JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeRender)(JNIEnv*, jclass) { android::PhoneEngine::shared().frame(); }

JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeAdvanceClock)(JNIEnv*, jclass, jdouble seconds) {
  android::PhoneEngine::shared().advanceClock(seconds);
}

JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeOnPause)(JNIEnv*, jclass) {
  android::PhoneEngine::shared().enterBackground();
}

JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeOnResume)(JNIEnv*, jclass) {
  android::PhoneEngine::shared().enterForeground();
}

JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeBackKey)(JNIEnv*, jclass) {
  android::PhoneEngine::shared().backKey();
}

// The game's callbacks: each copies the host's text and hands it to the game,
// which delivers it on the engine's main thread.
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendCurrentPlayerRank)(JNIEnv* env, jclass, jstring text) {
  nativeSendCurrentPlayerRank(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendCurrentPlayerRank1)(JNIEnv* env, jclass, jstring text) {
  nativeSendCurrentPlayerRank1(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendCurrentPlayerScore)(JNIEnv* env, jclass, jstring text) {
  nativeSendCurrentPlayerScore(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendCurrentPlayerScore1)(JNIEnv* env, jclass, jstring text) {
  nativeSendCurrentPlayerScore1(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendPlayerName)(JNIEnv* env, jclass, jstring text) {
  nativeSendPlayerName(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendPlayerName1)(JNIEnv* env, jclass, jstring text) {
  nativeSendPlayerName1(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendPlayerScore)(JNIEnv* env, jclass, jstring text) {
  nativeSendPlayerScore(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendPlayerScore1)(JNIEnv* env, jclass, jstring text) {
  nativeSendPlayerScore1(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeClearInfo)(JNIEnv*, jclass) { nativeClearInfo(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeClearInfo1)(JNIEnv*, jclass) { nativeClearInfo1(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendRank)(JNIEnv* env, jclass, jstring text) {
  nativeSendRank(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendRate)(JNIEnv*, jclass, jint rate) { nativeSendRate(rate); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendMessage)(JNIEnv* env, jclass, jstring text) {
  nativeSendMessage(android::textOf(env, text));
}
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeShowSignIn)(JNIEnv*, jclass) { nativeShowSignIn(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeShowSignOut)(JNIEnv*, jclass) { nativeShowSignOut(); }

}  // extern "C"
