// What Tcl, Tk and Xlib call in the program stops every exception, of any kind, and says it once
// in the caller's way; the report of the event handlers' errors stays bounded.

#include "support/captured_standard_error.h"
#include "support/clock_fixture.h"
#include "support/failing_allocation.h"
#include "support/window_pixels.h"
#include "toolkit/idle_call.h"
#include "toolkit/monotonic_timer.h"
#include "toolkit/window_system_errors.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <tk.h>

using namespace std::chrono;

namespace {

int lines(std::string const& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class EntryFromC : public ClockFixture {
protected:
    EntryFromC()
        : ClockFixture(std::chrono::sys_days(std::chrono::March / 14 / 2026) + std::chrono::hours(9)
            + std::chrono::minutes(5))
    { }

    // What the event handlers' errors wrote to standard error while `run` ran and the events
    // it left were handled.
    std::string reported_while(std::function<void()> const& run)
    {
        CapturedStandardError errors;
        run();
        settle();
        return errors.text();
    }

    // The error that calling a command whose handler throws `thrown` gives.
    template<class Thrown> std::string error_of_a_command_that_throws(Thrown thrown)
    {
        tk::Command command(interp, "test_throwing", [&](auto) { throw thrown; });
        try {
            interp.eval({ command.name() });
        } catch (tk::Error const& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(EntryFromC, ACommandGivesAnyExceptionAsItsError)
{
    EXPECT_EQ(error_of_a_command_that_throws(std::runtime_error("refused")), "refused");
    EXPECT_EQ(error_of_a_command_that_throws(std::bad_alloc()), "not enough free memory");
    EXPECT_EQ(error_of_a_command_that_throws(42), "an exception of no known kind");
}

TEST_F(EntryFromC, TheClocksCommandsRefuseOtherCountsOfWordsInTclsWords)
{
    struct Case {
        std::vector<tk::Obj> words;
        char const* error;
    };
    Case const cases[] = {
        { { "taktische_zeit_set_zone" },
            "wrong # args: should be \"taktische_zeit_set_zone zone\"" },
        { { "taktische_zeit_set_zone", "A", "B" },
            "wrong # args: should be \"taktische_zeit_set_zone zone\"" },
        { { "taktische_zeit_on_resize", 600 },
            "wrong # args: should be \"taktische_zeit_on_resize width height\"" },
    };
    for (auto const& c : cases) {
        try {
            interp.eval(c.words);
            ADD_FAILURE() << c.error << ": no error";
        } catch (tk::Error const& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    EXPECT_TRUE(canvas_items().empty()) << "no zone was chosen";
}

TEST_F(EntryFromC, HandlersReportAnyExceptionAndTheLoopGoesOn)
{
    tk::IdleCall idle(interp, [] { throw std::bad_alloc(); });
    std::string reported = reported_while([&] {
        idle.schedule();
        settle();
        idle.schedule();
    });
    EXPECT_EQ(reported, "taktische-zeit: not enough free memory\n");

    tk::MonotonicTimer timer(interp, [] { throw 42; });
    reported = reported_while([&] {
        timer.arm(milliseconds(1));
        pump_for(milliseconds(50));
    });
    EXPECT_EQ(reported, "taktische-zeit: an exception of no known kind\n");

    choose_zone("A");
    EXPECT_EQ(face_text(), "141005marA26");
}

TEST_F(EntryFromC, ChangingTextsAreReportedUpToABound)
{
    int failure = 0;
    tk::IdleCall idle(
        interp, [&] { throw std::runtime_error("failure " + std::to_string(++failure)); });
    auto fail = [&](int times) {
        return reported_while([&] {
            for (int i = 0; i < times; ++i) {
                idle.schedule();
                interp.process_pending_events();
            }
        });
    };
    constexpr int distinct = clock_window::BackgroundErrorReport::distinct_messages;
    std::string reported = fail(distinct);
    EXPECT_EQ(lines(reported), distinct) << reported;
    EXPECT_NE(reported.find("taktische-zeit: failure 1\n"), std::string::npos) << reported;
    EXPECT_NE(reported.find("failure " + std::to_string(distinct) + "\n"), std::string::npos);

    reported = fail(100);
    EXPECT_EQ(reported,
        "taktische-zeit: more than " + std::to_string(distinct)
            + " different errors; the others are not reported\n");
    EXPECT_EQ(fail(100), "");
}

TEST_F(EntryFromC, TheSameFailureIsReportedOnce)
{
    tk::IdleCall idle(interp, [] { throw std::runtime_error("the same"); });
    std::string reported = reported_while([&] {
        for (int i = 0; i < 100; ++i) {
            idle.schedule();
            interp.process_pending_events();
        }
    });
    EXPECT_EQ(reported, "taktische-zeit: the same\n");
}

// Xlib calls the handler while it reads the server's answers: what the handler throws is
// written once to standard error, and the program goes on.
TEST_F(EntryFromC, AThrowingXErrorHandlerStopsItsException)
{
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    int errors_seen = 0;
    std::string first_description;
    testing::internal::CaptureStderr();
    {
        tk::ErrorHandler handler(interp, [&](tk::WindowSystemError const& error) {
            if (++errors_seen == 1)
                first_description = error.description;
            throw std::bad_alloc();
        });
        // No window has this id.
        for (int request = 0; request < 3; ++request)
            XUnmapWindow(display, 0x7fffffff);
        handler.sync();
    }
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors_seen, 3);
    EXPECT_EQ(
        first_description, "BadWindow (invalid Window parameter) for request 10 (X_UnmapWindow)");
    EXPECT_EQ(written, "taktische-zeit: not enough free memory\n");

    choose_zone("B");
    EXPECT_EQ(face_text(), "141105marB26");
}

// Noting a window that another client destroyed takes memory: without it, that is said once and
// Tk goes on with the event.
TEST_F(EntryFromC, NotingAWindowGoneWithoutMemoryIsSaidOnce)
{
    interp.eval({ "toplevel", ".gone" });
    interp.eval({ "update" });
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    Window wrapper = wrapper_of(other, window_id(interp, ".gone"));
    ASSERT_TRUE(wrapper);
    testing::internal::CaptureStderr();
    {
        tk::ErrorHandler handler(interp, [](tk::WindowSystemError const&) {});
        XDestroyWindow(other, wrapper);
        XSync(other, False);
        handler.sync();
        fail_allocation(0);
        interp.process_pending_events();
        bool const memory_taken = !allocation_failure_pending();
        fail_allocation(-1);
        EXPECT_TRUE(memory_taken) << "nothing asked for memory";
    }
    XCloseDisplay(other);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "taktische-zeit: not enough free memory\n");
    EXPECT_EQ(interp.eval_int({ "winfo", "exists", ".gone" }), 0);

    choose_zone("B");
    EXPECT_EQ(face_text(), "141105marB26");
}

// The clock's destructor takes its binding away through Tcl, which may fail: it says so and
// throws nothing.
TEST_F(EntryFromC, TheClockGoesWithoutThrowingWhenTclFails)
{
    eval({ "rename", "bind", "test_bind_away" });
    testing::internal::CaptureStderr();
    app.reset();
    std::string written = testing::internal::GetCapturedStderr();
    eval({ "rename", "test_bind_away", "bind" });
    EXPECT_EQ(written, "taktische-zeit: invalid command name \"bind\"\n");
}

}

namespace {

// A failed call carries Tcl's error code, which callers tell failures apart by where Tk's
// messages are English texts that a version or a translation may change.
TEST_F(EntryFromC, AFailedCallCarriesTclsErrorCode)
{
    try {
        eval({ "error", "whatever the words", "", tk::Obj::list({ "TK", "IMAGE", "PHOTO", "X" }) });
        FAIL() << "no error";
    } catch (tk::Error const& error) {
        EXPECT_STREQ(error.what(), "whatever the words");
        EXPECT_TRUE(error.has_code({ "TK", "IMAGE", "PHOTO" }));
        EXPECT_TRUE(error.has_code({ "TK", "IMAGE", "PHOTO", "X" }));
        EXPECT_FALSE(error.has_code({ "TK", "IMAGE", "PHOTO", "X", "Y" }));
        EXPECT_FALSE(error.has_code({ "TK", "LOOKUP" }));
    }
    // Tk's own, the same in 8.6 and 9.0. (Not a photo's: for data no format knows, 9.0 tries
    // its list of pixels and says INVALID_COLOR where 8.6 says UNRECOGNIZED_DATA.)
    try {
        eval({ "winfo", "rgb", ".", "nosuchcolour" });
        FAIL() << "no error";
    } catch (tk::Error const& error) {
        EXPECT_TRUE(error.has_code({ "TK", "LOOKUP", "COLOR", "nosuchcolour" }));
    }
}

}
