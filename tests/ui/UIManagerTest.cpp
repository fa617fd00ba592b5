// The manager without a device: pixels and layout units for several client
// sizes, removals at the end of the frame, the active-window test, the
// element under the pointer, callbacks from synthetic input, Escape on
// windows, work posted from other threads, and Tab along the focus links.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

using namespace qvtest;

namespace {

struct CCounted : CQvEUIElement
{
    CCounted(int* deaths, float x = 0, float y = 0, float w = 0, float h = 0)
        : CQvEUIElement(x, y, w, h, nullptr), m_pDeaths(deaths)
    {
    }
    ~CCounted() override { ++*m_pDeaths; }
    int* m_pDeaths;
};

} // namespace

TEST(UIManagerTest, ScaleAndOffsetForSeveralClientSizes)
{
    CUIFixture ui;
    struct SCase
    {
        uint32_t width, height;
        bool scaling;
        float left, top, right, bottom;
        float scaleX, scaleY;
    };
    const SCase cases[] = {
        {1920, 1080, true, 0, 0, 1920, 1080, 1.0f, 1.0f},
        {1280, 720, true, 0, 0, 1920, 1080, 2.0f / 3.0f, 2.0f / 3.0f},
        // A wider layout, centred on the reference area: its left edge lies left of 0.
        {2560, 1080, true, -320, 0, 2240, 1080, 1.0f, 1.0f},
        // A taller one, for a 4:3 client.
        {1024, 768, true, 0, -180, 1920, 1260, 1024.0f / 1920.0f, 1024.0f / 1920.0f},
        // Without scaling the reference area is stretched over the client, whatever the layout.
        {2560, 1080, false, -320, 0, 2240, 1080, 2560.0f / 1920.0f, 1.0f},
        {800, 600, false, 0, 0, 1920, 1080, 800.0f / 1920.0f, 600.0f / 1080.0f},
    };
    for (const SCase& c : cases)
    {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + (c.scaling ? "" : " raw");
        SetLayoutRect(c.left, c.top, c.right, c.bottom);
        ui.m_tUI.m_bScaling = c.scaling;
        ui.m_tUI.UpdateScale(c.width, c.height);
        EXPECT_NEAR(ui.m_tUI.m_fScale[0], c.scaleX, 1e-5f) << what;
        EXPECT_NEAR(ui.m_tUI.m_fScale[1], c.scaleY, 1e-5f) << what;
        EXPECT_NEAR(ui.m_tUI.m_fInvScale[0] * c.scaleX, 1.0f, 1e-5f) << what;
        // interface = pixel x inverse scale - offset: the client's corners are the layout's (or the reference's).
        const CQvEVector2 tl = ui.m_tUI.PixelsToLayout(0, 0);
        const CQvEVector2 br = ui.m_tUI.PixelsToLayout(float(c.width), float(c.height));
        EXPECT_NEAR(tl.x, c.scaling ? c.left : 0.0f, 1e-2f) << what;
        EXPECT_NEAR(tl.y, c.scaling ? c.top : 0.0f, 1e-2f) << what;
        EXPECT_NEAR(br.x, c.scaling ? c.right : 1920.0f, 1e-1f) << what;
        EXPECT_NEAR(br.y, c.scaling ? c.bottom : 1080.0f, 1e-1f) << what;
        const CQvEVector2 back = ui.m_tUI.LayoutToPixels(960, 540);
        const CQvEVector2 there = ui.m_tUI.PixelsToLayout(back.x, back.y);
        EXPECT_NEAR(there.x, 960, 1e-2f) << what;
        EXPECT_NEAR(there.y, 540, 1e-2f) << what;
        EXPECT_NEAR(back.x, c.width * 0.5f, 1e-2f) << what << ": the reference centre is the client's";
    }
    // A pointer in pixels lands in layout units.
    SetLayoutRect(-320, 0, 2240, 1080);
    ui.m_tUI.m_bScaling = true;
    ui.m_tUI.UpdateScale(2560, 1080);
    ui.m_tUI.OnMouseMove(320, 10);
    EXPECT_NEAR(ui.m_tUI.m_vMouse.x, 0.0f, 1e-3f);
    EXPECT_TRUE(ui.m_tUI.HasMouseMoved());
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_FALSE(ui.m_tUI.HasMouseMoved());
    // A client of no size leaves the scale as it was.
    ui.m_tUI.UpdateScale(0, 600);
    EXPECT_FLOAT_EQ(ui.m_tUI.m_fScale[0], 1.0f);
}

