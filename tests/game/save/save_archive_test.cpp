/*
 * Tests saving to and loading from password-protected zip archives, both through the save calls
 * and through the zip writer and reader beneath them. The save tests share one global set of
 * blocks and one table describing it: a test fills the blocks with a seeded pattern, writes or
 * forges an archive, then checks the returned status and which bytes of the blocks changed.
 * Loading takes two steps, since the header read yields the data size that the data read must be
 * given. Forged archives are built record by record, so that ids, lengths and counts can disagree
 * with the table. The last three tests leave the table out and check how entries are packed and
 * how a deflate cache behaves when reused from one archive to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "game/save/save_archive.h"
#include "game/save/zip_archive.h"

namespace fs = std::filesystem;

namespace {

// The semicolon would end the shell command in the unzip test, so the password has to stay in
// single quotes there.
constexpr const char* kPassword = "test;pw@42";

// The archive's first entry holds exactly want: a spare byte past it catches
// an entry that runs long.
void ExpectFirstEntryIs(const std::string& path, const std::vector<uint8_t>& want, const std::string& what) {
    // A failed ASSERT leaves only this helper, and the calling test runs on with its next step.
    ZipReader* in = OpenZip(path, kPassword);
    ASSERT_NE(in, nullptr) << what;
    std::vector<uint8_t> back(want.size() + 1, 0xEE);
    EXPECT_TRUE(UnzipItem(in, 0, back.data(), want.size())) << what;
    EXPECT_TRUE(std::equal(want.begin(), want.end(), back.begin())) << what;
    CloseZip(in);
}

// A small table in the shape of the game's: a description, a scalar count,
// a counted block, a fixed block, an unallocated row and a repeated id.
struct Blocks {
    uint8_t header[kSaveHeaderSize];
    uint32_t count;
    // Ten records of 12 bytes. The table row's 12 and 120 and the limit in CheckCount have to
    // change together with this size.
    uint8_t counted[10 * 12];
    uint8_t fixed[1000];
    uint8_t repeated[16];
    uint8_t unallocated[8];
    uint8_t second[4];
};
// Shared by the tests through gTable, so a test that depends on its contents calls Fill first
// instead of relying on what an earlier test left.
Blocks gB;

// Row 24 saves as many 12-byte records as gB.count says, so a count of 6 gives 72 of its 120
// bytes. The all-zero row shows that rows after an empty one are still saved, and row 22 has no
// address, so it is neither written nor loaded. Both rows of id 49 are written, but on loading
// only the first receives data.
SaveBlock gTable[] = {
    {38, 3000, 0, 3000, nullptr, gB.header}, {5, 4, 0, 4, nullptr, &gB.count},
    {0, 0, 0, 0, nullptr, nullptr},          {24, 0, 12, 120, &gB.count, gB.counted},
    {19, 1000, 0, 1000, nullptr, gB.fixed},  {22, 8, 0, 8, nullptr, nullptr},
    {49, 16, 0, 16, nullptr, gB.repeated},   {49, 4, 0, 4, nullptr, gB.second},
};
// Counts the empty and the unallocated row too, which makes 8.
constexpr int32_t kRows = int32_t(sizeof gTable / sizeof gTable[0]);

// Handed to ReadSaveData to judge the count while it is still staged. It reads 4 bytes from row 1,
// so the count row must stay second in gTable. A count of 11 is refused here, before any block has
// been overwritten.
bool CheckCount(const SaveBlock* table, const SaveRecordView* records, int32_t n) {
    uint32_t count = 0;
    return StagedValue(table, records, n, 1, 0, &count, 4) && count <= 10;
}

// The i >> 8 term keeps the pattern from repeating every 256 bytes, so data landing 256 bytes off
// is noticed: with seed 11, byte 0 is 11 and byte 256 is 12.
void Fill(uint8_t seed) {
    auto* p = reinterpret_cast<uint8_t*>(&gB);
    for (size_t i = 0; i < sizeof gB; i++)
        p[i] = uint8_t(seed + i * 7 + (i >> 8));
    // Must come after the pattern loop, which leaves arbitrary bytes in the count. Six stays
    // within the ten records that the counted block can hold.
    gB.count = 6;
    std::snprintf(reinterpret_cast<char*>(gB.header), 1000, "comment %u", seed);
    // Puts a zero at the end of each 1000-byte part of the header, so text in one part cannot run
    // on into the next.
    gB.header[999] = gB.header[1999] = gB.header[2999] = 0;
}

// Wipes the directory first, which lets tests count the files in it and lets a rerun start clean.
// Each test needs a name of its own, or it would delete another's files.
std::string TempDir(const char* name) {
    fs::path dir = fs::path(KSV_BINARY_DIR) / "test-tmp" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A file that cannot be opened gives an empty vector, so callers check the size or the contents
// before indexing.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Low byte first. There is no bounds check: at + 1 must lie inside b.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
// The upper half is widened before the shift, since a uint16_t promoted to int could overflow when
// moved up 16 bits.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16;
}

// Writes n as the record's length without comparing it to bytes.size(), which is how a test forges
// a record that claims more than it carries. Id 5 with length 4 starts 05 00 00 00 04 00 00 00.
void PutRecord(std::vector<uint8_t>& data, uint32_t id, const std::vector<uint8_t>& bytes, uint32_t n) {
    for (uint32_t v : {id, n})
        for (int k = 0; k < 4; k++)
            data.push_back(uint8_t(v >> (8 * k)));
    data.insert(data.end(), bytes.begin(), bytes.end());
}

// An archive of our own making with raw data entry bytes.
void WriteRawSave(const std::string& path, const std::vector<uint8_t>& data, const char* password = kPassword,
                  uint32_t headerSize = kSaveHeaderSize, const char* dataName = "data") {
    // The header must be at least 3 bytes long to take the "raw" mark. A different headerSize or
    // dataName produces an archive that opens as a zip but has the wrong layout.
    std::vector<uint8_t> header(headerSize, 0);
    std::memcpy(header.data(), "raw", 3);
    ZipWriter* zip = CreateZip(path, password);
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(ZipAdd(zip, "header", header.data(), header.size()));
    ASSERT_TRUE(ZipAdd(zip, dataName, data.data(), data.size()));
    ASSERT_TRUE(CloseZipWriter(zip));
}

TEST(SaveArchive, RoundTripRestoresEveryBlock) {
    std::string path = TempDir("roundtrip") + "/save003.ksv";
    Fill(11);
    ASSERT_EQ(WriteSaveArchive(path, kPassword, gTable, kRows, gB.header), SaveStatus::Ok);
    Blocks saved = gB;
    // With the blocks cleared, whatever matches the saved copy later can only have come from the
    // archive. The mark in the unallocated block must survive, as its row has no address.
    std::memset(&gB, 0, sizeof gB);
    gB.unallocated[0] = 0x5a;

    uint8_t header[kSaveHeaderSize] = {};
    uint32_t size = 0;
    ASSERT_EQ(ReadSaveHeader(path, kPassword, header, &size), SaveStatus::Ok);
    EXPECT_EQ(std::memcmp(header, saved.header, kSaveHeaderSize), 0);
    // Header mode leaves the blocks alone.
    EXPECT_EQ(gB.count, 0u);
    // 3000 + 4 + 6 x 12 + 1000 + 16 + 4 bytes in six records.
    EXPECT_EQ(size, 3000u + 4 + 72 + 1000 + 16 + 4 + 6 * 8);

    // The size from the header read is passed on unchanged: 4096 bytes of blocks and 48 of record
    // heads, 4144 in all.
    ASSERT_EQ(ReadSaveData(path, kPassword, size, gTable, kRows, CheckCount), SaveStatus::Ok);
    EXPECT_EQ(std::memcmp(gB.header, saved.header, sizeof gB.header), 0);
    EXPECT_EQ(gB.count, saved.count);
    EXPECT_EQ(std::memcmp(gB.counted, saved.counted, 72), 0);
    // Beyond the count nothing was saved.
    EXPECT_EQ(gB.counted[72], 0);
    EXPECT_EQ(std::memcmp(gB.fixed, saved.fixed, sizeof gB.fixed), 0);
    EXPECT_EQ(std::memcmp(gB.repeated, saved.repeated, sizeof gB.repeated), 0);
    // The second record of id 49 is stepped over: the first one's row keeps it.
    EXPECT_EQ(std::memcmp(gB.second, "\0\0\0\0", 4), 0);
    EXPECT_EQ(gB.unallocated[0], 0x5a);
}

TEST(SaveArchive, ZipToolOpensItAndEntriesAreAsLaidDown) {
    std::string dir = TempDir("ziptool");
    std::string path = dir + "/save007.ksv";
    Fill(3);
    ASSERT_EQ(WriteSaveArchive(path, kPassword, gTable, kRows, gB.header), SaveStatus::Ok);
    // Has to run before unzip creates its out directory beside the archive. A single entry means
    // the save left no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    std::string cmd = "unzip -qq -o -P '" + std::string(kPassword) + "' '" + path + "' -d '" + dir + "/out'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<uint8_t> header = ReadFile(dir + "/out/header");
    ASSERT_EQ(header.size(), kSaveHeaderSize);
    EXPECT_EQ(std::memcmp(header.data(), gB.header, kSaveHeaderSize), 0);

    // Records in table order, low byte first; the second id 49 is there too.
    std::vector<uint8_t> data = ReadFile(dir + "/out/data");
    // The rows of gTable in order, without the empty one and the one that has no address.
    struct Expect {
        uint32_t id, n;
        const void* bytes;
    } expect[] = {{38, 3000, gB.header}, {5, 4, &gB.count},     {24, 72, gB.counted},
                  {19, 1000, gB.fixed},  {49, 16, gB.repeated}, {49, 4, gB.second}};
    size_t pos = 0;
    for (const Expect& e : expect) {
        ASSERT_LE(pos + 8, data.size());
        EXPECT_EQ(U32(data, pos), e.id);
        ASSERT_EQ(U32(data, pos + 4), e.n) << e.id;
        EXPECT_EQ(std::memcmp(data.data() + pos + 8, e.bytes, e.n), 0) << e.id;
        pos += 8 + e.n;
    }
    // Nothing may follow the last record, neither padding nor an end mark.
    EXPECT_EQ(pos, data.size());

    // A wrong password does not open it.
    std::string bad = "unzip -qq -o -P wrong '" + path + "' -d '" + dir + "/bad' >/dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);

    // Central directory: "header" then "data", deflated, encrypted, with data
    // descriptors (flag bits 0 and 3), in the local headers as well.
    std::vector<uint8_t> zip = ReadFile(path);
    ASSERT_GE(zip.size(), 22u);
    // The end record is 22 bytes long only when the archive carries no comment, so finding its
    // signature here also shows that there is none.
    size_t eocd = zip.size() - 22;
    ASSERT_EQ(U32(zip, eocd), 0x06054b50u);
    EXPECT_EQ(U16(zip, eocd + 10), 2);
    // Offset 16 of the end record holds where the central directory starts; offset 10 above holds
    // the number of entries.
    size_t cd = U32(zip, eocd + 16);
    const char* names[] = {"header", "data"};
    for (const char* name : names) {
        ASSERT_EQ(U32(zip, cd), 0x02014b50u);
        uint16_t flags = U16(zip, cd + 8), method = U16(zip, cd + 10);
        uint16_t nameLen = U16(zip, cd + 28);
        size_t local = U32(zip, cd + 42);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&zip[cd + 46]), nameLen), name);
        EXPECT_EQ(flags & 0x9, 0x9) << name;
        EXPECT_EQ(method, 8) << name;
        ASSERT_EQ(U32(zip, local), 0x04034b50u);
        // Flags and method sit 2 bytes earlier than in the central entry, which has one more
        // version field in front of them.
        EXPECT_EQ(U16(zip, local + 6) & 0x9, 0x9) << name;
        EXPECT_EQ(U16(zip, local + 8), 8) << name;
        // Central entries vary in length: 46 fixed bytes, then name, extra field and comment. For
        // "header" with neither of the last two the step is 52.
        cd += 46 + nameLen + U16(zip, cd + 30) + U16(zip, cd + 32);
    }
}

TEST(SaveArchive, FailedSaveKeepsThePreviousOne) {
    std::string dir = TempDir("failedsave");
    std::string path = dir + "/save001.ksv";
    Fill(1);
    ASSERT_EQ(WriteSaveArchive(path, kPassword, gTable, kRows, gB.header), SaveStatus::Ok);
    std::vector<uint8_t> before = ReadFile(path);
    // The old archive must be clearly larger than the 500-byte limit set below, otherwise the
    // second save might fit and never fail.
    ASSERT_GT(before.size(), 600u);
    // A disk that fills up half-way through the new archive.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write itself fails, and the save can report it.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Another seed, so that any part of the new save reaching the old file would show in the
    // comparison.
    Fill(2);
    SaveStatus st = WriteSaveArchive(path, kPassword, gTable, kRows, gB.header);
    // Restored before the checks, since the limit holds for every file this process writes, not
    // just the archive.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(st, SaveStatus::DiskFull);
    EXPECT_EQ(ReadFile(path), before);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(SaveArchive, CountsBeyondTheirBlockOrTheBufferAreNotSaved) {
    static uint32_t count;
    static uint8_t block[64];
    // Four records of 16 bytes fill the block. A count of 5 needs 80 bytes and is refused, while 4
    // needs exactly 64 and must pass.
    SaveBlock table[] = {{24, 0, 16, 64, &count, block}};
    std::string path = TempDir("toolarge") + "/save.ksv";
    for (uint32_t n : {5u, 2000000u}) {
        count = n;
        EXPECT_EQ(WriteSaveArchive(path, kPassword, table, 1, gB.header), SaveStatus::TooLarge) << n;
        EXPECT_FALSE(fs::exists(path));
    }
    count = 4;
    EXPECT_EQ(WriteSaveArchive(path, kPassword, table, 1, gB.header), SaveStatus::Ok);
}

std::vector<uint8_t> Bytes(uint32_t n, uint8_t v) {
    return std::vector<uint8_t>(n, v);
}

// Every block of the small table, whole, with count records counted
// (clamped to its block when written).
std::vector<uint8_t> WholeRecords(uint32_t count) {
    std::vector<uint8_t> d;
    PutRecord(d, 38, Bytes(3000, 1), 3000);
    // Only the low byte of count is stored, so callers keep it below 256.
    PutRecord(d, 5, {uint8_t(count), 0, 0, 0}, 4);
    // For a count of 11 the record still holds 120 bytes, a full block, so the count itself is the
    // only thing wrong with the save.
    const uint32_t n = std::min<uint32_t>(count, 10) * 12;
    PutRecord(d, 24, Bytes(n, 2), n);
    PutRecord(d, 19, Bytes(1000, 4), 1000);
    // The second row of id 49 gets no record of its own; a save without it still counts as
    // complete.
    PutRecord(d, 49, Bytes(16, 3), 16);
    return d;
}

// Bad archives: each must refuse (or skip a record) and never touch a block
// it does not load.
TEST(SaveArchive, BadArchives) {
    std::string dir = TempDir("bad");
    std::string good = dir + "/good.ksv";
    Fill(9);
    ASSERT_EQ(WriteSaveArchive(good, kPassword, gTable, kRows, gB.header), SaveStatus::Ok);
    std::vector<uint8_t> goodBytes = ReadFile(good);
    uint8_t goodHeader[kSaveHeaderSize];
    // Used for the data read when a case's header read fails and so gives no size.
    uint32_t goodSize = 0;
    ASSERT_EQ(ReadSaveHeader(good, kPassword, goodHeader, &goodSize), SaveStatus::Ok);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        SaveStatus status;
    };
    std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, SaveStatus::Missing},
        {"empty file", [](const std::string& p) { WriteFile(p, {}); }, SaveStatus::Unreadable},
        {"not a zip", [](const std::string& p) { WriteFile(p, Bytes(5000, 'x')); }, SaveStatus::Unreadable},
        {"wrong password", [&](const std::string& p) { WriteFile(p, goodBytes); }, SaveStatus::Unreadable},
        {"truncated file",
         [&](const std::string& p) {
             // Cutting the second half off also loses the central directory, which stands at the
             // end of a zip.
             WriteFile(p, std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2));
         },
         SaveStatus::Unreadable},
        {"corrupt data",
         [&](const std::string& p) {
             std::vector<uint8_t> b = goodBytes;
             for (size_t i = b.size() / 2 - 30; i < b.size() / 2 + 30; i++)
                 b[i] ^= 0x55;
             WriteFile(p, b);
         },
         SaveStatus::Unreadable},
        {"wrong checksum",
         [&](const std::string& p) {
             // The data entry's checksum, in the central directory, its local
             // header and its data descriptor: the bytes themselves inflate cleanly.
             std::vector<uint8_t> b = goodBytes;
             // Starts at the directory entry of "header" and steps over it to reach that of
             // "data".
             size_t cd = U32(b, b.size() - 22 + 16);
             cd += 46 + U16(b, cd + 28) + U16(b, cd + 30) + U16(b, cd + 32);
             ASSERT_EQ(U32(b, cd), 0x02014b50u);
             const size_t local = U32(b, cd + 42);
             // The descriptor follows the packed bytes: 30 fixed bytes of local header, then name,
             // extra field and compressed size. That size is taken from the central directory,
             // because an entry with a descriptor need not have it in its local header.
             const size_t descriptor = local + 30 + U16(b, local + 26) + U16(b, local + 28) + U32(b, cd + 20);
             // The descriptor's signature is optional in the zip format, and the checksum is at
             // offset 4 only when it is there.
             ASSERT_EQ(U32(b, descriptor), 0x08074b50u);
             for (size_t at : {cd + 16, local + 14, descriptor + 4})
                 b[at] ^= 1;
             WriteFile(p, b);
         },
         SaveStatus::Unreadable},
        {"short header entry", [](const std::string& p) { WriteRawSave(p, Bytes(8, 0), kPassword, 100); },
         SaveStatus::BadLayout},
        {"foreign entry names",
         [](const std::string& p) { WriteRawSave(p, Bytes(8, 0), kPassword, 3000, "x"); },
         SaveStatus::BadLayout},
        {"record past the end",
         [](const std::string& p) {
             std::vector<uint8_t> d;
             PutRecord(d, 5, Bytes(4, 1), 4);
             // Claims 500 bytes where only 10 follow.
             PutRecord(d, 19, Bytes(10, 2), 500);
             WriteRawSave(p, d);
         },
         SaveStatus::Truncated},
        {"cut inside a record head",
         [](const std::string& p) {
             std::vector<uint8_t> d;
             PutRecord(d, 5, Bytes(4, 1), 4);
             // One byte of the 8 that make up a record head.
             d.push_back(19);
             WriteRawSave(p, d);
         },
         SaveStatus::Truncated},
        {"bad count",
         [](const std::string& p) {
             std::vector<uint8_t> d = WholeRecords(11);
             WriteRawSave(p, d);
         },
         SaveStatus::BadValue},
        {"empty data entry", [](const std::string& p) { WriteRawSave(p, {}); }, SaveStatus::Incomplete},
        {"a block left out",
         [](const std::string& p) {
             std::vector<uint8_t> d;
             PutRecord(d, 38, Bytes(3000, 1), 3000);
             PutRecord(d, 5, {2, 0, 0, 0}, 4);
             PutRecord(d, 24, Bytes(24, 2), 24);
             PutRecord(d, 49, Bytes(16, 3), 16);
             WriteRawSave(p, d);
         },
         SaveStatus::Incomplete},
        {"cut between two records",
         [](const std::string& p) {
             // Whole records up to the last one, which is not there.
             const std::vector<uint8_t> whole = WholeRecords(2);
             // The cut falls after 4060 bytes, exactly at the end of record 19. No record is
             // damaged, so the load can notice only that id 49 never came.
             WriteRawSave(p, std::vector<uint8_t>(whole.begin(),
                                                  whole.begin() + 8 + 3000 + 8 + 4 + 8 + 24 + 8 + 1000));
         },
         SaveStatus::Incomplete},
        {"a record shorter than its block",
         [](const std::string& p) {
             std::vector<uint8_t> d;
             PutRecord(d, 38, Bytes(3000, 1), 3000);
             PutRecord(d, 5, {2, 0, 0, 0}, 4);
             PutRecord(d, 24, Bytes(24, 2), 24);
             PutRecord(d, 19, Bytes(10, 4), 10);
             PutRecord(d, 49, Bytes(16, 3), 16);
             WriteRawSave(p, d);
         },
         SaveStatus::Incomplete},
        {"a counted block not of its count",
         [](const std::string& p) {
             std::vector<uint8_t> d;
             PutRecord(d, 38, Bytes(3000, 1), 3000);
             // Three records would need 36 bytes, but the record of id 24 below brings 24.
             PutRecord(d, 5, {3, 0, 0, 0}, 4);
             PutRecord(d, 24, Bytes(24, 2), 24);
             PutRecord(d, 19, Bytes(1000, 4), 1000);
             PutRecord(d, 49, Bytes(16, 3), 16);
             WriteRawSave(p, d);
         },
         SaveStatus::Incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/case.ksv";
        // Removes the archive of the previous case; "missing" writes nothing and depends on this.
        fs::remove(path);
        c.make(path);
        Fill(77);
        Blocks before = gB;
        const char* pw = std::string(c.name) == "wrong password" ? "not the password" : kPassword;
        uint8_t header[kSaveHeaderSize];
        // Header and size start with known values, so that a failed header read can be shown to
        // have left both alone.
        std::memcpy(header, before.header, kSaveHeaderSize);
        uint32_t size = 12345;
        SaveStatus st = ReadSaveHeader(path, pw, header, &size);
        if (st == SaveStatus::Ok) {
            st = ReadSaveData(path, pw, size, gTable, kRows, CheckCount);
        } else {
            EXPECT_EQ(size, 12345u);
            EXPECT_EQ(std::memcmp(header, before.header, kSaveHeaderSize), 0);
            // The data read must reach the same verdict on its own, without relying on the header
            // read having been made first.
            EXPECT_EQ(ReadSaveData(path, pw, goodSize, gTable, kRows, CheckCount), st);
        }
        EXPECT_EQ(st, c.status) << SaveStatusText(st);
        EXPECT_EQ(std::memcmp(&gB, &before, sizeof gB), 0) << "a refused load touched a block";
    }
}

// Records the walk steps over, while the rest of the save loads.
TEST(SaveArchive, SkippedRecordsLeaveTheNextOnesReadable) {
    std::string path = TempDir("skip") + "/save.ksv";
    std::vector<uint8_t> d;
    PutRecord(d, 5, Bytes(5, 1), 5);     // above its maxSize of 4
    PutRecord(d, 777, Bytes(30, 2), 30); // no row has this id
    PutRecord(d, 22, Bytes(8, 3), 8);    // its row has no address
    PutRecord(d, 19, Bytes(1000, 4), 1000);
    PutRecord(d, 5, {7, 0, 0, 0}, 4); // first fitting record of id 5
    PutRecord(d, 38, Bytes(3000, 8), 3000);
    PutRecord(d, 24, Bytes(84, 9), 84); // 7 counted records
    PutRecord(d, 5, {9, 0, 0, 0}, 4);   // repeat: stepped over
    PutRecord(d, 0xFFFFFFFFu, Bytes(3, 5), 3);
    PutRecord(d, 49, Bytes(16, 6), 16);
    WriteRawSave(path, d);
    Fill(5);
    Blocks before = gB;
    // The data entry is exactly d, so its length serves as the size and no header read is needed.
    ASSERT_EQ(ReadSaveData(path, kPassword, uint32_t(d.size()), gTable, kRows, CheckCount), SaveStatus::Ok);
    // Fill left 6 here and the last record of id 5 says 9, so 7 can only come from the first
    // record that fits. The 84 bytes of id 24 agree with it, at 7 x 12.
    EXPECT_EQ(gB.count, 7u);
    EXPECT_EQ(std::memcmp(gB.fixed, Bytes(1000, 4).data(), 1000), 0);
    EXPECT_EQ(std::memcmp(gB.counted, Bytes(84, 9).data(), 84), 0);
    EXPECT_EQ(std::memcmp(gB.counted + 84, before.counted + 84, sizeof gB.counted - 84), 0);
    EXPECT_EQ(std::memcmp(gB.repeated, Bytes(16, 6).data(), 16), 0);
    EXPECT_EQ(std::memcmp(gB.header, Bytes(3000, 8).data(), sizeof gB.header), 0);
    EXPECT_EQ(std::memcmp(gB.unallocated, before.unallocated, sizeof gB.unallocated), 0);
}

TEST(SaveArchive, DataSizeMustMatchTheArchive) {
    std::string path = TempDir("sizematch") + "/save.ksv";
    Fill(4);
    ASSERT_EQ(WriteSaveArchive(path, kPassword, gTable, kRows, gB.header), SaveStatus::Ok);
    uint8_t header[kSaveHeaderSize];
    uint32_t size = 0;
    ASSERT_EQ(ReadSaveHeader(path, kPassword, header, &size), SaveStatus::Ok);
    Blocks before = gB;
    // One byte short, one byte long, more than the save buffer holds, and zero: each is refused
    // before a block is touched.
    for (uint32_t wrong : {size - 1, size + 1, kSaveBufferSize + 1, 0u}) {
        EXPECT_EQ(ReadSaveData(path, kPassword, wrong, gTable, kRows, CheckCount), SaveStatus::SizeMismatch)
            << wrong;
    }
    EXPECT_EQ(std::memcmp(&gB, &before, sizeof gB), 0);
}

} // namespace

// Saved tables are mostly zeros with a few fields set: they must pack small and
// come back exactly, whatever their length.
TEST(SaveArchive, MostlyZeroTablesPackSmallAndReadBackExactly) {
    const std::string dir = TempDir("packing");
    // The lengths cover nothing, a single byte, both sides of a full 65536-byte chunk, and 6 MiB
    // spanning many chunks.
    for (const size_t n : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(6) << 20}) {
        std::vector<uint8_t> data(n, 0);
        uint32_t state = 2463534242u;
        // A fixed start gives the same bytes on every run. The high byte of the state is used,
        // since the low bits of such a generator repeat after short cycles.
        for (size_t i = 0; i < n; i += 84) {
            state = state * 1664525u + 1013904223u;
            data[i] = uint8_t(state >> 24);
            // The guard matters for short tables: with n = 1, index 7 lies outside the data.
            if (i + 7 < n) data[i + 7] = uint8_t(i / 84);
        }
        const std::string path = dir + "/pack" + std::to_string(n) + ".ksv";
        ZipWriter* zip = CreateZip(path, kPassword);
        ASSERT_NE(zip, nullptr);
        ASSERT_TRUE(ZipAdd(zip, "data", data.data(), data.size())) << n;
        ASSERT_TRUE(CloseZipWriter(zip)) << n;
        // At most 2 bytes in 84 are set, so a tenth of the length is ample. The 400 covers the
        // zip's own structures, which are all there is when n is 0.
        EXPECT_LT(fs::file_size(path), n / 10 + 400) << n;
        ExpectFirstEntryIs(path, data, std::to_string(n));
    }
}

// The daily save deflates only the chunks that changed since the previous one:
// whatever changed (a byte, the length, nothing), it reads back exactly.
TEST(SaveArchive, ASaveAgainWithFewChangesReadsBackExactly) {
    const std::string dir = TempDir("cache");
    std::vector<uint8_t> data(300000, 0);
    for (size_t i = 0; i < data.size(); i += 97)
        data[i] = uint8_t(i / 97);
    // The changes add up, as each step alters what the one before left. With 65536-byte chunks,
    // byte 140000 lies in the third of five, so that step changes a single chunk in the middle.
    struct Step {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    } steps[] = {
        {"first", [](std::vector<uint8_t>&) {}},
        {"unchanged", [](std::vector<uint8_t>&) {}},
        {"one byte", [](std::vector<uint8_t>& d) { d[140000] ^= 0x5A; }},
        {"last chunk", [](std::vector<uint8_t>& d) { d.back() = 7; }},
        {"shorter", [](std::vector<uint8_t>& d) { d.resize(200000); }},
        {"longer", [](std::vector<uint8_t>& d) { d.resize(330000, 3); }},
        {"a chunk long exactly", [](std::vector<uint8_t>& d) { d.resize(65536); }},
        {"empty", [](std::vector<uint8_t>& d) { d.clear(); }},
        {"again", [](std::vector<uint8_t>& d) { d.assign(70000, 9); }},
    };
    // Lives across the steps, so each archive is written with whatever the earlier ones left in
    // the cache.
    DeflateCache cache;
    for (const Step& step : steps) {
        step.change(data);
        const std::string path = dir + "/cache.ksv";
        ZipWriter* zip = CreateZip(path, kPassword);
        ASSERT_NE(zip, nullptr);
        StageEntryBytes(&cache, 0, data.data(), data.size());
        // The length decides where the entry ends: "shorter" stages 200000 bytes into a cache that
        // last served 300000.
        ASSERT_TRUE(ZipAddStaged(zip, "data", &cache, data.size())) << step.what;
        ASSERT_TRUE(CloseZipWriter(zip)) << step.what;
        ExpectFirstEntryIs(path, data, step.what);
    }
}

// The save gathers its records straight into the cache, piece by piece: the
// entry read back is what was staged, whatever was staged before it (an
// aborted gather included), and bytes never staged keep their last value.
TEST(SaveArchive, BytesStagedInPiecesReadBackExactly) {
    const std::string dir = TempDir("staged");
    struct Stage {
        uint64_t offset;
        uint64_t n;
        uint8_t seed;
    };
    struct Step {
        const char* what;
        // Applied in order before the entry is added; an empty list adds what the cache already
        // holds. Offset 131077 is 2 x 65536 + 5, inside the third chunk.
        std::vector<Stage> stages;
        int64_t add; // the entry's length, or -1: staged but never added
    } steps[] = {
        {"first, in pieces", {{0, 70000, 1}, {70000, 130000, 2}}, 200000},
        {"the same again", {{0, 70000, 1}, {70000, 130000, 2}}, 200000},
        {"one byte in a later chunk", {{131077, 1, 9}}, 200000},
        {"staged and never added", {{10, 5000, 4}}, -1},
        {"added after that without staging", {}, 200000},
        {"grown by a stage past the end", {{250000, 100, 5}}, 250100},
        {"cut to one chunk", {}, 65536},
        {"grown again past the cut", {{70000, 10, 6}}, 70010},
        {"empty", {}, 0},
    };
    DeflateCache cache;
    std::vector<uint8_t> model; // what the entry must hold
    for (const Step& step : steps) {
        for (const Stage& s : step.stages) {
            std::vector<uint8_t> bytes(s.n);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = (i % 7 == 0) ? uint8_t(s.seed + i / 7) : 0;
            StageEntryBytes(&cache, s.offset, bytes.data(), s.n);
            // Bytes between the old end and a later stage are expected to be zero: staging at
            // 250000 after an entry of 200000 leaves 50000 of them.
            if (model.size() < s.offset + s.n) model.resize(s.offset + s.n, 0);
            std::copy(bytes.begin(), bytes.end(), model.begin() + std::ptrdiff_t(s.offset));
        }
        // The model keeps these bytes, so the next step, which stages nothing, must find them in
        // its entry.
        if (step.add < 0) continue;
        // Cutting the model forgets the tail for good. After the cut to 65536, a stage at 70000
        // must leave zeros from 65536 to 69999, not the bytes staged there earlier.
        model.resize(size_t(step.add));
        const std::string path = dir + "/staged.ksv";
        ZipWriter* zip = CreateZip(path, kPassword);
        ASSERT_NE(zip, nullptr);
        ASSERT_TRUE(ZipAddStaged(zip, "data", &cache, uint64_t(step.add))) << step.what;
        ASSERT_TRUE(CloseZipWriter(zip)) << step.what;
        ExpectFirstEntryIs(path, model, step.what);
    }
    // An entry longer than what was staged is refused, not padded.
    ZipWriter* zip = CreateZip(dir + "/long.ksv", kPassword);
    // The last step added an entry of length 0, so even 10 bytes are more than the cache now
    // holds. Closing must fail as well, so that a refused entry cannot end in an archive reported
    // as good.
    ASSERT_NE(zip, nullptr);
    EXPECT_FALSE(ZipAddStaged(zip, "data", &cache, 10));
    EXPECT_FALSE(CloseZipWriter(zip));
}
