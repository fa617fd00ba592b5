// Playing the program through its window, as a user does: the program is
// started as the README's run command starts it (the built program in a copy
// of the game's folder, no arguments) on a private X server, and gets its
// input as X events: the pointer moved onto an element by name and clicked
// at its centre, an element dragged onto another, keys, the wheel. What the
// program shows comes back from its screen report (QV_SCREEN_REPORT, written
// by the program whenever it changes: the current screen, the change in
// progress and the box in window pixels of every shown element that has a
// name), written after every frame of the program; the driver never calls
// into the game. Each state of a button or key lasts until the program has
// drawn a few frames past it, however slowly it runs. Runs are seeded (QV_SEED), so a
// run repeats.
//
//     CPrivateDisplay display(960, 540);
//     CScreenDriver driver(display);
//     ASSERT_TRUE(driver.Start());
//     ASSERT_TRUE(driver.WaitForScreen("Scr_PantallaInicio", 120s));
//     driver.Click("test_button");
//     SShot shot = driver.Shot();
//     EXPECT_EQ(driver.Close(60s), 0);
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRunSupport.h"

namespace qvapp {

// One shown element that has a name, as the program reports it.
struct SReportedElement
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool enabled = false;
    // The words it shows (Windows-1252): its caption, else the first of its unnamed children's.
    std::string caption;
    // A window fading out after its close: until it has gone it takes the clicks over it (a modal one, all).
    bool closing = false;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

// What the program reports it shows.
struct SScreenReport
{
    bool valid = false;
    // The program's frames so far: input held past a few of them has been read (the program takes the
    // window's events once a frame).
    unsigned frame = 0;
    // The end of that frame on the program's clock, in milliseconds from its first report.
    double ms = 0.0;
    // Of the frames, those drawn and presented (the others would have shown what the window showed).
    unsigned drawn = 0;
    // The loop's simulated seconds (fixed steps of 1/60 s run so far).
    double clock = 0.0;
    std::string screen, pending;
    bool switching = false;
    bool locked = false;
    std::vector<SReportedElement> elements;
    // In a 3-D match: its clock's seconds of play, its speed (1, 2 or 4) and its period; play < 0 outside one.
    double play = -1.0;
    unsigned speed = 0;
    int period = -1;

    // The index-th shown element of that name (in the order the trees hold them), if any.
    std::optional<SReportedElement> Find(const std::string& name, size_t index = 0) const
    {
        for (const SReportedElement& e : elements)
            if (e.name == name && index-- == 0)
                return e;
        return std::nullopt;
    }
    // Whether a window is still fading out after its close.
    bool AnyClosing() const
    {
        for (const SReportedElement& e : elements)
            if (e.closing)
                return true;
        return false;
    }
    // The current screen, with no change in progress or waiting.
    bool Settled(const std::string& name) const { return valid && screen == name && pending == "-" && !switching; }

    static SScreenReport Parse(const std::string& text)
    {
        SScreenReport r;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "frame")
                words >> r.frame;
            else if (key == "ms")
                words >> r.ms;
            else if (key == "drawn")
                words >> r.drawn;
            else if (key == "clock")
                words >> r.clock;
            else if (key == "screen")
                words >> r.screen;
            else if (key == "pending")
                words >> r.pending;
            else if (key == "switching")
                words >> r.switching;
            else if (key == "locked")
            {
                words >> r.locked;
                r.valid = !r.screen.empty();
            }
            else if (key == "match")
                words >> r.play >> r.speed >> r.period;
            else if (key == "element")
            {
                SReportedElement e;
                int enabled = 0;
                words >> e.x >> e.y >> e.width >> e.height >> enabled;
                e.enabled = enabled != 0;
                std::getline(words >> std::ws, e.name);
                r.elements.push_back(e);
            }
            else if (key == "closing" && !r.elements.empty())
                r.elements.back().closing = true;
            else if (key == "caption" && !r.elements.empty())
                std::getline(words >> std::noskipws >> std::ws, r.elements.back().caption);
        }
        return r;
    }
};