TEST(UIManagerTest, RemovalsWaitForTheEndOfTheFrame)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    int deaths = 0;
    auto* a = new CCounted(&deaths);
    auto* b = new CCounted(&deaths);
    auto* c = new CCounted(&deaths);
    for (CQvEUIElement* e : {a, b, c})
        m.AddElement(e);
    a->m_Name = b->m_Name = "dup";
    EXPECT_EQ(m.FindElement("dup"), b) << "the top-most of the name";

    // Queued without deletion, then asked again with it: one entry, deleted once.
    m.RemoveElement(a, false);
    m.RemoveElement(a, true);
    m.RemoveElement(a, false);
    EXPECT_TRUE(m.IsTopLevel(a)) << "still shown until the flush";
    // Queued twice with deletion: deleted once.
    m.RemoveElement(b, true);
    m.RemoveElement(b, true);
    m.FrameMove(0.0f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(m.m_arrTopLevel.count, 1u);

    // Queued, then deleted by someone else before the flush: the entry goes with it.
    m.RemoveElement(c, true);
    delete c;
    EXPECT_EQ(deaths, 3);
    m.FrameMove(0.0f);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(m.m_arrTopLevel.count, 0u);

    // At once, without deletion; shown again, a queued element stays.
    auto* d = new CCounted(&deaths);
    m.AddElement(d);
    m.RemoveElement(d, false, false);
    EXPECT_FALSE(m.IsTopLevel(d));
    m.RemoveElementIfPresent(d, true);
    m.FrameMove(0.0f);
    EXPECT_EQ(deaths, 3) << "not shown: nothing removed";
    m.AddElement(d);
    m.RemoveElement(d, true);
    m.AddElement(d);
    m.FrameMove(0.0f);
    EXPECT_TRUE(m.IsTopLevel(d));
    m.RemoveElementIfPresent(d, true);
    m.FrameMove(0.0f);
    EXPECT_EQ(deaths, 4);

    // A child queued for removal leaves its parent at the flush.
    auto* parent = new CQvEUIElement;
    auto* child = new CCounted(&deaths);
    parent->AddElement(child);
    m.AddElement(parent);
    m.RemoveElement(child, true);
    EXPECT_EQ(parent->m_aChildren.count, 1u);
    m.FrameMove(0.0f);
    EXPECT_EQ(parent->m_aChildren.count, 0u);
    EXPECT_EQ(deaths, 5);
}

TEST(UIManagerTest, ActiveElementsIgnoreMarkedHiddenAndLeavingOnes)
{
    struct SCase
    {
        const char* what;
        std::vector<uint32_t> flags;
        std::vector<bool> visible;
        bool leaving;
        bool active;
    };
    const SCase cases[] = {
        {"none", {}, {}, false, false},
        {"a plain element", {0}, {true}, false, true},
        {"an overlay", {CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW}, {true}, false, false},
        {"a hidden element", {0}, {false}, false, false},
        {"one leaving", {0}, {true}, true, false},
        {"an overlay over a window", {0, CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW}, {true, true}, false, true},
    };
    for (const SCase& c : cases)
    {
        CUIFixture ui;
        for (size_t i = 0; i < c.flags.size(); ++i)
        {
            auto* e = new CQvEUIElement;
            e->m_uFlags |= c.flags[i];
            e->SetVisible(c.visible[i]);
            ui.m_tUI.AddElement(e);
            if (c.leaving)
                ui.m_tUI.RemoveElement(e, true);
        }
        EXPECT_EQ(ui.m_tUI.HasActiveElements(), c.active) << c.what;
    }
    // A window that is closing marks itself and no longer counts.
    CUIFixture ui;
    auto* window = new CQvEUIWindow(0, 0, 100, 100, "w");
    ui.m_tUI.AddElement(window);
    EXPECT_TRUE(ui.m_tUI.HasActiveElements());
    window->Close(true);
    EXPECT_FALSE(ui.m_tUI.HasActiveElements());
}

