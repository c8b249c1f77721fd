// zorvic-server: the game API host and the level-content host of Zorvic.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>

#include "server/Catalogue.h"
#include "server/Clock.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/HttpServer.h"
#include "server/Publisher.h"
#include "server/Settings.h"
#include "server/TrustedProxies.h"

using namespace zorvic::server;
namespace fs = std::filesystem;

namespace {

// The defaults quoted here are plain text, tied to nothing: a changed fallback in Serve,
// TournamentCommand or DefaultDataDir has to be changed here as well.
const char* kHelp = R"(usage:
  zorvic-server [options]                      serve the game API and the content folder
  zorvic-server tournament create [options] --lang CODE --list ID [tournament options]
  zorvic-server tournament close [options] --id N
  zorvic-server tournament list [options]

Storage and content (every command):
  --data-dir DIR        data folder: the SQLite file zorvic.db and the public/ folder
                        (default $XDG_DATA_HOME/zorvic-server)
  --database URL        postgresql://... to store in PostgreSQL instead of SQLite (default
                        $ZORVIC_DATABASE; keep its password in PGPASSWORD or ~/.pgpass,
                        out of the process list)
  --public-dir DIR      folder of the level-content host (default DATA_DIR/public)
  --assets DIR          shipped assets: settings.json, levels.json, remote_config_defaults.json
  --config FILE         JSON object whose members replace those of assets/settings.json
                        (salts, gameApiHost); salts are never printed or logged
  --clock-file FILE     read the current time (Unix seconds) from FILE at every use, for tests;
                        the system clock while FILE is missing
  --auto-duration DUR   length of the tournaments made automatically (default 3d)
  --ranking-rows N      ranking rows published with each tournament, 1 to 1000 (default 50)
  --keep-closed DUR     how long closed tournaments stay in tournaments.json (default 14d)

Serving:
  --port N              listening port (default: the port of gameApiHost in the settings; 0: any)
  --listen ADDR         listening address, IPv4 or IPv6 (default 127.0.0.1, this machine only;
                        0.0.0.0 or :: lets phones on the network reach it); --host is the same
  --port-file FILE      write the bound port to FILE once listening
  --threads N           database workers (default twice the usable cores, 4 to 32)
  --queue N             requests that may wait for a worker; past them the answer is 503 (default 256)
  --io-threads N        threads that read and write sockets (default 2)
  --max-connections N   open connections; past it the longest-idle one is closed (default 10000)
  --header-timeout SEC  a request's headers must arrive within SEC of its first byte (default 10)
  --body-timeout SEC    its body within SEC of the headers (default 10)
  --idle-timeout SEC    a kept-alive connection may wait SEC for its next request (default 30)
  --max-body BYTES      largest request body accepted (default 4096)
  --rate-limit N        game API requests per minute per client address, 0 for none (default 120)
  --rate-burst N        requests a client may send at once (default 60)
  --trusted-proxy CIDR  a load balancer (repeatable, IPv4 or IPv6, e.g. 10.0.0.0/8): only from these
                        peers is X-Forwarded-For believed, for the rate limit and the log
  --web-root DIR        serve the web build in DIR at / (index.html, hashed names cached for good)
  --sweep-seconds N     how often ended tournaments are closed (default 5)
  --quiet               no request log (one line per request otherwise: client, method, path, status, time)

Tournament options (tournament create):
  --lang CODE  --list ID  --duration DUR (default 3d)  --coin-cost N (50)  --attempts N (4)
  --answers N (10, at most the list's answers)  --fake-tiles N (10)  --bonus-tiles N (10)
  --lives N (2)  --color #RRGGBB (#01edd8)  --renew (a new one follows when it ends)

DUR is a number of seconds, or a number followed by s, m, h or d.
  --help                this text
)";

