// The program itself on a private X server: its window opens and runs the
// loop on its first screen, a second copy is refused, closing the window ends it with 0, and a
// model given on the command line opens the viewer.
#include <gtest/gtest.h>

#include "app/AppRunSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using namespace qvapp;

// The words of a message box as OCR reads them: its light letters on grey made dark on light, at twice the
// size.
std::string ReadBox(const SShot& shot)
{
    const int w = shot.width * 2, h = shot.height * 2;
    if (w <= 0)
        return std::string();
    std::vector<uint8_t> gray(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* p = &shot.rgb[(size_t(y / 2) * size_t(shot.width) + size_t(x / 2)) * 3];
            gray[size_t(y) * size_t(w) + size_t(x)] = uint8_t(255 - (p[0] * 3 + p[1] * 6 + p[2]) / 10);
        }
    char path[] = "/tmp/qvbox-XXXXXX.png";
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return std::string();
    close(fd);
    stbi_write_png(path, w, h, 1, gray.data(), w);
    std::string words;
    if (FILE* ocr = popen(("tesseract " + std::string(path) + " - --psm 6 -l eng 2>/dev/null").c_str(), "r"))
    {
        char line[512];
        while (fgets(line, sizeof line, ocr))
            words += line;
        pclose(ocr);
    }
    std::remove(path);
    return words;
}

// A start that fails with a message box: its picture and words, how the program ended, and whether the box
// went with it.
struct SBoxRun
{
    Window box = 0;
    SShot shot;
    std::string words;
    int status = -1;
    bool boxGone = false;
};

// Starts the program as Start does (with `setting`), waits for its message box ("Qvendo"), keeps its picture
// as `picture` beside the test binary and reads it, then closes it with Return, or SIGTERM when `terminate`.
SBoxRun RunToTheBox(CPrivateDisplay& display, const fs::path& folder, const fs::path& errors, const char* setting,
                    const char* picture, bool terminate)
{
    SBoxRun run;
    // SDL shows the box from a forked child; under the sanitizers that child can hang in malloc on a lock
    // another thread held at the fork, so the box runs the optimised program when the run has one.
    const char* optimised = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const std::string program = optimised && access(optimised, X_OK) == 0 ? optimised : TestedProgram();
    SRunningCopy game{Start(folder, display.m_sName, nullptr, &errors, setting, 300, program)};
    const auto end = std::chrono::steady_clock::now() + 90s;
    while (!run.box && ExitedWith(game.pid) < 0 && std::chrono::steady_clock::now() < end)
        run.box = display.FindWindow("Qvendo", 500ms);
    if (!run.box)
    {
        run.status = Wait(game.pid, 1s);
        game.pid = -1;
        return run;
    }
    // The box draws itself once it is mapped: some seconds later on two busy cores.
    for (int i = 0; i < 300 && run.shot.lit < 0.5; ++i)
    {
        std::this_thread::sleep_for(100ms);
        run.shot = TakeShot(display.m_pDisplay, run.box);
    }
    if (run.shot.width > 0)
        stbi_write_png((std::string(QV_TEST_BINARY_DIR) + "/" + picture).c_str(), run.shot.width, run.shot.height, 3,
                       run.shot.rgb.data(), run.shot.width * 3);
    run.words = ReadBox(run.shot);
    if (terminate)
        kill(game.pid, SIGTERM);
    else
        PressKey(display.m_pDisplay, run.box, XK_Return);
    run.status = Wait(game.pid, 30s);
    // The server takes the window down once the box's connection closes.
    for (int i = 0; i < 10 && !run.boxGone; ++i)
        if (!(run.boxGone = display.FindWindow("Qvendo", 0ms) == 0))
            std::this_thread::sleep_for(100ms);
    // Nothing the copy started outlives it.
    kill(-game.pid, SIGKILL);
    game.pid = -1;
    return run;
}

