// Web requests as the online layer relies on them: answers with their status, headers and
// body; every kind of failure ending as a failed transfer within its time-out; redirects
// followed only when asked and never onto the disk; file:// addresses; the connection
// switch; cancels; downloads that replace a file only when whole.
#include <fstream>

#include "OnlineFixture.h"
#include "engine/Files.h"
#include "engine/Http.h"

namespace onlinetest {
namespace {

using engine::Http;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// Uses the fixture for its cloud and folder but builds no scene: Perform returns the finished
// response, and tasks from Start are waited for with WaitDone, so no frames are needed.
class HttpTest : public OnlineFixture {
protected:
    HttpRequest To(const std::string& url) {
        HttpRequest request;
        request.url = url;
        return request;
    }
    std::string Probe() const { return cloud->Server().ProbeUrl(); }
    // folder/store is the directory that the local cloud serves, so the file can be fetched under
    // StoreUrl() at once. The temporary stream is closed at the end of the statement, which puts
    // the content on disk before a request can ask for it.
    void StoreFile(const std::string& name, const std::string& content) {
        std::ofstream(folder / "store" / name, std::ios::binary) << content;
    }
    // The marker keeps a file that cannot be read apart from an empty one.
    static std::string Read(const std::filesystem::path& path) {
        return engine::ReadFile(path.string()).value_or("<none>");
    }
    std::vector<std::string> Entries(const std::filesystem::path& dir) {
        return engine::ListDir(dir.string());
    }
};

TEST_F(HttpTest, AnAnswerCarriesItsStatusHeadersAndBody) {
    StoreFile("Back_1.png", std::string(1234, 'x'));
    HttpResponse probe = Http::Perform(To(Probe()));
    EXPECT_TRUE(probe.Succeeded()) << probe.error;
    EXPECT_EQ(probe.status, 200);

    HttpResponse file = Http::Perform(To(cloud->Server().StoreUrl() + "Back_1.png"));
    EXPECT_EQ(file.body.size(), 1234u);
    EXPECT_EQ(file.Header("Content-Length"), "1234") << "header names are found in any case";

    // A HEAD request gives the size without the content: contentLength is 1234 although the body
    // is empty.
    HttpRequest head = To(cloud->Server().StoreUrl() + "Back_1.png");
    head.method = HttpMethod::Head;
    HttpResponse size = Http::Perform(head);
    EXPECT_EQ(size.status, 200);
    EXPECT_EQ(size.contentLength, 1234);
    EXPECT_TRUE(size.body.empty());
}

// Two separate questions are asked of a response. "transferred" says that an answer arrived,
// whatever its status; Succeeded() also judges the status. For 404 and 503 the first is true and
// the second false, and the body of the error can still be read.
TEST_F(HttpTest, ErrorStatusesAreAnswersThatDidNotSucceed) {
    HttpResponse missing = Http::Perform(To(cloud->Server().StoreUrl() + "nothing.png"));
    EXPECT_TRUE(missing.transferred);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.Succeeded());

    cloud->Server().InjectFault({"/probe", 0, 503, "{\"error\" : \"busy\"}"});
    HttpResponse busy = Http::Perform(To(Probe()));
    EXPECT_TRUE(busy.transferred);
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, "{\"error\" : \"busy\"}");
    EXPECT_FALSE(busy.Succeeded());
}

