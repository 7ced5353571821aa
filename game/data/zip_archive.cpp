#include "game/data/zip_archive.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/data/deflate_stream.h"

namespace {

// The traditional PKWARE stream cipher. libzip runs it a byte at a time
// through zlib's checksum call, which was most of the cost of a save and of
// a load; this is the same cipher with an inline table step.
struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[i] = c;
        }
    }
};
constexpr CrcTable kCrcTable;

class ZipCipher {
  public:
    explicit ZipCipher(const std::string& password) {
        for (const char c : password)
            Update(uint8_t(c));
    }
    void Encrypt(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t plain = p[i];
            p[i] = plain ^ Stream();
            Update(plain);
        }
    }
    void Decrypt(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t plain = p[i] ^ Stream();
            p[i] = plain;
            Update(plain);
        }
    }
    ~ZipCipher() { key0_ = key1_ = key2_ = 0; }

  private:
    static uint32_t CrcStep(uint32_t crc, uint8_t b) {
        return kCrcTable.entry[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    uint8_t Stream() const {
        const uint32_t t = (key2_ | 2) & 0xFFFF;
        return uint8_t((t * (t ^ 1)) >> 8);
    }
    void Update(uint8_t plain) {
        key0_ = CrcStep(key0_, plain);
        key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
        key2_ = CrcStep(key2_, uint8_t(key1_ >> 24));
    }
    uint32_t key0_ = 0x12345678u, key1_ = 0x23456789u, key2_ = 0x34567890u;
};

constexpr size_t kCipherHeader = 12;

struct DosTime {
    uint16_t time = 0, date = 0;
};

DosTime ToDosTime(time_t t) {
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return {};
    const int year = tm.tm_year + 1900 < 1980 ? 0 : tm.tm_year + 1900 - 1980;
    return {uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2),
            uint16_t(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday)};
}

// An entry as it goes into the archive: the cipher's header and the
// encrypted deflate stream.
struct Entry {
    std::string name;
    std::vector<uint8_t> body;
    uint64_t size = 0; // uncompressed
    uint32_t crc = 0;
    DosTime made;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Encrypted, deflated, with a data descriptor; "fast" deflate in bits 1-2.
constexpr uint16_t kEntryFlags = 0x0D;
constexpr uint16_t kVersionNeeded = 20;
constexpr uint16_t kVersionMadeBy = 0x033F; // Unix
constexpr uint32_t kFileAttributes = 0100666u << 16;

// The fields a local header and a central directory entry share, from the
// version needed to the name's length.
void PutEntryFields(std::vector<uint8_t>& out, const Entry& e) {
    Put16(out, kVersionNeeded);
    Put16(out, kEntryFlags);
    Put16(out, 8); // deflate
    Put16(out, e.made.time);
    Put16(out, e.made.date);
    Put32(out, e.crc);
    Put32(out, uint32_t(e.body.size()));
    Put32(out, uint32_t(e.size));
    Put16(out, uint32_t(e.name.size()));
    Put16(out, 0); // no extra field
}

bool FillRandom(uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += got;
        n -= size_t(got);
    }
    return true;
}

} // namespace

struct ZipWriter {
    std::string path;
    std::string password;
    std::vector<Entry> entries;
    bool failed = false;
};

struct ZipReader {
    zip_t* archive = nullptr;
    std::string password;
};

ZipWriter* CreateZip(const std::string& path, const char* password) {
    auto* zip = new ZipWriter;
    zip->path = path;
    zip->password = password ? password : "";
    return zip;
}

bool ZipAdd(ZipWriter* zip, const char* name, const void* data, uint64_t n) {
    if (!zip || zip->failed) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Sizes stay inside the 32-bit fields of a plain archive.
    if (!name || n > 0x7FFFFFFFu || std::strlen(name) > 0xFFFF) {
        zip->failed = true;
        return false;
    }
    Entry e;
    e.name = name;
    e.size = n;
    e.crc = Crc32(bytes, size_t(n));
    e.made = ToDosTime(time(nullptr));
    const std::vector<uint8_t> deflated = DeflateRaw(bytes, size_t(n));
    e.body.resize(kCipherHeader + deflated.size());
    // Eleven random bytes, then the check byte: with a data descriptor it is
    // the high byte of the entry's time.
    if (!FillRandom(e.body.data(), kCipherHeader - 1)) {
        zip->failed = true;
        return false;
    }
    e.body[kCipherHeader - 1] = uint8_t(e.made.time >> 8);
    std::memcpy(e.body.data() + kCipherHeader, deflated.data(), deflated.size());
    ZipCipher(zip->password).Encrypt(e.body.data(), e.body.size());
    zip->entries.push_back(std::move(e));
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

// Local headers with their data and descriptors, the central directory and
// its end record; false when the archive outgrows a plain one.
bool LayOutArchive(const std::vector<Entry>& entries, std::vector<uint8_t>* out) {
    std::vector<uint8_t>& b = *out;
    uint64_t total = 22;
    for (const Entry& e : entries)
        total += 30 + 16 + 46 + 2 * e.name.size() + e.body.size();
    if (total > 0x7FFFFFFFu || entries.size() > 0xFFFF) return false;
    b.reserve(size_t(total));
    std::vector<uint32_t> offsets;
    for (const Entry& e : entries) {
        offsets.push_back(uint32_t(b.size()));
        Put32(b, 0x04034B50u);
        PutEntryFields(b, e);
        b.insert(b.end(), e.name.begin(), e.name.end());
        b.insert(b.end(), e.body.begin(), e.body.end());
        Put32(b, 0x08074B50u);
        Put32(b, e.crc);
        Put32(b, uint32_t(e.body.size()));
        Put32(b, uint32_t(e.size));
    }
    const uint32_t directory = uint32_t(b.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        Put32(b, 0x02014B50u);
        Put16(b, kVersionMadeBy);
        PutEntryFields(b, e);
        Put16(b, 0); // comment
        Put16(b, 0); // disk
        Put16(b, 0); // internal attributes
        Put32(b, kFileAttributes);
        Put32(b, offsets[i]);
        b.insert(b.end(), e.name.begin(), e.name.end());
    }
    const uint32_t directorySize = uint32_t(b.size()) - directory;
    Put32(b, 0x06054B50u);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, uint32_t(entries.size()));
    Put16(b, uint32_t(entries.size()));
    Put32(b, directorySize);
    Put32(b, directory);
    Put16(b, 0); // comment
    return true;
}

} // namespace