// Every phrase of `phrases` in the OCR's text, both read as their letters and digits alone (OCR takes a
// bracket for a quote now and then).
::testing::AssertionResult Reads(const std::string& text, std::initializer_list<std::string> phrases)
{
    auto plain = [](const std::string& t) {
        std::string out;
        for (const char c : t)
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    for (const std::string& phrase : phrases)
        if (plain(text).find(plain(phrase)) == std::string::npos)
            return ::testing::AssertionFailure() << "no \"" << phrase << "\" in what the box shows: " << text;
    return ::testing::AssertionSuccess();
}

class AppWindowTest : public CDisplayAndFolderTest
{
};

// The trace of a viewer run on the file, opened in its window for a second and closed; empty when its window did
// not open.
std::string RunViewer(CPrivateDisplay& display, const fs::path& folder, const char* file)
{
    fs::remove_all(folder / "cache");
    fs::create_directories(folder / "cache");
    Window window = 0;
    int ended = -1;
    SRunningCopy viewer{StartWithWindow(display, folder, window, ended, file)};
    EXPECT_NE(window, 0u) << "the viewer of " << file << " ended with " << ended;
    if (window == 0)
        return std::string();
    std::this_thread::sleep_for(1000ms);
    display.Close(window);
    EXPECT_EQ(Wait(viewer.pid, 60s), 0);
    return TraceTexts(folder / "cache");
}

TEST_F(AppWindowTest, RunsRefusesASecondCopyClosesWithZeroAndOpensTheViewer)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;

    Window window = 0;
    int ended = -1;
    SRunningCopy first{StartWithWindow(display, folder, window, ended)};
    ASSERT_NE(window, 0u) << "the window did not open; the program ended with " << ended;

    // The loading view is drawn while the start scene is read and stays up while the game starts.
    SShot loading;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!loading.ShowsLoadingPicture() && std::chrono::steady_clock::now() < end)
    {
        loading = TakeShot(display.m_pDisplay, window);
        if (!loading.ShowsLoadingPicture())
            std::this_thread::sleep_for(10ms);
    }
    // Kept next to the test binary to be looked at.
    const std::string picture = std::string(QV_TEST_BINARY_DIR) + "/app_window_loading_view.png";
    if (loading.width > 0)
        stbi_write_png(picture.c_str(), loading.width, loading.height, 3, loading.rgb.data(), loading.width * 3);
    EXPECT_TRUE(loading.ShowsLoadingPicture())
        << "no loading picture; green " << loading.green << ", navy " << loading.navy << ", white " << loading.white;

    // Then the main loop's frames show the first screen, the title's stand-in, on the title's background:
    // the same picture, drawn by the interface, never black frames.
    std::this_thread::sleep_for(3s);
    const SShot running = TakeShot(display.m_pDisplay, window);
    EXPECT_GT(running.width, 0);
    EXPECT_TRUE(running.ShowsLoadingPicture()) << "the first screen's background is not shown; green " << running.green
                                               << ", navy " << running.navy << ", white " << running.white;

    // A second copy is refused: it names the first on one line and in a message box, which Return closes.
    const fs::path said = folder / "second.txt";
    const SBoxRun second = RunToTheBox(display, folder, said, nullptr, "app_window_second_copy_box.png", false);
    EXPECT_EQ(ReadAll(said), "qvendo: the game is already running (process " + std::to_string(first.pid) +
                                 "); only one copy may run at a time\n");
    ASSERT_NE(second.box, 0u) << "no message box; the second copy ended with " << second.status;
    EXPECT_TRUE(Reads(second.words, {"already running (process", "one copy"}));
    EXPECT_EQ(second.status, 255) << "a second copy must be refused";
    EXPECT_TRUE(second.boxGone);

    // Closing the window ends the program with 0, and a clean exit leaves no error in its trace and no report.
    display.Close(window);
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(first.pid, 60s), 0);
    std::printf("[ time     ] the game ended %.1f s after its window was closed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count());
    // The game's run traces so much that its trace keeps only its end; the viewer's run shows the start.
    const std::string trace = TraceTexts(folder / "cache");
    EXPECT_NE(trace.find("WM_DESTROY"), std::string::npos);
    for (const char* error : {"Error al Present", "Generando DUMP", "Termina la aplicaci", "Event Leak"})
        EXPECT_EQ(trace.find(error), std::string::npos) << error;
    EXPECT_TRUE(Reports(folder / "cache").empty()) << Reports(folder / "cache").front();

    // The viewer: the model given on the command line, in a scene of its own.
    const std::string viewerTrace = RunViewer(display, folder, "Models/Ball.qom");
    // The version banner heads the run's trace.
    EXPECT_NE(viewerTrace.find("Qvendo 1.0 v2.4.1.51"), std::string::npos);
    EXPECT_NE(viewerTrace.find("PreMainLoop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Entering loop"), std::string::npos);
    EXPECT_NE(viewerTrace.find("Visor 3D: 1 objetos"), std::string::npos);
    // The model given as "Models/Ball.qom" is loaded from the models folder (its shader is made for it).
    EXPECT_NE(viewerTrace.find("del modelo 'BALL.QOM'"), std::string::npos);
    EXPECT_NE(viewerTrace.find("WM_DESTROY"), std::string::npos);

    // A kit file: one player for each kit, each dressed by the match's kit builder in a model of his own.
    {
        std::ofstream kits(folder / "Kits.qvn");
        kits
            << "<equipos><equipo><player_home_shirt_template_file>KitPlayerTemplateAA</player_home_shirt_template_file>"
               "<player_home_shirt_col_a>C81E1E</player_home_shirt_col_a></equipo>"
               "<equipo><player_home_shirt_template_file>KitPlayerTemplateAB</player_home_shirt_template_file>"
               "<player_home_shirt_col_a>1E1EC8</player_home_shirt_col_a></equipo></equipos>";
    }
    const std::string kitTrace = RunViewer(display, folder, "Kits.qvn");
    EXPECT_NE(kitTrace.find("Visor 3D: 2 objetos"), std::string::npos);
    size_t dressed = 0;
    for (size_t at = kitTrace.find("en 'Jugador_0x"); at != std::string::npos;
         at = kitTrace.find("en 'Jugador_0x", at + 1))
        ++dressed;
    EXPECT_EQ(dressed, 2u) << "each kit dresses a model of its own";
}

