// The engine's own printf-style formatter: conversions d, i, u (all signed
// decimal), s, c, e, f, g and "%%"; message numbers such as "%52@" print
// nothing; at most 511 characters. Arguments are typed: each is captured into a
// tagged record, so a conversion with no argument left prints nothing and a
// string conversion never reads a number as a pointer.
//
// Texts that come from data files or players are printed through "%s", never
// passed as a format.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

constexpr int32_t kFormatLimit = 512;
constexpr int32_t kFormatMaxSpecs = 50; // 49 conversions and a zeroed record behind them

struct FmtArg {
    enum Kind : uint8_t { kNone, kInt, kUInt, kChar, kDouble, kString };
    Kind kind = kNone;
    int32_t strMax = -1; // a char array argument is read no further than its size
    union {
        int32_t i;
        uint32_t u;
        char c;
        double d;
        const char* s;
    };
    FmtArg() : i(0) {}
};

// A view of a captured argument list; engine routines that take a format and
// its arguments forward to one function taking const FmtArgs&.
struct FmtArgs {
    const FmtArg* items = nullptr;
    int32_t count = 0;
};

template <typename T>
inline constexpr bool kIsFmtValue =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::nullptr_t> ||
    std::is_same_v<T, std::string> || std::is_same_v<std::decay_t<T>, const char*> ||
    std::is_same_v<std::decay_t<T>, char*>;

template <typename T>
concept FmtValue = kIsFmtValue<T>;

template <FmtValue T> FmtArg MakeFmtArg(const T& v) {
    FmtArg a;
    if constexpr (std::is_same_v<T, char>) {
        a.kind = FmtArg::kChar;
        a.c = v;
    } else if constexpr (std::is_enum_v<T>) {
        a.kind = FmtArg::kInt;
        a.i = static_cast<int32_t>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = FmtArg::kDouble;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        a.kind = FmtArg::kInt;
        a.i = static_cast<int32_t>(v);
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = FmtArg::kUInt;
        a.u = static_cast<uint32_t>(v);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        a.kind = FmtArg::kString;
        a.s = nullptr;
    } else if constexpr (std::is_same_v<T, std::string>) {
        a.kind = FmtArg::kString;
        a.s = v.c_str();
    } else {
        a.kind = FmtArg::kString;
        a.s = v;
        // A fixed char field of a record need not hold a terminating zero.
        if constexpr (std::is_array_v<T>)
            a.strMax = static_cast<int32_t>(std::min<size_t>(std::extent_v<T>, 0x7FFFFFFF));
    }
    return a;
}

// Holds the captured records; used as a temporary for the length of one call.
template <size_t N> struct FmtArgArray : FmtArgs {
    template <typename... A> explicit FmtArgArray(const A&... args) : storage{MakeFmtArg(args)...} {
        items = storage;
        count = static_cast<int32_t>(N);
    }
    FmtArgArray(const FmtArgArray&) = delete;
    FmtArgArray& operator=(const FmtArgArray&) = delete;
    FmtArg storage[N == 0 ? 1 : N];
};

template <FmtValue... A> FmtArgArray<sizeof...(A)> MakeFmtArgs(const A&... args) {
    return FmtArgArray<sizeof...(A)>(args...);
}

// One conversion found by ParseFormat.
struct FormatSpec {
    int32_t kind;  // 0 literal percent, 5 integer, 6 string, 7 character, 8 message number, 9 floating point
    int32_t index; // ordinal in the format
    int32_t flags; // last flag seen: 0 none, 1 '-', 2 '+', 3 '0', 4 ' '
    int32_t width; // for kind 8 the message number
    int32_t precision; // 0 when none
    int32_t start;     // position of the '%'
    int32_t end;       // position of the last character (for "%%" the first '%')
};

enum FormatKind : int32_t {
    FMT_PERCENT = 0,
    FMT_INTEGER = 5,
    FMT_STRING = 6,
    FMT_CHARACTER = 7,
    FMT_MESSAGE_NUMBER = 8,
    FMT_FLOAT = 9,
};

// Conversions found (0-49); 0 when a conversion holds a character that is not
// allowed; -1 for a format of 512 characters or more.
int32_t ParseFormat(const char* format, FormatSpec specs[kFormatMaxSpecs]);

// The formatter: out gets at most size - 1 characters and a terminating zero.
void FormatText(int32_t size, char* out, const char* format, const FmtArgs& args);

// Bounded by the destination: min(outSize, 512) characters with the zero.
void Vsprintf(char* out, size_t outSize, const char* format, const FmtArgs& args);
template <size_t N> void Vsprintf(char (&out)[N], const char* format, const FmtArgs& args) {
    Vsprintf(out, N, format, args);
}
template <FmtValue... A> void Sprintf(char* out, size_t outSize, const char* format, const A&... args) {
    Vsprintf(out, outSize, format, MakeFmtArgs(args...));
}
template <size_t N, FmtValue... A> void Sprintf(char (&out)[N], const char* format, const A&... args) {
    Vsprintf(out, N, format, MakeFmtArgs(args...));
}

// Appends a formatted piece to dest behind separator (none when dest is
// empty) when the whole stays below min(destSize, 512) - 1 characters.
void AppendFormatArgs(char* dest, size_t destSize, const char* separator, const char* format,
                      const FmtArgs& args);
template <FmtValue... A>
void AppendFormat(char* dest, size_t destSize, const char* separator, const char* format, const A&... args) {
    AppendFormatArgs(dest, destSize, separator, format, MakeFmtArgs(args...));
}
template <size_t N, FmtValue... A>
void AppendFormat(char (&dest)[N], const char* separator, const char* format, const A&... args) {
    AppendFormatArgs(dest, N, separator, format, MakeFmtArgs(args...));
}

// A growable text owned by its holder (general allocator).
class TextBuffer {
  public:
    TextBuffer() = default; // nothing held
    ~TextBuffer();          // frees the text
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    int32_t capacity = 0;
    char* text = nullptr;
};

inline char* TextBufferText(TextBuffer& buffer) {
    return buffer.text;
}
// Grows the buffer to n bytes (zero-filled, old text kept); returns the capacity.
int32_t TextBufferReserve(TextBuffer& buffer, int32_t n);
void TextBufferFree(TextBuffer& buffer);
