// Where the shop's store is on this machine, for the local cloud to serve: the copy
// installed with the game, or the build's own when the game runs from its build folder.
#pragma once

#include <string>
#include <vector>

// The first folder of the candidates that holds a store (its price lists); empty when none.
std::string FirstStoreFolder(const std::vector<std::string>& candidates);
// The store beside the running program (<prefix>/share/quenlow/store for <prefix>/bin or
// <prefix>/games, wherever the package was unpacked), then the build's, then the one of
// the configured install prefix.
std::vector<std::string> StoreFolderCandidates();
std::string FindStoreFolder();
