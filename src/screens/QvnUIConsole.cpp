#include "screens/QvnUIConsole.h"

#include <cstdio>
#include <cstring>

#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua.h"
#include "core/InputEngine.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

TQvEDArray<std::pair<CQvEString, CQvEColor>> g_arrConsoleLines;
CQvEColor g_tConsolePrintColor(1.0f, 1.0f, 1.0f, 1.0f);
TQvEDArray<CQvEString> g_arrConsoleHistory;

namespace {

constexpr float kLineHeight = 23.0f;
const CQvEColor kConsoleWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The modifier keys as the keyboard state numbers them.
constexpr int kLeftShift = 42, kRightShift = 54, kLeftCtrl = 29, kRightCtrl = 157, kLeftAlt = 56, kRightAlt = 184;
// 0x82, 0x47, 0x1A.
const CQvEColor kHelpLine(130.0f / 255.0f, 71.0f / 255.0f, 26.0f / 255.0f, 1.0f);
const CQvEColor kHelpText(1.0f, 0.5f, 0.0f, 1.0f);

CQvnUIConsole* s_pConsole = nullptr;

// Drops the oldest entries once the list holds twice what it keeps, so that
// appending stays cheap.
template <class T> void KeepNewest(TQvEDArray<T>& list)
{
    if (list.count <= 2 * kConsoleKeptLines)
        return;
    const uint32_t first = list.count - kConsoleKeptLines;
    for (uint32_t i = 0; i < kConsoleKeptLines; ++i)
        list[i] = std::move(list[first + i]);
    for (uint32_t i = kConsoleKeptLines; i < list.count; ++i)
        list[i] = T();
    list.SetCount(kConsoleKeptLines);
}

bool KeyHeld(std::initializer_list<int> keys)
{
    for (int key : keys)
        if (g_pInputEngine->IsKeyDown(key))
            return true;
    return false;
}

// The input line hands the console's keys to the panel first.
class CConsoleInput final : public CQvEUIInputText
{
public:
    explicit CConsoleInput(CQvnUIConsole* console) : m_pConsole(console) {}
    bool OnInput(const SQvEUIInput& input) override
    {
        return m_pConsole->OnInput(input) || CQvEUIInputText::OnInput(input);
    }

private:
    CQvnUIConsole* m_pConsole;
};

// A chunk that runs while _CONSOLE_CHECK_ is 1 (achievements earned by console input are marked).
void RunMarked(const char* chunk)
{
    LuaRunString("_CONSOLE_CHECK_ = 1");
    LuaRunString(chunk);
    LuaRunString("_CONSOLE_CHECK_ = 0");
}

// The chunk's first result as text, the stack as it was; false when it failed or gave none.
bool Evaluate(const char* chunk, CQvEString& out)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return false;
    // Earlier results nobody read go first, so that the stack's top is this run's base.
    LuaBeginOpening(L);
    const int top = lua_gettop(L);
    LuaRunString("_CONSOLE_CHECK_ = 1");
    LuaRunString(chunk);
    const bool got = lua_gettop(L) > top && lua_isstring(L, top + 1);
    if (got)
        out = lua_tostring(L, top + 1);
    lua_settop(L, top);
    LuaRunString("_CONSOLE_CHECK_ = 0");
    return got;
}

// The Lua host's lines go to this console.
class CLuaConsole final : public IQvnLuaConsole
{
public:
    CLuaConsole() { Install(this); }
    void AddText(const char* text) override { ConsoleAddText(text); }
    void SetPrintColor(const CQvEColor& color) override { g_tConsolePrintColor = color; }
    void OpenIfEnabled() override { ConsoleOpenIfEnabled(); }
} s_luaConsole;

} // namespace

void ConsoleAddText(const char* text)
{
    const char* p = text ? text : "";
    while (true)
    {
        const char* end = strchr(p, '\n');
        const size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        CQvEString line;
        line.AssignSubstring(p, 0, static_cast<unsigned>(len < kConsoleLineLength ? len : kConsoleLineLength));
        g_arrConsoleLines.Append(std::make_pair(line, g_tConsolePrintColor));
        if (!end)
            break;
        p = end + 1;
    }
    KeepNewest(g_arrConsoleLines);
    if (s_pConsole)
        s_pConsole->ShowLog();
}

