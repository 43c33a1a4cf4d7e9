#include "server/CloudServer.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include "server/DatabaseApi.h"
#include "server/DateEndpoint.h"
#include "server/FaultInjector.h"
#include "server/FileStore.h"
#include "server/TreeStore.h"

namespace cloud {

namespace {

// An idle keep-alive connection holds a server thread, and Stop waits for it: one second
// keeps a stop quick and still lets a client reuse its connection between requests.
constexpr time_t KEEP_ALIVE_SECONDS = 1;
constexpr time_t READ_WRITE_SECONDS = 5;
// The library listens with a backlog of 5: a burst of new connections beyond it waits
// for the client's SYN retry, a whole second. The socket is listened on again with this.
constexpr int BACKLOG = 256;

bool IsLoopback(const std::string& address) {
    if (address == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string HostForUrl(const std::string& address) {
    if (address == "0.0.0.0") return "127.0.0.1";
    if (address == "::") return "[::1]";
    if (address.find(':') != std::string::npos) return "[" + address + "]";
    return address;
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

struct CloudServer::Impl {
    ServerOptions options;
    TreeStore store;
    FileStore files;
    DateEndpoint date;
    FaultInjector faults;
    DatabaseApi api{store, faults};
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;
    bool secure = false;
    int listeningSocket = -1;

    bool MakeServer(std::string* error);
    void Route();
};

bool CloudServer::Impl::MakeServer(std::string* error) {
    const bool loopback = IsLoopback(options.address);
    const bool hasCert = !options.certFile.empty(), hasKey = !options.keyFile.empty();
    if (hasCert != hasKey) return Fail(error, "HTTPS needs both a certificate and a key");
    if (!loopback && !hasCert)
        return Fail(error, "on " + options.address + " only HTTPS is served: give a certificate and a key");
    secure = hasCert;
    if (secure) {
        for (const auto& file : {options.certFile, options.keyFile})
            if (!std::filesystem::is_regular_file(file)) return Fail(error, "no such file: " + file);
        auto tls = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
        if (!tls->is_valid()) return Fail(error, "the certificate or the key cannot be used");
        http = std::move(tls);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    http->set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    http->set_read_timeout(READ_WRITE_SECONDS);
    http->set_write_timeout(READ_WRITE_SECONDS);
    // Headers and body go out in separate writes; without this, Nagle's algorithm and
    // the peer's delayed acknowledgement add tens of milliseconds to a reused connection.
    http->set_tcp_nodelay(true);
    // Instead of the library's options, which add SO_REUSEPORT: with it a second server
    // binds a port already in use and silently takes half of its connections.
    http->set_socket_options([this](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listeningSocket = sock;
    });
    Route();
    return true;
}

void CloudServer::Impl::Route() {
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        using Handled = httplib::Server::HandlerResponse;
        const std::string& method = req.method;
        const bool bodiless = method == "GET" || method == "HEAD";
        if (!bodiless && method != "PUT" && method != "PATCH" && method != "DELETE") {
            // Refused before the library reads a body it would buffer without a limit.
            res.set_header("Connection", "close");
            DatabaseApi::Error(res, 405, "Method not allowed");
            return Handled::Handled;
        }
        // Before the router: its regular expressions recurse once per character.
        if (req.path.size() > TreePath::MAX_PATH_BYTES) {
            if (!bodiless) res.set_header("Connection", "close");
            DatabaseApi::Error(res, 400, "Invalid path: too long");
            return Handled::Handled;
        }
        // Writes meet their fault once their body is read (DatabaseApi::Write).
        if (bodiless && faults.Apply(req, res)) return Handled::Handled;
        return Handled::Unhandled;
    });
    http->Get("/probe", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>ok</body></html>\n", "text/html");
    });
    http->Get("/in.php", [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_content(date.Body(), "text/html");
    });
    http->Get(R"(/store/[\s\S]*)",
              [this](const httplib::Request& req, httplib::Response& res) { files.Serve(req, res); });
    http->Get(R"([\s\S]*)",
              [this](const httplib::Request& req, httplib::Response& res) { api.Get(req, res); });
    const auto write = [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) { api.Write(req, res, reader); };
    http->Put(R"([\s\S]*)", write);
    http->Patch(R"([\s\S]*)", write);
    http->Delete(R"([\s\S]*)", write);
    http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        DatabaseApi::Error(res, 500, "Internal error");
    });
}

CloudServer::CloudServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // A bad date is Start's failure to report; until then the date endpoint says today.
    if (DateEndpoint::ValidDate(impl_->options.date)) impl_->date.SetDate(impl_->options.date);
}

CloudServer::~CloudServer() { Stop(); }

bool CloudServer::Start(std::string* error) {
    Impl& s = *impl_;
    if (s.http) return Fail(error, "already started");
    if (!s.options.date.empty() && !DateEndpoint::ValidDate(s.options.date))
        return Fail(error, "not a date of the form YYYY-MM-DD: " + s.options.date);
    if (!s.files.Open(s.options.storeDir, error)) return false;
    if (!s.MakeServer(error)) return s.http.reset(), false;
    try {
        s.store.Open(s.options.databaseFile);
    } catch (const StoreError& failure) {
        s.http.reset();
        return Fail(error, failure.what());
    }
    s.listeningSocket = -1;
    if (s.options.port == 0) {
        s.port = s.http->bind_to_any_port(s.options.address);
    } else {
        s.port = s.http->bind_to_port(s.options.address, s.options.port) ? s.options.port : -1;
    }
    if (s.port <= 0) {
        s.http.reset();
        s.store.Close();
        return Fail(error,
                    "cannot listen on " + s.options.address + " port " + std::to_string(s.options.port));
    }
    if (s.listeningSocket >= 0) ::listen(s.listeningSocket, BACKLOG);
    s.listenEnded = false;
    s.thread = std::thread([&s] {
        s.http->listen_after_bind();
        s.listenEnded = true;
    });
    // The socket already queues connections; waiting for the accept loop makes a Stop
    // right after Start effective (the library ignores stop() before it runs).
    while (!s.http->is_running() && !s.listenEnded) std::this_thread::yield();
    if (s.listenEnded) {
        Stop();
        return Fail(error, "the server stopped at once");
    }
    return true;
}

void CloudServer::Stop() {
    Impl& s = *impl_;
    if (!s.http) return;
    s.http->stop();
    if (s.thread.joinable()) s.thread.join();
    s.http.reset();
    s.store.Close();
}

int CloudServer::Port() const { return impl_->port; }

std::string CloudServer::BaseUrl() const {
    return std::string(impl_->secure ? "https://" : "http://") + HostForUrl(impl_->options.address) + ":" +
           std::to_string(impl_->port);
}

std::string CloudServer::DatabaseUrl() const { return BaseUrl(); }
std::string CloudServer::StoreUrl() const { return BaseUrl() + FileStore::MOUNT; }
std::string CloudServer::DateUrl() const { return BaseUrl() + "/in.php"; }
std::string CloudServer::ProbeUrl() const { return BaseUrl() + "/probe"; }

void CloudServer::SetDate(std::string yyyyMmDd) { impl_->date.SetDate(std::move(yyyyMmDd)); }

void CloudServer::InjectFault(Fault fault) { impl_->faults.Add(std::move(fault)); }
void CloudServer::ClearFaults() { impl_->faults.Clear(); }

}  // namespace cloud
