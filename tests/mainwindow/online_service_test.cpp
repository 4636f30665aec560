/*
 * Checks the online service in layers: the HTTP client, the directory query sent through it, the
 * fallback from a list file to the built-in directory, and the web links made from the answers.
 * Local servers choose their answer by the request target and record what was asked, so a test can
 * check the requests as well as the result. A client has to be opened before its first Get.
 */
#include "mainwindow/online_service.h"

#include <gtest/gtest.h>

#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// The space in the version comes out as a plus in the expected queries, so these values also cover
// the encoding.
const TClientParams Params{"ABC1234-315", "3.1.5.0 U", "L08"};

std::unique_ptr<IHttpGet> OpenClient(int timeoutMs = 2000, size_t maxBody = MaxHttpBodyBytes)
{
    auto c = std::make_unique<THttpGetClient>(timeoutMs, maxBody);
    c->Open(OnlineAgentName);
    return c;
}

TEST(HttpClientTest, FetchesTheBodyAndSendsTheAgent)
{
    test::TLocalHttpServer server([](const std::string &) { return test::THttpAnswer{200, "hello"}; });
    auto client = OpenClient();
    EXPECT_EQ(client->Get(server.url("/a?b=1")), "hello");
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0], "/a?b=1");
    ASSERT_EQ(server.agents.size(), 1u);
    EXPECT_EQ(server.agents[0], "QelRegistration");
}

TEST(HttpClientTest, FailuresRaiseGetErrors)
{
    test::TLocalHttpServer server([](const std::string &target) {
        if (target == "/silent")
            return test::THttpAnswer{200, "", true};
        if (target == "/missing")
            return test::THttpAnswer{404, "no"};
        return test::THttpAnswer{200, std::string(5000, 'x')};
    });
    // The 4096-byte limit is below the 5000 bytes sent for /long, so that request fails on size
    // although its status is 200.
    auto client = OpenClient(300, 4096);
    EXPECT_THROW(client->Get(server.url("/silent")), EHttpGetError);
    EXPECT_THROW(client->Get(server.url("/missing")), EHttpGetError);
    EXPECT_THROW(client->Get(server.url("/long")), EHttpGetError);
    EXPECT_THROW(client->Get("file:///etc/passwd"), EHttpGetError);
    EXPECT_THROW(client->Get("not an address"), EHttpGetError);
    // Nothing listens on the port of a closed server.
    std::string closed;
    {
        test::TLocalHttpServer gone([](const std::string &) { return test::THttpAnswer{}; });
        closed = gone.url("/");
    }
    EXPECT_THROW(client->Get(closed), EHttpGetError);
    // The server is still up here; Get fails because Open was not called, and with an error type
    // of its own.
    THttpGetClient unopened;
    EXPECT_THROW(unopened.Get(server.url("/")), EHttpOpenError);
}

TEST(ServiceDirectoryTest, AsksWithTheClientParametersInOrder)
{
    test::TLocalHttpServer server([](const std::string &) { return test::THttpAnswer{200, "http://x/page\r\n"}; });
    auto client = OpenClient();
    // The answer comes back with its line ending: the query does not trim it.
    EXPECT_EQ(QueryServiceDirectory(*client, server.url("/dir"), "mywww", Params), "http://x/page\r\n");
    EXPECT_EQ(server.requests.at(0), "/dir?Lang=L08&Target=mywww&CID=ABC1234-315&Version=3.1.5.0+U");
    TClientParams noVersion = Params;
    // An empty version drops the whole parameter instead of sending it blank. The directory
    // address already has a query here, so the parameters join it with an ampersand.
    noVersion.Version.clear();
    QueryServiceDirectory(*client, server.url("/dir?k=1"), "mywww", noVersion);
    EXPECT_EQ(server.requests.at(1), "/dir?k=1&Lang=L08&Target=mywww&CID=ABC1234-315");
}

