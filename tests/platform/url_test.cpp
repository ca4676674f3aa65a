/*
 * Checks how request addresses are built from a base and which bases are refused, comparing whole
 * strings. A base text goes through BaseUrl::parse, which throws UrlError when it refuses one; the
 * parsed base then goes to withPath or appendPath with a path and query parameters. The cases run
 * in loops over shared assertions, so SCOPED_TRACE puts the failing input into the message.
 */
#include "platform/url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One row holds the expected result of both functions for the same input, so a change to either
// shows up against the other.
struct BuildCase {
    std::string base;
    std::string path;
    QueryParams query;
    std::string replaced; // withPath
    std::string appended; // appendPath
};

TEST(UrlTest, ReplacingDropsABasePathWhileAppendingKeepsIt) {
    const std::vector<BuildCase> cases = {
        {"http://h:8080/prefix",
         "/api/v1/assessments",
         {},
         "http://h:8080/api/v1/assessments",
         "http://h:8080/prefix/api/v1/assessments"},
        {"http://h:8080/prefix/",
         "/api/v1/assessments",
         {},
         "http://h:8080/api/v1/assessments",
         "http://h:8080/prefix/api/v1/assessments"},
        {"http://h:8080",
         "/api/v1/assessments",
         {},
         "http://h:8080/api/v1/assessments",
         "http://h:8080/api/v1/assessments"},
        {"http://h:8080/",
         "/api/v1/assessments",
         {},
         "http://h:8080/api/v1/assessments",
         "http://h:8080/api/v1/assessments"},
        {"https://h",
         "api/v1/configuration",
         {},
         "https://h/api/v1/configuration",
         "https://h/api/v1/configuration"},
        {"http://h/prefix",
         "/api/v1/workout_templates/list",
         {{"user_id", "u1"}, {"tags", "recommended"}},
         "http://h/api/v1/workout_templates/list?user_id=u1&tags=recommended",
         "http://h/prefix/api/v1/workout_templates/list?user_id=u1&tags=recommended"},
        // A query of the base survives unless parameters replace it; appended ones follow it.
        {"http://h/p?site=a", "/api/v1/x", {}, "http://h/api/v1/x?site=a", "http://h/p/api/v1/x?site=a"},
        {"http://h/p?site=a",
         "/api/v1/x",
         {{"k", "v"}},
         "http://h/api/v1/x?k=v",
         "http://h/p/api/v1/x?site=a&k=v"},
        {"http://[::1]:8443/base",
         "/api/v1/x",
         {},
         "http://[::1]:8443/api/v1/x",
         "http://[::1]:8443/base/api/v1/x"},
        // Paths are plain text: what a path cannot carry is escaped, existing escapes stay.
        {"http://h", "/a b/%2F/é", {}, "http://h/a%20b/%2F/%C3%A9", "http://h/a%20b/%2F/%C3%A9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + " + " + c.path);
        // Parsing has no handler here, so a refused base ends the whole test rather than just its
        // row.
        const BaseUrl base = BaseUrl::parse(c.base);
        EXPECT_EQ(withPath(base, c.path, c.query), c.replaced);
        EXPECT_EQ(appendPath(base, c.path, c.query), c.appended);
    }
}

// The name "duration" comes twice, so parameters must stay a sequence: a map would merge or
// reorder them. The empty value still gives "duration=".
TEST(UrlTest, QueryKeepsTheGivenOrderAndEncodesEveryReservedByte) {
    const BaseUrl base = BaseUrl::parse("http://h");
    const QueryParams query = {
        {"user_id", "Jöhn & Co+1"},  {"available_equipment[12]", "true"}, {"duration", ""},
        {"duration", "a=b/c?d#e%f"}, {"area_of_body", "AZaz09-._~"},
    };
    // Escaping works on UTF-8 bytes, so ö becomes %C3%B6. A blank becomes %20 and a plus %2B,
    // which keeps the two apart for servers that read a plus as a blank. Unlike in paths, a
    // percent sign is itself escaped: e%f becomes e%25f.
    EXPECT_EQ(withPath(base, "/x", query), "http://h/x?user_id=J%C3%B6hn%20%26%20Co%2B1"
                                           "&available_equipment%5B12%5D=true"
                                           "&duration="
                                           "&duration=a%3Db%2Fc%3Fd%23e%25f"
                                           "&area_of_body=AZaz09-._~");
}

// Parsing must not normalise: the capitals, the explicit port 443, the user and the fragment all
// come back unchanged. The scheme check therefore has to ignore case.
TEST(UrlTest, AcceptsHttpAndHttpsAddressesAsWritten) {
    for (const std::string text : {"http://localhost:8080", "HTTPS://Service.Example:443/root/",
                                   "http://127.0.0.1", "https://user@h/p?q=1#frag"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BaseUrl::parse(text).toString(), text);
    }
}

TEST(UrlTest, RejectsAddressesTheModuleCannotTalkTo) {
    struct RejectCase {
        std::string text;
        std::string problem;
    };
    const std::vector<RejectCase> cases = {
        {"", "empty"},
        {"ftp://files.example/x", "unsupported scheme \"ftp\""},
        {"file:///etc/passwd", "unsupported scheme \"file\""},
        {"ws://h/socket", "unsupported scheme \"ws\""},
        {"localhost:8080", "no scheme"},
        {"mailto:someone@example.com", "no scheme"},
        {"//h/api", "no scheme"},
        {"/api/v1", "no scheme"},
        {"http:/h/api", "no host"},
        {"http://", "no host"},
        {"https:///api", "no host"},
        {"http://h st/", "not a valid URL"},
        {"http://h:99999/", "not a valid URL"},
        {" http://h", "no scheme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        try {
            (void)BaseUrl::parse(c.text);
            // Reached only when parse returned normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const UrlError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
        }
    }
}

// The texts are bad in different ways, a foreign scheme, a blank in the host and no slashes after
// the colon, so that several kinds of message are checked for the password.
TEST(UrlTest, RejectionNeverEchoesTheAddress) {
    for (const std::string text : {"ftp://user:s3cret@h/x", "http://user:s3cret@h st/", "smb:s3cret"}) {
        SCOPED_TRACE(text);
        try {
            (void)BaseUrl::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const UrlError& error) {
            EXPECT_THAT(error.what(), Not(HasSubstr("s3cret")));
        }
    }
}

} // namespace
} // namespace kelo::platform
