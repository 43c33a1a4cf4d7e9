// Certificates are checked: a cloud with an operator's own certificate is reached only when
// the game is told to trust it (the caFile setting), and never under a name the certificate
// does not carry. The certificates are made for the test by the openssl program.
#include <cstdlib>

#include "OnlineFixture.h"
#include "engine/Http.h"
#include "support/TestFolder.h"

namespace onlinetest {
namespace {

class CertificateTest : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder("quenlow-tls"); }
    void TearDown() override {
        engine::Http::SetCaFile({});
        std::filesystem::remove_all(folder);
    }
    // A self-signed certificate for the names; true when openssl made it.
    bool MakeCertificate(const std::string& name, const std::string& altNames) {
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout '" +
                                    (folder / (name + ".key")).string() + "' -out '" +
                                    (folder / (name + ".pem")).string() + "' -subj /CN=" + name +
                                    " -addext subjectAltName=" + altNames + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::unique_ptr<cloud::CloudServer> Serve(const std::string& name) {
        cloud::ServerOptions options;
        options.certFile = (folder / (name + ".pem")).string();
        options.keyFile = (folder / (name + ".key")).string();
        auto server = std::make_unique<cloud::CloudServer>(options);
        std::string error;
        EXPECT_TRUE(server->Start(&error)) << error;
        return server;
    }
    static engine::HttpResponse Probe(const std::string& url) {
        engine::HttpRequest request;
        request.url = url;
        return engine::Http::Perform(request);
    }
    std::filesystem::path folder;
};

TEST_F(CertificateTest, AnOperatorsCertificateIsTrustedOnlyWhenNamed) {
    ASSERT_TRUE(MakeCertificate("loopback", "IP:127.0.0.1")) << "the openssl program is needed";
    auto server = Serve("loopback");
    const std::string probe = server->ProbeUrl();
    ASSERT_EQ(probe.rfind("https://", 0), 0u);

    EXPECT_FALSE(Probe(probe).transferred) << "unknown to the system's store";
    engine::Http::SetCaFile((folder / "loopback.pem").string());
    engine::HttpResponse trusted = Probe(probe);
    EXPECT_TRUE(trusted.Succeeded()) << trusted.error;
    engine::Http::Shutdown();
    server->Stop();
}

TEST_F(CertificateTest, ACertificateForAnotherNameIsRefusedEvenWhenTrusted) {
    ASSERT_TRUE(MakeCertificate("elsewhere", "DNS:gamehost.lan")) << "the openssl program is needed";
    auto server = Serve("elsewhere");
    engine::Http::SetCaFile((folder / "elsewhere.pem").string());
    EXPECT_FALSE(Probe(server->ProbeUrl()).transferred);
    engine::Http::Shutdown();
    server->Stop();
}

}  // namespace
}  // namespace onlinetest
