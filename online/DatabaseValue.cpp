/*
 * Converts stored JSON into the type of the output argument, and plain values back into JSON. Each
 * ConvertValue overload accepts the JSON kinds that can stand for its type and throws on the rest,
 * mostly through Wrong, which names the stored value and the wanted type. The output is assigned
 * only once a conversion has succeeded, so a caller that catches the exception still has its old
 * value. The two integer overloads share ToInteger, and lists go through AsList.
 */
#include "online/DatabaseValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "online/DatabaseAccess.h"

namespace online {
namespace {

[[noreturn]] void Wrong(const engine::Json& stored, const char* wanted) {
    throw std::runtime_error("cannot read " + stored.dump() + " as " + wanted);
}

// word must be in lower case, as only text is lowered. "TRUE" matches "true"; "tru" fails inside
// the loop and "trues" at the final length check. The cast matters because tolower is undefined
// for negative char values.
bool EqualsIgnoringCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return i == text.size();
}

// Reads the number in a wide type and narrows it only after a range check, so 3000000000 is
// refused as a 32-bit integer instead of wrapping. A branch whose check fails falls through to
// Wrong at the end.
template <class Int>
Int ToInteger(const engine::Json& stored, const char* wanted) {
    constexpr auto LOW = std::numeric_limits<Int>::min();
    constexpr auto HIGH = std::numeric_limits<Int>::max();
    if (stored.is_number_integer()) {
        std::int64_t v = stored.get<std::int64_t>();
        if (v >= std::int64_t(LOW) && v <= std::int64_t(HIGH)) return Int(v);
    } else if (stored.is_number_unsigned()) {
        std::uint64_t v = stored.get<std::uint64_t>();
        if (v <= std::uint64_t(HIGH)) return Int(v);
    } else if (stored.is_number_float()) {
        // A whole number that went through a double (2 written as 2.0) is still that number.
        double v = stored.get<double>();
        // Fractions are refused, not rounded: 2.5 differs from its floor. The range test comes
        // before the cast because converting an out-of-range double to an integer is undefined.
        if (std::isfinite(v) && v == std::floor(v) && v >= double(LOW) && v <= double(HIGH)) return Int(v);
    } else if (stored.is_string()) {
        const std::string& text = stored.get_ref<const std::string&>();
        Int v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be the number: "42" passes, while "42 ", "+42" and "4.0" do not.
        // Overflow shows up in error.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return v;
    }
    Wrong(stored, wanted);
}

}  // namespace

// A number is accepted as its JSON text, so 7 becomes "7"; a flag, null, map or list is refused.
void ConvertValue(const engine::Json& stored, std::string& out) {
    if (stored.is_string())
        out = stored.get<std::string>();
    else if (stored.is_number())
        out = stored.dump();
    else
        Wrong(stored, "a text");
}

void ConvertValue(const engine::Json& stored, bool& out) {
    if (stored.is_boolean()) {
        out = stored.get<bool>();
        return;
    }
    // The words true and false count in any letter case; the numbers 0 and 1 are not taken as
    // flags.
    if (stored.is_string()) {
        const std::string& text = stored.get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
            out = EqualsIgnoringCase(text, "true");
            return;
        }
    }
    Wrong(stored, "a flag");
}

void ConvertValue(const engine::Json& stored, std::optional<bool>& out) {
    // Converts into a local flag first, so that a throw leaves the optional as it was.
    bool flag = false;
    ConvertValue(stored, flag);
    out = flag;
}

void ConvertValue(const engine::Json& stored, std::int32_t& out) {
    out = ToInteger<std::int32_t>(stored, "a 32-bit integer");
}

void ConvertValue(const engine::Json& stored, std::int64_t& out) {
    out = ToInteger<std::int64_t>(stored, "a 64-bit integer");
}

void ConvertValue(const engine::Json& stored, float& out) {
    double v = 0;
    if (stored.is_number()) {
        v = stored.get<double>();
    } else if (stored.is_string()) {
        const std::string& text = stored.get_ref<const std::string&>();
        // Parsed as a double, like stored numbers, so that both kinds meet the same range check
        // below.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Wrong(stored, "a number");
    } else {
        Wrong(stored, "a number");
    }
    // from_chars also accepts "inf" and "nan", which are turned away here. A finite value such as
    // 1e39 is refused too, as it does not fit a float.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        Wrong(stored, "a number");
    out = float(v);
}

void ConvertValue(const engine::Json& stored, ValueMap& out) {
    // Collected separately and moved into out at the end, so earlier entries in out are replaced,
    // not merged. An array keeps its indices as keys: [null, "a"] becomes one entry, "1" -> "a".
    ValueMap map;
    if (stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (!it.value().is_null()) map.emplace(it.key(), it.value());
    } else if (stored.is_array()) {
        // A node whose keys are 0, 1, 2... comes back as an array.
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (!stored[i].is_null()) map.emplace(std::to_string(i), stored[i]);
    } else {
        Wrong(stored, "a map");
    }
    out = std::move(map);
}

// Unlike the map form this loses positions: [null, 5] becomes a list of one.
void ConvertValue(const engine::Json& stored, ValueList& out) { out = AsList(stored); }

std::string ValueText(const engine::Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

engine::Json PlainValue(const std::string& value) { return value; }
// Without this overload a string literal would pick the bool version, since pointer to bool is a
// built-in conversion and ranks ahead of building a std::string. The pointer must not be null.
engine::Json PlainValue(const char* value) { return std::string(value); }
engine::Json PlainValue(bool value) { return value; }
engine::Json PlainValue(std::int32_t value) { return value; }
engine::Json PlainValue(std::int64_t value) { return value; }
engine::Json PlainValue(float value) { return engine::JsonFloat(value); }

}  // namespace online
