/*
 * Turns a format and a list of typed arguments into bounded text. FormatText has ParseFormat split
 * the format into records, then walks them: it copies the literal text in front of each, lets
 * MakePiece write the argument's text, has ApplyWidthAndPrecision pad and cut that, and appends
 * the result. The output and the current piece live in two static buffers that later calls reuse,
 * so two calls must not run at the same time. Vsprintf puts a size limit in front of this, and
 * AppendFormatArgs joins a formatted piece to a text that already exists.
 */
#include "engine/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The formatter's two work buffers: the output being built and one piece.
TextBuffer gFormatOut;
TextBuffer gFormatPiece;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads digits into a value that saturates instead of overflowing.
int32_t ReadNumber(const char* s, int32_t& pos) {
    int64_t v = 0;
    while (IsDigit(s[pos])) {
        // The clamp is applied at every digit, so v * 10 + 9 always fits in 64 bits; "99999999999"
        // gives 2147483647 and pos still ends behind the last digit.
        v = std::min<int64_t>(v * 10 + (s[pos] - '0'), 0x7FFFFFFF);
        ++pos;
    }
    return static_cast<int32_t>(v);
}

// Eight significant digits; fixed notation for exponents -1..7, else a signed
// three-digit exponent; trailing fraction zeros removed, the point kept.
void FormatFloat(double v, char (&out)[64]) {
    if (std::isnan(v)) {
        std::snprintf(out, sizeof out, "nan");
        return;
    }
    if (std::isinf(v)) {
        std::snprintf(out, sizeof out, v < 0 ? "-inf" : "inf");
        return;
    }
    // The exponent after rounding to eight digits decides the notation.
    std::snprintf(out, sizeof out, "%#.7e", v);
    char* e = std::strchr(out, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent >= -1 && exponent <= 7) {
        // 7 - exponent decimals keep eight significant digits: 1234.5 has exponent 3 and prints as
        // "1234.5000", then "1234.5". The '#' forces a point even with no decimals, and the point
        // stops the zero stripping; without it 10000000 would shrink to "1". A whole number keeps
        // its point, so 2 gives "2.".
        std::snprintf(out, sizeof out, "%#.*f", 7 - exponent, v);
        char* end = out + std::strlen(out);
        while (end > out && end[-1] == '0')
            --end;
        *end = 0;
        return;
    }
    if (!e) return;
    char* end = e;
    while (end > out && end[-1] == '0')
        --end;
    char exponentText[16];
    // The exponent was read before this, so its old text can be overwritten from the last kept
    // digit on: 1.5e-5 becomes "1.5e-005" and 1e10 becomes "1.e+010".
    std::snprintf(exponentText, sizeof exponentText, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    size_t room = sizeof out - static_cast<size_t>(end - out);
    std::snprintf(end, room, "%s", exponentText);
}

// A negative limit means a terminated string; otherwise the scan stops at limit, because a char
// array argument may fill its field without a terminating zero.
size_t BoundedLength(const char* s, int32_t limit) {
    if (!s) return 0;
    return limit < 0 ? std::strlen(s) : strnlen(s, static_cast<size_t>(limit));
}

// The text of one conversion into piece (at least size + 1 bytes).
void MakePiece(const FormatSpec& spec, const FmtArg* arg, int32_t size, char* piece) {
    piece[0] = 0;
    if (!arg) return;
    char number[64];
    switch (spec.kind) {
    case FMT_INTEGER: {
        int32_t v = 0;
        switch (arg->kind) {
        case FmtArg::kInt:
            v = arg->i;
            break;
        case FmtArg::kUInt:
            // Unsigned values go through the signed type, so 4294967295 prints as -1.
            v = static_cast<int32_t>(arg->u);
            break;
        case FmtArg::kChar:
            v = arg->c;
            break;
        case FmtArg::kDouble:
            // Written as a negated comparison so that NaN is refused along with values outside the
            // int32 range, for which the cast below would be undefined. The fraction is dropped:
            // 3.9 gives 3.
            if (!(std::fabs(arg->d) < 2147483648.0)) return;
            v = static_cast<int32_t>(arg->d);
            break;
        default:
            return;
        }
        std::snprintf(piece, static_cast<size_t>(size) + 1, "%d", v);
        return;
    }
    case FMT_CHARACTER: {
        uint32_t v = 0;
        switch (arg->kind) {
        case FmtArg::kInt:
            v = static_cast<uint32_t>(arg->i);
            break;
        case FmtArg::kUInt:
            v = arg->u;
            break;
        case FmtArg::kChar:
            v = static_cast<uint8_t>(arg->c);
            break;
        default:
            return;
        }
        piece[0] = static_cast<char>(v & 0xFF);
        piece[1] = 0;
        return;
    }
    case FMT_FLOAT: {
        double v = 0;
        switch (arg->kind) {
        case FmtArg::kInt:
            v = arg->i;
            break;
        case FmtArg::kUInt:
            v = static_cast<int32_t>(arg->u);
            break;
        case FmtArg::kChar:
            v = arg->c;
            break;
        case FmtArg::kDouble:
            v = arg->d;
            break;
        default:
            return;
        }
        FormatFloat(v, number);
        std::snprintf(piece, static_cast<size_t>(size) + 1, "%s", number);
        return;
    }
    case FMT_STRING: {
        if (arg->kind != FmtArg::kString || !arg->s) return;
        int32_t take = size;
        // Up to seven characters beyond the precision are copied so that a message number at the
        // end is still seen and removed. With precision 3, "abc%52@" is copied whole and cut back
        // to "abc" at its last '%'. ApplyWidthAndPrecision makes the final cut to the precision.
        if (spec.precision >= 1 && spec.precision + 7 < size) take = spec.precision + 7;
        size_t n = BoundedLength(arg->s, arg->strMax);
        n = std::min(n, static_cast<size_t>(take));
        std::memcpy(piece, arg->s, n);
        piece[n] = 0;
        // A message number at the end of a text that was itself formatted.
        if (n > 0 && piece[n - 1] == '@') {
            char* lastPercent = std::strrchr(piece, '%');
            if (lastPercent) *lastPercent = 0;
        }
        return;
    }
    default:
        return;
    }
}

// Pads first and cuts afterwards. Precision counts characters of the finished piece, not decimals:
// 3.14159 with "%.4f" becomes "3.14". An empty piece is padded like any other.
void ApplyWidthAndPrecision(const FormatSpec& spec, int32_t size, char* piece) {
    if (spec.kind == FMT_MESSAGE_NUMBER) return;
    int32_t len = static_cast<int32_t>(std::strlen(piece));
    int32_t width = std::min(spec.width, size); // anything longer is dropped whole anyway
    if (len < width) {
        int32_t pad = width - len;
        if (spec.kind == FMT_STRING && spec.flags == 1) {
            std::memset(piece + len, ' ', static_cast<size_t>(pad));
        } else {
            // Zero filling is chosen by a precision of at least 1, not by the '0' flag: 7 with
            // "%4.4d" gives "0007". Strings are filled with spaces, on the right only when '-' was
            // the last flag.
            char fill = (spec.precision >= 1 && spec.kind != FMT_STRING) ? '0' : ' ';
            std::memmove(piece + pad, piece, static_cast<size_t>(len));
            std::memset(piece, fill, static_cast<size_t>(pad));
        }
        len = width;
        piece[len] = 0;
    }
    if (spec.precision >= 1 && spec.precision < size && len > spec.precision) piece[spec.precision] = 0;
}

// Appends n characters when the output stays below size characters.
bool AppendWhole(char* out, int32_t& outLen, int32_t size, const char* text, int32_t n) {
    if (n <= 0) return false;
    if (outLen + n >= size) return false;
    std::memcpy(out + outLen, text, static_cast<size_t>(n));
    outLen += n;
    out[outLen] = 0;
    return true;
}

} // namespace

