/*
 * Records whether a request got through; an HTTP error status still counts as online.
 */
#include "online/OnlineActivity.h"

#include "engine/Http.h"

void OnlineActivity::NoteAnswer(const engine::HttpResponse& response) {
    believedOnline_ = response.transferred;
}
