// Measures the time from a program's start to its first window on the screen,
// and the program's peak memory, for the program and for a baseline, taken in
// turns on the same X server in the same run, and prints the medians and the
// ratios of the two.
//
//   startup_bench PROGRAM BASELINE [rounds]
//
// Needs DISPLAY with a window manager on it (startup_bench.sh provides both).
// "On the screen" is the moment the window manager maps the window's frame,
// seen as a MapNotify on the root window. Each program is then left alone for
// a moment, so that it paints and settles, and ended with SIGTERM; its peak
// resident memory comes from wait4.

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int DefaultRounds = 15;
constexpr auto ShowLimit = std::chrono::seconds(30);
constexpr auto SettleTime = std::chrono::milliseconds(500);
constexpr auto EndLimit = std::chrono::seconds(10);

struct Sample {
    double startupMs = 0;
    double peakMb = 0;
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "startup_bench: %s\n", what.c_str());
    std::exit(1);
}

struct XDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using XConnection = std::unique_ptr<xcb_connection_t, XDeleter>;

struct Screen {
    XConnection connection;
    xcb_window_t root = 0;
};

// A round trip: every request sent so far has been handled by the server.
void Sync(xcb_connection_t* x) {
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

void Drain(xcb_connection_t* x) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
        std::free(event);
    }
}

Screen Connect() {
    Screen screen;
    screen.connection.reset(xcb_connect(nullptr, nullptr));
    xcb_connection_t* x = screen.connection.get();
    if (xcb_connection_has_error(x) != 0) {
        Fail("cannot connect to the X server (is DISPLAY set?)");
    }
    screen.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen.root, XCB_CW_EVENT_MASK, &mask);
    Sync(x);
    Drain(x);
    return screen;
}

// The next event, waiting at most 50 ms and never past `until`; nullptr when
// none came. The short wait lets the caller notice a program that died.
xcb_generic_event_t* NextEvent(xcb_connection_t* x, Clock::time_point until) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
        return event;
    }
    if (xcb_connection_has_error(x) != 0) {
        Fail("lost the connection to the X server");
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left > 0) {
        pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
    return xcb_poll_for_event(x);
}

bool IsFrameMapped(const xcb_generic_event_t* event, xcb_window_t root) {
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
        return false;
    }
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
    return map->event == root && map->override_redirect == 0;
}

pid_t Start(const std::string& program, const fs::path& folder) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        Fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        if (::chdir(folder.c_str()) == 0) {
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    return pid;
}

// Ends the program and returns its peak resident memory in kilobytes.
long EndAndMeasure(pid_t pid) {
    ::kill(pid, SIGTERM);
    const auto until = Clock::now() + EndLimit;
    rusage usage{};
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            return usage.ru_maxrss;
        }
        if (done < 0 && errno != EINTR) {
            Fail(std::string("wait4: ") + std::strerror(errno));
        }
        if (Clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            Fail("a program did not end on SIGTERM");
        }
        ::usleep(5000);
    }
}

Sample Measure(Screen& screen, const std::string& program, const fs::path& folder) {
    xcb_connection_t* x = screen.connection.get();
    Sync(x);
    Drain(x);

    const auto started = Clock::now();
    const pid_t pid = Start(program, folder);
    const auto until = started + ShowLimit;
    Clock::time_point shown{};
    for (;;) {
        xcb_generic_event_t* event = NextEvent(x, until);
        if (event == nullptr) {
            int status = 0;
            if (Clock::now() >= until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                Fail(program + " showed no window within 30 s");
            }
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                Fail(program + " ended before it showed a window");
            }
            continue;
        }
        const bool mapped = IsFrameMapped(event, screen.root);
        std::free(event);
        if (mapped) {
            shown = Clock::now();
            break;
        }
    }

    const auto settled = shown + SettleTime;
    while (Clock::now() < settled) {
        std::free(NextEvent(x, settled));
    }
    const long peakKb = EndAndMeasure(pid);

    Sample sample;
    sample.startupMs = std::chrono::duration<double, std::milli>(shown - started).count();
    sample.peakMb = static_cast<double>(peakKb) / 1024.0;
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0;
}

std::string Absolute(const char* path) {
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    if (error || ::access(full.c_str(), X_OK) != 0) {
        Fail(std::string("not an executable: ") + path);
    }
    return full.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM BASELINE [rounds]\n");
        return 2;
    }
    const std::string program = Absolute(argv[1]);
    const std::string baseline = Absolute(argv[2]);
    const int rounds = argc == 4 ? std::atoi(argv[3]) : DefaultRounds;
    if (rounds < 1) {
        Fail("rounds must be a positive number");
    }

    // An empty folder: the program touches no file at start, and must not
    // find any to touch.
    std::error_code error;
    const fs::path folder =
        fs::temp_directory_path() / ("startup_bench." + std::to_string(::getpid()));
    fs::create_directories(folder, error);
    if (error) {
        Fail("cannot make " + folder.string());
    }

    Screen screen = Connect();
    // One start each first, unrecorded, so that neither pays alone for what
    // the system caches on a first start (fonts, shared libraries).
    Measure(screen, baseline, folder);
    Measure(screen, program, folder);

    std::vector<double> programMs, baselineMs, programMb, baselineMb;
    for (int round = 0; round < rounds; ++round) {
        // In turns, so that a slow spell of the machine hits both alike.
        const Sample b = Measure(screen, baseline, folder);
        const Sample p = Measure(screen, program, folder);
        baselineMs.push_back(b.startupMs);
        baselineMb.push_back(b.peakMb);
        programMs.push_back(p.startupMs);
        programMb.push_back(p.peakMb);
    }
    fs::remove_all(folder, error);

    const double pMs = Median(programMs), bMs = Median(baselineMs);
    const double pMb = Median(programMb), bMb = Median(baselineMb);
    std::printf("medians of %d starts each, taken in turns\n", rounds);
    std::printf("%-34s %10s %10s %8s\n", "", "program", "baseline", "ratio");
    std::printf("%-34s %10.1f %10.1f %8.2f\n", "start to first window (ms)", pMs, bMs, pMs / bMs);
    std::printf("%-34s %10.1f %10.1f %8.2f\n", "peak resident memory (MB)", pMb, bMb, pMb / bMb);
    return 0;
}
