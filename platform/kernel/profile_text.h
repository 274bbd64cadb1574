#pragma once
// The settings-file format over bytes, with no file access: "[section]"
// lines, "key=value" lines, ';' comments. Section and key names compare
// without regard to case (Windows-1252); the first of two equal sections or
// keys is the one that counts. Lines may end in CR LF, LF or CR; every other
// byte is kept as it is, and Bytes() gives the text back with CR LF lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ProfileText {
public:
    ProfileText() = default;
    // Reads any bytes; lines that are neither sections nor keys are kept as they are.
    explicit ProfileText(std::string_view bytes);

    // The value of a key: blanks around it removed, one pair of enclosing quotes removed.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The keys of a section as first spelled, in file order, each once.
    std::vector<std::string> Keys(std::string_view section) const;
    // The section names as first spelled, in file order, each once.
    std::vector<std::string> Sections() const;

    // Sets a key, creating the section at the end when it is missing. False (and
    // nothing changed) when a name or the value cannot be stored on one line.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the section; true when one was there.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes the section with its lines; true when it was there.
    bool RemoveSection(std::string_view section);

    // The whole text, each line ended by CR LF.
    std::string Bytes() const;

private:
    std::vector<std::string> lines_;
};

} // namespace plat