// A mistake on the command line, as opposed to a failure while working. It is a std::exception
// too, so main has to catch it first to give it its own exit code.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// stoll throws on text without a number and on overflow; both fall through to the one error below,
// as does a value out of range. `used` catches what stoll leaves unread, so "12x" is refused
// instead of read as 12.
int64_t ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value >= min && value <= max) return value;
    } catch (const std::exception&) {
    }
    throw UsageError(flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not \"" + text + "\"");
}

// Takes the suffix off, lets ParseInt read the rest and multiplies: "2h" gives 2 * 3600 = 7200
// seconds. A suffix alone, such as "h", leaves an empty text, which ParseInt refuses.
int64_t ParseDuration(const std::string& flag, std::string text) {
    int64_t unit = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 's': unit = 1; text.pop_back(); break;
            case 'm': unit = 60; text.pop_back(); break;
            case 'h': unit = 3600; text.pop_back(); break;
            case 'd': unit = 86400; text.pop_back(); break;
            default: break;
        }
    }
    // The ceiling of 3650 days is divided by the unit before the number is read, so the product
    // cannot overflow: for "d" the largest number is 3650, for "h" 87600. An error message gives
    // the range in that unit.
    return ParseInt(flag, text, 1, 3650LL * 86400 / unit) * unit;
}

std::string DefaultDataDir() {
    // An empty variable counts as unset; otherwise the data would go to "/zorvic-server" at the
    // root of the disk.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zorvic-server";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zorvic-server";
    // Without either variable the folder is relative to the working directory, so a start from
    // elsewhere finds other data.
    return "zorvic-server-data";
}

std::string DefaultAssets() {
#ifdef ZORVIC_SERVER_ASSETS
    // The built-in path is taken only while settings.json is really there; a binary copied to
    // another machine falls back to "assets" in the working directory.
    if (fs::exists(fs::path(ZORVIC_SERVER_ASSETS) / "settings.json")) return ZORVIC_SERVER_ASSETS;
#endif
    return "assets";
}

// Flags with a value, and flags alone.
const std::set<std::string> kValueFlags = {
    "--data-dir", "--database", "--public-dir", "--assets", "--config", "--clock-file", "--auto-duration",
    "--ranking-rows", "--keep-closed", "--port", "--host", "--listen", "--port-file", "--threads", "--queue",
    "--io-threads", "--max-connections", "--header-timeout", "--body-timeout", "--idle-timeout", "--max-body",
    "--rate-limit", "--rate-burst", "--trusted-proxy", "--web-root", "--sweep-seconds", "--lang", "--list", "--duration", "--coin-cost",
    "--attempts", "--answers", "--fake-tiles", "--bonus-tiles", "--lives", "--color", "--id"};
// Parse stores these without taking the next argument. A flag has to be here or in kValueFlags, or
// Parse calls it unknown.
const std::set<std::string> kSwitches = {"--quiet", "--renew", "--help"};
// Serve rejects the flags in this set, and TournamentCommand those in kServeFlags. A flag in
// neither, such as --data-dir, is accepted by both, so a new flag for one command has to be
// entered in its set too.
const std::set<std::string> kTournamentFlags = {"--lang", "--list", "--duration", "--coin-cost", "--attempts",
                                                "--answers", "--fake-tiles", "--bonus-tiles", "--lives", "--color",
                                                "--renew", "--id"};
const std::set<std::string> kServeFlags = {
    "--port", "--host", "--listen", "--port-file", "--threads", "--queue", "--io-threads", "--max-connections",
    "--header-timeout", "--body-timeout", "--idle-timeout", "--max-body", "--rate-limit", "--rate-burst",
    "--trusted-proxy", "--web-root", "--sweep-seconds", "--quiet"};
// Flags that may be given more than once.
const std::set<std::string> kRepeatable = {"--trusted-proxy"};

