// A fresh local cloud per test, on an ephemeral loopback port, with its database in the
// test's own folder, and a small client that answers status, headers and JSON.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/CloudServer.h"

namespace cloud::test {

using Json = nlohmann::json;

struct Reply {
    int status = 0;  // 0: no answer (connection failed or cut)
    std::string body;
    Json json;  // the body as JSON; discarded when it is not JSON
    httplib::Headers headers;
    std::string Header(const std::string& name) const;
    bool IsError() const { return json.is_object() && json.contains("error") && json["error"].is_string(); }
};

// One request over a fresh connection. method: GET, HEAD, PUT, PATCH, DELETE, POST.
Reply Send(int port, const std::string& method, const std::string& path, const std::string& body = "",
           const httplib::Headers& headers = {});

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The options the next Start uses: the database in the test's folder.
    virtual ServerOptions Options();
    void StartServer();
    void Restart();
    Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
               const httplib::Headers& headers = {}) {
        return test::Send(server_->Port(), method, path, body, headers);
    }

    std::filesystem::path folder_;
    std::unique_ptr<CloudServer> server_;
};

}  // namespace cloud::test
