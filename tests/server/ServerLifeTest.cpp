// Starting, stopping and restarting; the date endpoint and the probe page; HTTPS.
#include <cstdio>
#include <stdexcept>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

// Takes servers through start, stop and restart and checks what survives and what is refused.
// Tests on the fixture use its running server_, and the ServerOptionsTest cases build their own
// CloudServer from options written out in the test. Start() reports trouble by returning false and
// filling the error text, while SetDate() throws and keeps the date it had. The HTTPS test makes
// its own certificate, stops the fixture's server and starts another with the same options plus
// the certificate.
class ServerLifeTest : public CloudFixture {};

TEST_F(ServerLifeTest, DataOutlivesARestart) {
    ASSERT_EQ(Send("PUT", "/a.json", R"({"b":[1,2,3],"c":"d"})").status, 200);
    ASSERT_EQ(Send("PATCH", "/a.json", R"({"e/f":true})").status, 200);
    server_->Stop();
    // Stop() must leave the object fit for another Start(), not only the data in place.
    ASSERT_TRUE(server_->Start(nullptr));  // the same object again
    EXPECT_EQ(Send("GET", "/a.json").json, Json::parse(R"({"b":[1,2,3],"c":"d","e":{"f":true}})"));
    Restart();  // a new object on the same file
    EXPECT_EQ(Send("GET", "/a.json").json, Json::parse(R"({"b":[1,2,3],"c":"d","e":{"f":true}})"));
}

TEST_F(ServerLifeTest, AddressesAndProbe) {
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->Port());
    EXPECT_GT(server_->Port(), 0);
    EXPECT_EQ(server_->BaseUrl(), base);
    EXPECT_EQ(server_->DatabaseUrl(), base);
    EXPECT_EQ(server_->DateUrl(), base + "/in.php");
    EXPECT_EQ(server_->ProbeUrl(), base + "/probe");
    EXPECT_EQ(Send("GET", "/probe").status, 200);
}

TEST_F(ServerLifeTest, StartingTwiceFails) {
    std::string error;
    EXPECT_FALSE(server_->Start(&error));
    EXPECT_FALSE(error.empty());
    // The refused second start must leave the running server as it was.
    EXPECT_EQ(Send("GET", "/probe").status, 200);
}

TEST_F(ServerLifeTest, DateEndpointAnswersTheSetDate) {
    server_->SetDate("2019-03-07");
    EXPECT_EQ(Send("GET", "/in.php").body, "Date:07.03.2019");
    // 2024 is a leap year and 2023 is not, so the same day is taken here and refused below.
    server_->SetDate("2024-02-29");
    EXPECT_EQ(Send("GET", "/in.php").body, "Date:29.02.2024");
    EXPECT_THROW(server_->SetDate("2023-02-29"), std::invalid_argument);
    EXPECT_THROW(server_->SetDate("07.03.2019"), std::invalid_argument);
    // Both refused dates left the last good one in force.
    EXPECT_EQ(Send("GET", "/in.php").body, "Date:29.02.2024");
    // An empty date ends the fixed one. The answer then changes with the day, so only its shape is
    // checked: 5 characters of "Date:" and 10 of DD.MM.YYYY make 15, with dots at 7 and 10.
    server_->SetDate("");
    const std::string today = Send("GET", "/in.php").body;
    ASSERT_EQ(today.size(), 15u) << today;
    EXPECT_EQ(today.substr(0, 5), "Date:");
    EXPECT_EQ(today[7], '.');
    EXPECT_EQ(today[10], '.');
}

TEST(ServerOptionsTest, DateOptionIsAnsweredAndABadOneFailsToStart) {
    ServerOptions options;
    options.date = "2020-12-31";
    CloudServer server(options);
    ASSERT_TRUE(server.Start(nullptr));
    EXPECT_EQ(Send(server.Port(), "GET", "/in.php").body, "Date:31.12.2020");

    options.date = "2020-13-01";
    CloudServer bad(options);
    std::string error;
    EXPECT_FALSE(bad.Start(&error));
    // The message has to quote the bad value, so that the operator sees which option to correct.
    EXPECT_NE(error.find("2020-13-01"), std::string::npos);
}

TEST(ServerOptionsTest, InMemoryTreeWhenNoFileIsGiven) {
    CloudServer server(ServerOptions{});
    ASSERT_TRUE(server.Start(nullptr));
    EXPECT_EQ(Send(server.Port(), "PUT", "/a.json", "1").status, 200);
    EXPECT_EQ(Send(server.Port(), "GET", "/a.json").body, "1");
}

TEST(ServerOptionsTest, FailuresToStartSayWhy) {
    // Kept running to the end of the test, because the PortTaken case needs its port to be in use.
    CloudServer first(ServerOptions{});
    ASSERT_TRUE(first.Start(nullptr));
    struct Bad {
        const char* name;
        ServerOptions options;
    };
    // Each case sets only the options that make it fail and leaves the others at their defaults.
    // /etc/hostname stands for a file that can be read but holds no certificate or key.
    const Bad bads[] = {
        {"PortTaken", {.port = first.Port()}},
        {"DatabaseInAMissingFolder", {.databaseFile = "/nonexistent/quenlow/cloud.sqlite"}},
        {"OpenAddressWithoutCertificate", {.address = "0.0.0.0"}},
        {"CertificateWithoutKey", {.certFile = "/etc/hostname"}},
        {"MissingCertificateFiles", {.certFile = "/nonexistent/cert.pem", .keyFile = "/nonexistent/key.pem"}},
        {"UnusableCertificateFiles", {.certFile = "/etc/hostname", .keyFile = "/etc/hostname"}},
    };
    for (const auto& bad : bads) {
        CloudServer server(bad.options);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << bad.name;
        EXPECT_FALSE(error.empty()) << bad.name;
    }
}

// A self-signed certificate and its key, made for the test.
void WriteCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    // ASSERT macros return from the function they are in, which therefore has to be void. A
    // failure here ends this helper but not the test that called it.
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now on for 3600 seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same, which makes the certificate self-signed and lets the client
    // use it as its own authority.
    X509_set_issuer_name(cert, name);
    // Signed last, since the signature covers the fields set above. The result is the signature's
    // length, or 0 on failure.
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    FILE* out = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    // No cipher and no password: the key is written unencrypted, so it can be loaded without
    // asking for one.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    // The certificate holds its own reference to the key, so each of the two is freed once.
    EVP_PKEY_free(key);
}

TEST_F(ServerLifeTest, ServesHttpsWithTheOperatorsCertificate) {
    ServerOptions options = Options();
    options.certFile = (folder_ / "cert.pem").string();
    options.keyFile = (folder_ / "key.pem").string();
    WriteCertificate(options.certFile, options.keyFile);
    // Stopped first, so that two servers don't run at once on the options they share.
    server_->Stop();
    CloudServer secure(options);
    std::string error;
    ASSERT_TRUE(secure.Start(&error)) << error;
    EXPECT_EQ(secure.BaseUrl(), "https://127.0.0.1:" + std::to_string(secure.Port()));

    httplib::SSLClient client("127.0.0.1", secure.Port());
    client.set_ca_cert_path(options.certFile.c_str());
    client.enable_server_certificate_verification(true);
    auto put = client.Put("/a.json", "1", "application/json");
    ASSERT_TRUE(put) << httplib::to_string(put.error());
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(client.Get("/a.json")->body, "1");
    // Plain HTTP gets no answer from it.
    EXPECT_EQ(test::Send(secure.Port(), "GET", "/a.json").status, 0);
}

}  // namespace
}  // namespace cloud::test
