/*
 * Runs a cloud server for each test and sends it single HTTP requests. SetUp makes an empty folder
 * and starts a server whose database lies there; TearDown stops the server before deleting the
 * folder, so the database is no longer in use. Restart builds a new server from the same options,
 * so whatever the old one saved is read back.
 */
#include "tests/server/CloudFixture.h"

#include "tests/support/TestFolder.h"

namespace cloud::test {

std::string Reply::Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
}

Reply Send(int port, const std::string& method, const std::string& path, const std::string& body,
           const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    const char* type = "application/json";
    auto result = [&]() -> httplib::Result {
        if (method == "GET") return client.Get(path, headers);
        if (method == "HEAD") return client.Head(path, headers);
        if (method == "PUT") return client.Put(path, headers, body, type);
        if (method == "PATCH") return client.Patch(path, headers, body, type);
        if (method == "DELETE") return client.Delete(path, headers, body, type);
        if (method == "POST") return client.Post(path, headers, body, type);
        ADD_FAILURE() << "no such method in the tests: " << method;
        return client.Get(path, headers);
    }();
    Reply reply;
    // A failed request returns the default Reply, whose status 0 lets tests tell a cut connection
    // from an HTTP error.
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.headers = result->headers;
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing.
    reply.json = Json::parse(reply.body, nullptr, false);
    return reply;
}

void CloudFixture::SetUp() {
    folder_ = FreshTestFolder("quenlow-cloud");
    StartServer();
}

void CloudFixture::TearDown() {
    if (server_) server_->Stop();
    server_.reset();
    std::filesystem::remove_all(folder_);
}

ServerOptions CloudFixture::Options() {
    ServerOptions options;
    options.databaseFile = (folder_ / "cloud.sqlite").string();
    return options;
}

void CloudFixture::StartServer() {
    server_ = std::make_unique<CloudServer>(Options());
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
}

void CloudFixture::Restart() {
    server_->Stop();
    server_.reset();
    StartServer();
}

}  // namespace cloud::test
