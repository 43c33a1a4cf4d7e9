// quenlow-cloud: the local cloud as a program of its own, for a machine that serves
// several installations or for tests that run the game as a separate process.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <pthread.h>

#include "server/CloudServer.h"

namespace {

// main sets only the database file's default; the others come from ServerOptions, so a default
// changed there has to be changed in this text as well.
constexpr const char* USAGE =
    "Usage: quenlow-cloud [options]\n"
    "Serves the game's cloud database (REST, on SQLite), its file store, the internet date\n"
    "and a probe page.\n"
    "\n"
    "  --address ADDR    address to listen on (default 127.0.0.1). On any address but\n"
    "                    loopback only HTTPS is served, and --cert and --key are needed\n"
    "  --port N          port (default 0: an ephemeral port, printed at start)\n"
    "  --database FILE   the SQLite database file, created if missing\n"
    "                    (default quenlow-cloud.sqlite in the current folder)\n"
    "  --store DIR       folder served read-only under /store/ (default: none)\n"
    "  --cert FILE       PEM certificate for HTTPS\n"
    "  --key FILE        PEM private key for HTTPS\n"
    "  --date YYYY-MM-DD date answered by /in.php (default: today, local time)\n"
    "  --help            this text\n"
    "\n"
    "Addresses: /<path>.json (database), /store/<path> (files), /in.php (date), /probe.\n"
    "Once listening it prints \"quenlow-cloud: listening on URL\"; SIGINT or SIGTERM stops it.\n";

// Takes the arguments as pairs of name and value. When an option is repeated the last one wins,
// and after a false return the options may be partly filled.
bool ParseArguments(int argc, char** argv, cloud::ServerOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Tested before the check for a value because help takes none. It ends the process here,
        // so later arguments are not looked at.
        if (name == "--help" || name == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quenlow-cloud: %s needs a value (see --help)\n", name.c_str());
            return false;
        }
        // The next word is the value whatever it looks like: "--port --cert" is reported as a bad
        // port "--cert". Apart from the port, values are passed on as they are.
        const std::string value = argv[++i];
        if (name == "--address") {
            options->address = value;
        } else if (name == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first character that is not part of a number, so "80x" leaves
            // end at "x". Empty text would read as 0 and is tested separately; a number too large
            // for long comes back as the largest long and fails the upper bound.
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "quenlow-cloud: bad port %s\n", value.c_str());
                return false;
            }
            options->port = static_cast<int>(port);
        } else if (name == "--database") {
            options->databaseFile = value;
        } else if (name == "--store") {
            options->storeDir = value;
        } else if (name == "--cert") {
            options->certFile = value;
        } else if (name == "--key") {
            options->keyFile = value;
        } else if (name == "--date") {
            options->date = value;
        } else {
            std::fprintf(stderr, "quenlow-cloud: unknown option %s (see --help)\n", name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    cloud::ServerOptions options;
    // Set before parsing so that --database can replace it.
    options.databaseFile = "quenlow-cloud.sqlite";
    // The exit status is 2 for a bad command line, 1 when the server cannot start and 0 after help
    // or a normal stop.
    if (!ParseArguments(argc, argv, &options)) return 2;

    // Blocked before the server's threads exist, so they inherit the mask and the main
    // thread alone takes the stop signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A blocked signal stays pending, so one that arrives while the server is still starting is
    // picked up by sigwait later.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    cloud::CloudServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "quenlow-cloud: %s\n", error.c_str());
        return 1;
    }
    std::printf("quenlow-cloud: listening on %s\n", server.BaseUrl().c_str());
    // Output to a pipe is buffered in full, so without the flush a parent process would wait for
    // this line while the program sleeps in sigwait. With port 0 the line is also how it learns
    // the port.
    std::fflush(stdout);
    int signal = 0;
    // Waiting here lets Stop run as ordinary code on the main thread, free of the limits of a
    // signal handler.
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
