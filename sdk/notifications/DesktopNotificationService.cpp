/*
 * Keeps channels and pending notifications in memory and rewrites them to one JSON file after a
 * change, so a later run can pick them up. The constructor loads that file and sets aside what
 * fell due in the meantime. From then on Poll takes due entries out of the pending list, saves,
 * and offers them to the desktop program; what it cannot show joins the undelivered list, which
 * TakeUndelivered empties. A channel must be registered before Schedule accepts a notification for
 * it.
 */
#include "sdk/notifications/DesktopNotificationService.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Shell.h"
#include "engine/platform/Storage.h"

namespace sdk {
namespace {

std::string FilePath() { return engine::Storage::DataDir() + "/" + DesktopNotificationService::kFile; }

nlohmann::ordered_json ToJson(const NotificationChannel& c) {
    return {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", static_cast<int>(c.importance)}};
}

nlohmann::ordered_json ToJson(const ScheduledNotification& n) {
    return {{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fire_time_unix_ms", n.fireTimeUnixMs},
            {"channel", n.channelId}};
}

NotificationChannel ChannelFrom(const nlohmann::json& j) {
    // Clamped before the cast so the enum holds one of its named values: a stored 7 becomes 4
    // (High) and -2 becomes 0 (None).
    const int importance = std::clamp(j.value("importance", 3), 0, 4);
    return {j.at("id").get<std::string>(), j.value("name", ""), j.value("description", ""),
            static_cast<NotificationImportance>(importance)};
}

// The id and fire time are required: at() throws when one is missing, and Load then drops the
// whole file's content. The texts and the channel fall back to empty.
ScheduledNotification NotificationFrom(const nlohmann::json& j) {
    return {j.at("id").get<int>(), j.value("title", ""), j.value("text", ""),
            j.at("fire_time_unix_ms").get<int64_t>(), j.value("channel", "")};
}

}  // namespace

DesktopNotificationService::DesktopNotificationService() {
    // Must come first, as TakeDue works on the pending list that Load fills.
    Load();
    // Due while the game was closed: nobody showed them, the game will.
    std::vector<ScheduledNotification> due;
    if (TakeDue(due)) {
        for (const ScheduledNotification& n : due)
            engine::Log::Info("Notifications: \"" + n.title + "\" came due while the game was closed");
        undelivered_.insert(undelivered_.end(), due.begin(), due.end());
        // Writes the shortened pending list, so the next start does not find the same
        // notifications due again.
        Save();
    }
}

void DesktopNotificationService::Load() {
    const std::optional<std::string> text = engine::Storage::ReadFile(FilePath());
    if (!text) return;
    try {
        // Text that does not parse becomes a JSON null, on which at() throws, so broken syntax and
        // missing keys end in the same catch.
        const nlohmann::json document = engine::ParseJson(*text).value_or(nlohmann::json());
        for (const auto& c : document.at("channels")) channels_.push_back(ChannelFrom(c));
        for (const auto& n : document.at("scheduled")) pending_.push_back(NotificationFrom(n));
        nextId_ = std::max(1, document.value("next_id", 1));
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning(std::string("Notifications: ignoring unreadable ") + kFile + ": " + e.what());
        // Entries read before the failure are dropped too, so the service starts empty rather than
        // half loaded.
        channels_.clear();
        pending_.clear();
    }
    // Moves the counter past the stored ids if the file's next_id lags behind: with next_id 3 and
    // a pending id 5, the next id is 6.
    for (const ScheduledNotification& n : pending_)
        if (n.id >= nextId_) nextId_ = n.id == std::numeric_limits<int>::max() ? 1 : n.id + 1;
}

bool DesktopNotificationService::TakeDue(std::vector<ScheduledNotification>& due) {
    const int64_t now = engine::Clock::UnixMs();
    const size_t before = pending_.size();
    std::erase_if(pending_, [now, &due](const ScheduledNotification& n) {
        // A notification whose time equals now is already due. Due ones are copied out before the
        // list drops them.
        if (n.fireTimeUnixMs > now) return false;
        due.push_back(n);
        return true;
    });
    return pending_.size() != before;
}

// Ids wrap from the int maximum back to 1, skipping those still pending.
int DesktopNotificationService::NextId() {
    for (;;) {
        // With nextId_ at the int maximum, and both that id and 1 still pending, the loop tries
        // the maximum, then 1, and returns 2.
        const int id = nextId_;
        nextId_ = id == std::numeric_limits<int>::max() ? 1 : id + 1;
        const bool used = std::any_of(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
        if (!used) return id;
    }
}

void DesktopNotificationService::Poll() {
    // Runs once a frame, so the usual idle case ends before reading the clock or touching the
    // file.
    if (pending_.empty()) return;
    std::vector<ScheduledNotification> due;
    if (!TakeDue(due)) return;
    // Saved before showing, so a crash while the notifier runs does not bring the same
    // notifications back at the next start.
    Save();
    const bool desktop = engine::Shell::HasProgram(notifier);
    // The "--" ends the notifier's options, so a title that begins with a dash is still read as
    // text.
    for (const ScheduledNotification& n : due) {
        // An argument vector, never a shell: the texts cannot run anything.
        if (desktop && engine::Shell::Run({notifier, "--app-name=Zorvic", "--", n.title, n.text})) {
            engine::Log::Info("Notifications: \"" + n.title + "\" shown on the desktop");
            continue;
        }
        // Reached when there is no notifier or running it failed; the game picks these up through
        // TakeUndelivered.
        undelivered_.push_back(n);
    }
}

std::vector<ScheduledNotification> DesktopNotificationService::TakeUndelivered() {
    // Leaves an empty list behind, which is what makes a notification come out once.
    return std::exchange(undelivered_, {});
}

void DesktopNotificationService::Save() const {
    nlohmann::ordered_json document;
    document["next_id"] = nextId_;
    document["channels"] = nlohmann::ordered_json::array();
    for (const NotificationChannel& c : channels_) document["channels"].push_back(ToJson(c));
    document["scheduled"] = nlohmann::ordered_json::array();
    for (const ScheduledNotification& n : pending_) document["scheduled"].push_back(ToJson(n));
    engine::Storage::WriteFileAtomic(FilePath(), document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The pointer leads into channels_, so it holds until the next change to that list.
const NotificationChannel* DesktopNotificationService::FindChannel(const std::string& id) const {
    auto found = std::find_if(channels_.begin(), channels_.end(), [&id](const auto& c) { return c.id == id; });
    return found == channels_.end() ? nullptr : &*found;
}

void DesktopNotificationService::RegisterChannel(const std::string& id, const std::string& name,
                                                 const std::string& description, NotificationImportance importance) {
    // Registering again updates the channel, as the system does.
    std::erase_if(channels_, [&id](const NotificationChannel& c) { return c.id == id; });
    // An updated channel moves to the end of the list, since its old entry is erased and a new one
    // appended.
    channels_.push_back({id, name, description, importance});
    Save();
    engine::Log::Info("Notifications: channel \"" + id + "\" (" + name + ") registered");
}

int DesktopNotificationService::Schedule(const std::string& title, const std::string& text, int64_t fireTimeUnixMs,
                                         const std::string& channelId) {
    // Checked before an id is drawn, so a refused call uses none up. Ids start at 1, so -1 cannot
    // be mistaken for one.
    if (!FindChannel(channelId)) {
        engine::Log::Warning("Notifications: no channel \"" + channelId + "\", \"" + title + "\" not scheduled");
        return -1;
    }
    const int id = NextId();
    pending_.push_back({id, title, text, fireTimeUnixMs, channelId});
    Save();
    // For the log alone, cut to whole seconds: 90500 ms ahead reads as 90. A time in the past is
    // accepted and comes due at the next Poll.
    const int64_t inSeconds = (fireTimeUnixMs - engine::Clock::UnixMs()) / 1000;
    engine::Log::Info("Notifications: \"" + title + "\" scheduled in " + std::to_string(inSeconds) + " s");
    return id;
}

void DesktopNotificationService::CancelAll() {
    // The id counter is left alone, so ids given after a cancel carry on from the earlier ones.
    pending_.clear();
    Save();
    engine::Log::Info("Notifications: all cancelled");
}

}  // namespace sdk
