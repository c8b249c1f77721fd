// Static files: the content host's documents and the web build, from memory,
// with revalidation, compression and the headers a browser needs.
#include <filesystem>

#include <zlib.h>

#include "RawHttp.h"
#include "ServerFixture.h"
#include "server/StaticFiles.h"

namespace zorvic::server::test {
namespace {

namespace fs = std::filesystem;

// Unpacks a body in one call. Failure gives a marker text instead of an exception, so the caller's
// comparison fails and prints it.
std::string Gunzip(const std::string& packed) {
    z_stream z{};
    // 15 is zlib's largest window; adding 32 makes it detect a gzip or zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return "<not gzip>";
    // One MiB is the limit: a longer text would not reach Z_STREAM_END and would count as not
    // gzip. The bodies here are a few thousand bytes.
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : "<not gzip>";
}

// Makes the parent folders as needed and replaces an existing file. The unnamed stream closes with
// the statement, so the server finds the file complete.
void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using StaticServe = ServerTest;

// A small web build with one file for each rule under test. It must exist before Start is given
// its root, and it needs a fresh folder, since create_symlink throws when the link is already
// there.
class WebBuild {
public:
    explicit WebBuild(const std::string& root) : root(root) {
        // The padding makes the page worth compressing, and the table below expects gzip for it.
        // sw.js, some 40 bytes, is expected plain even when gzip is accepted.
        index = "<!doctype html><title>Zorvic</title>" + std::string(2000, ' ') + "<script src=app.3f9a1c2b.js></script>";
        wasm = std::string(4000, '\x01') + "\0asm";
        Write(root + "/index.html", index);
        Write(root + "/app.3f9a1c2b.wasm", wasm);
        // Not real brotli: getting exactly these bytes back shows that the file beside the
        // original was sent as it is.
        Write(root + "/app.3f9a1c2b.wasm.br", "brotli bytes");
        Write(root + "/app.3f9a1c2b.js", "js " + std::string(1000, 'x'));
        // The script has a .gz beside it but no .br, so a client that accepts both gets gzip.
        Write(root + "/app.3f9a1c2b.js.gz", Gzip("js " + std::string(1000, 'x')));
        Write(root + "/sw.js", "self.addEventListener('fetch', () => {});");
        Write(root + "/manifest.webmanifest", R"({"name":"Zorvic"})");
        // The zeros would shrink well, yet the table expects the image plain: its type decides,
        // not its size.
        Write(root + "/icon.png", std::string("\x89PNG\r\n", 6) + std::string(3000, '\0'));
        Write(root + "/sub/level.json", "{}");
        Write(root + "/../secret.txt", "outside");
        // The link's own path lies inside the root and only its target is outside, so looking at
        // the requested path alone would not catch it.
        fs::create_symlink(root + "/../secret.txt", root + "/escape.txt");
    }
    std::string root, index, wasm;
};

TEST_P(StaticServe, TheWebBuildWithItsTypesEncodingsAndCaching) {
    WebBuild web(dir_.path + "/web");
    HttpOptions http;
    http.webRoot = web.root;
    LiveServer& s = Start(http);
    // A hashed name changes with its content, so a copy may be kept for a year: 365 * 86400 =
    // 31536000 seconds. Other names get no-cache, which allows storing but asks for revalidation
    // at each use.
    const std::string immutable = "public, max-age=31536000, immutable";
    // The four wasm rows show how the coding is chosen: br wins when accepted, gzip alone works
    // with no .gz on disk, and no header or br;q=0 gives the plain file.
    const struct {
        const char* path;
        const char* acceptEncoding;
        const char* type;
        const char* encoding;
        std::string cache;
        std::string body;  // after gunzip when the encoding is gzip
    } cases[] = {
        {"/", "", "text/html; charset=utf-8", "", "no-cache", web.index},
        {"/index.html", "gzip, deflate", "text/html; charset=utf-8", "gzip", "no-cache", web.index},
        {"/app.3f9a1c2b.wasm", "gzip, br", "application/wasm", "br", immutable, "brotli bytes"},
        {"/app.3f9a1c2b.wasm", "gzip", "application/wasm", "gzip", immutable, web.wasm},
        {"/app.3f9a1c2b.wasm", "", "application/wasm", "", immutable, web.wasm},
        {"/app.3f9a1c2b.wasm", "br;q=0, identity", "application/wasm", "", immutable, web.wasm},
        {"/app.3f9a1c2b.js", "br, gzip", "text/javascript; charset=utf-8", "gzip", immutable, "js " + std::string(1000, 'x')},
        {"/sw.js", "gzip", "text/javascript; charset=utf-8", "", "no-cache", "self.addEventListener('fetch', () => {});"},
        {"/manifest.webmanifest", "", "application/manifest+json", "", "no-cache", R"({"name":"Zorvic"})"},
        {"/icon.png", "gzip", "image/png", "", "no-cache", std::string("\x89PNG\r\n", 6) + std::string(3000, '\0')},
        {"/sub/level.json", "", "application/json", "", "no-cache", "{}"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.path) + " [" + c.acceptEncoding + "]";
        const std::optional<RawAnswer> a =
            Exchange(s.port(), GetRequest(c.path, *c.acceptEncoding ? "Accept-Encoding: " + std::string(c.acceptEncoding) + "\r\n" : ""));
        ASSERT_TRUE(a) << label;
        ASSERT_EQ(a->status, 200) << label;
        EXPECT_EQ(a->Header("content-type"), c.type) << label;
        EXPECT_EQ(a->Header("content-encoding"), c.encoding) << label;
        EXPECT_EQ(a->Header("cache-control"), c.cache) << label;
        EXPECT_EQ(std::string(c.encoding) == "gzip" ? Gunzip(a->body) : a->body, c.body) << label;
        // Expected on plain answers too: without it a shared cache could hand one client's coding
        // to another that cannot read it.
        EXPECT_EQ(a->Header("vary"), "Accept-Encoding") << label;
        EXPECT_FALSE(a->Header("etag").empty()) << label;
        // This header and the next together make the page cross-origin isolated, which browsers
        // require before they offer SharedArrayBuffer.
        EXPECT_EQ(a->Header("cross-origin-opener-policy"), "same-origin") << label;
        EXPECT_EQ(a->Header("cross-origin-embedder-policy"), "require-corp") << label;
        EXPECT_EQ(a->Header("x-content-type-options"), "nosniff") << label;
    }
    // Nothing outside the folder, no listing; the API and the content host keep their paths.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/sub/%2E%2E/%2e%2e/secret.txt",
                             "/escape.txt", "/sub/", "/sub", "/missing.js", "/%00index.html", "/sub\\..\\..\\secret.txt"}) {
        // The raw client sends the path untouched, where a library client might resolve the dots
        // first. Each path gets the same 404, so the answer does not tell a forbidden file from a
        // missing one.
        const std::optional<RawAnswer> a = Exchange(s.port(), GetRequest(path));
        ASSERT_TRUE(a) << path;
        EXPECT_EQ(a->status, 404) << path;
        EXPECT_EQ(a->body.find("outside"), std::string::npos) << path;
    }
    EXPECT_EQ(s.Get("/zorvic/tournaments.json").status, 200);
    EXPECT_EQ(s.Get("/zorvic/user//info").status, 200);
    const std::optional<RawAnswer> head = Exchange(s.port(), "HEAD / HTTP/1.1\r\nHost: t\r\n\r\n");
    ASSERT_TRUE(head);
    // A HEAD answer announces the length a GET would have, here the 2073 bytes of the plain page,
    // and Exchange knows not to wait for them.
    EXPECT_EQ(head->Header("content-length"), std::to_string(web.index.size()));
}

