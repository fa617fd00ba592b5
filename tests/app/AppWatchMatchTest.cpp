// The program started with "/simulator" on a private X server in a 640 by
// 360 window: it makes its way through the day loop to the manager's match,
// shows the match from the broadcast gantry at speed 4 and ends cleanly at
// full time. The pictures at kick-off, mid-play and full time are kept next
// to the test binary and checked against reviewed references by what they
// show (the grass's share, the figures on it, both sides' shirt colours), not
// pixel by pixel: the match's play differs from run to run. The run names the optimised program
// in QV_WINDOW_MATCH_PROGRAM (tools/test.sh builds it): the sanitized one is
// too slow for full time. What a run cannot reach in its time is skipped.
#include <gtest/gtest.h>

#include "app/AppRunSupport.h"
#include "app/ScreenDriver.h"
#include "app/ScreenText.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <pugixml.hpp>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace qvapp;
namespace fs = std::filesystem;

void Keep(const SShot& shot, const char* name)
{
    if (shot.width <= 0)
        return;
    const std::string path = std::string(QV_TEST_BINARY_DIR) + "/" + name;
    stbi_write_png(path.c_str(), shot.width, shot.height, 3, shot.rgb.data(), shot.width * 3);
}

// A frame of the match: something drawn that is neither the loading picture nor the black of the screens'
// place.
bool ShowsMatch(const SShot& shot) { return shot.width > 0 && !shot.ShowsLoadingPicture() && shot.lit > 0.1; }

// What a picture of the match shows: the lit grass's share of the picture and the figures standing on it.
struct SPitchView
{
    double grass = 0.0;
    int figures = 0;
    // Small white blobs with grass around them: the ball (the goals' frames and nets are larger).
    int balls = 0;
    // Pixels of the figures in each asked shirt's hue.
    std::vector<int> shirts;
};

// The lit grass.
bool IsGrass(const uint8_t* p) { return p[1] > 110 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }
// The pitch's green, lit or in the dusk of the picture's far side.
bool IsTurf(const uint8_t* p) { return p[1] > 60 && p[1] * 4 >= std::max(p[0], p[2]) * 5; }

bool IsWhite(const uint8_t* p) { return p[0] > 165 && p[1] > 165 && p[2] > 165; }

// Hue in degrees and saturation (0..1) of an RGB colour.
void HueOf(double r, double g, double b, double* hue, double* saturation)
{
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    *saturation = hi > 0.0 ? (hi - lo) / hi : 0.0;
    *hue = 0.0;
    if (hi <= lo)
        return;
    if (hi == r)
        *hue = 60.0 * std::fmod((g - b) / (hi - lo) + 6.0, 6.0);
    else if (hi == g)
        *hue = 60.0 * ((b - r) / (hi - lo) + 2.0);
    else
        *hue = 60.0 * ((r - g) / (hi - lo) + 4.0);
}

// A shirt colour as the picture shows it: its hue, lit and graded (grey grading and contrast of the camera
// filter, the light's colour) but still clearly coloured. Neutral colours (white, black, greys) have no hue
// to look for.
struct SShirt
{
    double hue = -1.0;
    bool Coloured() const { return hue >= 0.0; }
    bool Shows(const uint8_t* p) const
    {
        double h = 0.0, s = 0.0;
        HueOf(p[0], p[1], p[2], &h, &s);
        const double d = std::fabs(h - hue);
        return Coloured() && s > 0.4 && std::max({p[0], p[1], p[2]}) > 60 && std::min(d, 360.0 - d) < 20.0;
    }
};

