// The OpenGL back end on a real SDL window, under a private Xvfb server.
#include "platform/d3d/DeviceTestSupport.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace plat;
using namespace qvtest;

namespace {

// In the child: a window, a device drawing into it, a frame presented. The exit code says what failed.
int DrawIntoWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 10;
    SDL_Window* w = SDL_CreateWindow("device", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    if (!w)
        return 11;
    D3DPRESENT_PARAMETERS p = Params();
    p.hDeviceWindow = w;
    IDirect3DDevice9* d = nullptr;
    if (FAILED(CreateDevice(EDeviceBackEnd::OpenGL, w, 0, &p, &d)))
        return 12;
    if (FAILED(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0)) ||
        FAILED(d->Present(nullptr, nullptr, nullptr, nullptr)))
        return 13;
    // The back buffer still holds the frame after it was copied to the window.
    if (ReadBackBuffer(d)[10] != 0xFFFF0000u)
        return 14;
    D3DGAMMARAMP ramp{};
    d->GetGammaRamp(0, &ramp);
    if (FAILED(d->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp)) ||
        FAILED(d->Present(nullptr, nullptr, nullptr, nullptr)))
        return 15;
    // A multisampled back buffer is resolved before it is copied, flipped, to the window.
    p.MultiSampleType = 4;
    if (FAILED(d->Reset(&p)) || FAILED(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0)) ||
        FAILED(d->Present(nullptr, nullptr, nullptr, nullptr)))
        return 16;
    d->Release();
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

TEST(DeviceWindowTest, PresentsIntoAnSdlWindow)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb on this machine";
    // A display number of our own, so that parallel runs do not meet.
    int display = 0;
    for (int n = 70 + getpid() % 400; n < 1000; ++n)
    {
        struct stat st;
        if (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0 &&
            stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0)
        {
            display = n;
            break;
        }
    }
    ASSERT_NE(display, 0);
    const std::string name = ":" + std::to_string(display);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0)
    {
        // Dies with the test, and never holds the runner's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "128x128x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    struct stat st;
    for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status = -1;
    if (stat(socket.c_str(), &st) == 0)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            setenv("DISPLAY", name.c_str(), 1);
            alarm(60); // never hang the suite
            _exit(DrawIntoWindow());
        }
        waitpid(child, &status, 0);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (status == -1)
        GTEST_SKIP() << "Xvfb did not start";
    ASSERT_TRUE(WIFEXITED(status)) << "the window child died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
