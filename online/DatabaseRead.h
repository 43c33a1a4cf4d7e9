// What a read's worker thread makes of the database's answer: parsed, the key picked out
// and converted, the log texts built. The frame's thread only moves the result into the
// request and writes the log lines, so that even a player's whole node costs it nothing
// but the look once per frame. Written on the worker before the task completes and read
// on the frame's thread after it has seen the completion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Http.h"
#include "engine/Json.h"
#include "online/DatabaseAccess.h"
#include "online/DatabaseValue.h"

namespace online {

// Log lines carry at most this many characters of a value: a player's daily history
// would otherwise fill the log at every opening of the calendar.
constexpr std::size_t LOGGED_VALUE_CHARS = 256;
std::string LoggedValue(const engine::Json& value);

struct NodeResult {
    bool transferred = false;
    Answer::Kind kind = Answer::Kind::Failed;
    std::string error;

    // The answer as a node, the body released; none when it failed or is broken.
    std::optional<engine::Json> Take(engine::HttpResponse& response);
};

// One key of the node, as T.
template <class T>
struct ValueResult : NodeResult {
    bool found = false;
    bool converted = false;
    std::string shown;            // the stored value, for the log
    std::string conversionError;  // the stored value is not a T, or the node has no keys
    T value{};
    std::int64_t childCount = 0;

    void Digest(engine::HttpResponse& response, const std::string& key) {
        std::optional<engine::Json> node = Take(response);
        if (!node) return;
        try {
            std::optional<engine::Json> child = ChildOf(*node, key);
            if (!child) return;
            found = true;
            shown = LoggedValue(*child);
            ConvertValue(*child, value);
            childCount = CountChildren(*node);
            converted = true;
        } catch (const std::exception& e) {
            conversionError = e.what();
        }
    }
};

// The node as a list.
struct ListResult : NodeResult {
    bool isNull = false;
    bool converted = false;
    std::string shown;
    std::string conversionError;
    ValueList list;
    std::int64_t childCount = 0;

    void Digest(engine::HttpResponse& response);
};

// The node's number of children.
struct CountResult : NodeResult {
    std::int64_t count = 0;

    void Digest(engine::HttpResponse& response);
};

}  // namespace online
