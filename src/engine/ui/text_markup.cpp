/*
 * Turns tagged text into styled runs in one left-to-right scan. parseMarkup holds the current
 * style and a stack of open tags: applyOpen edits a copy of the style for an opening tag, and a
 * matching closing tag restores the style saved on the stack. Text reaches append only when a tag
 * is understood or the input ends, so a rejected tag simply stays inside the pending literal
 * stretch. Colour values go through parseColour, which leaves its output untouched on failure.
 */
#include "engine/ui/text_markup.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

struct Style {
    Colour colour;
    bool bold = false;
    float sizeScale = 1.0f;
};

enum class TagKind { Colour, Bold, Size };

// Holds the whole style in force before the tag, so closing it restores that style without knowing
// what the tag changed.
struct OpenTag {
    TagKind kind;
    Style before;
};

bool hexDigit(char c, unsigned& v) {
    if (c >= '0' && c <= '9')
        v = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        v = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        v = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    return true;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Skipping empty text before the merge check means a tag pair around nothing leaves no trace: the
// text on both sides has the same style and joins into one run.
void append(std::vector<TextRun>& out, std::string_view text, const Style& style) {
    if (text.empty()) return;
    if (!out.empty()) {
        TextRun& last = out.back();
        if (last.colour == style.colour && last.bold == style.bold && last.sizeScale == style.sizeScale) {
            last.text.append(text);
            return;
        }
    }
    out.push_back({std::string(text), style.colour, style.bold, style.sizeScale});
}

/// Applies an opening tag's effect; false when the tag is not one we know.
bool applyOpen(std::string_view name, std::string_view value, float baseSize, Style& style, TagKind& kind) {
    if (equalsIgnoreCase(name, "color") || equalsIgnoreCase(name, "colour")) {
        Colour c;
        if (!parseColour(value, c)) return false;
        style.colour = c;
        kind = TagKind::Colour;
        return true;
    }
    // A non-empty value rejects the tag, so b=1 stays literal.
    if (equalsIgnoreCase(name, "b") && value.empty()) {
        style.bold = true;
        kind = TagKind::Bold;
        return true;
    }
    if (equalsIgnoreCase(name, "size") && !value.empty()) {
        // A lone "%" becomes an empty number here, which from_chars then rejects.
        const bool percent = value.back() == '%';
        if (percent) value.remove_suffix(1);
        float n = 0.0f;
        auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), n);
        // Requiring the parse to reach the end rejects trailing characters, as in "12px".
        if (err != std::errc() || end != value.data() + value.size() || n <= 0.0f) return false;
        // With a base size of 24, both 36 and 150% give a scale of 1.5. A base of zero or less
        // cannot be divided by, so plain sizes then leave the scale at 1.
        style.sizeScale = percent ? n / 100.0f : (baseSize > 0.0f ? n / baseSize : 1.0f);
        kind = TagKind::Size;
        return true;
    }
    return false;
}

bool closingKind(std::string_view name, TagKind& kind) {
    if (equalsIgnoreCase(name, "color") || equalsIgnoreCase(name, "colour"))
        kind = TagKind::Colour;
    else if (equalsIgnoreCase(name, "b"))
        kind = TagKind::Bold;
    else if (equalsIgnoreCase(name, "size"))
        kind = TagKind::Size;
    else
        return false;
    return true;
}

}  // namespace

bool parseColour(std::string_view text, Colour& out) {
    struct Named {
        std::string_view name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {{"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
                                       {"white", 0xFFFFFF},  {"black", 0x000000}, {"yellow", 0xFFFF00},
                                       {"orange", 0xFFA500}, {"grey", 0x808080},  {"gray", 0x808080}};
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const Named& n : kNames) {
            if (equalsIgnoreCase(text, n.name)) {
                out = Colour::hex(n.rgb);
                return true;
            }
        }
        return false;
    }
    text.remove_prefix(1);
    unsigned digits[8] = {};
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return false;
    // Every digit is checked before out is written. Only the first text.size() entries of digits
    // are filled.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!hexDigit(text[i], digits[i])) return false;
    auto byte = [&](std::size_t i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    // Multiplying by 17 repeats the digit: 8 becomes 136, the same as the pair "88".
    if (text.size() == 3) {
        out = Colour(static_cast<float>(digits[0] * 17) / 255.0f, static_cast<float>(digits[1] * 17) / 255.0f,
                     static_cast<float>(digits[2] * 17) / 255.0f, 1.0f);
    } else {
        out = Colour(byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.0f);
    }
    return true;
}

// The text must not view a string held in out, because clearing out destroys those strings.
void parseMarkup(std::string_view text, const Colour& base, float baseSize, std::vector<TextRun>& out) {
    out.clear();
    std::vector<OpenTag> open;
    Style style{base, false, 1.0f};
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        // With no '>' left, no later tag can be complete either, so the rest is flushed as literal
        // text after the loop.
        if (close == std::string_view::npos) break;
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool understood = false;
        Style next = style;
        if (!body.empty() && body[0] == '/') {
            TagKind kind;
            // Only the innermost open tag can be closed. When size is opened inside b, a closing b
            // stays literal until size has been closed.
            if (closingKind(body.substr(1), kind) && !open.empty() && open.back().kind == kind) {
                next = open.back().before;
                open.pop_back();
                understood = true;
            }
        } else {
            const std::size_t eq = body.find('=');
            std::string_view name = body.substr(0, eq);
            std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            TagKind kind;
            if (applyOpen(name, value, baseSize, next, kind)) {
                open.push_back({kind, style});
                understood = true;
            }
        }
        if (!understood) {
            // Advancing by one character rather than past '>' matters because a stray '<' may have
            // been paired with the end of a real tag further on.
            i = i + 1;  // keep '<' as text and look for the next tag after it
            continue;
        }
        // The pending text belongs to the style before this tag, so it is flushed before the style
        // changes.
        append(out, text.substr(literalStart, i - literalStart), style);
        style = next;
        i = close + 1;
        literalStart = i;
    }
    // Tags still open at the end need no closing; their style applies to this last stretch.
    append(out, text.substr(literalStart), style);
}

}  // namespace engine