// Each file is fetched once for its validators, then asked for again with matching and stale ones.
// The second half has the publisher rewrite a file under the running server.
TEST_P(StaticServe, FilesRevalidateAndFollowThePublisher) {
    WebBuild web(dir_.path + "/web");
    HttpOptions http;
    http.webRoot = web.root;
    LiveServer& s = Start(http);
    for (const char* path : {"/zorvic/tournaments.json", "/sw.js", "/app.3f9a1c2b.wasm"}) {
        for (const char* encoding : {"", "Accept-Encoding: gzip, br\r\n"}) {
            const std::string label = std::string(path) + " " + encoding;
            const std::optional<RawAnswer> first = Exchange(s.port(), GetRequest(path, encoding));
            ASSERT_TRUE(first && first->status == 200) << label;
            const std::string etag = first->Header("etag");
            // If-None-Match takes a list and compares weakly, so a match in second place with a W/
            // prefix still gives 304. A date of 1970 is older than the file, so that one is sent
            // again.
            const struct {
                std::string header;
                int status;
            } checks[] = {
                {"If-None-Match: " + etag, 304},
                {"If-None-Match: \"other\", W/" + etag, 304},
                {"If-None-Match: \"other\"", 200},
                {"If-Modified-Since: " + first->Header("last-modified"), 304},
                {"If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT", 200},
            };
            for (const auto& c : checks) {
                // Repeats the Accept-Encoding of the first request, so that the tag is compared
                // for the same coding.
                const std::optional<RawAnswer> again = Exchange(s.port(), GetRequest(path, encoding + c.header + "\r\n"));
                ASSERT_TRUE(again) << label << c.header;
                EXPECT_EQ(again->status, c.status) << label << c.header;
                EXPECT_EQ(again->Header("etag"), etag) << label << c.header;
                if (c.status == 304) {
                    EXPECT_TRUE(again->body.empty()) << label << c.header;
                }
            }
        }
    }
    // The content host's list, gzipped, and read again once the publisher rewrites it.
    const std::optional<RawAnswer> before = Exchange(s.port(), GetRequest("/zorvic/tournaments.json"));
    ASSERT_TRUE(before);
    const int64_t id = s.NewTournament();
    // Creating the tournament only sets off the rewrite; without this wait the request below could
    // still get the old list.
    s.Published();
    const std::optional<RawAnswer> after =
        Exchange(s.port(), GetRequest("/zorvic/tournaments.json", "Accept-Encoding: gzip\r\nIf-None-Match: " +
                                                                     before->Header("etag") + "\r\n"));
    ASSERT_TRUE(after);
    ASSERT_EQ(after->status, 200);
    EXPECT_NE(after->Header("etag"), before->Header("etag"));
    // Either coding will do, since a short list may be sent plain; what counts is that the text
    // equals the file on disk.
    const std::string text = after->Header("content-encoding") == "gzip" ? Gunzip(after->body) : after->body;
    EXPECT_EQ(text, ReadText(s.PublicFile("tournaments.json")));
    bool listed = false;
    for (const Json& t : Json::parse(text)) listed = listed || t["tournament_id"] == id;
    EXPECT_TRUE(listed) << text;
    EXPECT_EQ(after->Header("x-content-type-options"), "nosniff");
    EXPECT_EQ(after->Header("content-type"), "application/json");
}