bool CloseZipWriter(ZipWriter* zip) {
    if (!zip) return false;
    std::vector<uint8_t> bytes;
    bool ok = !zip->failed && LayOutArchive(zip->entries, &bytes);
    // Written to a temporary file beside the target and renamed over it, so
    // a failed write leaves the old file whole.
    ok =
        ok && WriteWholeFile(zip->path.c_str(), bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size());
    // The rename lives in the folder: synced too, a finished save survives a power loss.
    ok = ok && SyncParentFolder(zip->path);
    // The password does not outlive the writer in our memory.
    std::fill(zip->password.begin(), zip->password.end(), '\0');
    delete zip;
    return ok;
}

ZipReader* OpenZip(const std::string& path, const char* password) {
    int err = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) return nullptr;
    auto* zip = new ZipReader;
    zip->archive = archive;
    zip->password = password ? password : "";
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

// An entry's stored bytes, decrypted as they are read.
class EntryStream {
  public:
    EntryStream(zip_file_t* f, ZipCipher* cipher) : f_(f), cipher_(cipher) {}
    // Up to n bytes; 0 at the end, -1 on a read fault.
    int64_t Read(uint8_t* out, uint64_t n) {
        const zip_int64_t r = zip_fread(f_, out, n);
        if (r > 0 && cipher_) cipher_->Decrypt(out, size_t(r));
        return r;
    }
    // Exactly n bytes.
    bool ReadAll(uint8_t* out, uint64_t n) {
        for (uint64_t got = 0; got < n;) {
            const int64_t r = Read(out + got, n - got);
            if (r <= 0) return false;
            got += uint64_t(r);
        }
        return true;
    }

  private:
    zip_file_t* f_;
    ZipCipher* cipher_;
};

// Inflates the raw deflate stream into out (exactly n bytes); false when the
// stream is damaged, ends early or runs past n.
bool InflateEntry(EntryStream& in, uint8_t* out, uint64_t n) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    uint8_t chunk[65536];
    uint8_t extra;
    uint64_t got = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            const int64_t r = in.Read(chunk, sizeof chunk);
            if (r <= 0) break;
            z.next_in = chunk;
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

// Exactly n bytes and nothing after them.
bool ReadExactly(EntryStream& in, uint8_t* out, uint64_t n) {
    uint8_t extra;
    return in.ReadAll(out, n) && in.Read(&extra, 1) == 0;
}

} // namespace

namespace {

// libzip's own layers, for what the fast path leaves to it: its raw reads of
// a stored encrypted entry check the checksum of the encrypted bytes.
bool UnzipThroughLibzip(ZipReader* zip, zip_uint64_t index, uint8_t* out, uint64_t n) {
    zip_file_t* f = zip_fopen_index_encrypted(zip->archive, index, 0, zip->password.c_str());
    if (!f) return false;
    EntryStream in(f, nullptr);
    // libzip verifies the checksum at the end of the entry.
    bool ok = ReadExactly(in, out, n);
    if (zip_fclose(f) != 0) ok = false;
    return ok;
}

} // namespace

bool UnzipItem(ZipReader* zip, int32_t index, void* buffer, uint64_t n) {
    ZipItem item;
    if (!GetZipItem(zip, index, &item) || item.size != n) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_uint64_t at = zip_uint64_t(index);
    if (zip_stat_index(zip->archive, at, 0, &st) != 0) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    const zip_uint64_t known =
        ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
    const bool encrypted = st.encryption_method == ZIP_EM_TRAD_PKWARE;
    if ((st.valid & known) != known || st.comp_method != ZIP_CM_DEFLATE || n == 0 ||
        (!encrypted && st.encryption_method != ZIP_EM_NONE))
        return UnzipThroughLibzip(zip, at, out, n);
    // A deflated entry is read as it is stored: the cipher, inflate and the
    // checksum are ours and zlib's, several times faster than libzip's layers.
    zip_file_t* f = zip_fopen_index(zip->archive, at, ZIP_FL_ENCRYPTED);
    if (!f) return false;
    ZipCipher cipher(zip->password);
    EntryStream in(f, encrypted ? &cipher : nullptr);
    bool ok = true;
    if (encrypted) {
        // The password is checked as libzip checks it: the header's last byte
        // is the high byte of the entry's time or of its checksum.
        uint8_t header[kCipherHeader];
        ok = in.ReadAll(header, kCipherHeader);
        const uint8_t check = header[kCipherHeader - 1];
        ok = ok && (check == uint8_t(ToDosTime(st.mtime).time >> 8) || check == uint8_t(st.crc >> 24));
    }
    ok = ok && InflateEntry(in, out, n);
    if (zip_fclose(f) != 0) ok = false;
    return ok && Crc32(out, size_t(n)) == uint32_t(st.crc);
}

void CloseZip(ZipReader* zip) {
    if (!zip) return;
    zip_discard(zip->archive);
    std::fill(zip->password.begin(), zip->password.end(), '\0');
    delete zip;
}
