// The object editor's tutorial: steps that explain, wait on conditions and
// allow a set of editor commands, on a given map.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "editor/floor/QvEFloorArea.h"
#include "effects/QvEEffect.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyValue.h"
#include "scene/model/QvEModel.h"
#include "ui/QvEUIElement.h"

class CQvE3DObject;
class CQvEUIElement;
class CQvEUIFrame;
class CQvEUILabel;
class CQvEUISuperButton;

class CQvETutorial : public CQvEGenericObject
{
public:
    // An object named by its type and id: found again in the scene only
    // while it lives there (objects the user deletes are never read).
    struct SObjectRef
    {
        int32_t m_iType = -1;
        int32_t m_iId = 0;
        static SObjectRef Of(const CQvEGenericObject* object);
        CQvEGenericObject* Find() const;
        bool IsSet() const { return m_iType >= 0; }
    };

    class Step;

    // The kinds in the order the property system registers them: the kind
    // id that a condition made in code carries.
    enum EKind : int32_t
    {
        KIND_PUSH_NEXT = 0,
        KIND_MOVE_CAMERA,
        KIND_ZOOM_CAMERA,
        KIND_SET_PLAYING,
        KIND_TEST,
        KIND_NO_BRUSH,
        KIND_EDIT_FLOOR,
        KIND_REMOVE_OBJECT,
        KIND_ADD_OBJECT,
        KIND_ADD_OBJECTS,
        KIND_EDIT_OBJECTS,
    };

    // What a step waits for. The kind id stays the first data member.
    class Condition
    {
    public:
        Condition() = default;
        explicit Condition(int32_t kind) : m_iKind(kind) {}
        Condition(const Condition&) = default;
        Condition& operator=(const Condition&) = default;
        virtual ~Condition();

        virtual bool WaitsForNextButton() const { return false; }
        virtual bool IsMet() { return true; }
        // Adds what the step marks for this condition.
        virtual void Notify(Step& step) { (void)step; }

        int32_t m_iKind = -1;
    };

    class ConditionPushNext : public Condition
    {
    public:
        ConditionPushNext() : Condition(KIND_PUSH_NEXT) {}
        bool WaitsForNextButton() const override { return true; }
        bool IsMet() override { return false; }
    };

    class ConditionMoveCamera : public Condition
    {
    public:
        ConditionMoveCamera() : Condition(KIND_MOVE_CAMERA) {}
        bool IsMet() override;
        void Notify(Step& step) override;
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    };

    class ConditionZoomCamera : public Condition
    {
    public:
        ConditionZoomCamera() : Condition(KIND_ZOOM_CAMERA) {}
        bool IsMet() override;
        float m_fHeight = 0.0f;
        bool m_bUp = false;
    };

    class ConditionSetPlaying : public Condition
    {
    public:
        ConditionSetPlaying() : Condition(KIND_SET_PLAYING) {}
        bool IsMet() override;
        bool m_bPlaying = false;
    };

    class ConditionTest : public Condition
    {
    public:
        ConditionTest() : Condition(KIND_TEST) {}
        bool IsMet() override;
        bool m_bTesting = false;
    };

    class ConditionNoBrush : public Condition
    {
    public:
        ConditionNoBrush() : Condition(KIND_NO_BRUSH) {}
        bool IsMet() override;
    };

    class ConditionEditFloor : public Condition
    {
    public:
        ConditionEditFloor() : Condition(KIND_EDIT_FLOOR) {}
        enum Type : uint32_t
        {
            TYPE_NO_FLOOR = 0,
            TYPE_FLOOR = 1,
            TYPE_TEXTURE = 2,
            TYPE_HEIGHT = 3,
            TYPE_IS_PIT = 4,
            TYPE_IS_LAVA = 5,
            TYPE_IS_LIT = 6,
        };

        bool IsMet() override;
        void Notify(Step& step) override;

        uint32_t m_uType = 0;
        CQvEFloorArea m_tArea;
        int32_t m_iTile = 0;
    };

    class ConditionRemoveObject : public Condition
    {
    public:
        ConditionRemoveObject() : Condition(KIND_REMOVE_OBJECT) {}
        bool IsMet() override;
        void Notify(Step& step) override;
        // After reading: the object is looked up again by name.
        void ForgetObject() { m_tObject = SObjectRef(); }