TextBuffer::~TextBuffer() {
    TextBufferFree(*this);
}

void TextBufferFree(TextBuffer& buffer) {
    std::free(buffer.text);
    buffer.text = nullptr;
    buffer.capacity = 0;
}

// Callers must compare the returned capacity with what they need: when the allocation fails, the
// old text and the old capacity stay in place. A fresh zeroed block is used so that the bytes
// behind the old text are zero.
int32_t TextBufferReserve(TextBuffer& buffer, int32_t n) {
    if (n <= buffer.capacity) return buffer.capacity;
    auto* fresh = static_cast<char*>(std::calloc(static_cast<size_t>(n), 1));
    if (!fresh) return buffer.capacity;
    if (buffer.text) std::memcpy(fresh, buffer.text, static_cast<size_t>(buffer.capacity));
    std::free(buffer.text);
    buffer.text = fresh;
    buffer.capacity = n;
    return n;
}

int32_t ParseFormat(const char* format, FormatSpec specs[kFormatMaxSpecs]) {
    if (!format) return 0;
    size_t length = strnlen(format, kFormatLimit);
    if (length >= static_cast<size_t>(kFormatLimit)) return -1;
    std::memset(&specs[0], 0, sizeof(FormatSpec));
    const auto len = static_cast<int32_t>(length);
    int32_t count = 0;
    int32_t pos = 0;
    // Stops at 49 conversions because the record behind the last one is zeroed as well and needs a
    // slot. Conversions beyond that remain in the text as literal characters.
    while (pos < len && count < kFormatMaxSpecs - 1) {
        // A '%' as the very last character has nothing to convert and counts as literal text.
        if (format[pos] != '%' || pos == len - 1) {
            ++pos;
            continue;
        }
        FormatSpec spec{};
        spec.start = pos;
        bool afterPoint = false;
        bool closed = false;
        int32_t q = pos + 1;
        int32_t number = 0;
        while (q < len && !closed) {
            char c = format[q];
            // Returning 0 discards the conversions found so far, so FormatText prints the whole
            // format unchanged. Bytes of 128 and above are refused whether char is signed or not:
            // they are either negative or greater than 'u'.
            if (c < 32 || c > 'u') return 0;
            switch (c) {
            case ' ':
                spec.flags = 4;
                ++q;
                break;
            case '+':
                spec.flags = 2;
                ++q;
                break;
            case '-':
                spec.flags = 1;
                ++q;
                break;
            // Only a leading zero arrives here, since ReadNumber consumes the zeros inside a
            // number such as 10. It replaces an earlier flag, also behind the point, so "%.0f"
            // leaves the precision at 0, meaning none.
            case '0':
                spec.flags = 3;
                ++q;
                break;
            case '.':
                afterPoint = true;
                ++q;
                break;
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                number = ReadNumber(format, q);
                if (afterPoint) {
                    spec.precision = number;
                } else {
                    spec.width = number;
                }
                break;
            case '%':
                spec.kind = FMT_PERCENT;
                // Ending the record on the first '%' makes the second one the start of the next
                // literal text, which is how a percent sign gets printed: "a%%b" yields "a", then
                // "%b".
                spec.end = pos;
                closed = true;
                break;
            case '@':
                spec.kind = FMT_MESSAGE_NUMBER;
                spec.end = q;
                closed = true;
                break;
            case 'd':
            case 'i':
            case 'u':
                spec.kind = FMT_INTEGER;
                spec.end = q;
                closed = true;
                break;
            case 's':
            case 'S':
                spec.kind = FMT_STRING;
                spec.end = q;
                closed = true;
                break;
            case 'c':
            case 'C':
                spec.kind = FMT_CHARACTER;
                spec.end = q;
                closed = true;
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                spec.kind = FMT_FLOAT;
                spec.end = q;
                closed = true;
                break;
            default:
                return 0;
            }
        }
        if (!closed) break; // runs to the end: stays in the text as it stands
        spec.index = count;
        specs[count++] = spec;
        std::memset(&specs[count], 0, sizeof(FormatSpec));
        pos = q + 1; // behind the closing character (for "%%" behind the second '%')
    }
    return count;
}

