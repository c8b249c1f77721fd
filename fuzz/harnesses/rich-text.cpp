// Label markup and the colour texts it and the themes carry.
// links: zorvic_engine SQLite::SQLite3
#include "engine/core/ColorUtility.h"
#include "engine/ui/RichText.h"
#include "fuzz/Harness.h"

ZORVIC_FUZZ_HARNESS(RichTextMarkup, "rich-text") {
    const std::string_view text = fuzz::Text(data, size);
    engine::RichText::Style style;
    (void)engine::RichText::Parse(text, style);
    style.bold = true;
    style.uppercase = true;
    style.fontSize = 0;
    (void)engine::RichText::Parse(text, style);
    (void)engine::RichText::ParseColor(text);
    engine::Color color;
    (void)engine::ColorUtility::TryParseHtmlString(text, color);
}
