// Font faces and metrics. Faces are matched through WIN.INI [FontSubstitutes],
// and the Liberation faces are loaded from the files fontconfig finds for them
// (each family when first asked for), so that text measures the same on every
// machine.
// Metrics come from the face's own tables the way the organizer's layouts
// were measured: cell height from the Windows ascent and descent, average
// width weighted over the lower-case letters and the space.

#include "platform/gdi/objects.h"
#include "platform/gdi/objects_impl.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/profile.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace plat {

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr int kMaxPixelSize = 4096;
constexpr std::string_view kFontSubstitutes = "FontSubstitutes";
constexpr std::size_t kMaxFaceLength = 31;

// WIN.INI [FontSubstitutes]: the face a name stands for, or empty. A fresh
// prefix maps Helv, Tms Rmn and Courier to the Liberation faces.
std::string LookUpSubstitute(std::string_view face) {
    if (face.empty()) return {};
    return ReadProfileString(kFontSubstitutes, face, "", kMaxFaceLength + 1);
}

// Loads the files of one Liberation family the first time that family is
// asked for, so that start-up reads only the faces it shows.
void LoadLiberationFamily(const QString& family) {
    static std::mutex mutex;
    static std::set<std::string> loaded;
    for (const char* liberation : {kSans, kSerif, kMono}) {
        if (family.compare(QLatin1String(liberation), Qt::CaseInsensitive) != 0) continue;
        const std::lock_guard lock(mutex);
        if (!loaded.insert(liberation).second) return;
        for (const std::string& file : FindFaceFiles(liberation))
            QFontDatabase::addApplicationFont(QFile::decodeName(file.c_str()));
        return;
    }
}

// The database's own spelling of a family, or empty.
QString KnownFamily(const QString& wanted) {
    if (wanted.isEmpty()) return {};
    static std::map<QString, QString> cache;
    auto it = cache.find(wanted.toLower());
    if (it != cache.end()) return it->second;
    QString found;
    for (const QString& family : QFontDatabase::families()) {
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) {
            found = family;
            break;
        }
    }
    cache.emplace(wanted.toLower(), found);
    return found;
}

// Design values of a face in font units.
struct FaceMetrics {
    double unitsPerEm = 2048;
    double winAscent = 0;
    double winDescent = 0;
    double hheaAscent = 0;
    double hheaDescent = 0;
    double lineGap = 0;
    double maxAdvance = 0;
    double weightedAvg = 0;
    bool valid = false;
};

int Get16(const QByteArray& t, int at, bool isSigned) {
    const auto u = static_cast<std::uint16_t>((static_cast<std::uint8_t>(t[at]) << 8) |
                                              static_cast<std::uint8_t>(t[at + 1]));
    return isSigned ? static_cast<std::int16_t>(u) : u;
}

FaceMetrics ReadFaceMetrics(const QFont& font) {
    FaceMetrics m;
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return m;
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray hhea = raw.fontTable("hhea");
    if (os2.size() < 78 || hhea.size() < 12 || raw.unitsPerEm() <= 0) return m;
    m.unitsPerEm = raw.unitsPerEm();
    m.hheaAscent = Get16(hhea, 4, true);
    m.hheaDescent = Get16(hhea, 6, true);
    m.winAscent = Get16(os2, 74, false);
    m.winDescent = Get16(os2, 76, false);
    m.lineGap = Get16(hhea, 8, true);
    m.maxAdvance = Get16(hhea, 10, false);
    if (m.winAscent + m.winDescent <= 0) return m;

    // Weights per thousand of the letters a-z and the space.
    static constexpr std::array<int, 27> kWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63,
                                                     3,  6,  35, 20, 56,  56, 17, 4,  49,
                                                     56, 71, 31, 10, 18,  3,  18, 2,  166};
    raw.setPixelSize(m.unitsPerEm);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ");
    const QList<quint32> glyphs = raw.glyphIndexesForString(letters);
    if (glyphs.size() != letters.size()) return m;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    if (advances.size() != glyphs.size()) return m;
    double sum = 0;
    for (qsizetype i = 0; i < advances.size(); ++i)
        sum += advances[i].x() * kWeights[i];
    m.weightedAvg = sum / 1000.0;
    m.valid = true;
    return m;
}

const FaceMetrics& CachedFaceMetrics(const QFont& font) {
    using Key = std::tuple<QString, int, bool>;
    static std::map<Key, FaceMetrics> cache;
    Key key{font.family(), font.weight(), font.italic()};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, ReadFaceMetrics(font)).first;
    return it->second;
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