SShirt ShirtOf(uint32_t rgb)
{
    double h = 0.0, s = 0.0;
    HueOf((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, &h, &s);
    SShirt shirt;
    shirt.hue = s > 0.5 ? h : -1.0;
    return shirt;
}

// White blobs of 1 to 12 pixels with nothing but the pitch around them (nine in ten pixels two around their
// box): the players' white shorts and socks have their kit beside them.
int CountBalls(const std::vector<uint8_t>& rgb, int width, int height)
{
    auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; };
    std::vector<uint8_t> seen(size_t(width) * size_t(height), 0);
    std::vector<int> stack;
    int balls = 0;
    for (int start = 0; start < width * height; ++start)
    {
        if (seen[size_t(start)] || !IsWhite(at(start % width, start / width)))
            continue;
        int size = 0, x0 = width, y0 = height, x1 = -1, y1 = -1;
        stack.assign(1, start);
        seen[size_t(start)] = 1;
        while (!stack.empty())
        {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % width, y = i / width;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[size_t(ny * width + nx)] ||
                        !IsWhite(at(nx, ny)))
                        continue;
                    seen[size_t(ny * width + nx)] = 1;
                    stack.push_back(ny * width + nx);
                }
        }
        if (size > 12)
            continue;
        int around = 0, turf = 0;
        for (int y = std::max(0, y0 - 2); y <= std::min(height - 1, y1 + 2); ++y)
            for (int x = std::max(0, x0 - 2); x <= std::min(width - 1, x1 + 2); ++x)
                if (!IsWhite(at(x, y)))
                {
                    ++around;
                    turf += IsTurf(at(x, y)) ? 1 : 0;
                }
        balls += around > 0 && turf * 10 >= around * 9 ? 1 : 0;
    }
    return balls;
}

SPitchView Analyse(const std::vector<uint8_t>& rgb, int width, int height, const std::vector<SShirt>& shirts = {})
{
    SPitchView view;
    view.shirts.assign(shirts.size(), 0);
    if (width <= 0 || rgb.size() < size_t(width) * size_t(height) * 3)
        return view;
    auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; };
    size_t grass = 0;
    // A figure: what is not the pitch but has it beside it, grown by a few pixels so that one body is one blob.
    std::vector<uint8_t> mark(size_t(width) * size_t(height), 0);
    constexpr int kReach = 6, kGrow = 3;
    // The scoreboard's dark bar lies along the bottom of the picture.
    const int board = height * 88 / 100;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            grass += IsGrass(at(x, y)) ? 1 : 0;
            if (y >= board || IsTurf(at(x, y)))
                continue;
            bool beside = false;
            for (int d = -kReach; d <= kReach && !beside; ++d)
                beside = x + d >= 0 && x + d < width && IsTurf(at(x + d, y));
            if (!beside)
                continue;
            for (int gy = std::max(0, y - kGrow); gy <= std::min(height - 1, y + kGrow); ++gy)
                for (int gx = std::max(0, x - kGrow); gx <= std::min(width - 1, x + kGrow); ++gx)
                    mark[size_t(gy) * size_t(width) + size_t(gx)] = 1;
        }
    view.grass = double(grass) / (double(width) * double(height));
    std::vector<size_t> stack, blob;
    for (size_t start = 0; start < mark.size(); ++start)
    {
        if (mark[start] != 1)
            continue;
        stack.assign(1, start);
        blob.clear();
        mark[start] = 2;
        while (!stack.empty())
        {
            const size_t i = stack.back();
            stack.pop_back();
            blob.push_back(i);
            const int x = int(i % size_t(width)), y = int(i / size_t(width));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t n = size_t(ny) * size_t(width) + size_t(nx);
                    if (mark[n] == 1)
                    {
                        mark[n] = 2;
                        stack.push_back(n);
                    }
                }
        }
        // Specks of the grass's edge are not players, nor is the long edge of the stands or a goal.
        if (blob.size() < 150 || blob.size() > 6000)
            continue;
        ++view.figures;
        for (const size_t i : blob)
            for (size_t k = 0; k < shirts.size(); ++k)
                view.shirts[k] += shirts[k].Shows(&rgb[i * 3]) ? 1 : 0;
    }
    view.balls = CountBalls(rgb, width, height);
    return view;
}

// The shirt colour the sample player model shows for a kit: its shirt boxes sample the kit template at (0.1,
// 0.1), whose red, green and blue weigh the kit's colours A, B and C, as the player's shader mixes them (the
// sample templates split the shirt into areas: which area lies there depends on the template). Black when the
// template's picture is missing.
uint32_t ShirtShown(const fs::path& textures, const std::string& name, const std::array<uint32_t, 3>& colours)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load((textures / (name + ".png")).c_str(), &w, &h, &channels, 3);
    if (!data)
        return 0;
    // Bilinear between the texel centres around the spot, as the device filters it.
    double weights[3] = {0.0, 0.0, 0.0};
    const double tx = 0.1 * w - 0.5, ty = 0.1 * h - 0.5;
    const int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
        {
            const int x = std::clamp(x0 + dx, 0, w - 1), y = std::clamp(y0 + dy, 0, h - 1);
            const double f = (dx ? tx - x0 : 1.0 - (tx - x0)) * (dy ? ty - y0 : 1.0 - (ty - y0));
            for (int k = 0; k < 3; ++k)
                weights[k] += f * data[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] / 255.0;
        }
    stbi_image_free(data);
    uint32_t rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        double channel = 0.0;
        for (int k = 0; k < 3; ++k)
            channel += weights[k] * double((colours[size_t(k)] >> shift) & 0xFF);
        rgb |= uint32_t(std::clamp(channel, 0.0, 255.0) + 0.5) << shift;
    }
    return rgb;
}

