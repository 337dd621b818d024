// The cost of crossing into the host and back: one outward call of each shape
// the game makes (a time query, an activity call, a share with a Chinese text)
// and one callback from Java, on the main thread and from a host thread. The
// virtual machine runs in this process with the test host's stand-in classes;
// the same calls against an in-process host give the cost without JNI.

#include "JNIUtil.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/Host.h"
#include "engine/services/Services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <jni.h>
#include <memory>
#include <string>

namespace {

constexpr jint kCallbacksPerBatch = 1000;
constexpr const char* kShareText = "我正在玩#Snoutdash#.请关注@Snoutdash https://snoutdash.example/";
constexpr const char* kRankText = "第12名";

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
jclass callbackLoop = nullptr;

/// A host answering every call in process, for the cost without the bridge.
class InProcessHost : public engine::Host {
 public:
  std::optional<int> callStaticIntMethod(const std::string&, const std::string&, const std::string&) override {
    return 3;
  }
  bool callStaticVoidMethod(const std::string&, const std::string&, const std::string&,
                            const std::string& text) override {
    benchmark::DoNotOptimize(text.data());
    return true;
  }
  bool callInstanceVoidMethod(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
    return true;
  }
};

bool fail(const char* what) {
  std::fprintf(stderr, "jni_bridge_bench: %s\n", what);
  if (env && env->ExceptionCheck()) env->ExceptionDescribe();
  return false;
}

void setStatic(const char* classPath, const char* field, jboolean value) {
  jclass type = env->FindClass(classPath);
  env->SetStaticBooleanField(type, env->GetStaticFieldID(type, field, "Z"), value);
  env->DeleteLocalRef(type);
}

// Starts the virtual machine with the stand-in host and the game library, and the engine in it.
bool startHost() {
  std::string classPath = std::string("-Djava.class.path=") + SNOUTDASH_BENCH_CLASSES;
  std::string libraryPath = std::string("-Djava.library.path=") + SNOUTDASH_BENCH_LIBRARIES;
  JavaVMOption options[] = {{classPath.data(), nullptr}, {libraryPath.data(), nullptr}};
  JavaVMInitArgs args{JNI_VERSION_1_6, 2, options, JNI_FALSE};
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return fail("no virtual machine");

  jclass activity = env->FindClass("com/snoutdash/game/HostActivity");
  if (!activity) return fail("no host activity");
  jmethodID init =
      env->GetStaticMethodID(activity, "nativeInit", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZ)Z");
  char dataTemplate[] = "/tmp/snoutdash-jni-bench-XXXXXX";
  const char* data = mkdtemp(dataTemplate);
  if (!init || !data) return fail("cannot start the engine");
  jstring resources = env->NewStringUTF(SNOUTDASH_RESOURCES);
  jstring dataDir = env->NewStringUTF(data);
  jstring language = env->NewStringUTF("zh");
  if (!env->CallStaticBooleanMethod(activity, init, resources, dataDir, language, 720, 1280, JNI_TRUE)) {
    return fail("the engine did not start");
  }
  setStatic("com/snoutdash/game/HostActivity", "recording", JNI_FALSE);
  setStatic("com/snoutdash/game/TimeUtil", "recording", JNI_FALSE);
  callbackLoop = static_cast<jclass>(env->NewGlobalRef(env->FindClass("CallbackLoop")));
  if (!callbackLoop) return fail("no callback loop");
  return true;
}

// The library's own host, over JNI, is installed at start-up; the in-process runs replace it for good.
void useInProcessHost(bool inProcess) {
  if (inProcess) engine::Services::setHost(std::make_unique<InProcessHost>());
}

void BM_OutwardTimeQuery(benchmark::State& state, bool inProcess) {
  useInProcessHost(inProcess);
  for (auto _ : state) benchmark::DoNotOptimize(JNIUtil::timeUtil("getCurrentWeek"));
}

void BM_OutwardActivityCall(benchmark::State& state, bool inProcess) {
  useInProcessHost(inProcess);
  for (auto _ : state) JNIUtil::hostActivity("loadAD");
}

void BM_OutwardShareChineseText(benchmark::State& state, bool inProcess) {
  useInProcessHost(inProcess);
  for (auto _ : state) JNIUtil::hostShare("share", kShareText);
}

void callbacks(benchmark::State& state, const char* method) {
  jmethodID loop = env->GetStaticMethodID(callbackLoop, method, "(ILjava/lang/String;)V");
  jstring text = env->NewStringUTF(kRankText);
  for (auto _ : state) {
    env->CallStaticVoidMethod(callbackLoop, loop, kCallbacksPerBatch, text);
    engine::MainThreadQueue::drain();
  }
  env->DeleteLocalRef(text);
  if (HostLeaderboard::shared().rank != kRankText) state.SkipWithError("the callbacks did not arrive");
  state.SetItemsProcessed(state.iterations() * kCallbacksPerBatch);
}

void BM_CallbackOnMainThread(benchmark::State& state) { callbacks(state, "sendRanks"); }
void BM_CallbackFromHostThread(benchmark::State& state) { callbacks(state, "sendRanksFromHostThread"); }

}  // namespace

int main(int argc, char** argv) {
  if (!startHost()) return 1;
  benchmark::Initialize(&argc, argv);
  // Through JNI into the Java host first, then the same calls against an in-process host.
  for (bool inProcess : {false, true}) {
    auto name = [inProcess](const char* what) { return std::string(what) + (inProcess ? "/in_process" : "/jni"); };
    benchmark::RegisterBenchmark(name("BM_OutwardTimeQuery").c_str(), BM_OutwardTimeQuery, inProcess);
    benchmark::RegisterBenchmark(name("BM_OutwardActivityCall").c_str(), BM_OutwardActivityCall, inProcess);
    benchmark::RegisterBenchmark(name("BM_OutwardShareChineseText").c_str(), BM_OutwardShareChineseText, inProcess);
  }
  // Wall time: the host thread's own work counts too.
  benchmark::RegisterBenchmark("BM_CallbackOnMainThread", BM_CallbackOnMainThread)->UseRealTime();
  benchmark::RegisterBenchmark("BM_CallbackFromHostThread", BM_CallbackFromHostThread)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
