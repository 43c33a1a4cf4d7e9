// The quenlow-cloud program as a child process: its options, and the kill test — a write
// load, SIGKILL in the middle of it, a restart on the same database, and every answered
// write found whole.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/server/CloudFixture.h"
#include "tests/support/TestFolder.h"

// Starts the server program as a child process and judges it from outside, by its exit status, its
// output and its answers over HTTP. Program owns the child and the pipe: the constructor spawns,
// ListeningPort() waits for the line that names the port, and Wait() collects the exit status. The
// tests read the port before they send anything. The kill test runs two processes one after the
// other on one database file and compares what the second serves with what the first had answered.
extern char** environ;

namespace cloud::test {
namespace {

// A running quenlow-cloud with its standard output on a pipe; stderr goes to a file.
class Program {
public:
    Program(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the write end of the pipe. These actions run
        // between the spawn and the start of the program, in the order they are added.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // Opened for appending, because several programs of one test share the file and a later
        // one must not wipe what an earlier one wrote.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<std::string> words = {QUENLOW_CLOUD_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of words, so words must be complete before this loop and
        // stay unchanged until the spawn.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, QUENLOW_CLOUD_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end. As long as it is open, reading never
        // reaches the end of the output, and RestOfOutput() would hang after the child had ended.
        close(pipeFds[1]);
        output_ = fdopen(pipeFds[0], "r");
        if (failed != 0) pid_ = -1;
    }
    // Ends a child that is still running, for instance after a failed ASSERT has left the test
    // early, and collects it so that no process remains.
    ~Program() {
        // -1 means never started or already collected. kill() would take -1 as every process it
        // may signal, so the check is needed.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (output_) std::fclose(output_);
    }