// The program run by the user "nobody" in a process namespace of its own, as a container runs it (Start's
// last step before the program).
void AsNobodyInANamespaceOfItsOwn()
{
    if (unshare(CLONE_NEWPID) != 0)
        _exit(124);
    // The namespace's first process is the child: this one waits for it and ends as it ends.
    const pid_t inner = fork();
    if (inner > 0)
    {
        int status = 0;
        waitpid(inner, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (inner < 0 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(123);
}

// The lock is the game's alone: a program named like it does not hold it back, nor another user's copy in a
// container of its own; a copy killed outright lets the next start run at once.
// Whether a user with no rights of his own can run the program: every folder above it open to others (a tree
// cloned under a private temporary folder is not).
bool OthersCanRun(const fs::path& program)
{
    struct stat st;
    for (fs::path p = fs::absolute(program); !p.empty(); p = p.parent_path())
    {
        if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (p == p.parent_path())
            break;
    }
    return true;
}

TEST_F(AppWindowTest, OnlyThisUsersRunningGameHoldsTheLockAndAKilledOneLetsGo)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;
    // The optimised program, when the run has one, starts faster.
    const char* optimised = std::getenv("QV_WINDOW_MATCH_PROGRAM");
    const std::string program = optimised && access(optimised, X_OK) == 0 ? optimised : TestedProgram();

    // Another user's copy, in a process namespace of its own (only an administrator can start one).
    CPrivateDisplay otherDisplay;
    fs::path otherFolder;
    SRunningCopy other;
    const bool othersCanRun = OthersCanRun(program);
    if (!othersCanRun)
        std::printf("[ skipped  ] another user's copy: no other user can reach %s\n", program.c_str());
    if (geteuid() == 0 && othersCanRun && otherDisplay.Ready() && !(otherFolder = CopyGameFolder()).empty())
    {
        ASSERT_EQ(std::system(("chown -R 65534:65534 " + otherFolder.string()).c_str()), 0);
        other.pid = Start(otherFolder, otherDisplay.m_sName, nullptr, nullptr, nullptr, 300, program, {},
                          AsNobodyInANamespaceOfItsOwn);
        EXPECT_NE(otherDisplay.FindWindow("qvendo", 90s), 0u) << "the other user's copy did not open its window";
    }

    // A program named "qvendo" that is not the game.
    const fs::path fake = folder / "bin" / "qvendo";
    fs::create_directories(fake.parent_path());
    fs::copy_file("/bin/sleep", fake);
    SRunningCopy namesake;
    namesake.pid = fork();
    if (namesake.pid == 0)
    {
        DetachChild();
        execl(fake.c_str(), "qvendo", "300", nullptr);
        _exit(127);
    }

    Window window = 0;
    int ended = -1;
    SRunningCopy first{StartWithWindow(display, folder, window, ended, nullptr, 300, program)};
    ASSERT_NE(window, 0u) << "the window did not open; the program ended with " << ended;
    kill(first.pid, SIGKILL);
    EXPECT_EQ(Wait(first.pid, 10s), 1000 + SIGKILL);
    first.pid = -1;
    const auto restarted = std::chrono::steady_clock::now();
    SRunningCopy next{StartWithWindow(display, folder, window, ended, nullptr, 300, program)};
    ASSERT_NE(window, 0u) << "after a copy was killed the next did not start; it ended with " << ended;
    std::printf("[ time     ] the next copy's window opened %.1f s after the first was killed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - restarted).count());
    display.Close(window);
    EXPECT_EQ(Wait(next.pid, 60s), 0);
    if (other.pid > 0)
    {
        EXPECT_EQ(ExitedWith(other.pid), -1) << "the other user's copy ended meanwhile";
        kill(other.pid, SIGKILL);
        Wait(other.pid, 10s);
        other.pid = -1;
        fs::remove_all(otherFolder);
    }
}

// A start that fails says why on one line and fails; a window size that cannot be made is repaired.
TEST_F(AppWindowTest, AFailedStartSaysWhyAndABadWindowSizeIsRepaired)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;

    // A windowed size of -5 by -5 cannot be a window.
    WriteWindowedConfig(folder, -5, -5);
    int ended = -1;
    Window window = 0;
    SRunningCopy game{StartWithWindow(display, folder, window, ended)};
    ASSERT_NE(window, 0u) << "no window for a repaired size; the program ended with " << ended;
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display.m_pDisplay, window, &attributes));
    EXPECT_GE(attributes.width, 100);
    EXPECT_GE(attributes.height, 100);
    display.Close(window);
    EXPECT_EQ(Wait(game.pid, 60s), 0);

    // Without the OpenGL the device needs, the start fails: it says why on one line and in a message box, and
    // ends with 1 once the box is closed.
    const fs::path said = folder / "failed.txt";
    const SBoxRun failed =
        RunToTheBox(display, folder, said, "MESA_GL_VERSION_OVERRIDE=2.1", "app_window_failed_start_box.png", false);
    const std::string text = ReadAll(said);
    EXPECT_EQ(text.rfind("qvendo: the game could not start: the graphics device could not be created", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    ASSERT_NE(failed.box, 0u) << "no message box; the start ended with " << failed.status;
    EXPECT_TRUE(Reads(failed.words, {"The game could not start", "graphics device", "OpenGL 3.3"}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.boxGone);
}

// A start without the game's data says why on one line and in a message box, and ends with 1 once the box is
// closed; SIGTERM ends the program under its box and takes the box away.
TEST_F(AppWindowTest, AStartWithoutTheGameDataSaysWhyOnOneLineAndInABox)
{
    CPrivateDisplay& display = m_tDisplay;
    const fs::path& folder = m_tFolder;
    fs::remove(folder / "scene.qet");

    // The program's own line is the only one that is the program's; the sound
    // library may complain of a missing sound card on its own.
    auto programLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("qvendo:", 0) == 0 || line.rfind("Error:", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    const std::string line = "qvendo: the game could not start: El fichero de escena 'scene.qet' no existe";
    for (const bool terminate : {false, true})
    {
        const fs::path said = folder / "noscene.txt";
        const SBoxRun run = RunToTheBox(display, folder, said, nullptr, "app_window_no_data_box.png", terminate);
        EXPECT_EQ(programLines(ReadAll(said)), std::vector<std::string>{line});
        ASSERT_NE(run.box, 0u) << "no message box; the start ended with " << run.status;
        EXPECT_TRUE(Reads(run.words, {"The game could not start", "fichero de escena", "no existe"}));
        EXPECT_EQ(run.status, terminate ? 1000 + SIGTERM : 1);
        EXPECT_TRUE(run.boxGone) << (terminate ? "SIGTERM" : "Return") << " left the box on the screen";
    }
}

// Without a display the program says so on one line and fails at once.
TEST(AppWindowNoDisplayTest, TheProgramSaysSoAndFails)
{
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QV_TEST_BINARY_DIR) + "/../qvendo 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char line[512];
    while (fgets(line, sizeof line, p))
        output += line;
    const int rc = pclose(p);
    EXPECT_EQ(output.rfind("qvendo: no display available", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(WEXITSTATUS(rc), 0);
}

} // namespace