// The command line after Parse, with the values still unchecked text; each command converts the
// flags it reads.
struct Args {
    std::vector<std::string> words;
    // A flag given twice keeps its last value here.
    std::map<std::string, std::string> flags;
    // Every value of a kRepeatable flag, in the order given.
    std::map<std::string, std::vector<std::string>> repeated;
    bool Has(const std::string& f) const { return flags.count(f) > 0; }
    // Returns a copy, not a reference, because `fallback` is often a temporary that ends with the
    // caller's expression.
    std::string Get(const std::string& f, const std::string& fallback = "") const {
        const auto it = flags.find(f);
        return it == flags.end() ? fallback : it->second;
    }
};

// Sorts the arguments into words and flags without judging their values. Only a leading "--" makes
// a flag, so "-h" becomes a word and main reports it as an unknown command. The "--port=80" form
// is unknown as well: the value has to be the next argument.
Args Parse(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) != 0) {
            args.words.push_back(a);
        } else if (kSwitches.count(a)) {
            args.flags[a] = "1";
        } else if (kValueFlags.count(a)) {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            // The next argument is taken whatever it looks like: "--port --quiet" stores "--quiet"
            // as the port, and ParseInt refuses it later.
            args.flags[a] = argv[++i];
            if (kRepeatable.count(a)) args.repeated[a].push_back(argv[i]);
        } else {
            throw UsageError("unknown flag " + a);
        }
    }
    return args;
}

// Everything a command needs: storage, clock, settings, catalogue, service, publisher.
struct Setup {
    std::string assets;
    Settings settings;
    // Members are destroyed in reverse order, and the order here relies on that: the publisher
    // goes before the service it was built on, and the service before the catalogue, database and
    // clock it was given.
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Database> db;
    std::optional<Catalogue> catalogue;
    std::unique_ptr<GameService> service;
    std::unique_ptr<Publisher> publisher;

    // `connections` is handed to OpenDatabase: Serve passes its number of workers, a tournament
    // command 1. Anything that fails here throws, and main reports it.
    Setup(const Args& args, int connections) {
        // Every flag is checked before anything is opened or written.
        ServiceOptions so;
        if (args.Has("--auto-duration")) so.autoDuration = ParseDuration("--auto-duration", args.Get("--auto-duration"));
        if (args.Has("--ranking-rows"))
            so.rankingRows = static_cast<int>(ParseInt("--ranking-rows", args.Get("--ranking-rows"), 1, 1000));
        Publisher::Options po;
        // One flag sets the row count of both the service and the publisher, so the two cannot
        // drift apart.
        po.rankingRows = so.rankingRows;
        if (args.Has("--keep-closed")) po.keepClosedSeconds = ParseDuration("--keep-closed", args.Get("--keep-closed"));
        assets = args.Get("--assets", DefaultAssets());
        // Without --config the second path is an empty string.
        settings = Settings::Load(assets + "/settings.json", args.Get("--config"));
        catalogue = Catalogue::Load(assets + "/levels.json");
        if (args.Has("--clock-file"))
            clock = std::make_unique<FileClock>(args.Get("--clock-file"));
        else
            clock = std::make_unique<SystemClock>();
        const std::string dataDir = args.Get("--data-dir", DefaultDataDir());
        // Needed with PostgreSQL as well, since the public folder lies in here by default. A
        // folder that exists already is no error.
        fs::create_directories(dataDir);
        const char* envDatabase = std::getenv("ZORVIC_DATABASE");
        // The flag wins over the environment, and the environment over the SQLite file in the data
        // folder. An empty ZORVIC_DATABASE counts as unset.
        db = OpenDatabase(args.Get("--database", envDatabase && *envDatabase ? envDatabase : dataDir + "/zorvic.db"),
                          connections);
        db->Migrate();
        service = std::make_unique<GameService>(*db, *clock, settings, so, &*catalogue);
        publisher = std::make_unique<Publisher>(*service, args.Get("--public-dir", dataDir + "/public"), po);
        // The publisher needs the service to be built, so the link back can only be set
        // afterwards. The lambda holds a plain pointer, valid as long as `publisher` keeps its
        // object.
        service->SetOnPublicChange([p = publisher.get()] { p->PublishTournaments(); });
    }
};

