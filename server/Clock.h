#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace zorvic::server {

// Whole seconds since 1970-01-01 UTC. Every time decision of the server goes
// through one of these, so tests can move time instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Now() const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t Now() const override;
};

// Time set by hand (in-process tests).
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t now) : now_(now) {}
    int64_t Now() const override { return now_.load(); }
    void Set(int64_t now) { now_.store(now); }
    void Advance(int64_t seconds) { now_.fetch_add(seconds); }

private:
    std::atomic<int64_t> now_;
};

// Time read from a file holding decimal Unix seconds, re-read at every call,
// so a test driving the real executable moves its clock by rewriting the
// file. Falls back to the system clock while the file is absent or unreadable.
class FileClock final : public Clock {
public:
    explicit FileClock(std::string path) : path_(std::move(path)) {}
    int64_t Now() const override;

private:
    std::string path_;
};

}  // namespace zorvic::server
