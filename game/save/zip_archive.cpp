#include "game/save/zip_archive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "engine/files.h"

namespace {

// An entry deflated by zlib here, handed to libzip as data already
// compressed: libzip's own deflate runs with the largest hash table, which
// costs more on tables that are mostly zeros, and a save is written every day.
struct Deflated {
    std::vector<uint8_t> bytes;
    uint64_t size = 0; // uncompressed
    uint32_t crc = 0;
    time_t made = 0; // the entry's time, which the cipher's check byte also carries
    uint64_t offset = 0;
    zip_error_t error{};
    Deflated() { zip_error_init(&error); }
    ~Deflated() { zip_error_fini(&error); }
    Deflated(const Deflated&) = delete;
    Deflated& operator=(const Deflated&) = delete;
};

zip_int64_t DeflatedSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* d = static_cast<Deflated*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        d->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const uint64_t left = d->bytes.size() - d->offset;
        const uint64_t n = len < left ? len : left;
        std::memcpy(data, d->bytes.data() + d->offset, size_t(n));
        d->offset += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        st->mtime = d->made;
        st->size = d->size;
        st->comp_size = d->bytes.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->crc = d->crc;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&d->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0; // the writer owns the bytes
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&d->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// One chunk deflated on its own: a fresh stream (no match reaches back before
// the chunk) ended by a sync flush, so the chunk's blocks end on a byte
// boundary and chunks join into one stream. A low level with a small hash
// table packs tables that are mostly zeros smaller than the default and in
// about half the time.
class ChunkDeflater {
  public:
    ChunkDeflater() { ready_ = deflateInit2(&z_, 2, Z_DEFLATED, -MAX_WBITS, 5, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~ChunkDeflater() {
        if (ready_) deflateEnd(&z_);
    }
    ChunkDeflater(const ChunkDeflater&) = delete;
    ChunkDeflater& operator=(const ChunkDeflater&) = delete;

    // flush is Z_SYNC_FLUSH for a chunk, Z_FINISH for the closing empty block.
    bool Piece(const uint8_t* data, size_t n, int flush, std::vector<uint8_t>* out) {
        if (!ready_ || deflateReset(&z_) != Z_OK) return false;
        // The bound is for a whole stream; the sync flush adds its empty stored block.
        // The scratch grows once to a chunk's bound: a piece is only as long as
        // its blocks, and filling a fresh bound for every chunk cost more than
        // the copy.
        const size_t bound = size_t(deflateBound(&z_, uLong(n))) + 16;
        if (scratch_.size() < bound) scratch_.resize(bound);
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = uInt(n);
        z_.next_out = scratch_.data();
        z_.avail_out = uInt(bound);
        const int status = deflate(&z_, flush);
        const bool ok = flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK && z_.avail_in == 0;
        if (ok)
            out->assign(scratch_.data(), scratch_.data() + (bound - z_.avail_out));
        else
            out->clear();
        return ok;
    }

  private:
    z_stream z_{};
    bool ready_ = false;
    std::vector<uint8_t> scratch_;
};

// The zip entry checksum, in pieces zlib's length type holds.
uint32_t Checksum(const uint8_t* data, uint64_t n) {
    uLong crc = crc32_z(0, nullptr, 0);
    while (n > 0) {
        const uint64_t piece = n < (uint64_t(1) << 30) ? n : (uint64_t(1) << 30);
        crc = crc32_z(crc, data, z_size_t(piece));
        data += piece;
        n -= piece;
    }
    return uint32_t(crc);
}

constexpr size_t kDeflateChunk = 65536;

// The staged entry's raw deflate stream and checksum, chunk by chunk. A chunk
// whose bytes did not change since its piece was deflated keeps its blocks
// and checksum.
bool DeflateStaged(DeflateCache& c, uint64_t n, std::vector<uint8_t>* out, uint32_t* crc) {
    const size_t count = size_t((n + kDeflateChunk - 1) / kDeflateChunk);
    c.input.resize(size_t(n));
    c.stale.resize(count, 1);
    c.pieces.resize(count);
    c.crcs.resize(count);
    ChunkDeflater deflater;
    uLong whole = crc32_z(0, nullptr, 0);
    size_t total = 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t start = k * kDeflateChunk;
        const size_t length = std::min<size_t>(kDeflateChunk, size_t(n) - start);
        const size_t oldLength =
            start < c.deflatedSize ? std::min<size_t>(kDeflateChunk, size_t(c.deflatedSize) - start) : 0;
        if (c.stale[k] != 0 || oldLength != length) {
            if (!deflater.Piece(c.input.data() + start, length, Z_SYNC_FLUSH, &c.pieces[k])) {
                // Nothing kept is trusted after a failure.
                std::fill(c.stale.begin(), c.stale.end(), uint8_t(1));
                c.deflatedSize = 0;
                return false;
            }
            c.crcs[k] = Checksum(c.input.data() + start, length);
            c.stale[k] = 0;
        }
        whole = crc32_combine(whole, c.crcs[k], z_off_t(length));
        total += c.pieces[k].size();
    }
    c.deflatedSize = n;
    std::vector<uint8_t> last;
    if (!deflater.Piece(nullptr, 0, Z_FINISH, &last)) return false;
    out->clear();
    out->reserve(total + last.size());
    for (const std::vector<uint8_t>& piece : c.pieces)
        out->insert(out->end(), piece.begin(), piece.end());
    out->insert(out->end(), last.begin(), last.end());
    *crc = uint32_t(whole);
    return true;
}

} // namespace

struct ZipWriter {
    zip_source_t* image = nullptr; // the archive is made in memory
    zip_t* archive = nullptr;
    std::string path;
    std::string password;
    std::list<Deflated> entries; // until the archive is closed
    bool failed = false;
};

struct ZipReader {
    zip_t* archive = nullptr;
};

ZipWriter* CreateZip(const std::string& path, const char* password) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* image = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = nullptr;
    if (image) {
        zip_source_keep(image);
        archive = zip_open_from_source(image, ZIP_TRUNCATE, &error);
    }
    zip_error_fini(&error);
    if (!archive) {
        if (image) zip_source_free(image);
        return nullptr;
    }
    auto* zip = new ZipWriter;
    zip->image = image;
    zip->archive = archive;
    zip->path = path;
    zip->password = password ? password : "";
    return zip;
}

