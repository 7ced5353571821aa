#include "game/data/zip_archive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/data/deflate_stream.h"

namespace {

// An entry deflated by our own encoder, handed to libzip as data already
// compressed: general-purpose deflate is slow on tables that are mostly
// zeros, and a save is written every day.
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

bool ZipAdd(ZipWriter* zip, const char* name, const void* data, uint64_t n) {
    if (!zip || zip->failed) return false;
    Deflated& entry = zip->entries.emplace_back();
    entry.bytes = DeflateRaw(static_cast<const uint8_t*>(data), size_t(n));
    entry.size = n;
    entry.crc = Crc32(static_cast<const uint8_t*>(data), size_t(n));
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

bool CloseZipWriter(ZipWriter* zip) {
    if (!zip) return false;
    bool ok = !zip->failed && zip_close(zip->archive) == 0;
    if (!ok) zip_discard(zip->archive);
    std::vector<uint8_t> bytes;
    ok = ok && TakeImage(zip->image, &bytes);
    // Written to a temporary file beside the target and renamed over it, so
    // a failed write leaves the old file whole.
    ok =
        ok && WriteWholeFile(zip->path.c_str(), bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size());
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
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) return nullptr;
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
    // our own checksum checks it, several times faster than libzip's layers.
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
    return ok && Crc32(out, size_t(n)) == uint32_t(st.crc);
}

void CloseZip(ZipReader* zip) {
    if (!zip) return;
    zip_discard(zip->archive);
    delete zip;
}
