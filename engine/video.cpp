#include "engine/video.h"

#include <algorithm>
#include <vector>

#include <unistd.h>

#include "engine/files.h"
#include "engine/image_table.h"
#include "engine/present.h"
#include "engine/display.h"
#include "engine/sound.h"
#include "engine/timer_thread.h"
#include "engine/video_codecs.h"
#include "platform/platform.h"

struct VideoStream {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int32_t videoIndex = -1;
    bool draining = false;
    int64_t lastMs = -1;
    Surface* sample = nullptr; // receives each decoded frame at the video's size
    SoundBuffer* sound = nullptr;
};

namespace {

constexpr int64_t kMaxSoundSeconds = 600; // a longer soundtrack is cut, not loaded whole

// Decodes the whole soundtrack up front into one effect buffer: our mixer then
// keeps it in step with the engine's clock that paces the frames.
SoundBuffer* DecodeSoundtrack(const VideoCodecs& av, const char* path) {
    if (!gSoundAvailable) return nullptr;
    AVFormatContext* fmt = nullptr;
    if (av.avformat_open_input(&fmt, path, nullptr, nullptr) < 0) return nullptr;
    SoundBuffer* result = nullptr;
    const AVCodec* codec = nullptr;
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = av.av_packet_alloc();
    AVFrame* frame = av.av_frame_alloc();
    std::vector<int16_t> pcm;
    int index = -1;
    if (av.avformat_find_stream_info(fmt, nullptr) >= 0)
        index = av.av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index >= 0 && codec && pkt && frame && (dec = av.avcodec_alloc_context3(codec)) &&
        av.avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar) >= 0 &&
        av.avcodec_open2(dec, codec, nullptr) >= 0) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (av.swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, PlatAudioRate, &dec->ch_layout,
                                   dec->sample_fmt, dec->sample_rate, 0, nullptr) >= 0 &&
            av.swr_init(swr) >= 0) {
            const size_t limit = size_t(kMaxSoundSeconds) * PlatAudioRate * 2;
            auto take = [&] {
                while (av.avcodec_receive_frame(dec, frame) >= 0) {
                    int room = av.swr_get_out_samples(swr, frame->nb_samples);
                    if (room <= 0) continue;
                    size_t at = pcm.size();
                    pcm.resize(at + size_t(room) * 2);
                    uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + at);
                    int got =
                        av.swr_convert(swr, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                       frame->nb_samples);
                    pcm.resize(at + size_t(std::max(got, 0)) * 2);
                }
            };
            while (pcm.size() < limit && av.av_read_frame(fmt, pkt) >= 0) {
                if (pkt->stream_index == index && av.avcodec_send_packet(dec, pkt) >= 0) take();
                av.av_packet_unref(pkt);
            }
            av.avcodec_send_packet(dec, nullptr);
            take();
            pcm.resize(std::min(pcm.size(), limit));
            if (!pcm.empty()) {
                WaveFormat f;
                f.formatTag = 1, f.channels = 2, f.samplesPerSec = PlatAudioRate, f.bitsPerSample = 16,
                f.blockAlign = 4;
                f.avgBytesPerSec = PlatAudioRate * 4;
                result = CreateSoundBuffer(f, uint32_t(pcm.size() * 2));
                if (result) WriteSoundBuffer(result, 0, pcm.data(), uint32_t(pcm.size() * 2));
            }
        }
    }
    av.swr_free(&swr);
    av.avcodec_free_context(&dec);
    av.av_frame_free(&frame);
    av.av_packet_free(&pkt);
    av.avformat_close_input(&fmt);
    return result;
}

// The next frame into the sample surface, with its time in milliseconds.
int32_t UpdateSample(VideoStream* s, int64_t* ms) {
    const VideoCodecs& av = *VideoCodecLibrary(); // open: a stream was opened
    for (;;) {
        int r = av.avcodec_receive_frame(s->decoder, s->frame);
        if (r >= 0) {
            AVRational tb = s->format->streams[s->videoIndex]->time_base;
            int64_t pts = s->frame->best_effort_timestamp;
            int64_t t = pts == AV_NOPTS_VALUE ? s->lastMs + 1 : av.av_rescale_q(pts, tb, AVRational{1, 1000});
            if (s->frame->width != s->sample->width || s->frame->height != s->sample->height) {
                av.av_frame_unref(s->frame);
                continue; // a frame of another size than the stream's is skipped
            }
            s->scaler =
                av.sws_getCachedContext(s->scaler, s->frame->width, s->frame->height,
                                        AVPixelFormat(s->frame->format), s->sample->width, s->sample->height,
                                        AV_PIX_FMT_RGB565LE, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!s->scaler) return VIDEO_ERR_DECODE;
            uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(s->sample->pixels), nullptr, nullptr, nullptr};
            int lines[4] = {s->sample->pitch * 2, 0, 0, 0};
            av.sws_scale(s->scaler, s->frame->data, s->frame->linesize, 0, s->frame->height, dst, lines);
            av.av_frame_unref(s->frame);
            s->lastMs = std::max<int64_t>(t, 0);
            *ms = s->lastMs;
            return VIDEO_OK;
        }
        if (r == AVERROR_EOF) return VIDEO_END;
        if (r != AVERROR(EAGAIN)) return VIDEO_ERR_DECODE;
        if (s->draining) return VIDEO_END;
        r = av.av_read_frame(s->format, s->packet);
        if (r < 0) {
            s->draining = true;
            av.avcodec_send_packet(s->decoder, nullptr);
            continue;
        }
        if (s->packet->stream_index == s->videoIndex) r = av.avcodec_send_packet(s->decoder, s->packet);
        av.av_packet_unref(s->packet);
        if (r < 0 && r != AVERROR(EAGAIN)) return VIDEO_ERR_DECODE;
    }
}

} // namespace