    // The next line of its standard output; "" at its end.
    std::string ReadLine() {
        // getline() allocates the buffer itself, and it has to be freed even when nothing was
        // read. The text keeps its newline, so an empty line is "\n" and "" can only mean the end.
        char* line = nullptr;
        size_t capacity = 0;
        const ssize_t length = getline(&line, &capacity, output_);
        std::string text = length > 0 ? std::string(line, static_cast<size_t>(length)) : "";
        std::free(line);
        return text;
    }
    // Reads the "listening on" line and returns the port, or 0.
    int ListeningPort() {
        // Blocks until the program has written a line or closed its output, so callers need no
        // delay or retry of their own before they connect.
        const std::string line = ReadLine();
        const std::string mark = "quenlow-cloud: listening on http://127.0.0.1:";
        if (line.rfind(mark, 0) != 0) return 0;
        return std::atoi(line.c_str() + mark.size());
    }
    void Signal(int signal) { kill(pid_, signal); }
    // Waits for it to end; its exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Tells the destructor that the child is collected; its number may soon belong to another
        // process.
        pid_ = -1;
        // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Returns only when the output is closed. With a server that is still running, call it after
    // the signal that stops it.
    std::string RestOfOutput() {
        std::string rest, line;
        while (!(line = ReadLine()).empty()) rest += line;
        return rest;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// A file that can't be opened gives "".
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = FreshTestFolder("quenlow-cloud"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The same path on each call, which lets a second program find the data of the first.
    std::string Database() const { return (folder_ / "cloud.sqlite").string(); }
    std::filesystem::path ErrorFile() const { return folder_ / "stderr.txt"; }
    std::filesystem::path folder_;
};

TEST_F(ProgramTest, HelpNamesEveryOption) {
    Program program({"--help"}, ErrorFile());
    // The output is read before Wait(): a child that fills the pipe would block, and waiting for
    // it first would never end.
    const std::string help = program.RestOfOutput();
    EXPECT_EQ(program.Wait(), 0);
    for (const char* option : {"--address", "--port", "--database", "--store", "--cert", "--key", "--date"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST_F(ProgramTest, RefusesWhatItCannotServe) {
    {
        Program program({"--no-such-option", "1"}, ErrorFile());
        // The exit status tells the two refusals apart: 2 for a wrong command line, 1 for options
        // that are understood but can't be served.
        EXPECT_EQ(program.Wait(), 2);
    }
    {
        Program program({"--address", "0.0.0.0", "--database", Database()}, ErrorFile());
        EXPECT_EQ(program.Wait(), 1);
        EXPECT_NE(FileText(ErrorFile()).find("HTTPS"), std::string::npos) << FileText(ErrorFile());
    }
}

TEST_F(ProgramTest, ServesUntilTerminatedAndLogsNoSecret) {
    const std::string secret = "5e2e76a15b3971b412daa621ef750a43";
    Program program({"--database", Database(), "--date", "2021-06-15"}, ErrorFile());
    const int port = program.ListeningPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(Send(port, "GET", "/in.php").body, "Date:15.06.2021");
    const std::string registration = R"({"name":"0","secret":")" + secret + R"("})";
    // The condition "null_etag" lets the write through only if the node doesn't exist yet.
    ASSERT_EQ(Send(port, "PUT", "/users/0.json", registration, {{"if-match", "null_etag"}}).status, 200);
    EXPECT_EQ(Send(port, "PUT", "/users/0/crowns.json?auth=" + secret, R"("1")").status, 200);
    // The wrong value contains the whole secret, so a log line with the refused address would be
    // found by the search below as well.
    EXPECT_EQ(Send(port, "PUT", "/users/0/crowns.json?auth=wrong" + secret, R"("1")").status, 401);
    program.Signal(SIGTERM);
    const std::string output = program.RestOfOutput();
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(output.find(secret), std::string::npos);
    EXPECT_EQ(FileText(ErrorFile()).find(secret), std::string::npos);
}

// Writers put whole records and, now and then, a pair of nodes in one multi-path PATCH;
// the program is killed once enough writes are answered.
TEST_F(ProgramTest, KilledMidLoadKeepsEveryAnsweredWriteWhole) {
    constexpr int WRITERS = 6;
    constexpr int ANSWERED_BEFORE_KILL = 1500;
    auto program = std::make_unique<Program>(std::vector<std::string>{"--database", Database()}, ErrorFile());
    const int port = program->ListeningPort();
    ASSERT_GT(port, 0);

    std::vector<int> answered(WRITERS, 0);  // writer w's records 0 .. answered[w]-1 were answered
    std::mutex mutex;
    std::condition_variable progress;
    int total = 0;
    // A record follows from writer and number alone, so the expected value can be built again
    // after the restart. The letter of the payload goes round: record 27 is filled with 'b'.
    const auto record = [](int writer, int i) {
        return Json{{"writer", writer},
                    {"i", i},
                    {"check", std::to_string(writer) + "-" + std::to_string(i)},
                    {"payload", std::string(200, static_cast<char>('a' + i % 26))}};
    };
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w)
        writers.emplace_back([&, w] {
            // Each writer has its own client and so its own connection, which keeps the writes
            // overlapping.
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0;; ++i) {
                const std::string path = "/load/" + std::to_string(w) + "/" + std::to_string(i) + ".json";
                auto put = client.Put(path, record(w, i).dump(), "application/json");
                // The way out of the endless loop: once the program is killed, Put() brings no
                // result.
                if (!put || put->status != 200) return;
                if (i % 10 == 0) {
                    // Writer 2 at record 30 sends 200030 to both nodes. As long as i stays below
                    // 100000, no two writers send the same number, so unequal nodes after the kill
                    // would mean that only a part of a PATCH was stored.
                    const std::string n = std::to_string(w * 100000 + i);
                    auto patch = client.Patch("/pair.json", R"({"a/n":)" + n + R"(,"b/n":)" + n + "}",
                                              "application/json");
                    if (!patch || patch->status != 200) return;
                }
                // Counted after both requests. If the PATCH gets no answer, record i is stored but
                // not counted, which is still within the one extra record allowed below.
                std::lock_guard lock(mutex);
                answered[w] = i + 1;
                ++total;
                progress.notify_all();
            }
        });
    {
        std::unique_lock lock(mutex);
        progress.wait(lock, [&] { return total >= ANSWERED_BEFORE_KILL; });
    }
    // SIGKILL can't be caught, so the program gets no chance to flush or close its database.
    program->Signal(SIGKILL);
    EXPECT_EQ(program->Wait(), 128 + SIGKILL);
    // The program is dead by now, so the writers' requests fail and their loops end. After the
    // join no thread touches answered, so it is read without the lock.
    for (auto& writer : writers) writer.join();
    program.reset();

    // The file is opened with SQLite itself before the program starts again, so damage shows here
    // and can't be hidden by what a restart does.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    Program again({"--database", Database()}, ErrorFile());
    const int newPort = again.ListeningPort();
    ASSERT_GT(newPort, 0);
    const Json load = Send(newPort, "GET", "/load.json").json;
    ASSERT_TRUE(load.is_object() || load.is_array()) << load.dump().substr(0, 200);
    for (int w = 0; w < WRITERS; ++w) {
        // Writers 0..5 and records 0..n are slots: the nodes read back as arrays.
        const Json mine = load.is_array() && static_cast<size_t>(w) < load.size() ? load[w] : Json::array();
        // Answered records are all there; the one in flight when the program died may be
        // there too, whole; nothing beyond it.
        const int present = static_cast<int>(mine.size());
        // With 250 records answered, 250 or 251 may be present.
        EXPECT_GE(present, answered[w]) << "writer " << w;
        EXPECT_LE(present, answered[w] + 1) << "writer " << w;
        for (int i = 0; i < present; ++i)
            EXPECT_EQ(mine[i], record(w, i)) << "writer " << w << " record " << i;
    }
    // Whichever writer's PATCH came last, both nodes must hold its number.
    const Json pair = Send(newPort, "GET", "/pair.json").json;
    EXPECT_EQ(pair["a"], pair["b"]);
    again.Signal(SIGTERM);
    EXPECT_EQ(again.Wait(), 0);
}

}  // namespace
}  // namespace cloud::test