void StageEntryBytes(DeflateCache* cache, uint64_t offset, const void* data, uint64_t n) {
    if (!cache || n == 0) return;
    DeflateCache& c = *cache;
    const uint64_t end = offset + n;
    // Bytes new to the entry are zeros until compared below; their chunks are
    // stale anyway, as their length changed.
    if (c.input.size() < end) c.input.resize(size_t(end));
    const size_t chunks = size_t((end + kDeflateChunk - 1) / kDeflateChunk);
    if (c.stale.size() < chunks) c.stale.resize(chunks, 1);
    const auto* from = static_cast<const uint8_t*>(data);
    for (uint64_t at = offset; at < end;) {
        const size_t k = size_t(at / kDeflateChunk);
        const uint64_t stop = std::min<uint64_t>(uint64_t(k + 1) * kDeflateChunk, end);
        const size_t length = size_t(stop - at);
        uint8_t* into = c.input.data() + at;
        if (std::memcmp(into, from + (at - offset), length) != 0) {
            std::memcpy(into, from + (at - offset), length);
            c.stale[k] = 1;
        }
        at = stop;
    }
}

bool ZipAddStaged(ZipWriter* zip, const char* name, DeflateCache* cache, uint64_t n) {
    if (!zip || zip->failed) return false;
    if (!cache || n > cache->input.size()) {
        zip->failed = true;
        return false;
    }
    Deflated& entry = zip->entries.emplace_back();
    if (!DeflateStaged(*cache, n, &entry.bytes, &entry.crc)) {
        zip->entries.pop_back();
        zip->failed = true;
        return false;
    }
    entry.size = n;
    entry.made = time(nullptr);
    zip_source_t* src = zip_source_function(zip->archive, DeflatedSource, &entry);
    zip_int64_t index = src ? zip_file_add(zip->archive, name, src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (src) zip_source_free(src);
        zip->failed = true;
        return false;
    }
    if (zip_set_file_compression(zip->archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_encryption(zip->archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                zip->password.c_str()) != 0) {
        zip->failed = true;
        return false;
    }
    return true;
}

bool ZipAdd(ZipWriter* zip, const char* name, const void* data, uint64_t n) {
    if (!zip || zip->failed) return false;
    DeflateCache scratch;
    StageEntryBytes(&scratch, 0, data, n);
    return ZipAddStaged(zip, name, &scratch, n);
}

namespace {

bool SyncParentFolder(const std::string& enginePath) {
    std::string host = ResolvePath(enginePath.c_str());
    const size_t slash = host.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool TakeImage(zip_source_t* image, std::vector<uint8_t>* bytes) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(image, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > INT32_MAX) return false;
    bytes->resize(size_t(st.size));
    if (zip_source_open(image) != 0) return false;
    bool ok = zip_source_read(image, bytes->data(), st.size) == zip_int64_t(st.size);
    zip_source_close(image);
    return ok;
}

} // namespace

bool CloseZipWriter(ZipWriter* zip, int* error) {
    if (error) *error = 0;
    if (!zip) return false;
    bool ok = !zip->failed && zip_close(zip->archive) == 0;
    if (!ok) zip_discard(zip->archive);
    std::vector<uint8_t> bytes;
    ok = ok && TakeImage(zip->image, &bytes);
    // Written to a temporary file beside the target and renamed over it, so
    // a failed write leaves the old file whole.
    if (ok &&
        WriteWholeFile(zip->path.c_str(), bytes.data(), int32_t(bytes.size())) != int32_t(bytes.size())) {
        ok = false;
        if (error) *error = LastWriteError();
    }
    // The rename lives in the folder: synced too, a finished save survives a power loss.
    ok = ok && SyncParentFolder(zip->path);
    zip_source_free(zip->image);
    // The password does not outlive the writer in our memory.
    std::fill(zip->password.begin(), zip->password.end(), '\0');
    delete zip;
    return ok;
}

ZipReader* OpenZip(const std::string& path, const char* password) {
    int err = 0;
    // Only a regular file is opened: a pipe in a save's place would hold the open for good.
    const int fd = OpenRegularFile(path.c_str());
    if (fd < 0) return nullptr;
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) {
        close(fd);
        return nullptr;
    }
    if (zip_set_default_password(archive, password ? password : "") != 0) {
        zip_discard(archive);
        return nullptr;
    }
    auto* zip = new ZipReader;
    zip->archive = archive;
    return zip;
}