TEST_F(HttpTest, EveryWayOfNotBeingAnsweredIsAFailedTransfer) {
    StoreFile("big.bin", std::string(100, 'b'));
    struct Case {
        const char* what;
        // Gets both the test and the request, because some cases break the server's answer and
        // others change the request itself.
        std::function<void(HttpTest&, HttpRequest&)> arrange;
    };
    const std::vector<Case> cases = {
        {"slow past the time-out",
         [](HttpTest& t, HttpRequest& r) {
             // The answer would come after 1000 ms, but the request may take 200 ms in total.
             t.cloud->Server().InjectFault({"/probe", 1000});
             r.totalTimeoutMs = 200;
         }},
        {"the connection dropped mid-answer",
         [](HttpTest& t, HttpRequest&) {
             // Status 200 has already arrived when the connection drops, so the status alone
             // cannot tell that an answer is whole.
             t.cloud->Server().InjectFault({"/probe", 0, 200, "{\"a\": 1", true});
         }},
        {"an answer larger than allowed",
         [](HttpTest& t, HttpRequest& r) {
             // The file has 100 bytes and the limit is 10. The request fails as a whole and does
             // not pass off the first 10 bytes as the answer.
             r.url = t.cloud->Server().StoreUrl() + "big.bin";
             r.maxBodyBytes = 10;
         }},
        {"an address that is not one", [](HttpTest&, HttpRequest& r) { r.url = "http://"; }},
        {"a scheme that is not served", [](HttpTest&, HttpRequest& r) { r.url = "ftp://127.0.0.1/x"; }},
    };
    for (const Case& c : cases) {
        HttpRequest request = To(Probe());
        c.arrange(*this, request);
        HttpResponse response = Http::Perform(request);
        EXPECT_FALSE(response.transferred) << c.what;
        EXPECT_FALSE(response.Succeeded()) << c.what;
        EXPECT_FALSE(response.error.empty()) << c.what;
        cloud->Server().ClearFaults();
    }
}

TEST_F(HttpTest, AServerThatIsDownFailsTheRequest) {
    // The address is taken while the server still runs, since it comes from the server itself.
    const std::string probe = Probe();
    cloud->Stop();
    HttpResponse response = Http::Perform(To(probe));
    EXPECT_FALSE(response.transferred);
    EXPECT_NE(response.errorCode, 0);
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhenAskedAndNeverOntoTheDisk) {
    TestWebServer web;
    HttpRequest request = To(web.Url("/old"));
    // Without followRedirects the 301 itself is the answer. The same request then leads to /new
    // once the flag is set.
    EXPECT_EQ(Http::Perform(request).status, 301);
    request.followRedirects = true;
    HttpResponse followed = Http::Perform(request);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "here");

    HttpRequest disk = To(web.Url("/disk"));
    disk.followRedirects = true;
    HttpResponse refused = Http::Perform(disk);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ(refused.body.find("root:"), std::string::npos);

    HttpRequest loop = To(web.Url("/loop"));
    loop.followRedirects = true;
    EXPECT_FALSE(Http::Perform(loop).Succeeded()) << "a redirect loop ends";
}

TEST_F(HttpTest, FileAddressesReadTheDiskEvenWhileTheConnectionIsCut) {
    const auto path = folder / "Tutorial.mp4";
    std::ofstream(path, std::ios::binary) << std::string(321, 'v');
    // The connection is cut before the first read, so all the requests below show that the switch
    // does not touch file addresses.
    Http::SetConnectionCut(true);
    HttpResponse read = Http::Perform(To("file://" + path.string()));
    EXPECT_TRUE(read.Succeeded()) << read.error;
    // A file has no HTTP status, so 0 goes together with success here. Code that checks for 200
    // instead of calling Succeeded() would take this read for a failure.
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.body.size(), 321u);

    HttpRequest head = To("file://" + path.string());
    head.method = HttpMethod::Head;
    EXPECT_EQ(Http::Perform(head).contentLength, 321);

    // A file that does not exist is a failed transfer, unlike a 404 from a server, which counts as
    // an answer.
    HttpResponse missing = Http::Perform(To("file://" + (folder / "none.mp4").string()));
    EXPECT_FALSE(missing.transferred);
    EXPECT_FALSE(missing.Succeeded());
}

TEST_F(HttpTest, ACutConnectionFailsEveryRequestAtOnceAndInFlight) {
    TestWebServer web;
    std::shared_ptr<engine::HttpTask> held = Http::Start(To(web.Url("/hold")));
    // Waits until the server has the request in hand. Cutting the line earlier could stop the
    // request before it was sent, and the case in flight would go untested.
    ASSERT_TRUE(web.WaitHeld());
    Http::SetConnectionCut(true);
    // The server holds the request for up to 10 seconds and the wait is limited to 5, so the end
    // must come from the cut and not from the answer.
    ASSERT_TRUE(WaitDone(*held, 5)) << "a request in flight ends when the line is cut";
    EXPECT_FALSE(held->Response().transferred);
    EXPECT_EQ(held->Response().error, "the connection is cut");

    HttpResponse cut = Http::Perform(To(Probe()));
    EXPECT_FALSE(cut.transferred);
    EXPECT_EQ(cut.error, "the connection is cut");

    // The switch acts on the whole process, so requests work again as soon as it is turned back.
    Http::SetConnectionCut(false);
    EXPECT_TRUE(Http::Perform(To(Probe())).Succeeded());
}

