/*
 * Turns a node path into a request address and an HTTP response back into a JSON value, with no
 * state kept between calls. A path goes through CleanPath first, since NodeUrl splits and escapes
 * it without checking it, and ReadOf or WriteOf then wraps the address in a request. After the
 * transfer, Interpret separates a usable value from a failure or a broken body. CountChildren,
 * AsList and ChildOf then look inside that value, treating an object and an array as two shapes of
 * one node and a null slot as absent.
 */
#include "online/DatabaseAccess.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace online {
namespace {

constexpr std::size_t MAX_KEY_BYTES = 768;
constexpr std::size_t MAX_DEPTH = 32;

// Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up pass instead of looking like
// negative control characters. "/" needs no test here because CleanPath has already split on it.
bool ValidKey(std::string_view key) {
    if (key.size() > MAX_KEY_BYTES) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '.' || c == '$' || c == '#' || c == '[' || c == ']') return false;
    return true;
}

// An array index as the database spells it: decimal digits, no leading zero.
std::optional<std::size_t> IndexOf(const std::string& key) {
    // "0" passes but "07" does not, so two different spellings cannot name the same slot.
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    std::size_t index = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The end check refuses "12a", where parsing stops early; the error check catches a sign or a
    // number too large for size_t.
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return index;
}

}  // namespace

std::optional<std::string> CleanPath(std::string_view path) {
    std::string out;
    std::size_t depth = 0;
    std::size_t at = 0;
    // With <= the last key is handled too, and the step past its end stops the loop. "/a//b"
    // yields "", "a", "", "b" and comes out as "a/b"; an empty path comes out empty, not absent.
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view key = path.substr(at, slash - at);
        at = slash + 1;
        if (key.empty()) continue;
        // Depth counts non-empty keys only, so doubled slashes do not use up levels; the 33rd key
        // is refused.
        if (!ValidKey(key) || ++depth > MAX_DEPTH) return std::nullopt;
        if (!out.empty()) out += '/';
        out += key;
    }
    return out;
}

std::string NodeUrl(std::string_view base, const std::string& cleanPath, const std::string& query) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    std::string url(base);
    url += '/';
    std::size_t at = 0;
    while (at < cleanPath.size()) {
        // Keys are escaped one by one so that the slashes between them stay separators. min turns
        // "no more slashes" into the end of the path.
        std::size_t slash = std::min(cleanPath.find('/', at), cleanPath.size());
        if (at > 0) url += '/';
        url += engine::Http::Escape(cleanPath.substr(at, slash - at));
        at = slash + 1;
    }
    url += ".json";
    // The query is appended as it is, so the caller must have escaped its values.
    if (!query.empty()) url += "?" + query;
    return url;
}

engine::HttpRequest ReadOf(const std::string& url, int timeoutMs) {
    engine::HttpRequest request;
    request.url = url;
    // Keeps the connect limit within the total: the default gives 4000 of 10000 ms, while a total
    // of 1000 lowers both to 1000.
    request.connectTimeoutMs = std::min(DATABASE_CONNECT_TIMEOUT_MS, timeoutMs);
    request.totalTimeoutMs = timeoutMs;
    return request;
}

engine::HttpRequest WriteOf(const std::string& url, std::string json, int timeoutMs) {
    engine::HttpRequest request = ReadOf(url, timeoutMs);
    request.method = engine::HttpMethod::Put;
    request.body = std::move(json);
    request.headers.emplace_back("Content-Type", "application/json");
    return request;
}

Answer Interpret(const engine::HttpResponse& response) {
    // Starts out as Failed, so the early returns below need to fill in only the reason.
    Answer answer;
    if (!response.transferred) {
        answer.error = response.error;
        return answer;
    }
    if (response.status != 200) {
        answer.error = "status " + std::to_string(response.status);
        return answer;
    }
    try {
        // A body of "null" parses into a null value and still counts as Value: an empty node is an
        // answer, not a failure. The kind is set after parsing, because parse throws on malformed
        // text.
        answer.value = engine::Json::parse(response.body);
        answer.kind = Answer::Kind::Value;
    } catch (const engine::Json::exception& e) {
        answer.kind = Answer::Kind::Broken;
        answer.error = e.what();
    }
    return answer;
}

std::int64_t CountChildren(const engine::Json& node) {
    if (node.is_object()) return std::int64_t(node.size());
    if (node.is_array())
        return std::count_if(node.begin(), node.end(),
                             [](const engine::Json& slot) { return !slot.is_null(); });
    return 0;
}

std::vector<engine::Json> AsList(const engine::Json& node) {
    std::vector<engine::Json> list;
    if (node.is_array()) {
        for (const engine::Json& slot : node)
            if (!slot.is_null()) list.push_back(slot);
        return list;
    }
    if (!node.is_object()) throw std::runtime_error("the value is not a list: " + node.dump());
    // Object members are not visited in numeric order ("10" sorts before "2" as text), so the map
    // re-sorts them by index. It holds pointers into node, and the values are copied once the
    // order is known.
    std::map<std::size_t, const engine::Json*> slots;
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::optional<std::size_t> index = IndexOf(it.key());
        if (!index) throw std::runtime_error("the value is not a list: key \"" + it.key() + "\"");
        if (!it.value().is_null()) slots[*index] = &it.value();
    }
    for (auto& [index, value] : slots) list.push_back(*value);
    return list;
}

std::optional<engine::Json> ChildOf(const engine::Json& node, const std::string& key) {
    // A null node has no child to offer, which is reported as absent; a number, text or flag
    // reaches the throw at the end instead.
    if (node.is_null()) return std::nullopt;
    if (node.is_object()) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null()) return std::nullopt;
        return *it;
    }
    if (node.is_array()) {
        // For [null, 5] the key "1" gives 5, while "0", "2" and "01" are all absent.
        std::optional<std::size_t> index = IndexOf(key);
        if (!index || *index >= node.size() || node[*index].is_null()) return std::nullopt;
        return node[*index];
    }
    throw std::runtime_error("the value is not a map: " + node.dump());
}

}  // namespace online
