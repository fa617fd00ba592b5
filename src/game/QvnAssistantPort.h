#pragma once
// What a user asks of his assistant's message state. The assistant sits above
// the game core and installs this port when the program starts; until then a
// user has no assistant state and every call answers "none".
#include <cstdint>
#include <utility>
#include <vector>

#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvnJObject;
class CQvnJParam;
class CQvnSIP;
class CQvnUser;

class IQvnAssistantPort
{
public:
    virtual ~IQvnAssistantPort() = default;

    // Reads the assistant's message definitions at start-up.
    virtual void Init() {}
    // Null: the user has no assistant state.
    virtual CQvnSIP* Create(CQvnUser* /*user*/) { return nullptr; }
    virtual void Destroy(CQvnSIP* /*state*/) {}
    virtual void Save(const CQvnSIP* /*state*/, CQvnJObject* /*node*/) {}
    virtual void Load(CQvnSIP* /*state*/, CQvnJObject* /*node*/) {}
    // True with the message's text when one of the dismissal messages applies.
    virtual bool CheckDespidos(CQvnSIP* /*state*/, CQvEString& /*text*/) { return false; }
    // Queues a message with a copy of the parameters and its texts (name, value).
    virtual void AddMessage(CQvnSIP* /*state*/, uint32_t /*id*/, const CQvnJParam& /*params*/,
                            const std::vector<std::pair<CQvEString, CQvEString>>& /*texts*/)
    {
    }
    // Ages the queued messages by one day's step.
    virtual void Envejecer(CQvnSIP* /*state*/) {}
    // Forgets the flags the conditions keep in the parameters of a manager who leaves his club.
    virtual void ResetConditionFlags(CQvnUser* /*user*/) {}
    // Whether the manager handed that screen to his assistant.
    virtual bool IsAutomated(const CQvnSIP* /*state*/, const char* /*screen*/) { return false; }
    // Whether a pending message is of the "Game Over" type.
    virtual bool HasGameOverMessage(CQvnSIP* /*state*/) { return false; }
};

inline IQvnAssistantPort& QvnAssistantPort() { return TQvnPort<IQvnAssistantPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvnSetAssistantPort(IQvnAssistantPort* port) { TQvnPort<IQvnAssistantPort>::Set(port); }
