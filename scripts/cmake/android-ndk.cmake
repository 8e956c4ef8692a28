# The android preset's toolchain: the NDK's own, from the folder ANDROID_NDK names.
if(NOT DEFINED ENV{ANDROID_NDK} OR "$ENV{ANDROID_NDK}" STREQUAL "")
  message(FATAL_ERROR "No Android NDK: set ANDROID_NDK to the NDK's folder (the one holding "
                      "build/cmake/android.toolchain.cmake) to build libvelmora.so. Without one, the host is "
                      "built and played here by the release build (velmora-android-sim).")
endif()
if(NOT EXISTS "$ENV{ANDROID_NDK}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR "ANDROID_NDK is $ENV{ANDROID_NDK}, which holds no build/cmake/android.toolchain.cmake")
endif()
include("$ENV{ANDROID_NDK}/build/cmake/android.toolchain.cmake")
