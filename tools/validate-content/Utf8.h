#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvic::validation {

// Decodes UTF-8 into code points; none when the bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

// True for the characters the game trims around words and authored pieces.
bool IsUnicodeSpace(char32_t c);

}  // namespace zorvic::validation
