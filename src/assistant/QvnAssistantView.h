#pragma once
// What the assistant shows of itself on the screens: its staff member's
// dialog. The interface installs it at start-up; until then nothing is shown.
#include <cstdint>

#include "core/QvEString.h"
#include "core/QvnPort.h"

class IQvnAssistantView
{
public:
    virtual ~IQvnAssistantView() = default;

    // The staff member of the category says the text in a dialog of its own.
    virtual void ShowDialog(const CQvEString& /*text*/, int32_t /*category*/) {}
};

// Null puts back the default that does nothing.
inline IQvnAssistantView& QvnAssistantView() { return TQvnPort<IQvnAssistantView>::Get(); }
inline void QvnSetAssistantView(IQvnAssistantView* view) { TQvnPort<IQvnAssistantView>::Set(view); }
