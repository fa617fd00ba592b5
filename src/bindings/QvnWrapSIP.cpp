// The Lua classes of the manager's assistant, SIP (its state) and SIPMessage
// (one queued message), and Steam: the player's statistics and achievements
// on the platform, which the scripts report as the game goes.
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "assistant/QvnSIP.h"
#include "club/ports/QvnManagerPort.h"
#include "game/QvnUser.h"
#include "platform/steam/SteamUserStats.h"
#include "screens/frame/QvnUIScreenNav.h"

namespace {

// --- SIP and SIPMessage ------------------------------------------------------------

const char kSource[] = "QvnWrapSIP";
const char kSIP[] = "SIP";
const char kMessage[] = "SIPMessage";

using M = CQvnSIP::CMessage;

CQvnSIP* CurrentSIP()
{
    CQvnUser* user = QvnManagerPort().GetUsuarioActual();
    return user ? user->GetSIP() : nullptr;
}

// A message reaches the scripts as its serial, found again at each use: a
// message that has left the queue (or moved in it) is no object.
void DeleteMessageHandle(void* handle) { delete static_cast<uint32_t*>(handle); }
void* ResolveMessageHandle(void* handle) { return CQvnSIP::FindAnyMessage(*static_cast<uint32_t*>(handle)); }

void PushMessage(CLuaParams& p, const M* message)
{
    if (!message)
    {
        p.PushNil();
        return;
    }
    LuaPushHandle(p, new uint32_t(message->serial), kMessage, DeleteMessageHandle, ResolveMessageHandle);
}

M* SelfMessage(CLuaParams& p, const char* member) { return LuaCheckObject<M>(p, kMessage, kSource, member); }

int GetCurrent(lua_State* L)
{
    CLuaParams p(L);
    CQvnSIP* sip = CurrentSIP();
    if (sip)
        LuaPushObject(p, sip, kSIP);
    else
        p.PushNil();
    return p.m_iPushed;
}

// A kind above 4 shows the first picture and no staff member.
int ShowDialog(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString text = CLuaParam(p);
    const uint32_t kind = CLuaParam(p);
    CQvnSIP::ShowDialog(text, static_cast<int32_t>(kind));
    return 0;
}

int GetPlayerMessage(lua_State* L)
{
    CLuaParams p(L);
    auto* player = LuaCheckObject<CQvnJugador>(p, "Jugador", kSource, "QvnWrapSIP::GetPlayerMessage");
    CQvnSIP* sip = CurrentSIP();
    const std::vector<M*> messages = sip ? sip->GetPlayerMessages(player) : std::vector<M*>();
    PushMessage(p, messages.empty() ? nullptr : messages.front());
    return p.m_iPushed;
}

// Read as unsigned, tested as signed: a negative number takes the first picture too.
int GetEmpleadoImg(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t kind = CLuaParam(p);
    p.PushString(CQvnSIP::GetStaffPicture(static_cast<int32_t>(kind)));
    return p.m_iPushed;
}

int GetTutorialLog(lua_State* L)
{
    CLuaParams p(L);
    CQvnSIP* sip = CurrentSIP();
    const std::vector<CQvnSIP::STutorialLog> log = sip ? sip->m_arrTutorialLog : std::vector<CQvnSIP::STutorialLog>();
    lua_createtable(L, static_cast<int>(log.size()), 0);
    for (size_t i = 0; i < log.size(); ++i)
    {
        lua_createtable(L, 2, 0);
        lua_pushstring(L, GetScreenNavTitle(log[i].screen.c_str(), true).c_str());
        lua_rawseti(L, -2, 1);
        lua_pushstring(L, log[i].text.c_str());
        lua_rawseti(L, -2, 2);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The current user's messages, whatever state `self` is.
int GetMessagesAllScreens(lua_State* L)
{
    CLuaParams p(L);
    if (!p.GetObject(nullptr))
        LuaNullObjectError(L, kSource, "QvnWrapSIP::GetMessagesAllScreens");
    CQvnSIP* sip = CurrentSIP();
    const std::vector<M*> messages = sip ? sip->GetMessagesAllScreens(false) : std::vector<M*>();
    lua_createtable(L, static_cast<int>(messages.size()), 0);
    for (size_t i = 0; i < messages.size(); ++i)
    {
        CLuaParams item(L, lua_gettop(L), 1, false, 0);
        PushMessage(item, messages[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

uint32_t IDType(const M& m) { return m.id; }
void SetIDType(M& m, uint32_t v) { m.id = v; }
CQvEString TextShort(const M& m) { return m.textShort; }
void SetTextShort(M& m, const CQvEString& v) { m.textShort = v; }
CQvEString TextLong(const M& m) { return m.textLong; }
void SetTextLong(M& m, const CQvEString& v) { m.textLong = v; }
uint32_t State(const M& m) { return static_cast<uint32_t>(m.state); }
void SetState(M& m, uint32_t v) { m.state = static_cast<int32_t>(v); }
int32_t Persistence(const M& m) { return m.persistence; }
void SetPersistence(M& m, int32_t v) { m.persistence = v; }
bool Stopper(const M& m)
{
    const CQvnSIP::EMessageType kind = CQvnSIP::GetDefinition(m.id).tipo;
    return kind == CQvnSIP::E_STOPPER || kind == CQvnSIP::E_GAMEOVER;
}

// On the calling state, a coroutine's too.
int Player(CLuaParams& p, M* m)
{
    LuaPushObject(p, m->GetPlayer(), "Jugador");
    return p.m_iPushed;
}

CLuaClassTables s_tSIP;
CLuaClassTables s_tMessage;
const char kCheater[] = "achievement_cheater";

int32_t ArgInt(CLuaParams& p) { return static_cast<int>(CLuaParam(p)); }

int GetStatProgress(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    int32_t value = 0;
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->GetStat(name.c_str(), &value);
    p.PushInteger(value);
    return p.m_iPushed;
}

// Stored with the next achievement, not here.
int SetStatProgress(lua_State* L)
{
    LuaRefuseForMods(L, "Steam.SetStatProgress");
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    const int32_t value = ArgInt(p);
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->SetStat(name.c_str(), value);
    return 0;
}

int ShowAchivementProgress(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    const int32_t current = ArgInt(p);
    const int32_t maximum = ArgInt(p);
    if (plat::ISteamUserStats* stats = plat::SteamUserStats())
        stats->IndicateAchievementProgress(name.c_str(), static_cast<uint32_t>(current),
                                           static_cast<uint32_t>(maximum));
    return 0;
}

// The console's guard, as the signed conversion reads the global: nil,
// booleans and texts that are no number give 0.
int32_t ConsoleCheck()
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return 0;
    lua_getglobal(L, "_CONSOLE_CHECK_");
    int32_t value = 0;
    if (lua_isnumber(L, -1))
        value = LuaNumberToInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

// An achievement unlocked from a command typed into the console is the
// cheater's; the unlock and the statistics set before it are stored.
int SetAchievement(lua_State* L)
{
    LuaRefuseForMods(L, "Steam.SetAchievement");
    CLuaParams p(L);
    const CQvEString name = CLuaParam(p);
    plat::ISteamUserStats* stats = plat::SteamUserStats();
    if (!stats)
        return 0;
    stats->SetAchievement(ConsoleCheck() != 0 ? kCheater : name.c_str());
    stats->StoreStats();
    return 0;
}

CLuaClassTables s_tSteam;

struct QvnWrapSIP
{
    static void RegisterSteam() { s_tSteam.RegisterClass("Steam"); }
    static void RegisterSIP() { s_tSIP.RegisterClass(kSIP); }
    static void RegisterMessage()
    {
        s_tMessage.RegisterClass(kMessage);
        lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
        if (!L)
            return;
        lua_getglobal(L, kMessage);
        if (lua_istable(L, -1))
        {
            const std::pair<const char*, int> states[] = {{"UNSHOWN", 0}, {"UNREAD", 1}, {"READ", 2}};
            for (const auto& [name, value] : states)
            {
                lua_pushinteger(L, value);
                lua_setfield(L, -2, name);
            }
        }
        lua_pop(L, 1);
    }
};

[[maybe_unused]] int s_iSIP =
    s_tSIP.Gc(LuaGcDeleteOwned)
        .ClassFunction("GetCurrent", GetCurrent)
        .ClassFunction("ShowDialog", ShowDialog)
        .ClassFunction("GetPlayerMessage", GetPlayerMessage, "(jugador) -> Mensaje, o NIL")
        .ClassFunction("GetEmpleadoImg", GetEmpleadoImg, "(tipoEmpleado) -> Ruta de la imagen")
        .ClassFunction("GetTutorialLog", GetTutorialLog, "() -> {{'screenName', 'text'}...}")
        .Method("GetMessagesAllScreens", GetMessagesAllScreens, "() -> {mansaje}")
        .End();

[[maybe_unused]] int s_iMessage =
    s_tMessage.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<SelfMessage, "IDType", LuaUnsigned, IDType, SetIDType>)
        .Property(LuaReadWrite<SelfMessage, "textShort", LuaText, TextShort, SetTextShort>)
        .Property(LuaReadWrite<SelfMessage, "textLong", LuaText, TextLong, SetTextLong>)
        .Property(LuaReadWrite<SelfMessage, "state", LuaUnsigned, State, SetState>)
        .Property(LuaReadWrite<SelfMessage, "persistence", LuaInteger, Persistence, SetPersistence>)
        .Property(LuaReadOnly<SelfMessage, "CQvnSIP::CMessage", "stopper", LuaBool, Stopper>)
        .Property(
            LuaSourceReadOnly<SelfMessage, "QvnWrapSIPMessage", "player", LuaBody<"Jugador">, Player, "QvnWrapSIP">)
        .End();

[[maybe_unused]] int s_iSteam = s_tSteam.Gc(LuaGcDeleteOwned)
                                    .ClassFunction("GetStatProgress", GetStatProgress)
                                    .ClassFunction("SetStatProgress", SetStatProgress)
                                    .ClassFunction("ShowAchivementProgress", ShowAchivementProgress)
                                    .ClassFunction("SetAchievement", SetAchievement)
                                    .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterSIP() { QvnWrapSIP::RegisterSIP(); }
void QvnRegisterSIPMessage() { QvnWrapSIP::RegisterMessage(); }
void QvnRegisterSteam() { QvnWrapSIP::RegisterSteam(); }
