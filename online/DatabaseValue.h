// The value forms a database read delivers: a stored JSON value turned into the type the
// reader asked for. A text stays a text and a flag a flag; a stored number becomes the
// requested numeric type (a text of digits too, as hand-edited nodes hold them); a map is
// the node's children by key. Anything else throws std::runtime_error with the reason.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace online {

using ValueMap = std::map<std::string, engine::Json>;
using ValueList = std::vector<engine::Json>;

void ConvertValue(const engine::Json& stored, std::string& out);
void ConvertValue(const engine::Json& stored, bool& out);
void ConvertValue(const engine::Json& stored, std::optional<bool>& out);
void ConvertValue(const engine::Json& stored, std::int32_t& out);
void ConvertValue(const engine::Json& stored, std::int64_t& out);
void ConvertValue(const engine::Json& stored, float& out);
void ConvertValue(const engine::Json& stored, ValueMap& out);
void ConvertValue(const engine::Json& stored, ValueList& out);

// How a value shows in the log: a text as it is, anything else as JSON.
std::string ValueText(const engine::Json& value);

// The JSON a plain value is written as: a text as a JSON string, a number or a flag as
// itself.
engine::Json PlainValue(const std::string& value);
engine::Json PlainValue(const char* value);
engine::Json PlainValue(bool value);
engine::Json PlainValue(std::int32_t value);
engine::Json PlainValue(std::int64_t value);
engine::Json PlainValue(float value);

}  // namespace online
