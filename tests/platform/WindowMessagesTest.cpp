// SDL events as the window messages the application's window procedure reads.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/window/Window.h"

using namespace plat;

namespace {

std::vector<MSG> Translate(const SDL_Event& e)
{
    std::vector<MSG> out;
    TranslateEvent(&e, reinterpret_cast<HWND>(0x10), out);
    return out;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

TEST(WindowMessagesTest, KeysCarryVirtualKeyScanCodeAndTransitionBits)
{
    struct SCase
    {
        SDL_Event event;
        UINT message;
        WPARAM key;
        uint32_t lParam;
    } cases[] = {
        {Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), WM_KEYDOWN, 'A', 0x001E0001u},
        {Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1), WM_KEYDOWN, 'A', 0x401E0001u},
        {Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A), WM_KEYUP, 'A', 0xC01E0001u},
        {Key(SDL_KEYDOWN, SDLK_7, SDL_SCANCODE_7), WM_KEYDOWN, '7', 0x00080001u},
        {Key(SDL_KEYDOWN, SDLK_LGUI, SDL_SCANCODE_LGUI), WM_KEYDOWN, VK_LWIN, 0x00DB0001u},
        {Key(SDL_KEYDOWN, SDLK_RGUI, SDL_SCANCODE_RGUI), WM_KEYDOWN, VK_RWIN, 0x00DC0001u},
        {Key(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE), WM_KEYDOWN, VK_OEM_3, 0x00290001u},
        {Key(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10), WM_KEYUP, VK_F1 + 9, 0xC0440001u},
    };
    for (const SCase& c : cases)
    {
        const std::vector<MSG> out = Translate(c.event);
        ASSERT_FALSE(out.empty()) << c.key;
        EXPECT_EQ(out[0].message, c.message) << c.key;
        EXPECT_EQ(out[0].wParam, c.key);
        EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), c.lParam) << c.key;
        EXPECT_EQ(out[0].hwnd, reinterpret_cast<HWND>(0x10));
    }
    // Keys that type a control character bring their character along.
    const std::vector<MSG> enter = Translate(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    ASSERT_EQ(enter.size(), 2u);
    EXPECT_EQ(enter[1].message, WM_CHAR);
    EXPECT_EQ(enter[1].wParam, VK_RETURN);
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN)).empty());
}

TEST(WindowMessagesTest, WindowMouseAndTextEvents)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(Translate(close).size(), 1u);
    EXPECT_EQ(Translate(close)[0].message, WM_CLOSE);

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const std::vector<MSG> deactivate = Translate(lost);
    ASSERT_EQ(deactivate.size(), 2u);
    EXPECT_EQ(deactivate[0].message, WM_ACTIVATE);
    EXPECT_EQ(deactivate[0].wParam, WA_INACTIVE);
    EXPECT_EQ(deactivate[1].message, WM_ACTIVATEAPP);
    EXPECT_EQ(deactivate[1].wParam, 0u);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    const std::vector<MSG> w = Translate(wheel);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(static_cast<int16_t>(w[0].wParam >> 16), -240);

    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_RIGHT;
    const std::vector<MSG> right = Translate(up);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[1].message, WM_CONTEXTMENU);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    ASSERT_EQ(Translate(motion).size(), 1u);
    EXPECT_EQ(Translate(motion)[0].message, WM_SETCURSOR);
    EXPECT_EQ(Translate(motion)[0].lParam & 0xFFFF, HTCLIENT);

    // Text arrives in UTF-8 and leaves as Windows-1252 characters.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xB1\xE2\x82\xAC");
    const std::vector<MSG> chars = Translate(text);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wParam, 0xF1u);
    EXPECT_EQ(chars[2].wParam, 0x80u);
}

TEST(WindowMessagesTest, PostedMessagesComeFirstAndQuitComesLast)
{
    PostQuitMessage(3);
    PostMessage(nullptr, WM_CLOSE, 1, 2);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, false));
    EXPECT_EQ(msg.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, true));
}

} // namespace

namespace {

TEST(WindowMessagesTest, PointerMotionIsOnePendingMessage)
{
    const HWND window = reinterpret_cast<HWND>(0x10);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ab");
    // A thousand moves and two characters between two turns of the loop.
    for (int i = 0; i < 1000; ++i)
    {
        QueueEvent(&motion, window);
        if (i == 500)
            QueueEvent(&text, window);
    }
    std::vector<UINT> messages;
    MSG msg;
    while (PeekMessage(&msg, true))
        messages.push_back(msg.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_SETCURSOR, WM_CHAR, WM_CHAR}));
    // Taken, the next move queues one again.
    QueueEvent(&motion, window);
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, WM_SETCURSOR);
    EXPECT_FALSE(PeekMessage(&msg, true));
}

} // namespace
