/*
 * Digests a finished response into a result that holds plain fields and log text. Both Digest
 * methods begin with Take, which records how the transfer went and hands over the node only if
 * there is a usable one; without it they leave their own fields at the defaults.
 */
#include "online/DatabaseRead.h"

namespace online {

std::string LoggedValue(const engine::Json& value) {
    std::string text = ValueText(value);
    if (text.size() > LOGGED_VALUE_CHARS) {
        text.resize(LOGGED_VALUE_CHARS);
        text += "...";
    }
    return text;
}

std::optional<engine::Json> NodeResult::Take(engine::HttpResponse& response) {
    transferred = response.transferred;
    Answer answer = Interpret(response);
    // Swapping with a temporary gives the memory back, which clear() need not do. It must follow
    // Interpret, which parses the body.
    std::string().swap(response.body);
    kind = answer.kind;
    error = std::move(answer.error);
    if (kind != Answer::Kind::Value) return std::nullopt;
    return std::move(answer.value);
}

void ListResult::Digest(engine::HttpResponse& response) {
    std::optional<engine::Json> node = Take(response);
    if (!node) return;
    shown = LoggedValue(*node);
    isNull = node->is_null();
    // Stops before AsList, which would throw on null and make an empty node look like a conversion
    // error.
    if (isNull) return;
    try {
        list = AsList(*node);
        childCount = CountChildren(*node);
        // Set last, so an exception from the conversion leaves it false.
        converted = true;
    } catch (const std::exception& e) {
        conversionError = e.what();
    }
}

void CountResult::Digest(engine::HttpResponse& response) {
    // A failed read leaves count at 0, the same as a node without children; kind tells them apart.
    if (std::optional<engine::Json> node = Take(response)) count = CountChildren(*node);
}

}  // namespace online