TEST_F(HttpTest, ACancelledRequestEndsAsFailed) {
    TestWebServer web;
    std::shared_ptr<engine::HttpTask> task = Http::Start(To(web.Url("/hold")));
    ASSERT_TRUE(web.WaitHeld());
    // The request is already held by the server, so the cancel has to break off a running
    // transfer. The error text differs from that of a cut connection, which lets a caller tell the
    // two apart.
    task->Cancel();
    ASSERT_TRUE(WaitDone(*task, 5));
    EXPECT_FALSE(task->Response().transferred);
    EXPECT_EQ(task->Response().error, "the request was cancelled");
}

TEST_F(HttpTest, ManyRequestsAtOnceAllComplete) {
    std::vector<std::shared_ptr<engine::HttpTask>> tasks;
    // All 40 are started before the first is waited for, so they overlap.
    for (int i = 0; i < 40; ++i) tasks.push_back(Http::Start(To(Probe())));
    for (auto& task : tasks) {
        ASSERT_TRUE(WaitDone(*task));
        EXPECT_TRUE(task->Response().Succeeded()) << task->Response().error;
    }
}

TEST_F(HttpTest, ADownloadReplacesTheFileOnlyWhenWhole) {
    StoreFile("Back_2.png", "new picture");
    const auto dir = folder / "Backs";
    std::filesystem::create_directories(dir);
    const auto dest = dir / "Back_2.png";
    std::ofstream(dest) << "old picture";

    HttpRequest missing = To(cloud->Server().StoreUrl() + "Back_9.png");
    missing.downloadPath = dest.string();
    // The 404 has a response of its own, which must not end up in the file.
    EXPECT_FALSE(Http::Perform(missing).Succeeded());
    EXPECT_EQ(Read(dest), "old picture") << "a 404 leaves the file";

    // Sends 7 of the 11 characters of "new picture" and then drops the connection. ClearFaults is
    // not called afterwards, so the whole download below relies on this fault being used up by one
    // request.
    cloud->Server().InjectFault({"/store/", 0, 200, "new pic", true});
    HttpRequest dropped = To(cloud->Server().StoreUrl() + "Back_2.png");
    dropped.downloadPath = dest.string();
    EXPECT_FALSE(Http::Perform(dropped).Succeeded());
    EXPECT_EQ(Read(dest), "old picture") << "half an answer leaves the file";

    HttpRequest whole = To(cloud->Server().StoreUrl() + "Back_2.png");
    whole.downloadPath = dest.string();
    HttpResponse done = Http::Perform(whole);
    EXPECT_TRUE(done.Succeeded()) << done.error;
    EXPECT_TRUE(done.body.empty()) << "the body went to the file";
    EXPECT_EQ(Read(dest), "new picture");
    // The listing has to hold the target alone, which would also show a partial file left by the
    // two failed downloads before.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"Back_2.png"}) << "no temporary file is left";

    // The folder of the target does not exist. The download fails and does not count as done
    // merely because the server answered.
    HttpRequest nowhere = To(cloud->Server().StoreUrl() + "Back_2.png");
    nowhere.downloadPath = (folder / "no-such-folder" / "x.png").string();
    EXPECT_FALSE(Http::Perform(nowhere).Succeeded());
}

TEST(HttpEscape, OnlyUnreservedCharactersStay) {
    EXPECT_EQ(Http::Escape("aZ09-_.~"), "aZ09-_.~");
    // A space becomes %20 and not a plus sign, and the percent sign is escaped as well, so text
    // that is already escaped would be escaped a second time.
    EXPECT_EQ(Http::Escape("a b/c?d&e=f%"), "a%20b%2Fc%3Fd%26e%3Df%25");
    // Escaping works on bytes, not on characters: one letter of two UTF-8 bytes gives two escapes,
    // with capital hex digits.
    EXPECT_EQ(Http::Escape("\xc3\xa9"), "%C3%A9");
}

}  // namespace
}  // namespace onlinetest
