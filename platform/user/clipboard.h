#pragma once
// The clipboard's text. The program holds Windows-1252 text with CR LF line
// ends; the clipboard holds UTF-8 text with '\n' for other programs.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum ClipboardFormat : unsigned { CfText = 1 };

bool SetClipboardText(std::string_view ansi);
std::optional<std::string> GetClipboardText();
bool IsClipboardFormatAvailable(unsigned format);
void EmptyClipboard();

} // namespace plat