void FormatText(int32_t size, char* out, const char* format, const FmtArgs& args) {
    if (size < 1) return;
    // Each buffer needs size + 1 bytes, because a piece may be padded to size characters plus its
    // zero before AppendWhole refuses it. A null out still grows the buffers.
    bool ready =
        TextBufferReserve(gFormatOut, size + 1) > size && TextBufferReserve(gFormatPiece, size + 1) > size;
    if (!out) return;
    if (!format || !ready) {
        out[0] = 0;
        return;
    }

    char* work = TextBufferText(gFormatOut);
    char* piece = TextBufferText(gFormatPiece);
    work[0] = 0;
    int32_t workLen = 0;

    FormatSpec specs[kFormatMaxSpecs];
    int32_t count = ParseFormat(format, specs);
    if (count < 0) { // too long: prints nothing
        out[0] = 0;
        return;
    }
    int32_t literalFrom = 0;
    int32_t nextArg = 0;
    for (int32_t k = 0; k < count; ++k) {
        const FormatSpec& spec = specs[k];
        // Literal text between conversions is cut to what fits.
        int32_t literal = std::min(spec.start - literalFrom, size - 1 - workLen);
        if (literal > 0) AppendWhole(work, workLen, size, format + literalFrom, literal);
        literalFrom = spec.end + 1;

        const FmtArg* arg = nullptr;
        // These two kinds take no argument, so they must not advance nextArg; otherwise each later
        // conversion would print its neighbour's value.
        if (spec.kind != FMT_PERCENT && spec.kind != FMT_MESSAGE_NUMBER) {
            if (nextArg < args.count) arg = &args.items[nextArg];
            ++nextArg;
        }
        MakePiece(spec, arg, size, piece);
        ApplyWidthAndPrecision(spec, size, piece);
        AppendWhole(work, workLen, size, piece, static_cast<int32_t>(std::strlen(piece)));
    }
    // With no conversions this is the entire format. Unlike the literals above, it is not cut to
    // fit: with size 4, "hello" leaves out empty.
    const char* tail = format + literalFrom;
    AppendWhole(work, workLen, size, tail, static_cast<int32_t>(std::strlen(tail)));
    // out is written only now, so an argument may be out itself.
    std::memcpy(out, work, static_cast<size_t>(workLen) + 1);
}

