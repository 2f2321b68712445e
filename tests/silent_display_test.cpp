// A display that accepts the clock's connection and then never answers as an X server does: the
// start ends within the connection's bound with one line naming the display, not waiting for
// good. And through a display that hands each connection on to the test's server: the clock
// makes one connection, Tk's, where each more one that closes resets a server with no other
// client.

#include "support/running_program.h"
#include "toolkit/lost_connection.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// What the fake server does with each connection it accepts.
enum class Answer {
    nothing, // reads what comes and says nothing
    junk, // answers as a web server would, and keeps the connection open
    junk_and_close, // answers so, and closes it
    hand_on, // hands it on to the test's own X server, both ways
};

// The socket of the test's own X server (":N" in DISPLAY), connected.
int connect_to_test_server()
{
    std::string display = std::getenv("DISPLAY");
    std::string path = "/tmp/.X11-unix/X" + display.substr(display.find(':') + 1);
    path = path.substr(0, path.find('.', path.rfind('X')));
    int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(server);
        return -1;
    }
    return server;
}

// Copies what comes on either socket to the other until one closes.
void hand_on(int client, int server)
{
    pollfd ends[] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
    char buffer[65536];
    while (poll(ends, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (!ends[i].revents)
                continue;
            ssize_t count = read(ends[i].fd, buffer, sizeof buffer);
            if (count <= 0 || write(ends[1 - i].fd, buffer, static_cast<size_t>(count)) != count) {
                shutdown(client, SHUT_RDWR);
                shutdown(server, SHUT_RDWR);
                return;
            }
        }
    }
}

// A display of its own on a number no X server of the test machine takes, reached through
// Linux's abstract socket namespace (where Xlib looks first for ":N"): no file is made, and
// none of the suite's servers, which take the lowest free numbers, is in the way.
class FakeDisplay {
public:
    explicit FakeDisplay(Answer answer)
        : m_answer(answer)
    {
        m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(m_socket, 0);
        for (int number = 20000 + getpid() % 20000; m_name.empty(); ++number) {
            std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // Abstract: the name starts with a zero byte.
            path.copy(address.sun_path + 1, sizeof address.sun_path - 2);
            auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (!fs::exists(path) && !fs::exists("/tmp/.X" + std::to_string(number) + "-lock")
                && bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0)
                m_name = ":" + std::to_string(number);
        }
        EXPECT_EQ(listen(m_socket, 4), 0);
        m_server = std::thread([this] { serve(); });
    }
    ~FakeDisplay()
    {
        m_stop = true;
        shutdown(m_socket, SHUT_RDWR);
        m_server.join();
        close(m_socket);
        for (int connection : m_connections)
            shutdown(connection, SHUT_RDWR);
        for (auto& pump : m_pumps)
            pump.join();
        for (int connection : m_connections)
            close(connection);
    }

    std::string const& name() const { return m_name; }
    // How many connections it has accepted.
    int connections() const { return m_accepted; }

private:
    void serve()
    {
        while (!m_stop) {
            int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            ++m_accepted;
            if (m_answer == Answer::hand_on) {
                int server = connect_to_test_server();
                EXPECT_GE(server, 0);
                m_connections.push_back(connection);
                m_connections.push_back(server);
                m_pumps.emplace_back([=] { hand_on(connection, server); });
                continue;
            }
            char request[64];
            // The client's first bytes: byte order, version, authorisation.
            (void)!read(connection, request, sizeof request);
            if (m_answer != Answer::nothing) {
                std::string const reply = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
                (void)!write(connection, reply.data(), reply.size());
            }
            if (m_answer == Answer::junk_and_close)
                close(connection);
            else
                m_connections.push_back(connection);
        }
    }

    Answer m_answer;
    int m_socket = -1;
    std::string m_name;
    std::vector<int> m_connections;
    std::vector<std::thread> m_pumps;
    std::atomic<int> m_accepted = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_server;
};

}

TEST(SilentDisplay, EndsTheStartWithALineNamingTheDisplay)
{
    struct Case {
        Answer answer;
        char const* name;
        std::string said; // the line's start, before the display's name
    };
    std::string const bound = std::to_string(tk::connection_bound_seconds);
    Case const cases[] = {
        { Answer::nothing, "a display that says nothing", "taktische-zeit: the X server " },
        { Answer::junk, "a display that answers junk", "taktische-zeit: the X server " },
        { Answer::junk_and_close, "a display that answers junk and closes",
            "taktische-zeit: couldn't connect to display \"" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplay display(c.answer);
        auto const started = steady_clock::now();
        RunningProgram clock("/usr/bin/env", fs::temp_directory_path(),
            { "DISPLAY=" + display.name(), BUILT_PROGRAM });
        // The bound, and as long again for a slow machine to start the clock and end it.
        auto const deadline = started + seconds(2 * tk::connection_bound_seconds + 10);
        while (!clock.has_exited() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(20));
        ASSERT_TRUE(clock.has_exited()) << "the clock waits";
        EXPECT_EQ(clock.exit_status(), 1);
        std::string expected = c.said + display.name();
        if (c.answer != Answer::junk_and_close)
            expected += " did not answer within " + bound + " seconds\n";
        EXPECT_EQ(clock.errors().substr(0, expected.size()), expected);
        EXPECT_EQ(clock.errors().find('\n'), clock.errors().size() - 1) << clock.errors();
        EXPECT_EQ(clock.output(), "");
    }
}

TEST(SilentDisplay, TheClockMakesOneConnection)
{
    FakeDisplay display(Answer::hand_on);
    {
        RunningProgram clock("/usr/bin/env", fs::temp_directory_path(),
            { "DISPLAY=" + display.name(), BUILT_PROGRAM });
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << clock.errors();
        EXPECT_EQ(display.connections(), 1);
        EXPECT_EQ(clock.close(*window), 0);
    }
    EXPECT_EQ(display.connections(), 1);
}
