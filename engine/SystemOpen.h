// Handing an address (a web page, a mail address) to the system's opener. SDL's own
// opener reports success as soon as it has forked, whether or not anything could open the
// address; the game must know, to tell the player where to go by hand.
#pragma once

#include <string>

namespace engine {

// Runs `program address` and reports whether it took the address: false when the program
// cannot be started or ends with a failure within a moment; a program still running by
// then (a browser coming up) counts as having taken it, and is reaped when it ends.
bool OpenWithProgram(const std::string& program, const std::string& address);

// The platform's way: on a desktop Linux the freedesktop opener, elsewhere SDL's.
bool OpenWithSystem(const std::string& address);

}  // namespace engine