int32_t OpenVideoStream(const char* path, VideoStream** out) {
    if (!out) return VIDEO_ERR_OPEN;
    *out = nullptr;
    const VideoCodecs* codecs = VideoCodecLibrary();
    if (!path || !codecs) return VIDEO_ERR_OPEN;
    // The library opens the file itself: only a regular one is handed to it.
    const int fd = OpenRegularFile(path);
    if (fd < 0) return VIDEO_ERR_OPEN;
    close(fd);
    const VideoCodecs& av = *codecs;
    av.av_log_set_level(AV_LOG_ERROR);
    auto* s = new VideoStream;
    if (av.avformat_open_input(&s->format, path, nullptr, nullptr) < 0) {
        delete s;
        return VIDEO_ERR_OPEN;
    }
    int32_t result = VIDEO_ERR_FORMAT;
    const AVCodec* codec = nullptr;
    if (av.avformat_find_stream_info(s->format, nullptr) >= 0) {
        s->videoIndex = av.av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (s->videoIndex == AVERROR_STREAM_NOT_FOUND) {
            result = VIDEO_OK; // a stream without pictures: nothing to show
        } else if (s->videoIndex >= 0 && codec && (s->decoder = av.avcodec_alloc_context3(codec)) &&
                   av.avcodec_parameters_to_context(s->decoder,
                                                    s->format->streams[s->videoIndex]->codecpar) >= 0 &&
                   av.avcodec_open2(s->decoder, codec, nullptr) >= 0 && (s->frame = av.av_frame_alloc()) &&
                   (s->packet = av.av_packet_alloc())) {
            if (s->decoder->width > 0 && s->decoder->height > 0)
                s->sample = CreateSurface(s->decoder->width, s->decoder->height);
            result = VIDEO_OK;
        }
    }
    if (result != VIDEO_OK) {
        CloseVideoStream(s);
        return result;
    }
    s->sound = DecodeSoundtrack(av, path);
    *out = s;
    return VIDEO_OK;
}

void CloseVideoStream(VideoStream* s) {
    if (!s) return;
    const VideoCodecs& av = *VideoCodecLibrary(); // open: a stream was opened
    if (s->sound) {
        StopSoundBuffer(s->sound);
        ReleaseSoundBuffer(s->sound);
    }
    ReleaseSurface(s->sample);
    av.sws_freeContext(s->scaler);
    av.av_packet_free(&s->packet);
    av.av_frame_free(&s->frame);
    av.avcodec_free_context(&s->decoder);
    av.avformat_close_input(&s->format);
    delete s;
}

int32_t RenderVideoStream(Surface* target, VideoStream* s, int32_t x, int32_t y) {
    if (!target || !s) return VIDEO_ERR_OPEN;
    if (!s->sample || !s->decoder) return VIDEO_OK; // frames without size: nothing is shown
    int32_t w = s->sample->width, h = s->sample->height;
    EngRect dest{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
    int32_t result = VIDEO_OK;
    uint32_t start = GetTickMs();
    bool soundStarted = false;
    gVideoPlaying = 1;
    while (gVideoPlaying) {
        if (gStreamRefillBusy) {
            SleepMs(1);
            continue;
        }
        int64_t due = 0;
        result = UpdateSample(s, &due);
        if (result != VIDEO_OK) break;
        // Wait for the frame's time, still taking the click or key that ends the video.
        while (gVideoPlaying && int64_t(GetTickMs() - start) < due) {
            PumpMessages();
            SleepMs(int32_t(std::min<int64_t>(due - int64_t(GetTickMs() - start), 5)));
        }
        CopySurface(s->sample, target, nullptr, &dest);
        UpdateScreen();
        if (!soundStarted && s->sound && gGraphicsActive) {
            SetSoundBufferPosition(s->sound, 0);
            StartSoundBuffer(s->sound, false);
            soundStarted = true;
        }
        PumpMessages();
    }
    gVideoPlaying = 0;
    if (s->sound) StopSoundBuffer(s->sound);
    return result;
}

bool PlayVideo(const char* file, int32_t x, int32_t y) {
    char path[512] = "";
    FindDataFile(path, sizeof path, FOLDER_VIDEO, false, "%s", file ? file : "");
    VideoStream* s = nullptr;
    if (OpenVideoStream(ResolvePath(path).c_str(), &s) < 0) return false;
    int32_t r = RenderVideoStream(gBackBuffer, s, x, y);
    CloseVideoStream(s);
    return r >= 0;
}
