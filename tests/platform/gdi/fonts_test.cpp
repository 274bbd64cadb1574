// Where the faces come from: the files fontconfig lists, wherever its
// configuration keeps them, one per style and the newest of two releases.
#include "platform/gdi/objects_impl.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fontconfig configuration that knows only the fonts under `dirs`.
class FontConfiguration {
public:
    // Writes a small configuration into the temporary folder and loads it. The cache folder lies
    // there too, which keeps the scan out of the user's own font cache.
    FontConfiguration(const qln::testing::TempDir& home, const std::vector<std::string>& dirs) {
        std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const auto& dir : dirs)
            xml += "  <dir>" + dir + "</dir>\n";
        xml += "  <cachedir>" + home.File("cache") + "</cachedir>\n</fontconfig>\n";
        const std::string file = home.File("fonts.conf");
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before fontconfig parses it.
        std::ofstream(file) << xml;
        // FcConfigCreate gives an empty configuration, so the installed fonts stay unknown to it.
        config_ = FcConfigCreate();
        // The folders must be parsed before the font set can be built from them. A failed parse
        // skips the build and leaves Ok() false for the test to check.
        ok_ =
            FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) &&
            FcConfigBuildFonts(config_);
    }
    ~FontConfiguration() { FcConfigDestroy(config_); }
    // A copy would share the pointer, and both destructors would then destroy the same
    // configuration.
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;

    bool Ok() const { return ok_; }
    FcConfig* Get() const { return config_; }

private:
    FcConfig* config_ = nullptr;
    bool ok_ = false;
};

// Takes a copy and sorts it, so the checks compare which files were found and not in which order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Sets the font revision in the face's 'head' table (a 16.16 number, which
// fontconfig reports as the face's version).
void SetFontRevision(const std::string& path, std::uint32_t revision) {
    // Opening for both input and output keeps the existing contents; output alone would empty the
    // font file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Font files store numbers with the high byte first, so the four bytes are put together by
    // hand, whatever the machine's own byte order.
    auto read32 = [&](std::streamoff at) {
        unsigned char b[4] = {};
        f.seekg(at);
        f.read(reinterpret_cast<char*>(b), 4);
        return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 |
               b[3];
    };
    // The table count is the 16-bit number at offset 4, which makes it the upper half of the 32
    // bits read there.
    const std::uint32_t tables = read32(4) >> 16;
    for (std::uint32_t i = 0; i < tables; ++i) {
        // The table directory starts after a 12-byte header with 16 bytes per record, so record 2
        // begins at 12 + 32 = 44.
        const std::streamoff record = 12 + 16 * static_cast<std::streamoff>(i);
        if (read32(record) != 0x68656164) continue; // "head"
        // Offset 8 of the record holds where the table starts. The revision follows the table's
        // own 4-byte version, hence the extra 4.
        const std::streamoff at = read32(record + 8) + 4;
        const char bytes[4] = {static_cast<char>(revision >> 24), static_cast<char>(revision >> 16),
                               static_cast<char>(revision >> 8), static_cast<char>(revision)};
        f.seekp(at);
        f.write(bytes, 4);
        return;
    }
    ADD_FAILURE() << "no head table in " << path;
}

TEST(FaceFiles, TheLiberationFacesAreFoundWhereFontconfigKeepsThem) {
    const std::vector<std::string> installed = plat::FindFaceFiles("Liberation Sans");
    ASSERT_EQ(installed.size(), 4u) << "regular, bold, italic and bold italic";

    qln::testing::TempDir home;
    // The copies go into a folder that the system's fontconfig does not list, which proves that
    // the search follows the configuration it is given.
    fs::create_directories(home.File("elsewhere"));
    std::vector<std::string> copies;
    for (const auto& file : installed) {
        copies.push_back(home.File("elsewhere/" + fs::path(file).filename().string()));
        fs::copy_file(file, copies.back());
    }
    FontConfiguration config(home, {home.File("elsewhere")});
    ASSERT_TRUE(config.Ok());

    EXPECT_EQ(Sorted(plat::FindFaceFiles("Liberation Sans", config.Get())), Sorted(copies));
    // The family name matches whatever its case.
    EXPECT_EQ(Sorted(plat::FindFaceFiles("liberation sans", config.Get())), Sorted(copies));
    // Fontconfig normally offers a substitute for a missing family. Here a family without files
    // must give an empty list.
    EXPECT_TRUE(plat::FindFaceFiles("Liberation Serif", config.Get()).empty());
}

TEST(FaceFiles, OfTwoReleasesOfAFaceTheNewestIsUsed) {
    const std::vector<std::string> installed = plat::FindFaceFiles("Liberation Mono");
    ASSERT_FALSE(installed.empty());
    const fs::path regular = *std::find_if(installed.begin(), installed.end(), [](const auto& f) {
        return fs::path(f).filename() == "LiberationMono-Regular.ttf";
    });

    qln::testing::TempDir home;
    for (const char* release : {"old", "new"})
        fs::create_directories(home.File(release));
    const std::string older = home.File("old/LiberationMono-Regular.ttf");
    const std::string newer = home.File("new/LiberationMono-Regular.ttf");
    // Both files are copies of the same face, so the revisions set below are what tells them
    // apart.
    fs::copy_file(regular, older);
    fs::copy_file(regular, newer);
    SetFontRevision(older, 0x00010000); // 1.0
    SetFontRevision(newer, 0x00020000); // 2.0

    // Whichever folder fontconfig reads first.
    for (const auto& dirs : {std::vector<std::string>{home.File("old"), home.File("new")},
                             std::vector<std::string>{home.File("new"), home.File("old")}}) {
        // Both folder orders are tried, so taking simply the first or the last file listed would
        // fail in one of the two rounds.
        FontConfiguration config(home, dirs);
        ASSERT_TRUE(config.Ok());
        EXPECT_EQ(plat::FindFaceFiles("Liberation Mono", config.Get()),
                  std::vector<std::string>{newer});
    }
}

} // namespace