// The report's elements by name, those that take no input marked, for a failure's message.
inline std::string Shown(const SScreenReport& r)
{
    std::string shown;
    for (const SReportedElement& e : r.elements)
        shown += " " + e.name + (e.enabled ? "" : "(off)");
    return shown;
}

// The picture kept next to the test binary under that name, to be looked at.
inline void SaveShot(const SShot& shot, const char* name)
{
    if (shot.width <= 0)
        return;
    const std::string path = std::string(QV_TEST_BINARY_DIR) + "/" + name;
    stbi_write_png(path.c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3);
}

// The share of pixels farther than 24 in a channel from the reviewed picture of tests/fixtures/app (1 when there is
// none or its size differs).
inline double OffReference(const SShot& shot, const char* name)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* expected = stbi_load((std::string(QV_TEST_FIXTURES) + "/app/" + name).c_str(), &w, &h, &channels, 3);
    if (!expected || w != shot.width || h != shot.height)
    {
        stbi_image_free(expected);
        return 1.0;
    }
    size_t off = 0;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(shot.rgb[i + c]) - int(expected[i + c])) > 24)
            {
                ++off;
                break;
            }
    stbi_image_free(expected);
    return double(off) / double(size_t(w) * size_t(h));
}

// The mean of the three channels over a box of the picture (window pixels).
inline double MeanBrightness(const SShot& shot, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
            if (at + 2 >= shot.rgb.size())
                continue;
            sum += (shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2]) / 3.0;
            ++n;
        }
    return n ? sum / double(n) : 0.0;
}

class CScreenDriver
{
public:
    // `executable`: the program to run (by default the one this test tree built); `seed`: QV_SEED.
    explicit CScreenDriver(CPrivateDisplay& display, std::string executable = {}, unsigned seed = 1)
        : m_rDisplay(display), m_sExecutable(std::move(executable)), m_uSeed(seed)
    {
    }
    ~CScreenDriver()
    {
        // A run that failed, or whose test failed, keeps its folder (trace, reports, saves); one that ended
        // cleanly does not.
        // Never a throw from here: a destructor that throws while a failed test unwinds ends the whole run.
        std::error_code ec;
        if (!m_tFolder.empty() && m_bClean && !::testing::Test::HasFailure())
            fs::remove_all(m_tFolder, ec);
        else if (!m_tFolder.empty())
            std::printf("[ kept     ] %s\n", m_tFolder.c_str());
    }
    CScreenDriver(const CScreenDriver&) = delete;
    CScreenDriver& operator=(const CScreenDriver&) = delete;

    // A copy of the game's folder with a window of `width` by `height` in its config.txt; the test may add
    // files to it (Folder()) before Start.
    bool Prepare(int width, int height, const char* extraConfig = "")
    {
        m_tFolder = CopyGameFolder();
        if (m_tFolder.empty())
            return false;
        WriteWindowedConfig(m_tFolder, width, height, extraConfig);
        m_iWidth = width;
        m_iHeight = height;
        return true;
    }
    const fs::path& Folder() const { return m_tFolder; }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    // Starts the program (with no arguments unless `argument` is given) and waits for its window; false when
    // none opened.
    bool Start(unsigned limitSeconds = 600, const char* argument = nullptr)
    {
        if (m_tFolder.empty() && !Prepare(960, 540))
            return false;
        m_sReport = (m_tFolder / "screen_report.txt").string();
        int ended = -1;
        m_iEnded = -1;
        m_tRun.pid = StartWithWindow(m_rDisplay, m_tFolder, m_tWindow, ended, argument, limitSeconds, m_sExecutable,
                                     {"QV_SCREEN_REPORT=" + m_sReport, "QV_SEED=" + std::to_string(m_uSeed)});
        return m_tWindow != 0;
    }

    SScreenReport Report() const { return SScreenReport::Parse(ReadAll(m_sReport)); }