// Every connection is a descriptor: take all the process may have, and
// answers how many connections that leaves room for (files, database, log).
int RaiseOpenFileLimit() {
    rlimit limit{};
    // With the limit unknown, the largest int makes the caller's std::min keep the number of
    // connections asked for.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::numeric_limits<int>::max();
    if (limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without special rights.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read back because the raise can be refused; the count below must rest on the limit in
        // force.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // The cap comes before the cast, as an unlimited value would not fit an int. 128 descriptors
    // are held back: a limit of 1024 leaves 896.
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 24)) - 128;
}

// Makes a flag of the other command an error, where it would otherwise be ignored silently. The
// map is sorted, so of several misplaced flags the first by name is reported.
void Reject(const Args& args, const std::set<std::string>& flags, const std::string& command) {
    for (const auto& [flag, value] : args.flags)
        if (flags.count(flag)) throw UsageError(flag + " does not apply to " + command);
}

// Reads the options, opens storage, publishes the content and then stays in Run until the server
// stops. The serving flags are all checked before Setup, so a bad value among them ends the
// program before a data folder or database is created. Returns 1 when the address cannot be bound.
int Serve(const Args& args) {
    Reject(args, kTournamentFlags, "serving");
    HttpOptions ho;
    // The default goes through ParseInt as text, like a value from the user, so it has to lie
    // within the same bounds.
    ho.threads = static_cast<int>(
        ParseInt("--threads", args.Get("--threads", std::to_string(DefaultDatabaseWorkers())), 1, 1024));
    ho.queue = static_cast<int>(ParseInt("--queue", args.Get("--queue", "256"), 0, 1000000));
    ho.ioThreads = static_cast<int>(ParseInt("--io-threads", args.Get("--io-threads", "2"), 1, 256));
    ho.maxConnections =
        static_cast<int>(ParseInt("--max-connections", args.Get("--max-connections", "10000"), 1, 1000000));
    ho.headerTimeout = std::chrono::seconds(ParseInt("--header-timeout", args.Get("--header-timeout", "10"), 1, 3600));
    ho.bodyTimeout = std::chrono::seconds(ParseInt("--body-timeout", args.Get("--body-timeout", "10"), 1, 3600));
    ho.idleTimeout = std::chrono::seconds(ParseInt("--idle-timeout", args.Get("--idle-timeout", "30"), 1, 3600));
    // Refused even when both hold the same address, so neither has to win silently.
    if (args.Has("--host") && args.Has("--listen")) throw UsageError("--host and --listen name the same address");
    ho.host = args.Get("--listen", args.Get("--host", "127.0.0.1"));
    if (const auto it = args.repeated.find("--trusted-proxy"); it != args.repeated.end()) {
        try {
            // Built only for its exception: the ranges are parsed here so that a wrong one ends as
            // a usage error before anything is opened. The server options receive the original
            // strings.
            TrustedProxies check(it->second);
        } catch (const std::invalid_argument& e) {
            throw UsageError(std::string("--trusted-proxy: ") + e.what());
        }
        ho.trustedProxies = it->second;
    }
    if (args.Has("--web-root")) {
        ho.webRoot = args.Get("--web-root");
        if (!fs::is_directory(ho.webRoot)) throw UsageError("--web-root " + ho.webRoot + " is not a folder");
    }
    // Without the flag the port comes from the settings, which are not loaded until Setup has run.
    if (args.Has("--port")) ho.port = static_cast<int>(ParseInt("--port", args.Get("--port"), 0, 65535));
    ho.maxBody = static_cast<size_t>(ParseInt("--max-body", args.Get("--max-body", "4096"), 64, 1 << 20));
    ho.ratePerMinute = static_cast<int>(ParseInt("--rate-limit", args.Get("--rate-limit", "120"), 0, 1000000));
    ho.rateBurst = static_cast<int>(ParseInt("--rate-burst", args.Get("--rate-burst", "60"), 1, 1000000));
    ho.sweepSeconds = static_cast<int>(ParseInt("--sweep-seconds", args.Get("--sweep-seconds", "5"), 1, 3600));
    ho.log = !args.Has("--quiet");
    // One database connection is asked for per worker thread.
    Setup setup(args, ho.threads);
    if (!args.Has("--port")) ho.port = setup.settings.port;
    // Each worker costs one more descriptor. With a limit of 1024 and 16 workers, 1024 - 128 - 16
    // leaves 880, so the default of 10000 drops to 880. The floor of 16 also covers a limit so low
    // that the difference is negative.
    ho.maxConnections = std::max(16, std::min(ho.maxConnections, RaiseOpenFileLimit() - ho.threads));

    // Seeding comes before the tournaments are published, so the first files can already hold what
    // it made. All three steps run before the port is bound.
    setup.publisher->PublishContent(*setup.catalogue, setup.assets + "/remote_config_defaults.json");
    setup.service->SeedTournaments();
    setup.publisher->PublishNowOrRetry();

    HttpServer server(*setup.service, *setup.publisher, ho);
    // With --port 0, ho.port stays 0 and only this result tells the port in use, so the port file
    // and the log line below take it from here.
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "zorvic-server: cannot listen on %s:%d\n", ho.host.c_str(), ho.port);
        return 1;
    }
    // SIGINT and SIGTERM end the server cleanly; blocked here so that only
    // the waiting thread receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the signal mask of its creator, so this has to come before the waiter
    // and before any thread that Run starts. A thread created earlier could still be killed by the
    // signal.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // sigwait takes the signal as an ordinary return value, so Stop runs in a normal thread and
    // not in a signal handler, where few functions may be called.
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
    if (args.Has("--port-file")) WriteFileAtomic(args.Get("--port-file"), std::to_string(port) + "\n");
    const std::string shown = ho.host.find(':') == std::string::npos ? ho.host : "[" + ho.host + "]";
    std::fprintf(stderr, "zorvic-server: %s storage, listening on http://%s:%d\n", setup.db->Name().c_str(),
                 shown.c_str(), port);
    server.Run();
    // Wake the waiter when the server stopped for another reason.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses `server` and `signals` by reference, so it must have ended before they go
    // out of scope. When Run ended without a signal, the waiter still calls Stop after it, so Stop
    // has to cope with a server that no longer runs.
    waiter.join();
    return 0;
}

