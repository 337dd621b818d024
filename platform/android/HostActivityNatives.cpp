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
// A callback that carries one text: the host's text is copied and handed to the
// game's callback of the same name.
#define HOST_TEXT_CALLBACK(name)                                                        \
  JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(name)(JNIEnv * env, jclass, jstring text) { \
    name(android::textOf(env, text));                                                   \
  }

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
HOST_TEXT_CALLBACK(nativeSendCurrentPlayerRank)
HOST_TEXT_CALLBACK(nativeSendCurrentPlayerRank1)
HOST_TEXT_CALLBACK(nativeSendCurrentPlayerScore)
HOST_TEXT_CALLBACK(nativeSendCurrentPlayerScore1)
HOST_TEXT_CALLBACK(nativeSendPlayerName)
HOST_TEXT_CALLBACK(nativeSendPlayerName1)
HOST_TEXT_CALLBACK(nativeSendPlayerScore)
HOST_TEXT_CALLBACK(nativeSendPlayerScore1)
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeClearInfo)(JNIEnv*, jclass) { nativeClearInfo(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeClearInfo1)(JNIEnv*, jclass) { nativeClearInfo1(); }
HOST_TEXT_CALLBACK(nativeSendRank)
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeSendRate)(JNIEnv*, jclass, jint rate) { nativeSendRate(rate); }
HOST_TEXT_CALLBACK(nativeSendMessage)
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeShowSignIn)(JNIEnv*, jclass) { nativeShowSignIn(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_NATIVE(nativeShowSignOut)(JNIEnv*, jclass) { nativeShowSignOut(); }

}  // extern "C"
