// Video playback: decodes a video file frame by frame into a surface of the
// video's own size, copies each frame centred onto the target and presents
// it at its time, with the video's sound, until it ends or the player clicks
// or types.
#pragma once

#include <cstdint>

#include "engine/surface.h"

struct VideoStream;

// Result codes: 0 and above are not errors.
enum : int32_t {
    VIDEO_OK = 0,
    VIDEO_END = 1, // no more frames
    VIDEO_ERR_OPEN = -1,
    VIDEO_ERR_FORMAT = -2,
    VIDEO_ERR_DECODE = -3,
};

// Opens a video at a Linux path; on success *out is the stream, else null.
int32_t OpenVideoStream(const char* path, VideoStream** out);
// The frame loop: frames centred on (x, y) of target, each presented when due.
int32_t RenderVideoStream(Surface* target, VideoStream* stream, int32_t x, int32_t y);
void CloseVideoStream(VideoStream* stream);

// Plays a file of the video folder centred on (x, y) of the back buffer. True
// when it was played (to its end or interrupted), false when it could not be
// opened.
bool PlayVideo(const char* file, int32_t x, int32_t y);
