/*
 * Hands out picture ids from 1 up, without repeats across threads.
 */
#include "engine/Picture.h"

#include <atomic>

namespace engine {

std::uint64_t Picture::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace engine
