// SPDX-License-Identifier: GPL-3.0-or-later
// Measures, for a yardstick and other programs taken in turns on the same X
// server in the same run, the time from a program's start to its first
// window on the screen and to the instructions painted in it, and the
// program's peak memory; prints the medians and the ratios to the yardstick.
//
//   startup_bench [--rounds N] YARDSTICK PROGRAM...
//
// Each program is a path or LABEL=PATH. The yardstick must show the
// instructions window. Needs DISPLAY with a window manager on it
// (startup_bench.sh provides both, and a session bus).
//
// "On the screen" is the moment the window manager maps the window's frame,
// seen as a MapNotify on the root window. "Painted" is the moment the screen
// shows the instructions as they stay: the pixels of the title (found by its
// pure yellow) and of the instructions list equal those of the settled
// window, polled every millisecond. A program that never shows the title
// (an empty window) gets a mapping time only. Each program is then left alone
// for a moment, so that it finishes its start (the program builds its hidden
// answer sheet then), and ended with SIGTERM; its peak resident memory comes
// from wait4.

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int DefaultRounds = 15;
constexpr auto ShowLimit = std::chrono::seconds(30);
constexpr auto SettleTime = std::chrono::milliseconds(500);
constexpr auto EndLimit = std::chrono::seconds(10);
constexpr auto PollEvery = std::chrono::milliseconds(1);

// Where the instructions list stands against the title, from the window's
// layout (title at 472, 48; list at 192, 104, 673 x 489).
constexpr int ListFromTitleX = 192 - 472;
constexpr int ListFromTitleY = 104 - 48;
constexpr int ListWidth = 673;
constexpr int ListHeight = 489;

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
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

using Pixels = std::vector<std::uint8_t>;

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
    const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    screen.root = first->root;
    screen.width = first->width_in_pixels;
    screen.height = first->height_in_pixels;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen.root, XCB_CW_EVENT_MASK, &mask);
    // A control under the pointer would be drawn highlighted, and could
    // change after the first paint; the bottom-right corner is empty.
    xcb_warp_pointer(x, XCB_NONE, screen.root, 0, 0, 0, 0,
                     static_cast<std::int16_t>(screen.width - 1),
                     static_cast<std::int16_t>(screen.height - 1));
    Sync(x);
    Drain(x);
    return screen;
}

// The screen's pixels in rect, as the server sends them (32 bits a pixel at
// depth 24: blue, green, red, unused).
Pixels Grab(const Screen& screen, const Rect& rect) {
    xcb_connection_t* x = screen.connection.get();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, static_cast<std::int16_t>(rect.x),
                      static_cast<std::int16_t>(rect.y), static_cast<std::uint16_t>(rect.width),
                      static_cast<std::uint16_t>(rect.height), ~0U),
        nullptr);
    if (reply == nullptr) {
        Fail("cannot read the screen's pixels");
    }
    const std::uint8_t* data = xcb_get_image_data(reply);
    Pixels pixels(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return pixels;
}

bool IsYellow(const Pixels& pixels, std::size_t at) {
    return pixels[at] == 0 && pixels[at + 1] == 255 && pixels[at + 2] == 255;
}

