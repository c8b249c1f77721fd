/*
 * Answers requests for the files of one folder out of memory, going to disk for contents only when
 * a file is new or changed. Get checks the path, has Load fetch the file, picks the encoded form
 * the client accepts and decides between a full answer and 304. Load compares a fresh stat with
 * the remembered entry and, on a mismatch, reads, hashes and compresses the file and passes it to
 * Remember, which evicts past the budget. mutex_ guards the map and its byte count, shared for
 * lookups and exclusive for changes. Entries are shared pointers, so a reply keeps its body after
 * eviction.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <sys/stat.h>
#include <zlib.h>

#include "server/Crypto.h"

namespace zorvic::server {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is defined only for unsigned char values and EOF, and a plain char above
               // 127 may be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls `each` with every comma-separated item of a header value, trimmed.
template <class F>
void ForEachItem(std::string_view list, F each) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // Without a comma, substr takes the rest. Empty items are skipped, so "gzip,, br," yields
        // just "gzip" and "br".
        const std::string_view item = Trim(list.substr(0, comma));
        if (!item.empty()) each(item);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
}

bool Compressible(std::string_view type) {
    // A prefix match where a charset may follow the type; the other types must equal the table's
    // text in MimeType exactly.
    return type.rfind("text/", 0) == 0 || type.rfind("application/json", 0) == 0 ||
           type == "application/wasm" || type == "application/manifest+json" || type == "image/svg+xml" ||
           type == "application/xml";
}

std::string_view BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A client's If-None-Match holds `etag` (weak comparison: "W/" is ignored).
bool Matches(std::string_view ifNoneMatch, std::string_view etag) {
    bool found = false;
    ForEachItem(ifNoneMatch, [&](std::string_view tag) {
        if (tag.rfind("W/", 0) == 0) tag.remove_prefix(2);
        // Both sides keep their quotes. Splitting at commas cannot cut the tags made in Load,
        // which hold just hex digits and "-gz" between the quotes.
        found = found || tag == "*" || tag == etag;
    });
    return found;
}

std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result, which is freed below. It fails on a path
    // that does not exist.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string text = real;
    std::free(real);
    return text;
}

}  // namespace

std::string MimeType(std::string_view name) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"wasm", "application/wasm"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"txt", "text/plain; charset=utf-8"},
        {"xml", "application/xml"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},
        {"wav", "audio/wav"},
        {"data", "application/octet-stream"},
    };
    // The extension is sought in the last segment alone, so a dot in a folder name does not count.
    // "app.js.gz" ends in "gz", which is not in the table, and becomes application/octet-stream.
    const std::string_view base = BaseName(name);
    const size_t dot = base.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view ext = base.substr(dot + 1);
        for (const auto& [e, type] : kTypes)
            if (EqualNoCase(ext, e)) return type;
    }
    return "application/octet-stream";
}

// True when a middle part of the name is eight or more hex digits: "app.3f2a9c1d.js" passes, while
// "app.js" and "3f2a9c1d.js" do not. Headers lets clients keep such a file for a year without
// asking, so its content must never change under the same name.
bool HasContentHash(std::string_view name) {
    std::string_view rest = BaseName(name);
    const size_t first = rest.find('.');
    if (first == std::string_view::npos) return false;
    // The part before the first dot is the file's own name, not a hash.
    rest.remove_prefix(first + 1);
    while (!rest.empty()) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        // The last part is the extension.
        if (dot == std::string_view::npos) break;
        if (part.size() >= 8 &&
            std::all_of(part.begin(), part.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return true;
        rest.remove_prefix(dot + 1);
    }
    return false;
}

// A coding named in the header overrides "*", wherever each stands: "gzip;q=0, *" refuses gzip and
// accepts br. An empty header accepts nothing.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
    bool named = false, namedOk = false, starOk = false;
    ForEachItem(acceptEncoding, [&](std::string_view item) {
        const size_t semi = item.find(';');
        const std::string_view name = Trim(item.substr(0, semi));
        bool positive = true;
        if (semi != std::string_view::npos) {
            // Holds everything after the first semicolon. strtod stops at the first character that
            // is not part of the number, so "q=0.5;x" still reads as 0.5. A parameter other than q
            // leaves the coding accepted.
            std::string_view param = Trim(item.substr(semi + 1));
            if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=')
                positive = std::strtod(std::string(param.substr(2)).c_str(), nullptr) > 0;
        }
        if (EqualNoCase(name, coding)) {
            named = true;
            namedOk = positive;
        } else if (name == "*") {
            starOk = positive;
        }
    });
    return named ? namedOk : starOk;
}

// Decodes once and leaves "+" alone; none on a broken escape. Get checks its path as it stands, so
// decoding must come first for "%2e%2e" to be refused as "..".
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2 and fails at i = 0, while "%41" has size 3 and
        // gives "A".
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        const char c = static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        // A zero byte would end the path early in the C calls that take it, so the file opened
        // would differ from the name checked.
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

std::string HttpDate(time_t when) {
    tm t{};
    gmtime_r(&when, &t);
    char text[40];
    // The day and month names follow the process locale and are English in the C locale. The text
    // takes 29 characters and its terminator.
    strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &t);
    return text;
}

std::optional<time_t> ParseHttpDate(std::string_view text) {
    const std::string s(Trim(text));
    tm t{};
    const char* end = strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &t);
    // strptime returns where it stopped: anything left after "GMT" makes the date invalid.
    if (!end || *end) return std::nullopt;
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    return timegm(&t);
}

std::string Gzip(std::string_view data) {
    z_stream z{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size for these settings, so the single deflate call with
    // Z_FINISH has room to end the stream. It needs the initialised z.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // An empty string means failure: even empty input packs to a header and a trailer.
    return rc == Z_STREAM_END ? out : std::string();
}

StaticFiles::StaticFiles(std::string folder, Kind kind, size_t memoryBudget)
    : folder_(std::move(folder)), kind_(kind), budget_(memoryBudget) {}

// Null means no regular file inside the folder, or, with *unread set, one that is not in memory
// while mayRead is false. *unread is never cleared here, so the caller starts it at false.
std::shared_ptr<const StaticFiles::File> StaticFiles::Load(const std::string& path, bool mayRead, bool* unread) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const int64_t mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    {
        std::shared_lock lock(mutex_);
        const auto it = files_.find(path);
        // All four must match. A file renamed over the old one normally brings another inode, so
        // it is read again even when its size stayed the same.
        if (it != files_.end() && it->second->inode == st.st_ino && it->second->device == st.st_dev &&
            it->second->size == static_cast<uint64_t>(st.st_size) && it->second->mtimeNs == mtimeNs) {
            // Other readers hold the shared lock too, so the counters are atomic. Relaxed order is
            // enough because they serve only to choose what to evict.
            it->second->lastUse.store(++uses_, std::memory_order_relaxed);
            return it->second;
        }
    }
    if (!mayRead) {
        *unread = true;
        return nullptr;
    }
    // A symbolic link may point anywhere: the real path must stay inside.
    const std::optional<std::string> realFolder = RealPath(folder_);
    const std::optional<std::string> realPath = RealPath(path);
    // The added slash keeps a neighbour out: "/srv/web-old/a" begins with "/srv/web" but not with
    // "/srv/web/".
    if (!realFolder || !realPath || realPath->rfind(*realFolder + "/", 0) != 0) return nullptr;

    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto file = std::make_shared<File>();
    file->device = st.st_dev;
    file->inode = st.st_ino;
    file->size = static_cast<uint64_t>(st.st_size);
    file->mtimeNs = mtimeNs;
    file->contentType = MimeType(path);
    const std::string body = text.str();
    // The tag depends on the content alone, so a file rewritten with the same bytes keeps it and
    // clients still get 304.
    const std::string hash = Sha256Hex(body).substr(0, 24);
    file->etag = "\"" + hash + "\"";
    file->lastModified = HttpDate(st.st_mtim.tv_sec);
    if (Compressible(file->contentType) && body.size() > 256) {
        std::string packed = Gzip(body);
        // The packed copy must save more than 64 bytes to be worth its memory: a body of 300 bytes
        // needs one below 236.
        if (!packed.empty() && packed.size() + 64 < body.size()) {
            file->gzip = std::make_shared<const std::string>(std::move(packed));
            // The packed bytes are another representation, so they need a tag of their own.
            file->gzipEtag = "\"" + hash + "-gz\"";
        }
    }
    file->body = std::make_shared<const std::string>(body);
    // Web files vary even without a packed copy, because Get may answer with a precompressed
    // sibling.
    const bool vary = file->gzip || kind_ == Kind::Web;
    file->headers = Headers(path, file->contentType, file->etag, file->lastModified, "", vary);
    if (file->gzip) file->gzipHeaders = Headers(path, file->contentType, file->gzipEtag, file->lastModified, "gzip", vary);
    file->lastUse.store(++uses_, std::memory_order_relaxed);
    Remember(path, file);
    return file;
}

void StaticFiles::Remember(const std::string& path, std::shared_ptr<const File> file) {
    auto cost = [](const File& f) { return f.body->size() + (f.gzip ? f.gzip->size() : 0); };
    std::unique_lock lock(mutex_);
    auto& slot = files_[path];
    // A changed file replaces its entry, so the old cost leaves the total first. Two threads
    // loading the same path at once also end here, and the later one stays.
    if (slot) bytes_ -= cost(*slot);
    slot = std::move(file);
    bytes_ += cost(*slot);
    // Past the budget the least recently served files leave memory; the
    // newest stays even when it alone is larger.
    while (bytes_ > budget_ && files_.size() > 1) {
        // With more than one entry there is always one besides `path`, so the scan finds a victim
        // and the loop ends.
        auto oldest = files_.end();
        for (auto it = files_.begin(); it != files_.end(); ++it)
            if (it->first != path && (oldest == files_.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        bytes_ -= cost(*oldest->second);
        files_.erase(oldest);
    }
}

std::shared_ptr<const HeaderList> StaticFiles::Headers(const std::string& path, const std::string& type,
                                                       const std::string& etag, const std::string& lastModified,
                                                       const std::string& encoding, bool vary) const {
    auto list = std::make_shared<HeaderList>();
    HeaderList& h = *list;
    h.emplace_back("Content-Type", type);
    h.emplace_back("ETag", etag);
    h.emplace_back("Last-Modified", lastModified);
    // Other files get no-cache: the client may keep a copy but must ask before using it, which the
    // 304 answer makes cheap.
    if (kind_ == Kind::Web && HasContentHash(path))
        h.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
    else
        h.emplace_back("Cache-Control", "no-cache");
    if (!encoding.empty()) h.emplace_back("Content-Encoding", encoding);
    if (vary) h.emplace_back("Vary", "Accept-Encoding");
    h.emplace_back("X-Content-Type-Options", "nosniff");
    if (kind_ == Kind::Web) {
        // Cross-origin isolation: the thread-free page needs none (a LAN address
        // over plain http gets none); harmless, and ready for a threaded build.
        h.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
        h.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
    }
    return list;
}

StaticReply StaticFiles::Get(const StaticRequest& request) {
    StaticReply reply;
    std::string_view path = request.path;
    if (path.empty() || path.front() != '/' || path.find('\\') != std::string_view::npos) return reply;
    // No segment may climb out of the folder or name it again.
    for (size_t start = 1; start <= path.size();) {
        // Without another slash the segment runs to the end, and the next start, size + 1, ends
        // the loop. "/a/../b" stops at its second segment; "..b" is an ordinary name.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        if (segment == ".." || segment == ".") return reply;
        start = slash + 1;
    }
    std::string name(path);
    if (kind_ == Kind::Web && name == "/") name = "/index.html";
    if (name.back() == '/') return reply;  // no listing
    const std::string full = folder_ + name;
    bool unread = false;
    const std::shared_ptr<const File> file = Load(full, request.mayRead, &unread);
    // Status 0 tells the caller that the answer needs a disk read it did not allow, unlike a file
    // that is not there.
    if (unread) reply.status = 0;
    if (!file) return reply;

    // The representation: a precompressed sibling of the web build (brotli
    // first), else the gzip copy, else the file as it is.
    std::shared_ptr<const File> sibling;
    std::string encoding;
    if (kind_ == Kind::Web) {
        for (const char* coding : {"br", "gzip"}) {
            if (!AcceptsEncoding(request.acceptEncoding, coding)) continue;
            // Siblings load as application/octet-stream, so Load does not compress them again. A
            // missing one leaves unread false and the next coding is tried.
            sibling = Load(full + (coding[0] == 'b' ? ".br" : ".gz"), request.mayRead, &unread);
            if (unread) {
                reply.status = 0;
                return reply;
            }
            if (sibling) {
                encoding = coding;
                break;
            }
        }
    }
    std::shared_ptr<const std::string> body = file->body;
    std::shared_ptr<const HeaderList> headers = file->headers;
    // These views point into `file` or `sibling`, which live until the function returns.
    std::string_view etag = file->etag;
    std::string_view lastModified = file->lastModified;
    if (sibling) {
        body = sibling->body;
        // The type and the caching rule come from the original name, the tag and date from the
        // bytes really sent.
        headers = Headers(full, file->contentType, sibling->etag, sibling->lastModified, encoding, true);
        etag = sibling->etag;
        lastModified = sibling->lastModified;
    } else if (file->gzip && AcceptsEncoding(request.acceptEncoding, "gzip")) {
        body = file->gzip;
        headers = file->gzipHeaders;
        etag = file->gzipEtag;
    }
    reply.headers = std::move(headers);

    bool fresh = false;
    if (!request.ifNoneMatch.empty()) {
        // If-None-Match decides alone when present; the date is looked at only without it.
        fresh = Matches(request.ifNoneMatch, etag);
    } else if (!request.ifModifiedSince.empty()) {
        const std::optional<time_t> since = ParseHttpDate(request.ifModifiedSince);
        const std::optional<time_t> modified = ParseHttpDate(lastModified);
        // Both dates are whole seconds, as sent in Last-Modified. One that does not parse leads to
        // a full answer.
        fresh = since && modified && *modified <= *since;
    }
    reply.status = fresh ? 304 : 200;
    if (!fresh) reply.body = std::move(body);
    return reply;
}

}  // namespace zorvic::server
