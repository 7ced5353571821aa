#include "engine/wave_file.h"

#include <unistd.h>

#include "engine/files.h"

#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Walks the chunks from pos up to end looking for id; on success pos is the
// chunk's body and size its length, which lies wholly before end.
bool FindChunk(std::FILE* f, const char* id, uint64_t end, uint64_t* pos, uint32_t* size) {
    uint64_t p = *pos;
    while (p + 8 <= end) {
        uint8_t head[8];
        if (std::fseek(f, long(p), SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return false;
        uint32_t len = Le32(head + 4);
        uint64_t body = p + 8;
        if (body + len > end) return false; // a chunk running past its parent is malformed
        if (std::memcmp(head, id, 4) == 0) {
            *pos = body;
            *size = len;
            return true;
        }
        p = body + len + (len & 1); // chunks are padded to even length
    }
    return false;
}

} // namespace

bool WaveFile::Open(const char* path, WaveFmtRule rule) {
    Close();
    if (!path) return false;
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    file_ = fdopen(fd, "rb");
    if (!file_) {
        close(fd);
        return false;
    }
    auto fail = [this] {
        Close();
        return false;
    };
    if (std::fseek(file_, 0, SEEK_END) != 0) return fail();
    long fileLen = std::ftell(file_);
    if (fileLen < 12 || std::fseek(file_, 0, SEEK_SET) != 0) return fail();
    uint8_t riff[12];
    if (std::fread(riff, 1, 12, file_) != 12) return fail();
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return fail();
    // A RIFF size beyond the file is tolerated; the chunks must still fit.
    uint64_t riffEnd = 8 + uint64_t(Le32(riff + 4));
    if (riffEnd > uint64_t(fileLen)) riffEnd = uint64_t(fileLen);

    uint64_t pos = 12;
    uint32_t fmtSize = 0;
    if (!FindChunk(file_, "fmt ", riffEnd, &pos, &fmtSize)) return fail();
    if (fmtSize < 16 || (rule == WAVE_FMT_EXACTLY_16 && fmtSize != 16)) return fail();
    uint8_t fmt[16];
    if (std::fseek(file_, long(pos), SEEK_SET) != 0 || std::fread(fmt, 1, 16, file_) != 16) return fail();
    format_.formatTag = Le16(fmt);
    format_.channels = Le16(fmt + 2);
    format_.samplesPerSec = Le32(fmt + 4);
    format_.avgBytesPerSec = Le32(fmt + 8);
    format_.blockAlign = Le16(fmt + 12);
    format_.bitsPerSample = Le16(fmt + 14);
    format_.extraSize = 0;

    pos += uint64_t(fmtSize) + (fmtSize & 1);
    uint32_t dataSize = 0;
    if (!FindChunk(file_, "data", riffEnd, &pos, &dataSize)) return fail();
    if (std::fseek(file_, long(pos), SEEK_SET) != 0) return fail();
    dataSize_ = dataSize;
    dataRead_ = 0;
    return true;
}

void WaveFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    format_ = WaveFormat{};
    dataSize_ = dataRead_ = 0;
}

int32_t WaveFile::Read(void* dst, int32_t n) {
    if (!file_ || !dst || n < 0) return -1;
    uint32_t want = uint32_t(n) < DataLeft() ? uint32_t(n) : DataLeft();
    if (want == 0) return 0;
    size_t got = std::fread(dst, 1, want, file_);
    dataRead_ += uint32_t(got);
    if (got < want && std::ferror(file_)) return -1;
    return int32_t(got);
}
