#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Icon names of the icon font ("fa-heart" -> U+F004), read from the font's
// style sheet so every icon the font has can be named in a text.
class IconCatalog {
public:
    // Reads every ".fa-NAME:before { content: "\fXXX"; }" rule; aliases
    // sharing one rule all get the code point. Returns the number of names.
    size_t ParseCss(std::string_view css);
    // "heart" and "fa-heart" both find the heart.
    std::optional<char32_t> Find(std::string_view name) const;
    size_t Size() const { return codePoints_.size(); }

private:
    std::unordered_map<std::string, char32_t> codePoints_;
};

}  // namespace engine