TEST(ServiceDirectoryTest, FallsBackThroughTheListThenTheBuiltInDirectory)
{
    test::TLocalHttpServer server([](const std::string &target) {
        // A prefix test, because the target also carries the query added to the path.
        if (target.rfind("/broken", 0) == 0)
            return test::THttpAnswer{500, "oops"};
        if (target.rfind("/empty", 0) == 0)
            return test::THttpAnswer{200, ""};
        if (target.rfind("/builtin", 0) == 0)
            return test::THttpAnswer{200, "B"};
        return test::THttpAnswer{200, "L"};
    });
    test::TempDir dir;
    const TServiceDirectory withList{dir.file("TAMRIE.urllst"), server.url("/builtin")};
    auto client = OpenClient();
    struct Case {
        const char *name;
        std::string list; // empty name: no file at all
        bool file;
        std::string expected;
        size_t requests;
    };
    // The request count shows which entries were really tried. In "all fail" the 500 and the empty
    // body each cost one request and the built-in directory a third, giving B after 3. Lines that
    // are not web addresses cost none, so that case needs only 1.
    const Case cases[] = {
        {"error then good", server.url("/broken") + "\n" + server.url("/good") + "\n", true, "L", 2},
        {"empty answer skipped", server.url("/empty") + "\r\n" + server.url("/good"), true, "L", 2},
        {"empty file", "", true, "B", 1},
        {"no file", "", false, "B", 1},
        {"not web addresses", "file:///etc/passwd\n/tmp/x\n\n", true, "B", 1},
        {"all fail", server.url("/broken") + "\n" + server.url("/empty"), true, "B", 3},
    };
    for (const auto &c : cases) {
        // Removes the list of the previous case; otherwise "no file" would still find one.
        QFile::remove(withList.UrlListPath);
        if (c.file)
            dir.write("TAMRIE.urllst", QByteArray::fromStdString(c.list));
        server.requests.clear();
        EXPECT_EQ(ResolveServiceUrl(*client, "mywww", Params, withList), c.expected) << c.name;
        EXPECT_EQ(server.requests.size(), c.requests) << c.name;
    }
    // The built-in directory's own failure reaches the caller.
    const TServiceDirectory failing{dir.file("none"), server.url("/broken")};
    // With no list file the built-in directory is the only source, so there is nothing left to
    // fall back to.
    EXPECT_THROW(ResolveServiceUrl(*client, "mywww", Params, failing), EHttpGetError);
}

TEST(ServiceDirectoryTest, WebLinksByTagAndTheirAddresses)
{
    // Tags 0 and 4 have no target of their own and share the general one.
    const std::pair<int, const char *> tags[] = {{1, "mywww"},           {2, "tamrienetwww"},
                                                  {3, "passportwww"},    {10, "newsmainwww"},
                                                  {11, "contestsmainwww"}, {12, "projectsmainwww"},
                                                  {13, "supportmainwww"}, {14, "feedbackmainwww"},
                                                  {0, "tamrwww"},        {4, "tamrwww"}};
    for (const auto &[tag, target] : tags)
        EXPECT_EQ(WebLinkTarget(tag), target) << tag;

    test::TLocalHttpServer server([](const std::string &target) {
        if (target.find("Target=tamrienetwww") != std::string::npos)
            return test::THttpAnswer{200, "http://net/p?"};
        if (target.find("Target=uploaddone") != std::string::npos)
            return test::THttpAnswer{200, "http://done/p?x=1"};
        if (target.find("Target=supportmainwww") != std::string::npos)
            return test::THttpAnswer{200, "http://support/p"};
        // Any other target fails, which is what the link with tag 1 runs into below.
        return test::THttpAnswer{500, ""};
    });
    test::TempDir dir;
    const TServiceDirectory directory{dir.file("none"), server.url("/dir")};
    // The clients are handed over unopened. Since Get throws on such a client, the code that takes
    // the factory has to open each one itself.
    const THttpClientFactory factory = [] { return std::unique_ptr<IHttpGet>(new THttpGetClient(2000)); };
    // An address containing a question mark gets the client number and version appended, each with
    // a leading ampersand, even directly after the question mark.
    EXPECT_EQ(WebLinkUrl(factory, WebLinkTarget(2), Params, directory),
              "http://net/p?&CID=ABC1234-315&Version=3.1.5.0+U");
    // Without a question mark the address is returned unchanged.
    EXPECT_EQ(WebLinkUrl(factory, WebLinkTarget(13), Params, directory), "http://support/p");
    // A failed directory query ends as an empty address here, not as an exception.
    EXPECT_EQ(WebLinkUrl(factory, WebLinkTarget(1), Params, directory), "");
    EXPECT_EQ(UploadDoneUrl(factory, Params, directory), "http://done/p?x=1&CID=ABC1234-315&Version=3.1.5.0+U");
}

TEST(ServiceDirectoryTest, OnlyWebAddressesAreOpened)
{
    // The last entry has a web scheme but no host, so checking the scheme alone would not be
    // enough to refuse it.
    for (const char *bad : {"file:///etc/passwd", "javascript:alert(1)", "/tmp/x", "", "mailto:a@b",
                            "http:///nohost"})
        EXPECT_FALSE(OpenWebAddress(bad)) << bad;
}

} // namespace
} // namespace tamrie
