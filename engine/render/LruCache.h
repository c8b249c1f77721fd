#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// Values by key, least recently used dropped first once the byte or count
// budget is passed. Eviction waits for EndFrame and spares what the current
// frame used, so a value found or inserted stays valid until then.
template <class T>
class LruCache {
public:
    LruCache(size_t maxBytes, size_t maxCount) : maxBytes_(maxBytes), maxCount_(maxCount) {}

    T* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->lastFrame = frame_;
        return &it->second->value;
    }

    T& Insert(const std::string& key, T value, size_t bytes) {
        Erase(key);
        order_.push_front({key, std::move(value), bytes, frame_});
        index_[key] = order_.begin();
        bytes_ += bytes;
        ++inserted_;
        return order_.front().value;
    }

    void Erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        bytes_ -= it->second->bytes;
        order_.erase(it->second);
        index_.erase(it);
    }

    void EndFrame() {
        while ((bytes_ > maxBytes_ || order_.size() > maxCount_) && !order_.empty() &&
               order_.back().lastFrame < frame_) {
            bytes_ -= order_.back().bytes;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
        ++frame_;
    }

    size_t Count() const { return order_.size(); }
    uint64_t Inserted() const { return inserted_; }

private:
    struct Entry {
        std::string key;
        T value;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    size_t maxBytes_;
    size_t maxCount_;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    uint64_t inserted_ = 0;
};

}  // namespace engine