TEST(UIManagerTest, TheElementUnderThePointerHasTheLowestRunningZ)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* back = new CQvEUIElement(0, 0, 400, 400, nullptr);
    auto* front = new CQvEUIElement(100, 100, 400, 400, nullptr);
    auto* inner = new CQvEUIElement(90, 90, 50, 50, nullptr);
    back->AddElement(inner);
    m.AddElement(back);
    m.AddElement(front);
    struct SCase
    {
        float backZ, innerZ, frontZ;
        float x, y;
        CQvEUIElement* want;
    };
    const SCase cases[] = {
        {0, 0, 0, 50, 50, back},        // only the back one is there
        {0, 0, 0, 95, 95, inner},       // a child is drawn after its parent
        {0, 0, 0, 150, 150, front},     // equal z: the later drawn
        {100, 0, 0, 150, 150, back},    // lowered by its ZDelta
        {0, 0, 100, 150, 150, front},   // the front one lowered instead
        {50, 60, 100, 120, 120, inner}, // a child's ZDelta adds to its parent's: 110 beats 100
        {50, 0, 100, 120, 120, front},  // 50 does not
        {0, 0, 0, 600, 600, nullptr},   // nothing there
    };
    for (const SCase& c : cases)
    {
        back->ZDelta = c.backZ;
        inner->ZDelta = c.innerZ;
        front->ZDelta = c.frontZ;
        EXPECT_EQ(m.FindElementAt(CQvEVector2(c.x, c.y)), c.want) << c.x << "," << c.y << " z " << c.backZ;
    }
    // A clipping parent hides its children outside its rectangle from the pointer.
    back->ZDelta = inner->ZDelta = front->ZDelta = 0;
    inner->m_vPos = CQvEVector2(380, 380);
    EXPECT_EQ(m.FindElementAt(CQvEVector2(420, 420)), front);
    front->SetVisible(false);
    EXPECT_EQ(m.FindElementAt(CQvEVector2(420, 420)), inner);
    back->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
    EXPECT_EQ(m.FindElementAt(CQvEVector2(420, 420)), nullptr);
    EXPECT_EQ(m.FindElementAt(CQvEVector2(390, 390)), inner);
    EXPECT_TRUE(inner->IsMouseOnMeIgnoringChildren() == false) << "the pointer has not moved there";
    ui.MoveTo(390, 390);
    EXPECT_TRUE(inner->IsMouseOnMeIgnoringChildren());
    EXPECT_TRUE(back->IsMouseOnMe()) << "a descendant is under the pointer";
    EXPECT_FALSE(back->IsOver());
    // While the element under the pointer is disabled, the match forgets it on request.
    m.ForgetElementUnderMouse();
    EXPECT_EQ(m.GetElementUnderMouse(), nullptr);
}

namespace {

struct SLog
{
    std::vector<std::string> events;
};

template <int Slot> void Log(CQvEUIElement* sender, void* data)
{
    static const char* const kNames[] = {"press", "release", "", "rpress", "rrelease", "kill", "set",  "enter",
                                         "exit",  "",        "", "",       "",         "",     "frame"};
    static_cast<SLog*>(data)->events.push_back(std::string(sender->m_Name.c_str()) + ":" + kNames[Slot]);
}

void DeleteSelf(CQvEUIElement* sender, void*) { delete sender; }

void RemoveSelfLater(CQvEUIElement* sender, void*)
{
    g_pQvEUI->RemoveElement(sender, true);
    g_pQvEUI->RemoveElement(sender, true);
}

struct CSwallower : CQvEUIElement
{
    using CQvEUIElement::CQvEUIElement;
    bool OnInput(const SQvEUIInput& input) override
    {
        m_arrSeen.push_back(input);
        return true;
    }
    std::vector<SQvEUIInput> m_arrSeen;
};

} // namespace

TEST(UIManagerTest, CallbacksFromSyntheticInput)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    SLog log;
    auto* a = new CQvEUIElement(0, 0, 100, 100, nullptr);
    auto* b = new CQvEUIElement(200, 0, 100, 100, nullptr);
    a->m_Name = "a";
    b->m_Name = "b";
    for (CQvEUIElement* e : {a, b})
    {
        e->SetCallbackSlot(CQvEUIElement::OnLeftButtonPress, &Log<0>, &log);
        e->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &Log<1>, &log);
        e->SetCallbackSlot(CQvEUIElement::OnRightButtonRelease, &Log<4>, &log);
        e->SetCallbackSlot(CQvEUIElement::OnEnterMouse, &Log<7>, &log);
        e->SetCallbackSlot(CQvEUIElement::OnExitMouse, &Log<8>, &log);
        m.AddElement(e);
    }
    ui.MoveTo(50, 50);
    ui.MoveTo(60, 50);
    ui.Click(60, 50);
    ui.MoveTo(250, 50);
    m.OnMouseButton(1, true);
    m.OnMouseButton(1, false);
    // Pressed on b, released over a: no click; b stays the element under the pointer while held.
    m.OnMouseButton(0, true);
    ui.MoveTo(50, 50);
    m.OnMouseButton(0, false);
    ui.MoveTo(50, 50);
    const std::vector<std::string> want = {"a:enter",    "a:press", "a:release", "a:exit", "b:enter",
                                           "b:rrelease", "b:press", "b:exit",    "a:enter"};
    EXPECT_EQ(log.events, want);

    // Disabled elements and elements with callbacks switched off take no click.
    log.events.clear();
    a->SetEnabled(false);
    ui.Click(50, 50);
    a->SetEnabled(true);
    a->m_bEventsEnabled = false;
    ui.Click(50, 50);
    // The pointer goes through a disabled element: it left "a", and no click came.
    const std::vector<std::string> noClick = {"a:exit"};
    EXPECT_EQ(log.events, noClick);
    a->m_bEventsEnabled = true;

    // A click whose callback deletes its own element, or removes it twice.
    auto* doomed = new CQvEUIElement(400, 0, 50, 50, nullptr);
    doomed->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &DeleteSelf, nullptr);
    m.AddElement(doomed);
    ui.Click(410, 10);
    EXPECT_EQ(m.m_arrTopLevel.count, 2u);
    auto* leaving = new CQvEUIElement(400, 0, 50, 50, nullptr);
    leaving->SetCallbackSlot(CQvEUIElement::OnLeftButtonPress, &RemoveSelfLater, nullptr);
    leaving->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &DeleteSelf, nullptr);
    m.AddElement(leaving);
    ui.Click(420, 10);
    EXPECT_EQ(m.m_arrTopLevel.count, 2u);
    EXPECT_EQ(m.GetElementUnderMouse(), nullptr);

    // An element that consumes the message gets it instead of its callbacks.
    auto* swallower = new CSwallower(0, 0, 100, 100, nullptr);
    swallower->m_Name = "s";
    swallower->SetCallbackSlot(CQvEUIElement::OnLeftButtonPress, &Log<0>, &log);
    m.AddElement(swallower);
    log.events.clear();
    ui.Click(20, 20);
    ASSERT_EQ(swallower->m_arrSeen.size(), 2u);
    EXPECT_EQ(swallower->m_arrSeen[0].m_iKind, 1);
    EXPECT_EQ(swallower->m_arrSeen[0].m_uFlags, 1u);
    EXPECT_EQ(swallower->m_arrSeen[1].m_uFlags, 0u);
    EXPECT_TRUE(log.events.empty());
}

