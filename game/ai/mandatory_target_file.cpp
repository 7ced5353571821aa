#include "game/ai/mandatory_target_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/engine.h"

MandatoryThresholds gMandatory;

namespace {

constexpr MandatoryThresholds kDefaults = {{1000, 800, 600, 600, 25, 25, 200, 600},
                                           {3000, 2000, 1000, 20, 2000, 2000, 2000, 2000}};
constexpr size_t kMaxLine = 255;
// The file is a page of text; anything far larger is not ours.
constexpr int32_t kMaxFileSize = 1 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A plain decimal number with an optional sign and blanks around it; false
// for anything else ("1,000", "0x20", "", "12abc").
bool ParseValue(const char* p, int32_t* out) {
    while (IsBlank(*p))
        p++;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > INT32_MAX) v = INT32_MAX; // saturate rather than wrap
    }
    while (IsBlank(*p))
        p++;
    if (*p) return false;
    *out = int32_t(negative ? -v : v);
    return true;
}

void ParseLine(const char* line, size_t length) {
    const char* p = line;
    while (IsBlank(*p))
        p++;
    if (*p == 0 || *p == ';') return;
    int32_t* slot = nullptr;
    size_t keyLength = 0;
    if (std::strncmp(p, "AVALANCHE", 9) == 0 && length >= 12) {
        char d = p[9];
        keyLength = 10;
        if (d >= '1' && d <= '8')
            slot = &gMandatory.avalanche[d - '1'];
        else if (d == '9')
            slot = &gMandatory.avalanche[7]; // the ninth key names the eighth value
    } else if (std::strncmp(p, "OVERLORD", 8) == 0 && length >= 11) {
        char d = p[8];
        keyLength = 9;
        if (d >= '1' && d <= '8') slot = &gMandatory.overlord[d - '1'];
    }
    if (!slot) return;
    // The key ends at its digit: "AVALANCHE10:" is no key of ours.
    const char* q = p + keyLength;
    while (IsBlank(*q))
        q++;
    if (*q != ':') {
        if (*q) std::fprintf(stderr, "mandatory.txt: unknown key in \"%s\", line skipped\n", p);
        return;
    }
    int32_t value = 0;
    if (!ParseValue(q + 1, &value)) {
        std::fprintf(stderr, "mandatory.txt: \"%s\" is not a plain number, line skipped\n", q + 1);
        return;
    }
    *slot = value;
}

} // namespace

void SetDefaultMandatoryTargets() {
    gMandatory = kDefaults;
}

void ParseMandatoryTargets(const char* text, size_t length) {
    SetDefaultMandatoryTargets();
    char line[kMaxLine + 1];
    size_t i = 0;
    while (i < length) {
        size_t n = 0, full = 0;
        // A line ends at CR (with its LF) or at a lone LF.
        while (i < length && text[i] != '\r' && text[i] != '\n') {
            if (n < kMaxLine && text[i] != 0) line[n++] = text[i];
            full++;
            i++;
        }
        if (i < length && text[i] == '\r') i++;
        if (i < length && text[i] == '\n') i++;
        line[n] = 0;
        if (full > kMaxLine)
            std::fprintf(stderr, "mandatory.txt: a line of %zu characters is read as its first %zu\n", full,
                         kMaxLine);
        ParseLine(line, full < kMaxLine ? full : kMaxLine);
    }
}

void LoadMandatoryTargets() {
    SetDefaultMandatoryTargets();
    char path[512] = "";
    FindDataFile(path, sizeof path, FOLDER_DAT, false, "mandatory.txt");
    int32_t size = FileSize(path);
    if (size <= 0 || size > kMaxFileSize) return;
    std::vector<char> text(size_t(size) + 1, 0);
    if (!ReadWholeFile(path, text.data(), text.size(), false, 0)) return;
    ParseMandatoryTargets(text.data(), size_t(size));
}