// One back-end only, as the checks concern files and not SQL. The name must still be one that
// TestDatabase takes.
INSTANTIATE_TEST_SUITE_P(Storage, StaticServe, ::testing::Values("SQLite"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(StaticFileRules, NamesAndHeaders) {
    // A hash is a dotted part between the first and the last, in hex digits of either case; 8 and
    // 16 digits both pass.
    for (const char* hashed : {"app.3f9a1c2b.wasm", "index.0123456789abcdef.js", "a.DEADBEEF.min.css", "x/y.12345678.png"})
        EXPECT_TRUE(HasContentHash(hashed)) << hashed;
    // The near misses: a hash as the first or the last part, 7 digits instead of 8, and a g among
    // the digits.
    for (const char* plain : {"index.html", "sw.js", "manifest.webmanifest", "3f9a1c2b.wasm", "app.3f9a1c2.wasm",
                              "app.3f9a1c2g.wasm", "app.wasm.3f9a1c2b"})
        EXPECT_FALSE(HasContentHash(plain)) << plain;
    // q=0 refuses a coding, with or without a space before it. A coding's own entry beats the star
    // even when the star comes first, so "*, br;q=0" refuses br.
    const struct {
        const char* header;
        const char* coding;
        bool accepted;
    } encodings[] = {
        {"gzip, deflate, br", "br", true}, {"gzip;q=0.5", "gzip", true}, {"br;q=0", "br", false},
        {"*", "br", true},                 {"*, br;q=0", "br", false},   {"GZIP", "gzip", true},
        {"", "gzip", false},               {"identity", "gzip", false},  {"gzip; q=0", "gzip", false},
    };
    for (const auto& e : encodings) EXPECT_EQ(AcceptsEncoding(e.header, e.coding), e.accepted) << e.header << " " << e.coding;
    EXPECT_EQ(MimeType("a/b.WASM"), "application/wasm");
    EXPECT_EQ(MimeType("noextension"), "application/octet-stream");
    EXPECT_EQ(ParseHttpDate(HttpDate(1'900'000'000)), 1'900'000'000);
    EXPECT_FALSE(ParseHttpDate("yesterday"));
    EXPECT_FALSE(PercentDecode("%zz"));
    // An encoded zero byte is refused along with bad hex, because C file calls would end the path
    // there.
    EXPECT_FALSE(PercentDecode("a%00"));
    // Decoding leaves the dots in the result, so a check for leaving the folder has to look at the
    // decoded path.
    EXPECT_EQ(PercentDecode("%2e%2E/x"), "../x");
}

}  // namespace
}  // namespace zorvic::server::test
