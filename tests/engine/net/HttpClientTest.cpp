/*
 * Runs the HTTP client against a local test server, both over plain HTTP and over HTTPS with the
 * server's own certificate. Requests are started with an owner, a component or the scene, and
 * their answers are delivered by later frames, never inside the call that starts them. The tests
 * therefore start a request, run frames, and look at what the callback or routine received. They
 * cover size and time limits, redirects, refused addresses, certificates, and the ways a request
 * ends early when it is cancelled or its owner goes away.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetFixture.h"

using engine::HttpClientDef;
using engine::HttpLimits;
using engine::HttpOutcome;
using engine::HttpRequestId;
using engine::HttpResponse;
using engine::Routine;
using engine::testing::NetTest;
using ::testing::HasSubstr;

namespace {

const std::string kText = "hello from loopback\n";

// Port and address must be in network byte order, and INADDR_LOOPBACK is a host-order constant, so
// both are converted.
sockaddr_in loopbackAt(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

HttpLimits document() { return HttpLimits::document(); }
HttpLimits picture() { return HttpLimits::picture(); }
// Takes the limits by value, so only the returned copy has the new timeout.
HttpLimits withTotal(HttpLimits limits, double seconds) {
    limits.totalTimeoutSeconds = seconds;
    return limits;
}

struct AnswerCase {
    const char* path;
    bool secure;
    HttpLimits limits;
    HttpOutcome outcome;
    long status;
    // Zero for the failures too: a body that grew too large is dropped, not handed over in part.
    std::size_t bodyBytes;
};

TEST_F(NetTest, EachAnswerMeetsItsLimits) {
    // The pairs one byte apart fix the limits as inclusive: 65536 bytes for a document and 2097152
    // for a picture. The 1048576-byte body passes as a picture and fails as a document, which
    // shows that the limits belong to the request and not to the client.
    const AnswerCase cases[] = {
        {"/text", false, document(), HttpOutcome::Ok, 200, kText.size()},
        {"/text", true, document(), HttpOutcome::Ok, 200, kText.size()},
        {"/bytes/65536", false, document(), HttpOutcome::Ok, 200, 65536},
        {"/bytes/65537", false, document(), HttpOutcome::TooLarge, 200, 0},
        {"/bytes/1048576", true, picture(), HttpOutcome::Ok, 200, 1048576},
        {"/bytes/1048576", true, document(), HttpOutcome::TooLarge, 200, 0},
        {"/bytes/2097152", false, picture(), HttpOutcome::Ok, 200, 2097152},
        {"/bytes/2097153", false, picture(), HttpOutcome::TooLarge, 200, 0},
        {"/huge-length", false, picture(), HttpOutcome::TooLarge, 200, 0},
        // Without a length the body is stopped while it streams; were it counted only at the end
        // these would wait for the server's 30 s of data and time out instead.
        {"/endless", false, document(), HttpOutcome::TooLarge, 200, 0},
        {"/endless", true, picture(), HttpOutcome::TooLarge, 200, 0},
        {"/endless-chunked", false, picture(), HttpOutcome::TooLarge, 200, 0},
        {"/status/404", false, document(), HttpOutcome::HttpStatus, 404, 0},
        {"/status/500", true, document(), HttpOutcome::HttpStatus, 500, 0},
        {"/status/204", false, document(), HttpOutcome::Ok, 204, 0},
        // The server answers after 5 s.
        {"/slow", false, withTotal(document(), 0.5), HttpOutcome::TimedOut, 0, 0},
        {"/slow", true, withTotal(picture(), 0.5), HttpOutcome::TimedOut, 0, 0},
    };
    for (const AnswerCase& c : cases) {
        std::string url = c.secure ? server->https(c.path) : server->http(c.path);
        HttpResponse answer = fetch(url, c.limits);
        EXPECT_EQ(answer.outcome, c.outcome) << url << ": " << answer.error;
        // The status is kept even when the outcome is a failure, as with 200 for a body that is
        // too large. It is 0 when time ran out before any headers came.
        EXPECT_EQ(answer.status, c.status) << url;
        EXPECT_EQ(answer.body.size(), c.bodyBytes) << url;
        // Holds for successes and failures alike: an error text is present exactly when the answer
        // is not ok.
        EXPECT_EQ(answer.ok(), answer.error.empty()) << url << ": " << answer.error;
    }
    // Requests stopped by a size or time limit must leave the pending count just as finished ones
    // do.
    EXPECT_EQ(http->pendingCount(), 0u);
    EXPECT_THAT(warnings, ::testing::IsEmpty());
}

TEST_F(NetTest, TheBodyOfAnAnswerIsTheServersBytes) {
    HttpResponse answer = fetch(server->https("/text"));
    EXPECT_EQ(answer.body, kText);
}

TEST_F(NetTest, NobodyListeningIsAFailureWithoutAStatus) {
    HttpResponse answer = fetch("http://127.0.0.1:" + std::to_string(server->closedPort) + "/text");
    EXPECT_EQ(answer.outcome, HttpOutcome::Failed);
    EXPECT_EQ(answer.status, 0);
    EXPECT_NE(answer.error, "");
}

// An answer without a body leaves nothing behind it on the connection: stray bytes there were
// read as the next request's answer on the kept connection, now and then, as timing had it.
TEST_F(NetTest, AnAnswerWithoutABodySendsNothingAfterItsHeaders) {
    // A plain socket is used because an HTTP client would hide any stray bytes after the headers.
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(connection, 0);
    const sockaddr_in address = loopbackAt(server->httpPort);
    ASSERT_EQ(::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Asking the server to close the connection is what ends the read loop below. On a connection
    // kept open, recv would wait for more data.
    const std::string request = "GET /status/204 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(connection, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[512];
    // recv returns 0 once the server has closed and a negative value on error; both end the loop.
    // An answer may arrive in several pieces, so they are joined before it is examined.
    for (ssize_t got; (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    ::close(connection);
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    ASSERT_NE(headersEnd, std::string::npos) << answer;
    EXPECT_THAT(answer, ::testing::StartsWith("HTTP/1.1 204"));
    // The 4 skips the two line ends that close the headers.
    EXPECT_EQ(answer.substr(headersEnd + 4), "") << "bytes after a 204's headers";
}

// The port nobody listens on stays taken while the server runs: were it free, a server started
// beside this test by another could be given it, and "nobody listening" would get an answer.
TEST_F(NetTest, TheClosedPortCannotBeTakenByAnotherProcess) {
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    const sockaddr_in address = loopbackAt(server->closedPort);
    // The result is kept and checked only after the socket is closed, so a failed expectation
    // leaks nothing.
    const int bound = ::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(other);
    EXPECT_NE(bound, 0) << "port " << server->closedPort << " was free to take";
}

struct RedirectCase {
    std::string url;
    HttpOutcome outcome;
    // An empty string matches any error text, so the successful cases need no special treatment.
    const char* errorPart;
};

TEST_F(NetTest, RedirectsAreFollowedThreeTimesAndOnlyToHttps) {
    // Three redirects pass and a fourth fails. Plain to HTTPS is followed, but HTTPS to plain is
    // refused, even though the same loopback address may be fetched directly over plain HTTP.
    const RedirectCase cases[] = {
        {server->https("/chain/3"), HttpOutcome::Ok, ""},
        {server->https("/chain/4"), HttpOutcome::Failed, "more than 3 redirects"},
        {server->http("/redirect?to=" + server->https("/text")), HttpOutcome::Ok, ""},
        {server->https("/redirect?to=" + server->http("/text")), HttpOutcome::Refused, "only https"},
        // The plain server's own chain leads to plain addresses: refused at the first step.
        {server->http("/chain/1"), HttpOutcome::Refused, "only https"},
    };
    for (const RedirectCase& c : cases) {
        // Emptied for each case so that the count at the end of the loop belongs to this address
        // alone.
        warnings.clear();
        HttpResponse answer = fetch(c.url);
        EXPECT_EQ(answer.outcome, c.outcome) << c.url << ": " << answer.error;
        EXPECT_THAT(answer.error, HasSubstr(c.errorPart)) << c.url;
        if (answer.ok()) {
            EXPECT_EQ(answer.body, kText) << c.url;
        }
        // A refusal is one line in the log; other failures are the caller's to log.
        EXPECT_EQ(warnings.size(), c.outcome == HttpOutcome::Refused ? 1u : 0u) << c.url;
    }
}

struct RefusalCase {
    std::string url;
    const char* reasonPart;
};

TEST_F(NetTest, AddressesThatAreNotFetchedAreRefusedWithOneLogLineOnTheNextFrame) {
    // In the second address the part before the @ is a user name and the host is localhost, so
    // looking only at how the address starts would wrongly take it for the loopback number. The
    // last one carries a line break, which must not reach the log, where it would pass for a
    // separate line.
    const RefusalCase cases[] = {
        // The server is there and would answer: the rule stops it, not the network.
        {"http://localhost:" + std::to_string(server->httpPort) + "/text", "plain http"},
        {"http://127.0.0.1@localhost:" + std::to_string(server->httpPort) + "/text", "plain http"},
        {"http://example.invalid/links.json", "plain http"},
        {"ftp://127.0.0.1/links.json", "only https"},
        {"file:///etc/passwd", "only https"},
        {"links.json", "not an absolute"},
        {"", "not an absolute"},
        {"https://example.com/\nwarning: forged line", "not an absolute"},
    };
    for (const RefusalCase& c : cases) {
        warnings.clear();
        bool called = false;
        HttpResponse answer;
        http->get(c.url, *requester, [&](const HttpResponse& r) {
            called = true;
            answer = r;
        });
        // Callers can rely on get() returning before their callback runs, even when the address is
        // refused at once.
        EXPECT_FALSE(called) << "the answer came inside get() for " << c.url;
        frame();
        ASSERT_TRUE(called) << c.url;
        EXPECT_EQ(answer.outcome, HttpOutcome::Refused) << c.url;
        EXPECT_THAT(answer.error, HasSubstr(c.reasonPart)) << c.url;
        ASSERT_EQ(warnings.size(), 1u) << c.url;
        EXPECT_THAT(warnings[0], HasSubstr(c.reasonPart));
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    }
}

TEST_F(NetTest, HttpsToLoopbackNeedsTheExtraCertificate) {
    // Starts a client without the extra certificate, so the test server's certificate has no
    // trusted issuer.
    startClient({});
    HttpResponse untrusted = fetch(server->https("/text"));
    EXPECT_EQ(untrusted.outcome, HttpOutcome::Failed);
    EXPECT_THAT(untrusted.error, HasSubstr("certificate"));

    std::ofstream(folder / "empty.pem") << "not a certificate\n";
    // A file that holds no certificate must not loosen the check: HTTPS to the server still fails.
    startClient({.extraCaFile = (folder / "empty.pem").string()});
    HttpResponse stillUntrusted = fetch(server->https("/text"));
    EXPECT_EQ(stillUntrusted.outcome, HttpOutcome::Failed);

    startClient({.extraCaFile = server->certificate});
    EXPECT_TRUE(fetch(server->https("/text")).ok());
}

TEST_F(NetTest, AnExtraCertificateFileWithoutCertificatesIsOneErrorLine) {
    std::ofstream(folder / "empty.pem") << "not a certificate\n";
    // The error is logged while the client is being built, before any request is made. A missing
    // file is reported in the same way, with one line.
    engine::HttpClient client(log, {.extraCaFile = (folder / "empty.pem").string()});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("only the system store is trusted"));
    errors.clear();
    engine::HttpClient missing(log, {.extraCaFile = (folder / "missing.pem").string()});
    EXPECT_EQ(errors.size(), 1u);
}

// ---------------------------------------------------------------- ending a request early

TEST_F(NetTest, ACancelledRequestNeverAnswers) {
    bool called = false;
    // The server takes 5 s to answer this path, so the request is certain to be under way when it
    // is cancelled.
    HttpRequestId id = http->get(server->http("/slow"), *requester, [&](const HttpResponse&) { called = true; });
    frame();
    ASSERT_TRUE(http->pending(id));
    http->cancel(id);
    EXPECT_FALSE(http->pending(id));
    EXPECT_EQ(http->pendingCount(), 0u);
    // Frames keep running so that a callback set off by the cancel itself would have time to show.
    frameFor(0.3);
    EXPECT_FALSE(called);
    http->cancel(id);  // a second time, and an id that names nothing, do nothing
    http->cancel(HttpRequestId{});
}

TEST_F(NetTest, ARequestEndsWithTheComponentThatOwnsIt) {
    bool called = false;
    HttpRequestId id = http->get(server->http("/slow"), *requester, [&](const HttpResponse&) { called = true; });
    frame();
    runtime->destroy(*requester);
    // The request stops being pending as soon as its owner is destroyed. The total count is
    // checked only after another frame.
    EXPECT_FALSE(http->pending(id));
    frame();
    EXPECT_EQ(http->pendingCount(), 0u);
    frameFor(0.3);
    EXPECT_FALSE(called);
}

TEST_F(NetTest, AnAnswerThatCameIsNotHandedToAComponentDestroyedMeanwhile) {
    // Refusals answer in the next poll, in the order they were asked: the first callback
    // destroys the owner of the second answer, which has come but must not be handed over.
    engine::Object& other = runtime->createObject("Other");
    auto& second = other.addComponent<engine::testing::Requester>();
    bool firstCalled = false;
    bool secondCalled = false;
    // Neither address uses a scheme the client fetches, so both answers are ready in the same poll
    // without depending on network timing.
    http->get("ftp://refused.example/", *requester, [&](const HttpResponse&) {
        firstCalled = true;
        runtime->destroy(other);
    });
    http->get("gopher://refused.example/", second, [&](const HttpResponse&) { secondCalled = true; });
    frame();
    EXPECT_TRUE(firstCalled);
    EXPECT_FALSE(secondCalled);
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(NetTest, ACallbackMayCancelAnAnswerOfTheSameBatch) {
    // Declared before the first request because its callback captures it by reference. The id is
    // filled in before frame() runs that callback, which works only because get() does not call
    // back by itself.
    HttpRequestId later;
    bool laterCalled = false;
    http->get("ftp://refused.example/", *requester, [&](const HttpResponse&) { http->cancel(later); });
    later = http->get("gopher://refused.example/", *requester, [&](const HttpResponse&) { laterCalled = true; });
    frame();
    EXPECT_FALSE(laterCalled);
}

TEST_F(NetTest, RequestsOfTheSceneAndOfItsComponentsEndWhenItUnloads) {
    int calls = 0;
    // One request belongs to the scene and the other to a component in it, so both kinds of owner
    // are covered by the same load.
    HttpRequestId bySceneId = http->getForScene(server->http("/slow"), [&](const HttpResponse&) { ++calls; });
    HttpRequestId byComponentId = http->get(server->https("/slow"), *requester, [&](const HttpResponse&) { ++calls; });
    frame();
    ASSERT_TRUE(http->pending(bySceneId));
    ASSERT_TRUE(http->pending(byComponentId));
    ASSERT_TRUE(runtime->loadSceneNow(0));
    // No frame runs between the load and these checks, so both requests must have ended by the
    // time the load returns.
    EXPECT_FALSE(http->pending(bySceneId));
    EXPECT_FALSE(http->pending(byComponentId));
    EXPECT_EQ(http->pendingCount(), 0u);
    frameFor(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(NetTest, AComponentKeptAcrossLoadsKeepsItsRequest) {
    // Has to come before the load. Without it the request would end together with its component,
    // as in the test above.
    runtime->keepAcrossLoads(*object);
    // The optional tells "no answer yet" apart from an answer with default values.
    std::optional<HttpResponse> answer;
    http->get(server->https("/text"), *requester, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(runtime->loadSceneNow(0));
    ASSERT_TRUE(frameUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok()) << answer->error;
}

TEST_F(NetTest, ASceneOwnedRequestAnswersWhileItsSceneStays) {
    std::optional<HttpResponse> answer;
    http->getForScene(server->http("/text"), [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(frameUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok()) << answer->error;
}

// The url is taken by value so that the suspended routine owns its text. The references are not
// copied, so the client, the owner, the answer and the flag must all outlive the routine.
Routine FetchInto(engine::HttpClient& http, engine::Component& owner, std::string url, HttpResponse& answer,
                  bool& finished) {
    co_await http.fetch(std::move(url), owner, answer);
    finished = true;
}

TEST_F(NetTest, ARoutineWaitsAcrossFramesForItsAnswer) {
    HttpResponse answer;
    bool finished = false;
    requester->startRoutine(FetchInto(*http, *requester, server->https("/text"), answer, finished));
    // Starting the routine runs it only as far as its wait; the answer needs later frames.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(frameUntil([&] { return finished; }));
    EXPECT_TRUE(answer.ok()) << answer.error;
    EXPECT_EQ(answer.body, kText);
}

TEST_F(NetTest, StoppingTheRoutineEndsItsRequest) {
    HttpResponse answer;
    bool finished = false;
    requester->startRoutine(FetchInto(*http, *requester, server->http("/slow"), answer, finished));
    frame();
    // Makes sure the request really started, since otherwise a count of 0 further down would prove
    // nothing.
    ASSERT_EQ(http->pendingCount(), 1u);
    object->setActive(false);  // stops the object's routines
    frame();
    EXPECT_EQ(http->pendingCount(), 0u);
    frameFor(0.3);
    EXPECT_FALSE(finished);
    EXPECT_EQ(answer.error, "");  // never written
}

TEST_F(NetTest, ACallbackMayStartAnotherRequest) {
    std::optional<HttpResponse> second;
    http->get(server->http("/text"), *requester, [&](const HttpResponse&) {
        // Runs while answers are being handed out, so the client must accept a new request at that
        // moment. The variable second lives in the test body and outlasts the outer callback,
        // which is gone by the time the inner answer comes.
        http->get(server->https("/text"), *requester, [&](const HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(frameUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(second->ok()) << second->error;
}

// ---------------------------------------------------------------- the online base and the network

TEST_F(NetTest, TheOnlineBaseSendsADocumentAddressToTheTestServer) {
    // The base is the server's HTTPS address with an empty path. The extra certificate is needed
    // as well, because the rewritten address is fetched over HTTPS.
    startClient({.extraCaFile = server->certificate, .onlineBase = server->https("")});
    // Only the scheme and host are replaced, and the path /text is kept. The original host is
    // never contacted.
    std::string address = http->withOnlineBase("https://documents.example/text");
    EXPECT_EQ(address, server->https("/text"));
    HttpResponse answer = fetch(address);
    EXPECT_EQ(answer.body, kText);
    // A loopback base is always reachable, whatever the machine's own network.
    EXPECT_TRUE(http->networkAvailable());
}

}  // namespace