namespace {

struct CLateCounter : CQvEUIElement
{
    void FrameMove(float dt) override { m_arrOrder->push_back(m_Name.c_str() + std::string(":update")), m_fTime += dt; }
    void LateFrameMove(float) override { m_arrOrder->push_back(m_Name.c_str() + std::string(":late")); }
    std::vector<std::string>* m_arrOrder = nullptr;
    float m_fTime = 0.0f;
};

void Cancel(CQvEUIElement* sender, void* data)
{
    ++*static_cast<int*>(data);
    sender->m_Name = "cancelled";
}

} // namespace

TEST(UIManagerTest, FrameUpdatesChildrenFirstAndEscapeClosesWindowsUnlessOneAboveSwallowsIt)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    std::vector<std::string> order;
    auto* root = new CLateCounter;
    auto* leaf = new CLateCounter;
    root->m_Name = "root";
    leaf->m_Name = "leaf";
    root->m_arrOrder = leaf->m_arrOrder = &order;
    root->AddElement(leaf);
    m.AddElement(root);
    m.FrameMove(0.5f);
    EXPECT_EQ(order, std::vector<std::string>({"leaf:update", "root:update", "leaf:late", "root:late"}));
    EXPECT_FLOAT_EQ(leaf->m_fTime, 0.5f);

    // Escape's release goes to the top-most window; one whose cancel key is off only swallows it.
    auto* lower = new CQvEUIWindow(0, 0, 200, 200, "lower");
    auto* upper = new CQvEUIWindow(0, 0, 200, 200, "upper");
    m.AddElement(lower);
    m.AddElement(upper);
    upper->SetEnabledCancelKey(false);
    int cancels = 0;
    lower->SetCallbackSlot(CQvEUIElement::OnCancelKeyRelease, &Cancel, &cancels);
    const int64_t released = 0xC0010001LL;
    m.QueueKey(2, 0x1B, 0x00010001LL); // a press does nothing
    m.FrameMove(0.0f);
    EXPECT_EQ(cancels, 0);
    m.QueueKey(2, 0x1B, released);
    m.FrameMove(0.0f);
    EXPECT_EQ(cancels, 0) << "swallowed by the upper window";
    EXPECT_FALSE(upper->IsClosing());
    EXPECT_FALSE(lower->IsClosing());
    // With the upper window hidden the lower one takes it.
    upper->SetVisible(false);
    m.QueueKey(2, 0x1B, released);
    m.FrameMove(0.0f);
    EXPECT_EQ(cancels, 1) << "the window with the callback runs it instead of closing";
    EXPECT_EQ(m.m_arrTopLevel.count, 3u);
    // Without a callback the window closes with its fade, then leaves and is deleted.
    lower->SetCallbackSlot(CQvEUIElement::OnCancelKeyRelease, nullptr, nullptr);
    SLog closes;
    lower->AddEventHandler("window_close", &Log<14>, &closes);
    m.QueueKey(2, 0x1B, released);
    m.FrameMove(0.0f);
    EXPECT_TRUE(lower->IsClosing());
    EXPECT_EQ(m.m_arrTopLevel.count, 3u);
    float alpha = lower->m_fAlpha;
    int frames = 0;
    while (m.IsTopLevel(lower) && frames < 100)
    {
        QvnAnim::UpdateHandlers(0.05f);
        if (m.IsTopLevel(lower))
        {
            EXPECT_LE(lower->m_fAlpha, alpha);
            alpha = lower->m_fAlpha;
        }
        m.FrameMove(0.05f);
        ++frames;
    }
    EXPECT_EQ(m.m_arrTopLevel.count, 2u);
    EXPECT_EQ(closes.events.size(), 1u);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 8) << "a quarter-second fade";
}