// The change is stored whatever happens to the content files: a failed
// write is reported on its own and the command still succeeds.
void PublishOrWarn(Publisher& publisher) {
    // A failure exit code here would invite the caller to run "create" again and store a second
    // tournament.
    try {
        publisher.PublishNow();
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "zorvic-server: warning: the change is stored but the content files were not updated: %s"
                     " (a server running on the same folder writes them within 30 s)\n",
                     e.what());
    }
}

// Runs one command against the same storage a server may be using. What can be checked from the
// arguments alone is checked before Setup opens anything; the list and its language have to wait
// for the catalogue. Returns 0 when done and 1 when there was nothing to close.
int TournamentCommand(const Args& args) {
    Reject(args, kServeFlags, "tournament commands");
    // words[0] is "tournament" itself, so the verb is the second word and a third one is a
    // mistake.
    const std::string verb = args.words.size() > 1 ? args.words[1] : "";
    if (verb != "create" && verb != "close" && verb != "list") throw UsageError("tournament needs create, close or list");
    if (args.words.size() > 2) throw UsageError("unexpected \"" + args.words[2] + "\"");
    if (verb == "create" && (!args.Has("--lang") || !args.Has("--list")))
        throw UsageError("tournament create needs --lang and --list");
    if (verb == "close" && !args.Has("--id")) throw UsageError("tournament close needs --id");
    // This command works in a single thread, so one connection is enough.
    Setup setup(args, 1);
    GameService& service = *setup.service;
    // Published once, in this thread, after the change (PublishOrWarn).
    service.SetOnPublicChange({});
    if (verb == "create") {
        const std::optional<nlohmann::ordered_json> list = setup.catalogue->Find(args.Get("--list"));
        if (!list) throw UsageError("no list \"" + args.Get("--list") + "\" in the level catalogue");
        // --lang only repeats what the list already states, so a mistyped list ID is caught here
        // instead of creating a tournament in the wrong language. `list` is const and [] cannot
        // add a missing member: the catalogue entry must hold "language" and "answers".
        if ((*list)["language"] != args.Get("--lang"))
            throw UsageError("list \"" + args.Get("--list") + "\" is in \"" + (*list)["language"].get<std::string>() +
                             "\", not \"" + args.Get("--lang") + "\"");
        TournamentSpec spec;
        spec.language = args.Get("--lang");
        spec.list = *list;
        // Without the flag the duration that TournamentSpec starts with stays in place; the color
        // is handled the same way.
        if (args.Has("--duration")) spec.duration = ParseDuration("--duration", args.Get("--duration"));
        spec.coinCost = ParseInt("--coin-cost", args.Get("--coin-cost", "50"), 0, 1000000);
        spec.freeTries = ParseInt("--attempts", args.Get("--attempts", "4"), 0, 1000);
        const int64_t answers = static_cast<int64_t>((*list)["answers"].size());
        // The list's size bounds both the default and the range: a list of 6 answers gives a
        // default of 6 and accepts 1 to 6. For an empty list the default is 0, below the minimum
        // of 1, so the command is refused.
        spec.answerCount = ParseInt("--answers", args.Get("--answers", std::to_string(std::min<int64_t>(10, answers))),
                                    1, answers);
        spec.fakeTiles = ParseInt("--fake-tiles", args.Get("--fake-tiles", "10"), 0, 100);
        spec.bonusTiles = ParseInt("--bonus-tiles", args.Get("--bonus-tiles", "10"), 0, 100);
        spec.lives = ParseInt("--lives", args.Get("--lives", "2"), 1, 100);
        spec.color = args.Get("--color", spec.color);
        spec.renew = args.Has("--renew");
        // Printed before the content files are written, so the caller gets the result even when
        // that step ends in a warning.
        std::cout << service.CreateTournament(spec) << "\n";
        PublishOrWarn(*setup.publisher);
        return 0;
    }
    if (verb == "close") {
        const int64_t id = ParseInt("--id", args.Get("--id"), 1, std::numeric_limits<int32_t>::max());
        // False stands for an unknown ID as well as a closed tournament. Nothing changed then, so
        // nothing is published.
        if (!service.CloseTournament(id)) {
            std::fprintf(stderr, "zorvic-server: tournament %lld is unknown or already closed\n",
                         static_cast<long long>(id));
            return 1;
        }
        std::cout << "closed " << id << "\n";
        PublishOrWarn(*setup.publisher);
        return 0;
    }
    if (verb == "list") {
        // dump() without an indent writes no line breaks, so each tournament is one line that a
        // script can parse by itself.
        for (const auto& t : service.Tournaments())
            std::cout << TournamentJson(t, service.Ranking(t, 3)).dump() << "\n";
        return 0;
    }
    throw UsageError("tournament needs create, close or list");
}

}  // namespace

// Picks the command from the first word; no word at all means serving. The exit code is 2 for a
// wrong command line and 1 for another exception, so a script can tell a typing mistake from a
// failure.
int main(int argc, char** argv) {
    try {
        const Args args = Parse(argc, argv);
        // Looked at once the whole line is parsed: an unknown flag next to --help is still an
        // error, while a wrong value or command word is not.
        if (args.Has("--help")) {
            std::cout << kHelp;
            return 0;
        }
        if (args.words.empty()) return Serve(args);
        if (args.words[0] == "tournament") return TournamentCommand(args);
        throw UsageError("unknown command \"" + args.words[0] + "\"");
    } catch (const UsageError& e) {
        std::fprintf(stderr, "zorvic-server: %s (see --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvic-server: %s\n", e.what());
        return 1;
    }
}
