#pragma once
// The 3-D match and its commentary as the game core drives them. The match
// installs itself at start-up; until then no match is shown.
#include "core/QvnPort.h"

class IQvnMatchView
{
public:
    virtual ~IQvnMatchView() = default;

    // Calls "CreateLoadScreen" and presents a few frames before a match loads.
    virtual void ShowMatchLoading() {}
    virtual void StartMatch() {}
    virtual void FinishMatch() {}
    virtual void UpdateMatch(float /*seconds*/) {}
    virtual float GetSceneTimeScale() { return 1.0f; }
    virtual void UpdateCommentary(float /*seconds*/) {}
    // The commentary lives from the game's start to its end.
    virtual void CreateCommentary() {}
    virtual void DestroyCommentary() {}
    // At start-up: the scene's player-positioning object (made when missing)
    // reads its schemes.
    virtual void LoadPlayerPositioning() {}
    // Whether weather effects are allowed (the renderer's shaders).
    virtual bool WeatherEffectsAllowed() { return true; }
};

// Null puts back the default that does nothing.
inline IQvnMatchView& QvnMatchView() { return TQvnPort<IQvnMatchView>::Get(); }
inline void QvnSetMatchView(IQvnMatchView* view) { TQvnPort<IQvnMatchView>::Set(view); }