// A null format leaves out untouched, whereas FormatText would empty it. The cap at kFormatLimit
// also keeps the narrowing to int32_t exact.
void Vsprintf(char* out, size_t outSize, const char* format, const FmtArgs& args) {
    if (!out || !format || outSize == 0) return;
    FormatText(static_cast<int32_t>(std::min<size_t>(outSize, kFormatLimit)), out, format, args);
}

void AppendFormatArgs(char* dest, size_t destSize, const char* separator, const char* format,
                      const FmtArgs& args) {
    if (!dest || destSize == 0) return;
    char piece[kFormatLimit];
    piece[0] = 0;
    // The piece is built in local storage before dest changes, so the arguments may point into
    // dest.
    if (format) Vsprintf(piece, format, args);
    const size_t limit = std::min<size_t>(destSize, kFormatLimit) - 1;
    size_t destLen = strnlen(dest, destSize);
    if (destLen >= destSize) return; // not a terminated text
    size_t pieceLen = std::strlen(piece);
    size_t sepLen = separator ? std::strlen(separator) : 0;
    // Nothing is cut: a piece that does not fit leaves dest as it was. With destSize 16 the limit
    // is 15 and the joined text may have 14 characters. The separator is counted even when dest is
    // empty and it is not written.
    if (destLen + pieceLen + sepLen >= limit) return;
    if (destLen == 0) {
        std::memcpy(dest, piece, pieceLen + 1);
        return;
    }
    if (separator) std::memcpy(dest + destLen, separator, sepLen);
    std::memcpy(dest + destLen + sepLen, piece, pieceLen + 1);
}
