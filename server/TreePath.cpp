/*
 * Turns request text into a list of checked keys, and the keys back into the stored text. Parse
 * cuts its input at each "/" and sends every non-empty piece through ValidKey, which steps over
 * the bytes with Utf8Length. Child and Joined append keys without these checks, so a path built
 * with them is only as valid as what the caller passes in.
 */
#include "server/TreePath.h"

namespace cloud {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF included). Keys go back out
// as JSON object names, and a JSON writer refuses bytes that are not UTF-8.
size_t Utf8Length(std::string_view s, size_t i) {
    // Where char is signed, a byte from 0x80 up would be negative and spoil the comparisons; the
    // cast keeps it in 0 to 255.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t length = 0;
    unsigned int codePoint = 0;
    if ((c & 0xE0) == 0xC0)
        length = 2, codePoint = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        length = 3, codePoint = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        length = 4, codePoint = c & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // the view.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. The bytes C0 AF decode to
    // 0x2F, below the 0x80 that two bytes start at, so this second spelling of "/" is refused.
    static constexpr unsigned int SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < SMALLEST[length] || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

}  // namespace

bool TreePath::ValidKey(std::string_view key, std::string* error) {
    if (key.empty()) return SetError(error, "Invalid key: empty"), false;
    if (key.size() > MAX_KEY_BYTES) return SetError(error, "Invalid key: longer than 768 bytes"), false;
    for (size_t i = 0; i < key.size();) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c < 0x20 || c == 0x7F) return SetError(error, "Invalid key: it holds a control character"), false;
        if (c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/')
            return SetError(error, "Invalid key: it holds one of . $ # [ ] /"), false;
        // The tests above look only at the first byte of a sequence. That is enough, because
        // continuation bytes lie between 0x80 and 0xBF and cannot equal a forbidden character.
        const size_t length = Utf8Length(key, i);
        if (length == 0) return SetError(error, "Invalid key: not UTF-8"), false;
        i += length;
    }
    return true;
}

std::optional<TreePath> TreePath::Parse(std::string_view text, std::string* error) {
    if (text.size() > MAX_PATH_BYTES) return SetError(error, "Invalid path: too long"), std::nullopt;
    TreePath path;
    size_t start = 0;
    // The "<=" allows one last, empty piece at the end of the text. "a//b/" gives "a", "", "b" and
    // "", of which the empty ones are dropped; empty text gives no keys, which is the root.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view key = text.substr(start, end - start);
        if (!key.empty()) {
            std::string why;
            if (!ValidKey(key, &why)) return SetError(error, "Invalid path: " + why), std::nullopt;
            path.keys_.emplace_back(key);
            // Tested after the append, so 31 keys pass and the 32nd fails.
            if (path.keys_.size() > MAX_DEPTH)
                return SetError(error, "Invalid path: 32 levels or more"), std::nullopt;
        }
        start = end + 1;
    }
    return path;
}

TreePath TreePath::Child(const std::string& key) const {
    TreePath child = *this;
    child.keys_.push_back(key);
    return child;
}

TreePath TreePath::Joined(const TreePath& below) const {
    TreePath joined = *this;
    joined.keys_.insert(joined.keys_.end(), below.keys_.begin(), below.keys_.end());
    return joined;
}

std::string TreePath::Text() const {
    std::string text;
    for (const auto& key : keys_) {
        if (!text.empty()) text += '/';
        text += key;
    }
    return text;
}

// Whole keys are compared, so "users/5" covers "users/5/name" but not "users/55", and the root
// covers every path.
bool TreePath::Covers(const TreePath& other) const {
    if (keys_.size() > other.keys_.size()) return false;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] != other.keys_[i]) return false;
    return true;
}

}  // namespace cloud
