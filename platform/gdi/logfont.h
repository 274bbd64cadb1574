#pragma once
// The logical description of a font, and its 50-byte stored form (files keep
// fonts this way). Header only and free of Qt, so file code that reads or
// writes font records can use it without the drawing library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plat {

namespace fontweight {
inline constexpr int kDontCare = 0;
inline constexpr int kThin = 100;
inline constexpr int kLight = 300;
inline constexpr int kNormal = 400;
inline constexpr int kMedium = 500;
inline constexpr int kSemiBold = 600;
inline constexpr int kBold = 700;
inline constexpr int kHeavy = 900;
} // namespace fontweight

namespace charset {
inline constexpr std::uint8_t kAnsi = 0;
inline constexpr std::uint8_t kDefault = 1;
inline constexpr std::uint8_t kSymbol = 2;
inline constexpr std::uint8_t kOem = 255;
} // namespace charset

// Low two bits: pitch; high four bits: family.
namespace pitchfamily {
inline constexpr std::uint8_t kDefaultPitch = 0;
inline constexpr std::uint8_t kFixedPitch = 1;
inline constexpr std::uint8_t kVariablePitch = 2;
inline constexpr std::uint8_t kDontCare = 0x00;
inline constexpr std::uint8_t kRoman = 0x10;
inline constexpr std::uint8_t kSwiss = 0x20;
inline constexpr std::uint8_t kModern = 0x30;
inline constexpr std::uint8_t kScript = 0x40;
inline constexpr std::uint8_t kDecorative = 0x50;
} // namespace pitchfamily

namespace fontquality {
inline constexpr std::uint8_t kDefault = 0;
inline constexpr std::uint8_t kDraft = 1;
inline constexpr std::uint8_t kProof = 2;
} // namespace fontquality

struct LogFont {
    // Logical units. Negative: character height (the em, without internal
    // leading); positive: cell height (ascent + descent); 0: a default size.
    int height = 0;
    int width = 0; // average character width; 0 = the face's own proportions
    int escapement = 0;
    int orientation = 0;
    int weight = fontweight::kNormal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = charset::kAnsi;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = fontquality::kDefault;
    std::uint8_t pitchAndFamily = pitchfamily::kDefaultPitch | pitchfamily::kDontCare;
    std::string face; // Windows-1252, at most 31 characters

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

inline constexpr std::size_t kLogFontRecordSize = 50;
inline constexpr std::size_t kLogFontFaceSize = 32;

// Stored form, little-endian: height, width, escapement, orientation, weight
// (16-bit each), italic, underline, strike-out, character set, output
// precision, clip precision, quality, pitch and family (one byte each), face
// (32 bytes, NUL-terminated; a longer face is cut to 31 characters).
inline std::array<std::uint8_t, kLogFontRecordSize> EncodeLogFont(const LogFont& f) {
    std::array<std::uint8_t, kLogFontRecordSize> out{};
    auto put16 = [&out](std::size_t at, int v) {
        auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        out[at] = static_cast<std::uint8_t>(u & 0xff);
        out[at + 1] = static_cast<std::uint8_t>(u >> 8);
    };
    put16(0, f.height);
    put16(2, f.width);
    put16(4, f.escapement);
    put16(6, f.orientation);
    put16(8, f.weight);
    out[10] = f.italic ? 1 : 0;
    out[11] = f.underline ? 1 : 0;
    out[12] = f.strikeOut ? 1 : 0;
    out[13] = f.charSet;
    out[14] = f.outPrecision;
    out[15] = f.clipPrecision;
    out[16] = f.quality;
    out[17] = f.pitchAndFamily;
    for (std::size_t i = 0; i < f.face.size() && i < kLogFontFaceSize - 1; ++i)
        out[18 + i] = static_cast<std::uint8_t>(f.face[i]);
    return out;
}

// Reads a stored record; nothing when it is not 50 bytes long. The face ends
// at its first NUL or after 32 bytes; a weight outside 0-1000 counts as 0.
inline std::optional<LogFont> DecodeLogFont(std::span<const std::uint8_t> in) {
    if (in.size() != kLogFontRecordSize) return std::nullopt;
    auto get16 = [&in](std::size_t at) {
        return static_cast<int>(
            static_cast<std::int16_t>(static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8))));
    };
    LogFont f;
    f.height = get16(0);
    f.width = get16(2);
    f.escapement = get16(4);
    f.orientation = get16(6);
    f.weight = get16(8);
    if (f.weight < 0 || f.weight > 1000) f.weight = fontweight::kDontCare;
    f.italic = in[10] != 0;
    f.underline = in[11] != 0;
    f.strikeOut = in[12] != 0;
    f.charSet = in[13];
    f.outPrecision = in[14];
    f.clipPrecision = in[15];
    f.quality = in[16];
    f.pitchAndFamily = in[17];
    for (std::size_t i = 0; i < kLogFontFaceSize && in[18 + i] != 0; ++i)
        f.face.push_back(static_cast<char>(in[18 + i]));
    return f;
}

} // namespace plat