// The matches the program showed: its trace names each one's home and visiting club and the kits they wear
// ("[Simulador] ...: home - visitor, equipaciones 0 - 1"); the sample world's kits file gives the shirts. Empty
// when the trace or the kits file lacks them.
struct SMatchShirts
{
    SShirt home, visitor;
    uint32_t homeColour = 0, visitorColour = 0;
    int matches = 0;
    bool known = false;
};

SMatchShirts ShirtsOfTheMatch(const std::string& trace, const fs::path& game)
{
    SMatchShirts shirts;
    const std::string mark = "[Simulador] ";
    int home = 0, visitor = 0, homeKit = 0, visitorKit = 0;
    for (size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at + 1))
    {
        // The match's line, not the full-time score's ("[Simulador] Final del partido: 1 - 0").
        const size_t end = trace.find_first_of("\n<", at);
        const std::string line = trace.substr(at, end == std::string::npos ? end : end - at);
        const size_t colon = line.rfind(": ");
        int h = 0, v = 0, hk = 0, vk = 0;
        if (line.compare(mark.size(), 17, "Final del partido") == 0 || colon == std::string::npos ||
            std::sscanf(line.c_str() + colon, ": %d - %d, equipaciones %d - %d", &h, &v, &hk, &vk) != 4)
            continue;
        // The pictures are the first match's.
        if (shirts.matches++ == 0)
            home = h, visitor = v, homeKit = hk, visitorKit = vk;
    }
    pugi::xml_document document;
    if (shirts.matches == 0 || !document.load_file((game / "data" / "equipos" / "equipaciones.xml").c_str()))
        return shirts;
    auto shirt = [&](int club, int kit) -> uint32_t {
        for (pugi::xml_node e : document.first_child().children("e"))
            if (e.attribute("cod_equipo").as_int(-1) == club)
            {
                const std::string prefix = kit == 1 ? "player_away_shirt" : "player_home_shirt";
                auto field = [&](const char* name) { return std::string(e.child_value((prefix + name).c_str())); };
                auto colour = [&](const char* name) {
                    return uint32_t(std::strtoul(field(name).c_str(), nullptr, 16));
                };
                // The second kit's shirt takes the first one's template when it names none.
                std::string name = field("_template_file");
                if (name.empty())
                    name = e.child_value("player_home_shirt_template_file");
                return ShirtShown(game / "textures", name, {colour("_col_a"), colour("_col_b"), colour("_col_c")});
            }
        return 0;
    };
    shirts.homeColour = shirt(home, homeKit);
    shirts.visitorColour = shirt(visitor, visitorKit);
    shirts.home = ShirtOf(shirts.homeColour);
    shirts.visitor = ShirtOf(shirts.visitorColour);
    shirts.known = true;
    std::printf("[ kits     ] home club %d in kit %d (shirt %06x), visitor %d in kit %d (shirt %06x)\n", home, homeKit,
                shirts.homeColour, visitor, visitorKit, shirts.visitorColour);
    return shirts;
}

// Where the trace tells of a change from the screen `from` to the screen `to`, from `after` on; npos for
// nowhere. A change to the match's screen is not told: the match's next change from it shows it came back.
size_t ScreenChange(const std::string& trace, const std::string& from, const std::string& to, size_t after = 0)
{
    const std::string mark = "Cambio " + from + " -";
    for (size_t at = trace.find(mark, after); at != std::string::npos; at = trace.find(mark, at + 1))
    {
        const size_t end = trace.find_first_of("\n<", at + mark.size());
        if (trace.substr(at + mark.size(), end == std::string::npos ? end : end - at - mark.size()).find(to) !=
            std::string::npos)
            return at;
    }
    return std::string::npos;
}