// The smallest rectangle around every pure yellow pixel on the screen.
std::optional<Rect> FindYellow(const Screen& screen) {
    const Pixels pixels = Grab(screen, {0, 0, screen.width, screen.height});
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (IsYellow(pixels, 4 * static_cast<std::size_t>(y * screen.width + x))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

bool HasYellow(const Pixels& pixels) {
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        if (IsYellow(pixels, at)) {
            return true;
        }
    }
    return false;
}

Rect ClipToScreen(Rect rect, const Screen& screen) {
    const int right = std::min(rect.x + rect.width, screen.width);
    const int bottom = std::min(rect.y + rect.height, screen.height);
    rect.x = std::max(rect.x, 0);
    rect.y = std::max(rect.y, 0);
    rect.width = std::max(right - rect.x, 1);
    rect.height = std::max(bottom - rect.y, 1);
    return rect;
}

// The next event, waiting at most until `until`; nullptr when none came.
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
        ::poll(&watched, 1, static_cast<int>(left));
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

// The instructions as they look once settled, where the yardstick shows them.
struct Probe {
    Rect title;
    Rect list;
    Pixels settledTitle;
    Pixels settledList;
};

struct Program {
    std::string label;
    std::string path;
    // Empty for a program that shows no instructions.
    std::optional<Probe> probe;
    std::vector<double> mappedMs, paintedMs, peakMb;
};

struct Sample {
    double mappedMs = 0;
    double paintedMs = -1;
    double peakMb = 0;
};

void FailAndKill(pid_t pid, const std::string& what) {
    int status = 0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    Fail(what);
}

// Waits until no window shows the title any more, so that a program's window
// is never taken for the next one's.
void AwaitTitleGone(const Screen& screen, const Rect& title) {
    const auto until = Clock::now() + EndLimit;
    while (HasYellow(Grab(screen, title))) {
        if (Clock::now() > until) {
            Fail("the title stays on the screen after its program ended");
        }
        ::usleep(2000);
    }
}

Sample Measure(Screen& screen, const Program& program, const fs::path& folder) {
    xcb_connection_t* x = screen.connection.get();
    Sync(x);
    Drain(x);

    const auto started = Clock::now();
    const pid_t pid = Start(program.path, folder);
    const auto until = started + ShowLimit;
    std::optional<Clock::time_point> mapped, painted;
    while (!mapped || (program.probe && !painted)) {
        if (Clock::now() >= until) {
            FailAndKill(pid, program.label + " showed no window within 30 s");
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            Fail(program.label + " ended before it showed its window");
        }
        const auto next = Clock::now() + PollEvery;
        while (xcb_generic_event_t* event = NextEvent(x, next)) {
            const bool frameMapped = IsFrameMapped(event, screen.root);
            std::free(event);
            if (frameMapped && !mapped) {
                mapped = Clock::now();
            }
        }
        if (program.probe && !painted && mapped) {
            const Probe& probe = *program.probe;
            if (Grab(screen, probe.title) == probe.settledTitle &&
                Grab(screen, probe.list) == probe.settledList) {
                painted = Clock::now();
            }
        }
    }

    const auto settled = *mapped + SettleTime;
    while (Clock::now() < settled) {
        std::free(NextEvent(x, settled));
    }
    const long peakKb = EndAndMeasure(pid);

    Sample sample;
    sample.mappedMs = std::chrono::duration<double, std::milli>(*mapped - started).count();
    if (painted) {
        sample.paintedMs = std::chrono::duration<double, std::milli>(*painted - started).count();
    }
    sample.peakMb = static_cast<double>(peakKb) / 1024.0;
    return sample;
}

// A first, unrecorded start: it shows where the instructions stand and how
// they look once settled, and spares the recorded starts what the system
// caches on a first start (fonts, shared libraries).
std::optional<Rect> Calibrate(Screen& screen, Program& program, const fs::path& folder,
                              std::optional<Rect> title) {
    const pid_t pid = Start(program.path, folder);
    xcb_connection_t* x = screen.connection.get();
    const auto until = Clock::now() + ShowLimit;
    bool mapped = false;
    while (!mapped) {
        xcb_generic_event_t* event = NextEvent(x, until);
        if (event == nullptr && Clock::now() >= until) {
            FailAndKill(pid, program.label + " showed no window within 30 s");
        }
        if (event != nullptr) {
            mapped = IsFrameMapped(event, screen.root);
            std::free(event);
        }
    }
    ::usleep(static_cast<useconds_t>(2 * 1000 * SettleTime.count()));
    if (!title) {
        title = FindYellow(screen);
    }
    if (title) {
        Probe probe;
        probe.title = *title;
        probe.list = ClipToScreen(
            {title->x + ListFromTitleX, title->y + ListFromTitleY, ListWidth, ListHeight}, screen);
        probe.settledTitle = Grab(screen, probe.title);
        probe.settledList = Grab(screen, probe.list);
        if (HasYellow(probe.settledTitle)) {
            program.probe = probe;
        }
    }
    EndAndMeasure(pid);
    if (title) {
        AwaitTitleGone(screen, *title);
    }
    return title;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0;
}

Program ProgramFrom(const std::string& argument) {
    Program program;
    const std::size_t equals = argument.find('=');
    std::string path = argument;
    if (equals != std::string::npos) {
        program.label = argument.substr(0, equals);
        path = argument.substr(equals + 1);
    }
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    if (error || ::access(full.c_str(), X_OK) != 0) {
        Fail("not an executable: " + path);
    }
    program.path = full.string();
    if (program.label.empty()) {
        program.label = full.filename().string();
    }
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = DefaultRounds;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else {
            programs.push_back(ProgramFrom(argument));
        }
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: startup_bench [--rounds N] YARDSTICK PROGRAM...\n");
        return 2;
    }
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
    const std::optional<Rect> title = Calibrate(screen, programs.front(), folder, std::nullopt);
    if (!programs.front().probe) {
        Fail(programs.front().label + ", the yardstick, shows no instructions title");
    }
    for (std::size_t i = 1; i < programs.size(); ++i) {
        Calibrate(screen, programs[i], folder, title);
        const Program& yardstick = programs.front();
        if (programs[i].probe &&
            (programs[i].probe->settledTitle != yardstick.probe->settledTitle ||
             programs[i].probe->settledList != yardstick.probe->settledList)) {
            std::printf("note: %s shows instructions that differ from the yardstick's\n",
                        programs[i].label.c_str());
        }
    }

    for (int round = 0; round < rounds; ++round) {
        // In turns, so that a slow spell of the machine hits all alike, and
        // each round starting with the next program, so that none always
        // follows the same one.
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            Program& program = programs[(turn + static_cast<std::size_t>(round)) % programs.size()];
            const Sample sample = Measure(screen, program, folder);
            program.mappedMs.push_back(sample.mappedMs);
            if (sample.paintedMs >= 0) {
                program.paintedMs.push_back(sample.paintedMs);
            }
            program.peakMb.push_back(sample.peakMb);
            if (title) {
                AwaitTitleGone(screen, *title);
            }
        }
    }
    fs::remove_all(folder, error);

    const Program& yardstick = programs.front();
    const double yMapped = Median(yardstick.mappedMs);
    const double yPainted = Median(yardstick.paintedMs);
    const double yMb = Median(yardstick.peakMb);
    std::printf("medians of %d starts each, taken in turns; ratios to %s\n", rounds,
                yardstick.label.c_str());
    std::printf("%-28s %10s %7s %11s %7s %9s %7s\n", "", "mapped ms", "ratio", "painted ms",
                "ratio", "peak MB", "ratio");
    for (const Program& program : programs) {
        const double mapped = Median(program.mappedMs);
        const double mb = Median(program.peakMb);
        std::printf("%-28s %10.1f %7.3f", program.label.c_str(), mapped, mapped / yMapped);
        if (program.paintedMs.empty()) {
            std::printf(" %11s %7s", "-", "-");
        } else {
            const double painted = Median(program.paintedMs);
            std::printf(" %11.1f %7.3f", painted, painted / yPainted);
        }
        std::printf(" %9.1f %7.3f\n", mb, mb / yMb);
    }
    return 0;
}
