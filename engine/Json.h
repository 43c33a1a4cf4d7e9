// Plain records as JSON: nlohmann's ordered_json keeps members in the order they were
// written, so a record's fields come out in declaration order, byte for byte the same on
// every save.
//
// Floats. nlohmann stores every number with a fraction as a double and prints doubles with
// the shortest text that reads back to the same double. A float field assigned directly
// (j["x"] = 0.1f) is widened first and prints as 0.10000000149011612: long, but it reads
// back (get<float>()) to exactly the float that was written, so nothing is lost, and that
// is what plain assignment gives. JsonFloat(0.1f) gives the double nearest to the float's
// own shortest text instead, which prints as 0.1 and reads back to the same float as well;
// use it where people read the files. Not-a-number and infinities print as null (JSON has
// no words for them) and read back as a type error, so keep them out of records.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

using Json = nlohmann::ordered_json;

// The double that prints as the float's shortest decimal text and still reads back to the
// same float. Non-finite values pass through unchanged.
inline double JsonFloat(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc()) return value;
    *end = '\0';
    double shortest = std::strtod(text, nullptr);
    // Reading a short decimal first as a double and then narrowing to float rounds twice;
    // no case is known where that lands on a different float, but keeping the exact value
    // when it would costs one comparison.
    return static_cast<float>(shortest) == value ? shortest : double(value);
}

// A record as one line of text (what the stored files hold), or indented for people.
inline std::string DumpRecord(const Json& record, int indent = -1) { return record.dump(indent); }

// Parses a record; absent on malformed text instead of throwing.
inline std::optional<Json> ParseRecord(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// A member of a record, or the fallback when it is missing or of another type.
template <class T>
T JsonValue(const Json& record, const char* key, T fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return fallback;
    try {
        return it->template get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

}  // namespace engine