bool GetZipItem(ZipReader* zip, int32_t index, ZipItem* item) {
    if (!zip || !item) return false;
    if (index == -1) {
        zip_int64_t n = zip_get_num_entries(zip->archive, 0);
        if (n < 0 || n > INT32_MAX) return false;
        item->index = int32_t(n);
        item->name[0] = '\0';
        item->size = 0;
        return true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(zip->archive, zip_uint64_t(index), 0, &st) != 0) return false;
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME)) return false;
    item->index = index;
    std::strncpy(item->name, st.name, sizeof item->name - 1);
    item->name[sizeof item->name - 1] = '\0';
    item->size = st.size;
    return true;
}

namespace {

// Inflates the raw deflate stream read from f into out (exactly n bytes);
// false when the stream is damaged, ends early or runs past n.
bool InflateEntry(zip_file_t* f, uint8_t* out, uint64_t n) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    uint8_t in[65536];
    uint8_t extra;
    uint64_t got = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            const zip_int64_t r = zip_fread(f, in, sizeof in);
            if (r <= 0) break;
            z.next_in = in;
            z.avail_in = uInt(r);
        }
        // Past the stated size inflate writes into a spare byte, so a longer
        // stream is caught.
        const bool full = got == n;
        const uint64_t room = n - got;
        z.next_out = full ? &extra : out + got;
        z.avail_out = full ? 1u : room < (1u << 30) ? uInt(room) : (1u << 30);
        const uInt before = z.avail_out;
        status = inflate(&z, Z_NO_FLUSH);
        if (full && z.avail_out != before) status = Z_DATA_ERROR;
        if (!full) got += before - z.avail_out;
        if (status == Z_BUF_ERROR && z.avail_in == 0) status = Z_OK; // more input wanted
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && got == n;
}

} // namespace

bool UnzipItem(ZipReader* zip, int32_t index, void* buffer, uint64_t n) {
    ZipItem item;
    if (!GetZipItem(zip, index, &item) || item.size != n) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip->archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_CRC) ||
        !(st.valid & ZIP_STAT_COMP_METHOD))
        return false;
    // The entry is read decrypted but still compressed: zlib inflates it and
    // checks its checksum, several times faster than libzip's layers.
    zip_file_t* f = zip_fopen_index(zip->archive, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!f) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    bool ok = true;
    if (st.comp_method == ZIP_CM_DEFLATE) {
        ok = InflateEntry(f, out, n);
    } else if (st.comp_method == ZIP_CM_STORE) {
        uint64_t got = 0;
        while (ok && got < n) {
            const zip_int64_t r = zip_fread(f, out + got, n - got);
            ok = r > 0;
            if (ok) got += uint64_t(r);
        }
        // A read past the stated size must find nothing.
        uint8_t extra;
        ok = ok && zip_fread(f, &extra, 1) == 0;
    } else {
        ok = false;
    }
    if (zip_fclose(f) != 0) ok = false;
    return ok && Checksum(out, n) == uint32_t(st.crc);
}

void CloseZip(ZipReader* zip) {
    if (!zip) return;
    zip_discard(zip->archive);
    delete zip;
}