std::vector<std::string> FindFaceFiles(std::string_view family, FcConfig* config) {
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTVERSION, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);

    // One file per style, the newest version where a family is installed twice
    // (two releases of the same faces in two folders).
    using Style = std::tuple<int, int, int>;
    std::map<Style, std::pair<int, std::string>> newest;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL,
            version = 0;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        FcPatternGetInteger(font, FC_FONTVERSION, 0, &version);
        auto [it, added] = newest.try_emplace(Style{weight, slant, width}, version,
                                              reinterpret_cast<const char*>(file));
        if (!added && version > it->second.first)
            it->second = {version, reinterpret_cast<const char*>(file)};
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::vector<std::string> files;
    for (auto& [style, found] : newest)
        files.push_back(std::move(found.second));
    return files;
}

std::string FontSubstitute(std::string_view face) {
    std::string sub = LookUpSubstitute(face);
    return sub.empty() ? std::string(face) : sub;
}

QString ResolveFontFamily(const LogFont& description) {
    const QString wanted = QString::fromStdString(AnsiToUtf8(FontSubstitute(description.face)));
    LoadLiberationFamily(wanted);
    QString family = KnownFamily(wanted);
    if (!family.isEmpty()) return family;
    const int pitch = description.pitchAndFamily & 0x03;
    const int kind = description.pitchAndFamily & 0xf0;
    const char* fallback = kSans;
    if (pitch == pitchfamily::kFixedPitch || kind == pitchfamily::kModern)
        fallback = kMono;
    else if (kind == pitchfamily::kRoman)
        fallback = kSerif;
    LoadLiberationFamily(QString::fromLatin1(fallback));
    family = KnownFamily(QString::fromLatin1(fallback));
    return family.isEmpty() ? QString::fromLatin1(fallback) : family;
}

RealizedFont RealizeFont(const LogFont& lf, int requestedHeight, int requestedWidth,
                         int defaultCell) {
    RealizedFont r;
    r.family = ResolveFontFamily(lf);

    QFont f(r.family);
    f.setWeight(static_cast<QFont::Weight>(
        std::clamp(lf.weight == 0 ? fontweight::kNormal : lf.weight, 100, 900)));
    f.setItalic(lf.italic);
    f.setUnderline(lf.underline);
    f.setStrikeOut(lf.strikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging |
                                                         QFont::PreferNoShaping));
    f.setPixelSize(16);

    const FaceMetrics& m = CachedFaceMetrics(f);
    const double cellUnits = m.valid ? m.winAscent + m.winDescent : 0;

    int ppem;
    if (requestedHeight < 0) {
        ppem = -requestedHeight;
    } else {
        const int cell = requestedHeight > 0 ? requestedHeight : defaultCell;
        ppem = m.valid ? Round(cell * m.unitsPerEm / cellUnits) : cell;
    }
    ppem = std::clamp(ppem, 1, kMaxPixelSize);
    f.setPixelSize(ppem);

    if (m.valid) {
        const double scale = ppem / m.unitsPerEm;
        if (requestedHeight < 0 || ppem == kMaxPixelSize || ppem == 1) {
            r.ascent = Round(m.winAscent * scale);
            r.descent = Round(m.winDescent * scale);
        } else {
            // A cell height is kept exactly, split as the face splits it.
            const int cell = requestedHeight > 0 ? requestedHeight : defaultCell;
            r.ascent = Round(m.winAscent * cell / cellUnits);
            r.descent = cell - r.ascent;
        }
        // The line gap less what the Windows cell already adds over the
        // face's own ascent and descent.
        const double gap = m.lineGap - (cellUnits - (m.hheaAscent - m.hheaDescent));
        r.externalLeading = std::max(0, Round(gap * scale));
        r.aveCharWidth = Round(m.weightedAvg * scale);
        r.maxCharWidth = Round(m.maxAdvance * scale);
        if (requestedWidth > 0 && m.weightedAvg > 0) {
            const int stretch =
                std::clamp(Round(100.0 * requestedWidth / (m.weightedAvg * scale)), 1, 4000);
            if (stretch != 100) {
                f.setStretch(stretch);
                r.aveCharWidth = requestedWidth;
                r.maxCharWidth = Round(m.maxAdvance * scale * stretch / 100.0);
            }
        }
    } else {
        const QFontMetrics qm(f);
        r.ascent = qm.ascent();
        r.descent = qm.descent();
        r.externalLeading = std::max(0, qm.leading());
        r.aveCharWidth = qm.averageCharWidth();
        r.maxCharWidth = qm.maxWidth();
    }
    r.height = r.ascent + r.descent;
    r.internalLeading = std::max(0, r.height - ppem);
    r.ppem = ppem;
    r.qfont = f;
    return r;
}

} // namespace plat
