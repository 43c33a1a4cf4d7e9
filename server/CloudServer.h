// The local cloud: the game's subset of the hosted realtime database's REST protocol on
// SQLite, a read-only file store, the internet date endpoint and a probe page, all on one
// HTTP server. The game embeds it when no hosted database is configured; tests start it
// on an ephemeral port.
//
//   GET/PUT/PATCH/DELETE  /<path>.json   the tree (see DatabaseApi.h; writes to players'
//                                        data need the player's secret, AccessRule.h)
//   GET/HEAD              /store/<path>  a file of the store folder
//   GET                   /in.php        "Date:DD.MM.YYYY", the server's local date
//   GET                   /probe         200, for the connectivity check
//
// On a loopback address it serves plain HTTP; anywhere else only HTTPS, with the
// operator's certificate and key. This header needs neither the HTTP library nor SQLite.
#pragma once

#include <memory>
#include <string>

namespace cloud {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 0;                   // 0: an ephemeral port
    std::string databaseFile;       // the SQLite file (created if missing); "" keeps the tree in memory
    std::string storeDir;           // the file store's folder ("" serves none)
    std::string certFile, keyFile;  // PEM files; needed on any address but loopback
    std::string date;               // "YYYY-MM-DD" answered by /in.php; "" = today, local time
};

class CloudServer {
public:
    explicit CloudServer(ServerOptions options);
    ~CloudServer();  // stops
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Opens the database, binds, starts listening on a thread of its own and returns
    // once connections are accepted. On failure returns false with the reason in *error
    // (may be null) and leaves nothing running. A stopped server may start again.
    bool Start(std::string* error);
    // Stops accepting, waits for the requests under way, closes the database. An idle
    // keep-alive connection can hold it up to the keep-alive time-out (one second).
    void Stop();
    int Port() const;
    std::string BaseUrl() const;      // "http://127.0.0.1:PORT" ("https://" with TLS)
    std::string DatabaseUrl() const;  // BaseUrl() (the tree's root is /.json)
    std::string StoreUrl() const;     // BaseUrl() + "/store/"
    std::string DateUrl() const;      // BaseUrl() + "/in.php"
    std::string ProbeUrl() const;     // BaseUrl() + "/probe"
    // The date /in.php answers from now on, "YYYY-MM-DD", or "" for today's local date.
    // Throws std::invalid_argument for anything else.
    void SetDate(std::string yyyyMmDd);

    // Fault injection for tests. A fault applies to requests whose path starts with
    // pathPrefix ("" for all, "/users/" for the players' nodes, "/in.php" for the date):
    // first it waits delayMs; then, with dropConnection, it sends the headers (status, or
    // 200) and part of a body and closes the connection; otherwise with a status it
    // answers that status with body (any text: a malformed JSON body is a 200 with a
    // broken body); with neither, the request goes on as usual after the delay. It serves
    // `count` requests, or all of them until ClearFaults when count is 0 or less; of
    // several faults for a path the first added wins. A write's body is read before
    // its fault applies, so its connection stays in step.
    struct Fault {
        std::string pathPrefix;
        int delayMs = 0;
        int status = 0;
        std::string body;
        bool dropConnection = false;
        int count = 1;
    };
    void InjectFault(Fault fault);
    void ClearFaults();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cloud