    // Waits until the report says `holds`; the last report read.
    SScreenReport WaitFor(const std::function<bool(const SScreenReport&)>& holds, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        SScreenReport r = Report();
        while (!holds(r) && std::chrono::steady_clock::now() < end && Ended() < 0)
        {
            std::this_thread::sleep_for(50ms);
            r = Report();
        }
        return r;
    }
    // Waits until `probe` of the report holds (is true or has a value); what it gave of the last report read.
    template <class F> auto WaitUntil(F probe, std::chrono::milliseconds limit)
    {
        return probe(WaitFor([&](const SScreenReport& r) { return bool(probe(r)); }, limit));
    }
    // The screen is current and no change is in progress or waiting.
    bool WaitForScreen(const std::string& name, std::chrono::milliseconds limit)
    {
        return WaitUntil([&](const SScreenReport& r) { return r.Settled(name); }, limit);
    }
    // The element is shown (the index-th of its name).
    std::optional<SReportedElement> WaitForElement(const std::string& name, std::chrono::milliseconds limit,
                                                   size_t index = 0)
    {
        return WaitUntil([&](const SScreenReport& r) { return r.Find(name, index); }, limit);
    }

    // The pointer onto a window point, and the left button pressed and released there.
    void MoveTo(int x, int y)
    {
        XWarpPointer(m_rDisplay.m_pDisplay, None, m_tWindow, 0, 0, 0, 0, x, y);
        XFlush(m_rDisplay.m_pDisplay);
        Settle(2);
    }
    // `settle`: waits for the program's frames past it (a measurement that watches those frames does not).
    void Button(int x, int y, unsigned button, bool pressed, bool settle = true)
    {
        XEvent e{};
        e.xbutton.type = pressed ? ButtonPress : ButtonRelease;
        e.xbutton.display = m_rDisplay.m_pDisplay;
        e.xbutton.window = m_tWindow;
        e.xbutton.root = DefaultRootWindow(m_rDisplay.m_pDisplay);
        e.xbutton.time = CurrentTime;
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.same_screen = True;
        e.xbutton.button = button;
        if (!pressed)
            e.xbutton.state = button == Button1 ? Button1Mask : 0;
        XSendEvent(m_rDisplay.m_pDisplay, m_tWindow, True, pressed ? ButtonPressMask : ButtonReleaseMask, &e);
        XFlush(m_rDisplay.m_pDisplay);
        if (settle)
            Settle();
    }
    // Waits until the program has drawn a few frames (it takes the window's events once a frame).
    void Settle(unsigned frames = 3)
    {
        const unsigned from = Report().frame;
        // A slow frame (a loaded machine, the sanitizers) may take seconds.
        WaitFor([&](const SScreenReport& r) { return r.frame >= from + frames; }, 30s);
    }
    // A box just closed fades out over a few frames and takes the clicks meant for what lies under it until it
    // has gone: as a user, the driver waits for it first.
    void WaitForClosedWindows()
    {
        WaitFor([](const SScreenReport& r) { return !r.AnyClosing(); }, 30s);
    }
    void ClickAt(int x, int y)
    {
        WaitForClosedWindows();
        MoveTo(x, y);
        Button(x, y, Button1, true);
        Button(x, y, Button1, false);
    }
    // Each screen the day loop shows left with its navigation bar's continue button until `screen` is current
    // and settled; false when it never was within `limit`.
    bool ContinueUntil(const std::string& screen, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!Report().Settled(screen) && std::chrono::steady_clock::now() < until && Ended() < 0)
        {
            const SScreenReport r = WaitFor(
                [&](const SScreenReport& now) {
                    return now.Settled(screen) || (now.Find("NavContinue") && !now.locked && now.pending == "-" &&
                                                   !now.switching && now.screen != screen);
                },
                60s);
            if (!r.Settled(screen) && Click("NavContinue"))
                Settle(10);
        }
        return Report().Settled(screen);
    }
    // A click at the centre of the index-th shown element of that name; false when it is not shown.
    bool Click(const std::string& name, size_t index = 0)
    {
        WaitForClosedWindows();
        const std::optional<SReportedElement> e = Report().Find(name, index);
        if (!e)
            return false;
        ClickAt(e->CentreX(), e->CentreY());
        return true;
    }
    // The left button held from one element's centre to another's, moved there in steps.
    bool Drag(const std::string& from, const std::string& to)
    {
        const SScreenReport r = Report();
        const std::optional<SReportedElement> a = r.Find(from), b = r.Find(to);
        if (!a || !b)
            return false;
        DragBetween(a->CentreX(), a->CentreY(), b->CentreX(), b->CentreY());
        return true;
    }
    // Notches of the wheel over an element: positive away from the user (button 4), negative towards (5).
    bool Wheel(const std::string& name, int notches)
    {
        const std::optional<SReportedElement> e = Report().Find(name);
        if (!e)
            return false;
        MoveTo(e->CentreX(), e->CentreY());
        for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
        {
            Button(e->CentreX(), e->CentreY(), notches > 0 ? Button4 : Button5, true);
            Button(e->CentreX(), e->CentreY(), notches > 0 ? Button4 : Button5, false);
        }
        return true;
    }
    // A press and a release of the key (with the modifier `state`), each held past a few frames.
    void Key(KeySym key, unsigned int state = 0)
    {
        XSetInputFocus(m_rDisplay.m_pDisplay, m_tWindow, RevertToParent, CurrentTime);
        for (const bool press : {true, false})
            SendKey(key, press, state);
    }
    // The key pressed and released while the modifier key (Control_L, Shift_L) is held down.
    void Chord(KeySym modifier, KeySym key)
    {
        XSetInputFocus(m_rDisplay.m_pDisplay, m_tWindow, RevertToParent, CurrentTime);
        const unsigned int mask = modifier == XK_Shift_L || modifier == XK_Shift_R ? ShiftMask : ControlMask;
        SendKey(modifier, true, 0);
        SendKey(key, true, mask);
        SendKey(key, false, mask);
        SendKey(modifier, false, mask);
    }
    // One key event, held past a few frames.
    void SendKey(KeySym key, bool press, unsigned int state)
    {
        XEvent e{};
        e.xkey.type = press ? KeyPress : KeyRelease;
        e.xkey.display = m_rDisplay.m_pDisplay;
        e.xkey.window = m_tWindow;
        e.xkey.root = DefaultRootWindow(m_rDisplay.m_pDisplay);
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.keycode = XKeysymToKeycode(m_rDisplay.m_pDisplay, key);
        e.xkey.state = state;
        XSendEvent(m_rDisplay.m_pDisplay, m_tWindow, True, press ? KeyPressMask : KeyReleaseMask, &e);
        XFlush(m_rDisplay.m_pDisplay);
        Settle();
    }

    // The left button held from one window point to another, moved there in steps.
    void DragBetween(int fromX, int fromY, int toX, int toY)
    {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, Button1, true);
        for (int step = 1; step <= 8; ++step)
            MoveTo(fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
        Button(toX, toY, Button1, false);
    }
    // The text typed key by key.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Key(XStringToKeysym(std::string(1, *c).c_str()));
    }
    // The text typed as fast as the server takes it, without waiting for the program's frames: a burst of
    // typing that arrives while a frame is drawn.
    void TypeBurst(const std::string& text)
    {
        XSetInputFocus(m_rDisplay.m_pDisplay, m_tWindow, RevertToParent, CurrentTime);
        for (const char c : text)
        {
            const KeyCode code = XKeysymToKeycode(m_rDisplay.m_pDisplay, XStringToKeysym(std::string(1, c).c_str()));
            for (const int type : {KeyPress, KeyRelease})
            {
                XEvent e{};
                e.xkey.type = type;
                e.xkey.display = m_rDisplay.m_pDisplay;
                e.xkey.window = m_tWindow;
                e.xkey.root = DefaultRootWindow(m_rDisplay.m_pDisplay);
                e.xkey.time = CurrentTime;
                e.xkey.same_screen = True;
                e.xkey.keycode = code;
                XSendEvent(m_rDisplay.m_pDisplay, m_tWindow, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                           &e);
            }
        }
        XFlush(m_rDisplay.m_pDisplay);
    }
    // A click at a window point whose button is held `held` and let go, without waiting for the program's
    // frames in between (a quick click may fall between two of its reads of the mouse).
    void QuickClickAt(int x, int y, std::chrono::milliseconds held)
    {
        XWarpPointer(m_rDisplay.m_pDisplay, None, m_tWindow, 0, 0, 0, 0, x, y);
        XFlush(m_rDisplay.m_pDisplay);
        Button(x, y, Button1, true, false);
        std::this_thread::sleep_for(held);
        Button(x, y, Button1, false, false);
    }

    SShot Shot() const { return TakeShot(m_rDisplay.m_pDisplay, m_tWindow); }

    // Closes the window as its close button does; the exit status, or -1 when it did not end in time.
    int Close(std::chrono::milliseconds limit)
    {
        int status = Ended();
        if (status < 0)
        {
            m_rDisplay.Close(m_tWindow);
            status = Wait(m_tRun.pid, limit);
        }
        m_tRun.pid = -1;
        m_bClean = status == 0 && Reports(m_tFolder / "cache").empty();
        return status;
    }
    // The exit status once the program has ended by itself; -1 while it runs.
    int Ended()
    {
        if (m_iEnded < 0 && m_tRun.pid > 0)
            m_iEnded = ExitedWith(m_tRun.pid);
        return m_iEnded;
    }
    ::Display* XDisplay() const { return m_rDisplay.m_pDisplay; }
    // The running program's process id (-1 when none runs).
    pid_t Pid() const { return m_tRun.pid; }
    // Every trace the run wrote (when the trace is written, at its end).
    std::string Trace() const { return TraceTexts(m_tFolder / "cache"); }

    Window m_tWindow = 0;

