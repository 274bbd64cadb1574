#pragma once
// Looks at real PDF files through poppler's tools (poppler-utils): the
// document's info, its text, and the pixels of a page rendered to PPM.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace qln::testing {

// The standard output of a program run with an argument vector; nothing when
// it could not run or failed.
inline std::optional<std::string> RunTool(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(out[0]);
    if (rc != 0) return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The value of one "Key: value" line of pdfinfo, or empty.
inline std::string PdfInfoField(const std::filesystem::path& pdf, const std::string& key) {
    const auto info = RunTool({"pdfinfo", pdf.string()});
    if (!info) return {};
    std::istringstream lines(*info);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + ":", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return {};
}

inline std::string PdfText(const std::filesystem::path& pdf) {
    return RunTool({"pdftotext", "-layout", pdf.string(), "-"}).value_or("");
}

inline std::string FileStart(const std::filesystem::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Page 1 rendered at `dpi` (binary PPM).
struct PageImage {
    int width = 0, height = 0;
    std::string rgb; // 3 bytes a pixel, rows top to bottom
    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                static_cast<std::uint8_t>(rgb[at + 2])};
    }
};

inline std::optional<PageImage> RenderFirstPage(const std::filesystem::path& pdf, int dpi) {
    const auto ppm =
        RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", pdf.string()});
    if (!ppm) return std::nullopt;
    std::istringstream in(*ppm);
    std::string magic;
    int max = 0;
    PageImage image;
    in >> magic >> image.width >> image.height >> max;
    in.get();
    if (magic != "P6" || max != 255) return std::nullopt;
    image.rgb.assign(std::istreambuf_iterator<char>(in), {});
    if (image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3)
        return std::nullopt;
    return image;
}

} // namespace qln::testing
