#pragma once
// Seeded random input over the program's window, as an impatient user gives
// it: clicks on the shown elements and anywhere, drags between them, wheel
// notches and keys, until the program has drawn a number of frames. Only the
// driver's input reaches the program; the run repeats for one seed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "app/ScreenDriver.h"

namespace qvapp {

struct SRandomRun
{
    unsigned frames = 0;
    unsigned actions = 0;
    // The program drew no frame for the hang limit.
    bool hung = false;
    // Its exit status when it ended by itself (-1 while it runs).
    int ended = -1;
    std::set<std::string> screens;
};

// `avoid`: elements never clicked (those that quit the program, say).
inline SRandomRun RandomInput(CScreenDriver& driver, unsigned frames, unsigned seed, const std::set<std::string>& avoid,
                              std::chrono::seconds hangLimit = std::chrono::seconds(60))
{
    static constexpr unsigned kMovesOnAfter = 40;
    static const KeySym kKeys[] = {XK_Escape, XK_space, XK_BackSpace, XK_Delete, XK_Tab, XK_Return, XK_Left,
                                   XK_Right,  XK_Up,    XK_Down,      XK_a,      XK_z,   XK_1,      XK_F1};
    // QV_RANDOM_LOG: each action on stderr (time, frame, screen, what), to see where a storm stays.
    const bool log = std::getenv("QV_RANDOM_LOG") != nullptr;
    const auto started = std::chrono::steady_clock::now();
    std::mt19937 random(seed);
    auto pick = [&](unsigned n) { return n ? static_cast<unsigned>(random() % n) : 0u; };
    SRandomRun run;
    SScreenReport r = driver.Report();
    const unsigned first = r.frame;
    const int w = static_cast<int>(driver.Width()), h = static_cast<int>(driver.Height());
    // An impatient user moves on from a screen he has clicked at for long: the bar's continue, when it has one.
    std::string stayingOn = r.screen;
    unsigned stayed = 0;
    while (r.frame < first + frames)
    {
        if (r.screen != stayingOn)
            stayingOn = r.screen, stayed = 0;
        else if (++stayed >= kMovesOnAfter)
        {
            stayed = 0;
            const std::optional<SReportedElement> next = r.Find("NavContinue");
            if (next && next->enabled && !avoid.count(next->name))
                driver.ClickAt(next->x + next->width / 2, next->y + next->height / 2);
            if (log)
                std::fprintf(stderr, "storm moves on from %s%s\n", r.screen.c_str(),
                             next && next->enabled ? "" : " (no continue)");
        }
        std::vector<SReportedElement> targets;
        for (const SReportedElement& e : r.elements)
            if (e.enabled && e.width > 0 && e.height > 0 && !avoid.count(e.name))
                targets.push_back(e);
        auto point = [&](int& x, int& y) {
            if (!targets.empty() && pick(4) != 0)
            {
                const SReportedElement& e = targets[pick(static_cast<unsigned>(targets.size()))];
                x = e.x + static_cast<int>(pick(static_cast<unsigned>(e.width)));
                y = e.y + static_cast<int>(pick(static_cast<unsigned>(e.height)));
            }
            else
            {
                x = static_cast<int>(pick(static_cast<unsigned>(w)));
                y = static_cast<int>(pick(static_cast<unsigned>(h)));
            }
        };
        // A point over an avoided element is not clicked.
        auto avoided = [&](int x, int y) {
            for (const SReportedElement& e : r.elements)
                if (avoid.count(e.name) && x >= e.x && y >= e.y && x < e.x + e.width && y < e.y + e.height)
                    return true;
            return false;
        };
        const unsigned before = r.frame;
        int x = 0, y = 0, x2 = 0, y2 = 0;
        KeySym key = NoSymbol;
        const unsigned kind = pick(20);
        if (kind < 10)
        {
            point(x, y);
            if (!avoided(x, y))
                driver.ClickAt(x, y);
        }
        else if (kind < 13)
        {
            point(x, y);
            point(x2, y2);
            if (!avoided(x, y) && !avoided(x2, y2))
            {
                driver.MoveTo(x, y);
                driver.Button(x, y, Button1, true);
                for (int step = 1; step <= 4; ++step)
                    driver.MoveTo(x + (x2 - x) * step / 4, y + (y2 - y) * step / 4);
                driver.Button(x2, y2, Button1, false);
            }
        }
        else if (kind < 15)
        {
            point(x, y);
            driver.MoveTo(x, y);
            const unsigned wheel = pick(2) ? Button4 : Button5;
            for (unsigned i = 0, n = 1 + pick(3); i < n; ++i)
            {
                driver.Button(x, y, wheel, true);
                driver.Button(x, y, wheel, false);
            }
        }
        else
        {
            key = kKeys[pick(sizeof(kKeys) / sizeof(kKeys[0]))];
            driver.Key(key);
        }
        ++run.actions;
        if (log)
        {
            // The last reported element under the point: drawn last, so on top.
            std::string what = key != NoSymbol ? std::string("key ") + XKeysymToString(key) : "-";
            if (key == NoSymbol)
                for (const SReportedElement& e : r.elements)
                    if (x >= e.x && y >= e.y && x < e.x + e.width && y < e.y + e.height)
                        what = e.name;
            std::fprintf(stderr, "storm %u %.1fs frame %u %s kind %u at %d,%d on %s\n", run.actions,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), r.frame,
                         r.screen.c_str(), kind, x, y, what.c_str());
        }
        // Every action lasts a few frames; none drawn for the limit is a hang.
        r = driver.WaitFor([&](const SScreenReport& now) { return now.frame > before; }, hangLimit);
        if ((run.ended = driver.Ended()) >= 0)
            break;
        if (r.frame <= before)
        {
            run.hung = true;
            break;
        }
        if (!r.screen.empty())
            run.screens.insert(r.screen);
    }
    run.frames = r.frame - first;
    return run;
}

} // namespace qvapp