void ConsoleOpenIfEnabled()
{
    if (!s_pConsole)
        CQvnUIConsole::Toggle();
}

CQvEString ConsoleQuoteLua(const char* text)
{
    CQvEString out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    {
        switch (*p)
        {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (*p < 0x20 || *p == 0x7F)
                out.AppendFormat("\\%03u", static_cast<unsigned>(*p));
            else
            {
                const char c[2] = {static_cast<char>(*p), 0};
                out += c;
            }
        }
    }
    return out;
}

CQvnUIConsole* CQvnUIConsole::Get() { return s_pConsole; }

void CQvnUIConsole::Toggle()
{
    if (s_pConsole)
    {
        CQvnUIConsole* open = s_pConsole;
        s_pConsole = nullptr;
        // The toggle may come from the panel's own key: it goes at the end of the frame.
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(open, true, true);
        else
            delete open;
        return;
    }
    if (!QvnGameOptions().bEnableConsole || !g_pQvEUI)
        return;
    s_pConsole = new CQvnUIConsole;
}

CQvnUIConsole::CQvnUIConsole()
{
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    const float width = area.fRight - area.fLeft;
    const float height = 0.3f * (area.fBottom - area.fTop);
    m_vPos = CQvEVector2(area.fLeft, area.fTop);
    m_fWidth = width;
    m_fHeight = height;
    CQvEUIImage& on = SetImageUnique("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.65f);
    on.m_iBorderWidth = 0;
    if (g_pQvEUI)
        g_pQvEUI->AddElement(this);

    m_pLogFrame = new CQvEUIElement(30.0f, 0.0f, width - 30.0f, height, "");
    m_pLogFrame->SetImageUnique("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pLogFrame->SetEnabled(false);
    AddElement(m_pLogFrame);

    m_pInput = new CConsoleInput(this);
    m_pInput->SetFont("h4");
    m_pInput->SetTextScale(1.0f, 1.0f);
    m_pInput->m_fWidth = width - 30.0f;
    m_pInput->m_fHeight = kLineHeight;
    m_pInput->m_uAllowSet = 0x3FF;
    CQvEUIImage& field = m_pInput->SetImageUnique("on");
    field.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    field.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.75f);
    field.m_iBorderWidth = 0;
    field.m_tTextColor = kConsoleWhite;
    AddElementAt(m_pInput, GRAVITY_RIGHT, GRAVITY_BOTTOM, 0.0f, 0.0f);

    auto* prompt = new CQvEUILabel(">> ");
    prompt->SetFont("h4");
    prompt->SetTextScale(1.0f, 1.0f);
    prompt->ResizeToCaption();
    prompt->m_fHeight = kLineHeight;
    // Left of the input line, level with it.
    prompt->m_vPos = CQvEVector2(m_pInput->m_vPos.x - prompt->m_fWidth, m_pInput->m_vPos.y);
    prompt->SetEnabled(false);
    AddElement(prompt);

    // The console opens to be typed into: its line takes the keys even from the screen that held them.
    if (g_pQvEUI)
        g_pQvEUI->SetFocusElement(m_pInput);
    ShowLog();
}

CQvnUIConsole::~CQvnUIConsole()
{
    if (s_pConsole == this)
        s_pConsole = nullptr;
}

void CQvnUIConsole::ShowLog()
{
    m_pLogFrame->RemoveAllElements(true);
    const uint32_t fit = static_cast<uint32_t>((m_fHeight - kLineHeight) / kLineHeight);
    const uint32_t count = g_arrConsoleLines.count;
    const uint32_t first = count > fit ? count - fit : 0;
    for (uint32_t i = first; i < count; ++i)
    {
        auto* label = new CQvEUILabel(0.0f, kLineHeight * static_cast<float>(i - first), m_pLogFrame->m_fWidth,
                                      kLineHeight, g_arrConsoleLines[i].first.c_str());
        label->SetFont("h4");
        label->SetTextScale(1.0f, 1.0f);
        label->m_uTextGravityX = GRAVITY_LEFT;
        label->GetOrCreateState("on").m_tTextColor = g_arrConsoleLines[i].second;
        label->SetEnabled(false);
        m_pLogFrame->AddElement(label);
    }
}

bool CQvnUIConsole::OnInput(const SQvEUIInput& input)
{
    // Presses only (the flag word 0), while the input line has the focus.
    if (input.m_iKind != 2 || input.m_uFlags != 0 || !m_pInput || !m_pInput->IsFocusOnMe())
        return false;
    switch (input.m_uKey)
    {
    case kKeyEnter:
        if (m_pInput->m_Caption.IsEmpty())
            return false;
        OnEnter();
        return true;
    case kKeyTab:
        if (m_pInput->m_Caption.IsEmpty() || KeyHeld({kLeftAlt, kRightAlt}))
            return false;
        OnTab();
        return true;
    case kKeyUp:
        if (g_arrConsoleHistory.count == 0)
            return false;
        OnUp();
        return true;
    case kKeyDown:
        if (g_arrConsoleHistory.count == 0 || m_iHistoryIndex == -1)
            return false;
        OnDown();
        return true;
    case kKeyF5: OnReload(); return true;
    case kKeyF9:
        if (g_pLuaVM)
            g_pLuaVM->StartRemoteDebugger();
        return true;
    default: return false;
    }
}

void CQvnUIConsole::OnEnter()
{
    const CQvEString line = m_pInput->m_Caption;
    ConsoleAddText((CQvEString("> ") + line).c_str());
    g_arrConsoleHistory.Append(line);
    KeepNewest(g_arrConsoleHistory);
    m_iHistoryIndex = -1;
    m_pInput->SetCaption("");
    const bool more = KeyHeld({kLeftShift, kRightShift, kLeftCtrl, kRightCtrl});
    m_sPending += line;
    if (more)
    {
        m_sPending += "\n";
        return;
    }
    // The chunk may close this console (its own toggle): nothing of it is touched after the run.
    const CQvEString chunk = m_sPending;
    m_sPending.Clear();
    RunPending(chunk);
}

void CQvnUIConsole::RunPending(const CQvEString& chunk)
{
    if (chunk.c_str()[0] != '=')
    {
        RunMarked(chunk.c_str());
        return;
    }
    CQvEString value;
    if (Evaluate(CQvEString::FromFormat("return tostring(%s)", chunk.c_str() + 1).c_str(), value) && g_pLuaVM)
        g_pLuaVM->Print(value.c_str());
}

void CQvnUIConsole::OnTab()
{
    const CQvEString text = m_pInput->m_Caption;
    g_tConsolePrintColor = kHelpLine;
    ConsoleAddText((CQvEString("Help: ") + text).c_str());
    g_tConsolePrintColor = kHelpText;
    LuaRunString(CQvEString::FromFormat("help(\"%s\",8)", ConsoleQuoteLua(text.c_str()).c_str()).c_str());
    g_tConsolePrintColor = kConsoleWhite;
}

void CQvnUIConsole::OnUp()
{
    const int32_t last = static_cast<int32_t>(g_arrConsoleHistory.count) - 1;
    m_iHistoryIndex = m_iHistoryIndex == -1 ? last : (m_iHistoryIndex > 0 ? m_iHistoryIndex - 1 : 0);
    m_pInput->SetCaption(g_arrConsoleHistory[static_cast<uint32_t>(m_iHistoryIndex)]);
}

void CQvnUIConsole::OnDown()
{
    const int32_t last = static_cast<int32_t>(g_arrConsoleHistory.count) - 1;
    if (m_iHistoryIndex >= last)
    {
        m_iHistoryIndex = -1;
        m_pInput->SetCaption("");
        return;
    }
    ++m_iHistoryIndex;
    m_pInput->SetCaption(g_arrConsoleHistory[static_cast<uint32_t>(m_iHistoryIndex)]);
}

void CQvnUIConsole::OnReload()
{
    if (g_pLuaVM)
    {
        g_pLuaVM->UnloadScripts();
        g_pLuaVM->LoadScripts("", false);
    }
    if (!KeyHeld({kLeftCtrl, kRightCtrl}) || !g_pQvnMain)
        return;
    g_pQvnMain->RefreshScreen();
    if (IQvnScreen* screen = g_pQvnMain->GetCurrentScreen())
        screen->Enter();
}