TEST(UIManagerTest, ElementsComeFromTypeIdsAndOtherThreadsPostTheirWork)
{
    struct SCase
    {
        int type;
        bool made;
    };
    const SCase cases[] = {{0, true}, {1, true}, {2, true},  {3, true},  {4, true},  {5, true},
                           {6, true}, {8, true}, {15, true}, {7, false}, {99, false}};
    for (const SCase& c : cases)
    {
        CQvEUIElement* e = CQvEUI::CreateElementOfType(c.type);
        EXPECT_EQ(e != nullptr, c.made) << c.type;
        if (e)
            EXPECT_EQ(e->m_iType, c.type);
        delete e;
    }
    CQvEUIElement* label = CQvEUI::CreateElementOfType(4);
    EXPECT_EQ(label->m_uTextGravityX, 16u);
    EXPECT_EQ(label->m_uTextGravityY, 1u);
    delete label;
    CQvEUIFrame frame(1, 2, 3, 4, "f");
    EXPECT_NE(frame.m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN, 0u);
    EXPECT_EQ(frame.GetClipBox().max.x, 4.0f);
    frame.m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    EXPECT_GT(frame.GetClipBox().max.x, 1e38f);

    // A worker's plate reaches the interface on the main thread's next frame.
    CUIFixture ui;
    // Shown centred; a popup is hidden and disabled when another element is shown.
    auto* popup = new CQvEUIElement(0, 0, 100, 100, nullptr);
    popup->m_bPopup = true;
    ui.m_tUI.AddElement(popup);
    auto* dialog = new CQvEUIWindow(0, 0, 400, 300, "d");
    ui.m_tUI.AddElementAt(dialog, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_CENTRE, 0, 0);
    EXPECT_EQ(dialog->GetAbsPosition(0).x, 760.0f);
    EXPECT_EQ(dialog->GetAbsPosition(0).y, 390.0f);
    EXPECT_FALSE(popup->m_bVisible);
    EXPECT_FALSE(popup->m_bEnabled);
    popup->SetVisible(true);
    ui.m_tUI.CloseAllPopups();
    EXPECT_FALSE(popup->m_bVisible);
    ui.m_tUI.Release();
    auto* plate = new CQvEUIElement;
    plate->m_Name = "Placa info simulador";
    std::thread worker([&] {
        EXPECT_FALSE(ui.m_tUI.IsMainThread());
        ui.m_tUI.AddElement(plate);
        ui.m_tUI.PostToMainThread([] { g_pQvEUI->FindElement("Placa info simulador")->m_fAlpha = 0.5f; });
    });
    worker.join();
    EXPECT_EQ(ui.m_tUI.m_arrTopLevel.count, 0u);
    ui.m_tUI.FrameMove(0.0f);
    ASSERT_EQ(ui.m_tUI.FindElement("Placa info simulador"), plate);
    EXPECT_FLOAT_EQ(plate->m_fAlpha, 0.5f);
    std::thread remover([&] { ui.m_tUI.RemoveElement(plate, true); });
    remover.join();
    ui.m_tUI.FrameMove(0.0f);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(ui.m_tUI.m_arrTopLevel.count, 0u);
}

namespace {

// Keeps every message and consumes the kinds it is told to.
struct CListener : CQvEUIElement
{
    using CQvEUIElement::CQvEUIElement;
    bool OnInput(const SQvEUIInput& input) override
    {
        m_arrSeen.push_back(input);
        return input.m_iKind == m_iConsume;
    }
    std::vector<SQvEUIInput> m_arrSeen;
    int m_iConsume = 0;
};

template <int N> void Count(CQvEUIElement*, void* data) { static_cast<int*>(data)[N]++; }

} // namespace

