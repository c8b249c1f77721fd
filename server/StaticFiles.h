#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvic::server {

// What a client asks of a static file.
struct StaticRequest {
    std::string_view path;            // below the folder, percent-decoded, starting with '/'
    std::string_view acceptEncoding;  // the Accept-Encoding header
    std::string_view ifNoneMatch;
    std::string_view ifModifiedSince;
    // False on the I/O threads: a file that must be read from disk (and
    // hashed and compressed) answers status 0 instead, to be asked again
    // where a long read blocks no other client.
    bool mayRead = true;
};

// The answer: 200 with a body, 304, 404 (no such file, or a path that
// leaves the folder), or 0 (not in memory, see `mayRead`). `body` stays
// valid while the caller holds it.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct StaticReply {
    int status = 404;
    std::shared_ptr<const std::string> body;
    std::shared_ptr<const HeaderList> headers;  // built once per file and representation
};

// A folder served from memory. Each request checks the file's identity on
// disk (inode, size, modification time), so a file the publisher renames
// over is read again on its next request. Text types also keep a gzip copy.
class StaticFiles {
public:
    enum class Kind {
        Content,  // the level-content host: revalidated JSON documents
        Web,      // the web build: hashed names cached for good, precompressed siblings, isolation headers
    };

    StaticFiles(std::string folder, Kind kind, size_t memoryBudget = 256u << 20);

    StaticReply Get(const StaticRequest& request);
    const std::string& Folder() const { return folder_; }

private:
    struct File {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t mtimeNs = 0;
        std::string contentType;
        std::string etag;
        std::string lastModified;
        std::shared_ptr<const std::string> body;
        std::shared_ptr<const std::string> gzip;  // null when not worth it
        std::string gzipEtag;
        std::shared_ptr<const HeaderList> headers, gzipHeaders;
        mutable std::atomic<uint64_t> lastUse{0};
    };

    // The file at `path` from memory, read again when it changed on disk;
    // null when it is missing, not a regular file or outside the folder.
    // `*unread` is set when the file is missing from memory and `mayRead` is false.
    std::shared_ptr<const File> Load(const std::string& path, bool mayRead, bool* unread);
    void Remember(const std::string& path, std::shared_ptr<const File> file);
    std::shared_ptr<const HeaderList> Headers(const std::string& path, const std::string& type, const std::string& etag,
                                              const std::string& lastModified, const std::string& encoding,
                                              bool vary) const;

    std::string folder_;
    Kind kind_;
    size_t budget_;
    std::shared_mutex mutex_;
    std::map<std::string, std::shared_ptr<const File>> files_;
    size_t bytes_ = 0;  // guarded by mutex_
    std::atomic<uint64_t> uses_{0};
};

// Helpers the HTTP layer shares with its tests.
std::string MimeType(std::string_view name);
// True when a dot-separated part of the name is 8 or more hex digits (app.3f9a1c2b.wasm).
bool HasContentHash(std::string_view name);
// True when Accept-Encoding lists `coding` (or "*") with a weight above 0.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);
// "%41" to "A"; none for a broken escape or an encoded NUL.
std::optional<std::string> PercentDecode(std::string_view text);
// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") and back.
std::string HttpDate(time_t when);
std::optional<time_t> ParseHttpDate(std::string_view text);
// The gzip stream of `data` (zlib's default level: files change often, and the largest is 15 MiB).
std::string Gzip(std::string_view data);

}  // namespace zorvic::server
