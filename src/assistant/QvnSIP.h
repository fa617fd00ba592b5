#pragma once
// The manager's assistant: a queue of staff messages raised by data-defined
// conditions on screen visits, with their texts, actions and saved state.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/QvEString.h"
#include "gamedata/QvnJObject.h"

class CQvnJugador;
class CQvnUser;

namespace pugi {
class xml_document;
}

class CQvnSIP
{
public:
    enum EMessageType : int32_t
    {
        E_NORMAL = 0,
        E_DESTACADO = 1,
        E_STOPPER = 2,
        E_GAMEOVER = 3,
        E_JUGADOR = 4,
        E_TUTORIAL = 5
    };

    static constexpr int32_t CATEGORY_NONE = 6;
    static constexpr int32_t CATEGORY_DIA_PARTIDO = 7;

    // Screens are identified by their names; the empty name is no screen.
    struct SMessageDef
    {
        uint32_t id = 0;
        CQvEString checkScreenName;
        CQvEString checkScreen;
        int32_t prioridad = 0;
        int32_t category = 0;
        EMessageType tipo = E_NORMAL;
        CQvEString pantallaName;
        CQvEString pantalla;
        CQvEString accion;
        CQvEString accion2;
        uint32_t persistencia = 0;
        uint32_t cooldown = 0;
        uint32_t espera = 0;
    };

    // The parameter tree a message travels with; copies are deep.
    class CParams : public CQvnJParam
    {
    public:
        CParams() = default;
        CParams(const CParams& other) : CQvnJParam() { CopyFrom(other); }
        CParams& operator=(const CParams& other);

        void AddPlayer(const CQvnJugador* player);
        void AddPlayerId(uint32_t id);
        void AddText(const char* name, const char* value);
        void AddTextInt(const char* name, int32_t number);
        // The listed player ids, in order.
        std::vector<uint32_t> GetPlayers();
        // Whether "plural" is present and true.
        bool IsPlural();
    };

    class CMessage
    {
    public:
        const SMessageDef& GetDefinition() const;
        CQvnJugador* GetPlayer();

        // Names this message for as long as it is queued (copies keep it): the
        // interface holds messages by it, never by their place in the queue.
        uint32_t serial = NextMessageSerial();
        uint32_t id = 0;
        CQvEString textShort;
        CQvEString textLong;
        int32_t state = 0;
        int32_t persistence = 0;
        CParams params;
    };

    struct STutorialLog
    {
        CQvEString screen;
        CQvEString text;
    };

    using FCondition = std::function<bool(CQvnSIP&, CParams&)>;
    using FAction = std::function<bool(CQvnSIP&, CMessage&)>;

    explicit CQvnSIP(CQvnUser* user);
    ~CQvnSIP();
    CQvnSIP(const CQvnSIP&) = delete;
    CQvnSIP& operator=(const CQvnSIP&) = delete;

    // Definitions.
    static void Init();
    // Reads definitions from a parsed document; replaces the tables.
    static void InitFromDocument(const pugi::xml_document& document);
    static void ClearDefinitions();
    static const SMessageDef& GetDefinition(uint32_t id);
    static const std::vector<uint32_t>* GetCheckList(const char* screen);
    // The staff member answering for a screen; 6 for none, 7 the match-day screen.
    static int32_t GetScreenCategory(const char* screen);

    // Saved state.
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    // Queue maintenance.
    void DailyUpdate(bool stoppersOnly);
    void RemoveMessage(const CMessage* message);
    void RemoveMessageAt(uint32_t index, bool moveLast);
    void RemoveMessagesById(uint32_t id);

    // Delegated screens and tutorials.
    static bool CanBeAutomated(const char* screen);
    bool IsAutomated(const char* screen) const;
    void SetAutomated(const char* screen, bool on);
    void AddTutorialLog(const char* screen, const char* text);

    // Sorted queries; pointers stay valid until the queue changes.
    static bool CompareMessages(const CMessage* a, const CMessage* b);
    std::vector<CMessage*> GetMessagesAllScreens(bool tutorial);
    std::vector<CMessage*> GetMessages(const char* screen);
    std::vector<CMessage*> GetTutorialMessages(const char* screen);
    std::vector<CMessage*> GetPlayerMessages(const CQvnJugador* player);
    // The queued message of that serial; null once it has left the queue.
    CMessage* FindMessage(uint32_t serial);
    // The same over every user's assistant; `owner` gets the one that holds it.
    static CMessage* FindAnyMessage(uint32_t serial, CQvnSIP** owner = nullptr);
    // A serial no message had before.
    static uint32_t NextMessageSerial();
    void MarkMessagesSeen(const char* screen);
    CMessage* GetStopperMessage(const char* screen);
    CMessage* GetTutorialMessage(const char* screen);
    bool HasGameOverMessage();

    // Raising messages.
    void AddMessage(uint32_t id, const CParams& params, bool skipCooldownCheck);

    // Evaluation.
    int32_t EvalMessages(const char* screen, bool onlyStoppers);
    // Whether the screen is among those the assistant has evaluated (visited) for this user.
    bool HasScreen(const char* screen) const;
    bool EvalMessage(uint32_t id);
    static bool GetGameOverText(CQvEString& text);
    // Whether one of the match-day Game Over messages holds for this user; fills its text.
    bool CheckGameOver(CQvEString& text);
    // The manager's flags; without one, the current user's.
    static void ResetConditionFlags(CQvnUser* user = nullptr);
    bool IsInCooldown(uint32_t id) const;

    // Actions.
    void RunAction(const CQvEString& name, CMessage& message);
    void RunAutomatic();
    static const char* GetStaffPicture(int32_t category);
    // The staff member of the category (0 to 4) says the text in the assistant's dialog.
    static void ShowDialog(const CQvEString& text, int32_t category);

    // Tables, built once at program start.
    static const std::map<uint32_t, FCondition>& GetConditions();
    static const std::map<uint32_t, std::function<void(CQvnUser*)>>& GetResetOperations();
    static const std::map<CQvEString, FAction>& GetActions();

    CQvnUser* GetUser() const { return m_pUser; }
    uint32_t GetPlayedMatches() const;

    std::vector<CMessage> m_arrMessages;
    std::vector<CQvEString> m_arrVisitedScreens;
    std::map<uint32_t, int32_t> m_mapCooldowns;
    std::vector<CQvEString> m_arrAutomatedScreens;
    std::vector<STutorialLog> m_arrTutorialLog;

private:
    std::vector<CMessage*> Filter(const std::function<bool(const CMessage&)>& keep);

    CQvnUser* m_pUser;
};

// The ticket price one step down (steps of 10 from 10 to 90): the first step
// and lower prices stay, a price between steps goes to the step below it.
int32_t QvnPrecioEntradaAnterior(int32_t price);
