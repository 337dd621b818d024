#pragma once

#include <jni.h>
#include <string>
#include <string_view>

namespace android {

/// Texts cross the bridge as UTF-16, the host string's own encoding: modified
/// UTF-8 (what `NewStringUTF` takes) mangles a NUL and every character outside
/// the basic plane, so emoji and texts holding a NUL would not arrive intact.
/// Bytes that are not UTF-8 and lone surrogates become U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

/// A new local host string holding `utf8`; null (with the exception pending) when the host is out of memory.
jstring newHostString(JNIEnv* env, std::string_view utf8);
/// The text of a host string; a null string reads as an empty text.
std::string textOf(JNIEnv* env, jstring text);

}  // namespace android