// A modal window on top takes the keys a user answers it with: Return presses its default button (not the
// focused element under it that opened it), Escape closes it and reaches no window under it.
TEST(UIManagerTest, AModalWindowTakesReturnAndEscapeFromUnderIt)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* opener = new CListener(0, 0, 100, 50, nullptr);
    int counts[3] = {0, 0, 0};
    opener->SetCallbackSlot(CQvEUIElement::OnPressKey, &Count<0>, counts);
    m.AddElement(opener);
    auto* below = new CQvEUIWindow(300, 0, 200, 100, "below");
    m.AddElement(below);
    ui.Click(10, 10);
    ASSERT_EQ(m.GetFocusElement(), opener);
    auto* dialog = new CQvEUIWindow(400, 400, 300, 150, "dialog");
    dialog->m_bModal = true;
    auto* ok = new CQvEUIElement(10, 10, 100, 40, "ok");
    ok->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &Count<1>, counts);
    dialog->AddElement(ok);
    dialog->m_tDefaultButton = CQvEUIElementRef(ok);
    m.AddElement(dialog);
    const CQvEUIElementRef open(dialog), under(below);
    ASSERT_EQ(m.GetTopModalWindow(), dialog);

    m.QueueKey(2, 0x0D, 0);
    m.QueueKey(2, 0x0D, 0xC0000001LL);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[1], 1) << "Return presses the dialog's OK once";
    EXPECT_EQ(counts[0], 0) << "and not the element that opened it";
    // A default button that is hidden (a dialog locked while a request runs) is not pressed.
    ok->SetVisible(false);
    m.QueueKey(2, 0x0D, 0);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[0], 0);
    ok->SetVisible(true);

    // Escape closes the dialog; the window under it stays.
    m.QueueKey(2, 0x1B, 0);
    m.QueueKey(2, 0x1B, 0xC0000001LL);
    m.FrameMove(0.0f);
    ASSERT_TRUE(open.Get() == nullptr || static_cast<CQvEUIWindow*>(open.Get())->IsClosing());
    ASSERT_TRUE(under.Get());
    EXPECT_FALSE(below->IsClosing());
    EXPECT_EQ(m.GetTopModalWindow(), nullptr) << "a closing dialog no longer holds the keys";

    // While it fades out the focused element takes Return again, and Escape the window on top.
    m.QueueKey(2, 0x0D, 0);
    m.QueueKey(2, 0x1B, 0);
    m.QueueKey(2, 0x1B, 0xC0000001LL);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[0], 2) << "Return and Escape pressed on the focused element";
    EXPECT_EQ(counts[1], 1);
    EXPECT_TRUE(under.Get() == nullptr || below->IsClosing());
}

namespace {
// A screen's back key: Escape going down opens a question, as the hub's quit confirmation does.
void OpenQuestion(CQvEUIElement*, void* opened)
{
    auto* dialog = new CQvEUIWindow(400, 400, 300, 150, "question");
    dialog->m_bModal = true;
    g_pQvEUI->AddElement(dialog);
    *static_cast<CQvEUIElementRef*>(opened) = CQvEUIElementRef(dialog);
}
} // namespace

// The release of the Escape whose press opened a dialog leaves that dialog open; the next Escape closes it.
TEST(UIManagerTest, TheEscapeThatOpensADialogDoesNotCloseIt)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* screen = new CListener(0, 0, 100, 50, nullptr);
    CQvEUIElementRef question;
    screen->SetCallbackSlot(CQvEUIElement::OnPressKey, &OpenQuestion, &question);
    m.AddElement(screen);
    ui.Click(10, 10);
    ASSERT_EQ(m.GetFocusElement(), screen);
    m.QueueKey(2, 0x1B, 0);
    m.QueueKey(2, 0x1B, 0xC0000001LL);
    m.FrameMove(0.0f);
    auto* shown = static_cast<CQvEUIWindow*>(question.Get());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsClosing()) << "the question stays for its answer";
    m.QueueKey(2, 0x1B, 0);
    m.QueueKey(2, 0x1B, 0xC0000001LL);
    m.FrameMove(0.0f);
    EXPECT_TRUE(question.Get() == nullptr || shown->IsClosing()) << "the next Escape closes it";
}

