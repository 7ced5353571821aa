#include "engine/video_codecs.h"

#include <dlfcn.h>

namespace {

enum Library { avutil, avcodec, avformat, swresample, swscale, kLibraries };

// Each library by the name its version gives it, in the order they depend
// on each other.
constexpr const char* kSonames[kLibraries] = {KSV_SONAME_AVUTIL, KSV_SONAME_AVCODEC, KSV_SONAME_AVFORMAT,
                                              KSV_SONAME_SWRESAMPLE, KSV_SONAME_SWSCALE};

bool Open(VideoCodecs* c) {
    void* handles[kLibraries] = {};
    for (int i = 0; i < kLibraries; i++) {
        handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) return false;
    }
    bool all = true;
#define KSV_VIDEO_LOOKUP(lib, name)                                                                          \
    c->name = reinterpret_cast<decltype(&::name)>(dlsym(handles[lib], #name));                               \
    all = all && c->name;
    KSV_VIDEO_FUNCTIONS(KSV_VIDEO_LOOKUP)
#undef KSV_VIDEO_LOOKUP
    return all; // the libraries stay open for the run
}

} // namespace

const VideoCodecs* VideoCodecLibrary() {
    static VideoCodecs codecs;
    static const bool opened = Open(&codecs);
    return opened ? &codecs : nullptr;
}