// The last period the match kicked off in, as its trace tells ("... inicio del juego, parte N"); 0 for none.
int LastPeriod(const std::string& trace)
{
    const std::string mark = "inicio del juego, parte ";
    int period = 0;
    for (size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at + 1))
        period = std::atoi(trace.c_str() + at + mark.size());
    return period;
}

// The scoreboard's band as a picture shows it at the top centre of the window (600 by 110 of the 1920 by 1080
// layout): its dark pixels, and the light text on it in each third of its width (the home club's name, the
// score over the match clock, the visitor's name).
struct SBoardView
{
    int dark = 0;
    int area = 0;
    int texts[3] = {0, 0, 0};
};

SBoardView BoardOf(const SShot& shot)
{
    SBoardView view;
    if (shot.width <= 0)
        return view;
    const int x0 = shot.width * 660 / 1920, x1 = shot.width * 1260 / 1920, y1 = shot.height * 110 / 1080;
    for (int y = 0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
            ++view.area;
            view.dark += std::max({p[0], p[1], p[2]}) < 110 ? 1 : 0;
            // The captions, light grey through the picture's grading (the band and the stands stay below 120).
            if (std::min({p[0], p[1], p[2]}) > 120)
                ++view.texts[std::min(2, (x - x0) * 3 / (x1 - x0))];
        }
    return view;
}

// The reviewed reference picture `name` of tests/fixtures/app, as it is analysed.
SPitchView Reference(const char* name)
{
    int w = 0, h = 0, channels = 0;
    const std::string path = std::string(QV_TEST_FIXTURES) + "/app/" + name;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data)
        return {};
    const std::vector<uint8_t> rgb(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return Analyse(rgb, w, h);
}

// A picture of the match shows the lit pitch with players on it, as its reference does within a tolerance.
void ExpectLikeReference(const SShot& shot, const char* reference, const char* moment)
{
    const SPitchView got = Analyse(shot.rgb, shot.width, shot.height);
    const SPitchView want = Reference(reference);
    std::printf("[ picture  ] %s: grass %.2f (reference %.2f), figures %d (reference %d), ball %d\n", moment, got.grass,
                want.grass, got.figures, want.figures, got.balls);
    ASSERT_GT(want.grass, 0.0) << "no reference picture " << reference;
    EXPECT_GT(got.grass, 0.35) << moment << ": the pitch is not lit";
    EXPECT_NEAR(got.grass, want.grass, 0.3) << moment;
    EXPECT_GE(got.figures, 4) << moment << ": no players on the pitch";
    // Players stand in groups and leave the view: as many figures as the reference within a half.
    EXPECT_GE(got.figures * 2, want.figures) << moment << ": players missing from the pitch";
}

class AppWatchMatchTest : public CDisplayAndFolderTest
{
};

