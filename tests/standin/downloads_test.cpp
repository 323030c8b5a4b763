/*
 * Tests downloads against a server on the loopback address that never finishes an answer. The
 * server runs on a thread of its own and counts requests and finished clients, so the tests wait
 * for those counts instead of sleeping. Downloads drives a "remote_resource" and listens to its
 * messages through a Client; BufferDownloads sets the "url" of a buffer. The tests of a stop first
 * wait until the server has read the request, then drop or redirect the owner and wait for the
 * hang-up.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host_helpers.h"
#include "scratch_files.h"

namespace standin {
namespace {

using namespace velm;
using testing::ElementsAre;
using testing::IsEmpty;

/// An HTTP server on the loopback address, for one client at a time. It answers with a head and an endless
/// body, with a head and then nothing until the client hangs up, or with nothing at all. It counts the
/// requests that it has read and the clients that it is done with.
class LoopbackServer {
public:
    // Endless runs into a size limit. Stalled has sent its head, so the transfer is under way when
    // nothing more comes. Silent gives the client no byte at all that could wake it.
    enum class Body { Endless, Stalled, Silent };

    explicit LoopbackServer(Body body) : body_(body) {
        // The port stays zero, so the system picks a free one and getsockname() reads it back.
        // Tests that run side by side can't collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback server can be had");
        }
        port_ = ntohs(address.sin_port);
        // Started last, when the socket already listens: a client may connect as soon as the
        // constructor is done, even before the thread reaches accept().
        thread_ = std::thread([this] { serve(); });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    ~LoopbackServer() {
        // Set before the shutdowns, so that a thread woken by them finds the flag. The listener is
        // closed only after the join, while no other thread can still use its descriptor.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        // The exchange lets either this or serve() take the descriptor, so only one of them shuts
        // the client down.
        if (const int client = client_.exchange(-1); client >= 0) shutdown(client, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/sound.wav"; }
    int requests() const { return requests_; }
    int hangUps() const { return hangUps_; }

private:
    void serve() {
        while (!stopping_) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            client_ = client;
            answer(client);
            if (client_.exchange(-1) >= 0) shutdown(client, SHUT_RDWR);
            close(client);
            // Counted after the close, and also for a client that left without a request, so this
            // may exceed the number of requests.
            ++hangUps_;
        }
    }

    void answer(int client) {
        std::array<char, 4096> request{};
        // Zero is a client that hung up and a negative result an error; neither counts as a
        // request. Whatever arrives in one read passes for the whole request, and its content is
        // ignored.
        if (recv(client, request.data(), request.size(), 0) <= 0) return;
        ++requests_;
        if (body_ == Body::Silent) return waitForHangUp(client);
        // No length is announced, so the client can't refuse the body beforehand: it must notice
        // the size limit while the bytes arrive.
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        // Without MSG_NOSIGNAL, sending to a client that has hung up would raise SIGPIPE and end
        // the whole test program.
        if (send(client, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
        if (body_ == Body::Stalled) return waitForHangUp(client);
        const std::array<char, 65536> chunk{};
        while (!stopping_ && send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
        }
    }

    static void waitForHangUp(int client) {
        std::array<char, 4096> ignored{};
        while (recv(client, ignored.data(), ignored.size(), 0) > 0) {
        }
    }

    const Body body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> client_ = -1;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> requests_ = 0;
    std::atomic<int> hangUps_ = 0;
    std::thread thread_;
};

/// Whether `free` woke the download that it stopped. Left to itself, a transfer whose server sends nothing
/// looks up only when the transfer library's own timer says, every 200 ms or more by its version; a stop
/// that has to wait for that is late, since the main thread waits for it. Woken, it ends at once, and the
/// bound leaves a wide margin for a loaded machine.
template <class Free>
testing::AssertionResult wakesTheDownload(Free free) {
    // Half of the shortest wait named above, so a stop that waited for the timer can't pass.
    constexpr std::chrono::milliseconds kSoonerThanItsOwnLook{100};
    const auto start = std::chrono::steady_clock::now();
    free();
    const auto took = std::chrono::steady_clock::now() - start;
    if (took < kSoonerThanItsOwnLook) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the download saw its stop after "
           << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

std::vector<std::string> consoleTexts() {
    std::vector<std::string> texts;
    for (const ConsoleLine& line : takeConsoleLines()) texts.push_back(line.text);
    return texts;
}

struct Downloads : testing::Test {
    /// Once there is a host, which has the class.
    void makeResource() {
        // The client goes first, since it is attached to the resource that the next line frees.
        client.reset();
        resource.reset(new_object(gensym("nobox"), gensym("remote_resource")));
        ASSERT_TRUE(resource);
        client = Client::attachedTo(resource.get(), listen);
        const std::lock_guard lock(mutex);
        messages.clear();
    }

    /// What the resource told its clients.
    std::vector<std::string> heard() {
        const std::lock_guard lock(mutex);
        return messages;
    }

    void download(const std::string& url) { call_method(resource.get(), gensym("download"), intern(url)); }

    std::mutex mutex;
    std::vector<std::string> messages;
    // The Client keeps only a pointer to this function, so it has to be a member, and one declared
    // before the client, to outlive it. The mutex guards the messages, whichever thread brings
    // them.
    const Client::Listener listen = [this](const std::string& message) {
        const std::lock_guard lock(mutex);
        messages.push_back(message);
    };
    Owned<> resource;
    Owned<Client> client;
};

TEST_F(Downloads, EndAtTheirSizeOrTimeLimitWithAnErrorThatNamesTheAddress) {
    // Each case sets one limit and leaves the other at its default. 1 << 20 is the 1048576 of the
    // message, and 0.25 is printed with six decimals.
    const struct {
        LoopbackServer::Body body;
        DownloadLimits limits;
        std::string reason;
    } cases[] = {
        {LoopbackServer::Body::Endless, {.bytes = 1 << 20}, "larger than 1048576 bytes"},
        {LoopbackServer::Body::Stalled, {.seconds = 0.25}, "not done within 0.250000 s"},
    };
    for (const auto& [body, limits, reason] : cases) {
        Host host({.downloads = limits});
        const LoopbackServer server(body);
        makeResource();
        download(server.url());
        host.runUntil([&] { return !heard().empty(); });
        EXPECT_THAT(heard(), ElementsAre("error"));
        EXPECT_THAT(consoleTexts(), ElementsAre("remote_resource: " + server.url() + ": " + reason));
        EXPECT_EQ(call_method<symbol*>(resource.get(), gensym("geturl")), intern(server.url()));
        // After a failure the address can still be asked for, but -1 says that there is no file.
        EXPECT_EQ(call_method<path_id>(resource.get(), gensym("vol")), -1);
        // The host is local to the loop while these are members, so they must be freed by hand
        // before it goes.
        client.reset();
        resource.reset();
    }
}

TEST_F(Downloads, LeaveTheMainThreadFreeAndStopWhenTheirObjectGoes) {
    Host host;
    const LoopbackServer server(LoopbackServer::Body::Silent);
    makeResource();
    download(server.url());
    bool served = false;
    Callback mark{[&] { served = true; }};
    // Runs from the host's queue while the server keeps silent. If the download held the main
    // thread, the mark would not be served until the download ended.
    defer(nullptr, Callback::runDeferred, mark.selector(), 0, nullptr);
    host.runUntil([&] { return served; });
    EXPECT_THAT(heard(), IsEmpty());
    host.runUntil([&] { return server.requests() == 1; });
    // The server still holds its client, so the hang-up awaited below comes from freeing the
    // resource.
    EXPECT_EQ(server.hangUps(), 0);
    client.reset();
    EXPECT_TRUE(wakesTheDownload([&] { resource.reset(); }));
    host.runUntil([&] { return server.hangUps() == 1; });
}

/// A buffer whose sound comes from its "url".
struct BufferDownloads : testing::Test {
    void setUrl(const std::string& url) { object_attr_setsym(buffer->object(), gensym("url"), intern(url)); }
    std::vector<float> shown() const { return buffer->read().samples; }

    // Declared before the buffer, which therefore goes first.
    Host host;
    std::optional<SampleBuffer> buffer{std::in_place, "name", Sound{{0.25F}}};
};

TEST_F(BufferDownloads, LeaveTheMainThreadFreeAndStopWhenTheBufferGoes) {
    const LoopbackServer server(LoopbackServer::Body::Silent);
    setUrl(server.url());
    host.runUntil([&] { return server.requests() == 1; });
    EXPECT_THAT(consoleTexts(), IsEmpty()) << "the main thread waited for the download to end";
    EXPECT_EQ(server.hangUps(), 0);
    EXPECT_THAT(shown(), ElementsAre(0.25F));

    EXPECT_TRUE(wakesTheDownload([&] { buffer.reset(); }));
    host.runUntil([&] { return server.hangUps() == 1; });
    // Lets anything that the stopped download may have queued run now, so that a late sound or
    // message would show in the checks below.
    host.runPending();
    EXPECT_THAT(SampleBuffer("name").read().samples, IsEmpty());
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

TEST_F(BufferDownloads, TakeTheSoundOfTheLatestUrlAndStopAnEarlierOne) {
    const ScratchFolder folder;
    writeSound(folder / "one.wav", {{0.5F}});
    const LoopbackServer server(LoopbackServer::Body::Stalled);
    setUrl(server.url());
    host.runUntil([&] { return server.requests() == 1; });

    setUrl("file://" + folder / "one.wav");
    // A stalled server never ends the connection itself while it runs, so this hang-up shows that
    // the new address stopped the old download.
    host.runUntil([&] { return server.hangUps() == 1; });
    host.runUntil([&] { return shown() == std::vector{0.5F}; });
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

}  // namespace
}  // namespace standin