TEST(UIManagerTest, KeysGoToTheFocusAndTheWheelToTheElementUnderThePointer)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* field = new CListener(0, 0, 100, 50, nullptr);
    auto* list = new CListener(200, 0, 100, 300, nullptr);
    int counts[3] = {0, 0, 0};
    field->SetCallbackSlot(CQvEUIElement::OnPressKey, &Count<0>, counts);
    list->SetCallbackSlot(CQvEUIElement::OnMouseWheelOnMe, &Count<1>, counts);
    field->SetCallbackSlot(CQvEUIElement::OnLeftButtonDoubleClick, &Count<2>, counts);
    m.AddElement(field);
    m.AddElement(list);
    ui.Click(10, 10);
    ASSERT_EQ(m.GetFocusElement(), field);
    field->m_arrSeen.clear();
    // Keys carry the virtual-key code; the flag word is 0 for a press and 1 for a release.
    m.QueueKey(2, 0x25, 0);            // left arrow down
    m.QueueKey(2, 0x25, 0xC0000001LL); // and up
    m.QueueKey(4, 'a', 0);             // a character
    m.FrameMove(0.0f);
    ASSERT_EQ(field->m_arrSeen.size(), 3u);
    EXPECT_EQ(field->m_arrSeen[0].m_iKind, 2);
    EXPECT_EQ(field->m_arrSeen[0].m_uKey, 0x25);
    EXPECT_EQ(field->m_arrSeen[0].m_uFlags, 0u);
    EXPECT_EQ(field->m_arrSeen[1].m_uFlags, 1u);
    EXPECT_EQ(field->m_arrSeen[2].m_iKind, 4);
    EXPECT_EQ(field->m_arrSeen[2].m_uKey, 'a');
    EXPECT_EQ(counts[0], 1) << "one press";
    // A key the element consumes fires no key callback.
    field->m_iConsume = 2;
    m.QueueKey(2, 0x0D, 0);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[0], 1);
    // Under a modal window (a dialog the field opened) the field keeps the focus but gets no keys: Return
    // must not press it again.
    field->m_iConsume = 0;
    auto* dialog = new CQvEUIWindow(400, 400, 200, 100, "dialog");
    dialog->m_bModal = true;
    m.AddElement(dialog);
    ASSERT_EQ(m.GetFocusElement(), field);
    field->m_arrSeen.clear();
    m.QueueKey(2, 0x0D, 0);
    m.FrameMove(0.0f);
    EXPECT_TRUE(field->m_arrSeen.empty());
    EXPECT_EQ(counts[0], 1);
    dialog->m_bModal = false;
    m.QueueKey(2, 0x0D, 0);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[0], 2) << "a window that is not modal takes no keys from under it";
    m.RemoveElement(dialog);

    // The wheel, in units of 120 a notch, reaches the element under the pointer once.
    ui.MoveTo(250, 100);
    m.OnMouseWheel(-240);
    m.FrameMove(0.0f);
    ASSERT_FALSE(list->m_arrSeen.empty());
    EXPECT_EQ(list->m_arrSeen.back().m_iKind, 5);
    EXPECT_EQ(int32_t(list->m_arrSeen.back().m_uFlags), -240);
    EXPECT_EQ(counts[1], 1);
    m.FrameMove(0.0f);
    EXPECT_EQ(counts[1], 1) << "a turn lasts one frame";
    // A reader takes the value: nothing is left for the next.
    m.OnMouseWheel(120);
    EXPECT_EQ(m.TakeWheel(), 120);
    EXPECT_EQ(m.TakeWheel(), 0);

    // A second left press at the same place within 0.3 s is a double click.
    ui.Click(20, 20);
    m.FrameMove(0.1f);
    m.OnMouseButton(0, true);
    EXPECT_TRUE(m.m_bDoubleClick);
    m.OnMouseButton(0, false);
    EXPECT_EQ(counts[2], 1);
    m.FrameMove(0.5f);
    m.OnMouseButton(0, true);
    m.OnMouseButton(0, false);
    m.FrameMove(0.5f);
    m.OnMouseButton(0, true);
    m.OnMouseButton(0, false);
    EXPECT_EQ(counts[2], 1) << "too late";
    m.FrameMove(0.0f);
    ui.Click(30, 20);
    EXPECT_EQ(counts[2], 1) << "another place";
}

TEST(UIManagerTest, OnePopupIsShownAtATime)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* first = new CQvEUIElement(0, 0, 100, 100, nullptr);
    auto* second = new CQvEUIElement(0, 0, 100, 100, nullptr);
    m.AddElement(first);
    m.AddElement(second);
    first->SetPopup(true);
    EXPECT_EQ(m.GetPopup(), first);
    second->SetPopup(true);
    EXPECT_EQ(m.GetPopup(), second);
    EXPECT_FALSE(first->m_bVisible);
    EXPECT_FALSE(first->m_bEnabled);
    EXPECT_TRUE(second->m_bVisible);
    // A popup unmarked is forgotten by the next frame's check; a new element then hides nothing.
    second->m_bPopup = false;
    m.FrameMove(0.0f);
    EXPECT_EQ(m.GetPopup(), nullptr);
    auto* third = new CQvEUIElement(0, 0, 100, 100, nullptr);
    m.AddElement(third);
    EXPECT_TRUE(second->m_bVisible);
    // Shown, leaving and nested.
    auto* child = new CQvEUIElement;
    third->AddElement(child);
    EXPECT_TRUE(m.IsAdded(third, true));
    EXPECT_TRUE(m.IsAddedHierarchy(child, true));
    m.RemoveElement(third, false);
    EXPECT_TRUE(m.IsAdded(third, false));
    EXPECT_FALSE(m.IsAdded(third, true));
    EXPECT_FALSE(m.IsAddedHierarchy(child, true));
    EXPECT_TRUE(m.IsAddedHierarchy(child, false));
    m.FrameMove(0.0f);
    EXPECT_FALSE(m.IsAdded(third, false));
    m.AddElementIfAbsent(third);
    m.AddElementIfAbsent(third);
    EXPECT_EQ(m.m_arrTopLevel.count, 3u);
}

