#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace zorvic::test {

// The real game program, run as a player's machine would run it.
class GameProcess {
public:
    GameProcess(std::vector<std::string> args, std::vector<std::string> env = {}) {
        std::vector<std::string> all = {ZORVIC_GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) env.emplace_back(*e);  // ours first: they win
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // The game's log stays out of the test's output; its errors do not.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~GameProcess() {
        if (pid_ > 0) Kill();
    }
    bool Started() const { return pid_ > 0; }
    // Exit status, or -signal.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1000;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Waits until the program stops itself (--stop-at-frame); false when it ended instead.
    bool WaitStopped() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, WUNTRACED) != pid_) return false;
        if (WIFSTOPPED(status)) return true;
        pid_ = -1;
        return false;
    }
    void Signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }
    int Kill() {
        Signal(SIGKILL);
        return Wait();
    }

private:
    pid_t pid_ = -1;
};

}  // namespace zorvic::test