private:
    CPrivateDisplay& m_rDisplay;
    std::string m_sExecutable;
    unsigned m_uSeed;
    fs::path m_tFolder;
    std::string m_sReport;
    SRunningCopy m_tRun;
    int m_iEnded = -1;
    int m_iWidth = 0, m_iHeight = 0;
    bool m_bClean = false;
};

// The element once it stands still (the same box for five frames: a dialog's growth or a screen's entrance is over);
// none when it never did within `limit`.
inline std::optional<SReportedElement> WaitSteady(CScreenDriver& driver, const std::string& name,
                                                  std::chrono::milliseconds limit)
{
    std::optional<SReportedElement> since;
    unsigned sinceFrame = 0;
    const SScreenReport r = driver.WaitFor(
        [&](const SScreenReport& report) {
            const std::optional<SReportedElement> now = report.Find(name);
            if (!now || !since || now->x != since->x || now->y != since->y || now->width != since->width ||
                now->height != since->height)
            {
                since = now;
                sinceFrame = report.frame;
                return false;
            }
            return report.frame >= sinceFrame + 5;
        },
        limit);
    return r.Find(name);
}

// A script for the program's scripts folder: on entering the screen, a white
// button of that name at 40, 40 (200 x 80) whose click pushes the target
// screen, as a button of the screens still to come will.
inline std::string ScreenButtonScript(const std::string& screen, const std::string& name, const std::string& target)
{
    return "local screen = UI.Screen('" + screen +
           "')\n"
           "function screen:OnScreenEnter()\n"
           "    local button = UIElement.New(Vector2.New(40, 40), 200, 80)\n"
           "    button.name = '" +
           name +
           "'\n"
           "    local on = button:SetImageUnique('on')\n"
           "    on.paint = 14\n"
           "    on.color = Color.New(1, 1, 1, 1)\n"
           "    button.OnClick = function() qvn.PushScreen('" +
           target +
           "') end\n"
           "    qvn.GetScreen('" +
           screen +
           "'):AddElement(button)\n"
           "end\n";
}

} // namespace qvapp