namespace {

struct CGameWidget : CQvEUIElement
{
    CGameWidget() : CQvEUIElement(TypeId()) {}
    static int TypeId()
    {
        static const int s_id = CQvEUI::RegisterElementType(
            "class CGameWidget", [] { return static_cast<CQvEUIElement*>(new CGameWidget); },
            [](const CQvEUIElement& from) {
                auto* copy = new CGameWidget;
                copy->m_fWidth = from.m_fWidth;
                return static_cast<CQvEUIElement*>(copy);
            });
        return s_id;
    }
};

} // namespace

TEST(UIManagerTest, GameClassesRegisterOnceUnderTheirPlainNames)
{
    const int id = CGameWidget::TypeId();
    EXPECT_GT(id, 15) << "after the engine's own kinds";
    EXPECT_EQ(CQvEUI::FindElementType("CGameWidget"), id);
    EXPECT_EQ(CQvEUI::FindElementType("struct CGameWidget"), id);
    EXPECT_STREQ(CQvEUI::GetElementTypeName(id), "CGameWidget");
    EXPECT_EQ(CQvEUI::RegisterElementType("CGameWidget", nullptr, nullptr), id) << "known names keep their id";
    EXPECT_STREQ(CQvEUI::GetElementTypeName(4), "label");
    EXPECT_EQ(CQvEUI::FindElementType("NoSuchWidget"), -1);
    EXPECT_EQ(CQvEUI::GetElementTypeName(100000), nullptr);
    CQvEUIElement* made = CQvEUI::CreateElementOfType(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_iType, id);
    made->m_fWidth = 42;
    CQvEUIElement* copy = CQvEUI::CopyElementOfType(id, *made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_fWidth, 42.0f);
    EXPECT_EQ(CQvEUI::CopyElementOfType(4, *made), nullptr);
    EXPECT_EQ(CQvEUI::CreateElementOfType(100000), nullptr);
    delete made;
    delete copy;
}

TEST(UIManagerTest, TabFollowsTheFocusLinksPastElementsThatCannotTakeTheFocus)
{
    CUIFixture ui;
    CQvEUI& m = ui.m_tUI;
    auto* panel = new CQvEUIElement(0, 0, 400, 400, nullptr);
    m.AddElement(panel);
    CQvEUIElement* e[4];
    for (int i = 0; i < 4; ++i)
    {
        e[i] = new CQvEUIElement(0, 50.0f * i, 100, 40, nullptr);
        panel->AddElement(e[i]);
    }
    auto tab = [&]() {
        m.QueueKey(2, 0x09, 0);
        m.QueueKey(2, 0x09, 0x80000000LL);
        m.FrameMove(0.0f);
    };
    for (int i = 0; i + 1 < 4; ++i)
    {
        e[i]->SetFocusLinks(true, e[i + 1]);
        e[i + 1]->SetFocusLinks(false, e[i]);
    }
    // A hidden and a disabled element are passed over, both ways.
    e[1]->SetVisible(false);
    e[2]->SetEnabled(false);
    m.SetFocusElement(e[0]);
    tab();
    EXPECT_EQ(m.GetFocusElement(), e[3]);
    EXPECT_TRUE(e[3]->MoveFocus(false));
    EXPECT_EQ(m.GetFocusElement(), e[0]);

    // The first of the three links that can take the focus wins.
    e[0]->SetFocusLink(true, 0, e[2]);
    e[0]->SetFocusLink(true, 1, nullptr);
    e[0]->SetFocusLink(true, 2, e[1]);
    e[1]->SetVisible(true);
    tab();
    EXPECT_EQ(m.GetFocusElement(), e[1]);

    // Links in a ring of elements that cannot take the focus end the walk.
    e[1]->SetVisible(false);
    e[0]->SetFocusLinks(true, e[1]);
    e[1]->SetFocusLinks(true, e[2]);
    e[2]->SetFocusLinks(true, e[1]);
    m.SetFocusElement(e[0]);
    EXPECT_FALSE(e[0]->MoveFocus(true));
    EXPECT_EQ(m.GetFocusElement(), e[0]);

    // A deleted element's links read empty; without links Tab is an ordinary key.
    int presses = 0;
    e[0]->SetCallbackSlot(
        CQvEUIElement::OnPressKey, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &presses);
    delete e[1];
    EXPECT_EQ(e[0]->GetFocusLink(true, 0), nullptr);
    EXPECT_FALSE(e[0]->HasFocusLinks(true));
    tab();
    EXPECT_EQ(m.GetFocusElement(), e[0]);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(e[0]->GetFocusLink(true, 3), nullptr) << "out of range";
}