        CQvEString m_Name;
        SObjectRef m_tObject;
    };

    class ConditionAddObject : public Condition
    {
    public:
        ConditionAddObject() : Condition(KIND_ADD_OBJECT) {}
        bool IsMet() override;
        void Notify(Step& step) override;
        int32_t m_iType = -1;
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        CQvEString m_Name;
    };

    class ConditionAddObjects : public Condition
    {
    public:
        ConditionAddObjects() : Condition(KIND_ADD_OBJECTS) {}
        bool IsMet() override;
        void Notify(Step& step) override;
        int32_t m_iType = -1;
        CQvEFloorArea m_tArea;
        int32_t m_iNumber = 0;
    };

    class ConditionEditObject : public Condition
    {
    public:
        ConditionEditObject() : Condition(KIND_EDIT_OBJECTS) {}
        bool IsMet() override;
        void Notify(Step& step) override;
        void ForgetObject() { m_tObject = SObjectRef(); }

        CQvEString m_Name;
        CQvEPropertyValue m_tType;
        bool m_bPath = false;
        SObjectRef m_tObject;
    };

    class Step
    {
    public:
        // The derived marks again from the conditions.
        void Prepare();
        // Every condition is met (all are asked), or the skip keys are held.
        bool AllMet();
        // No condition, or a single one that waits for "next".
        bool WaitsForNext() const;

        CQvEString m_Explanation;
        // Owned by the tutorial, which deletes them with itself.
        TQvEDArray<Condition*> m_arrConditions;
        TQvEDArray<CQvEString> m_arrAllowedCmds;
        // Derived: what the step marks in the view.
        TQvEDArray<CQvEVector3> m_arrPoints;
        TQvEDArray<SObjectRef> m_arrObjects;
        TQvEDArray<TQvEDArray<CQvEVector3>> m_arrPaths;
        CQvEFloorArea m_tArea;
    };

    CQvETutorial();
    ~CQvETutorial() override;

    static int32_t s_iType;

    void ReInit() override;
    bool FrameMove(float dt) override;
    void Render() override;

    void Begin();
    void StartStep(int32_t index);
    void NextStep();
    void Stop();
    // The object the conditions found under the name (its last 64 characters, upper-cased).
    CQvEGenericObject* FindObject(const char* name) const;
    void RegisterObject(const char* name, CQvEGenericObject* object);

    // The running tutorial; null when none runs.
    static CQvETutorial* GetCurrent() { return s_pCurrent; }
    static bool IsCommandAllowed(const char* name);
    // The window of the scene's first tutorial; null without one.
    static CQvEUIFrame* GetWindow();
    // "Sfx\Tutorials\<name>_<nn>.ogg"; false (empty) when the name would
    // leave the sound folder.
    static bool MakeVoicePath(CQvEString& out, const char* name, int32_t index);
    // The map stays inside the game's data folder (relative, no "..").
    static bool IsSafeMapPath(const char* path);
    // The window while it lives; forgets it and its controls once the interface deleted it.
    CQvEUIFrame* LiveWindow();
    // Deletes the window if it still lives and forgets it.
    void DeleteWindow();
    // Screen-centre closeness of a world point: 0 off screen, 1 at the centre.
    static float ScreenCentreCloseness(const CQvEVector3& point);

    TQvEDArray<Step> m_arrSteps;
    CQvEString m_Map;

    // --- run time ---
    int32_t m_iCurrentStep = -1;
    // The window and its two controls; the interface can delete the window before the tutorial (its own
    // teardown, a parent's deletion), so every use looks at the reference first (`LiveWindow`).
    CQvEUIFrame* m_pWindow = nullptr;
    CQvEUIElementRef m_tWindowRef;
    CQvEUISuperButton* m_pNextButton = nullptr;
    CQvEUILabel* m_pStepLabel = nullptr;
    double m_dLastCheck = 0.0;
    // model_x, model_arrow, model_arrow_object of the interface table.
    CQvEModel m_atMarkers[3];
    // Application time in seconds (tests set their own).
    static double (*s_pfnNow)();
    CQvEEffect m_tAccomplished;

private:
    struct SNamed
    {
        CQvEString m_Key;
        SObjectRef m_tObject;
    };
    TQvEDArray<SNamed> m_arrNames;
    static CQvETutorial* s_pCurrent;
    void DrawMarkers();
};
