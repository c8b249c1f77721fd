/*
 * Runs the server program as a child process and gives a test its clock, admin commands, HTTP
 * answers and published files. The constructor makes a temporary folder, starts the server and
 * blocks until the port file appears there, so later calls can rely on a known port. Test and
 * child share that folder: the clock is a file in it, and admin commands are further runs of the
 * same program pointed at the same storage. The destructor ends the child before it deletes the
 * folder.
 */
#include "harness/ServerProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorvic::test {
namespace fs = std::filesystem;
namespace {

// A file that is missing or empty gives an empty string, so callers can quote a log that was not
// written yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Spawns `args` with stdout and stderr sent to files; answers the pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output is truncated on each start, while standard error is appended to, so one
    // error log gathers the messages of successive admin runs.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which outlive the spawn call; the list must
    // end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error code directly and does no PATH search, so the first argument
    // has to be a usable path.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// Blocks until the child ends and reaps it, retrying when a signal interrupts the wait. Death by a
// signal is reported the way shells do: SIGKILL, number 9, gives 137.
int WaitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string ServerProcess::Binary() { return ZORVIC_SERVER_BIN; }

ServerProcess::ServerProcess() : ServerProcess(Options{}) {}

ServerProcess::ServerProcess(Options options) : options_(std::move(options)) {
    char pattern[] = "/tmp/zorvic-server-test.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    clockFile_ = dir_ + "/clock";
    std::vector<std::string> args = {Binary(), "--port", "0", "--port-file", dir_ + "/port", "--rate-limit", "0",
                                      "--threads", "8"};
    for (const std::string& a : StorageArgs()) args.push_back(a);
    for (const std::string& a : options_.extraArgs) args.push_back(a);
    pid_ = Spawn(args, dir_ + "/stdout.log", dir_ + "/server.log");
    // The deadline only bounds a failure; the port file is the event.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(dir_ + "/port")) {
        int status = 0;
        // WNOHANG answers 0 while the child still runs, so a matching pid means it has exited and
        // been reaped. Start-up then fails at once with the log instead of using up the deadline.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("zorvic-server exited at start: " + Log());
        }
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("zorvic-server did not start: " + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    port_ = std::stoi(ReadAll(dir_ + "/port"));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        WaitExit(pid_);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

// Shared by the server and the admin runs, so both work on the same data, database and clock.
std::vector<std::string> ServerProcess::StorageArgs() const {
    std::vector<std::string> args = {"--data-dir", dir_ + "/data", "--clock-file", clockFile_};
    if (!options_.database.empty()) {
        args.push_back("--database");
        args.push_back(options_.database);
    }
    return args;
}

std::string ServerProcess::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string ServerProcess::PublicFile(const std::string& name) const { return dir_ + "/data/public/zorvic/" + name; }

bool ServerProcess::WaitForPublished(const std::function<bool(const std::string& text)>& pred,
                                     const std::string& file) const {
    // The deadline only bounds a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is opened afresh on each try, so a replaced file is noticed. A missing file
        // counts as not ready, while an empty one is still passed to `pred`.
        std::ifstream in(PublicFile(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in && pred(text.str())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void ServerProcess::SetNow(int64_t unixSeconds) {
    now_ = unixSeconds;
    const std::string temp = clockFile_ + ".tmp";
    std::ofstream(temp, std::ios::trunc) << unixSeconds << "\n";
    // The rename replaces the clock file in one step, so a reader sees the old time or the new
    // one, never a half-written number.
    fs::rename(temp, clockFile_);
}

// Before any SetNow this starts from the system time and from then on pins the clock. After
// SetNow(1000), advancing by 7200 gives 8200.
void ServerProcess::Advance(int64_t seconds) { SetNow(Now() + seconds); }

int64_t ServerProcess::Now() const {
    // The clock file exists only once SetNow has run, so its presence tells whether `now_` holds a
    // real value.
    if (fs::exists(clockFile_)) return now_;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int ServerProcess::Admin(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> argv = {Binary(), "tournament"};
    for (const std::string& a : args) argv.push_back(a);
    for (const std::string& a : StorageArgs()) argv.push_back(a);
    // Truncated by each run, so `out` receives the output of this command alone.
    const std::string outFile = dir_ + "/admin.out";
    const int status = WaitExit(Spawn(argv, outFile, dir_ + "/admin.log"));
    if (out) *out = ReadAll(outFile);
    return status;
}

int64_t ServerProcess::CreateTournament(const std::string& language, const std::string& listId,
                                        int64_t durationSeconds, const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"create", "--lang", language, "--list", listId, "--duration",
                                     std::to_string(durationSeconds)};
    for (const std::string& a : more) args.push_back(a);
    std::string out;
    if (Admin(args, &out) != 0) throw std::runtime_error("tournament create failed: " + ReadAll(dir_ + "/admin.log"));
    // The command's output has to begin with the new id; stoll stops at the first character after
    // the digits, such as a newline.
    return std::stoll(out);
}

bool ServerProcess::CloseTournament(int64_t id) const { return Admin({"close", "--id", std::to_string(id)}) == 0; }

// Gives -1 when no connection, complete send or readable status line was had; an HTTP error such
// as 404 is returned as that status.
int ServerProcess::Get(const std::string& path, std::string* body) const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Asking the server to close the connection lets the read loop take end of stream as the end
    // of the answer.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return -1;
    }
    std::string response;
    char buffer[8192];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) response.append(buffer, static_cast<size_t>(n));
    close(fd);
    int status = -1;
    // The minor version is read and dropped, so "HTTP/1.1 404 Not Found" yields 404.
    if (std::sscanf(response.c_str(), "HTTP/1.%*d %d", &status) != 1) return -1;
    if (body) {
        const size_t split = response.find("\r\n\r\n");
        *body = split == std::string::npos ? "" : response.substr(split + 4);
    }
    return status;
}

std::string ServerProcess::Log() const { return ReadAll(dir_ + "/server.log"); }

}  // namespace zorvic::test