TEST_F(AppWatchMatchTest, TheSimulatorStartShowsTheManagersMatchInTheWindowAndEndsCleanly)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;
    // The broadcast view: the players stand large enough to be seen.
    WriteWindowedConfig(folder, 640, 360, "\tint sim_default_camera 0\n");

    // The optimised program when the run gives one (tools/test.sh does): the sanitized one plays the match
    // several times slower than real time and cannot reach full time within the test's time.
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const std::string program = given && *given ? given : TestedProgram();
    const bool optimised = given && *given;
    std::printf("[ program  ] %s\n", program.c_str());

    const auto start = std::chrono::steady_clock::now();
    int ended = -1;
    Window window = 0;
    // The program says which screen it shows: a frame is the match's while the match is current and its
    // loading panel gone (the screens before it show their backgrounds).
    const fs::path reportFile = folder / "screen_report.txt";
    auto inMatch = [&reportFile] {
        const SScreenReport report = SScreenReport::Parse(ReadAll(reportFile));
        return report.screen == "Scr_Simulador" && !report.Find("loading");
    };
    SRunningCopy running{StartWithWindow(display, folder, window, ended, "/simulator", 580, program,
                                         {"QV_SCREEN_REPORT=" + reportFile.string()})};
    const pid_t game = running.pid;
    ASSERT_NE(window, 0u) << "no window; the program ended with " << ended;
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display.m_pDisplay, window, &attributes));
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 360);

    // The loading picture while the game starts, then the day loop's screens up to the match day, the match's
    // loading panel while it loads, then the match.
    bool loading = false;
    SShot kickOff;
    int status = -1;
    while (std::chrono::steady_clock::now() - start < 420s && (status = ExitedWith(game)) < 0)
    {
        const SShot shot = TakeShot(display.m_pDisplay, window);
        loading = loading || shot.ShowsLoadingPicture();
        if (loading && ShowsMatch(shot) && inMatch())
        {
            // The match takes its loading panel away as the kick-off begins, and fades in over a second while
            // the players take their places: the kick-off's picture is the one after it.
            std::this_thread::sleep_for(1500ms);
            kickOff = TakeShot(display.m_pDisplay, window);
            break;
        }
        std::this_thread::sleep_for(250ms);
    }
    std::printf("[ time     ] the match showed %.0f s after the start\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Keep(kickOff, "app_watch_match_kickoff.png");
    EXPECT_TRUE(loading) << "the loading picture never showed";
    // A program still at work when the time is up met a machine too slow for the test (the sanitized build
    // under load); one that ended did not reach the match.
    const bool tooSlow = !ShowsMatch(kickOff) && status < 0 && !optimised;
    EXPECT_TRUE(ShowsMatch(kickOff) || !optimised) << "the optimised program did not show the match";
    EXPECT_TRUE(ShowsMatch(kickOff) || tooSlow) << "the program ended before the match showed";

    SShot play;
    if (ShowsMatch(kickOff))
    {
        // Speed 4: the match's own key, twice. Each period's load starts the match at normal speed again (half
        // time and extra time go through their screen): the key is pressed again in every frame of the match,
        // at speed 4 already it changes nothing.
        PressKey(display.m_pDisplay, window, XK_KP_Add);
        PressKey(display.m_pDisplay, window, XK_KP_Add);
        // Play goes on; the program ends by itself at full time. Mid-play: half a minute to a minute into the play.
        const auto playFrom = std::chrono::steady_clock::now();
        SShot last = kickOff;
        std::vector<SShot> ending;
        // Frames of the match in which the ball shows.
        int ballFrames = CountBalls(kickOff.rgb, kickOff.width, kickOff.height) > 0 ? 1 : 0;
        int playFigures = 0;
        // The scoreboard slides out at every stoppage (a throw-in, a free kick: the frames with most players in
        // view are often these) and back in when play restarts: of the frames of play, the one where it shows
        // most text in its least lit third.
        SShot boardShot;
        SBoardView board;
        bool substitution = false;
        while (std::chrono::steady_clock::now() - start < 540s && (status = ExitedWith(game)) < 0)
        {
            std::this_thread::sleep_for(2s);
            const SShot shot = TakeShot(display.m_pDisplay, window);
            if (!ShowsMatch(shot) || !inMatch())
                continue;
            PressKey(display.m_pDisplay, window, XK_KP_Add);
            // The manager's substitution key (left for the home side, right for the visitor: only his own
            // side's opens it) pushes the substitution screen over the match; "/simulator" goes back.
            if (!substitution && std::chrono::steady_clock::now() - playFrom > 15s)
            {
                PressKey(display.m_pDisplay, window, XK_Shift_L);
                PressKey(display.m_pDisplay, window, XK_Shift_R);
                substitution = true;
            }
            last = shot;
            // The frames of the last twenty seconds: at full time the camera may look at the players from afar.
            ending.push_back(shot);
            if (ending.size() > 10)
                ending.erase(ending.begin());
            ballFrames += CountBalls(shot.rgb, shot.width, shot.height) > 0 ? 1 : 0;
            if (const SBoardView view = BoardOf(shot);
                boardShot.width == 0 || std::min({view.texts[0], view.texts[1], view.texts[2]}) >
                                            std::min({board.texts[0], board.texts[1], board.texts[2]}))
                boardShot = shot, board = view;
            // Of the frames half a minute to a minute into play, the one with most players in view: a replay
            // or a close view of the ball may show only a few of them at any one moment.
            const auto playing = std::chrono::steady_clock::now() - playFrom;
            if (playing > 30s && playing < 60s)
            {
                const int figures = Analyse(shot.rgb, shot.width, shot.height).figures;
                if (play.width == 0 || figures > playFigures)
                    play = shot, playFigures = figures;
            }
        }
        if (status == 0)
            std::printf("[ time     ] full time; the program ended %.0f s after the start\n",
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Keep(play, "app_watch_match_play.png");
        // The full-time picture: of the last frames the window showed, the one with most players in view;
        // where several show as many players as the reference within a half, the one whose share of grass is
        // nearest the reference's (the camera may look across the pitch towards the stands at one moment).
        const SPitchView fullTime = Reference("watch_match_full_time.png");
        int lastFigures = -1;
        double lastGap = 2.0;
        for (const SShot& shot : ending)
        {
            const SPitchView view = Analyse(shot.rgb, shot.width, shot.height);
            const double gap = std::abs(view.grass - fullTime.grass);
            const bool enough = view.figures * 2 >= fullTime.figures;
            const bool lastEnough = lastFigures * 2 >= fullTime.figures;
            if (enough ? !lastEnough || gap < lastGap : !lastEnough && view.figures > lastFigures)
                last = shot, lastFigures = view.figures, lastGap = gap;
        }
        Keep(last, status == 0 ? "app_watch_match_full_time.png" : "app_watch_match_last.png");
        ExpectLikeReference(kickOff, "watch_match_kickoff.png", "kick-off");
        // The scoreboard over the match once play is under way (it comes in after the kick-off's intro): its
        // band with both clubs' names and the score and the clock between them.
        if (boardShot.width > 0)
        {
            Keep(boardShot, "app_watch_match_scoreboard.png");
            std::printf("[ picture  ] scoreboard in play: dark %d of %d pixels, text %d / %d / %d\n", board.dark,
                        board.area, board.texts[0], board.texts[1], board.texts[2]);
            EXPECT_GT(board.dark * 2, board.area) << "no scoreboard band at the top of the picture";
            for (int third = 0; third < 3; ++third)
                EXPECT_GE(board.texts[third], 20) << "the scoreboard's third " << third << " shows no text";
        }
        if (play.width > 0)
            ExpectLikeReference(play, "watch_match_play.png", "mid-play");
        // The window's last frames before the program ended at full time.
        if (status == 0)
            ExpectLikeReference(last, "watch_match_full_time.png", "full time");
        // The ball lies on the centre spot at kick-off, where a player may stand over it, and in play it may
        // be at a player's feet or fly above the grass: it shows in some of the frames.
        std::printf("[ picture  ] the ball shows in %d frames\n", ballFrames);
        EXPECT_GE(ballFrames, 1) << "no ball on the pitch at kick-off nor in play";
    }
    // Full time within the test's time needs about two free cores for the optimised program (some three
    // minutes for normal time); a machine loaded by other work closes the window at the deadline and skips
    // the rest.
    const bool noFullTime = status < 0;
    if (status < 0)
    {
        // Not at full time within the test's time: closing the window ends the program cleanly.
        std::printf("[ time     ] no full time within %.0f s; the window is closed\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        display.Close(window);
        status = Wait(game, 35s);
    }
    EXPECT_EQ(status, 0);
    const std::string trace = TraceTexts(folder / "cache");
    if (noFullTime)
        std::printf("[ time     ] the match had reached period %d of its kick-offs\n", LastPeriod(trace));
    if (ShowsMatch(kickOff))
    {
        const size_t opened = ScreenChange(trace, "Scr_Simulador", "Scr_TacticasPartido");
        EXPECT_NE(opened, std::string::npos) << "the substitution key opened no substitution screen";
        // Back in the match, which goes on to its break or its end.
        if (opened != std::string::npos)
            EXPECT_TRUE(ScreenChange(trace, "Scr_Simulador", "Partido", opened + 1) != std::string::npos)
                << "the match did not go on after the substitution screen";
    }
    // The players' shirt numbers are drawn with the interface's font.
    EXPECT_EQ(trace.find("los dorsales quedan en blanco"), std::string::npos) << "the shirt numbers had no font";
    EXPECT_EQ(trace.find("Falta la imagen"), std::string::npos) << "the scoreboard missed an atlas image";
    // Every screen on the way was left by its own buttons.
    EXPECT_EQ(trace.find("no tiene con qu"), std::string::npos) << "a screen had nothing to go on by";
    for (const char* error : {"Generando DUMP", "Termina la aplicaci"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
    EXPECT_TRUE(Reports(folder / "cache").empty());

    // Both sides show in their shirts' colours on the figures at kick-off or in play: the players are lit and
    // drawn inside the camera filter's picture in the kits the match chose for their clubs.
    const SMatchShirts shirts = ShirtsOfTheMatch(trace, folder);
    if (ShowsMatch(kickOff))
    {
        EXPECT_TRUE(shirts.known) << "the trace names no match or the kits file lacks its clubs";
        // The program ends at the full time of the one match it showed.
        EXPECT_EQ(shirts.matches, 1) << "the program went on to another match";
        const std::vector<SShirt> looked{shirts.home, shirts.visitor};
        std::vector<int> seen(looked.size(), 0);
        for (const SShot* shot : {&kickOff, &play})
        {
            const SPitchView view = Analyse(shot->rgb, shot->width, shot->height, looked);
            for (size_t k = 0; k < looked.size() && k < view.shirts.size(); ++k)
                seen[k] = std::max(seen[k], view.shirts[k]);
        }
        std::printf("[ kits     ] shirt pixels: home %d (hue %.0f), visitor %d (hue %.0f)\n", seen[0], looked[0].hue,
                    seen[1], looked[1].hue);
        // A side in a white, black or grey shirt has no hue to tell it by.
        if (shirts.home.Coloured())
        {
            EXPECT_GE(seen[0], 30) << "the home side's shirts do not show";
        }
        if (shirts.visitor.Coloured())
        {
            EXPECT_GE(seen[1], 30) << "the visiting side's shirts do not show";
        }
    }
    if (tooSlow)
        GTEST_SKIP() << "the match did not show within the test's time on this machine";
    if (noFullTime)
        GTEST_SKIP() << "no full time within the test's time on this machine";
}

// The display server goes away in the middle of the match (stopped, crashed): the program says so in one
// line and ends with 1 at once, with no abort on the way (before, the display library's own handler ended it
// through the static destructors while the match's workers still ran: a double free, exit 134).
TEST_F(AppWatchMatchTest, LosingTheDisplayMidMatchEndsTheProgramWithOneLine)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;
    WriteWindowedConfig(folder, 640, 360);
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const std::string program = given && *given ? given : TestedProgram();
    const fs::path reportFile = folder / "screen_report.txt";
    const fs::path errors = folder / "errors.txt";
    SRunningCopy running;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        running.pid = Start(folder, display.m_sName, "/simulator", &errors, nullptr, 580, program,
                            {"QV_SCREEN_REPORT=" + reportFile.string()});
        std::this_thread::sleep_for(2s);
        if (ExitedWith(running.pid) != 255)
            break;
        running.pid = -1;
        std::this_thread::sleep_for(5s);
    }
    ASSERT_GT(running.pid, 0) << "another copy kept running";
    const auto start = std::chrono::steady_clock::now();
    bool inMatch = false;
    int status = -1;
    while (std::chrono::steady_clock::now() - start < 420s && (status = ExitedWith(running.pid)) < 0 && !inMatch)
    {
        const SScreenReport report = SScreenReport::Parse(ReadAll(reportFile));
        inMatch = report.screen == "Scr_Simulador" && !report.Find("loading");
        std::this_thread::sleep_for(250ms);
    }
    ASSERT_LT(status, 0) << "the program ended before its match: " << ReadAll(errors);
    if (!inMatch)
        GTEST_SKIP() << "the match did not show within the test's time on this machine";
    // A few seconds of play, the match's workers at their jobs, and the display is gone.
    std::this_thread::sleep_for(3s);
    display.Kill();
    status = Wait(running.pid, 60s);
    running.pid = -1;
    const std::string said = ReadAll(errors);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("qvendo: the display went away; the game ends\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("XIO"), std::string::npos) << said;
    EXPECT_EQ(said.find("double free"), std::string::npos) << said;
}

// The scoreboard as a viewer reads it, at 1280 x 720 (at the other test's 640 x 360 its names are 9 pixels high):
// both clubs' names and the clock read by tesseract within one edit of what the program says it shows, once play
// is under way and the band has come in after the kick-off's intro.
class AppWatchMatchScoreboardTest : public ::testing::Test
{
};

TEST_F(AppWatchMatchScoreboardTest, TheClubsNamesAndTheClockReadAt1280x720)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    if (!CanReadText())
        GTEST_SKIP() << "no tesseract with Spanish data (tools/setup.sh installs them)";
    CPrivateDisplay display(1280, 720);
    if (!display.Ready())
        GTEST_SKIP() << "Xvfb did not start";
    const fs::path folder = CopyGameFolder();
    ASSERT_FALSE(folder.empty());
    WriteWindowedConfig(folder, 1280, 720, "\tint sim_default_camera 0\n");
    const char* given = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const std::string program = given && *given ? given : TestedProgram();
    const fs::path reportFile = folder / "screen_report.txt";
    Window window = 0;
    int ended = -1;
    SRunningCopy running{StartWithWindow(display, folder, window, ended, "/simulator", 580, program,
                                         {"QV_SCREEN_REPORT=" + reportFile.string()})};
    ASSERT_NE(window, 0u) << "no window; the program ended with " << ended;

    // Each picture of play is read until the band shows all three: what was read last names a failure.
    const auto start = std::chrono::steady_clock::now();
    bool inMatch = false, read = false;
    std::string local, visitor, clock, wanted[3];
    SShot shot;
    while (!read && std::chrono::steady_clock::now() - start < 480s && ExitedWith(running.pid) < 0)
    {
        std::this_thread::sleep_for(1s);
        SScreenReport report = SScreenReport::Parse(ReadAll(reportFile));
        if (report.screen != "Scr_Simulador" || report.Find("loading"))
            continue;
        if (!inMatch)
        {
            // The kick-off's intro, then the band slides in.
            inMatch = true;
            std::this_thread::sleep_for(8s);
            continue;
        }
        const std::optional<SReportedElement> clockBefore = report.Find("crono");
        shot = TakeShot(display.m_pDisplay, window);
        report = SScreenReport::Parse(ReadAll(reportFile));
        const std::optional<SReportedElement> names[2] = {report.Find("local"), report.Find("visitor")};
        const std::optional<SReportedElement> crono = report.Find("crono"), band = report.Find("banda");
        const std::optional<SReportedElement> rings[2] = {report.Find("LocalPerf"), report.Find("VisitorPerf")};
        if (!names[0] || !names[1] || names[0]->caption.empty() || names[1]->caption.empty() || !crono ||
            crono->caption.empty() || !band || !rings[0] || !rings[1])
            continue;
        // The band in view (it slides up out of it at times), and the clock the same in the reports before and
        // after the picture: it moves on.
        if (band->y < 0 || !clockBefore || clockBefore->caption != crono->caption)
            continue;
        bool shown = true;
        std::string* readAs[2] = {&local, &visitor};
        for (int side = 0; side < 2; ++side)
        {
            // A long name is cut with an ellipsis before the side's performance circle: its letters are read.
            std::string name = names[side]->caption;
            SReadOptions options;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0)
                name.resize(name.size() - 3), options.m_bBlock = true;
            wanted[side] = name;
            // The label's box reaches under the circle: read up to the circle's edge.
            SBox box = BoxOf(*names[side], 2);
            if (side == 0)
                box.width = std::min(box.width, rings[0]->x - box.x);
            else
            {
                const int from = std::max(box.x, rings[1]->x + rings[1]->width);
                box.width -= from - box.x;
                box.x = from;
            }
            shown = ShowsText(shot, box, name, 1, readAs[side], options) && shown;
        }
        // The clock's minutes (the minute mark may read as a figure, the one edit allowed), between the circles.
        wanted[2].clear();
        for (const char c : crono->caption)
            if (c >= '0' && c <= '9')
                wanted[2] += c;
        SBox figures = BoxOf(*crono, 2);
        figures.x = rings[0]->x + rings[0]->width;
        figures.width = rings[1]->x - figures.x;
        shown = !wanted[2].empty() && ShowsText(shot, figures, wanted[2], 1, &clock) && shown;
        read = shown;
    }
    Keep(shot, "app_watch_match_scoreboard_1280.png");
    EXPECT_TRUE(inMatch) << "the match did not show within the test's time";
    EXPECT_TRUE(read) << "local '" << wanted[0] << "' read as '" << local << "', visitor '" << wanted[1]
                      << "' read as '" << visitor << "', clock '" << wanted[2] << "' read as '" << clock << "'";
    display.Close(window);
    EXPECT_EQ(Wait(running.pid, 35s), 0);
    running.pid = -1;
    if (!HasFailure())
        fs::remove_all(folder);
    else
        std::printf("[ kept     ] %s\n", folder.c_str());
}

} // namespace
