// Where the online services are: the cloud database, the file store, the date endpoint and
// the connectivity probe, and the CA file that an operator's own certificate is checked
// against. An empty address means the service is not there: its requests fail at once.
#pragma once

#include <string>

struct OnlineSettings {
    std::string databaseUrl;  // "https://NAME.firebaseio.com" or the local cloud's address
    std::string storageRoot;  // ends with "/"; the relative store paths are appended
    std::string dateEndpoint;
    std::string probePage;
    std::string caFile;  // empty: the system's certificate store
};
